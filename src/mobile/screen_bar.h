#pragma once
// What the device's bars at the edges of the screen (the title bar at the top,
// the soft-key bar at the bottom) have in common: each is a popup owned by its
// window, standing in front of it across the whole screen, that never takes
// the activation (or the focus) from it; they share their colours and font.
#include <windows.h>

#include "base/font.h"
#include "mobile/device_platform.h"

const COLORREF SCREEN_BAR_COLOR = RGB(32, 40, 56);
const COLORREF SCREEN_BAR_TEXT_COLOR = RGB(255, 255, 255);

inline ScopedFont CreateScreenBarFont() { return CreateFaceFont(L"Tahoma", -12, FW_BOLD); }

// Creates a bar of a registered class at height `top` of the screen;
// `creation` reaches its WM_NCCREATE / WM_CREATE. Null when it cannot be made.
inline HWND CreateScreenBar(const wchar_t* className, HWND owner, int top, int height, void* creation, bool visible) {
    RECT screen = DeviceScreenRect();
    HWND bar = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, className, L"", WS_POPUP, screen.left, top,
                               screen.right - screen.left, height, owner, nullptr, GetModuleHandleW(nullptr),
                               creation);
    if (bar && visible) ShowWindow(bar, SW_SHOWNOACTIVATE);
    return bar;
}
