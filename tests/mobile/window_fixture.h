#pragma once
// A top-level owner window with an input edit, recording what reaches it, and
// a real message loop to run for a while. Header only: shared by the device
// layer's tests.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "mobile/soft_key_layout.h"

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class OwnerWindow {
public:
    OwnerWindow() {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &OwnerWindow::Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = L"ZeltoTestOwner";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, L"ZeltoTestOwner", L"Owner", WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), this);
        edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 200, 200, 20,
                               window, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(window);
        SetFocus(edit);
    }
    ~OwnerWindow() {
        if (IsWindow(window)) DestroyWindow(window);
    }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

    std::vector<RecordedMessage> Received(UINT message) const {
        std::vector<RecordedMessage> found;
        for (const RecordedMessage& m : received)
            if (m.message == message) found.push_back(m);
        return found;
    }
    // The command numbers received from menus and keys (not the controls'
    // notifications), in order, separated by spaces.
    std::string Commands() const {
        std::string commands;
        for (const RecordedMessage& m : Received(WM_COMMAND))
            if (m.lParam == 0) commands += (commands.empty() ? "" : " ") + std::to_string(LOWORD(m.wParam));
        return commands;
    }

    HWND window = nullptr;
    HWND edit = nullptr;
    std::vector<RecordedMessage> received;
    // Extra handling of WM_INITMENUPOPUP and WM_HOTKEY, set by a test.
    std::function<void(HMENU)> onMenuPopup;
    std::function<void(WPARAM, LPARAM)> onHotKey;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<OwnerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && (message == WM_COMMAND || message == WM_HOTKEY || message == WM_INITMENUPOPUP))
            self->received.push_back({message, wParam, lParam});
        if (self && message == WM_INITMENUPOPUP && self->onMenuPopup) self->onMenuPopup(reinterpret_cast<HMENU>(wParam));
        if (self && message == WM_HOTKEY && self->onHotKey) self->onHotKey(wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

// Runs a plain message loop (translate and dispatch) for the given time.
inline void PumpMessages(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        LONG left = static_cast<LONG>(end - GetTickCount());
        if (left <= 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
    }
}

inline void PostKey(HWND target, WPARAM key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

// A window's text in UTF-8 (readable in test failures).
inline std::string WindowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    char narrow[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

// A bar with an "OK" key (IDOK) on the left and a "Cancel" key (IDCANCEL) on the right.
inline HWND CreateOkCancelBar(HWND owner) {
    std::vector<SoftKey> keys(2);
    keys[0].label = L"OK";
    keys[0].command = IDOK;
    keys[1].label = L"Cancel";
    keys[1].command = IDCANCEL;
    return CreateSoftKeyBar(owner, keys, nullptr, true);
}
