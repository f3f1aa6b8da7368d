#pragma once
// What the event presenters and the input line work with: the tab set, the
// connection's protocol side (sending, the member list, the own nick), the
// settings, the connection's life, the menus and the nick in use. The main
// window hands it out; tests build one around a stand-in window.
#include "chat/chat_tabs.h"
#include "irc/connection_control.h"
#include "irc/core/irc_session.h"
#include "settings/settings.h"

// The soft-key menus follow the program's state: a change asks for a refresh.
class MenuRefresh {
public:
    virtual void UpdateMenus() = 0;
    virtual void UpdateLastMessagesMenu() = 0;

protected:
    ~MenuRefresh() = default;
};

struct PresenterContext {
    ChatTabs& tabs;
    IrcSession& session;
    Settings& settings;
    ConnectionControl& control;
    MenuRefresh& menus;
    // The nick the server welcomed us with, then each of our own confirmed
    // nick changes; empty before the first welcome. It may differ from
    // settings.Nick, which stays the nick the user chose (the server may have
    // welcomed us under an alternative to a refused one). Window thread only.
    std::wstring nickInUse;
};
