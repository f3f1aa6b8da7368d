#pragma once
// Registering a window class once per class name, however many windows,
// objects or calls ask for it.
#include <windows.h>

// Registers the class unless one of its name is already known to its module;
// true when the class is registered (now or before).
inline bool RegisterClassOnce(const WNDCLASSW& windowClass) {
    WNDCLASSW known = {};
    if (GetClassInfoW(windowClass.hInstance, windowClass.lpszClassName, &known)) return true;
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
