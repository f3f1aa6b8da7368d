#include "mobile/dialog_services.h"

#include "base/device_layout.h"
#include "base/scoped_handles.h"
#include "mobile/device_platform.h"
#include "mobile/form_navigation.h"
#include "mobile/gestures.h"
#include "mobile/shell_services.h"
#include "mobile/soft_key_bar.h"
#include "mobile/spinner_list.h"
#include "base/window_class.h"

namespace {

constexpr UINT_PTR DIALOG_SUBCLASS = 0x5A454D44;
constexpr wchar_t DONE_BUTTON_PROPERTY[] = L"Zelto.DoneButton";

bool HasDoneButton(HWND dialog) {
    return GetPropW(dialog, DONE_BUTTON_PROPERTY) != nullptr;
}

// The OK button sits at the right end of the title bar, in window coordinates.
RECT DoneButtonRect(HWND dialog) {
    TITLEBARINFO title = {};
    title.cbSize = sizeof title;
    RECT window = {};
    GetWindowRect(dialog, &window);
    if (!GetTitleBarInfo(dialog, &title) || IsRectEmpty(&title.rcTitleBar)) return RECT{};
    OffsetRect(&title.rcTitleBar, -window.left, -window.top);
    int height = title.rcTitleBar.bottom - title.rcTitleBar.top - 4;
    RECT button = {title.rcTitleBar.right - 2 - 2 * height, title.rcTitleBar.top + 2, title.rcTitleBar.right - 2,
                   title.rcTitleBar.bottom - 2};
    return button;
}

void DrawDoneButton(HWND dialog) {
    RECT button = DoneButtonRect(dialog);
    if (IsRectEmpty(&button)) return;
    HDC dc = GetWindowDC(dialog);
    if (!dc) return;
    {
        ScopedBrush face(CreateSolidBrush(RGB(255, 255, 255)));
        ScopedPen edge(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        ScopedSelection brush(dc, face.get()), pen(dc, edge.get());
        RoundRect(dc, button.left, button.top, button.right, button.bottom, 8, 8);
        LOGFONTW font = {};
        font.lfHeight = -(button.bottom - button.top - 4);
        font.lfWeight = FW_BOLD;
        wcscpy_s(font.lfFaceName, L"Tahoma");
        ScopedFont label(CreateFontIndirectW(&font));
        ScopedSelection text(dc, label.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        DrawTextW(dc, L"ok", -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    ReleaseDC(dialog, dc);
}

bool IsOnDoneButton(HWND dialog, LPARAM screenPoint) {
    RECT window = {};
    GetWindowRect(dialog, &window);
    POINT point = {static_cast<short>(LOWORD(screenPoint)) - window.left,
                   static_cast<short>(HIWORD(screenPoint)) - window.top};
    RECT button = DoneButtonRect(dialog);
    return PtInRect(&button, point) != FALSE;
}

// The dialog's own procedure may reset its scrolling itself; when it does
// not, the contents go back to the top. The desktop's dialog manager never
// sees the message: it would take it for DM_REPOSITION and move the dialog.
void OnResetScroll(HWND dialog, WPARAM wParam, LPARAM lParam) {
    DLGPROC procedure = nullptr;
    if (HasWindowClass(dialog, L"#32770")) procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (procedure && procedure(dialog, DM_RESETSCROLL, wParam, lParam)) return;
    ResetDialogScroll(dialog);
}

LRESULT CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    switch (message) {
    case DM_RESETSCROLL:
        OnResetScroll(dialog, wParam, lParam);
        return 0;
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SETTEXT: {
        LRESULT result = DefSubclassProc(dialog, message, wParam, lParam);
        if (HasDoneButton(dialog)) DrawDoneButton(dialog);
        return result;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (HasDoneButton(dialog) && IsOnDoneButton(dialog, lParam)) {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemovePropW(dialog, DONE_BUTTON_PROPERTY);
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
    if (HasWindowClass(child, L"Edit")) AcceptInputModes(child);
    else if (HasWindowClass(child, WC_LISTVIEWW)) EnableTapAndHold(child);
    if (GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) PrepareFormControl(child, UpDownMovesOn(child));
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

void SetStyleBits(HWND window, LONG_PTR set, LONG_PTR clear) {
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, (style | set) & ~clear);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

BOOL SHInitDialog(SHINITDLGINFO* info) {
    if (!info || !IsWindow(info->hDlg)) return FALSE;
    HWND dialog = info->hDlg;
    SetWindowSubclass(dialog, DialogProc, DIALOG_SUBCLASS, 0);
    EnumChildWindows(dialog, PrepareChild, 0);
    AttachSpinnerLists(dialog);
    if (!(info->dwMask & SHIDIM_FLAGS)) return TRUE;

    DWORD flags = info->dwFlags;
    if (flags & SHIDIF_DONEBUTTON) SHDoneButton(dialog, SHDB_SHOW);
    if (flags & SHIDIF_FULLSCREENNOMENUBAR) SizeTo(dialog, DeviceScreenRect());
    else if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN)) SizeTo(dialog, DeviceWorkArea());
    if (flags & SHIDIF_EMPTYMENU) CreateEmptyBar(dialog);
    return TRUE;
}

BOOL SHDoneButton(HWND dialog, DWORD state) {
    if (Device().isSmartphone || !IsWindow(dialog) || (state != SHDB_SHOW && state != SHDB_HIDE)) return FALSE;
    SetWindowSubclass(dialog, DialogProc, DIALOG_SUBCLASS, 0);
    if (state == SHDB_SHOW) {
        SetPropW(dialog, DONE_BUTTON_PROPERTY, reinterpret_cast<HANDLE>(1));
        // The button takes the place of the close box, as on the device.
        SetStyleBits(dialog, WS_CAPTION, WS_SYSMENU);
    } else {
        RemovePropW(dialog, DONE_BUTTON_PROPERTY);
        SetStyleBits(dialog, 0, 0);
    }
    return TRUE;
}

void ResetDialogScroll(HWND dialog) {
    int position = GetScrollPos(dialog, SB_VERT);
    if (position != 0)
        ScrollWindowEx(dialog, 0, position, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    SetScrollPos(dialog, SB_VERT, 0, TRUE);
}
