/*
 * Table-driven checks of the IRC line parser through RecordingSession. Each case feeds wire bytes
 * and then compares the events delivered, the member list kept per channel, the bytes sent back
 * and the resulting own nick. Two further tests check that the first handler added for a command
 * decides alone, and that ClearMembers starts the member list afresh.
 */
#include <doctest/doctest.h>

#include "irc/recording_session.h"

namespace {

// events lists each delivered event as its kind and fields, joined by " | "; members lists
// nick@channel entries separated by spaces.
struct ParseCase {
    const char* name;
    const char* received;  // wire bytes, several lines allowed
    const char* events;
    const char* members;
    // Most cases send nothing back and keep the nick me, so these defaults let them end after
    // members.
    const char* sent = "";
    const char* ownNick = "me";
};

// It has a trailing space and one case uses it twice, so the list must end up with no empty names
// and no repeats.
#define NAMES_ON_CHAN ":srv 353 me = #chan :@op +v plain \r\n"

// Among the rules shown: a JOIN adds a member only after a 353 reply has started that channel's
// list; a QUIT gives one event per channel that listed the nick; and a 353 for a channel starting
// with & shows as server text instead.
const ParseCase PARSE_CASES[] = {
    {"PING with colon is answered", "PING :abc\r\n", "", "", "PONG abc\r\n"},
    {"PING without colon is answered", "PING abc\r\n", "", "", "PONG abc\r\n"},
    {"PING with prefix is server text", ":srv PING :abc\r\n", "Status raw=abc", ""},
    {"full prefix", ":bob!bu@example.org PRIVMSG #chan :hi there\r\n",
     "PrivMsg nick=bob user=bu host=example.org target=#chan raw=:hi there", ""},
    {"server prefix has no user or host", ":irc.example.org NOTICE me :hello\r\n",
     "Notice nick=irc.example.org target=me raw=:hello", ""},
    {"at sign without bang stays in the nick", ":a@b PRIVMSG me :x\r\n", "PrivMsg nick=a@b target=me raw=:x", ""},
    {"NOTICE without prefix", "NOTICE AUTH :*** Looking\r\n", "Notice raw=AUTH :*** Looking", ""},
    {"PRIVMSG without text is dropped", ":bob PRIVMSG #chan\r\n", "", ""},
    {"NOTICE without text is dropped", ":bob NOTICE #chan\r\n", "", ""},
    {"malformed lines are dropped", ":onlyprefix\r\nNOBLANK\r\n\r\n:srv 999\r\n", "", ""},
    {"names reply lists without @ and +, once", NAMES_ON_CHAN NAMES_ON_CHAN, "",
     "op@#chan v@#chan plain@#chan"},
    {"names reply for & channel is server text", ":srv 353 me = &chan :a b\r\n", "Status raw=a b", ""},
    {"JOIN before names adds nothing, after names adds",
     ":x!u@h JOIN #chan\r\n:srv 353 me = #chan :me\r\n:y!u@h JOIN :#chan\r\n",
     "Join nick=x user=u host=h raw=#chan | Join nick=y user=u host=h raw=:#chan", "me@#chan y@#chan"},
    {"PART of the middle member keeps the others in order", ":srv 353 me = #c :a b c\r\n:b!u@h PART #c\r\n",
     "Part nick=b user=u host=h raw=#c", "a@#c c@#c"},
    {"PART with a reason or a colon removes the member",
     ":srv 353 me = #c :a b\r\n:a PART #c :bye\r\n:b PART :#c\r\n:a PART #other\r\n",
     "Part nick=a raw=#c :bye | Part nick=b raw=:#c | Part nick=a raw=#other", ""},
    {"QUIT on two channels", ":srv 353 me = #a :bob x\r\n:srv 353 me = #b :bob\r\n:bob!u@h QUIT :gone\r\n",
     "Quit nick=bob target=#a text=:gone | Quit nick=bob target=#b text=:gone", "x@#a"},
    {"QUIT before names delivers nothing", ":bob!u@h QUIT :gone\r\n", "", ""},
    {"own NICK with colon", ":srv 353 me = #c :me\r\n:me!u@h NICK :newnick\r\n",
     "NickChange nick=me user=u host=h raw=:newnick", "newnick@#c", "", "newnick"},
    {"other NICK leaves own nick", ":srv 353 me = #c :bob\r\n:bob NICK carl\r\n", "NickChange nick=bob raw=carl",
     "carl@#c"},
    {"NICK onto a nick already listed keeps one entry", ":srv 353 me = #c :a b\r\n:a NICK b\r\n",
     "NickChange nick=a raw=b", "b@#c"},
    {"NICK onto a nick listed on two channels keeps the first entry of each",
     ":srv 353 me = #c :b a x\r\n:srv 353 me = #d :a\r\n:a NICK b\r\n", "NickChange nick=a raw=b",
     "b@#c x@#c b@#d"},
    {"NICK without parameters changes nothing", ":me NICK\r\n", "NickChange nick=me", ""},
    {"MODE op and voice pass", ":op!u@h MODE #chan +o bob\r\n:op MODE #chan -v+o a b\r\n",
     "Mode nick=op user=u host=h raw=bob | Mode nick=op raw=a b", ""},
    {"MODE ban, bare mode, user mode dropped",
     ":op MODE #chan +b *!*@x\r\n:op MODE #chan +m\r\n:me MODE me +i\r\n:op MODE #chan +m \r\n", "", ""},
    {"001 connects, then shows as server text", ":srv 001 me :Welcome\r\n", "Connected | Status raw=Welcome", ""},
    {"001 without parameters still connects", ":srv 001\r\n", "Connected", ""},
    {"001 makes the welcomed nick our own, and its NICK is ours",
     ":srv 001 me_ :Welcome\r\n:srv 353 me_ = #c :me_\r\n:me_!u@h NICK :other\r\n",
     "Connected | Status raw=Welcome | NickChange nick=me_ user=u host=h raw=:other", "other@#c", "", "other"},
    {"001 with only a text or * keeps the nick", ":srv 001 :Welcome\r\n:srv 001 * :Hi\r\n",
     "Connected | Status raw=Welcome | Connected | Status raw=Hi", ""},
    {"unknown reply without colon shows nothing", ":srv 999 me no colon\r\n", "", ""},
    {"server text is the trailing parameter, not from a colon inside a token",
     ":srv 005 me CHANLIMIT=#:50 NICKLEN=30 :are supported on this server\r\n",
     "Status raw=are supported on this server", ""},
    {"a trailing parameter keeps its own colons", ":srv 396 me cloak.test :is now: your host :)\r\n",
     "Status raw=is now: your host :)", ""},
    {"without a trailing parameter the text after the first colon", ":srv 999 me a:b c\r\n", "Status raw=b c",
     ""},
    {"ERROR without prefix shows nothing", "ERROR :Closing link\r\n", "", ""},
    {"394 and 366 are silent", ":srv 394 me :End of users\r\n:srv 366 me #c :End of NAMES\r\n", "", ""},
    {"376 delivers MotdEnd", ":srv 376 me :End of MOTD\r\n", "MotdEnd nick=srv raw=me :End of MOTD", ""},
    {"other handled commands", ":op KICK #c bob :bye\r\n:x TOPIC #c :new\r\n:srv 322 me #c 3 :t\r\n",
     "Kick nick=op raw=#c bob :bye | Topic nick=x raw=#c :new | ListEntry nick=srv raw=me #c 3 :t", ""},
};

}  // namespace

// Each case gets a fresh session, so no member list or nick carries over, and CAPTURE names the
// failing case.
TEST_CASE("parser: wire lines and what they produce") {
    for (const ParseCase& test : PARSE_CASES) {
        CAPTURE(test.name);
        RecordingSession session;
        session.Receive(test.received);
        CHECK(session.EventText() == test.events);
        CHECK(session.MemberText() == test.members);
        CHECK(session.wire == test.sent);
        CHECK(session.Nick() == test.ownNick);
    }
}

TEST_CASE("parser: the first handler for a command wins") {
    RecordingSession session(false);
    std::string calls;
    session.AddHandler("PRIVMSG", [&](const char* text, const IrcHeader*, IrcSession&) {
        calls += std::string("first:") + text;
        return 0;
    });
    session.AddHandler("PRIVMSG", [&](const char*, const IrcHeader*, IrcSession&) {
        calls += "second";
        return 1;
    });
    // The first handler returns 0, so the second is never called and no event is recorded.
    session.Receive(":a PRIVMSG b :x\r\n");
    // The handler gets the trailing parameter with its leading colon, hence two colons.
    CHECK(calls == "first::x");
    CHECK(session.events.empty());
}

TEST_CASE("parser: a new connection starts the member list afresh") {
    RecordingSession session;
    session.Receive(":srv 353 me = #c :a b\r\n");
    // After ClearMembers, the JOIN finds no list for #c, just as a JOIN before any names reply
    // does, and a is on no channel.
    session.ClearMembers();
    session.Receive(":c JOIN #c\r\n");
    CHECK(session.MemberText() == "");
    CHECK(session.ChannelsWithNick("a").empty());
}
