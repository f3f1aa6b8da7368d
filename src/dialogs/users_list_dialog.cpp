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

// Fills the list with its drawing off and its storage taken at once, before
// the device prepares the dialog's controls: a prepared control takes every
// message through its subclass chain, which costs a round trip to the window
// server per message under Wine; name by name, a channel of 20 000 froze the
// window for seconds.
void FillList(HWND list, const std::vector<std::wstring>& names) {
    size_t characters = 0;
    for (const std::wstring& name : names) characters += name.size() + 1;
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_INITSTORAGE, names.size(), characters * sizeof(wchar_t));
    for (const std::wstring& name : names)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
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
    HWND list = Item(IDC_USERS);
    FillList(list, *names);
    if (!PrepareForDevice(IDR_PASTE_CLOSE_BAR, IDR_PASTE_CLOSE_BAR)) return TRUE;
    FillClient(list);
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
