/*
 * Checks WaitForThreadHandlingSentMessages, which waits for a thread to end while still handling
 * messages that thread sends to the waiting thread's windows. A counting window on the test thread
 * receives WM_APP sends from a worker. A second case uses a thread blocked on an event to check
 * the time limit and a later successful wait.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include "base/thread_wait.h"
#include "support/message_window.h"

namespace {

// Counts WM_APP messages handled by the window and is reset before use.
int handled = 0;

LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        ++handled;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateCountingWindow() { return CreateMessageWindow(L"ThreadWaitTest", CountingProcedure); }

DWORD WINAPI SendThreeAndEnd(LPVOID window) {
    // Each SendMessage blocks the worker until the window's thread has handled the message.
    for (int i = 0; i < 3; ++i) SendMessageW(static_cast<HWND>(window), WM_APP, 0, 0);
    return 0;
}

DWORD WINAPI WaitForever(LPVOID event) {
    WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
    return 0;
}

}  // namespace

TEST_CASE("waiting for a thread handles what it sends to this thread, so it can end") {
    HWND window = CreateCountingWindow();
    REQUIRE(window);
    handled = 0;
    HANDLE thread = CreateThread(nullptr, 0, SendThreeAndEnd, window, 0, nullptr);
    // A plain wait here would hold the sender in its first SendMessage until the time ran out.
    CHECK(WaitForThreadHandlingSentMessages(thread, 10000));
    CHECK(handled == 3);
    CloseHandle(thread);
    DestroyWindow(window);
}

TEST_CASE("the wait gives up after its time limit when the thread does not end") {
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, WaitForever, never, 0, nullptr);
    CHECK_FALSE(WaitForThreadHandlingSentMessages(thread, 200));
    // Setting the manual-reset event releases the worker, so the second wait can see it end.
    SetEvent(never);
    CHECK(WaitForThreadHandlingSentMessages(thread, 10000));
    CloseHandle(thread);
    CloseHandle(never);
}
