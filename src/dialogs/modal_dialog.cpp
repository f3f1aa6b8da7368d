#include "dialogs/modal_dialog.h"

#include "base/device_layout.h"
#include "mobile/dialog_services.h"
#include "mobile/soft_key_bar.h"

INT_PTR ModalDialog::RunModal(HWND owner, int smartphoneLayout, int pocketPcLayout) {
    int layout = Device().isSmartphone ? smartphoneLayout : pocketPcLayout;
    INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(layout), owner,
                                     DialogProc, reinterpret_cast<LPARAM>(this));
    window = nullptr;
    menuBar = nullptr;
    return result;
}

INT_PTR CALLBACK ModalDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        reinterpret_cast<ModalDialog*>(lParam)->window = dialog;
    }
    auto* self = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self ? self->HandleMessage(message, wParam, lParam) : FALSE;
}

void ModalDialog::FillClient(HWND control) {
    RECT client;
    GetClientRect(window, &client);
    MoveWindow(control, 0, 0, client.right, client.bottom, TRUE);
}

bool ModalDialog::PrepareForDevice(int smartphoneBar, int pocketPcBar) {
    SHINITDLGINFO init{SHIDIM_FLAGS, window, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_SIZEDLGFULLSCREEN};
    SHInitDialog(&init);
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = window;
    bar.nToolBarId = Device().isSmartphone ? smartphoneBar : pocketPcBar;
    bar.hInstRes = GetModuleHandleW(nullptr);
    if (!SHCreateMenuBar(&bar)) return false;
    menuBar = bar.hwndMB;
    return true;
}

void ModalDialog::OverrideBackKey() {
    const DWORD options = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
    SendMessageW(menuBar, SHCMBM_OVERRIDEKEY, VK_TBACK, MAKELPARAM(options, options));
}
