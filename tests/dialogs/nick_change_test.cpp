// A nickname changed in Preferences: taken at once without a connection; while
// connected it goes to the server, and the old one stays until the server
// confirms the new one.
#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>
#include <algorithm>

#include "dialog_fixture.h"
#include "dialog_ids.h"
#include "resources/resource_ids.h"
#include "support/loopback_irc_server.h"
#include "support/registry_fixture.h"
#include "support/running_frame.h"

using namespace dialog_driver;

namespace {

// Preferences from the menu; the script runs while its modal loop does.
Outcome WithPreferences(RunningFrame& window, const std::function<void(HWND)>& script) {
    return Drive(
        [&] {
            window.Command(ID_PREFERENCES);
            return INT_PTR{0};
        },
        script);
}

// Preferences from the menu, with the nickname field changed and OK pressed.
Outcome ChangeNick(RunningFrame& window, const wchar_t* nick) {
    return WithPreferences(window, [&](HWND dialog) {
        SetItemText(dialog, IDC_NICK, nick);
        Command(dialog, IDOK);
    });
}

bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        Sleep(10);
    }
    return false;
}

std::wstring Stored(const wchar_t* name) {
    std::wstring text = ReadStoredValue(name).text();
    return text.empty() ? text : text.substr(0, text.size() - 1);  // without the stored terminator
}

// What the client sends within the time, the window taking its messages meanwhile.
std::vector<std::string> LinesFor(RunningFrame& window, LoopbackIrcServer& server, int milliseconds) {
    std::vector<std::string> lines;
    window.PumpUntil(
        [&] {
            std::string line;
            while (server.ReadLine(line, 0)) lines.push_back(line);
            return false;
        },
        milliseconds);
    return lines;
}

}  // namespace

TEST_CASE("without a connection the new nickname is taken at once") {
    CleanProductKey clean;
    RunningFrame window;
    Outcome outcome = ChangeNick(window, L"newnick");
    CHECK(outcome.closedByItself);
    CHECK(window->preferences.settings.Nick == L"newnick");
    CHECK(ReadStoredValue(L"Nick").text() == std::wstring(L"newnick", 8));
}

TEST_CASE("while connected NICK goes to the server and the old nickname stays until it confirms") {
    CleanProductKey clean;
    LoopbackIrcServer server;
    RunningFrame window{FrameSettings{server.Port()}};
    REQUIRE(window.ConnectTo(server));
    Outcome outcome = ChangeNick(window, L"newnick");
    CHECK(outcome.closedByItself);
    std::string line;
    REQUIRE(server.ReadLine(line));
    CHECK(line == "NICK newnick");
    CHECK(window->preferences.settings.Nick == L"me");
    CHECK(ReadStoredValue(L"Nick").text() == std::wstring(L"newnick", 8));
    server.Send(":me!u@127.0.0.1 NICK :newnick");
    CHECK(window.PumpUntil([&] { return window->preferences.settings.Nick == L"newnick"; }));
}

TEST_CASE("an own nick the server confirms while Preferences is open is kept, unless the user typed another") {
    const struct {
        const char* what;
        const wchar_t* typed;  // into the Nick field before the NICK arrives; null: left alone
        int closer;
        const wchar_t* field;  // what the Nick field shows once the NICK is in
        const wchar_t* stored;
        bool sendsNick;        // the close asks the server for the typed nick
    } cases[] = {
        {"left alone, Cancel", nullptr, IDCANCEL, L"newnick", L"newnick", false},
        {"left alone, OK", nullptr, IDOK, L"newnick", L"newnick", false},
        {"typed, Cancel", L"chosen", IDCANCEL, L"chosen", L"newnick", false},
        {"typed, OK", L"chosen", IDOK, L"chosen", L"chosen", true},
    };
    for (const auto& c : cases) {
        CAPTURE(c.what);
        CleanProductKey clean;
        LoopbackIrcServer server;
        RunningFrame window{FrameSettings{server.Port()}};
        REQUIRE(window.ConnectTo(server));
        std::wstring field;
        bool presented = false;
        Outcome outcome = WithPreferences(window, [&](HWND dialog) {
            if (c.typed) SetItemText(dialog, IDC_NICK, c.typed);
            // Server values moved by a preset switch: confirmed only by OK.
            SetItemText(dialog, IDC_ADDRESS, L"127.0.0.9");
            Choose(dialog, IDC_SERVER_LIST, 1);
            server.Send(":me!u@127.0.0.1 NICK :newnick");
            // The dialog's modal loop presents the NICK, which stores the new nick.
            presented = WaitFor([] { return Stored(L"Nick") == L"newnick"; });
            field = ItemText(dialog, IDC_NICK);
            Command(dialog, c.closer);
        });
        CHECK(outcome.closedByItself);
        CHECK(presented);
        CHECK(field == c.field);
        CHECK(window->settings.Nick == L"newnick");  // in use until the server confirms another
        CHECK(Stored(L"Nick") == c.stored);
        CHECK(Stored(L"Server0") == (c.closer == IDOK ? L"127.0.0.9" : L"127.0.0.1"));
        std::vector<std::string> sent = LinesFor(window, server, 300);
        CHECK((std::find(sent.begin(), sent.end(), "NICK chosen") != sent.end()) == c.sendsNick);
        server.Send(":newnick!u@127.0.0.1 JOIN #chan");
        CHECK(window.PumpUntil([&] { return window->tabs.FindTab(L"#chan") >= 0; }));
    }
}

TEST_CASE("OK refuses a sign-on value too long for its line with a message and keeps the form open") {
    const struct {
        int field;
        const wchar_t* value;  // the registry value the field is stored in
        std::wstring typed;
        const wchar_t* message;
    } cases[] = {
        {IDC_NICK, L"Nick", std::wstring(31, L'n'), L"Nickname too long: at most 30 characters"},
        {IDC_USER, L"User", std::wstring(11, L'u'), L"User name too long: at most 10 characters"},
        {IDC_FULL_NAME, L"FullName", std::wstring(500, L'f'), L"Full name too long"},
    };
    CleanProductKey clean;
    RunningFrame window;
    for (const auto& c : cases) {
        CAPTURE(c.message);
        const std::wstring before = Stored(c.value);
        std::wstring message, storedAfterRefusal, storedAfterOk;
        bool openAfterRefusal = false;
        Outcome outcome = WithPreferences(window, [&](HWND dialog) {
            SetItemText(dialog, c.field, c.typed);
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            HWND box = WaitForDialog(GetWindowThreadProcessId(dialog, nullptr), dialog);
            if (!box) return;
            message = ItemText(box, 0xFFFF);  // the message box's text
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            WaitUntilGone(box);
            openAfterRefusal = IsWindowVisible(dialog) != FALSE;
            storedAfterRefusal = Stored(c.value);
            SetItemText(dialog, c.field, c.typed.substr(0, 10));
            Command(dialog, IDOK);
        });
        CHECK(outcome.closedByItself);
        CHECK(message == c.message);
        CHECK(openAfterRefusal);
        CHECK(storedAfterRefusal == before);
        CHECK(Stored(c.value) == c.typed.substr(0, 10));
    }
}
