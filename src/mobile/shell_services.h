#pragma once
// The shell's activation, setting-change, input-panel and Back-key services,
// the Smartphone input modes, and bringing a running copy to the front.
// The desktop has no input panel: these services only keep the focus right.
#include <windows.h>

// Activation bookkeeping: zero it and set cbSize to 12 (the device's size of
// the record) before the first use.
struct SHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;           // the child that had the focus when the window was left
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
};
constexpr DWORD SHACTIVATEINFO_DEVICE_SIZE = 12;

// Call with WM_ACTIVATE's (or WM_SETFOCUS's) wParam and lParam. Leaving the
// window (LOWORD(wParam) == WA_INACTIVE, or no previous focus window) remembers
// the focused child; coming back gives the focus back to it if it still exists.
// FALSE when info is null or its cbSize is below 12.
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);

// Call with WM_SETTINGCHANGE's wParam and lParam (0, 0 at creation is fine).
// When the window is active and nothing has the focus, the remembered child
// gets it back. FALSE when info is null or its cbSize is below 12.
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// Input panel requests; there is no input panel here, so they only succeed.
enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };
BOOL SHSipPreference(HWND window, SIPSTATE state);

// Hands the Back key (a WM_HOTKEY with VK_TBACK in the high word of lParam, as
// the soft-key bar sends it) to the window with the keyboard focus: an edit
// control loses the character before the caret (or its selection); other
// windows ignore it. Pass the WM_HOTKEY message's number, wParam and lParam.
// Returns TRUE when the message was a Back key-down.
BOOL SHSendBackToFocusWindow(UINT message, WPARAM wParam, LPARAM lParam);

// Smartphone input modes. An edit given AcceptInputModes answers
// EM_SETINPUTMODE (lParam = the mode) and EM_GETINPUTMODE and keeps the mode
// (it has no other effect here). SHInitDialog does this for a dialog's edits.
#define EM_GETINPUTMODE 0x00DD
#define EM_SETINPUTMODE 0x00DE
#define IM_SPELL   0  // multi-tap spelling
#define IM_AMBIG   1  // predictive (T9)
#define IM_NUMBERS 2
void AcceptInputModes(HWND edit);

// Brings a running program's window to the front "with its open dialog": the
// window's last active popup when that is enabled (a modal dialog), else the
// window itself. Restores a minimised window first.
void BringToFrontWithDialog(HWND window);
