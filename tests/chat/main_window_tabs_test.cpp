#include <doctest/doctest.h>

#include "app/layout_values.h"
#include "app/main_frame.h"
#include "chat/viewer_probe.h"
#include "support/registry_fixture.h"

namespace {

void DrainMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message != WM_QUIT) DispatchMessageW(&message);
}

struct OpenFrame : CleanProductKey {
    MainFrame frame;
    HWND window = nullptr;
    OpenFrame() {
        isSmartphone = true;
        inputHeight = 20;
        RECT area = {0, 0, 240, 294};
        window = frame.CreateMainWindow(GetModuleHandleW(nullptr), area);
        REQUIRE(window);
    }
    ~OpenFrame() {
        if (frame.window) DestroyWindow(frame.window);
        DrainMessages();
        frame.WaitForConnectionThread();
    }
};

RECT ChildRect(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

TEST_CASE("the main window opens with the System tab, its welcome line and the strip") {
    OpenFrame open;
    ChatTabs& tabs = open.frame.tabs;
    REQUIRE(tabs.count == 1);
    CHECK(tabs.TabName(0) == L"System");
    CHECK(tabs.ActiveTabName() == L"System");
    CHECK(ViewText(tabs.TabView(0)) == L"Welcome to Zelto!\r\n");
    CHECK(IsWindowVisible(tabs.TabView(0)));
    CHECK(GetDlgItem(open.window, 345) == tabs.strip);
    RECT strip = ChildRect(tabs.strip);
    CHECK(strip.top == 0);
    CHECK(strip.bottom == 19);
    CHECK(strip.right == clientWidth);
}

TEST_CASE("resizing moves every view, hidden ones too; the strip keeps its width") {
    OpenFrame open;
    ChatTabs& tabs = open.frame.tabs;
    int stripWidth = ChildRect(tabs.strip).right;
    tabs.AddTab(L"#a");
    tabs.SelectTab(0);
    SendMessageW(open.window, WM_SIZE, 0, MAKELPARAM(200, 250));
    for (unsigned i = 0; i < 2; ++i) {
        RECT view = ChildRect(tabs.TabView(i));
        CHECK(view.left == 0);
        CHECK(view.top == 19);
        CHECK(view.right == 200);
        CHECK(view.bottom == 250 - inputHeight);
    }
    CHECK_FALSE(IsWindowVisible(tabs.TabView(1)));
    CHECK(ChildRect(tabs.strip).right == stripWidth);
}

TEST_CASE("taps on the strip and the scroll timer reach the tab set") {
    OpenFrame open;
    ChatTabs& tabs = open.frame.tabs;
    tabs.AddTab(L"#a");
    tabs.SelectTab(0);
    int second = 2 + tabs.entries[0].labelWidth + 1 + 3;
    SendMessageW(open.window, WM_LBUTTONDOWN, 0, MAKELPARAM(second, 5));
    CHECK(tabs.ActiveTabName() == L"#a");

    unsigned before = tabs.entries[1].lineCount;
    SendMessageW(open.window, WM_TIMER, SCROLL_TIMER, 0);
    CHECK(tabs.entries[1].lineCount == before + 1);
    CHECK(tabs.entries[1].recentLines.back() == L"<span></span>");
}

TEST_CASE("closing the window destroys the views") {
    OpenFrame open;
    HWND view = open.frame.tabs.TabView(0);
    DestroyWindow(open.window);
    CHECK(open.frame.tabs.count == 0);
    CHECK_FALSE(IsWindow(view));
}
