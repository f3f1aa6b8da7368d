/*
 * Checks that a MainFrame reads and writes the registry at the right moments: macros load when the
 * frame is built, the nick and traffic totals load when its window is created, and destroying the
 * window saves the totals.
 */
#include <doctest/doctest.h>
#include <windows.h>

#include "support/main_frame_probe.h"
#include "settings/traffic_counters.h"
#include "support/registry_fixture.h"

TEST_CASE_FIXTURE(CleanProductKey, "the frame loads macros, its window loads settings and totals and saves the totals") {
    StoreText(L"Nick", L"wired");
    StoreNumber(L"send", 1234);
    StoreNumber(L"recv", 99);
    const wchar_t macros[] = {L'm', 0, 0, 0};
    StoreValue(L"macros", REG_MULTI_SZ, macros, sizeof macros);

    MainFrame frame;
    MainFrameProbe probe(frame);
    CHECK(probe.macros.store.macros() == std::vector<std::wstring>{L"m"});

    RECT area = {0, 0, 240, 320};
    REQUIRE(frame.CreateMainWindow(GetModuleHandleW(nullptr), area) != nullptr);
    CHECK(probe.settings.Nick == L"wired");
    CHECK(TrafficCounters::instance().totalSent() == 1234);
    // Loading the totals zeroes the since-start counts.
    CHECK(TrafficCounters::instance().sentSinceStart() == 0);

    TrafficCounters::instance().addSent(10);
    TrafficCounters::instance().addReceived(1);
    DestroyWindow(frame.Window());
    // Destroying the window saved 1234 + 10 and 99 + 1.
    CHECK(ReadStoredValue(L"send").number() == 1244);
    CHECK(ReadStoredValue(L"recv").number() == 100);

    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    frame.WaitForConnectionThread();
}
