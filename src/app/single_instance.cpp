/*
 * Uses a named mutex to decide whether this process is the first copy; a later copy instead finds
 * the running copy's window and brings it to the front.
 */
#include "app/single_instance.h"

#include "mobile/shell_services.h"

namespace {

constexpr int INSTANCE_TRIES = 5;
constexpr DWORD WINDOW_WAIT_MS = 500;

}  // namespace

InstanceCheck FindRunningInstance(const wchar_t* mutexName, const wchar_t* title) {
    InstanceCheck result;
    for (int tries = INSTANCE_TRIES; tries > 0; --tries) {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName);
        if (!mutex) return result;
        // CreateMutexW returns a handle even when the mutex exists; only this error tells a later
        // copy apart.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            // The first copy keeps the mutex until the process ends.
            result.succeeded = true;
            return result;
        }
        // Closing this copy's handle lets a later try create the mutex afresh if the other copy
        // ended meanwhile.
        CloseHandle(mutex);
        HWND running = FindWindowW(mutexName, title);
        if (!running) {
            Sleep(WINDOW_WAIT_MS);
            running = FindWindowW(mutexName, title);
        }
        if (running) {
            BringToFrontWithDialog(running);
            result.succeeded = true;
            result.foundRunning = true;
            return result;
        }
    }
    return result;
}
