#pragma once
// The device's own viewer of an HTML file (the help page, when no program is
// registered for it): the page in our HTML viewer (see html_document.h for
// what it shows), full screen, its title in the title bar. Closed with Back
// (Esc), the "Done" soft key or, on Pocket PC, the title bar's OK.
#include <windows.h>

#include <string>

// Shows the file modally over owner; false (and nothing shown) when it cannot
// be read.
bool ShowHtmlPage(HWND owner, const std::wstring& path);
