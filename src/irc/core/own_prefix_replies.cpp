// What the server tells us about the prefix it relays our lines with.
#include <cstring>
#include <string_view>

#include "irc/core/irc_session.h"
#include "irc/core/parameters.h"

namespace {

using std::string_view;

// Cuts the first blank-separated word off `words`.
string_view TakeWord(string_view& words) {
    std::size_t blank = words.find(' ');
    string_view word = words.substr(0, blank);
    words = blank == string_view::npos ? string_view() : words.substr(blank + 1);
    return word;
}

// The n of a "NICKLEN=n" token; 0 when there is none or it is no number.
std::size_t NickLength(string_view tokens) {
    constexpr string_view KEY = "NICKLEN=";
    while (!tokens.empty()) {
        string_view token = TakeWord(tokens);
        if (token.substr(0, KEY.size()) != KEY) continue;
        std::size_t length = 0;
        for (char digit : token.substr(KEY.size())) {
            if (digit < '0' || digit > '9' || length > OwnPrefix::MAX_NICK_LENGTH) return 0;
            length = length * 10 + static_cast<std::size_t>(digit - '0');
        }
        return length;
    }
    return 0;
}

// "user@host" or a bare host; nothing is learned from an empty part.
void LearnUserAtHost(OwnPrefix& own, string_view userAtHost) {
    std::size_t at = userAtHost.find('@');
    string_view host = at == string_view::npos ? userAtHost : userAtHost.substr(at + 1);
    if (host.empty() || at == 0) return;
    if (at != string_view::npos) own.LearnUser(userAtHost.substr(0, at));
    own.LearnHost(host);
}

}  // namespace

// :me!~me@host.example JOIN #chan            any line from us shows our prefix
// :srv 001 me :Welcome to the Network me!~me@host.example
// :srv 396 me ~me@cloak.example :is now your displayed host   (or just the host)
// :srv 005 me CHANLIMIT=#:50 NICKLEN=30 :are supported on this server
void IrcSession::LearnOwnPrefix(const char* command, const char* text, const IrcHeader& header) {
    if (header.user && header.host && own.IsNick(header.nick)) {
        LearnUserAtHost(own, std::string(header.user) + "@" + header.host);
        return;
    }
    if (!text) return;
    if (std::strcmp(command, "005") == 0) {
        own.SetNickLength(NickLength(MiddleParameters(text)));
    } else if (std::strcmp(command, "001") == 0) {
        const char* trailing = TrailingParameter(text);
        string_view welcome = trailing ? trailing : "";
        string_view last = welcome.substr(welcome.rfind(' ') + 1);
        std::size_t bang = last.find('!');
        if (bang != string_view::npos && last.find('@', bang) != string_view::npos)
            LearnUserAtHost(own, last.substr(bang + 1));
    } else if (std::strcmp(command, "396") == 0) {
        string_view middle = MiddleParameters(text);
        TakeWord(middle);  // our nick
        LearnUserAtHost(own, TakeWord(middle));
    }
}
