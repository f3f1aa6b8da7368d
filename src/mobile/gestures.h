#pragma once
// Tap-and-hold: a long press (or, on the desktop, a right click) on a control
// becomes a GN_CONTEXTMENU notification to its parent, as on the device:
//   WM_NOTIFY, lParam -> NMRGINFO { hdr.code = GN_CONTEXTMENU,
//       hdr.hwndFrom = the control, hdr.idFrom = its id,
//       ptAction = the point in screen coordinates,
//       dwItemSpec = the list-view item under the point, or -1 }
// In a list view the item under the point is selected and focused first.
#include <windows.h>
#include <commctrl.h>

#define GN_CONTEXTMENU 1000
#define NM_RECOGNIZEGESTURE (NM_FIRST - 16)

struct NMRGINFO {
    NMHDR hdr;
    POINT ptAction;
    DWORD dwItemSpec;
};

#define SHRG_RETURNCMD    0x00000001
#define SHRG_NOTIFYPARENT 0x00000002
#define SHRG_LONGDELAY    0x00000008
#define SHRG_NOANIMATION  0x00000010

struct SHRGINFO {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown;     // client coordinates of hwndClient
    DWORD dwFlags;    // SHRG_*
};

// How long the stylus must stay down, and how far it may move, for a hold.
constexpr DWORD TAP_AND_HOLD_MS = 500;
constexpr int TAP_AND_HOLD_SLOP = 4;

// Call on WM_LBUTTONDOWN: waits (handling other messages) until the button
// comes up, the pointer moves away or the hold time passes. Returns
// GN_CONTEXTMENU for a hold (with SHRG_NOTIFYPARENT the parent is notified as
// above), else 0; the release or move that ended the wait stays in the queue.
DWORD SHRecognizeGesture(SHRGINFO* info);

// Makes a control (normally a list view) report tap-and-hold and right clicks
// to its parent as above. SHInitDialog does this for a dialog's list views.
void EnableTapAndHold(HWND control);
