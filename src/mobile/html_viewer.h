#pragma once
// The HTML viewer control, window class "DISPLAYCLASS": a chat document that is
// cleared, given a style sheet and appended to piece by piece.
#include <windows.h>

constexpr UINT DTM_CLEAR = WM_USER + 113;          // clear the document
constexpr UINT DTM_ADDSTYLE = WM_USER + 126;       // lParam: style sheet text
constexpr UINT DTM_ADDTEXTW = WM_USER + 102;       // wParam 0 (HTML), lParam: UTF-16 text

// Registers the window class once per program instance; false when it fails.
bool InitHTMLControl(HINSTANCE instance);
