#pragma once
// Layout of a soft-key bar resource. This header is safe to include from .rc
// files (it holds only #defines).
//
// A bar is an RCDATA resource of 16-bit words:
//
//   ID RCDATA
//   BEGIN
//       menuId,      // menu whose popups the keys open; 0 when no key opens one
//       keyCount,    // 0, 1 or 2 (the first key is the left one)
//       label, command, popup,   // one line per key
//       ...
//   END
//
//   label    string table id of the key's text; 0 makes a hidden key (not
//            drawn, does nothing)
//   command  sent to the owner as WM_COMMAND when the key has no popup
//   popup    index of the popup of menuId the key opens, or SOFTKEY_NO_POPUP
//
// Example, the main window's bar ("Commands" opens popup 0, "Menu" popup 1):
//   101 RCDATA
//   BEGIN
//       101, 2,
//       40004, 40003, 0,
//       40005, 40001, 1
//   END
// A dialog bar with an "OK" key (command 1) and a "Cancel" key (command 2):
//   118 RCDATA BEGIN 0, 2,  40022, 1, SOFTKEY_NO_POPUP,  40023, 2, SOFTKEY_NO_POPUP END
// A bar that shows nothing (one hidden key):
//   129 RCDATA BEGIN 0, 1,  0, 40115, SOFTKEY_NO_POPUP END
//
// Bars are RCDATA: keep other RCDATA resources off the bar ids.

#ifndef SOFTKEY_NO_POPUP
#define SOFTKEY_NO_POPUP 0xFFFF
#endif
