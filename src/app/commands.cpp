// WM_COMMAND of the main window: every menu item, soft key and accelerator
// goes to its handler through one table.
#include <string>

#include "app/main_frame.h"
#include "app/menu_layout.h"
#include "app/quick_help.h"
#include "base/string_table.h"
#include "presentation/input_line.h"
#include "presentation/line_formatter.h"
#include "resources/resource_ids.h"

namespace {

// AddToMacros reads at most this many characters of the input line; longer text is cut to its
// first 254 characters.
constexpr int MACRO_TEXT_LIMIT = 254;

// Pairs a menu command with the text it types into the input line; each word ends in a space so
// the argument can follow at once.
struct CommandWord {
    UINT command;
    const wchar_t* word;
};
// Every ID_CMD_ command that COMMAND_MAP routes to InsertTextCommand needs its entry here, or
// choosing it inserts nothing.
constexpr CommandWord TEXT_COMMAND_WORDS[] = {
    {ID_CMD_JOIN, L"/join "},   {ID_CMD_ME, L"/me "},         {ID_CMD_MODE, L"/mode "},
    {ID_CMD_PART, L"/part "},   {ID_CMD_NOTICE, L"/notice "}, {ID_CMD_NICK, L"/nick "},
    {ID_CMD_TOPIC, L"/topic "}, {ID_CMD_QUERY, L"/query "},   {ID_CMD_VERSION, L"/version "},
};

}  // namespace

// Up and down scroll the chat through the view's inner window.
void MainFrame::ScrollView(UINT command) {
    // Only ID_KEY_UP scrolls up; any other command routed here scrolls down.
    WPARAM key = command == ID_KEY_UP ? VK_UP : VK_DOWN;
    // The key goes to the view's first child window, which does the scrolling, not to the view
    // itself.
    SendMessageW(GetWindow(tabs.CurrentView(), GW_CHILD), WM_KEYDOWN, key, 0);
}

// Left and right move the caret while the input holds text, else switch tabs.
void MainFrame::MoveSideways(UINT command) {
    bool left = command == ID_KEY_LEFT;
    // One typed character is enough for the arrows to move the caret; only an empty input line
    // lets them change tabs.
    if (GetWindowTextLengthW(inputEdit) > 0)
        SendMessageW(inputEdit, WM_KEYDOWN, left ? VK_LEFT : VK_RIGHT, 0);
    else if (left)
        tabs.SelectPreviousTab();
    else
        tabs.SelectNextTab();
}

// A command's position in SWITCH_TAB_COMMANDS is the tab index it selects, so the third entry
// selects tab 2; a command not in that list changes nothing.
void MainFrame::SwitchToTab(UINT command) {
    for (size_t index = 0; index < SWITCH_TAB_COMMANDS.size(); ++index)
        if (SWITCH_TAB_COMMANDS[index] == command) tabs.SelectTab(static_cast<unsigned>(index));
}

// Puts the command word at the caret in place of the selection, undoably.
void MainFrame::InsertTextCommand(UINT command) {
    // The replacement is made undoable (TRUE), and a command with no word in the table leaves the
    // input untouched.
    for (const CommandWord& entry : TEXT_COMMAND_WORDS)
        if (entry.command == command)
            SendMessageW(inputEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(entry.word));
}

// Puts a sent line back into the input line in place of its text.
void MainFrame::RecallSentLine(UINT command) {
    for (size_t position = 0; position < LAST_MESSAGE_COMMANDS.size(); ++position) {
        // Positions map to sentLines in reverse: with ten commands, position 0 reads sentLines[9]
        // and position 9 reads sentLines[0].
        size_t entry = LAST_MESSAGE_COMMANDS.size() - 1 - position;
        // Entries past the end of sentLines are skipped, so a short history leaves those commands
        // doing nothing.
        if (LAST_MESSAGE_COMMANDS[position] == command && entry < sentLines.size())
            SetWindowTextW(inputEdit, sentLines[entry].c_str());
    }
}

void MainFrame::ToggleAutoScroll(UINT) {
    autoScroll = !autoScroll;
    // The menus are refreshed so they match the new auto-scroll state.
    UpdateMenus();
}

// The input line keeps its text.
void MainFrame::AddToMacros(UINT) {
    // One extra slot holds the terminator that GetWindowTextW always writes.
    wchar_t text[MACRO_TEXT_LIMIT + 1] = {};
    // An empty input line stores nothing.
    if (GetWindowTextW(inputEdit, text, MACRO_TEXT_LIMIT + 1) > 0) macros.store.add(text);
}

// Return hands the input line and the sent-line history to SubmitInput.
void MainFrame::SubmitInputLine(UINT) { SubmitInput(context, inputEdit, sentLines); }

// The active tab is emptied and given a single system line taken from the string table.
void MainFrame::ClearTab(UINT) { tabs.ClearActiveTab(LineFormatter::FormatSysLine(LoadText(IDS_TAB_CLEARED))); }

void MainFrame::ShowQuickHelp(UINT) { OpenQuickHelp(window); }

// Each handler receives the command id, so one handler serves a group of ids and tells them apart
// itself.
LRESULT MainFrame::OnCommand(WPARAM wParam, LPARAM) {
    struct CommandRoute {
        UINT command;
        void (MainFrame::*handler)(UINT command);
    };
    static const CommandRoute COMMAND_MAP[] = {
        {ID_QUIT, &MainFrame::QuitProgram},
        {ID_KEY_UP, &MainFrame::ScrollView},
        {ID_KEY_DOWN, &MainFrame::ScrollView},
        {ID_KEY_LEFT, &MainFrame::MoveSideways},
        {ID_KEY_RIGHT, &MainFrame::MoveSideways},
        {ID_KEY_RETURN, &MainFrame::SubmitInputLine},
        {ID_TAB1, &MainFrame::SwitchToTab},
        {ID_TAB2, &MainFrame::SwitchToTab},
        {ID_TAB3, &MainFrame::SwitchToTab},
        {ID_TAB4, &MainFrame::SwitchToTab},
        {ID_TAB5, &MainFrame::SwitchToTab},
        {ID_CMD_JOIN, &MainFrame::InsertTextCommand},
        {ID_CMD_ME, &MainFrame::InsertTextCommand},
        {ID_CMD_MODE, &MainFrame::InsertTextCommand},
        {ID_CMD_PART, &MainFrame::InsertTextCommand},
        {ID_CMD_NOTICE, &MainFrame::InsertTextCommand},
        {ID_CMD_NICK, &MainFrame::InsertTextCommand},
        {ID_CMD_TOPIC, &MainFrame::InsertTextCommand},
        {ID_CMD_QUERY, &MainFrame::InsertTextCommand},
        {ID_CMD_VERSION, &MainFrame::InsertTextCommand},
        {ID_PREFERENCES, &MainFrame::EditPreferences},
        {ID_CONNECT, &MainFrame::ConnectToServer},
        {ID_DISCONNECT, &MainFrame::DisconnectFromServer},
        {ID_CLOSE_TAB, &MainFrame::CloseCurrentTab},
        {ID_USERS_LIST, &MainFrame::ShowUsersList},
        {ID_CLEAR_TAB, &MainFrame::ClearTab},
        {ID_AUTO_SCROLL, &MainFrame::ToggleAutoScroll},
        {ID_ABOUT, &MainFrame::ShowAbout},
        {ID_SELECT_MACROS, &MainFrame::SelectMacros},
        {ID_ADD_TO_MACROS, &MainFrame::AddToMacros},
        {ID_TRAFFIC_COUNTER, &MainFrame::ShowTrafficCounter},
        {ID_LAST_MESSAGE0, &MainFrame::RecallSentLine},
        {ID_LAST_MESSAGE1, &MainFrame::RecallSentLine},
        {ID_LAST_MESSAGE2, &MainFrame::RecallSentLine},
        {ID_LAST_MESSAGE3, &MainFrame::RecallSentLine},
        {ID_LAST_MESSAGE4, &MainFrame::RecallSentLine},
        {ID_LAST_MESSAGE5, &MainFrame::RecallSentLine},
        {ID_LAST_MESSAGE6, &MainFrame::RecallSentLine},
        {ID_LAST_MESSAGE7, &MainFrame::RecallSentLine},
        {ID_LAST_MESSAGE8, &MainFrame::RecallSentLine},
        {ID_LAST_MESSAGE9, &MainFrame::RecallSentLine},
        {ID_QUICK_HELP, &MainFrame::ShowQuickHelp},
    };
    // Only the low word, the id, is used; the high word, which tells a menu from an accelerator or
    // control notification, is ignored, so every source of an id runs the same handler.
    UINT command = LOWORD(wParam);
    for (const CommandRoute& route : COMMAND_MAP)
        if (route.command == command) {
            (this->*route.handler)(command);
            // The first matching route wins.
            break;
        }
    // Zero is returned whether or not the id was routed.
    return 0;
}
