// The commands that open a dialog over the main window. Each dialog is modal;
// its result is not used.
#include "app/dialog_commands.h"

#include <string>
#include <vector>

#include "app/code_page.h"
#include "app/main_frame.h"
#include "dialogs/about_dialog.h"
#include "dialogs/traffic_dialog.h"
#include "dialogs/users_list_dialog.h"

void EditPreferences(MainFrame& frame) {
    Settings& settings = frame.preferences.settings;
    std::wstring previousNick = settings.Nick;
    frame.preferences.Run(frame.window);
    if (frame.serverConnected && settings.Nick != previousNick) {
        // The server decides: the nick in use changes when it confirms the NICK.
        std::string wanted = ToNarrow(settings.Nick, settings.CodePage);
        {
            auto lock = settings.lockConnectionFields();
            settings.Nick = previousNick;
        }
        frame.connection.SendNick(wanted.c_str());
    }
    frame.connection.Attach(frame.window, WM_IRC_EVENT, settings.CodePage);
}

void ShowUsersList(MainFrame& frame) {
    std::wstring tab = frame.tabs.ActiveTabName();
    if (tab.empty() || tab == SYSTEM_TAB) return;
    unsigned codePage = frame.preferences.settings.CodePage;
    std::vector<std::wstring> names = frame.connection.MembersOfChannel(ToNarrow(tab, codePage).c_str(), codePage);
    UsersListDialog().Run(frame.window, names, frame.inputEdit);
}

void SelectMacros(MainFrame& frame) {
    frame.macros.pasteTarget = frame.inputEdit;
    frame.macros.Run(frame.window);
}

void ShowAbout(MainFrame& frame) { AboutDialog().Run(frame.window); }

void ShowTrafficCounter(MainFrame& frame) { TrafficDialog().Run(frame.window); }
