#pragma once
// Runs a piece of work on the window thread and waits for it, through a hidden
// message-only window created by that thread. Used to read window-thread state
// (the settings) as one consistent copy from the connection thread.
#include <windows.h>

#include <functional>

class WindowThreadCall {
public:
    WindowThreadCall() = default;
    ~WindowThreadCall();
    WindowThreadCall(const WindowThreadCall&) = delete;
    WindowThreadCall& operator=(const WindowThreadCall&) = delete;

    // On the window thread; creates the hidden window once.
    void Create();
    // From any thread. Without a window the work runs on the calling thread.
    bool Run(const std::function<void()>& work);

private:
    HWND window = nullptr;
};
