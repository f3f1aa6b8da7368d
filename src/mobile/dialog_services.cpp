#include "mobile/dialog_services.h"

BOOL SHInitDialog(SHINITDLGINFO* info) {
    return info && IsWindow(info->hDlg);
}

BOOL SHDoneButton(HWND, DWORD) {
    return FALSE;
}

void ResetDialogScroll(HWND) {}
