/*
 * Tests how a session works out the length of the prefix a server puts in front of our own lines
 * when it relays them. The length starts at the longest allowed and is then learned from our
 * echoed JOIN, a welcome ending in our full prefix, a NICKLEN token in 005, a 396 displayed host
 * and our own nick changes. Further cases check that a new connection forgets what was learned,
 * and that a long PRIVMSG is split so each line plus that prefix stays within MAX_LINE.
 */
#include <doctest/doctest.h>

#include <string>

#include "irc/recording_session.h"

namespace {

// ":nick!user@host " with parts of these lengths.
std::size_t Prefix(std::size_t nick, std::size_t user, std::size_t host) { return 1 + nick + 1 + user + 1 + host + 1; }

// Prefix(30, 10, 63) is 1 + 30 + 1 + 10 + 1 + 63 + 1 = 107 bytes, the length assumed while nothing
// has been learned.
const std::size_t LONGEST = Prefix(30, 10, 63);

}  // namespace

TEST_CASE("own prefix: learned from what the server shows us, the longest allowed until then") {
    const std::size_t OURS = std::string(":me!~me@host.test ").size();
    // Each case feeds one received text to a fresh session and gives the relay prefix length
    // expected afterward. In the 396 case with only a host, the nick and user stay at 30 and 10
    // and only the host becomes "cloak", which is 5 bytes.
    struct {
        const char* name;
        const char* received;
        std::size_t relay;
    } cases[] = {
        {"nothing learned yet", "", LONGEST},
        {"our JOIN echo", ":me!~me@host.test JOIN #c\r\n", OURS},
        {"someone else's JOIN", ":bob!~bob@host.test JOIN #c\r\n", LONGEST},
        {"a welcome ending in our prefix", ":srv 001 me :Welcome to the Test Network me!~me@host.test\r\n", OURS},
        {"a welcome without a prefix", ":srv 001 me :Welcome to the Test Network me\r\n", LONGEST},
        {"NICKLEN shortens the nick we allow for", ":srv 005 me CHANLIMIT=#:50 NICKLEN=9 :are supported\r\n",
         Prefix(9, 10, 63)},
        {"NICKLEN that is no number, zero or absurd is ignored",
         ":srv 005 me NICKLEN=x :a\r\n:srv 005 me NICKLEN=0 :a\r\n:srv 005 me NICKLEN=99999999999999999999 :a\r\n",
         LONGEST},
        {"NICKLEN only in the trailing text is no token", ":srv 005 me CASEMAPPING=ascii :NICKLEN=9\r\n", LONGEST},
        {"396 with a host replaces the learned host",
         ":me!~me@host.test JOIN #c\r\n:srv 396 me cloak.example :is now your displayed host\r\n",
         std::string(":me!~me@cloak.example ").size()},
        {"396 with user and host", ":srv 396 me u@cloak :is now your displayed host\r\n",
         std::string(":me!u@cloak ").size()},
        {"396 with only a host, the user still at its longest", ":srv 396 me cloak :is now your displayed host\r\n",
         Prefix(30, 10, 5)},
        {"our nick change counts from then on",
         ":me!~me@host.test JOIN #c\r\n:me!~me@host.test NICK :somebody_else\r\n",
         std::string(":somebody_else!~me@host.test ").size()},
        {"an empty user or host teaches nothing", ":me!@host.test JOIN #c\r\n:me!~me@ PART #c\r\n", LONGEST},
    };
    for (const auto& test : cases) {
        CAPTURE(std::string(test.name));
        // A new session per case, so nothing learned in one case reaches the next.
        RecordingSession session;
        session.Receive(test.received);
        CHECK(session.RelayPrefixLength() == test.relay);
    }
}

TEST_CASE("own prefix: a new connection forgets what the last server told") {
    RecordingSession session;
    // Both a NICKLEN and our own prefix are learned before the reset, so the check proves that
    // both are forgotten.
    session.Receive(":srv 005 me NICKLEN=9 :are supported\r\n:me!~me@host.test JOIN #c\r\n");
    session.NewConnection();
    CHECK(session.RelayPrefixLength() == LONGEST);
}

TEST_CASE("own prefix: every line of a long message stays whole when the server relays it") {
    struct {
        const char* name;
        const char* received;
    } servers[] = {
        {"before the server has shown our prefix", ""},
        {"after our JOIN echo", ":me!~me@host.test JOIN #c\r\n"},
    };
    // 1200 single-byte characters cannot fit in one line, so the message must be split.
    std::string text(1200, 'x');
    for (const auto& server : servers) {
        CAPTURE(std::string(server.name));
        RecordingSession session;
        session.Receive(server.received);
        // The wire is cleared after the received text, so only the PRIVMSG lines are walked below.
        session.wire.clear();
        REQUIRE(session.SendPrivmsg("#c", text.c_str()) > 0);
        std::string joined;
        // Walks the wire one CR LF terminated line at a time.
        for (std::size_t start = 0; start < session.wire.size();) {
            std::size_t end = session.wire.find("\r\n", start) + 2;
            std::string line = session.wire.substr(start, end - start);
            CHECK(line.size() + session.RelayPrefixLength() <= MAX_LINE);
            // Drops the 12 bytes of "PRIVMSG #c :" and the 2 of CR LF, 14 in all, leaving that
            // line's piece of the text.
            joined += line.substr(std::string("PRIVMSG #c :").size(), line.size() - 14);
            start = end;
        }
        // The pieces, taken in order, must rebuild the text exactly, with nothing lost at the
        // cuts.
        CHECK(joined == text);
        // Single-byte text fills each line up to the limit.
        CHECK(session.wire.find("\r\n") + 2 + session.RelayPrefixLength() == MAX_LINE);
    }
}
