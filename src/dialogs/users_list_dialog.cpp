#include "dialogs/users_list_dialog.h"

#include "dialog_ids.h"
#include "resource_ids.h"

namespace {

std::wstring ListBoxText(HWND list, int index) {
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    length = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length == LB_ERR ? 0 : static_cast<size_t>(length));
    return text;
}

}  // namespace

const UsersListDialog::Route UsersListDialog::MESSAGE_MAP[] = {
    {WM_INITDIALOG, &UsersListDialog::OnInitDialog},
    {WM_COMMAND, &UsersListDialog::OnCommand},
};

INT_PTR UsersListDialog::Run(HWND owner, const std::vector<std::wstring>& shownNames, HWND inputLine) {
    names = &shownNames;
    input = inputLine;
    INT_PTR result = RunModal(owner, IDD_USERS_LIST_SP, IDD_USERS_LIST_PPC);
    names = nullptr;
    return result;
}

LRESULT UsersListDialog::OnCommand(WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
    case IDOK:
    case ID_PASTE: OnPaste(); break;
    case IDCANCEL:
    case ID_CLOSE: Close(); break;
    }
    return 0;
}

LRESULT UsersListDialog::OnInitDialog(WPARAM, LPARAM) {
    if (!PrepareForDevice(IDR_PASTE_CLOSE_BAR, IDR_PASTE_CLOSE_BAR)) return TRUE;
    HWND list = Item(IDC_USERS);
    FillClient(list);
    for (const std::wstring& name : *names)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    SetFocus(list);
    return FALSE;  // the focus is set
}

void UsersListDialog::OnPaste() {
    HWND list = Item(IDC_USERS);
    LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR) {
        std::wstring name = ListBoxText(list, static_cast<int>(selected));
        SendMessageW(input, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(name.c_str()));
    }
    Close();
}
