/*
 * Device-side helpers behind ModalDialog. They make a dialog full screen with its soft-key bar,
 * choose resource IDs by device family, and pass a Back key the dialog has taken on to the focused
 * control.
 */
#include "dialogs/modal_dialog.h"

#include "base/device_layout.h"
#include "mobile/dialog_services.h"
#include "mobile/shell_services.h"
#include "mobile/soft_key_bar.h"

bool PrepareDialogForDevice(HWND dialog, int barId, BackKey back) {
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_SIZEDLGFULLSCREEN};
    SHInitDialog(&init);
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = dialog;
    bar.nToolBarId = barId;
    bar.hInstRes = GetModuleHandleW(nullptr);
    // The dialog is already full screen here even when the bar fails.
    if (!SHCreateMenuBar(&bar)) return false;
    if (Device().isSmartphone && back == BackKey::ToFocusedControl) {
        const DWORD options = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
        // Only on Smartphone, and only when asked: the bar then sends Back to the dialog as
        // WM_HOTKEY instead of acting on it.
        SendMessageW(bar.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK, MAKELPARAM(options, options));
    }
    return true;
}

int PickForFamily(int smartphoneChoice, int pocketPcChoice) {
    // Device() is asked on each call, so every choice follows the running family.
    return Device().isSmartphone ? smartphoneChoice : pocketPcChoice;
}

void HandBackKeyToFocus(WPARAM wParam, LPARAM lParam) {
    SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
}
