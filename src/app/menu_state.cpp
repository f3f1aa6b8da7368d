// The soft-key menus follow the program's state: their items are recomputed
// from the tabs, the connection flags, auto scroll and the sent lines each
// time, and kept nowhere else.
#include <string>

#include "app/main_frame.h"
#include "app/menu_layout.h"
#include "mobile/soft_key_bar.h"
#include "resources/resource_ids.h"

namespace {

constexpr size_t MENU_TEXT_LIMIT = 20;
constexpr wchar_t EMPTY_ENTRY[] = L"<empty>";

// The menu behind the window's soft keys: popup 0 "Commands", popup 1 "Menu".
HMENU SoftKeyMenu(HWND window) {
    HWND bar = SHFindMenuBar(window);
    return bar ? reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0)) : nullptr;
}

void Enable(HMENU menu, UINT command, bool enabled) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// A menu takes "&" as the mark of a shortcut letter; "&&" shows one "&".
std::wstring ShownLiterally(const std::wstring& text) {
    std::wstring shown;
    for (wchar_t c : text) {
        if (c == L'&') shown += L'&';
        shown += c;
    }
    return shown;
}

// An entry shows its text cut to 20 characters; without one it reads
// "<empty>" and is grayed.
void ShowEntry(HMENU menu, UINT command, const std::wstring& text) {
    bool present = !text.empty();
    std::wstring shown = present ? ShownLiterally(text.substr(0, MENU_TEXT_LIMIT)) : EMPTY_ENTRY;
    ModifyMenuW(menu, command, MF_BYCOMMAND | MF_STRING | (present ? MF_ENABLED : MF_GRAYED), command,
                shown.c_str());
}

}  // namespace

void MainFrame::UpdateMenus() {
    HMENU menu = SoftKeyMenu(window);
    if (!menu) return;
    bool onSystem = tabs.ActiveTabName() == SYSTEM_TAB;
    bool connected = control.IsConnected();
    Enable(menu, ID_USERS_LIST, !onSystem && connected);
    Enable(menu, ID_CLOSE_TAB, !onSystem);
    for (unsigned index = 0; index < SWITCH_TAB_COMMANDS.size(); ++index)
        ShowEntry(menu, SWITCH_TAB_COMMANDS[index], tabs.TabName(index));
    // While an automatic attempt waits for its turn it can still be called off.
    bool attempting = control.IsConnecting() || control.IsReconnectPending();
    Enable(menu, ID_CONNECT, !attempting && !connected);
    Enable(menu, ID_DISCONNECT, attempting || connected);
    CheckMenuItem(menu, ID_AUTO_SCROLL, MF_BYCOMMAND | (autoScroll ? MF_CHECKED : MF_UNCHECKED));
}

void MainFrame::UpdateLastMessagesMenu() {
    HMENU menu = SoftKeyMenu(window);
    if (!menu) return;
    for (size_t position = 0; position < LAST_MESSAGE_COMMANDS.size(); ++position) {
        size_t entry = LAST_MESSAGE_COMMANDS.size() - 1 - position;
        ShowEntry(menu, LAST_MESSAGE_COMMANDS[position], entry < sentLines.size() ? sentLines[entry] : L"");
    }
}

LRESULT MainFrame::OnInitMenuPopup(WPARAM wParam, LPARAM) {
    Enable(reinterpret_cast<HMENU>(wParam), ID_ADD_TO_MACROS, GetWindowTextLengthW(inputEdit) > 0);
    return 0;
}
