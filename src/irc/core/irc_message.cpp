/*
 * Splits a raw line into prefix, command and parameters as views into the line; NextWord cuts one
 * blank-delimited word and advances the remaining view past it.
 */
#include "irc/core/irc_message.h"

#include <algorithm>

namespace {

std::string_view NextWord(std::string_view& rest) {
    std::size_t start = rest.find_first_not_of(' ');
    // Only blanks are left, so the rest becomes empty and the caller's loop ends.
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    std::size_t end = rest.find(' ');
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
}

}  // namespace

std::string IrcMessage::TextFrom(std::size_t first) const {
    std::string text;
    for (std::size_t index = first; index < params.size(); ++index) {
        if (!text.empty()) text += ' ';
        text += params[index];
    }
    return text;
}

// For "@t=1 :n!u@h PRIVMSG #c :hi there" the tag is dropped; prefix is "n!u@h", command "PRIVMSG",
// and params are "#c" and "hi there".
IrcMessage ParseMessage(std::string_view line) {
    IrcMessage message;
    std::string_view rest = line;
    if (!rest.empty() && rest.front() == '@') NextWord(rest);
    // std::min turns npos, meaning only blanks remain, into removing the whole rest.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    if (!rest.empty() && rest.front() == ':') message.prefix = NextWord(rest).substr(1);
    message.command = NextWord(rest);
    for (;;) {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        if (rest.empty()) break;
        if (rest.front() == ':') {
            message.params.push_back(rest.substr(1));
            break;
        }
        message.params.push_back(NextWord(rest));
    }
    return message;
}
