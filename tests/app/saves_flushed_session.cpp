// The saves that must survive a crash: the Preferences OK, the save after an
// own nick change and the totals at exit. Run by saves_flushed_test.sh under
// the registry's trace, which checks that each save ends with a flush of its
// key; each scenario is marked in that trace by a debug string.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "dialogs/dialog_driver.h"
#include "dialog_ids.h"
#include "resources/resource_ids.h"
#include "settings/traffic_counters.h"
#include "support/loopback_irc_server.h"
#include "support/registry_fixture.h"
#include "support/running_frame.h"

using namespace dialog_driver;

namespace {

void Mark(const char* scenario) { OutputDebugStringA((std::string("zelto-scenario:") + scenario).c_str()); }

}  // namespace

TEST_CASE("the Preferences OK") {
    CleanProductKey clean;
    RunningFrame window;
    Mark("preferences-ok");
    Outcome outcome = Drive(
        [&] {
            window.Command(ID_PREFERENCES);
            return INT_PTR{0};
        },
        [&](HWND dialog) {
            SetItemText(dialog, IDC_NICK, L"okayed");
            Command(dialog, IDOK);
        });
    Mark("end");
    CHECK(outcome.closedByItself);
    CHECK(ReadStoredValue(L"Nick").text() == std::wstring(L"okayed", 7));
}

TEST_CASE("the save after an own nick change") {
    CleanProductKey clean;
    LoopbackIrcServer server;
    RunningFrame window{FrameSettings{server.Port()}};
    REQUIRE(window.ConnectTo(server));
    Mark("own-nick");
    server.Send(":me!u@127.0.0.1 NICK :renamed");
    CHECK(window.PumpUntil([&] { return window->settings.Nick == L"renamed"; }));
    Mark("end");
}

TEST_CASE("the totals at exit") {
    CleanProductKey clean;
    RunningFrame window;
    TrafficCounters::instance().addSent(1234);
    Mark("exit-totals");
    DestroyWindow(window->window);
    window.Pump(0);
    Mark("end");
    CHECK(ReadStoredValue(L"send").number() == TrafficCounters::instance().totalSent());
}
