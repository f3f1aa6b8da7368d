// The commands that start, stop and leave: Connect, Disconnect, Close Current
// Tab and Quit.
#include "app/connection_commands.h"

#include "app/code_page.h"
#include "app/main_frame.h"
#include "app/string_table.h"
#include "presentation/line_formatter.h"
#include "resources/resource_ids.h"

namespace {

constexpr char QUIT_MESSAGE[] = "Zelto - bye bye!";

}  // namespace

void ConnectToServer(MainFrame& frame) {
    frame.connecting = 1;
    SetEvent(frame.wakeEvent.get());
    frame.UpdateMenus();
}

void DisconnectFromServer(MainFrame& frame) {
    if (frame.serverConnected || frame.connecting) {
        frame.userDisconnect = 1;
        frame.connection.Disconnect();
        frame.serverConnected = 0;
        frame.connecting = 0;
        KillTimer(frame.window, RECONNECT_TIMER);
    }
    frame.UpdateMenus();
    frame.tabs.AppendLine(SYSTEM_TAB, LineFormatter::FormatSysLine(LoadText(IDS_DISCONNECTED)));
}

void CloseCurrentTab(MainFrame& frame) {
    std::wstring name = frame.tabs.ActiveTabName();
    if (name.empty() || name == SYSTEM_TAB) return;
    if (frame.serverConnected && name[0] == L'#' && !frame.tabs.IsKicked(name)) {
        // The tab closes when the server confirms the PART.
        frame.connection.SendPart(ToNarrow(name, frame.preferences.settings.CodePage).c_str());
        return;
    }
    frame.tabs.RemoveTab(name);
    frame.tabs.SelectTab(0);
}

void QuitProgram(MainFrame& frame) {
    frame.stopRequested = 1;
    frame.connection.SendQuit(QUIT_MESSAGE);
    frame.connection.Disconnect();
    SetEvent(frame.wakeEvent.get());
    // Sent messages are still handled meanwhile, so a thread that is handing
    // an event to the window can finish; it is ended forcibly after 10 s.
    frame.WaitForConnectionThread();
    frame.ReleaseDataConnection();
    DestroyWindow(frame.window);
}
