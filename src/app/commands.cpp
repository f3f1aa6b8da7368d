// WM_COMMAND of the main window: every menu item, soft key and accelerator
// goes to its handler through one table.
#include <string>

#include "app/connection_commands.h"
#include "app/main_frame.h"
#include "app/menu_layout.h"
#include "app/quick_help.h"
#include "app/dialog_commands.h"
#include "resources/resource_ids.h"

namespace {

constexpr int MACRO_TEXT_LIMIT = 254;

// Up and down scroll the chat through the view's inner window.
void ScrollView(MainFrame& frame, UINT command) {
    WPARAM key = command == ID_KEY_UP ? VK_UP : VK_DOWN;
    SendMessageW(GetWindow(frame.tabs.CurrentView(), GW_CHILD), WM_KEYDOWN, key, 0);
}

// Left and right move the caret while the input holds text, else switch tabs.
void MoveSideways(MainFrame& frame, UINT command) {
    bool left = command == ID_KEY_LEFT;
    if (GetWindowTextLengthW(frame.inputEdit) > 0)
        SendMessageW(frame.inputEdit, WM_KEYDOWN, left ? VK_LEFT : VK_RIGHT, 0);
    else if (left)
        frame.tabs.SelectPreviousTab();
    else
        frame.tabs.SelectNextTab();
}

void SwitchToTab(MainFrame& frame, UINT command) {
    for (size_t index = 0; index < SWITCH_TAB_COMMANDS.size(); ++index)
        if (SWITCH_TAB_COMMANDS[index] == command) frame.tabs.SelectTab(static_cast<unsigned>(index));
}

struct CommandWord {
    UINT command;
    const wchar_t* word;
};
constexpr CommandWord TEXT_COMMAND_WORDS[] = {
    {ID_CMD_JOIN, L"/join "},   {ID_CMD_ME, L"/me "},         {ID_CMD_MODE, L"/mode "},
    {ID_CMD_PART, L"/part "},   {ID_CMD_NOTICE, L"/notice "}, {ID_CMD_NICK, L"/nick "},
    {ID_CMD_TOPIC, L"/topic "}, {ID_CMD_QUERY, L"/query "},   {ID_CMD_VERSION, L"/version "},
};

// Puts the command word at the caret in place of the selection, undoably.
void InsertTextCommand(MainFrame& frame, UINT command) {
    for (const CommandWord& entry : TEXT_COMMAND_WORDS)
        if (entry.command == command)
            SendMessageW(frame.inputEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(entry.word));
}

// Puts a sent line back into the input line in place of its text.
void RecallSentLine(MainFrame& frame, UINT command) {
    for (size_t position = 0; position < LAST_MESSAGE_COMMANDS.size(); ++position) {
        size_t entry = LAST_MESSAGE_COMMANDS.size() - 1 - position;
        if (LAST_MESSAGE_COMMANDS[position] == command && entry < frame.sentLines.size())
            SetWindowTextW(frame.inputEdit, frame.sentLines[entry].c_str());
    }
}

void ToggleAutoScroll(MainFrame& frame, UINT) {
    frame.autoScroll = !frame.autoScroll;
    frame.UpdateMenus();
}

// The input line keeps its text.
void AddToMacros(MainFrame& frame, UINT) {
    wchar_t text[MACRO_TEXT_LIMIT + 1] = {};
    if (GetWindowTextW(frame.inputEdit, text, MACRO_TEXT_LIMIT + 1) > 0) frame.macros.store.add(text);
}

void SubmitInputLine(MainFrame& frame, UINT) { frame.SubmitInput(); }
void Connect(MainFrame& frame, UINT) { ConnectToServer(frame); }
void Disconnect(MainFrame& frame, UINT) { DisconnectFromServer(frame); }
void CloseTab(MainFrame& frame, UINT) { CloseCurrentTab(frame); }
void Preferences(MainFrame& frame, UINT) { EditPreferences(frame); }
void UsersList(MainFrame& frame, UINT) { ShowUsersList(frame); }
void Macros(MainFrame& frame, UINT) { SelectMacros(frame); }
void About(MainFrame& frame, UINT) { ShowAbout(frame); }
void Traffic(MainFrame& frame, UINT) { ShowTrafficCounter(frame); }
void Quit(MainFrame& frame, UINT) { QuitProgram(frame); }
void ClearTab(MainFrame& frame, UINT) { frame.tabs.ClearActiveTab(); }
void ShowHelp(MainFrame& frame, UINT) { OpenQuickHelp(frame.window); }

using CommandHandler = void (*)(MainFrame& frame, UINT command);

struct CommandRoute {
    UINT command;
    CommandHandler handler;
};

const CommandRoute COMMAND_MAP[] = {
    {ID_QUIT, Quit},
    {ID_KEY_UP, ScrollView},
    {ID_KEY_DOWN, ScrollView},
    {ID_KEY_LEFT, MoveSideways},
    {ID_KEY_RIGHT, MoveSideways},
    {ID_KEY_RETURN, SubmitInputLine},
    {ID_TAB1, SwitchToTab},
    {ID_TAB2, SwitchToTab},
    {ID_TAB3, SwitchToTab},
    {ID_TAB4, SwitchToTab},
    {ID_TAB5, SwitchToTab},
    {ID_CMD_JOIN, InsertTextCommand},
    {ID_CMD_ME, InsertTextCommand},
    {ID_CMD_MODE, InsertTextCommand},
    {ID_CMD_PART, InsertTextCommand},
    {ID_CMD_NOTICE, InsertTextCommand},
    {ID_CMD_NICK, InsertTextCommand},
    {ID_CMD_TOPIC, InsertTextCommand},
    {ID_CMD_QUERY, InsertTextCommand},
    {ID_CMD_VERSION, InsertTextCommand},
    {ID_PREFERENCES, Preferences},
    {ID_CONNECT, Connect},
    {ID_DISCONNECT, Disconnect},
    {ID_CLOSE_TAB, CloseTab},
    {ID_USERS_LIST, UsersList},
    {ID_CLEAR_TAB, ClearTab},
    {ID_AUTO_SCROLL, ToggleAutoScroll},
    {ID_ABOUT, About},
    {ID_SELECT_MACROS, Macros},
    {ID_ADD_TO_MACROS, AddToMacros},
    {ID_TRAFFIC_COUNTER, Traffic},
    {ID_LAST_MESSAGE0, RecallSentLine},
    {ID_LAST_MESSAGE1, RecallSentLine},
    {ID_LAST_MESSAGE2, RecallSentLine},
    {ID_LAST_MESSAGE3, RecallSentLine},
    {ID_LAST_MESSAGE4, RecallSentLine},
    {ID_LAST_MESSAGE5, RecallSentLine},
    {ID_LAST_MESSAGE6, RecallSentLine},
    {ID_LAST_MESSAGE7, RecallSentLine},
    {ID_LAST_MESSAGE8, RecallSentLine},
    {ID_LAST_MESSAGE9, RecallSentLine},
    {ID_QUICK_HELP, ShowHelp},
};

}  // namespace

LRESULT MainFrame::OnCommand(WPARAM wParam, LPARAM) {
    UINT command = LOWORD(wParam);
    for (const CommandRoute& route : COMMAND_MAP)
        if (route.command == command) {
            route.handler(*this, command);
            break;
        }
    return 0;
}
