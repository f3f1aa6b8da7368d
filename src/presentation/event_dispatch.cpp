#include "app/main_frame.h"
#include "irc/core/irc_event.h"
#include "irc/event_delivery.h"

LRESULT MainFrame::OnIrcEvent(WPARAM, LPARAM lParam) {
    auto* event = reinterpret_cast<IrcEvent*>(lParam);
    if (event) CompleteEvent(*event, CP_UTF8);
    Sleep(0);
    return 0;
}
