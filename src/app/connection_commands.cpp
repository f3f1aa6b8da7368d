// The commands that start, stop and leave: Connect, Disconnect, Close Current
// Tab and Quit.
#include "app/main_frame.h"
#include "base/code_page.h"
#include "base/string_table.h"
#include "dialogs/certificate_dialog.h"
#include "presentation/line_formatter.h"
#include "resources/resource_ids.h"

namespace {

constexpr char QUIT_MESSAGE[] = "Zelto - bye bye!";

}  // namespace

void MainFrame::ConnectToServer(UINT) {
    control.ConnectRequested();
    UpdateMenus();
}

// Ends the connection (or the attempt) without a reconnect.
void MainFrame::DisconnectFromServer(UINT) {
    control.UserDisconnected();
    UpdateMenus();
    tabs.AppendLine(SYSTEM_TAB, LineFormatter::FormatSysLine(LoadText(IDS_DISCONNECTED)));
}

// Leaves the selected channel (the tab closes with the server's PART) or
// closes the selected query tab; "System" stays.
void MainFrame::CloseCurrentTab(UINT) {
    std::wstring name = tabs.ActiveTabName();
    if (name.empty() || name == SYSTEM_TAB) return;
    if (control.IsConnected() && name[0] == L'#' && !tabs.IsKicked(name)) {
        // The tab closes when the server confirms the PART.
        connection.SendPart(ToNarrow(name, preferences.settings.CodePage).c_str());
        return;
    }
    tabs.RemoveTab(name);
    tabs.SelectTab(0);
}

// Says goodbye to the server, stops the connection thread and closes the window.
void MainFrame::QuitProgram(UINT) {
    control.Quit(QUIT_MESSAGE);
    DestroyWindow(window);
}

// Asked once the refusal has been delivered, so the connection thread is not
// held while the user reads.
void MainFrame::AskToAcceptCertificate() { PostMessageW(window, WM_COMMAND, ID_ACCEPT_CERTIFICATE, 0); }

// Accept makes the refused certificate the pin of the active server's preset
// and connects again; Refuse leaves the connection down.
void MainFrame::AcceptCertificate(UINT) {
    // Preferences would put its own pin back at OK or Cancel: asked once it is closed.
    if (preferences.window) return;
    std::wstring fingerprint;
    fingerprint.swap(context.refusedCertificate);
    if (fingerprint.empty()) return;
    Settings& settings = preferences.settings;
    if (!CertificateDialog().Run(window, settings.Server, fingerprint)) {
        tabs.AppendLine(SYSTEM_TAB, LineFormatter::FormatSysLine(LoadText(IDS_CERT_NOT_ACCEPTED)));
        return;
    }
    settings.pinCertificate(fingerprint);
    tabs.AppendLine(SYSTEM_TAB, LineFormatter::FormatSysLine(LoadText(IDS_CERT_PINNED)));
    ConnectToServer(ID_CONNECT);
}
