// The start and end of a connection: flags, the lines in the System tab, the
// reconnect timer and the rejoining of the open tabs.
#include "presentation/connection_state.h"

#include "app/string_table.h"
#include "presentation/event_presenters.h"
#include "presentation/line_formatter.h"
#include "presentation/presenter_support.h"
#include "resource_ids.h"

using LF = LineFormatter;

namespace {
UINT reconnectDelay = DEFAULT_RECONNECT_DELAY_MS;
}  // namespace

void SetReconnectDelayForTesting(UINT milliseconds) {
    reconnectDelay = milliseconds ? milliseconds : DEFAULT_RECONNECT_DELAY_MS;
}

// Delivered when the server welcomes us (001).
void PresentConnected(MainFrame& frame, IrcEvent&) {
    // The user pressed Disconnect while this event was on its way: the
    // connection is being closed and must not be shown as up.
    if (frame.userDisconnect) return;
    frame.serverConnected = 1;
    frame.connecting = 0;
    AppendToSystem(frame, LF::FormatSysLine(LoadText(IDS_CONNECTED)));
    MessageBeep(MB_OK);
    frame.UpdateMenus();
    frame.tabs.RejoinChannels(&frame.connection, SettingsOf(frame).CodePage);
}

// Delivered when an attempt failed or a connection ended unasked.
void PresentConnectionEnded(MainFrame& frame, IrcEvent&) {
    frame.serverConnected = 0;
    frame.connecting = 0;
    if (++frame.retryCount < RECONNECT_LIMIT)
        SetTimer(frame.window, RECONNECT_TIMER, reconnectDelay, nullptr);
    else
        AppendToSystem(frame, LF::FormatSysLine(LoadText(IDS_GIVEN_UP)));
}
