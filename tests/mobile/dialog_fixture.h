#pragma once
// Modal dialogs from templates built in memory, run through the real dialog
// manager, with the dialog procedure given as a function. Header only.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

class DialogTemplate {
public:
    DialogTemplate(DWORD style, short cx, short cy, const wchar_t* caption) {
        Add<DWORD>(style | DS_SETFONT);
        Add<DWORD>(0);       // extended style
        Add<WORD>(0);        // control count, patched by Control()
        Add<short>(0);
        Add<short>(0);
        Add<short>(cx);
        Add<short>(cy);
        Add<WORD>(0);        // no menu
        Add<WORD>(0);        // default class
        AddText(caption);
        Add<WORD>(8);
        AddText(L"Tahoma");
    }

    DialogTemplate& Control(const wchar_t* className, WORD id, DWORD style, short x, short y, short cx, short cy,
                            const wchar_t* text = L"") {
        Align(4);
        Add<DWORD>(style | WS_CHILD | WS_VISIBLE);
        Add<DWORD>(0);
        Add<short>(x);
        Add<short>(y);
        Add<short>(cx);
        Add<short>(cy);
        Add<WORD>(id);
        AddText(className);
        AddText(text);
        Add<WORD>(0);  // no creation data
        ++reinterpret_cast<WORD*>(bytes_.data())[4];
        return *this;
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    template <typename T>
    void Add(T value) {
        const char* raw = reinterpret_cast<const char*>(&value);
        bytes_.insert(bytes_.end(), raw, raw + sizeof(T));
    }
    void AddText(const wchar_t* text) {
        do Add<wchar_t>(*text);
        while (*text++);
    }
    void Align(size_t to) {
        while (bytes_.size() % to) bytes_.push_back(0);
    }
    std::vector<char> bytes_;
};

using DialogHandler = std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>;

namespace dialog_fixture_detail {
constexpr UINT_PTR SAFETY_TIMER = 0x5AFE;
inline INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetTimer(dialog, SAFETY_TIMER, 5000, nullptr);
    }
    if (message == WM_TIMER && wParam == SAFETY_TIMER) {
        EndDialog(dialog, -2);
        return TRUE;
    }
    auto* handler = reinterpret_cast<DialogHandler*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return handler ? (*handler)(dialog, message, wParam, lParam) : FALSE;
}
}  // namespace dialog_fixture_detail

// Runs the dialog modally; returns its result, or -2 when it was still open
// after 5 seconds.
inline INT_PTR RunDialog(const DialogTemplate& dialogTemplate, HWND owner, DialogHandler handler) {
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.get(), owner,
                                   dialog_fixture_detail::Procedure, reinterpret_cast<LPARAM>(&handler));
}
