/*
 * Tests the viewer's scroll bar in two layers. ThumbOf and PositionForThumbTop are checked as
 * plain arithmetic against a table. A live Viewer is then checked by finding the thumb's colour in
 * its pixels and by sending scroll and mouse messages to its inner pane. Every reading of the
 * screen first waits out a frame, because the bar only catches up on the next frame.
 */
#include <doctest/doctest.h>

#include <string>

#include "chat/viewer_probe.h"
#include "mobile/view_scroll_bar.h"

namespace {

// The rows of the bar strip at the pane's right edge where the thumb shows.
struct ThumbRows {
    int top = -1;
    int bottom = -1;
    bool Shown() const { return top >= 0; }
};

// Scans one column, in the middle of the scroll-bar-wide strip at the right edge, for the
// button-shadow colour: top is the first matching row and bottom is one past the last, so rows 0
// to 24 give top 0 and bottom 25.
ThumbRows ThumbOnScreen(HWND view) {
    LetFramePass();
    Snapshot shot = TakeSnapshot(view);
    const int middle = shot.width - GetSystemMetrics(SM_CXVSCROLL) / 2;
    const COLORREF thumb = GetSysColor(COLOR_BTNSHADOW);
    ThumbRows rows;
    for (int y = 0; y < shot.height; ++y) {
        if (shot.At(middle, y) != thumb) continue;
        if (rows.top < 0) rows.top = y;
        rows.bottom = y + 1;
    }
    return rows;
}

void AppendLines(HWND view, const wchar_t* word, int count) {
    for (int i = 0; i < count; ++i) Append(view, word + std::to_wstring(i) + L"<br>");
}

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

TEST_CASE("the thumb's place and size follow the document, the view and the position") {
    struct Case {
        ScrollExtent extent;
        int track;
        BarThumb thumb;
    };
    // The entries read as total, page and position, as the checks below use them. For {400, 100,
    // 150}, a quarter of the 100-pixel track makes a thumb 25 tall; it starts at 150 of 400, i.e.
    // 37.5, which becomes 37, so it ends at 62.
    const Case cases[] = {
        {{100, 100, 0}, 100, {0, 0}},        // fits: no thumb
        {{50, 100, 0}, 100, {0, 0}},
        {{400, 100, 0}, 100, {0, 25}},       // a quarter of the document in view
        {{400, 100, 300}, 100, {75, 100}},   // at the end
        {{400, 100, 150}, 100, {37, 62}},
        {{100000, 100, 0}, 100, {0, MIN_THUMB_HEIGHT}},  // never thinner than a finger can take
        {{100000, 100, 99900}, 100, {100 - MIN_THUMB_HEIGHT, 100}},
        {{400, 100, 5000}, 100, {75, 100}},  // a position past the end is the end
    };
    for (const Case& c : cases) {
        CAPTURE(c.extent.total);
        CAPTURE(c.extent.position);
        BarThumb thumb = ThumbOf(c.extent, c.track);
        CHECK(thumb.top == c.thumb.top);
        CHECK(thumb.bottom == c.thumb.bottom);
        // The round trip is checked only for reachable positions, those up to total minus page.
        // Thumb tops are whole pixels, so the position may come back off by up to total/track,
        // which is 4 for a 400 document on a 100 track.
        if (thumb.Shown() && c.extent.position <= c.extent.total - c.extent.page)  // dragging there comes back
            CHECK(std::abs(PositionForThumbTop(c.extent, c.track, thumb.top) - c.extent.position) <=
                  c.extent.total / c.track);
    }
    // Thumb tops above the track or past its end clamp to 0 and to total minus page (300); a
    // document that fits maps any top to 0.
    CHECK(PositionForThumbTop({400, 100, 0}, 100, -20) == 0);
    CHECK(PositionForThumbTop({400, 100, 0}, 100, 500) == 300);
    CHECK(PositionForThumbTop({50, 100, 0}, 100, 10) == 0);
}

TEST_CASE("the bar shows no thumb while the text fits, and a thumb that follows the position once it does not") {
    Viewer viewer(200, 100);
    HWND view = viewer.window;
    Append(view, L"one line<br>");
    CHECK_FALSE(ThumbOnScreen(view).Shown());

    AppendLines(view, L"line ", 30);
    ThumbRows atTop = ThumbOnScreen(view);
    REQUIRE(atTop.Shown());
    // One row of slack is allowed at the top; with 31 lines in a 100-row view the thumb should
    // stay under half the track.
    CHECK(atTop.top <= 1);
    CHECK(atTop.bottom < 50);

    SendMessageW(PaneOf(view), WM_VSCROLL, SB_BOTTOM, 0);
    ThumbRows atEnd = ThumbOnScreen(view);
    // SB_BOTTOM carries the thumb to the last row, and its height must not change, since only the
    // position moved.
    CHECK(atEnd.bottom >= 99);
    CHECK(atEnd.bottom - atEnd.top == atTop.bottom - atTop.top);

    // A reset followed at once by enough text leaves a thumb throughout.
    SendMessageW(view, VIEWER_CLEAR, 0, 0);
    AppendLines(view, L"again ", 30);
    CHECK(ThumbOnScreen(view).Shown());
}

TEST_CASE("a tap beside the thumb scrolls a page, and the thumb can be dragged") {
    Viewer viewer(200, 100);
    HWND view = viewer.window;
    HWND pane = PaneOf(view);
    AppendLines(view, L"line ", 60);
    const int barX = 200 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    // nPage comes from the pane's answer to SBM_GETSCROLLINFO, as the bar itself reports it.
    const int page = ScrollState(view).nPage;

    // Row 95 lies below a thumb that starts at the top, so the press lands in the bare track.
    SendMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, Point(barX, 95));  // below the thumb
    SendMessageW(pane, WM_LBUTTONUP, 0, Point(barX, 95));
    int afterPage = ScrollState(view).nPos;
    CHECK(afterPage > 0);
    CHECK(afterPage < page);

    ThumbRows thumb = ThumbOnScreen(view);
    REQUIRE(thumb.Shown());
    // A press one row inside the thumb starts a drag, which captures the mouse for the pane so
    // that moves outside it still arrive.
    SendMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, Point(barX, thumb.top + 1));
    CHECK(GetCapture() == pane);
    SendMessageW(pane, WM_MOUSEMOVE, MK_LBUTTON, Point(barX, 200));  // far below: to the end
    SCROLLINFO state = ScrollState(view);
    // Dragging far past the track leaves the last position that still shows a full page, nMax -
    // nPage + 1.
    CHECK(state.nPos == state.nMax - static_cast<int>(state.nPage) + 1);
    SendMessageW(pane, WM_MOUSEMOVE, MK_LBUTTON, Point(barX, -50));  // above: to the top
    CHECK(ScrollState(view).nPos == 0);
    SendMessageW(pane, WM_LBUTTONUP, 0, Point(barX, -50));
    CHECK(GetCapture() == nullptr);
    // With capture released and no button flag set, a move far below must leave the position at 0.
    SendMessageW(pane, WM_MOUSEMOVE, 0, Point(barX, 200));  // released: moves do nothing
    CHECK(ScrollState(view).nPos == 0);
}
