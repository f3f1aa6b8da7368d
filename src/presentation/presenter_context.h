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

// A question an event raises is asked once the event has been delivered: a
// modal question inside the delivery would hold the connection thread.
class UserQuestions {
public:
    // Whether to accept the server certificate in PresenterContext::refusedCertificate.
    virtual void AskToAcceptCertificate() = 0;

protected:
    ~UserQuestions() = default;
};

struct PresenterContext {
    ChatTabs& tabs;
    IrcSession& session;
    Settings& settings;
    ConnectionControl& control;
    MenuRefresh& menus;
    UserQuestions& questions;
    // The nick the server welcomed us with, then each of our own confirmed
    // nick changes; empty before the first welcome. It may differ from
    // settings.Nick, which stays the nick the user chose (the server may have
    // welcomed us under an alternative to a refused one). Window thread only.
    std::wstring nickInUse;
    // The fingerprint of the server certificate the last attempt refused,
    // until the user has answered whether to accept it. Window thread only.
    std::wstring refusedCertificate;
};
