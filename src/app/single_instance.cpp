#include "app/single_instance.h"

namespace {

constexpr int INSTANCE_TRIES = 5;
constexpr DWORD WINDOW_WAIT_MS = 500;

// Brings a window forward together with its open modal dialog, if it has one.
void BringToFront(HWND window) {
    HWND popup = GetLastActivePopup(window);
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    if (popup && popup != window && IsWindowEnabled(popup)) SetForegroundWindow(popup);
}

}  // namespace

InstanceCheck FindRunningInstance(const wchar_t* mutexName, const wchar_t* title) {
    InstanceCheck result;
    for (int tries = INSTANCE_TRIES; tries > 0; --tries) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName);
        if (!mutex) return result;
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            // The first copy keeps the mutex until the process ends.
            result.succeeded = true;
            return result;
        }
        CloseHandle(mutex);
        HWND running = FindWindowW(mutexName, title);
        if (!running) {
            Sleep(WINDOW_WAIT_MS);
            running = FindWindowW(mutexName, title);
        }
        if (running) {
            BringToFront(running);
            result.succeeded = true;
            result.foundRunning = true;
            return result;
        }
    }
    return result;
}
