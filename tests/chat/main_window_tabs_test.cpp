/*
 * Checks the main window's tab set through a running frame: the tab it opens with, how resizing
 * lays out the strip and every tab view, that a click on the main window switches tabs through the
 * strip, and that destroying the window destroys the views. Each test case builds its own
 * RunningFrame, so no tab state carries from one case to the next.
 */
#include <doctest/doctest.h>

#include "base/device_layout.h"
#include "chat/viewer_probe.h"
#include "support/running_frame.h"

namespace {

// Gives the child's window rectangle in its parent's client coordinates; the rectangle is mapped
// as two POINTs, so both corners leave screen coordinates together.
RECT ChildRect(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

TEST_CASE("the main window opens with the System tab, its welcome line and the strip") {
    RunningFrame open;
    ChatTabs& tabs = open->tabs;
    REQUIRE(tabs.count == 1);
    CHECK(tabs.TabName(0) == L"System");
    CHECK(tabs.ActiveTabName() == L"System");
    CHECK(ViewText(tabs.TabView(0)) == L"Welcome to Zelto!\r\n");
    CHECK(IsWindowVisible(tabs.TabView(0)));
    // The strip must be the main window's child with this control id, laid along the top edge 19
    // pixels tall and across the full client width.
    CHECK(GetDlgItem(open->window, 345) == tabs.strip);
    RECT strip = ChildRect(tabs.strip);
    CHECK(strip.top == 0);
    CHECK(strip.bottom == 19);
    CHECK(strip.right == open->clientSize().cx);
}

TEST_CASE("resizing moves every view, hidden ones too; the strip keeps its width") {
    RunningFrame open;
    ChatTabs& tabs = open->tabs;
    int stripWidth = ChildRect(tabs.strip).right;
    tabs.AddTab(L"#a");
    tabs.SelectTab(0);
    // WM_SIZE carries width and height in the low and high words of lParam, so every view should
    // span 200 wide and stop the input line's height above 250.
    SendMessageW(open->window, WM_SIZE, 0, MAKELPARAM(200, 250));
    for (unsigned i = 0; i < 2; ++i) {
        RECT view = ChildRect(tabs.TabView(i));
        CHECK(view.left == 0);
        CHECK(view.top == 19);
        CHECK(view.right == 200);
        CHECK(view.bottom == 250 - Device().inputHeight);
    }
    CHECK_FALSE(IsWindowVisible(tabs.TabView(1)));
    CHECK(ChildRect(tabs.strip).right == stripWidth);
}

TEST_CASE("taps on the strip reach the tab set") {
    RunningFrame open;
    ChatTabs& tabs = open->tabs;
    tabs.AddTab(L"#a");
    tabs.SelectTab(0);
    // Aims 3 pixels into the second label, past a 2-pixel lead, the first label's width and a
    // 1-pixel gap, the spacing this test takes for the strip.
    int second = 2 + tabs.entries[0].labelWidth + 1 + 3;
    SendMessageW(open->window, WM_LBUTTONDOWN, 0, MAKELPARAM(second, 5));
    CHECK(tabs.ActiveTabName() == L"#a");
}

TEST_CASE("closing the window destroys the views") {
    RunningFrame open;
    // The handle is read before destruction, so IsWindow on it afterwards shows whether the view
    // really went away.
    HWND view = open->tabs.TabView(0);
    DestroyWindow(open->window);
    CHECK(open->tabs.count == 0);
    CHECK_FALSE(IsWindow(view));
}
