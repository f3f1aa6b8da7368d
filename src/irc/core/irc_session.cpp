/*
 * Forwards handler, receiving and member-list calls to the session's HandlerTable, LineSplitter
 * and MemberList; SetCodePageShape writes the shape under shapeLock.
 */
#include "irc/core/irc_session.h"

void IrcSession::AddHandler(const char* command, IrcHandler callback) {
    handlers.Add(command, std::move(callback));
}

// Returns true whenever a handler exists, whatever its callback returns.
bool IrcSession::Dispatch(const char* command, const char* text, const IrcHeader* header) {
    const CommandHandler* handler = handlers.Find(command);
    if (!handler) return false;
    handler->callback(text, header, *this);
    return true;
}

void IrcSession::SplitLines(const char* data, std::size_t length) {
    // Lines go through the virtual TakeLine, so a derived class sees each one first.
    splitter.Feed(data, length, [this](char* line) { TakeLine(line); });
}

void IrcSession::ClearMembers() { members.Clear(); }

std::vector<std::string> IrcSession::NicksOnChannel(const char* channel) const {
    return members.NicksOn(channel ? channel : "");
}

std::vector<std::string> IrcSession::ChannelsWithNick(const char* nick) const {
    return members.ChannelsOf(nick ? nick : "");
}

void IrcSession::SetCodePageShape(const CodePageShape& newShape) {
    std::lock_guard<std::mutex> guard(shapeLock);
    shape = newShape;
}
