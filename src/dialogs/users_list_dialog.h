#pragma once
#include <string>
#include <vector>

#include "dialogs/modal_dialog.h"

// "Users List": the nicknames of a channel, sorted, one of which can be pasted
// into the input line.
class UsersListDialog : public ModalDialog<UsersListDialog> {
public:
    // Shows names (in any order; the list sorts them) modally over owner.
    // "Paste" or OK replaces the selection of input by the chosen name (at the
    // caret when nothing is selected) and closes; "Close" or Cancel closes.
    // The names must live until Run returns. Returns 0.
    INT_PTR Run(HWND owner, const std::vector<std::wstring>& names, HWND input);

    static const Route MESSAGE_MAP[];

private:
    const std::vector<std::wstring>* names = nullptr;
    HWND input = nullptr;

    LRESULT OnInitDialog(WPARAM, LPARAM);
    LRESULT OnCommand(WPARAM, LPARAM);
    void OnPaste();
};
