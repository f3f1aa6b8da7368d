/*
 * Hosts a ChatTabs set in a real top-level window for tests, implementing TabHost with a fixed
 * size and with fields that a test can set or inspect. The constructor registers the class and
 * creates the window with this as its creation parameter. It then adds an input edit along the
 * bottom and builds the strip. Procedure recovers the object from GWLP_USERDATA and offers each
 * message to onMessage before it passes left-button taps to the strip.
 */
#pragma once
// A stand-in for the main window as the tab set's host: a plain top-level
// window with an input edit at the bottom. Taps on it go to the strip; other
// messages can be taken by `onMessage` first.
#include <windows.h>

#include <functional>

#include "base/device_layout.h"
#include "chat/chat_tabs.h"

class TabHostWindow : public TabHost {
public:
    explicit TabHostWindow(int width = 240, int height = 294) : width(width), height(height) {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &TabHostWindow::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZeltoTestTabHost";
        // For every host after the first, RegisterClassW fails because the class already exists,
        // and creation uses the class already registered.
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, L"ZeltoTestTabHost", L"host", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), this);
        int inputHeight = Device().inputHeight;
        inputEdit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, height - inputHeight, width,
                                    inputHeight, window, nullptr, GetModuleHandleW(nullptr), nullptr);
        tabs.CreateStrip(window, 345);
    }
    virtual ~TabHostWindow() {
        // The views go first, while the host window still exists.
        tabs.DestroyViews();
        DestroyWindow(window);
    }
    TabHostWindow(const TabHostWindow&) = delete;
    TabHostWindow& operator=(const TabHostWindow&) = delete;

    HWND HostWindow() const override { return window; }
    SIZE ClientSize() const override { return {width, height}; }
    bool AutoScrollOn() const override { return autoScroll; }
    void FocusInput() override { SetFocus(inputEdit); }
    void RefreshMenus() override { ++menuRefreshes; }

    void AddTabs(std::initializer_list<const wchar_t*> names) {
        for (const wchar_t* name : names) tabs.AddTab(name);
    }
    static void PumpMessages() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    int width;
    int height;
    HWND window = nullptr;
    HWND inputEdit = nullptr;
    bool autoScroll = true;
    int menuRefreshes = 0;
    // tabs is built before the constructor body runs, so window and inputEdit are still null until
    // CreateStrip is called.
    ChatTabs tabs{*this};
    std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)> onMessage;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // WM_NCCREATE arrives before CreateWindowExW returns, so the pointer is stored then; any
        // message before it goes to DefWindowProcW.
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<TabHostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!self) return DefWindowProcW(window, message, wParam, lParam);
        if (self->onMessage && self->onMessage(message, wParam, lParam)) return 0;
        if (message == WM_LBUTTONDOWN) {
            // The x coordinate is read as a signed short, so a tap left of the client area keeps
            // its negative value.
            self->tabs.StripClick(static_cast<short>(LOWORD(lParam)));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
