// The outgoing command formatters. Every line is at most MAX_LINE bytes with its
// CR LF and carries no CR, LF or zero byte of its arguments; a command's lines
// are handed on together.
#include <string>

#include "irc/core/irc_session.h"
#include "irc/core/message_pieces.h"

namespace {

// The formatted line, or an empty one when it would be longer than MAX_LINE.
std::string Formatted(std::initializer_list<LinePart> parts) {
    char buffer[MAX_LINE + 1];
    int length = FormatLine(buffer, sizeof buffer, parts);
    return length < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

int IrcSession::SendLine(std::initializer_list<LinePart> parts, LineUrgency urgency) {
    if (!connected) return 1;
    return SendFormatted(parts, urgency);
}

int IrcSession::SendLineUnchecked(std::initializer_list<LinePart> parts, LineUrgency urgency) {
    return SendFormatted(parts, urgency);
}

int IrcSession::SendFormatted(std::initializer_list<LinePart> parts, LineUrgency urgency) {
    std::string line = Formatted(parts);
    if (line.empty()) return -1;
    return SendLines({line}, urgency);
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
    if (!connected) return 1;
    if (used >= MAX_LINE) return -1;
    std::vector<std::string> pieces = SplitMessageText(textShape, ArgumentText(text), MAX_LINE - used);
    if (pieces.empty()) return -1;
    std::vector<std::string> lines;
    for (const std::string& piece : pieces) {
        std::string line = Formatted({Literal(head.c_str()), Literal(piece.c_str())});
        if (line.empty()) return -1;
        lines.push_back(std::move(line));
    }
    return SendLines(lines, LineUrgency::Paced);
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
    if (!message) return SendLine({Literal("QUIT")}, LineUrgency::Urgent);
    return SendLine({Literal("QUIT :"), Argument(message)}, LineUrgency::Urgent);
}
