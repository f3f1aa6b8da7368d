/*
 * Turns a list box buddied to an up-down control into a spinner that shows only its chosen entry.
 * The list's subclass steps the selection with left and right, hands up and down to form
 * navigation, and paints the chosen text itself. The spinner's subclass turns clicks into steps on
 * the list it was given. AttachSpinnerLists finds such pairs among a dialog's children.
 */
#include "mobile/spinner_list.h"

#include <commctrl.h>

#include <string>

#include "base/scoped_handles.h"
#include "mobile/form_navigation.h"
#include "base/window_class.h"

namespace {

constexpr UINT_PTR SPINNER_SUBCLASS = 0x5A454D53;

// Moves the selection one entry on, wrapping around, and reports the change.
void StepList(HWND list, int delta) {
    int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    if (count <= 0) return;
    int current = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    // With no selection, stepping on selects the first entry and stepping back the last. Otherwise
    // it wraps: with 5 entries, 4 + 1 gives 0, and 0 - 1 gives (0 - 1 + 5) % 5 = 4.
    int next = current < 0 ? (delta > 0 ? 0 : count - 1) : (current + delta + count) % count;
    // A one-entry list steps onto itself, so nothing is sent.
    if (next == current) return;
    SendMessageW(list, LB_SETCURSEL, next, 0);
    // LB_SETCURSEL does not notify by itself, so the parent is told as it would be for a user's
    // choice.
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

int StepOfKey(WPARAM key) {
    return key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
}

std::wstring ChosenText(HWND list) {
    int current = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    if (current < 0) return {};
    int length = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, current, 0));
    if (length <= 0) return {};
    // One extra character leaves room for the null that LB_GETTEXT writes; the string is then cut
    // to the copied length, or to empty on LB_ERR.
    std::wstring text(length + 1, L'\0');
    length = static_cast<int>(SendMessageW(list, LB_GETTEXT, current, reinterpret_cast<LPARAM>(text.data())));
    text.resize(length > 0 ? length : 0);
    return text;
}

// The device shows the chosen entry as plain text, highlighted only while the
// list has the focus, so that the focus can be told from the other fields.
void PaintChosenEntry(HWND list) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(list, &paint);
    if (!dc) return;
    RECT area = {};
    GetClientRect(list, &area);
    bool focused = GetFocus() == list;
    FillRect(dc, &area, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    {
        ScopedSelection font(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(!IsWindowEnabled(list) ? COLOR_GRAYTEXT
                                     : focused              ? COLOR_HIGHLIGHTTEXT
                                                            : COLOR_WINDOWTEXT));
        std::wstring text = ChosenText(list);
        RECT box = area;
        box.left += 2;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    EndPaint(list, &paint);
}

// Messages after which the list box may have drawn its own highlight.
bool MayRepaint(UINT message) {
    switch (message) {
    case WM_SETFOCUS: case WM_KILLFOCUS: case WM_ENABLE: case WM_LBUTTONDOWN: case WM_KEYDOWN:
    case LB_SETCURSEL: case LB_ADDSTRING: case LB_INSERTSTRING: case LB_DELETESTRING: case LB_RESETCONTENT:
        return true;
    }
    return false;
}

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    switch (message) {
    case WM_KEYDOWN:
        // Left and right are the list's; up and down move between the dialog's controls.
        if (int step = StepOfKey(wParam)) {
            StepList(list, step);
            return 0;
        }
        if (IsFormNavigationKey(wParam)) {
            MoveFocusForKey(list, wParam);
            return 0;
        }
        break;
    case WM_PAINT:
        PaintChosenEntry(list);
        return 0;
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area, so skipping the erase avoids a flash.
        return 1;
    case WM_NCDESTROY:
        RemoveWindowSubclass(list, ListProc, id);
        // Goes straight to the default procedure after removal, skipping the repaint check below,
        // since the window is going away.
        return DefSubclassProc(list, message, wParam, lParam);
    }
    LRESULT result = DefSubclassProc(list, message, wParam, lParam);
    // The list box may have drawn its own highlight while handling these messages, so everything
    // is invalidated, without erasing, for PaintChosenEntry to draw over it.
    if (MayRepaint(message)) InvalidateRect(list, nullptr, FALSE);
    return result;
}

// A click on the left half of the spinner steps back, on the right half on.
LRESULT CALLBACK SpinProc(HWND spin, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR listData) {
    // The list handle arrives as the reference data that AttachSpinnerList set.
    HWND list = reinterpret_cast<HWND>(listData);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT area = {};
        GetClientRect(spin, &area);
        int x = static_cast<short>(LOWORD(lParam));
        if (IsWindow(list)) {
            // The focus moves to the list first, so the highlighted entry shows which field the
            // click changed.
            SetFocus(list);
            // On a 20-pixel-wide spinner, x 9 steps back and x 10 steps on.
            StepList(list, x < area.right / 2 ? -1 : 1);
        }
        return 0;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(spin, SpinProc, id);
        break;
    }
    return DefSubclassProc(spin, message, wParam, lParam);
}

BOOL CALLBACK AttachIfSpinner(HWND child, LPARAM) {
    if (!HasWindowClass(child, UPDOWN_CLASSW)) return TRUE;
    // Only an up-down whose buddy is a list box becomes a spinner; enumeration carries on in every
    // case.
    HWND buddy = reinterpret_cast<HWND>(SendMessageW(child, UDM_GETBUDDY, 0, 0));
    if (buddy && HasWindowClass(buddy, L"ListBox")) AttachSpinnerList(buddy, child);
    return TRUE;
}

}  // namespace

void AttachSpinnerList(HWND list, HWND spin) {
    if (!list) return;
    SetWindowSubclass(list, ListProc, SPINNER_SUBCLASS, 0);
    if (spin) SetWindowSubclass(spin, SpinProc, SPINNER_SUBCLASS, reinterpret_cast<DWORD_PTR>(list));
}

void AttachSpinnerLists(HWND dialog) {
    EnumChildWindows(dialog, AttachIfSpinner, 0);
}
