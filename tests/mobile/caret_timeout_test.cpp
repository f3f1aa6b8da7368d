/*
 * Checks that EnableCaretTimeout stops an edit's caret blinking and leaves it shown once the
 * timeout passes. The test finds the caret's rectangle, then samples one pixel inside it over
 * three blink intervals while running messages. A dark sample marks the caret as shown and a light
 * one as hidden. Both together mean blinking, and dark only means steady. Each subcase starts from
 * a rested caret, then types a key, taps, or moves the focus away and back.
 */
#include <doctest/doctest.h>

#include "mobile/caret_timeout.h"
#include "mobile/window_fixture.h"

namespace {

// Passed to EnableCaretTimeout; CheckBlinksThenRests pumps this long before it expects a steady
// caret.
constexpr UINT TIMEOUT_MS = 1200;

struct CaretLook {
    bool shown = false;   // the caret's place was dark at least once
    bool hidden = false;  // and light at least once
    bool Blinks() const { return shown && hidden; }
    bool Steady() const { return shown && !hidden; }
};

// Gives an empty RECT when the thread's caret belongs to another window, so the height REQUIRE
// fails instead of watching the wrong pixels.
RECT CaretPlace(HWND edit) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetCurrentThreadId(), &info);
    return info.hwndCaret == edit ? info.rcCaret : RECT{};
}

// Dark when the three channels sum below 384, an average under 128: black sums 0 and is dark,
// white sums 765 and is light.
bool Dark(COLORREF colour) { return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 128; }

// Watches the pixels where the caret is drawn for a few blink intervals,
// running the thread's messages meanwhile.
CaretLook Watch(HWND edit, const RECT& place) {
    CaretLook look;
    DWORD end = GetTickCount() + 3 * GetCaretBlinkTime();
    // The signed difference keeps the loop ending correctly even if the tick count wraps between
    // setting end and reading it.
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        PumpMessages(25);
        HDC dc = GetDC(edit);
        (Dark(GetPixel(dc, place.left, (place.top + place.bottom) / 2)) ? look.shown : look.hidden) = true;
        ReleaseDC(edit, dc);
    }
    return look;
}

// Blinking now, and steady once the timeout has passed.
void CheckBlinksThenRests(HWND edit, const RECT& place) {
    CHECK(Watch(edit, place).Blinks());
    // Pumps rather than sleeps, so the timeout's messages are handled while the time passes.
    PumpMessages(TIMEOUT_MS);
    CHECK(Watch(edit, place).Steady());
}

}  // namespace

TEST_CASE("the caret stops blinking a while after the last key, stays shown, and blinks again on the next key") {
    OwnerWindow owner;
    EnableCaretTimeout(owner.edit, TIMEOUT_MS);
    PumpMessages(50);
    RECT place = CaretPlace(owner.edit);
    REQUIRE(place.bottom > place.top);
    CheckBlinksThenRests(owner.edit, place);

    SUBCASE("a key") {
        PostMessageW(owner.edit, WM_CHAR, L'a', 1);
        PumpMessages(50);
        CHECK(WindowText(owner.edit) == "a");  // the key itself is not lost
        RECT moved = CaretPlace(owner.edit);
        // The typed character pushes the caret to the right of its first place.
        CHECK(moved.left > place.left);
        CheckBlinksThenRests(owner.edit, moved);
    }
    SUBCASE("a tap") {
        PostMessageW(owner.edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
        PostMessageW(owner.edit, WM_LBUTTONUP, 0, MAKELPARAM(2, 5));
        PumpMessages(50);
        CHECK(Watch(owner.edit, CaretPlace(owner.edit)).Blinks());
    }
    SUBCASE("losing the focus takes the steady caret away; getting it back makes it blink") {
        SetFocus(owner.window);
        PumpMessages(50);
        CaretLook away = Watch(owner.edit, place);
        // No dark sample at all: the caret is gone from its old place, not merely resting.
        CHECK_FALSE(away.shown);
        SetFocus(owner.edit);
        PumpMessages(50);
        CHECK(Watch(owner.edit, CaretPlace(owner.edit)).Blinks());
    }
}
