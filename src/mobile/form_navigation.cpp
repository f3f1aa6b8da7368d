/*
 * Subclasses dialog controls so that Up and Down move the focus between tab stops, and a control
 * that gets the focus is scrolled into view in a scrolling dialog. PrepareFormControl installs
 * ControlProc and passes upDownMoves as its reference data. ControlProc claims the arrow keys
 * through WM_GETDLGCODE and turns them into WM_NEXTDLGCTL through MoveFocusForKey. After each
 * WM_SETFOCUS it calls ScrollIntoView.
 */
#include "mobile/form_navigation.h"

#include <commctrl.h>

namespace {

// Subclass id for ControlProc, distinct from the tap-and-hold one, so both subclasses can sit on
// the same control.
constexpr UINT_PTR FORM_SUBCLASS = 0x5A454D46;

// Room kept above a control scrolled into view from below the top, so that its
// label, which stands above it, shows too.
constexpr int LABEL_ROOM = 16;

LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                             DWORD_PTR upDownMoves) {
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DefSubclassProc(control, message, wParam, lParam);
        auto* key = reinterpret_cast<const MSG*>(lParam);
        if (upDownMoves && key && key->message == WM_KEYDOWN && IsFormNavigationKey(key->wParam))
            code |= DLGC_WANTARROWS;
        return code;
    }
    case WM_KEYDOWN:
        if (upDownMoves && IsFormNavigationKey(wParam)) {
            MoveFocusForKey(control, wParam);
            // The key is swallowed, so the control does not also move its caret or selection.
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        // The default handling runs first, so the control already has the focus when the dialog
        // scrolls.
        LRESULT result = DefSubclassProc(control, message, wParam, lParam);
        ScrollIntoView(control);
        return result;
    }
    case WM_NCDESTROY:
        // Removes the subclass before the window is gone, so ControlProc is never called for a
        // destroyed control.
        RemoveWindowSubclass(control, ControlProc, id);
        break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

bool IsFormNavigationKey(WPARAM key) { return key == VK_UP || key == VK_DOWN; }

void MoveFocusForKey(HWND control, WPARAM key) {
    HWND dialog = GetParent(control);
    if (!dialog || !IsFormNavigationKey(key)) return;
    // wParam 1 with lParam FALSE asks for the previous tab stop; wParam 0 asks for the next.
    SendMessageW(dialog, WM_NEXTDLGCTL, key == VK_UP ? 1 : 0, FALSE);
}

void PrepareFormControl(HWND control, bool upDownMoves) {
    // Calling this again for the same control only updates upDownMoves, since the procedure and id
    // stay the same.
    SetWindowSubclass(control, ControlProc, FORM_SUBCLASS, upDownMoves ? 1 : 0);
}

void ScrollIntoView(HWND control) {
    HWND dialog = GetParent(control);
    if (!dialog || !(GetWindowLongPtrW(dialog, GWL_STYLE) & WS_VSCROLL)) return;
    RECT area = {}, box = {};
    GetClientRect(dialog, &area);
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    int move = 0;
    // Example: a control whose top is 10 pixels above the client area scrolls up by 26, leaving
    // LABEL_ROOM for its label. A control below the bottom scrolls down just enough to show its
    // bottom edge.
    if (box.top < area.top) move = box.top - LABEL_ROOM - area.top;
    else if (box.bottom > area.bottom) move = box.bottom - area.bottom;
    if (move == 0) return;
    int position = GetScrollPos(dialog, SB_VERT) + move;
    // The new position never goes below 0.
    if (position < 0) position = 0;
    SendMessageW(dialog, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), 0);
}
