// The commands that open a dialog over the main window. Each dialog is modal;
// its result is not used.
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "base/code_page.h"
#include "dialogs/about_dialog.h"
#include "dialogs/traffic_dialog.h"
#include "dialogs/users_list_dialog.h"
#include "irc/member_names.h"

// A nick changed while connected is asked of the server instead of taken at once.
void MainFrame::EditPreferences(UINT) {
    Settings& settings = preferences.settings;
    preferences.Run(window);
    // The server may have changed the nick while the dialog was open.
    const std::wstring& previousNick = preferences.NickInUse();
    if (control.IsConnected() && settings.Nick != previousNick) {
        // The server decides: the nick in use changes when it confirms the NICK.
        std::string wanted = ToNarrow(settings.Nick, settings.CodePage);
        {
            auto lock = settings.lockConnectionFields();
            settings.Nick = previousNick;
        }
        connection.SendNick(wanted.c_str());
    }
    connection.Attach(window, WM_IRC_EVENT, settings.CodePage);
}

// The nicks on the selected channel; a chosen one is pasted into the input line.
void MainFrame::ShowUsersList(UINT) {
    std::wstring tab = tabs.ActiveTabName();
    if (tab.empty() || tab == SYSTEM_TAB) return;
    unsigned codePage = preferences.settings.CodePage;
    std::vector<std::wstring> names = MembersOfChannel(connection, ToNarrow(tab, codePage).c_str(), codePage);
    UsersListDialog().Run(window, names, inputEdit);
}

// The macros; a chosen one is pasted into the input line.
void MainFrame::SelectMacros(UINT) {
    macros.pasteTarget = inputEdit;
    macros.Run(window);
}

void MainFrame::ShowAbout(UINT) { AboutDialog().Run(window); }

void MainFrame::ShowTrafficCounter(UINT) { TrafficDialog().Run(window); }
