#include "mobile/shell_services.h"

#include <commctrl.h>

#include "mobile/soft_key_bar.h"
#include "base/window_class.h"

namespace {

constexpr wchar_t INPUT_MODE_PROPERTY[] = L"Zelto.InputMode";
constexpr UINT_PTR INPUT_MODE_SUBCLASS = 0x5A454D31;

bool IsValidInfo(const SHACTIVATEINFO* info) {
    return info && info->cbSize >= SHACTIVATEINFO_DEVICE_SIZE;
}

bool IsFocusableChild(HWND window, HWND child) {
    return child && IsWindow(child) && IsChild(window, child) && IsWindowVisible(child) && IsWindowEnabled(child);
}

// The mode is kept in a window property, so EM_GETINPUTMODE returns it directly; a mode never set
// reads back as 0 (IM_SPELL).
LRESULT CALLBACK InputModeProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    switch (message) {
    case EM_SETINPUTMODE:
        SetPropW(edit, INPUT_MODE_PROPERTY, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(lParam)));
        return TRUE;
    case EM_GETINPUTMODE:
        return reinterpret_cast<UINT_PTR>(GetPropW(edit, INPUT_MODE_PROPERTY));
    case WM_NCDESTROY:
        RemovePropW(edit, INPUT_MODE_PROPERTY);
        RemoveWindowSubclass(edit, InputModeProc, id);
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
    if (!IsValidInfo(info)) return FALSE;
    bool leaving = LOWORD(wParam) == WA_INACTIVE;
    info->fActive = leaving ? 0 : 1;
    if (leaving) {
        HWND focus = GetFocus();
        // Only a focus inside this window is remembered; when the focus is elsewhere, the child
        // remembered earlier stays.
        if (IsChild(window, focus)) info->hwndLastFocus = focus;
    } else if (IsFocusableChild(window, info->hwndLastFocus)) {
        SetFocus(info->hwndLastFocus);
    }
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND window, WPARAM, LPARAM, SHACTIVATEINFO* info) {
    if (!IsValidInfo(info)) return FALSE;
    if (GetActiveWindow() == window && GetFocus() == nullptr && IsFocusableChild(window, info->hwndLastFocus))
        SetFocus(info->hwndLastFocus);
    return TRUE;
}

BOOL SHSipPreference(HWND, SIPSTATE) {
    return TRUE;
}

BOOL SHSendBackToFocusWindow(UINT message, WPARAM, LPARAM lParam) {
    // Key-ups (MOD_KEYUP) and other hot keys are refused, so each Back press acts once.
    if (message != WM_HOTKEY || HIWORD(lParam) != VK_TBACK || (LOWORD(lParam) & MOD_KEYUP)) return FALSE;
    HWND focus = GetFocus();
    // A desktop edit ignores Esc; Back deletes like a backspace.
    if (focus && HasWindowClass(focus, L"Edit")) SendMessageW(focus, WM_CHAR, VK_BACK, 1);
    return TRUE;
}

void AcceptInputModes(HWND edit) {
    if (edit) SetWindowSubclass(edit, InputModeProc, INPUT_MODE_SUBCLASS, 0);
}

void BringToFrontWithDialog(HWND window) {
    if (!window) return;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    HWND popup = GetLastActivePopup(window);
    // GetLastActivePopup gives the window itself when it has no popup; a disabled popup is passed
    // over in favour of the window too.
    if (!popup || !IsWindowEnabled(popup)) popup = window;
    SetForegroundWindow(popup);
}
