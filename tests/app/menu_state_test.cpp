// The soft-key menus of the real main window follow the connection, the tabs,
// auto scroll and the sent lines.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "app/menu_layout.h"
#include "irc/connection_control.h"
#include "mobile/soft_key_bar.h"
#include "resources/resource_ids.h"
#include "support/loopback_irc_server.h"
#include "support/running_frame.h"
#include "support/refusing_port.h"

namespace {

// Reads the item's state through the frame's menu query and tests only the MF_GRAYED bit, so an
// item that is checked but has that bit clear counts as enabled.
bool Grayed(RunningFrame& window, UINT command) { return (window.MenuState(command) & MF_GRAYED) != 0; }

}  // namespace

// Before any connection only Connect is offered, and Close Tab is grayed while only the first tab
// exists.
TEST_CASE("Connect, Disconnect and Users List follow the connection") {
    LoopbackIrcServer server;
    RunningFrame window{FrameSettings{server.Port()}};
    CHECK_FALSE(Grayed(window, ID_CONNECT));
    CHECK(Grayed(window, ID_DISCONNECT));
    CHECK(Grayed(window, ID_USERS_LIST));
    CHECK(Grayed(window, ID_CLOSE_TAB));

    // Connect is grayed as soon as the command runs, before the loopback server has accepted
    // anything.
    window.Command(ID_CONNECT);
    CHECK(Grayed(window, ID_CONNECT));
    CHECK_FALSE(Grayed(window, ID_DISCONNECT));

    // Each wait pumps the window's messages so the connection code can run. The steps follow the
    // registration order: accept the socket, read lines until the USER line arrives, then send the
    // welcome that makes the client count as connected.
    REQUIRE(window.PumpUntil([&] { return server.Accept(0); }));
    std::string line;
    REQUIRE(window.PumpUntil([&] { return server.ReadLine(line, 0) && line.rfind("USER ", 0) == 0; }));
    server.Welcome("me");
    REQUIRE(window.PumpUntil([&] { return window->control.IsConnected(); }));
    CHECK(Grayed(window, ID_CONNECT));
    CHECK_FALSE(Grayed(window, ID_DISCONNECT));
    CHECK(Grayed(window, ID_USERS_LIST));  // on "System"
    // Users List follows the selected tab: it is grayed on the first tab and offered once a
    // channel tab is selected.
    window->tabs.AddTab(L"#chan");
    window->tabs.SelectTab(1);
    CHECK_FALSE(Grayed(window, ID_USERS_LIST));
    CHECK_FALSE(Grayed(window, ID_CLOSE_TAB));

    // After Disconnect the three items are back in their starting state, and the System tab
    // records the disconnection.
    window.Command(ID_DISCONNECT);
    CHECK_FALSE(Grayed(window, ID_CONNECT));
    CHECK(Grayed(window, ID_DISCONNECT));
    CHECK(Grayed(window, ID_USERS_LIST));
    CHECK(window.TabText(L"System").find(L"You are now disconnected from server") != std::wstring::npos);
}

// There are two tabs here. The 27-character name shows as its first 20 characters,
// "#a-channel-with-a-lo", and items with no tab read "<empty>" and are grayed.
TEST_CASE("Switch to Tab names the first five tabs, cut to 20 characters, and grays the others") {
    RunningFrame window;
    window->tabs.AddTab(L"#a-channel-with-a-long-name");
    window->tabs.SelectTab(1);
    CHECK(window.MenuText(ID_TAB1) == L"System");
    CHECK(window.MenuText(ID_TAB2) == L"#a-channel-with-a-lo");
    for (UINT command : {ID_TAB3, ID_TAB4, ID_TAB5}) {
        CHECK(window.MenuText(command) == L"<empty>");
        CHECK(Grayed(window, command));
    }
    // Five more tabs make seven in all. Item 5 then shows index 4, "#d", and all five items are
    // enabled even though tabs 5 and 6 have no item.
    for (const wchar_t* name : {L"#b", L"#c", L"#d", L"#e", L"#f"}) window->tabs.AddTab(name);
    window->tabs.SelectTab(6);
    CHECK(window.MenuText(ID_TAB5) == L"#d");
    for (UINT command : SWITCH_TAB_COMMANDS) CHECK_FALSE(Grayed(window, command));

    // ID_TAB4 selects the fourth tab, index 3, which is "#c": System, the long name, #b, #c.
    window.Command(ID_TAB4);
    CHECK(window->tabs.ActiveTabName() == L"#c");
}

// With no history, every Last Messages item reads "<empty>" and is grayed.
TEST_CASE("Last Messages shows the sent lines newest first and puts one back into the input") {
    RunningFrame window;
    for (UINT command : LAST_MESSAGE_COMMANDS) {
        CHECK(window.MenuText(command) == L"<empty>");
        CHECK(Grayed(window, command));
    }
    // Plain text on "System" is refused but still joins the history.
    for (const wchar_t* line : {L"first", L"second", L"third"}) window.Enter(line);
    // The items are newest first. After first, second and third, item 0 is "third" and item 2 is
    // "first", and items 3 onward stay empty and grayed.
    CHECK(window.MenuText(ID_LAST_MESSAGE0) == L"third");
    CHECK(window.MenuText(ID_LAST_MESSAGE2) == L"first");
    CHECK(Grayed(window, ID_LAST_MESSAGE3));
    CHECK(window.MenuText(ID_LAST_MESSAGE9) == L"<empty>");

    // The input is emptied first, so the check shows that the input afterwards holds exactly the
    // chosen line.
    window.Type(L"");
    window.Command(ID_LAST_MESSAGE2);
    CHECK(window.Input() == L"first");

    for (int line = 4; line <= 12; ++line) window.Enter(L"a line that is longer than twenty, " + std::to_wstring(line));
    CHECK(window.MenuText(ID_LAST_MESSAGE0) == L"a line that is longe");
    CHECK(window.MenuText(ID_LAST_MESSAGE9) == L"third");
    window.Command(ID_LAST_MESSAGE0);
    CHECK(window.Input() == L"a line that is longer than twenty, 12");
}

// Each case is checked in both menus: first as the tab name in item 2, then, after the tab is
// removed and System is selected again, as a sent line in Last Messages item 0.
TEST_CASE("an \"&\" in a tab name or a sent line shows as itself, not as a shortcut mark") {
    RunningFrame window;
    struct Case {
        const wchar_t* text;
        const wchar_t* menuText;  // as stored: a menu shows "&&" as one "&"
    };
    // Every "&" is doubled after the cut to 20 characters. "#nineteen-characte&-" is 20
    // characters, and its one "&" becomes "&&", giving 21 stored characters.
    const Case cases[] = {
        {L"#rock&roll", L"#rock&&roll"},
        {L"#&&", L"#&&&&"},
        {L"#nineteen-characte&-and-more", L"#nineteen-characte&&-"},  // cut to 20 first
    };
    for (const Case& c : cases) {
        CAPTURE(c.menuText);
        window->tabs.AddTab(c.text);
        window->tabs.SelectTab(1);
        CHECK(window.MenuText(ID_TAB2) == c.menuText);
        window->tabs.RemoveTab(c.text);
        window->tabs.SelectTab(0);
        window.Enter(c.text);
        CHECK(window.MenuText(ID_LAST_MESSAGE0) == c.menuText);
    }
}

namespace {

// These are globals because the timer callback has no context argument: the popup being tracked,
// and the state read from it.
HMENU openedPopup = nullptr;
UINT addToMacrosState = 0;

// Runs inside the modal menu loop that TrackPopupMenu enters. It kills its own one-shot timer,
// reads the item's state while the popup is still open, then calls EndMenu so TrackPopupMenu
// returns.
void CALLBACK ReadStateAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    addToMacrosState = GetMenuState(openedPopup, ID_ADD_TO_MACROS, MF_BYCOMMAND);
    EndMenu();
}

// Opens the "Commands" popup over the window and reads "Add to Macros" while it is open.
UINT AddToMacrosWhileOpen(RunningFrame& window) {
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(SHFindMenuBar(window->window), SHCMBM_GETMENU, 0, 0));
    openedPopup = GetSubMenu(menu, 0);
    addToMacrosState = 0xFFFF;
    // A timer with no window is delivered through the calling thread's message loop, which the
    // popup's modal loop dispatches, so the callback runs about 100 ms after the popup opens.
    SetTimer(nullptr, 0, 100, ReadStateAndClose);
    TrackPopupMenu(openedPopup, TPM_LEFTALIGN | TPM_BOTTOMALIGN, 0, 300, 0, window->window, nullptr);
    return addToMacrosState;
}

}  // namespace

// The state is read while the popup is actually shown: grayed with an empty input line, enabled
// once text is typed.
TEST_CASE("Add to Macros is grayed in the opened popup while the input line is empty") {
    RunningFrame window;
    CHECK((AddToMacrosWhileOpen(window) & MF_GRAYED) != 0);
    window.Type(L"a macro");
    CHECK((AddToMacrosWhileOpen(window) & MF_GRAYED) == 0);
}

// The item starts checked with auto scroll on. Each command toggles both the frame's autoScroll
// field and the check mark.
TEST_CASE("Enable Auto Scroll carries its check mark") {
    RunningFrame window;
    CHECK((window.MenuState(ID_AUTO_SCROLL) & MF_CHECKED) != 0);
    window.Command(ID_AUTO_SCROLL);
    CHECK(window->autoScroll == 0);
    CHECK((window.MenuState(ID_AUTO_SCROLL) & MF_CHECKED) == 0);
    window.Command(ID_AUTO_SCROLL);
    CHECK((window.MenuState(ID_AUTO_SCROLL) & MF_CHECKED) != 0);
}

// The short reconnect delay keeps all attempts inside the 20-second wait, and the refusing port
// makes every attempt fail.
TEST_CASE("the menus follow the automatic attempts: grey Connect while one waits, Connect again after the give-up") {
    SetReconnectDelayForTesting(150);
    RefusingPort refusing;
    RunningFrame window{FrameSettings{refusing.port}};
    window.Command(ID_CONNECT);
    // Between the attempts an automatic one is still coming: only Disconnect is offered.
    REQUIRE(window.PumpUntil([&] { return window->flags().retryCount == 1; }));
    CHECK(Grayed(window, ID_CONNECT));
    CHECK_FALSE(Grayed(window, ID_DISCONNECT));
    // After the last attempt the client gives up, reports it on the System tab and offers Connect
    // again.
    REQUIRE(window.PumpUntil([&] { return window->flags().retryCount == RECONNECT_LIMIT; }, 20000));
    CHECK(window.TabText(L"System").find(L"* Unable to connect to server, given up trying") != std::wstring::npos);
    CHECK_FALSE(Grayed(window, ID_CONNECT));
    CHECK(Grayed(window, ID_DISCONNECT));
    // The delay is set back to 0 at the end so later tests do not run with the 150 ms delay.
    SetReconnectDelayForTesting(0);
}
