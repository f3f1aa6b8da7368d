/*
 * Drives a TabsHost of chat tabs through appending, clearing, selecting and failed view creation,
 * and checks each view's text, line count, recent-line history and on-screen pixels. PixelsBehind
 * compares the pane's real screen pixels with a snapshot of the document, and CheckShowsEnd
 * compares the scroll position with the last page. Because painting is asynchronous, the tests
 * pump messages, let a frame pass or call UpdateWindow before checking the screen. Each case
 * builds its own host. The view-creation case unregisters the display class and registers it again
 * through InitHTMLControl at its end.
 */
#include <doctest/doctest.h>

#include <atomic>
#include <string>
#include <thread>

#include "base/string_table.h"
#include "chat/tabs_fixture.h"
#include "presentation/line_formatter.h"
#include "resource_ids.h"

namespace {

std::wstring Line(int n) { return L"line " + std::to_wstring(n) + L"<br>"; }
std::wstring LineText(int n) { return L"line " + std::to_wstring(n) + L"\r\n"; }

int ScrollPosition(HWND view) { return ScrollState(view).nPos; }

// How many pixels of the view's screen differ from its document at the
// current scroll position (every other pixel of every other row compared).
int PixelsBehind(HWND view) {
    // The snapshot renders the document at the current scroll position, while the window DC reads
    // what is actually on screen. A nonzero count means the paint has not caught up.
    Snapshot expected = TakeSnapshot(view);
    ScopedWindowDC screen(PaneOf(view));
    int differing = 0;
    for (int y = 0; y < expected.height; y += 2)
        for (int x = 0; x < expected.width; x += 2)
            if (GetPixel(screen.get(), x, y) != expected.At(x, y)) ++differing;
    return differing;
}

// Whether the view's scroll position is at the end of its document, and the
// screen shows the document there already.
void CheckShowsEnd(HWND view, bool atEnd) {
    SCROLLINFO state = ScrollState(view);
    // The highest position at which the last page still fills the view: nMax 599 with nPage 100
    // gives 500. It must be positive, otherwise the document fits in one page and both
    // expectations below would be 0.
    int bottom = state.nMax - static_cast<int>(state.nPage) + 1;
    REQUIRE(bottom > 0);
    // Without auto scroll the view is expected to stay at the top.
    CHECK(state.nPos == (atEnd ? bottom : 0));
    CHECK(PixelsBehind(view) == 0);
}

}  // namespace

TEST_CASE("the 201st fragment resets the document and replays the last ten") {
    TabsHost host;
    host.AddTabs({L"System", L"#a"});
    host.tabs.SelectTab(0);
    ChatTab& tab = host.tabs.entries[1];
    std::wstring expected;
    for (int n = 1; n <= 200; ++n) {
        host.tabs.AppendLine(L"#a", Line(n));
        expected += LineText(n);
    }
    CHECK(tab.lineCount == 200);
    CHECK(ViewText(tab.view) == expected);

    // Addressed as "#A", yet it still reaches #a, so tab names match regardless of case.
    host.tabs.AppendLine(L"#A", Line(201));
    expected = L"* Chat window has been automatically cleared\r\n";
    for (int n = 191; n <= 201; ++n) expected += LineText(n);
    CHECK(ViewText(tab.view) == expected);
    CHECK(tab.lineCount == 12);
    CHECK(tab.recentLines.size() == RECENT_LINES);
    CHECK(tab.recentLines.front() == Line(192));
    CHECK(tab.recentLines.back() == Line(201));
    // An unknown tab name makes AppendLine return false.
    CHECK_FALSE(host.tabs.AppendLine(L"#nosuch", Line(0)));
}

TEST_CASE("clearing the current tab keeps its recent lines") {
    TabsHost host;
    host.AddTabs({L"System", L"#a"});
    host.tabs.SelectTab(1);
    for (int n = 1; n <= 12; ++n) host.tabs.AppendLine(L"#a", Line(n));
    host.tabs.ClearActiveTab(LineFormatter::FormatSysLine(LoadText(IDS_TAB_CLEARED)));
    ChatTab& tab = host.tabs.entries[1];
    CHECK(ViewText(tab.view) == L"Current tab has been cleared.\r\n");
    CHECK(tab.lineCount == 1);
    CHECK(tab.recentLines.front() == Line(4));
    CHECK(tab.recentLines.back() == L"<span class=\"sys\">Current tab has been cleared.</span><br>");
    CHECK(ViewText(host.tabs.entries[0].view) == L"");  // only the selected tab is cleared
}

TEST_CASE("a line for an unselected tab marks it unread once and scrolls nothing") {
    TabsHost host;
    host.AddTabs({L"System", L"#a"});
    host.tabs.SelectTab(0);
    for (int n = 0; n < 40; ++n) host.tabs.AppendLine(L"#a", Line(n));
    CHECK(host.tabs.entries[1].unread);
    // Drains pending paints and validates the strip, so any later invalidation can only come from
    // the next append.
    PumpMessages();
    ValidateRect(host.tabs.strip, nullptr);
    host.tabs.AppendLine(L"#a", Line(41));
    // A tab already marked unread must not invalidate the strip again.
    CHECK_FALSE(GetUpdateRect(host.tabs.strip, nullptr, FALSE));
    CHECK(ScrollPosition(host.tabs.TabView(1)) == 0);
}

TEST_CASE("lines in the selected tab are on screen by the next frame, at the end with auto scroll; nothing follows") {
    for (bool autoScroll : {true, false}) {
        CAPTURE(autoScroll);
        TabsHost host;
        host.autoScroll = autoScroll;
        host.AddTabs({L"System"});
        host.tabs.SelectTab(0);
        ChatTab& tab = host.tabs.entries[0];
        for (int n = 0; n < 40; ++n) {
            host.tabs.AppendLine(L"System", Line(n));
            // Letting a frame pass only after every tenth line mixes bursts of lines with single
            // lines.
            if (n % 10 == 0) LetFramePass();  // lines now in a burst, now one by one
        }
        LetFramePass();
        CheckShowsEnd(tab.view, autoScroll);

        // A quiet spell: the window has nothing to do, the document stays as it was.
        int position = ScrollPosition(tab.view);
        // Waits over a second and drains the queue so anything scheduled for that spell has run.
        // Neither the line count nor the scroll position may change.
        Sleep(1100);
        PumpMessages();
        CHECK(tab.lineCount == 40);
        CHECK(ScrollPosition(tab.view) == position);

        // One more line after the quiet spell shows at once.
        host.tabs.AppendLine(L"System", Line(40));
        LetFramePass();
        CheckShowsEnd(tab.view, autoScroll);
    }
}

TEST_CASE("a view that cannot be created is reported and the tab lives on without it") {
    // With the class gone, creating the tab's view fails, and the error box that AddTab shows is
    // modal.
    REQUIRE(UnregisterClassW(L"DISPLAYCLASS", GetModuleHandleW(nullptr)));
    std::atomic<bool> done{false};
    std::wstring reported;
    // AddTab blocks inside the error box, so this thread polls every 20 ms for a dialog titled
    // Error, records its text and dismisses it with IDOK. done stops the polling if no box ever
    // appears.
    std::thread closer([&] {
        while (!done) {
            HWND box = FindWindowW(L"#32770", L"Error");
            if (box) {
                wchar_t text[128] = {};
                GetDlgItemTextW(box, 0xFFFF, text, 128);
                reported = text;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(20);
        }
    });
    {
        TabsHost host;
        CHECK(host.tabs.AddTab(L"System"));
        done = true;
        // Joined before reported is read, because only the closer thread writes it.
        closer.join();
        CHECK(reported == L"Unable to create HTML control");
        CHECK(host.tabs.count == 1);
        // The tab exists without a view, and selecting and appending still succeed and count
        // lines.
        CHECK(host.tabs.TabView(0) == nullptr);
        CHECK(host.tabs.SelectTab(0));
        CHECK(host.tabs.AppendLine(L"System", Line(1)));
        CHECK(host.tabs.entries[0].lineCount == 1);
    }
    // Registers the display class again so that later cases can create views.
    CHECK(InitHTMLControl(GetModuleHandleW(nullptr)));
}

TEST_CASE("selecting a tab shows its newest line with auto scroll on, also after passing through it quickly") {
    for (bool autoScroll : {true, false}) {
        CAPTURE(autoScroll);
        TabsHost host;
        host.autoScroll = autoScroll;
        host.AddTabs({L"System", L"#a", L"#b"});
        host.tabs.SelectTab(0);
        for (int n = 0; n < 40; ++n) host.tabs.AppendLine(L"#a", Line(n));
        HWND view = host.tabs.TabView(1);

        // On the way to #b: #a is selected and left before it was painted.
        host.tabs.SelectTab(1);
        // #a is left before any message is pumped, so its view was never painted while selected.
        host.tabs.SelectTab(2);
        PumpMessages();
        host.tabs.SelectTab(1);
        // Paints synchronously so the pixel comparison sees the result of selecting #a.
        UpdateWindow(view);
        CheckShowsEnd(view, autoScroll);

        // Lines that came while it was hidden are on screen the moment it shows.
        host.tabs.SelectTab(2);
        // These lines arrive while #a is hidden behind #b.
        for (int n = 40; n < 60; ++n) host.tabs.AppendLine(L"#a", Line(n));
        host.tabs.SelectTab(1);
        UpdateWindow(view);
        CheckShowsEnd(view, autoScroll);
    }
}
