#pragma once
// Full-screen dialogs: initialisation with the title-bar OK button (Pocket PC),
// and the scrolling reset message.
#include <windows.h>

#include <vector>

#include "mobile/soft_key_layout.h"

#define SHIDIM_FLAGS 0x0001

#define SHIDIF_DONEBUTTON         0x0001  // Pocket PC: an "OK" button in the title bar (sends IDOK)
#define SHIDIF_SIZEDLG            0x0002  // full screen: over the work area (see below)
#define SHIDIF_SIZEDLGFULLSCREEN  0x0004  // the same
#define SHIDIF_SIPDOWN            0x0008  // put the input panel down (nothing to do here)
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010 // full screen down to the bottom of the screen
#define SHIDIF_EMPTYMENU          0x0020  // give it an empty soft-key bar

struct SHINITDLGINFO {
    DWORD dwMask;   // SHIDIM_FLAGS
    HWND hDlg;
    DWORD dwFlags;  // SHIDIF_*
};

// Call from WM_INITDIALOG, before creating the dialog's soft-key bar. A
// full-screen dialog loses the desktop's frame and caption and fills the work
// area; its caption shows in its own title bar at the top of the screen (see
// title_bar.h), where the OK button sits too. Besides
// what the flags ask, it prepares the dialog's children the way the device
// does: edits accept EM_SETINPUTMODE, list views report tap-and-hold
// (GN_CONTEXTMENU, see gestures.h), an up-down control whose buddy is a list
// box becomes a spinner for it (see spinner_list.h), the controls follow the
// device's form navigation (see form_navigation.h), and the dialog answers
// DM_RESETSCROLL itself. The OK button follows the device family (none on
// Smartphone). FALSE when the record is null or names no window.
BOOL SHInitDialog(SHINITDLGINFO* info);

// SHDB_SHOW / SHDB_HIDE the title-bar OK button of a dialog (Pocket PC only;
// on Smartphone it does nothing and returns FALSE).
#define SHDB_SHOW 0x0001
#define SHDB_HIDE 0x0002
BOOL SHDoneButton(HWND dialog, DWORD state);

// Resets a dialog's scrolling: its contents go back to the top and its
// vertical scroll bar to position 0. WM_USER + 2 is DM_REPOSITION to the
// desktop's dialog manager, which would move the dialog. A dialog prepared by
// SHInitDialog never lets it get there: its dialog procedure sees
// DM_RESETSCROLL first and may handle it (returning TRUE); otherwise
// ResetDialogScroll does the work.
#define DM_RESETSCROLL (WM_USER + 2)
void ResetDialogScroll(HWND dialog);

// The start of the device layer's own dialogs: full screen with the input
// panel down, the title-bar OK button on Pocket PC, and a soft-key bar of
// these keys (labels given as text).
void InitDeviceDialog(HWND dialog, const std::vector<SoftKey>& keys);
