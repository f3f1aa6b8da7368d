#include "mobile/caret_timeout.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR CARET_TIMEOUT_SUBCLASS = 0x5A454D43;
constexpr UINT_PTR REST_TIMER = 0x5A43;

// While resting, the system caret is hidden (which stops its blink timer) and
// a bar of the same size is drawn in its place after each paint of the edit.
struct CaretRest {
    UINT timeoutMs;
    bool resting = false;
    RECT bar = {};  // client coordinates
};

bool CaretRect(HWND edit, RECT& rect) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info) || info.hwndCaret != edit) return false;
    rect = info.rcCaret;
    return rect.right > rect.left && rect.bottom > rect.top;
}

void DrawBar(HWND edit, const CaretRest& rest) {
    if (HDC dc = GetDC(edit)) {
        FillRect(dc, &rest.bar, GetSysColorBrush(COLOR_WINDOWTEXT));
        ReleaseDC(edit, dc);
    }
}

void Rest(HWND edit, CaretRest& rest) {
    if (rest.resting || GetFocus() != edit || !CaretRect(edit, rest.bar)) return;
    HideCaret(edit);
    rest.resting = true;
    DrawBar(edit, rest);
}

// caretGone: the edit destroyed its caret (losing the focus), so there is
// nothing to show again.
void StopResting(HWND edit, CaretRest& rest, bool caretGone) {
    if (!rest.resting) return;
    rest.resting = false;
    // The edit paints the bar's place over before the blinking caret is drawn there again.
    InvalidateRect(edit, &rest.bar, FALSE);
    if (caretGone) return;
    UpdateWindow(edit);
    ShowCaret(edit);
}

void Wake(HWND edit, CaretRest& rest) {
    StopResting(edit, rest, false);
    SetTimer(edit, REST_TIMER, rest.timeoutMs, nullptr);
}

// A key, a tap, or text changed by the program (the caret moves with it).
bool IsActivity(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case EM_SETSEL: return true;
    default: return false;
    }
}

LRESULT CALLBACK CaretTimeoutProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                  DWORD_PTR data) {
    auto* rest = reinterpret_cast<CaretRest*>(data);
    switch (message) {
    case WM_TIMER:
        if (wParam != REST_TIMER) break;
        KillTimer(edit, REST_TIMER);
        Rest(edit, *rest);
        return 0;
    case WM_PAINT: {
        LRESULT result = DefSubclassProc(edit, message, wParam, lParam);
        if (rest->resting) DrawBar(edit, *rest);
        return result;
    }
    case WM_SETFOCUS: {
        LRESULT result = DefSubclassProc(edit, message, wParam, lParam);  // creates and shows the caret
        Wake(edit, *rest);
        return result;
    }
    case WM_KILLFOCUS: {
        LRESULT result = DefSubclassProc(edit, message, wParam, lParam);  // destroys the caret
        KillTimer(edit, REST_TIMER);
        StopResting(edit, *rest, true);
        return result;
    }
    case WM_NCDESTROY:
        KillTimer(edit, REST_TIMER);
        RemoveWindowSubclass(edit, CaretTimeoutProc, id);
        delete rest;
        break;
    default:
        if (IsActivity(message)) Wake(edit, *rest);
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void EnableCaretTimeout(HWND edit, UINT timeoutMs) {
    if (!edit) return;
    auto* rest = new CaretRest{timeoutMs};
    if (!SetWindowSubclass(edit, CaretTimeoutProc, CARET_TIMEOUT_SUBCLASS, reinterpret_cast<DWORD_PTR>(rest))) {
        delete rest;
        return;
    }
    if (GetFocus() == edit) SetTimer(edit, REST_TIMER, timeoutMs, nullptr);
}
