#pragma once
// Between the soft-key bar windows and the thread's key hook that feeds them.
#include <windows.h>

// Posted by the hook to a bar: wParam is the key pressed.
constexpr UINT BAR_PRESS_KEY = WM_USER + 450;
// Sent by the hook to a bar: returns its SHMBOF_* Back-key options.
constexpr UINT BAR_BACK_OPTIONS = WM_USER + 451;

enum SoftKeyPress : WPARAM { PRESS_LEFT = 0, PRESS_RIGHT = 1, PRESS_BACK = 2 };

// The hook is installed on the thread while at least one bar exists there.
void RetainKeyRouting();
void ReleaseKeyRouting();

// While a bar's popup is open, soft keys close it and Esc goes to the menu.
void SetPopupOpen(bool open);
