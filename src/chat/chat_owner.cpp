// What the tab set needs of the main window: its handle, the input line, the
// auto-scroll option and the menus.
#include "app/main_frame.h"
#include "chat/chat_tabs.h"

HWND ChatTabs::MainWindow() const {
    if (owner && owner->window) return owner->window;
    return strip ? GetParent(strip) : nullptr;
}

bool ChatTabs::AutoScrollOn() const {
    return !owner || owner->autoScroll != 0;
}

void ChatTabs::FocusInput() const {
    if (owner && owner->inputEdit) SetFocus(owner->inputEdit);
}

void ChatTabs::RefreshMenus() const {
    if (owner) owner->UpdateMenus();
}

void ChatTabs::StartScrollTimer() const {
    if (HWND window = MainWindow()) SetTimer(window, SCROLL_TIMER, 1000, nullptr);
}
