#include <doctest/doctest.h>

#include <string>

#include "chat/viewer_probe.h"

namespace {

struct BarState {
    bool shown;
    bool enabled;
};

BarState BarOf(HWND view) {
    SettledScrollState(view);
    SCROLLBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    GetScrollBarInfo(PaneOf(view), OBJID_VSCROLL, &bar);
    return {(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0, (bar.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0};
}

}  // namespace

TEST_CASE("the scroll bar shows, greyed out while the text fits and enabled once it does not") {
    Viewer viewer(200, 100);
    HWND view = viewer.window;
    Append(view, L"one line<br>");
    BarState bar = BarOf(view);
    CHECK(bar.shown);
    CHECK_FALSE(bar.enabled);

    for (int i = 0; i < 30; ++i) Append(view, L"line " + std::to_wstring(i) + L"<br>");
    bar = BarOf(view);
    CHECK(bar.shown);
    CHECK(bar.enabled);

    // A reset followed at once by enough text leaves the bar enabled throughout.
    SendMessageW(view, VIEWER_CLEAR, 0, 0);
    for (int i = 0; i < 30; ++i) Append(view, L"again " + std::to_wstring(i) + L"<br>");
    bar = BarOf(view);
    CHECK(bar.shown);
    CHECK(bar.enabled);
}
