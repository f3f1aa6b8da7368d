#pragma once
// The device's title bar: the strip across the top of the screen in which the
// handheld's shell shows the title of the full-screen window in front (the
// main window's title, a dialog's caption). Like a soft-key bar, each window
// has its own, owned by it and standing in front of it, destroyed with it; it
// follows the window's title as it changes (WM_SETTEXT). On Pocket PC a
// dialog's "ok" button sits at its right end (see SHDoneButton): a tap on it
// sends the window WM_COMMAND IDOK.
#include <windows.h>

// Creates the bar for a top-level window; null when it cannot be made.
HWND CreateTitleBar(HWND owner);
// The bar most recently created for this owner (nullptr if none).
HWND FindTitleBar(HWND owner);

// Shows or hides the "ok" button in the owner's bar (kept for a bar made later).
void ShowDoneButton(HWND owner, bool shown);
bool HasDoneButton(HWND owner);
