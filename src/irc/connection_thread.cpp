// The connection thread: waits to be woken, connects and signs on, reads until
// the connection ends, stores the traffic totals and reports; then waits again.
#include "irc/connection_thread.h"

#include <string>

#include "app/code_page.h"
#include "app/main_frame.h"
#include "app/string_table.h"
#include "irc/core/standard_handlers.h"
#include "resources/resource_ids.h"
#include "settings/traffic_counters.h"

namespace {

// The connection fields of the settings in the server's code page, taken as
// one copy when an attempt starts.
struct SignOnFields {
    std::string host, nick, user, fullName, password;
    int port = 0;
};

SignOnFields ReadSignOnFields(const Settings& settings) {
    ConnectionFields fields = settings.connectionFields();
    unsigned codePage = fields.CodePage;
    return {ToNarrow(fields.Server, codePage), ToNarrow(fields.Nick, codePage), ToNarrow(fields.User, codePage),
            ToNarrow(fields.FullName, codePage), ToNarrow(fields.pwd, codePage), static_cast<int>(fields.Port)};
}

void DeliverKind(IrcConnection& connection, IrcEventKind kind, const std::wstring& text = {}) {
    IrcEvent event;
    event.kind = kind;
    event.text = text;
    connection.Deliver(event);
}

// Waits for the wake event; false when the thread is to end.
bool WaitForWakeUp(MainFrame& frame) {
    WaitForSingleObject(frame.wakeEvent.get(), INFINITE);
    ResetEvent(frame.wakeEvent.get());
    return !frame.stopRequested;
}

void RunAttempt(MainFrame& frame) {
    IrcConnection& connection = frame.connection;
    // A Disconnect left over from an earlier connection is not meant for this
    // attempt; one that comes from here on abandons it.
    frame.userDisconnect = 0;
    DeliverKind(connection, IrcEventKind::Status, LoadText(IDS_CONNECTING));
    frame.BringUpDataConnection();
    connection.ClearMembers();
    SignOnFields fields = ReadSignOnFields(frame.preferences.settings);
    if (connection.Connect(fields.host.c_str(), fields.port, fields.nick.c_str(), fields.user.c_str(),
                           fields.fullName.c_str(), fields.password.c_str()) == 0)
        connection.ReceiveLoop();
    TrafficCounters::instance().save();
}

// After an attempt: false when the thread is to end.
bool ReportAttempt(MainFrame& frame) {
    if (frame.stopRequested) return false;
    frame.connection.Disconnect();
    if (frame.userDisconnect.exchange(0)) return true;
    DeliverKind(frame.connection, IrcEventKind::ConnectionEnded);
    return true;
}

}  // namespace

DWORD WINAPI ConnectionThread(LPVOID parameter) {
    MainFrame& frame = *static_cast<MainFrame*>(parameter);
    // Once a stop is asked for, the window no longer presents anything.
    frame.connection.DropEventsWhen(&frame.stopRequested);
    frame.connection.AbandonConnectWhen(&frame.userDisconnect);
    InstallStandardHandlers(frame.connection);
    while (WaitForWakeUp(frame)) {
        RunAttempt(frame);
        if (!ReportAttempt(frame)) break;
    }
    return 0;
}
