// Lines typed into the input line and entered, checked as the exact lines a
// server on a loopback socket receives, with what the tabs show and what stays
// in the input line.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "support/loopback_irc_server.h"
#include "support/running_frame.h"

namespace {

using Lines = std::vector<std::string>;
// Sent raw after each entered text. The server reads lines in order, so everything before the
// marker came from that text.
constexpr char MARK[] = "MARK";

// A connected window with the channel tab #chan selected.
struct ConnectedWindow {
    LoopbackIrcServer server;
    // Constructed after server, whose port it needs, because members are built in declaration
    // order.
    RunningFrame window{FrameSettings{server.Port()}};

    ConnectedWindow() {
        // Every test using this fixture starts connected, with #chan open and active.
        REQUIRE(window.ConnectTo(server));
        Select(L"#chan");
    }

    void Select(const std::wstring& name) {
        window->tabs.AddTab(name);
        window->tabs.ActivateTab(name);
    }

    // Enters the text and returns the lines it put on the wire: a marker sent
    // right after it ends them.
    Lines Enter(const std::wstring& text) {
        window.Enter(text);
        // If the text sent nothing, the first line read is the marker and the result is empty.
        window->connection.SendRaw(MARK);
        Lines lines;
        std::string line;
        while (server.ReadLine(line) && line != MARK) lines.push_back(line);
        return lines;
    }
};

std::string Utf8(const std::wstring& text) {
    // Three bytes per UTF-16 unit is the most UTF-8 can need. The string is then cut to the
    // converted length, or emptied if the conversion fails.
    std::string bytes(text.size() * 3, '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, nullptr));
    return bytes;
}

bool Shows(RunningFrame& window, const std::wstring& tab, const std::wstring& text) {
    return window.TabText(tab).find(text) != std::wstring::npos;
}

}  // namespace

TEST_CASE("entered lines go out as these wire lines, and the input is cleared or stays") {
    struct Case {
        const wchar_t* tab;
        const wchar_t* input;
        Lines wire;
        bool inputStays;
        const wchar_t* shown;  // what the tab shows afterwards, or nullptr
    };
    // Plain text in System sends nothing and stays in the input. A comma or period works like a
    // slash, and join adds the missing #. /JOIN chan and /j #chan send nothing but clear the
    // input. /mode goes to our nick, a notice needs text, and / alone sends an empty line. Line
    // breaks split the input and empty lines are dropped.
    const Case cases[] = {
        {L"#chan", L"hello", {"PRIVMSG #chan :hello"}, false, L"hello"},
        {L"System", L"hello there", {}, true, nullptr},
        {L"#chan", L"/join chan", {"JOIN #chan"}, false, nullptr},
        {L"#chan", L",join #two", {"JOIN #two"}, false, nullptr},
        {L"#chan", L".join three", {"JOIN #three"}, false, nullptr},
        {L"#chan", L"/Join four", {"JOIN #four"}, false, nullptr},
        {L"#chan", L"/JOIN chan", {}, false, nullptr},
        {L"#chan", L"/j #chan", {}, false, nullptr},
        {L"#chan", L"/join ", {}, true, nullptr},
        {L"#chan", L"/me waves", {"PRIVMSG #chan :\x01" "ACTION waves\x01"}, false, L"* waves"},
        {L"System", L"/me waves", {}, true, nullptr},
        {L"#chan", L"/mode +i", {"MODE me +i"}, false, nullptr},
        {L"#chan", L"/notice bob hi there", {"NOTICE bob :hi there"}, false, L"hi there"},
        {L"#chan", L"/notice bob", {}, true, nullptr},
        {L"#chan", L"/notice bob ", {}, true, nullptr},
        {L"#chan", L"/nick newme", {"NICK newme"}, false, nullptr},
        {L"#chan", L"/part chan", {"PART #chan"}, false, nullptr},
        {L"#chan", L"/topic", {"TOPIC #chan"}, false, L"Requesting channel topic"},
        {L"#chan", L"/topic new text", {"TOPIC #chan :new text"}, false, nullptr},
        {L"System", L"/topic", {}, false, nullptr},
        {L"#chan", L"/version bob", {"PRIVMSG bob :\x01VERSION\x01"}, false, L"Requesting client version from bob"},
        {L"#chan", L"/whois bob", {"WHOIS bob"}, false, nullptr},
        {L"#chan", L"/list", {"list"}, false, nullptr},
        {L"#chan", L"/away gone", {"away gone"}, false, nullptr},
        {L"#chan", L"/", {""}, false, nullptr},
        // A pasted text or macro with line breaks: every non-empty line on its own.
        {L"#chan", L"one\r\ntwo\n\nthree\r", {"PRIVMSG #chan :one", "PRIVMSG #chan :two", "PRIVMSG #chan :three"},
         false, L"two"},
        {L"#chan", L"\r\n/me waves\nhi", {"PRIVMSG #chan :\x01" "ACTION waves\x01", "PRIVMSG #chan :hi"}, false,
         L"* waves"},
    };
    // One connection serves all cases in order, so each case sees whatever state the earlier cases
    // left.
    ConnectedWindow connected;
    for (const Case& c : cases) {
        CAPTURE(Utf8(c.input));
        connected.Select(c.tab);
        CHECK(connected.Enter(c.input) == c.wire);
        // The input is either cleared or left exactly as typed.
        CHECK(connected.window.Input() == (c.inputStays ? std::wstring(c.input) : L""));
        if (c.shown) CHECK(Shows(connected.window, c.tab, c.shown));
    }
}

TEST_CASE("a line of a pasted text that cannot go stays in the input with the lines after it") {
    ConnectedWindow connected;
    // Lines before the one that cannot go are sent. That line and the ones after it remain, with
    // their line break.
    CHECK(connected.Enter(L"first\n/notice bob\nlast") == Lines{"PRIVMSG #chan :first"});
    CHECK(connected.window.Input() == L"/notice bob\nlast");
    CHECK(Shows(connected.window, L"#chan", L"first"));
    CHECK_FALSE(Shows(connected.window, L"#chan", L"last"));
}

TEST_CASE("query and part of a query tab act locally; at ten tabs join and query are refused") {
    ConnectedWindow connected;
    RunningFrame& window = connected.window;

    // Query opens and selects a tab locally and sends nothing. A channel name is refused as a
    // query target and stays in the input.
    CHECK(connected.Enter(L"/query bob").empty());
    CHECK(window->tabs.ActiveTabName() == L"bob");
    CHECK(Shows(window, L"bob", L"Now talking with bob"));
    CHECK(connected.Enter(L"/query #chan").empty());
    CHECK(window.Input() == L"/query #chan");

    // Parting a query tab closes it without a PART and returns to System.
    CHECK(connected.Enter(L"/part bob").empty());
    CHECK(window->tabs.FindTab(L"bob") == -1);
    CHECK(window->tabs.ActiveTabName() == L"System");
    CHECK(window.Input().empty());

    // "System" is no query tab: it stays, and the name is taken as a channel.
    CHECK(connected.Enter(L"/part system") == Lines{"PART #system"});
    CHECK(window->tabs.TabName(0) == L"System");

    // Fills the tab bar up to ten tabs locally, without the server.
    for (int index = 0; window->tabs.count < 10; ++index) window->tabs.AddTab(L"#c" + std::to_wstring(index));
    CHECK(connected.Enter(L"/join eleven").empty());
    CHECK(window.Input() == L"/join eleven");
    // Both refusals leave the input in place and report in System; the query refusal uses the same
    // join wording.
    CHECK(Shows(window, L"System", L"Failed to join #eleven, too many channels created"));
    CHECK(connected.Enter(L"/query carol").empty());
    CHECK(window.Input() == L"/query carol");
    CHECK(window->tabs.FindTab(L"carol") == -1);
    CHECK(Shows(window, L"System", L"Failed to join carol, too many channels created"));
}

TEST_CASE("a 255-character Cyrillic line goes out in UTF-8 as lines of at most 512 bytes") {
    ConnectedWindow connected;
    std::wstring text(255, L'\x0416');
    Lines lines = connected.Enter(text);
    // Each U+0416 takes 2 UTF-8 bytes, so 255 of them take 510. With the 15-byte PRIVMSG #chan :
    // prefix and CR LF the line would be 527 bytes, over 512, so the text is split in two.
    REQUIRE(lines.size() == 2);
    std::string joined;
    for (const std::string& line : lines) {
        // Adds the two bytes of CR LF, which are not part of the line as read.
        CHECK(line.size() + 2 <= 512);
        REQUIRE(line.rfind("PRIVMSG #chan :", 0) == 0);
        joined += line.substr(15);
    }
    // The pieces joined back equal the whole UTF-8 text, so no character was cut between lines.
    CHECK(joined == Utf8(text));
    CHECK(connected.window.Input().empty());
}

TEST_CASE("a line longer than 255 characters: the first 255 are sent, the rest stays in the input") {
    ConnectedWindow connected;
    std::wstring text = std::wstring(255, L'a') + L"tail";
    // Of 259 characters, the first 255 go out as one line and the four-character tail stays.
    CHECK(connected.Enter(text) == Lines{"PRIVMSG #chan :" + std::string(255, 'a')});
    CHECK(connected.window.Input() == L"tail");
}

TEST_CASE("the history keeps the last ten entered lines, the newest at the top of Last Messages") {
    ConnectedWindow connected;
    RunningFrame& window = connected.window;
    for (int line = 1; line <= 12; ++line) connected.Enter(L"line " + std::to_wstring(line));
    std::vector<std::wstring> expected;
    for (int line = 3; line <= 12; ++line) expected.push_back(L"line " + std::to_wstring(line));
    CHECK(window->sentLines == expected);
    CHECK(window.MenuText(ID_LAST_MESSAGE0) == L"line 12");
    CHECK(window.MenuText(ID_LAST_MESSAGE9) == L"line 3");
}

TEST_CASE("while not connected, what would go to the server stays in the input; local commands still work") {
    RunningFrame window;
    window->tabs.AddTab(L"#chan");
    window->tabs.ActivateTab(L"#chan");
    // Without a connection none of these reaches the wire, and each stays in the input with
    // nothing shown.
    for (const wchar_t* input : {L"hello", L"/me waves", L"/join chan", L"/part chan", L"/list", L"/topic"}) {
        CAPTURE(Utf8(input));
        window.Enter(input);
        CHECK(window.Input() == input);
    }
    CHECK_FALSE(Shows(window, L"#chan", L"hello"));
    CHECK_FALSE(Shows(window, L"#chan", L"waves"));
    CHECK_FALSE(Shows(window, L"#chan", L"Requesting"));

    // Query and part of a query tab need no server and clear the input.
    window.Enter(L"/query bob");
    CHECK(window->tabs.ActiveTabName() == L"bob");
    window.Enter(L"/part bob");
    CHECK(window->tabs.FindTab(L"bob") == -1);
    CHECK(window.Input().empty());
}
