// The nick the server welcomed us with, in a real main window against a
// scripted server: it is ours for joins, messages and nick changes while the
// "Nick" setting keeps the nick the user chose; while signing on, a /nick is
// the user's way past a nick every alternative of which was refused.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "support/loopback_irc_server.h"
#include "support/registry_fixture.h"
#include "support/running_frame.h"

namespace {

using Lines = std::vector<std::string>;
constexpr char MARK[] = "MARK";

struct SigningOnWindow {
    LoopbackIrcServer server;
    RunningFrame window{FrameSettings{server.Port()}};

    // Connect, and the server reads the sign-on.
    SigningOnWindow() {
        window.Command(ID_CONNECT);
        REQUIRE(window.PumpUntil([&] { return server.Accept(0); }));
        CHECK(Next() == "NICK me");
        CHECK(Next().rfind("USER ", 0) == 0);
    }

    // The next line the client sends, the window taking messages meanwhile.
    std::string Next() {
        std::string line;
        window.PumpUntil([&] { return server.ReadLine(line, 0); });
        return line;
    }

    // What the text entered put on the wire: a marker sent after it ends them.
    Lines Enter(const std::wstring& text) {
        window.Enter(text);
        window->connection.SendRaw(MARK);
        Lines lines;
        for (std::string line = Next(); !line.empty() && line != MARK; line = Next()) lines.push_back(line);
        return lines;
    }

    void Welcome(const std::string& nick) {
        server.Welcome(nick);
        REQUIRE(window.PumpUntil([&] { return window->control.IsConnected(); }));
    }

    bool Shows(const std::wstring& tab, const std::wstring& text) {
        return window.PumpUntil([&] { return window.TabText(tab).find(text) != std::wstring::npos; }, 3000);
    }
};

std::wstring StoredNick() { return ReadStoredValue(L"Nick").text().c_str(); }

}  // namespace

TEST_CASE("welcomed under an alternative nick: it is ours for joins, messages and nick changes; the setting stays") {
    SigningOnWindow signingOn;
    signingOn.server.Send(":srv 433 * me :Nickname is already in use");
    CHECK(signingOn.Next() == "NICK me_");
    CHECK(signingOn.Shows(L"System", L"* Nickname me refused (Nickname is already in use), trying me_"));
    signingOn.Welcome("me_");

    signingOn.server.Send(":me_!u@host JOIN #chan");
    CHECK(signingOn.Shows(L"#chan", L"* Now talking in #chan"));
    CHECK(signingOn.window->tabs.ActiveTabName() == L"#chan");
    CHECK(signingOn.Enter(L"hello") == Lines{"PRIVMSG #chan :hello"});
    CHECK(signingOn.Shows(L"#chan", L"me_ "));
    signingOn.server.Send(":bob!b@host PRIVMSG me_ :psst");
    CHECK(signingOn.Shows(L"bob", L"psst"));

    RunningFrame& window = signingOn.window;
    CHECK(window->settings.Nick == L"me");
    CHECK(StoredNick() == L"me");

    // A nick change of ours the server confirms is the user's own choice, and
    // stored as before.
    signingOn.server.Send(":me_!u@host NICK :me2");
    REQUIRE(window.PumpUntil([&] { return window->settings.Nick == L"me2"; }));
    CHECK(StoredNick() == L"me2");
    signingOn.server.Send(":me2!u@host PART #chan");
    CHECK(window.PumpUntil([&] { return window->tabs.FindTab(L"#chan") < 0; }));
}

TEST_CASE("while signing on only /nick goes out, and only once no alternative nick was free") {
    SigningOnWindow signingOn;
    RunningFrame& window = signingOn.window;
    window->tabs.AddTab(L"#chan");
    window->tabs.ActivateTab(L"#chan");
    // Before every alternative was refused the sign-on goes on by itself.
    CHECK(signingOn.Enter(L"/nick early").empty());
    CHECK(window.Input() == L"/nick early");

    for (const char* nick : {"me", "me_", "me__"}) {
        signingOn.server.Send(std::string(":srv 433 * ") + nick + " :In use");
        CHECK(signingOn.Next() == std::string("NICK ") + nick + "_");
    }
    signingOn.server.Send(":srv 433 * me___ :In use");
    CHECK(signingOn.Shows(L"System", L"* Nickname me___ refused (In use); no nickname was free: type /nick NAME"));
    REQUIRE(window.PumpUntil([&] { return window->control.AwaitsNickFromUser(); }));
    for (const wchar_t* refused : {L"hello", L"/join #other", L"/me waves", L"/nick "}) {
        CHECK(signingOn.Enter(refused).empty());
        CHECK(window.Input() == refused);
    }
    CHECK_FALSE(signingOn.Shows(L"#chan", L"hello"));

    CHECK(signingOn.Enter(L"/nick free") == Lines{"NICK free"});
    CHECK(window.Input().empty());
    signingOn.Welcome("free");
    CHECK_FALSE(window->control.AwaitsNickFromUser());
    CHECK(signingOn.Next() == "JOIN #chan");  // the open tab's channel, joined on the welcome
    CHECK(signingOn.Enter(L"hello") == Lines{"PRIVMSG #chan :hello"});
    CHECK(signingOn.Shows(L"#chan", L"free "));
    CHECK(window->settings.Nick == L"me");
    CHECK(StoredNick() == L"me");
}
