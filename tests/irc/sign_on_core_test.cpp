/*
 * Tests SignOnSequence on its own. Each conversation is a transcript: its received lines are
 * replayed into OnLine after Begin, and the transcript rebuilt from the returned actions must
 * equal the script word for word. The conversations cover CAP LS negotiation, SASL PLAIN,
 * failures, servers without CAP and refused nicks. Further tests cover the failure numerics,
 * cutting credentials into 400-character AUTHENTICATE pieces, Base64, the phase and nick-awaiting
 * flag, cutting alternatives to NICKLEN, and ParseMessage.
 */
#include <doctest/doctest.h>

#include <string>

#include "irc/core/base64.h"
#include "irc/core/irc_message.h"
#include "irc/core/sign_on_sequence.h"
#include "irc/protocol_transcript.h"

namespace {

// The credential line in the conversations is the base64 of "alice\0alice\0secret", built from
// these three fields.
const SignOnIdentity WITH_LOGIN{"alice", "alice", "secret"};
// Empty login fields: the conversations show that no CAP LS is sent and every received line is
// handed on to the parser.
const SignOnIdentity WITHOUT_LOGIN{"zelto", "", ""};

// Runs the received lines of `script` through a sign-on begun with `identity`
// and returns the transcript of what happened.
std::string Run(SignOnSequence& sequence, const SignOnIdentity& identity, const std::string& script) {
    Transcript transcript;
    // Begin's actions are written before any received line, which matches scripts that open with
    // "> CAP LS 302".
    transcript.Add(sequence.Begin(identity));
    // Only the received lines come from the script, so every send, notice, end mark and "<x" or
    // "<" mark must be produced again by the sequence itself.
    for (const std::string& line : ReceivedLines(script)) transcript.Received(line, sequence.OnLine(line));
    return transcript.Text();
}

struct Conversation {
    const char* name;
    const SignOnIdentity* identity;
    const char* script;
};

// "<x" marks a line the sequence consumed, "<" one handed on to the parser. The nick case shows
// that refusals are consumed even after the user's turn until the welcome, and are handed on after
// it.
const Conversation CONVERSATIONS[] = {
    {"login succeeds; later CAP notices stay out of the System tab", &WITH_LOGIN, R"(> CAP LS 302
<x :srv CAP * LS :multi-prefix sasl
> CAP REQ :sasl
<x :srv CAP * ACK :sasl
> AUTHENTICATE PLAIN
<x AUTHENTICATE :+
> AUTHENTICATE YWxpY2UAYWxpY2UAc2VjcmV0
< :srv 900 alice alice!a@h alice :You are now logged in as alice
< :srv 903 alice :SASL authentication successful
> CAP END
< :srv 001 alice :Welcome
<x :srv CAP alice NEW :away-notify
)"},
    {"CAP 302 list over two lines, sasl with its mechanisms", &WITH_LOGIN, R"(> CAP LS 302
<x :srv CAP * LS * :multi-prefix away-notify
<x :srv CAP * LS :sasl=EXTERNAL,PLAIN account-tag
> CAP REQ :sasl
)"},
    {"wrong password: the reason, CAP END, the sign-on goes on", &WITH_LOGIN, R"(> CAP LS 302
<x :srv CAP * LS :sasl
> CAP REQ :sasl
<x :srv CAP * ACK :sasl 
> AUTHENTICATE PLAIN
<x :srv AUTHENTICATE +
> AUTHENTICATE YWxpY2UAYWxpY2UAc2VjcmV0
<x :srv 904 alice :SASL authentication failed
> CAP END
! LoginFailed(SASL authentication failed)
< :srv 904 alice :SASL authentication failed
< :srv 001 alice :Welcome
)"},
    {"a challenge PLAIN cannot answer aborts the login", &WITH_LOGIN, R"(> CAP LS 302
<x :srv CAP * LS :sasl
> CAP REQ :sasl
<x :srv CAP * ACK :sasl
> AUTHENTICATE PLAIN
<x AUTHENTICATE Zm9v
> AUTHENTICATE *
<x :srv 906 alice :SASL authentication aborted
> CAP END
! LoginFailed(SASL authentication aborted)
)"},
    {"no sasl offered", &WITH_LOGIN, R"(> CAP LS 302
<x :srv CAP * LS :multi-prefix
> CAP END
! LoginUnavailable()
< :srv 001 alice :Welcome
)"},
    {"sasl without PLAIN", &WITH_LOGIN, R"(> CAP LS 302
<x :srv CAP * LS :sasl=EXTERNAL
> CAP END
! LoginUnavailable()
)"},
    {"request refused", &WITH_LOGIN, R"(> CAP LS 302
<x :srv CAP * LS :sasl
> CAP REQ :sasl
<x :srv CAP * NAK :sasl
> CAP END
! LoginUnavailable()
)"},
    {"server without CAP answers 421", &WITH_LOGIN, R"(> CAP LS 302
<x :srv 421 * CAP :Unknown command
! LoginUnavailable()
< :srv 001 alice :Welcome
)"},
    {"server that ignores CAP just welcomes", &WITH_LOGIN, R"(> CAP LS 302
< :srv NOTICE * :*** Looking up your hostname
< :srv 001 alice :Welcome
! LoginUnavailable()
< :srv 002 alice :Your host is srv
)"},
    {"without a SASL user nothing changes", &WITHOUT_LOGIN, R"(< :srv CAP * LS :sasl
< :srv 904 zelto :SASL authentication failed
< :srv 001 zelto :Welcome
)"},
    {"taken nick: three alternatives, then the user's turn", &WITHOUT_LOGIN, R"(<x :srv 433 * zelto :Nickname is already in use
> NICK zelto_
! NickRefused(zelto,Nickname is already in use,zelto_)
<x :srv 432 * zelto_ :Erroneous nickname
> NICK zelto__
! NickRefused(zelto_,Erroneous nickname,zelto__)
<x :srv 437 zelto__ :Nick/channel is temporarily unavailable
> NICK zelto___
! NickRefused(zelto__,Nick/channel is temporarily unavailable,zelto___)
<x :srv 433 * zelto___ :Nickname is already in use
! NoNickFree(zelto___,Nickname is already in use)
<x :srv 433 * mine :Nickname is already in use
! NoNickFree(mine,Nickname is already in use)
< :srv 001 other :Welcome
< :srv 433 other bob :Nickname is already in use
)"},
    {"taken nick while logging in: both go on", &WITH_LOGIN, R"(> CAP LS 302
<x :srv 433 * alice :Nickname is already in use
> NICK alice_
! NickRefused(alice,Nickname is already in use,alice_)
<x :srv CAP * LS :sasl
> CAP REQ :sasl
<x :srv CAP * ACK :sasl
> AUTHENTICATE PLAIN
<x AUTHENTICATE +
> AUTHENTICATE YWxpY2UAYWxpY2UAc2VjcmV0
< :srv 903 alice_ :SASL authentication successful
> CAP END
)"},
};

}  // namespace

TEST_CASE("sign-on: conversations with the server") {
    for (const Conversation& conversation : CONVERSATIONS) {
        CAPTURE(conversation.name);
        // A fresh sequence for each conversation.
        SignOnSequence sequence;
        // The output matches the script only if every action comes out in the same order.
        CHECK(Run(sequence, *conversation.identity, conversation.script) == conversation.script);
    }
}

TEST_CASE("sign-on: every failure reply ends the login with the server's reason") {
    // Each failure numeric in turn, each arriving right after CAP LS, before any ACK.
    for (const char* code : {"902", "904", "905", "906", "908"}) {
        CAPTURE(code);
        SignOnSequence sequence;
        sequence.Begin(WITH_LOGIN);
        sequence.OnLine(":srv CAP * LS :sasl");
        // The reason in the notice is the parameters after the nick joined by spaces, here "PLAIN
        // reason text".
        std::string reply = std::string(":srv ") + code + " alice PLAIN :reason text";
        Transcript transcript;
        transcript.Received(reply, sequence.OnLine(reply));
        // The failure reply is consumed, CAP END goes out, and a LoginFailed notice carries the
        // reason.
        CHECK(transcript.Text() == "<x " + reply + "\n> CAP END\n! LoginFailed(PLAIN reason text)\n");
    }
}

TEST_CASE("sign-on: credentials go out in 400-character pieces, a lone + after an exact multiple") {
    // "u\0u\0" and the password: every 3 bytes (or fewer at the end) make 4
    // base64 characters, so 297 bytes make 396, 300 make 400 and 301 make 404.
    struct Case {
        // The payload is 4 + passwordLength bytes: 293 gives 297 bytes and one 396-character line;
        // 296 gives 300 bytes and one full 400-character line plus a lone "+"; 297 gives 301
        // bytes, so 400 + 4 characters on two lines with no "+"; 596 gives 600 bytes, so two full
        // lines plus "+".
        std::size_t passwordLength;
        std::size_t lines;
        bool plusAfter;
    };
    for (const Case& test : {Case{293, 1, false}, Case{296, 2, true}, Case{297, 2, false}, Case{596, 3, true}}) {
        CAPTURE(test.passwordLength);
        std::string password(test.passwordLength, 'p');
        SignOnSequence sequence;
        sequence.Begin({"u", "u", password});
        // CAP LS offering sasl brings CAP REQ, the ACK brings AUTHENTICATE PLAIN, and the server's
        // "+" below brings the credentials.
        sequence.OnLine(":srv CAP * LS :sasl");
        sequence.OnLine(":srv CAP * ACK :sasl");
        ProtocolActions actions = sequence.OnLine("AUTHENTICATE +");
        REQUIRE(actions.send.size() == test.lines);
        CHECK((actions.send.back() == "AUTHENTICATE +") == test.plusAfter);
        std::string joined;
        for (const std::string& line : actions.send) {
            REQUIRE(line.rfind("AUTHENTICATE ", 0) == 0);
            // 13 is the length of "AUTHENTICATE ".
            std::string piece = line.substr(13);
            CHECK(piece.size() <= 400);
            // The closing "+" carries no data, so it is kept out of the rebuilt base64.
            if (piece != "+") joined += piece;
        }
        CHECK(joined == Base64(std::string("u\0u\0", 4) + password));
    }
}

// The "foobar" prefixes from RFC 4648, covering the empty case and both padding lengths.
TEST_CASE("base64 of the RFC 4648 examples") {
    const char* const expected[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
    std::string foobar = "foobar";
    for (std::size_t length = 0; length <= foobar.size(); ++length)
        CHECK(Base64(foobar.substr(0, length)) == expected[length]);
    // A high byte, a zero byte and 0x80, so the encoding must treat bytes as unsigned, keep the
    // embedded NUL and produce the '/' character.
    CHECK(Base64(std::string("\xff\x00\x80", 3)) == "/wCA");
}

TEST_CASE("sign-on: the phase the input line asks about") {
    SignOnSequence sequence;
    CHECK(sequence.Phase() == SignOnPhase::Idle);
    sequence.Begin(WITHOUT_LOGIN);
    CHECK(sequence.Phase() == SignOnPhase::SigningOn);
    // Each of the first three refusals is answered with an alternative, so the user is not yet
    // asked.
    for (const char* nick : {"zelto", "zelto_", "zelto__"}) {
        sequence.OnLine(std::string(":srv 433 * ") + nick + " :in use");
        CHECK_FALSE(sequence.AwaitsNickFromUser());
    }
    // The fourth refusal leaves no alternative, so the sequence now waits for a nick from the
    // user.
    sequence.OnLine(":srv 433 * zelto___ :in use");
    CHECK(sequence.AwaitsNickFromUser());
    // A welcome under any nick ends the sign-on and clears the wait.
    sequence.OnLine(":srv 001 mine :Welcome");
    CHECK(sequence.Phase() == SignOnPhase::SignedOn);
    CHECK_FALSE(sequence.AwaitsNickFromUser());
    // End returns to Idle; the next Begin starts again from the identity's nick, not from the last
    // alternative tried.
    sequence.End();
    CHECK(sequence.Phase() == SignOnPhase::Idle);
    // A new connection tries the chosen nick first again.
    Transcript transcript;
    transcript.Add(sequence.Begin(WITHOUT_LOGIN));
    transcript.Received(":srv 433 * zelto :in use", sequence.OnLine(":srv 433 * zelto :in use"));
    CHECK(transcript.Text() == "<x :srv 433 * zelto :in use\n> NICK zelto_\n! NickRefused(zelto,in use,zelto_)\n");
}

TEST_CASE("sign-on: alternatives are cut to the NICKLEN a server told") {
    struct Case {
        const char* isupport;  // from an earlier connection, or none
        const char* nick;
        const char* alternatives;
    };
    // With no NICKLEN learned, a 30-character nick has its last characters turned into underscores
    // so each alternative stays at 30. NICKLEN=9 does the same at 9, a shorter nick simply gains
    // underscores, and NICKLEN values of x or empty leave the limit at 30.
    const Case cases[] = {
        {nullptr, "abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz012_ abcdefghijklmnopqrstuvwxyz01__ "
                                                    "abcdefghijklmnopqrstuvwxyz0___"},
        {":srv 005 me CHANTYPES=# NICKLEN=9 :are supported by this server", "abcdefghi",
         "abcdefgh_ abcdefg__ abcdef___"},
        {":srv 005 me NICKLEN=9 :are supported", "short", "short_ short__ short___"},
        {":srv 005 me NICKLEN=x NICKLEN= :are supported", "abcdefghijklmnopqrstuvwxyz0123",
         "abcdefghijklmnopqrstuvwxyz012_ abcdefghijklmnopqrstuvwxyz01__ abcdefghijklmnopqrstuvwxyz0___"},
    };
    for (const Case& test : cases) {
        CAPTURE(test.isupport ? test.isupport : "no 005");
        SignOnSequence sequence;
        if (test.isupport) {
            // The NICKLEN is learned on an earlier connection, after its welcome, and must survive
            // End into the next Begin.
            sequence.Begin({"me", "", ""});
            sequence.OnLine(":srv 001 me :Welcome");
            sequence.OnLine(test.isupport);
            sequence.End();
        }
        sequence.Begin({test.nick, "", ""});
        std::string tried;
        // Three refusals; each sends "NICK name", and substr(5) drops "NICK ".
        for (int i = 0; i < 3; ++i)
            for (const std::string& line : sequence.OnLine(":srv 433 * x :in use").send)
                tried += (tried.empty() ? "" : " ") + line.substr(5);
        CHECK(tried == test.alternatives);
    }
}

TEST_CASE("messages are cut into prefix, command and parameters") {
    struct Case {
        const char* line;
        const char* parts;  // prefix|command|param|param...
    };
    // The cases show that message tags are dropped, the prefix loses its colon, a trailing
    // parameter keeps any colons after its first, runs of spaces separate like one, a trailing
    // space stays in the trailing text, an empty trailing still counts as a parameter, and an
    // empty line gives empty parts.
    const Case cases[] = {
        {":srv CAP * LS :a b c", "srv|CAP|*|LS|a b c"},
        {"AUTHENTICATE +", "|AUTHENTICATE|+"},
        {"@time=x :n!u@h PRIVMSG #c ::-) hi", "n!u@h|PRIVMSG|#c|:-) hi"},
        {":srv  433   * nick  :in use ", "srv|433|*|nick|in use "},
        {":srv 001 me :", "srv|001|me|"},
        {"PING", "|PING"},
        {"", "|"},
        {":onlyprefix", "onlyprefix|"},
    };
    for (const Case& test : cases) {
        CAPTURE(test.line);
        IrcMessage message = ParseMessage(test.line);
        std::string parts = std::string(message.prefix) + "|" + std::string(message.command);
        for (std::string_view param : message.params) parts += "|" + std::string(param);
        CHECK(parts == test.parts);
    }
}
