#pragma once
// Drives a modal dialog with real window messages: the dialog runs on the test
// thread while a second thread finds it and sends it messages, each of which
// the dialog's own modal loop handles.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace dialog_driver {

// The enabled dialog window (class "#32770") that the thread shows, or null.
inline HWND FindThreadDialog(DWORD thread) {
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (std::wstring(className) != L"#32770" || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

inline HWND WaitForDialog(DWORD thread, HWND other = nullptr) {
    for (int i = 0; i < 500; ++i) {
        HWND dialog = FindThreadDialog(thread);
        if (dialog && dialog != other) return dialog;
        Sleep(10);
    }
    return nullptr;
}

// The visible popup menu (class "#32768") that the thread tracks, waited for.
inline HWND WaitForPopupMenu(DWORD thread) {
    for (int i = 0; i < 300; ++i) {
        for (HWND menu = FindWindowW(L"#32768", nullptr); menu; menu = FindWindowExW(nullptr, menu, L"#32768", nullptr))
            if (IsWindowVisible(menu) && GetWindowThreadProcessId(menu, nullptr) == thread) return menu;
        Sleep(10);
    }
    return nullptr;
}

// Posts a key press (down and up) to a window of another thread.
inline void PressKey(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

inline bool WaitUntilGone(HWND window) {
    for (int i = 0; i < 300 && IsWindow(window); ++i) Sleep(10);
    return !IsWindow(window);
}

struct Outcome {
    INT_PTR result = -2;
    bool appeared = false;        // the dialog was found and the script ran
    bool closedByItself = false;  // it was gone when the script ended (no rescue)
};

// Runs show() on this thread; script(dialog) runs on a second thread once the
// dialog is up. A dialog the script leaves open is closed by force so that a
// failing test cannot hang, and the outcome says so.
inline Outcome Drive(const std::function<INT_PTR()>& show, const std::function<void(HWND)>& script) {
    Outcome outcome;
    DWORD thread = GetCurrentThreadId();
    std::thread driver([&] {
        HWND dialog = WaitForDialog(thread);
        if (!dialog) return;
        outcome.appeared = true;
        script(dialog);
        outcome.closedByItself = WaitUntilGone(dialog);
        // The modal loop ends on WM_QUIT and posts it again; removed below.
        if (!outcome.closedByItself) PostThreadMessageW(thread, WM_QUIT, 0, 0);
    });
    outcome.result = show();
    driver.join();
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    return outcome;
}

// Text of a window or control of another thread.
inline std::wstring Text(HWND window) {
    wchar_t text[1024] = {};
    SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

inline std::wstring ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

inline void SetItemText(HWND dialog, int id, const std::wstring& text) {
    SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

inline void Command(HWND dialog, int id) { SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

}  // namespace dialog_driver
