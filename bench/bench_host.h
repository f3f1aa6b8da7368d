#pragma once
// The benchmarks' stand-in for the main window: a plain top-level window of
// the main window's size hosting the tab set, on the Smartphone layout.
#include <windows.h>

#include "base/device_layout.h"
#include "chat/chat_tabs.h"
#include "mobile/html_viewer.h"

constexpr int CLIENT_WIDTH = 240;
constexpr int CLIENT_HEIGHT = 294;

inline void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

struct BenchHost : TabHost {
    HWND window = nullptr;
    HWND HostWindow() const override { return window; }
    SIZE ClientSize() const override { return {CLIENT_WIDTH, CLIENT_HEIGHT}; }
    bool AutoScrollOn() const override { return true; }
    void FocusInput() override {}
    void RefreshMenus() override {}

    // Registers the viewer's classes and the host's and opens the window; false when that fails.
    bool Open() {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        if (!InitHTMLControl(instance)) return false;
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = L"ZeltoBenchHost";
        RegisterClassW(&windowClass);
        ChooseDevice(true);
        window = CreateWindowExW(0, L"ZeltoBenchHost", L"bench", WS_POPUP | WS_VISIBLE, 0, 0, CLIENT_WIDTH,
                                 CLIENT_HEIGHT, nullptr, nullptr, instance, nullptr);
        return window != nullptr;
    }
};
