#pragma once
// What a step of the protocol core asks of the connection thread: lines to
// send, lines to show in the System tab, and whether the received line is
// spoken for or the connection is over. The core never sends or shows
// anything itself.
#include <string>
#include <vector>

// The System lines of the sign-on and the link watch. The window side turns
// each into the text of the string table, filled with `arguments` (8-bit, in
// the server's code page) in order.
enum class NoticeKind {
    LoginUnavailable,  // the server offers no login (no CAP, no sasl, or refused)
    LoginFailed,       // arguments: the server's reason
    NickRefused,       // arguments: the refused nick, the server's reason, the nick tried next
    NoNickFree,        // arguments: the refused nick, the server's reason
    LinkLost,          // no answer from the server: the connection is over
};

struct Notice {
    NoticeKind kind;
    std::vector<std::string> arguments;
};

struct ProtocolActions {
    std::vector<std::string> send;  // each without CR LF, in this order
    std::vector<Notice> notices;    // in this order, after the lines are sent
    bool consumed = false;          // the line was negotiation: keep it from the parser
    bool ended = false;             // close the connection as ended

    void Append(ProtocolActions&& more) {
        for (std::string& line : more.send) send.push_back(std::move(line));
        for (Notice& notice : more.notices) notices.push_back(std::move(notice));
        consumed = consumed || more.consumed;
        ended = ended || more.ended;
    }
};
