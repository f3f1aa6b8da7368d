#pragma once
// What every dialog test needs: the common controls, an owner window with an
// input line, and the device family under test.
#include <windows.h>
#include <commctrl.h>

#include "base/device_layout.h"
#include "dialog_driver.h"

struct DialogHost {
    HWND owner = nullptr;
    HWND input = nullptr;

    DialogHost() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        input = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 270, 240, 20, owner,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~DialogHost() { DestroyWindow(owner); }
    DialogHost(const DialogHost&) = delete;
    DialogHost& operator=(const DialogHost&) = delete;

    std::wstring InputText() const { return dialog_driver::Text(input); }
    void SetInput(const std::wstring& text, int selectionStart, int selectionEnd) {
        SetWindowTextW(input, text.c_str());
        SendMessageW(input, EM_SETSEL, selectionStart, selectionEnd);
    }
};

// Runs body once per device family, with that family chosen.
template <typename Body>
void ForEachFamily(Body body) {
    for (bool smartphone : {true, false}) {
        ChooseDevice(smartphone);
        body(smartphone);
    }
    ChooseDevice(true);
}

// Chooses another entry of a one-line list as the spinner does.
inline void Choose(HWND dialog, int list, int index) {
    HWND control = GetDlgItem(dialog, list);
    SendMessageW(control, LB_SETCURSEL, index, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
}

// The window with the keyboard focus on the dialog's thread.
inline HWND FocusOf(HWND dialog) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info);
    return info.hwndFocus;
}

// While it lives, no soft-key bar can be created on this thread (the system
// refuses the bar's window), as on a device short of resources.
class RefusedSoftKeyBars {
public:
    RefusedSoftKeyBars() : hook(SetWindowsHookExW(WH_CBT, Refuse, nullptr, GetCurrentThreadId())) {}
    ~RefusedSoftKeyBars() { UnhookWindowsHookEx(hook); }
    RefusedSoftKeyBars(const RefusedSoftKeyBars&) = delete;
    RefusedSoftKeyBars& operator=(const RefusedSoftKeyBars&) = delete;

private:
    static LRESULT CALLBACK Refuse(int code, WPARAM window, LPARAM details) {
        if (code == HCBT_CREATEWND) {
            const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(details)->lpcs;
            if (!IS_INTRESOURCE(create.lpszClass) && wcscmp(create.lpszClass, L"ZeltoSoftKeyBar") == 0) return 1;
        }
        return CallNextHookEx(nullptr, code, window, details);
    }

    HHOOK hook;
};
