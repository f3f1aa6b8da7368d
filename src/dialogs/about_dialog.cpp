#include "dialogs/about_dialog.h"

#include "dialog_ids.h"
#include "resource_ids.h"

INT_PTR AboutDialog::Run(HWND owner) {
    return RunModal(owner, IDD_ABOUT_SP, IDD_ABOUT_PPC);
}

INT_PTR AboutDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) OnClose();
        return TRUE;
    }
    return FALSE;
}

INT_PTR AboutDialog::OnInitDialog() {
    if (!PrepareForDevice(IDR_ABOUT_BAR, IDR_ABOUT_BAR)) return TRUE;
    icon.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ZELTO),
                                             IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    SendMessageW(Item(IDC_ABOUT_ICON), STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
    return TRUE;
}

void AboutDialog::OnClose() {
    SendMessageW(Item(IDC_ABOUT_ICON), STM_SETICON, 0, 0);
    icon.reset();
    Close();
}
