#pragma once
// The caret of an edit stops blinking a while after the last key or tap and
// stays shown as a steady bar; the next key, tap or change of text makes it
// blink again, as on current desktop systems. A blinking caret wakes the
// program twice a second to draw it.
#include <windows.h>

constexpr UINT CARET_TIMEOUT_MS = 5000;

// Subclasses the edit (window thread); undone when the edit is destroyed.
void EnableCaretTimeout(HWND edit, UINT timeoutMs = CARET_TIMEOUT_MS);
