#pragma once
// One received line cut into its parts after RFC 1459 (and the IRCv3 form with
// a trailing parameter after " :"). The views point into the line, so they are
// valid only while the line is. Used by the sign-on steps and the link watch,
// which read lines without changing them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct IrcMessage {
    std::string_view prefix;                // without its ":", empty when there is none
    std::string_view command;
    std::vector<std::string_view> params;  // the trailing one without its ":"

    std::string_view Param(std::size_t index) const {
        return index < params.size() ? params[index] : std::string_view();
    }
    // The last parameter, empty when there is none.
    std::string_view Trailing() const { return params.empty() ? std::string_view() : params.back(); }
    // The parameters from `first` on joined by blanks: the readable rest of a
    // reply such as "433 * zelto :Nickname is already in use".
    std::string TextFrom(std::size_t first) const;
};

// Message tags ("@a=b ...") are skipped; runs of blanks count as one.
IrcMessage ParseMessage(std::string_view line);
