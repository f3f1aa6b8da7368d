#pragma once
// The one-line list with a spinner: a list box showing one entry, with a
// horizontal up-down control beside it. Left and right (the keys while the
// list has the focus, or a click on the spinner's halves) step through the
// entries, wrapping from the last to the first and back; each step selects the
// entry and tells the list's parent
// WM_COMMAND(MAKEWPARAM(listId, LBN_SELCHANGE), list).
// Up and down move the focus to the previous / next control of the dialog.
//
// In a dialog template: a LISTBOX (LBS_NOTIFY, one line high) followed by
// CONTROL "", spinId, UPDOWN_CLASS, UDS_AUTOBUDDY | UDS_HORZ | UDS_ALIGNRIGHT |
// UDS_ARROWKEYS | UDS_WRAP. SHInitDialog attaches every such pair.
#include <windows.h>

// Attaches spin to list (spin may be nullptr: the keys alone). Idempotent.
void AttachSpinnerList(HWND list, HWND spin);

// Attaches every up-down control of the dialog whose buddy is a list box.
void AttachSpinnerLists(HWND dialog);
