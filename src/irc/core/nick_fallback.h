#pragma once
// A nickname the server refuses while we sign on (433 in use, 432 erroneous,
// 437 held): the next alternative is the chosen nick with "_", then "__", then
// "___" appended, cut to fit the server's NICKLEN. After that nothing more is
// tried and the user has to pick a nick with /nick. The chosen nick itself is
// never changed: the next connection tries it first again.
// Connection thread only.
#include <cstddef>
#include <string>
#include <string_view>

#include "irc/core/irc_message.h"
#include "irc/core/protocol_actions.h"

class NickFallback {
public:
    // Used until a server's 005 has told its NICKLEN.
    static constexpr std::size_t DEFAULT_NICK_LENGTH = 30;
    static constexpr std::size_t ALTERNATIVES = 3;

    // A new sign-on with the nick from the settings. The NICKLEN learnt from
    // an earlier connection stays.
    void Begin(std::string_view chosenNick);
    // :srv 433 * zelto :Nickname is already in use
    ProtocolActions OnRefused(const IrcMessage& message);
    // :srv 005 zelto CHANTYPES=# NICKLEN=9 :are supported by this server
    void LearnNickLength(const IrcMessage& message);

    // Every alternative was refused as well.
    bool GaveUp() const { return gaveUp; }
    std::size_t NickLength() const { return nickLength; }
    // The chosen nick with `underscores` appended, cut to fit NickLength().
    std::string Alternative(std::size_t underscores) const;

private:
    std::string chosen;
    std::string attempt;  // the nick last sent, for a reply that does not name it
    std::size_t tried = 0;
    bool gaveUp = false;
    std::size_t nickLength = DEFAULT_NICK_LENGTH;
};
