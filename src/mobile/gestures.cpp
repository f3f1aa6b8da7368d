/*
 * Turns a held stylus press, or a right click, on a control into a GN_CONTEXTMENU WM_NOTIFY to its
 * parent. EnableTapAndHold installs TapAndHoldProc, which runs SHRecognizeGesture on each left
 * press. SHRecognizeGesture waits out the hold time and pumps other messages through
 * HandleMessagesWhileHeld. It stops early on any message that EndsHold reports. A completed hold,
 * or a right press, goes to NotifyContextMenu, which selects the list-view item under the point
 * before notifying.
 */
#include "mobile/gestures.h"

#include <cstdlib>

#include "base/window_class.h"

namespace {

// Subclass id for TapAndHoldProc, distinct from the form-navigation one.
constexpr UINT_PTR TAP_AND_HOLD_SUBCLASS = 0x5A454D47;

// Selects and focuses the list-view item under the point; returns its index or -1.
int SelectItemAt(HWND listView, POINT clientPoint) {
    LVHITTESTINFO hit = {};
    hit.pt = clientPoint;
    // LVM_HITTEST returns -1 when the point is over no item, and the list is then left as it is.
    int item = static_cast<int>(SendMessageW(listView, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (item < 0) return -1;
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(listView, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
    return item;
}

void NotifyContextMenu(HWND control, POINT clientPoint) {
    HWND parent = GetParent(control);
    if (!parent) return;
    // Stays -1 for controls other than list views, and for a list-view point over no item.
    DWORD item = static_cast<DWORD>(-1);
    if (HasWindowClass(control, WC_LISTVIEWW)) {
        SetFocus(control);
        item = static_cast<DWORD>(SelectItemAt(control, clientPoint));
    }
    NMRGINFO info = {};
    info.hdr.hwndFrom = control;
    info.hdr.idFrom = GetDlgCtrlID(control);
    info.hdr.code = GN_CONTEXTMENU;
    info.ptAction = clientPoint;
    // ptAction travels in screen coordinates, while the hit test above used the control's client
    // coordinates.
    ClientToScreen(control, &info.ptAction);
    info.dwItemSpec = item;
    SendMessageW(parent, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

POINT PointOf(LPARAM lParam) {
    // The casts keep coordinates left of or above the window negative instead of turning them into
    // large positive values.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// True for a queued message that ends a hold: any button or key, or a move
// away from where the stylus went down.
bool EndsHold(const MSG& message, HWND client, POINT down) {
    switch (message.message) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_CANCELMODE:
        return true;
    case WM_MOUSEMOVE: {
        POINT at = PointOf(message.lParam);
        // The move may be queued for another window, so its point is first mapped into the
        // client's coordinates.
        MapWindowPoints(message.hwnd, client, &at, 1);
        // Example: a move 5 pixels right of the press ends the hold, while 4 pixels does not.
        return std::abs(at.x - down.x) > TAP_AND_HOLD_SLOP || std::abs(at.y - down.y) > TAP_AND_HOLD_SLOP;
    }
    default:
        return false;
    }
}

// Handles queued messages until one ends the hold (left queued; false then)
// or the time is up.
bool HandleMessagesWhileHeld(HWND client, POINT down, DWORD start, DWORD hold) {
    MSG message;
    // The unsigned tick subtraction stays correct across GetTickCount wrapping. Peeking with
    // PM_NOREMOVE leaves a message that ends the hold in the queue for the control.
    while (GetTickCount() - start < hold && PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (EndsHold(message, client, down)) return false;
        // Removes exactly the message just peeked. If it is already gone, the loop peeks again.
        if (!PeekMessageW(&message, message.hwnd, message.message, message.message, PM_REMOVE)) continue;
        if (message.message == WM_QUIT) {
            // WM_QUIT is posted again, so the outer message loop still sees it and ends.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

LRESULT CALLBACK TapAndHoldProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    switch (message) {
    case WM_LBUTTONDOWN: {
        SHRGINFO gesture = {sizeof gesture, control, PointOf(lParam), SHRG_NOTIFYPARENT};
        // A recognised hold swallows the press, so the control does not also act on it as a tap.
        // Otherwise the press gets its default handling, and the release left in the queue follows
        // it.
        if (SHRecognizeGesture(&gesture) == GN_CONTEXTMENU) return 0;
        break;
    }
    case WM_RBUTTONDOWN:
        // A right press notifies at once, without waiting for a hold.
        NotifyContextMenu(control, PointOf(lParam));
        return 0;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
        return 0;  // the right button already did its work
    case WM_NCDESTROY:
        RemoveWindowSubclass(control, TapAndHoldProc, id);
        break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

DWORD SHRecognizeGesture(SHRGINFO* info) {
    if (!info || !IsWindow(info->hwndClient)) return 0;
    // The hold lasts 500 ms, or 1000 ms with SHRG_LONGDELAY.
    DWORD hold = (info->dwFlags & SHRG_LONGDELAY) ? 2 * TAP_AND_HOLD_MS : TAP_AND_HOLD_MS;
    DWORD start = GetTickCount();
    for (;;) {
        if (!HandleMessagesWhileHeld(info->hwndClient, info->ptDown, start, hold)) return 0;
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= hold) break;
        // Sleeps until new input arrives or the remaining hold time runs out. The loop then
        // handles that input or finds the time is up.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, hold - elapsed, QS_ALLINPUT);
    }
    if (info->dwFlags & SHRG_NOTIFYPARENT) NotifyContextMenu(info->hwndClient, info->ptDown);
    return GN_CONTEXTMENU;
}

void EnableTapAndHold(HWND control) {
    // A null control is ignored.
    if (control) SetWindowSubclass(control, TapAndHoldProc, TAP_AND_HOLD_SUBCLASS, 0);
}
