#pragma once
// Modal dialogs from templates built in memory (base/dialog_template.h), run
// through the real dialog manager, with the dialog procedure given as a
// function. Header only.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "base/dialog_template.h"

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
