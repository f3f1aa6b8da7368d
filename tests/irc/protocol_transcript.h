#pragma once
// Writes what the protocol core's steps do as the lines of a transcript, so a
// test can state a whole conversation as one text:
//   < LINE    received, handed on to the parser
//   <x LINE   received, kept from the parser (negotiation)
//   > LINE    sent by us
//   ! Kind(argument,...)  a System line
//   # ended   the connection counts as ended
#include <sstream>
#include <string>
#include <vector>

#include "irc/core/protocol_actions.h"

inline const char* NoticeName(NoticeKind kind) {
    switch (kind) {
        case NoticeKind::LoginUnavailable: return "LoginUnavailable";
        case NoticeKind::LoginFailed: return "LoginFailed";
        case NoticeKind::NickRefused: return "NickRefused";
        case NoticeKind::NoNickFree: return "NoNickFree";
        case NoticeKind::LinkLost: return "LinkLost";
    }
    return "?";
}

class Transcript {
public:
    void Received(const std::string& line, const ProtocolActions& actions) {
        lines.push_back((actions.consumed ? "<x " : "< ") + line);
        Add(actions);
    }

    void Add(const ProtocolActions& actions) {
        for (const std::string& sent : actions.send) lines.push_back("> " + sent);
        for (const Notice& notice : actions.notices) {
            std::string text = std::string("! ") + NoticeName(notice.kind) + "(";
            for (std::size_t i = 0; i < notice.arguments.size(); ++i)
                text += (i ? "," : "") + notice.arguments[i];
            lines.push_back(text + ")");
        }
        if (actions.ended) lines.push_back("# ended");
    }

    std::string Text() const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    std::vector<std::string> lines;
};

// The received lines of a transcript text, without their marks.
inline std::vector<std::string> ReceivedLines(const std::string& script) {
    std::vector<std::string> received;
    std::istringstream stream(script);
    for (std::string line; std::getline(stream, line);) {
        if (line.rfind("<x ", 0) == 0) received.push_back(line.substr(3));
        else if (line.rfind("< ", 0) == 0) received.push_back(line.substr(2));
    }
    return received;
}
