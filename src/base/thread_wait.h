#pragma once
#include <windows.h>

// Waits up to timeoutMs for a thread to end while handling the messages other
// threads send to this one, so a thread that is handing an event to this
// thread's windows can finish and end. True when the thread ended.
bool WaitForThreadHandlingSentMessages(HANDLE thread, DWORD timeoutMs);
