#pragma once
// The HTML viewer control, window class "DISPLAYCLASS": a document (a chat, a
// page) that is cleared, given a style sheet and appended to piece by piece,
// drawn by our own renderer (see html_document.h for what it understands).
// Its first child is the inner window that scrolls and takes keys
// (WM_VSCROLL, VK_UP, VK_DOWN, VK_END, ...); taps on links within the
// document, and Tab, Left, Right and Enter moving between them, go there too.
// WM_GETTEXT gives the visible text, one line per line break. The inner
// window draws its own scroll bar and answers SBM_GETSCROLLINFO for it.
#include <windows.h>

constexpr UINT VIEWER_CLEAR = WM_USER + 113;        // clear the document
constexpr UINT VIEWER_ADD_STYLE = WM_USER + 126;    // lParam: style sheet text
constexpr UINT VIEWER_APPEND_HTML = WM_USER + 102;  // wParam 0: lParam is HTML; else plain text
// The document's title: wParam the buffer's size in characters, lParam the
// buffer; returns the characters copied (cut to fit, always terminated).
constexpr UINT VIEWER_GET_TITLE = WM_USER + 130;
// wParam TRUE: what changes after a quiet spell is drawn when VIEWER_DRAW_CHANGES
// comes (an owner that appends and scrolls several times for one arrival sends
// it after the last), instead of at the next paint. Changes close behind a
// frame come with the following frame either way.
constexpr UINT VIEWER_DRAW_ON_REQUEST = WM_USER + 131;
constexpr UINT VIEWER_DRAW_CHANGES = WM_USER + 132;

// Registers the window classes once per program instance; false when it fails.
bool InitHTMLControl(HINSTANCE instance);
