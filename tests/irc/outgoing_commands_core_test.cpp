/*
 * Exercises the sending side of IrcSession through RecordingSession, which collects the written
 * bytes in `wire`. A table fixes the exact line of each command, shows CR and LF ending an
 * argument, and shows over-long lines refused with -1; otherwise a send returns the number of
 * bytes written. Further cases cover a disconnected session, a failing send, and the own nick as
 * MODE target. They also cover long text split into several lines. SplitMessageText,
 * CutAtCharacterBoundary and CountCharacters are then checked directly per code page kind.
 */
#include <doctest/doctest.h>

#include <functional>
#include <string>

#include "irc/core/character_boundary.h"
#include "irc/core/message_pieces.h"
#include "irc/recording_session.h"

namespace {

// Each case makes one send through `send`; `wire` is the exact expected output, and empty means
// the send is refused.
struct FormatCase {
    const char* name;
    std::function<int(IrcSession&)> send;
    const char* wire;
};

// An argument is cut at its first CR or LF, so "hi\r\nQUIT :x" sends only "PRIVMSG #c :hi". A
// 511-byte raw line or a 500-byte target cannot fit one line and sends nothing.
const FormatCase FORMAT_CASES[] = {
    {"privmsg", [](IrcSession& s) { return s.SendPrivmsg("#c", "hi"); }, "PRIVMSG #c :hi\r\n"},
    {"notice", [](IrcSession& s) { return s.SendNotice("bob", "\x01VERSION x\x01"); }, "NOTICE bob :\x01VERSION x\x01\r\n"},
    {"join", [](IrcSession& s) { return s.SendJoin("#a,#b key"); }, "JOIN #a,#b key\r\n"},
    {"part", [](IrcSession& s) { return s.SendPart("#a"); }, "PART #a\r\n"},
    {"nick", [](IrcSession& s) { return s.SendNick("newme"); }, "NICK newme\r\n"},
    {"whois", [](IrcSession& s) { return s.SendWhois("bob"); }, "WHOIS bob\r\n"},
    {"topic", [](IrcSession& s) { return s.SendTopic("#a", "new topic"); }, "TOPIC #a :new topic\r\n"},
    {"topic query", [](IrcSession& s) { return s.QueryTopic("#a"); }, "TOPIC #a\r\n"},
    {"mode", [](IrcSession& s) { return s.SendMode("#a", "+o bob"); }, "MODE #a +o bob\r\n"},
    {"user mode", [](IrcSession& s) { return s.SendUserMode("+i"); }, "MODE me +i\r\n"},
    {"raw", [](IrcSession& s) { return s.SendRaw("LIST"); }, "LIST\r\n"},
    {"quit without message", [](IrcSession& s) { return s.SendQuit(nullptr); }, "QUIT\r\n"},
    {"quit with message", [](IrcSession& s) { return s.SendQuit("Zelto - bye bye!"); }, "QUIT :Zelto - bye bye!\r\n"},
    {"CR LF in text cannot start a second command",
     [](IrcSession& s) { return s.SendPrivmsg("#c", "hi\r\nQUIT :x"); }, "PRIVMSG #c :hi\r\n"},
    {"LF in a channel", [](IrcSession& s) { return s.SendJoin("#a\nPRIVMSG x :y"); }, "JOIN #a\r\n"},
    {"bare CR in a nick target", [](IrcSession& s) { return s.SendPrivmsg("bob\rQUIT", "x"); }, "PRIVMSG bob :x\r\n"},
    {"raw line too long is refused", [](IrcSession& s) { return s.SendRaw(std::string(511, 'x').c_str()); }, ""},
    {"target too long is refused",
     [](IrcSession& s) { return s.SendPrivmsg(std::string(500, 'x').c_str(), "hi"); }, ""},
};

}  // namespace

TEST_CASE("outgoing commands: exact lines, arguments cut, over-long lines refused") {
    for (const FormatCase& test : FORMAT_CASES) {
        CAPTURE(test.name);
        RecordingSession session;
        int result = test.send(session);
        CHECK(session.wire == test.wire);
        // A sent case returns its line length, e.g. 9 for "PART #a\r\n"; a refused one returns -1.
        CHECK(result == (*test.wire ? static_cast<int>(std::string(test.wire).size()) : -1));
    }
}

TEST_CASE("outgoing commands: nothing is sent when not connected") {
    for (const FormatCase& test : FORMAT_CASES) {
        CAPTURE(test.name);
        RecordingSession session;
        session.SetConnected(false);
        // When disconnected, every case returns 1 and writes nothing, including the ones that
        // would otherwise be refused with -1.
        CHECK(test.send(session) == 1);
        CHECK(session.wire.empty());
    }
}

TEST_CASE("outgoing commands: a send error is reported") {
    RecordingSession session;
    session.failSends = true;
    CHECK(session.SendJoin("#a") == -1);
    // The 2000-byte text would go out as several lines; a failing send still makes the whole call
    // return -1.
    CHECK(session.SendPrivmsg("#a", std::string(2000, 'x').c_str()) == -1);
}

TEST_CASE("outgoing commands: own nick change is the user mode target") {
    RecordingSession session;
    // The server's NICK for the session's own prefix renames it, so the later MODE goes to "other"
    // instead of "me".
    session.Receive(":me!u@h NICK :other\r\n");
    session.SendUserMode("+i");
    CHECK(session.wire == "MODE other +i\r\n");
}

namespace {

// Splits the wire at each CR LF and keeps the CR LF on each piece.
std::vector<std::string> WireLines(const std::string& wire) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < wire.size();) {
        std::size_t end = wire.find("\r\n", start);
        lines.push_back(wire.substr(start, end + 2 - start));
        start = end + 2;
    }
    return lines;
}

// Checks only lead bytes and widths. A piece starting with a continuation byte gets width 0, and a
// last character running past the end exceeds the size, so a cut inside a character at either end
// of a piece fails.
bool IsWholeUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = text[i];
        std::size_t width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (width == 0 || i + width > text.size()) return false;
        i += width;
    }
    return true;
}

}  // namespace

TEST_CASE("outgoing commands: long text goes out as several lines cut between characters") {
    CodePageShape utf8;
    utf8.kind = CodePageShape::Kind::Utf8;
    std::string text;
    // 134 three-byte and 266 two-byte characters make 934 bytes, which the test expects as three
    // lines.
    for (int i = 0; i < 400; ++i) text += i % 3 ? "\xC3\xA9" : "\xE2\x82\xAC";  // é and €
    RecordingSession session;
    session.SetCodePageShape(utf8);
    int sent = session.SendPrivmsg("#c", text.c_str());
    std::vector<std::string> lines = WireLines(session.wire);
    REQUIRE(lines.size() == 3);
    CHECK(sent == static_cast<int>(session.wire.size()));
    std::string joined;
    for (const std::string& line : lines) {
        // The room left for each line counts the prefix the server adds when relaying it.
        CHECK(line.size() + session.RelayPrefixLength() <= MAX_LINE);
        CHECK(line.rfind("PRIVMSG #c :", 0) == 0);
        // 12 is the length of "PRIVMSG #c :", and 14 adds the CR LF.
        std::string piece = line.substr(12, line.size() - 14);
        CHECK(IsWholeUtf8(piece));
        joined += piece;
    }
    CHECK(joined == text);
}

TEST_CASE("outgoing commands: a long action goes out as several actions, another long CTCP not at all") {
    RecordingSession session;
    std::string action = "\x01" "ACTION " + std::string(900, 'x') + "\x01";
    REQUIRE(session.SendPrivmsg("#c", action.c_str()) > 0);
    std::string words;
    for (const std::string& line : WireLines(session.wire)) {
        CAPTURE(line);
        REQUIRE(line.rfind("PRIVMSG #c :\x01" "ACTION ", 0) == 0);
        REQUIRE(line.substr(line.size() - 3) == "\x01\r\n");
        CHECK(line.size() + session.RelayPrefixLength() <= MAX_LINE);
        // 20 is "PRIVMSG #c :" plus the 8 bytes of \x01ACTION and a space; 23 adds the closing
        // \x01 and CR LF.
        words += line.substr(20, line.size() - 23);
    }
    CHECK(words == std::string(900, 'x'));

    session.wire.clear();
    std::string ping = "\x01PING " + std::string(900, '1') + "\x01";
    // A CTCP other than ACTION that does not fit is refused whole, by both PRIVMSG and NOTICE, and
    // nothing is written.
    CHECK(session.SendPrivmsg("#c", ping.c_str()) == -1);
    CHECK(session.SendNotice("bob", ping.c_str()) == -1);
    CHECK(session.wire.empty());
}

TEST_CASE("message pieces: framing and character boundaries") {
    CodePageShape single, utf8;
    utf8.kind = CodePageShape::Kind::Utf8;
    using Pieces = std::vector<std::string>;
    const std::string ACTION = "\x01" "ACTION ";
    struct {
        const char* name;
        const CodePageShape& shape;
        std::string text;
        std::size_t room;
        Pieces pieces;
    } cases[] = {
        {"text that fits is one piece as it is", single, "hi", 2, {"hi"}},
        {"empty text is one empty piece", single, "", 0, {""}},
        {"plain text cut at the room", single, "abcdef", 4, {"abcd", "ef"}},
        {"utf-8 never cut inside a character", utf8, "a\xD0\xB6\xD0\xB6", 2, {"a", "\xD0\xB6", "\xD0\xB6"}},
        {"a character wider than the room cannot go", utf8, "\xE2\x82\xAC", 2, {}},
        {"an action that fits keeps its framing", single, ACTION + "waves\x01", 14, {ACTION + "waves\x01"}},
        {"each piece of an action is a whole action", single, ACTION + "abcde\x01", 12,
         {ACTION + "abc\x01", ACTION + "de\x01"}},
        {"an action without its closing delimiter gets one on every piece", single, ACTION + "abcde", 12,
         {ACTION + "abc\x01", ACTION + "de\x01"}},
        {"a utf-8 action is cut between characters", utf8, ACTION + "\xD0\xB6\xD0\xB6\xD0\xB6\x01", 13,
         {ACTION + "\xD0\xB6\xD0\xB6\x01", ACTION + "\xD0\xB6\x01"}},
        {"no room beside the action's framing", single, ACTION + "abcde\x01", 9, {}},
        {"another CTCP that does not fit", single, "\x01VERSION abcdef\x01", 12, {}},
    };
    // The room counts the action framing. With room 12 the 9 framing bytes leave 3 bytes, so
    // "abcde" becomes "abc" and "de", while room 9 leaves nothing. An empty result means the text
    // cannot be sent at all.
    for (const auto& test : cases) {
        CAPTURE(test.name);
        CHECK(SplitMessageText(test.shape, test.text, test.room) == test.pieces);
    }
}

TEST_CASE("character boundaries of the code page kinds") {
    CodePageShape single, utf8, doubleByte;
    utf8.kind = CodePageShape::Kind::Utf8;
    doubleByte.kind = CodePageShape::Kind::DoubleByte;
    // Only 0x81 is a lead byte, so it and the byte after it form one character, while other bytes
    // stand alone.
    doubleByte.leadByte[0x81] = true;
    struct {
        const char* name;
        const CodePageShape& shape;
        std::string text;
        std::size_t limit;
        std::size_t cut;
    } cases[] = {
        {"fits whole", single, "abc", 5, 3},
        {"single byte cuts anywhere", single, "\xE9\xE9\xE9", 2, 2},
        {"utf-8 steps back to the character start", utf8, "a\xE2\x82\xAC", 3, 1},
        {"utf-8 at a boundary", utf8, "ab\xC3\xA9", 2, 2},
        {"double byte keeps pairs", doubleByte, "a\x81\x40\x81\x40", 4, 3},
        {"double byte lone trail-like byte", doubleByte, "\x40\x40\x40", 2, 2},
    };
    // For "a\x81\x40\x81\x40" with limit 4, "a" and one pair take 3 bytes, and the next pair would
    // end at 5, so the cut is 3. In the UTF-8 case with limit 3, the 3-byte character would be
    // split, so the cut steps back to 1.
    for (const auto& test : cases) {
        CAPTURE(test.name);
        CHECK(CutAtCharacterBoundary(test.shape, test.text.data(), test.text.size(), test.limit) == test.cut);
    }
}

TEST_CASE("characters counted in the code page kinds") {
    CodePageShape single, utf8, doubleByte;
    utf8.kind = CodePageShape::Kind::Utf8;
    doubleByte.kind = CodePageShape::Kind::DoubleByte;
    doubleByte.leadByte[0x81] = true;
    CHECK(CountCharacters(single, "\xE9\xE9x", 3) == 3);
    // 1 + 2 + 3 + 4 bytes make 10 bytes and four characters; in the double-byte case "a", one pair
    // and a lone byte make three.
    CHECK(CountCharacters(utf8, "a\xD0\xB6\xE2\x82\xAC\xF0\x9F\x98\x80", 10) == 4);
    CHECK(CountCharacters(doubleByte, "a\x81\x40\x40", 4) == 3);
}
