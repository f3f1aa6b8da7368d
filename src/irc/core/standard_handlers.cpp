/*
 * Fills an IrcSession's handler table. 001 gets its own handler, which delivers a Connected event
 * and then the welcome text as server text. Every command in the table gets a lambda that either
 * wraps the header and raw text into an event of the entry's kind and delivers it, or returns
 * without delivering anything.
 */
#include "irc/core/standard_handlers.h"

#include "irc/core/irc_session.h"

namespace {

// With delivers false the kind is never used; the command is only swallowed.
struct HandlerEntry {
    const char* command;
    IrcEventKind kind;
    bool delivers;
};

constexpr HandlerEntry STANDARD_HANDLERS[] = {
    {"PRIVMSG", IrcEventKind::PrivMsg, true},   {"JOIN", IrcEventKind::Join, true},
    {"PART", IrcEventKind::Part, true},         {"MODE", IrcEventKind::Mode, true},
    {"KICK", IrcEventKind::Kick, true},         {"NICK", IrcEventKind::NickChange, true},
    {"NOTICE", IrcEventKind::Notice, true},     {"TOPIC", IrcEventKind::Topic, true},
    {"QUIT", IrcEventKind::Quit, false},        {"332", IrcEventKind::TopicReply, true},
    {"375", IrcEventKind::MotdStart, true},     {"372", IrcEventKind::MotdLine, true},
    {"376", IrcEventKind::MotdEnd, true},       {"321", IrcEventKind::ListStart, true},
    {"322", IrcEventKind::ListEntry, true},     {"323", IrcEventKind::ListEnd, true},
    {"394", IrcEventKind::Status, false},       {"366", IrcEventKind::Status, false},
};

// The server has accepted the sign-on: only now is the connection usable
// (a JOIN sent earlier is refused), and the welcome still shows as server text.
int OnWelcome(const char* text, const IrcHeader*, IrcSession& session) {
    IrcEvent connected;
    connected.kind = IrcEventKind::Connected;
    session.Deliver(connected);
    if (text) session.DeliverServerText(text);
    return 0;
}

}  // namespace

void InstallStandardHandlers(IrcSession& session) {
    session.AddHandler("001", &OnWelcome);
    for (const HandlerEntry& entry : STANDARD_HANDLERS) {
        if (!entry.delivers) {
            session.AddHandler(entry.command, [](const char*, const IrcHeader*, IrcSession&) { return 0; });
            continue;
        }
        // Copied into the capture so each handler carries its own entry's kind.
        IrcEventKind kind = entry.kind;
        session.AddHandler(entry.command, [kind](const char* text, const IrcHeader* header, IrcSession& target) {
            IrcEvent event;
            event.kind = kind;
            // Only pointers to the header and 8-bit text go along; CompleteEvent on the window
            // thread converts them into the UTF-16 fields.
            event.header = header;
            event.rawText = text;
            target.Deliver(event);
            return 0;
        });
    }
}
