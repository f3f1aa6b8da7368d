#pragma once
#include <string>

#include "dialogs/modal_dialog.h"

// "Certificate": whether to accept a server certificate the system's check
// refused, with its fingerprint, over the whole screen; "Accept" and "Refuse"
// on the soft keys; Back and the title bar's OK refuse.
class CertificateDialog : public ModalDialog<CertificateDialog> {
public:
    // Shows the dialog modally over owner; true when the user accepted.
    // `fingerprint` is 64 hex digits.
    bool Run(HWND owner, const std::wstring& serverName, const std::wstring& fingerprint);

    static const Route MESSAGE_MAP[];

private:
    std::wstring question;
    bool accepted = false;

    LRESULT OnInitDialog(WPARAM, LPARAM);
    LRESULT OnCommand(WPARAM, LPARAM);
};
