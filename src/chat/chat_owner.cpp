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

// Arming a timer costs a round trip to the window server, a real share of a
// line in a flood; re-arming it within a tenth of a second of the last time
// only moves the moment it fires by that much.
void ChatTabs::StartScrollTimer() const {
    constexpr DWORD REARM_AFTER_MS = 100;
    DWORD now = GetTickCount();
    if (scrollTimerArmed && now - scrollTimerArmedAt < REARM_AFTER_MS) return;
    HWND window = MainWindow();
    if (!window || !SetTimer(window, SCROLL_TIMER, 1000, nullptr)) return;
    scrollTimerArmed = true;
    scrollTimerArmedAt = now;
}
