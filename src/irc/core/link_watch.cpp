/*
 * Tracks the time of the last received line and one outstanding PING; OnLine resets the wait,
 * Check either sends a PING with a fresh token or ends the watch, and NextCheck gives the deadline
 * in between.
 */
#include "irc/core/link_watch.h"

#include "irc/core/irc_message.h"

void LinkWatch::Start(Clock::time_point now) {
    running = true;
    pinged = false;
    lastHeard = now;
}

// :irc.example.org PONG irc.example.org :zelto-7
ProtocolActions LinkWatch::OnLine(std::string_view line, Clock::time_point now) {
    ProtocolActions actions;
    if (!running) return actions;
    lastHeard = now;
    pinged = false;
    IrcMessage message = ParseMessage(line);
    // Only a PONG whose trailing parameter equals the token of the last PING sent is consumed.
    actions.consumed = !token.empty() && message.command == "PONG" && message.Trailing() == token;
    return actions;
}

ProtocolActions LinkWatch::Check(Clock::time_point now) {
    ProtocolActions actions;
    if (!running || now < NextCheck()) return actions;
    if (pinged) {
        running = false;
        actions.ended = true;
        actions.notices.push_back({NoticeKind::LinkLost, {}});
        return actions;
    }
    pinged = true;
    pingSent = now;
    token = "zelto-" + std::to_string(++pingNumber);
    actions.send.push_back("PING :" + token);
    return actions;
}

LinkWatch::Clock::time_point LinkWatch::NextCheck() const {
    if (!running) return Clock::time_point::max();
    // With the default intervals, a last line at 0 s brings a PING at 60 s and, if nothing
    // arrives, the end at 90 s.
    return pinged ? pingSent + intervals.answer : lastHeard + intervals.quiet;
}
