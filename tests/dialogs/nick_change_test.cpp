// A nickname changed in Preferences: taken at once without a connection; while
// connected it goes to the server, and the old one stays until the server
// confirms the new one.
#include <doctest/doctest.h>

#include "dialog_driver.h"
#include "dialog_ids.h"
#include "resources/resource_ids.h"
#include "support/loopback_irc_server.h"
#include "support/registry_fixture.h"
#include "support/running_frame.h"

using namespace dialog_driver;

namespace {

// Preferences from the menu, with the nickname field changed and OK pressed.
Outcome ChangeNick(RunningFrame& window, const wchar_t* nick) {
    return Drive(
        [&] {
            window.Command(ID_PREFERENCES);
            return INT_PTR{0};
        },
        [&](HWND dialog) {
            SetItemText(dialog, IDC_NICK, nick);
            Command(dialog, IDOK);
        });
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
