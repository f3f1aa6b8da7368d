#pragma once
// The soft-key menu bar: a bar of (at most) two keys drawn at the bottom of
// the screen, in front of its owner, built from a bar resource (see
// soft_key_bar_resource.h for the format).
//
// Keys (F1 is the left soft key, F2 the right one, Esc the Back key) work
// wherever the keyboard focus is inside the owner (its child controls too),
// in any message loop of the thread, modal dialog loops included:
//   - a key with a popup opens that popup of the bar's menu above the key
//     (TrackPopupMenu owned by the owner: the owner gets WM_INITMENUPOPUP and
//     the chosen item as WM_COMMAND);
//   - a key without popup sends its command to the owner as WM_COMMAND
//     (wParam = command, lParam = 0);
//   - Back, once overridden with SHCMBM_OVERRIDEKEY, reaches the owner as
//     WM_HOTKEY (wParam 0, lParam MAKELPARAM(0, VK_TBACK)), once per key-down
//     (held keys repeat); hand it on with SHSendBackToFocusWindow. Not
//     overridden, Esc goes its usual way (a dialog turns it into IDCANCEL).
// A click (tap) on a key does the same as pressing it.
// The bar is owned by its owner and destroyed with it; so is its menu.
#include <windows.h>
#include "mobile/soft_key_bar_resource.h"

#define SHCMBM_GETSUBMENU  (WM_USER + 401)  // lParam = a key's command: its popup (HMENU)
#define SHCMBM_GETMENU     (WM_USER + 402)  // returns the bar's menu (HMENU)
#define SHCMBM_OVERRIDEKEY (WM_USER + 403)  // wParam = VK_TBACK, lParam = MAKELPARAM(mask, value)

#define VK_TSOFT1 VK_F1  // left soft key
#define VK_TSOFT2 VK_F2  // right soft key
#define VK_TBACK  0x1B   // Back key (Esc on the desktop)

// Options of SHCMBM_OVERRIDEKEY (the low word of lParam says which options
// are given, the high word their values): 0x00030003 hands Back to the owner.
#define SHMBOF_NODEFAULT 0x00000001
#define SHMBOF_NOTIFY    0x00000002

// Set in the low word of a WM_HOTKEY's lParam for a key release (not sent by this bar).
#ifndef MOD_KEYUP
#define MOD_KEYUP 0x1000
#endif

// SHMENUBARINFO::dwFlags
#define SHCMBF_EMPTYBAR 0x0001  // no resource: a bar without keys
#define SHCMBF_HIDDEN   0x0002  // created hidden

struct SHMENUBARINFO {
    DWORD cbSize;        // at least SHMENUBARINFO_DEVICE_SIZE (36)
    HWND hwndParent;     // the owner
    DWORD dwFlags;       // SHCMBF_*
    UINT nToolBarId;     // id of the bar resource
    HINSTANCE hInstRes;  // module holding the bar, its menu and its label strings
    int nBmpId;          // unused (no key images)
    int cBmpImages;      // unused
    HWND hwndMB;         // out: the bar window
    COLORREF clrBk;      // unused
};
// The record's size on the device; the desktop record is larger and accepted too.
constexpr DWORD SHMENUBARINFO_DEVICE_SIZE = 36;

// Creates the bar; FALSE (and no window) when the resource, its menu or the
// owner is missing or the resource is malformed.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// The bar most recently created for this owner (nullptr if none).
HWND SHFindMenuBar(HWND owner);
