// The commands that start, stop and leave: Connect, Disconnect, Close Current
// Tab and Quit.
#include "app/main_frame.h"
#include "base/code_page.h"
#include "base/string_table.h"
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
