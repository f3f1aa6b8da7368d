/*
 * Sets up dialogs the way the device shell does. SHInitDialog subclasses the dialog to handle
 * DM_RESETSCROLL, prepares each child control according to its class and attaches spinner lists.
 * When flags are given, it also resizes the dialog to full screen, shows the Done button and adds
 * an empty menu bar. InitDeviceDialog is the usual entry point: a full-screen dialog with a Done
 * button, then the soft-key bar. The subclass removes itself on WM_NCDESTROY.
 */
#include "mobile/dialog_services.h"

#include "base/device_layout.h"
#include "mobile/device_platform.h"
#include "mobile/form_navigation.h"
#include "mobile/gestures.h"
#include "mobile/shell_services.h"
#include "mobile/soft_key_bar.h"
#include "mobile/spinner_list.h"
#include "mobile/title_bar.h"
#include "base/window_class.h"

namespace {

constexpr UINT_PTR DIALOG_SUBCLASS = 0x5A454D44;

// The dialog's own procedure may reset its scrolling itself; when it does
// not, the contents go back to the top. The desktop's dialog manager never
// sees the message: it would take it for DM_REPOSITION and move the dialog.
void OnResetScroll(HWND dialog, WPARAM wParam, LPARAM lParam) {
    DLGPROC procedure = nullptr;
    // Only a standard dialog box (class #32770) keeps its procedure at DWLP_DLGPROC; for other
    // windows nothing is read there.
    if (HasWindowClass(dialog, L"#32770")) procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    // A nonzero return from the dialog's own procedure means it did the reset itself.
    if (procedure && procedure(dialog, DM_RESETSCROLL, wParam, lParam)) return;
    ResetDialogScroll(dialog);
}

LRESULT CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    switch (message) {
    case DM_RESETSCROLL:
        OnResetScroll(dialog, wParam, lParam);
        return 0;
    case WM_NCDESTROY:
        // WM_NCDESTROY is the last message a window receives, so the subclass is removed here and
        // the message is still passed on.
        RemoveWindowSubclass(dialog, DialogProc, id);
        break;
    }
    return DefSubclassProc(dialog, message, wParam, lParam);
}

// Single-line edits and buttons do not use Up and Down themselves; on
// Smartphone those keys move on to the neighbouring control.
bool UpDownMovesOn(HWND child) {
    if (!Device().isSmartphone) return false;
    if (HasWindowClass(child, L"Button")) return true;
    return HasWindowClass(child, L"Edit") && !(GetWindowLongPtrW(child, GWL_STYLE) & ES_MULTILINE);
}

BOOL CALLBACK PrepareChild(HWND child, LPARAM) {
    // Edits get input modes and list views get tap-and-hold. Separately, any tab-stop control,
    // whatever its class, is prepared for form navigation.
    if (HasWindowClass(child, L"Edit")) AcceptInputModes(child);
    else if (HasWindowClass(child, WC_LISTVIEWW)) EnableTapAndHold(child);
    if (GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) PrepareFormControl(child, UpDownMovesOn(child));
    // Returning TRUE keeps the enumeration going over every descendant, not just the direct
    // children.
    return TRUE;
}

void SizeTo(HWND dialog, const RECT& area) {
    SetWindowPos(dialog, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CreateEmptyBar(HWND dialog) {
    SHMENUBARINFO bar = {};
    bar.cbSize = sizeof bar;
    bar.hwndParent = dialog;
    bar.dwFlags = SHCMBF_EMPTYBAR;
    SHCreateMenuBar(&bar);
}

// The device draws no frame around a full-screen dialog: its caption is shown
// in the title bar at the top of the screen.
void RemoveFrame(HWND dialog) {
    const LONG_PTR frame = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    const LONG_PTR edges = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
    SetWindowLongPtrW(dialog, GWL_STYLE, GetWindowLongPtrW(dialog, GWL_STYLE) & ~frame);
    SetWindowLongPtrW(dialog, GWL_EXSTYLE, GetWindowLongPtrW(dialog, GWL_EXSTYLE) & ~edges);
    // Changing the style bits alone does not redraw the frame; SWP_FRAMECHANGED makes the window
    // recompute its non-client area.
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void MakeFullScreen(HWND dialog, RECT area) {
    RemoveFrame(dialog);
    SizeTo(dialog, area);
    // A title bar is created only when none exists, so calling this twice on a dialog does not
    // stack bars.
    if (!FindTitleBar(dialog)) CreateTitleBar(dialog);
}

}  // namespace

BOOL SHInitDialog(SHINITDLGINFO* info) {
    if (!info || !IsWindow(info->hDlg)) return FALSE;
    HWND dialog = info->hDlg;
    SetWindowSubclass(dialog, DialogProc, DIALOG_SUBCLASS, 0);
    EnumChildWindows(dialog, PrepareChild, 0);
    AttachSpinnerLists(dialog);
    // Without SHIDIM_FLAGS, dwFlags is ignored and only the child setup above takes place.
    if (!(info->dwMask & SHIDIM_FLAGS)) return TRUE;

    DWORD flags = info->dwFlags;
    RECT area = DeviceWorkArea();
    // The area runs from below the title bar to the bottom of the screen: on a 240 x 320 screen
    // that is 24 to 320 instead of 24 to 294.
    if (flags & SHIDIF_FULLSCREENNOMENUBAR) {
        area.bottom = DeviceScreenRect().bottom;
        MakeFullScreen(dialog, area);
    } else if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN)) {
        MakeFullScreen(dialog, area);
    }
    if (flags & SHIDIF_DONEBUTTON) SHDoneButton(dialog, SHDB_SHOW);
    if (flags & SHIDIF_EMPTYMENU) CreateEmptyBar(dialog);
    return TRUE;
}

BOOL SHDoneButton(HWND dialog, DWORD state) {
    // Always FALSE on Smartphone, for a window that no longer exists, or for any state other than
    // show or hide.
    if (Device().isSmartphone || !IsWindow(dialog) || (state != SHDB_SHOW && state != SHDB_HIDE)) return FALSE;
    ShowDoneButton(dialog, state == SHDB_SHOW);
    return TRUE;
}

void ResetDialogScroll(HWND dialog) {
    // Scrolling down by the current position puts the contents and children back where they were
    // at position 0; a position of 40 moves them 40 pixels down.
    int position = GetScrollPos(dialog, SB_VERT);
    if (position != 0)
        ScrollWindowEx(dialog, 0, position, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    // Set even when the position is already 0; this also redraws the scroll bar.
    SetScrollPos(dialog, SB_VERT, 0, TRUE);
}

void InitDeviceDialog(HWND dialog, const std::vector<SoftKey>& keys) {
    // SHInitDialog runs first, so the dialog already has its full-screen size, title bar and Done
    // button when CreateSoftKeyBar is called.
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_SIZEDLGFULLSCREEN};
    SHInitDialog(&init);
    CreateSoftKeyBar(dialog, keys, nullptr, true);
}
