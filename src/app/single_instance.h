#pragma once
// The single-instance identity: the mutex and the main window class share the
// same GUID text, and the window carries the program's title.
#include <windows.h>

constexpr wchar_t INSTANCE_GUID[] = L"{5E2B7A90-3D14-4C6F-9A21-0B8E6D4F7C35}";
constexpr wchar_t MAIN_WINDOW_TITLE[] = L"Zelto";

struct InstanceCheck {
    bool succeeded = false;    // false: the mutex could not be had, or the other copy had no window
    bool foundRunning = false; // another copy runs and was brought to the front
};

// Creates the named mutex (kept open for the life of the process when this is
// the first copy) or, when it exists already, brings the other copy's window
// titled `title` of class `mutexName` to the front. Tries five times, looking
// for the window twice per try, 500 ms apart.
InstanceCheck FindRunningInstance(const wchar_t* mutexName, const wchar_t* title);
