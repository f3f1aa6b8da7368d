/*
 * Asks modally whether to accept a server certificate. Run builds the question text before showing
 * the dialog, OnInitDialog spreads it over the whole client area, and OnCommand records the answer
 * in accepted. Run returns that answer once the dialog has closed.
 */
#include "dialogs/certificate_dialog.h"

#include "base/string_table.h"
#include "dialog_ids.h"
#include "resource_ids.h"
#include "settings/certificate_pin.h"

const CertificateDialog::Route CertificateDialog::MESSAGE_MAP[] = {
    {WM_INITDIALOG, &CertificateDialog::OnInitDialog},
    {WM_COMMAND, &CertificateDialog::OnCommand},
};

bool CertificateDialog::Run(HWND owner, const std::wstring& serverName, const std::wstring& fingerprint) {
    // The text is built before RunModal because OnInitDialog only copies it into the control.
    question = FormatText(IDS_ACCEPT_CERT_QUESTION, serverName, ReadableFingerprint(fingerprint, 8));
    // Reset on each run so that an earlier Accept, or a dialog that cannot be shown, never answers
    // yes.
    accepted = false;
    RunModal(owner, IDD_CERTIFICATE_SP, IDD_CERTIFICATE_PPC);
    return accepted;
}

LRESULT CertificateDialog::OnInitDialog(WPARAM, LPARAM) {
    if (!PrepareForDevice(IDR_ACCEPT_REFUSE_BAR, IDR_ACCEPT_REFUSE_BAR)) return TRUE;
    HWND text = Item(IDC_CERT_QUESTION);
    FillClient(text);
    SetWindowTextW(text, question.c_str());
    return TRUE;
}

LRESULT CertificateDialog::OnCommand(WPARAM wParam, LPARAM) {
    // Only the Accept key accepts: the title bar's OK and Back refuse.
    WORD command = LOWORD(wParam);
    // Any other command is ignored and leaves the dialog open.
    if (command != IDYES && command != IDNO && command != IDOK && command != IDCANCEL) return 0;
    accepted = command == IDYES;
    Close();
    return 0;
}
