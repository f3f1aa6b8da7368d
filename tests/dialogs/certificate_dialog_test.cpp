/*
 * Drives the certificate question in both families with each of four command ids. It checks that
 * only IDYES makes Run return true, and that the fingerprint is shown in groups in a text that
 * spans the full client width. Run's bool leaves the lambda through a captured variable, because
 * Drive expects an INT_PTR result.
 */
#include <doctest/doctest.h>

#include "dialog_fixture.h"
#include "dialog_ids.h"
#include "dialogs/certificate_dialog.h"

using namespace dialog_driver;

TEST_CASE("Certificate shows the server and a wrappable fingerprint; only the Accept key accepts") {
    DialogHost host;
    const std::wstring digits = L"0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    ForEachFamily([&](bool smartphone) {
        for (int closer : {IDYES, IDNO, IDOK, IDCANCEL}) {
            CAPTURE(smartphone);
            CAPTURE(closer);
            CertificateDialog dialog;
            std::wstring caption, question;
            RECT text{}, client{};
            // Starts true, so for the three refusing ids the check passes only if Run really
            // returned false.
            bool accepted = true;
            Outcome outcome = Drive(
                [&] {
                    accepted = dialog.Run(host.owner, L"irc.example", digits);
                    return INT_PTR{0};
                },
                                    [&](HWND window) {
                                        caption = Text(window);
                                        question = ItemText(window, IDC_CERT_QUESTION);
                                        GetWindowRect(GetDlgItem(window, IDC_CERT_QUESTION), &text);
                                        GetClientRect(window, &client);
                                        Command(window, closer);
                                    });
            CHECK(outcome.closedByItself);
            CHECK(accepted == (closer == IDYES));
            CHECK(caption == L"Certificate");
            CHECK(question.find(L"The certificate of irc.example could not be verified") == 0);
            // The 64 digits should appear paired with colons, eight pairs to a group and groups
            // split by spaces, which gives the text places to wrap.
            CHECK(question.find(L"01:23:45:67:89:AB:CD:EF 01:23:45:67:89:AB:CD:EF 01:23") != std::wstring::npos);
            CHECK(text.right - text.left == client.right);  // the text has the whole width to wrap in
        }
    });
}
