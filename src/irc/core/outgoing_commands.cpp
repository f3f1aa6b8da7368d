// The outgoing command formatters. Every line is formatted and sent under the
// send lock, is at most MAX_LINE bytes with its CR LF, and carries no CR, LF or
// zero byte of its arguments.
#include <string>

#include "irc/core/irc_session.h"
#include "irc/core/message_pieces.h"

int IrcSession::SendLine(std::initializer_list<LinePart> parts) {
    std::lock_guard<std::mutex> guard(sendLock);
    if (!connected) return 1;
    return SendFormatted(parts);
}

int IrcSession::SendLineUnchecked(std::initializer_list<LinePart> parts) {
    std::lock_guard<std::mutex> guard(sendLock);
    return SendFormatted(parts);
}

int IrcSession::SendFormatted(std::initializer_list<LinePart> parts) {
    int length = FormatLine(sendBuffer, sizeof sendBuffer, parts);
    if (length < 0) return -1;
    return SendAll(sendBuffer, length);
}

// Text too long for one line goes out as several, each cut at a character
// boundary of the server's code page and short enough to stay whole when the
// server relays it with our prefix in front (message_pieces.h).
int IrcSession::SendMessageText(const char* command, const char* target, const char* text) {
    std::string head = std::string(command) + " " + std::string(ArgumentText(target)) + " :";
    CodePageShape textShape;
    {
        std::lock_guard<std::mutex> guard(shapeLock);
        textShape = shape;
    }
    std::size_t used = own.RelayLength() + head.size() + 2;  // 2: CR LF
    std::lock_guard<std::mutex> guard(sendLock);
    if (!connected) return 1;
    if (used >= MAX_LINE) return -1;
    std::vector<std::string> pieces = SplitMessageText(textShape, ArgumentText(text), MAX_LINE - used);
    if (pieces.empty()) return -1;
    int total = 0;
    for (const std::string& piece : pieces) {
        int sent = SendFormatted({Literal(head.c_str()), Literal(piece.c_str())});
        if (sent < 0) return -1;
        total += sent;
    }
    return total;
}

int IrcSession::SendPrivmsg(const char* target, const char* text) {
    return SendMessageText("PRIVMSG", target, text);
}

int IrcSession::SendNotice(const char* target, const char* text) {
    return SendMessageText("NOTICE", target, text);
}

int IrcSession::SendJoin(const char* channel) { return SendLine({Literal("JOIN "), Argument(channel)}); }

int IrcSession::SendPart(const char* channel) { return SendLine({Literal("PART "), Argument(channel)}); }

int IrcSession::SendNick(const char* newNick) { return SendLine({Literal("NICK "), Argument(newNick)}); }

int IrcSession::SendWhois(const char* whoisNick) { return SendLine({Literal("WHOIS "), Argument(whoisNick)}); }

int IrcSession::SendTopic(const char* channel, const char* text) {
    return SendLine({Literal("TOPIC "), Argument(channel), Literal(" :"), Argument(text)});
}

int IrcSession::QueryTopic(const char* channel) { return SendLine({Literal("TOPIC "), Argument(channel)}); }

int IrcSession::SendMode(const char* target, const char* modes) {
    return SendLine({Literal("MODE "), Argument(target), Literal(" "), Argument(modes)});
}

int IrcSession::SendUserMode(const char* modes) { return SendMode(Nick().c_str(), modes); }

int IrcSession::SendRaw(const char* line) { return SendLine({Argument(line)}); }

int IrcSession::SendQuit(const char* message) {
    if (!message) return SendLine({Literal("QUIT")});
    return SendLine({Literal("QUIT :"), Argument(message)});
}
