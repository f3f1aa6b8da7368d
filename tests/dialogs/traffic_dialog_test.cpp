/*
 * Checks that the traffic dialog turns byte counts into whole-KiB text. It then opens the dialog
 * over counters read back from stored values and reads its four count items. The second test
 * stores totals, loads them into the shared counter object and adds to the current run before
 * driving the dialog with each closing command.
 */
#include <doctest/doctest.h>

#include "dialog_fixture.h"
#include "dialog_ids.h"
#include "dialogs/traffic_dialog.h"
#include "settings/traffic_counters.h"
#include "support/registry_fixture.h"

using namespace dialog_driver;

TEST_CASE("counts show in whole KiB, shifted as unsigned") {
    // Each count is shifted right by ten bits, so 1023 rounds down to 0 and 0xFFFFFFFF gives
    // 4194303 rather than a negative value.
    const struct { uint32_t bytes; const wchar_t* shown; } cases[] = {
        {0, L"0 KB"},           {1023, L"0 KB"},          {1024, L"1 KB"},
        {1048575, L"1023 KB"},  {0xFFFFFFFFu, L"4194303 KB"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.bytes);
        CHECK(TrafficDialog::FormatKilobytes(c.bytes) == c.shown);
    }
}

TEST_CASE("the dialog shows the four counts of the run and of all runs, and OK or Cancel closes it") {
    CleanProductKey clean;
    StoreNumber(L"send", 0xFFFFFFFFu);
    StoreNumber(L"recv", 1024);
    TrafficCounters& counters = TrafficCounters::instance();
    counters.load();
    counters.addReceived(1023);  // this run: 0 sent, 1023 received; totals 2^32 - 1 and 2047
    DialogHost host;
    ForEachFamily([&](bool smartphone) {
        for (int closer : {IDOK, IDCANCEL}) {
            CAPTURE(smartphone);
            CAPTURE(closer);
            TrafficDialog dialog;
            std::wstring shown[4];
            Outcome outcome = Drive([&] { return dialog.Run(host.owner); },
                                    [&](HWND window) {
                                        // The four items have consecutive IDs starting at
                                        // IDC_SESSION_SENT, in the order the checks below read
                                        // them: run sent, run received, total sent, total
                                        // received.
                                        for (int i = 0; i < 4; ++i) shown[i] = ItemText(window, IDC_SESSION_SENT + i);
                                        Command(window, closer);
                                    });
            CHECK(outcome.closedByItself);
            CHECK(outcome.result == 0);
            CHECK(shown[0] == L"0 KB");
            CHECK(shown[1] == L"0 KB");
            // The total sent stays at the stored 0xFFFFFFFF because this run sent nothing.
            CHECK(shown[2] == L"4194303 KB");
            // 2047 bytes shifted right by ten is 1.
            CHECK(shown[3] == L"1 KB");
        }
    });
}
