/*
 * Waits on one thread handle, handling only sent messages and working out the time left after each
 * wake.
 */
#include "base/thread_wait.h"

bool WaitForThreadHandlingSentMessages(HANDLE thread, DWORD timeoutMs) {
    if (!thread || thread == INVALID_HANDLE_VALUE) return true;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        ULONGLONG now = GetTickCount64();
        // Past the deadline the wait becomes a zero-timeout poll, which still reports a thread
        // that has just ended.
        DWORD remaining = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        DWORD woken = MsgWaitForMultipleObjectsEx(1, &thread, remaining, QS_SENDMESSAGE, 0);
        if (woken == WAIT_OBJECT_0) return true;
        // WAIT_OBJECT_0 + 1 means a sent message is waiting; a timeout or a failure ends the wait.
        if (woken != WAIT_OBJECT_0 + 1) return false;
        // Peeking handles every message sent to this thread; nothing is removed.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
