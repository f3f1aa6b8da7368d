#include <doctest/doctest.h>

#include <string>

#include "chat/viewer_probe.h"

namespace {

std::wstring Words(int count) {
    std::wstring text;
    for (int i = 0; i < count; ++i) text += L"word" + std::to_wstring(i) + L" ";
    return text;
}

}  // namespace

TEST_CASE("the viewer shows the visible text, one line per line break") {
    Viewer viewer(200, 100);
    CHECK(InitHTMLControl(GetModuleHandleW(nullptr)));  // a second call is harmless
    HWND pane = PaneOf(viewer.window);
    REQUIRE(pane);
    CHECK((GetWindowLongW(pane, GWL_STYLE) & WS_VSCROLL) != 0);
    Append(viewer.window, L"<span class=\"nick\">bob&nbsp;</span><span class=\"time\">(12:00)</span>:<br>a &lt;<spot/>b<br>");
    Append(viewer.window, L"<span class=\"info\">* x</span><br>");
    CHECK(ViewText(viewer.window) == L"bob (12:00):\r\na <b\r\n* x\r\n");

    wchar_t small[6];
    CHECK(SendMessageW(viewer.window, WM_GETTEXT, 6, reinterpret_cast<LPARAM>(small)) == 5);
    CHECK(std::wstring(small) == L"bob (");

    SendMessageW(viewer.window, VIEWER_CLEAR, 0, 0);
    CHECK(ViewText(viewer.window) == L"");
    CHECK(viewer.ContentHeight() <= 1);
    Append(viewer.window, L"again<br>");
    CHECK(ViewText(viewer.window) == L"again\r\n");
}

TEST_CASE("words wrap to the width; only a width change lays out again") {
    Viewer viewer(120, 80);
    Append(viewer.window, L"one<br>");
    int oneLine = viewer.ContentHeight();
    REQUIRE(oneLine > 5);
    Append(viewer.window, Words(20) + L"<br>");
    int narrow = viewer.ContentHeight();
    CHECK(narrow >= oneLine * 5);

    SetWindowPos(viewer.window, nullptr, 0, 0, 120, 200, SWP_NOZORDER | SWP_NOMOVE);
    CHECK(viewer.ContentHeight() == narrow);
    SetWindowPos(viewer.window, nullptr, 0, 0, 600, 200, SWP_NOZORDER | SWP_NOMOVE);
    CHECK(viewer.ContentHeight() < narrow);
    CHECK(viewer.ContentHeight() >= oneLine * 2);

    // One long word is cut where the line is full instead of running off the view.
    SetWindowPos(viewer.window, nullptr, 0, 0, 60, 200, SWP_NOZORDER | SWP_NOMOVE);
    SendMessageW(viewer.window, VIEWER_CLEAR, 0, 0);
    Append(viewer.window, std::wstring(40, L'm') + L"<br>");
    CHECK(viewer.ContentHeight() >= oneLine * 3);
}

TEST_CASE("the inner window scrolls by scroll messages and keys") {
    Viewer viewer(150, 60);
    for (int i = 0; i < 30; ++i) Append(viewer.window, L"line " + std::to_wstring(i) + L"<br>");
    HWND pane = PaneOf(viewer.window);
    SCROLLINFO state = ScrollState(viewer.window);
    CHECK(state.nPos == 0);
    int bottom = state.nMax - static_cast<int>(state.nPage) + 1;
    REQUIRE(bottom > 0);

    SendMessageW(pane, WM_VSCROLL, SB_BOTTOM, 0);
    CHECK(ScrollState(viewer.window).nPos == bottom);
    SendMessageW(pane, WM_KEYDOWN, VK_UP, 0);
    int up = ScrollState(viewer.window).nPos;
    CHECK(up < bottom);
    CHECK(up > bottom - 30);
    SendMessageW(pane, WM_KEYDOWN, VK_DOWN, 0);
    CHECK(ScrollState(viewer.window).nPos == bottom);
    SendMessageW(pane, WM_KEYDOWN, VK_DOWN, 0);
    CHECK(ScrollState(viewer.window).nPos == bottom);  // not past the end
    SendMessageW(pane, WM_KEYDOWN, VK_HOME, 0);
    CHECK(ScrollState(viewer.window).nPos == 0);
    SendMessageW(pane, WM_KEYDOWN, VK_UP, 0);
    CHECK(ScrollState(viewer.window).nPos == 0);
    SendMessageW(pane, WM_KEYDOWN, VK_END, 0);
    CHECK(ScrollState(viewer.window).nPos == bottom);

    // New text does not move the view; the caller scrolls when it wants to.
    Append(viewer.window, L"more<br>");
    CHECK(ScrollState(viewer.window).nPos == bottom);
    PostMessageW(pane, WM_VSCROLL, SB_BOTTOM, 0);
    PumpMessages();
    CHECK(ScrollState(viewer.window).nPos > bottom);
}

TEST_CASE("text is painted in the colours of the given sheet") {
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
    {
        Viewer viewer(200, 60);
        Append(viewer.window, L"<span class=\"sys\">XXXX</span><br>");
        Snapshot shot = TakeSnapshot(viewer.window);
        CHECK(shot.At(shot.width - 30, shot.height - 2) == white);
        CHECK(shot.Contains(red));
        CHECK_FALSE(shot.Contains(blue));
    }
    {
        Viewer viewer(200, 60, L"body {background-color: #0000ff; color: white} .sys {color: #00ff00}");
        Append(viewer.window, L"<span class=\"sys\">XXXX</span><br>");
        Snapshot shot = TakeSnapshot(viewer.window);
        CHECK(shot.At(shot.width - 30, shot.height - 2) == blue);
        CHECK(shot.Contains(RGB(0, 255, 0)));
        CHECK_FALSE(shot.Contains(red));
    }
}
