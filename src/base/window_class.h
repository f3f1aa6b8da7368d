#pragma once
// Tells a window's kind by its class name ("Edit", "ListBox", "#32770", ...).
#include <windows.h>

// True when the window's class is `name`, compared without regard to case.
inline bool HasWindowClass(HWND window, const wchar_t* name) {
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    return lstrcmpiW(className, name) == 0;
}
