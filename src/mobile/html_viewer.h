#pragma once
// The HTML viewer control, window class "DISPLAYCLASS": a chat document that is
// cleared, given a style sheet and appended to piece by piece, drawn by our own
// renderer. Its first child is the inner window that scrolls and takes keys
// (WM_VSCROLL, VK_UP, VK_DOWN, VK_END, ...). WM_GETTEXT gives the visible
// text, one line per line break.
#include <windows.h>

constexpr UINT VIEWER_CLEAR = WM_USER + 113;        // clear the document
constexpr UINT VIEWER_ADD_STYLE = WM_USER + 126;    // lParam: style sheet text
constexpr UINT VIEWER_APPEND_HTML = WM_USER + 102;  // wParam 0: lParam is HTML; else plain text

// Registers the window classes once per program instance; false when it fails.
bool InitHTMLControl(HINSTANCE instance);
