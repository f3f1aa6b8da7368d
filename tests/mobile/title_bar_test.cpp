/*
 * Checks the title bar created for an owner window. It must stand across the top of the screen
 * above the work area, draw the owner's title and go away with the owner. Its OK button must send
 * IDOK only while it is shown. TitleInk forces a repaint and counts white pixels to measure how
 * much title text is drawn.
 */
#include <doctest/doctest.h>

#include "mobile/device_platform.h"
#include "mobile/title_bar.h"
#include "mobile/window_fixture.h"

namespace {

const COLORREF TITLE_INK = RGB(255, 255, 255);

// Pixels of the bar's left half (where the title is written) in the title's colour.
int TitleInk(HWND bar) {
    // RDW_UPDATENOW paints at once, so the count includes any title change still waiting in the
    // update region.
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(bar);
    int ink = 0;
    // Only the first 120 columns are scanned. An empty title gives 0.
    for (int y = 0; y < TITLE_BAR_HEIGHT; ++y)
        for (int x = 0; x < 120; ++x)
            if (GetPixel(dc, x, y) == TITLE_INK) ++ink;
    ReleaseDC(bar, dc);
    return ink;
}

}  // namespace

TEST_CASE("the title bar stands across the top of the screen, shows its window's title and goes with it") {
    OwnerWindow owner;
    HWND bar = CreateTitleBar(owner.window);
    REQUIRE(bar);
    CHECK(FindTitleBar(owner.window) == bar);
    CHECK(GetWindow(bar, GW_OWNER) == owner.window);
    CHECK(GetForegroundWindow() == owner.window);  // it does not take the activation
    RECT place = {}, screen = DeviceScreenRect();
    GetWindowRect(bar, &place);
    CHECK(place.left == screen.left);
    CHECK(place.right == screen.right);
    CHECK(place.top == screen.top);
    CHECK(place.bottom == DeviceWorkArea().top);

    int owners = TitleInk(bar);
    CHECK(owners > 0);
    SetWindowTextW(owner.window, L"");
    CHECK(GetUpdateRect(bar, nullptr, FALSE));  // the new title is drawn at the next paint
    CHECK(TitleInk(bar) == 0);
    SetWindowTextW(owner.window, L"A much longer title than before");
    // The longer text covers more pixels than the owner's first title, Owner.
    CHECK(TitleInk(bar) > owners);

    DestroyWindow(owner.window);
    CHECK_FALSE(IsWindow(bar));
    CHECK(CreateTitleBar(nullptr) == nullptr);
}

TEST_CASE("the OK button of the title bar sends IDOK while it is shown") {
    OwnerWindow owner;
    HWND bar = CreateTitleBar(owner.window);
    REQUIRE(bar);
    RECT client = {};
    GetClientRect(bar, &client);
    // In client coordinates, 10 pixels from the right edge hits the button and 20 from the left
    // hits the title.
    LPARAM onButton = MAKELPARAM(client.right - 10, client.bottom / 2), onTitle = MAKELPARAM(20, client.bottom / 2);
    for (bool shown : {false, true}) {
        CAPTURE(shown);
        owner.received.clear();
        ShowDoneButton(owner.window, shown);
        CHECK(HasDoneButton(owner.window) == shown);
        SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, onTitle);
        SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, onButton);
        PumpMessages(50);
        // The click on the title never sends. The click on the button sends exactly one IDOK, and
        // only when the button is shown.
        CHECK(owner.Received(WM_COMMAND).size() == (shown ? 1u : 0u));
        if (shown) CHECK(LOWORD(owner.Received(WM_COMMAND)[0].wParam) == IDOK);
    }
}
