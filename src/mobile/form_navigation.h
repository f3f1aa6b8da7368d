#pragma once
// How the device moves through a form that has no Tab key: on Smartphone the
// Up and Down keys move the focus to the previous / next control that takes
// the focus (skipping labels), and a dialog taller than the screen scrolls so
// that the focused control comes into view. SHInitDialog prepares every
// control of a dialog this way.
#include <windows.h>

// Whether key is a key that moves between the controls of a form.
bool IsFormNavigationKey(WPARAM key);

// Moves the focus from control to the previous (VK_UP) or next (VK_DOWN) tab
// stop of its dialog.
void MoveFocusForKey(HWND control, WPARAM key);

// Prepares a dialog's control: it is scrolled into view when it gets the
// focus, and with upDownMoves Up and Down move the focus away from it.
void PrepareFormControl(HWND control, bool upDownMoves);

// Scrolls control's dialog, through the dialog's own WM_VSCROLL handling
// (SB_THUMBPOSITION), so that the control is inside the dialog's client area.
// Nothing happens when the dialog has no vertical scroll bar.
void ScrollIntoView(HWND control);
