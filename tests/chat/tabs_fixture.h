#pragma once
// A stand-in main window for the tab set: a MainFrame object whose window is a
// plain top-level window with an input edit; its scroll timer does what the
// main window's does. Shared by the chat tests.
#include <windows.h>

#include <string>

#include "app/layout_values.h"
#include "app/main_frame.h"
#include "chat/viewer_probe.h"

class TabsHost {
public:
    explicit TabsHost(int width = 240, int height = 294) {
        clientWidth = width;
        clientHeight = height;
        inputHeight = 20;
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &TabsHost::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZeltoChatTestHost";
        RegisterClassW(&windowClass);
        frame.window = CreateWindowExW(0, L"ZeltoChatTestHost", L"host", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                       nullptr, nullptr, GetModuleHandleW(nullptr), this);
        frame.inputEdit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, height - inputHeight,
                                          width, inputHeight, frame.window, nullptr, GetModuleHandleW(nullptr), nullptr);
        tabs.CreateStrip(frame.window, 345);
    }
    ~TabsHost() {
        tabs.DestroyViews();
        DestroyWindow(frame.window);
        frame.window = nullptr;
    }
    TabsHost(const TabsHost&) = delete;
    TabsHost& operator=(const TabsHost&) = delete;

    void AddTabs(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) tabs.AddTab(name);
    }
    // Runs the message loop until the scroll timer fired once (or 3 s passed).
    bool WaitForScrollTimer() {
        int before = scrollTimerFired;
        DWORD end = GetTickCount() + 3000;
        while (scrollTimerFired == before && GetTickCount() < end) {
            PumpMessages();
            Sleep(10);
        }
        PumpMessages();
        return scrollTimerFired > before;
    }

    MainFrame frame;
    ChatTabs& tabs = frame.tabs;
    int scrollTimerFired = 0;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<TabsHost*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_TIMER && wParam == SCROLL_TIMER) {
            KillTimer(window, SCROLL_TIMER);
            ++self->scrollTimerFired;
            self->tabs.ScrollActiveTab();
            return 0;
        }
        if (self && message == WM_LBUTTONDOWN) {
            self->tabs.StripClick(static_cast<short>(LOWORD(lParam)));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
