/*
 * Tests ChatTabs through a TabsHost fixture that supplies its main window, label strip and input
 * edit. The tests cover the ten-tab limit, names that match without regard to case, and which view
 * is shown for the selected tab. They also cover previous and next, selection by name, and removal
 * that moves the last tab down. The last test covers how the label strip shifts and answers taps.
 * The pixel checks repaint the strip and then read its colours straight from its device context.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "chat/tabs_fixture.h"

namespace {

// Ten names whose labels are all 44 pixels wide, "System" first.
const wchar_t* const WIDE_TABS[] = {L"System", L"#averylongchannelname1", L"#averylongchannelname2",
                                    L"#averylongchannelname3", L"#averylongchannelname4", L"#averylongchannelname5",
                                    L"#averylongchannelname6", L"#averylongchannelname7", L"#averylongchannelname8",
                                    L"#averylongchannelname9"};

// One flag per used entry, in index order, for comparing which tab is active.
std::vector<bool> ActiveFlags(const ChatTabs& tabs) {
    std::vector<bool> flags;
    for (unsigned i = 0; i < tabs.count; ++i) flags.push_back(tabs.entries[i].active);
    return flags;
}

struct StripPixels {
    HWND strip;
    HDC dc;
    // Forces an immediate repaint before taking the DC, so the pixels read are current.
    explicit StripPixels(HWND window) : strip(window) {
        RedrawWindow(strip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        dc = GetDC(strip);
    }
    ~StripPixels() { ReleaseDC(strip, dc); }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // Scans columns left to right - 1 and rows top to bottom - 1, stopping at the first match.
    bool Holds(COLORREF colour, int left, int right, int top, int bottom) const {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (At(x, y) == colour) return true;
        return false;
    }
};

}  // namespace

// The ten WIDE_TABS all succeed and fill MAX_TABS, and an eleventh is refused and cannot be found.
TEST_CASE("at most ten tabs, names unique without regard to case") {
    TabsHost host;
    for (const wchar_t* name : WIDE_TABS) CHECK(host.tabs.AddTab(name));
    CHECK(host.tabs.count == MAX_TABS);
    CHECK_FALSE(host.tabs.AddTab(L"#eleven"));
    CHECK(host.tabs.count == MAX_TABS);
    CHECK(host.tabs.FindTab(L"#eleven") == -1);

    // Removing the last tab frees a slot, but a name that differs from an existing one only in
    // case is still refused.
    host.tabs.RemoveTab(L"#averylongchannelname9");
    CHECK_FALSE(host.tabs.AddTab(L"#AVERYLONGCHANNELNAME3"));
    CHECK(host.tabs.FindTab(L"#AveryLongChannelName3") == 3);
    CHECK(host.tabs.FindTab(L"system") == 0);
    CHECK(host.tabs.TabName(3) == L"#averylongchannelname3");
    // Past the used entries, the name is empty and the view is null.
    CHECK(host.tabs.TabName(9) == L"");
    CHECK(host.tabs.TabView(9) == nullptr);
    // The long names' labels are capped at MAX_LABEL_WIDTH.
    CHECK(host.tabs.entries[1].labelWidth == MAX_LABEL_WIDTH);
    CHECK(host.tabs.IsKicked(L"#nosuch") == false);
    // MarkKicked on an unknown name does nothing, and it matches names without regard to case.
    host.tabs.MarkKicked(L"#nosuch", true);  // nothing to mark
    host.tabs.MarkKicked(L"#AVERYLONGCHANNELNAME2", true);
    CHECK(host.tabs.IsKicked(L"#averylongchannelname2"));
}

TEST_CASE("a new tab is hidden until selected; selection shows one view") {
    TabsHost host;
    host.AddTabs({L"System", L"#a", L"bob"});
    CHECK(host.tabs.entries[0].labelWidth > 4);
    CHECK(host.tabs.entries[0].labelWidth <= MAX_LABEL_WIDTH);
    // Adding tabs leaves focus on the input edit and every view hidden.
    CHECK(GetFocus() == host.inputEdit);
    for (unsigned i = 0; i < 3; ++i) CHECK_FALSE(IsWindowVisible(host.tabs.TabView(i)));

    CHECK(host.tabs.SelectTab(1));
    CHECK(ActiveFlags(host.tabs) == std::vector<bool>{false, true, false});
    CHECK(IsWindowVisible(host.tabs.TabView(1)));
    CHECK_FALSE(IsWindowVisible(host.tabs.TabView(0)));
    CHECK(host.tabs.CurrentView() == host.tabs.TabView(1));
    CHECK(host.tabs.ActiveTabName() == L"#a");
    // Index 3 is past the three tabs, so SelectTab fails and current stays 1.
    CHECK_FALSE(host.tabs.SelectTab(3));
    CHECK(host.tabs.current == 1);

    RECT area;
    GetWindowRect(host.tabs.TabView(2), &area);
    MapWindowPoints(nullptr, host.window, reinterpret_cast<POINT*>(&area), 2);
    // In main-window coordinates, the view starts at y 19, is 240 wide and ends 20 pixels above
    // 294.
    CHECK(area.top == 19);
    CHECK(area.right - area.left == 240);
    CHECK(area.bottom == 294 - 20);
}

TEST_CASE("previous and next stop at the ends") {
    TabsHost host;
    host.AddTabs({L"System", L"#a", L"#b"});
    host.tabs.SelectTab(0);
    // Moving before the first or after the last tab is ignored rather than wrapping.
    host.tabs.SelectPreviousTab();
    CHECK(host.tabs.current == 0);
    host.tabs.SelectNextTab();
    host.tabs.SelectNextTab();
    CHECK(host.tabs.current == 2);
    host.tabs.SelectNextTab();
    CHECK(host.tabs.current == 2);
    CHECK(ActiveFlags(host.tabs) == std::vector<bool>{false, false, true});
    host.tabs.SelectPreviousTab();
    CHECK(host.tabs.current == 1);
}

TEST_CASE("ActivateTab selects by name; an unknown name leaves nothing selected") {
    TabsHost host;
    host.AddTabs({L"System", L"#a", L"#b"});
    host.tabs.SelectTab(0);
    // A line appended to a tab that is not selected marks it unread, and ActivateTab clears the
    // mark.
    host.tabs.AppendLine(L"#b", L"x<br>");
    CHECK(host.tabs.entries[2].unread);
    CHECK(host.tabs.ActivateTab(L"#B"));
    CHECK(host.tabs.current == 2);
    CHECK_FALSE(host.tabs.entries[2].unread);
    CHECK(IsWindowVisible(host.tabs.TabView(2)));

    // ActivateTab still returns true for an unknown name, but it leaves no tab active and every
    // view hidden.
    CHECK(host.tabs.ActivateTab(L"#gone"));
    CHECK(ActiveFlags(host.tabs) == std::vector<bool>{false, false, false});
    for (unsigned i = 0; i < 3; ++i) CHECK_FALSE(IsWindowVisible(host.tabs.TabView(i)));
    CHECK(host.tabs.ActiveTabName() == L"");
}

TEST_CASE("removing the middle tab moves the last one down with all it has") {
    TabsHost host;
    host.AddTabs({L"System", L"#a", L"bob"});
    host.tabs.SelectTab(1);
    host.tabs.AppendLine(L"bob", L"hello<br>");
    host.tabs.MarkKicked(L"bob", true);
    HWND bobView = host.tabs.TabView(2);
    HWND middleView = host.tabs.TabView(1);
    int bobWidth = host.tabs.entries[2].labelWidth;

    // Removal matches names without regard to case, so after the first call the second finds
    // nothing.
    CHECK(host.tabs.RemoveTab(L"#A"));
    CHECK_FALSE(host.tabs.RemoveTab(L"#a"));
    CHECK(host.tabs.count == 2);
    CHECK_FALSE(IsWindow(middleView));
    // The last entry moves into slot 1 whole, with its view, flags, label width and lines; its
    // "<br>" line shows in the view as a CRLF.
    const ChatTab& bob = host.tabs.entries[1];
    CHECK(bob.name == L"bob");
    CHECK(bob.view == bobView);
    CHECK(bob.unread);
    CHECK(bob.kicked);
    CHECK_FALSE(bob.active);
    CHECK(bob.labelWidth == bobWidth);
    CHECK(bob.lineCount == 1);
    CHECK(bob.recentLines == std::deque<std::wstring>{L"hello<br>"});
    CHECK(ViewText(bob.view) == L"hello\r\n");
    // The vacated last slot is cleared.
    CHECK(host.tabs.entries[2].name.empty());
    CHECK(host.tabs.entries[2].recentLines.empty());
    CHECK(host.tabs.entries[2].view == nullptr);
    // current is not adjusted and still reads 1, which is now bob's slot.
    CHECK(host.tabs.current == 1);  // the caller selects next

    // DestroyViews empties the tabs and destroys every view window.
    host.tabs.DestroyViews();
    CHECK(host.tabs.count == 0);
    CHECK_FALSE(IsWindow(bobView));
}

TEST_CASE("labels shift left to keep the selected one in view; taps follow the shift") {
    TabsHost host;
    for (const wchar_t* name : WIDE_TABS) host.tabs.AddTab(name);
    host.tabs.SelectTab(0);
    // Unshifted: labels start at 2, one pixel apart.
    host.tabs.StripClick(2 + 45 + 3);
    CHECK(host.tabs.current == 1);
    host.tabs.StripClick(2 + 44);  // the pixel after label 0 belongs to it
    CHECK(host.tabs.current == 0);
    host.tabs.StripClick(-5);
    CHECK(host.tabs.current == 0);

    // With label 9 selected, start9 = 240 - 452 + 405 = 193 and start8 = 148.
    host.tabs.SelectTab(9);
    // extent = 2 + 10 * 45 = 452 > 240: the first label starts at 240 - 452.
    int start9 = 240 - 452 + 9 * 45;
    int start8 = start9 - 45;
    // After this line for tab 8, the checks below find pure red inside label 8's area and none
    // inside the selected label 9.
    host.tabs.AppendLine(WIDE_TABS[8], L"news<br>");
    {
        StripPixels strip(host.tabs.strip);
        CHECK(strip.At(1, 0) == RGB(228, 235, 235));
        CHECK(strip.At(0, 18) == RGB(156, 155, 145));
        CHECK(strip.At(start9 + 10, 17) == RGB(253, 253, 253));
        CHECK(strip.At(start9, 10) == RGB(156, 155, 145));
        CHECK(strip.At(start9 + 43, 17) == RGB(156, 155, 145));  // below the text, which may reach the edge
        CHECK(strip.At(start9 + 44, 10) == RGB(204, 201, 205));
        CHECK(strip.At(start8 + 1, 17) == RGB(206, 219, 219));
        CHECK(strip.Holds(RGB(255, 0, 0), start8, start8 + 44, 2, 18));
        CHECK_FALSE(strip.Holds(RGB(255, 0, 0), start9, start9 + 44, 2, 18));
    }
    // A tap through the main window, as the user makes it.
    SendMessageW(host.window, WM_LBUTTONDOWN, 0, MAKELPARAM(start8 + 20, 8));
    CHECK(host.tabs.current == 8);
    CHECK_FALSE(host.tabs.entries[8].unread);
    // Label 8 is now the selected one and ends near the right edge.
    host.tabs.StripClick(240 - 3 - 44 + 1);
    CHECK(host.tabs.current == 8);
    host.tabs.StripClick(240 - 3 - 44 - 2);
    CHECK(host.tabs.current == 7);
}
