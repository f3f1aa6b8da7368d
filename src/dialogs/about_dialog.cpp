/*
 * Shows the About dialog modally with the program's icon in its icon control. The icon is loaded
 * at WM_INITDIALOG and released when OK or Cancel closes the dialog.
 */
#include "dialogs/about_dialog.h"

#include "dialog_ids.h"
#include "resource_ids.h"

const AboutDialog::Route AboutDialog::MESSAGE_MAP[] = {
    {WM_INITDIALOG, &AboutDialog::OnInitDialog},
    {WM_COMMAND, &AboutDialog::OnCommand},
};

INT_PTR AboutDialog::Run(HWND owner) {
    return RunModal(owner, IDD_ABOUT_SP, IDD_ABOUT_PPC);
}

LRESULT AboutDialog::OnInitDialog(WPARAM, LPARAM) {
    // Without the soft-key bar the icon is never loaded. TRUE still lets the system give the
    // default focus.
    if (!PrepareForDevice(IDR_ABOUT_BAR, IDR_ABOUT_BAR)) return TRUE;
    icon.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ZELTO),
                                             IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    SendMessageW(Item(IDC_ABOUT_ICON), STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
    return TRUE;
}

LRESULT AboutDialog::OnCommand(WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return 0;
    // The control is emptied before the icon is freed, so it never holds a destroyed handle.
    SendMessageW(Item(IDC_ABOUT_ICON), STM_SETICON, 0, 0);
    icon.reset();
    Close();
    return 0;
}
