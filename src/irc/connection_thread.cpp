// The connection thread: waits to be woken, connects and signs on, reads until
// the connection ends, stores the traffic totals and reports; then waits again.
#include "irc/connection_thread.h"

#include <string>

#include "base/code_page.h"
#include "base/string_table.h"
#include "irc/connection_control.h"
#include "irc/core/standard_handlers.h"
#include "irc/irc_connection.h"
#include "irc/sign_on_check.h"
#include "resource_ids.h"
#include "settings/settings.h"
#include "settings/traffic_counters.h"

namespace {

// The connection fields of the settings in the server's code page, taken as
// one copy when an attempt starts; the SASL login in UTF-8, as servers read it.
struct SignOnFields {
    std::string host, nick, user, fullName, password;
    int port = 0;
    SaslLoginFields login;
    TlsTarget tls;
};

SignOnFields ToSignOnFields(const ConnectionFields& fields) {
    unsigned codePage = fields.CodePage;
    return {ToNarrow(fields.Server, codePage),   ToNarrow(fields.Nick, codePage),
            ToNarrow(fields.User, codePage),     ToNarrow(fields.FullName, codePage),
            ToNarrow(fields.pwd, codePage),      static_cast<int>(fields.Port),
            {ToNarrow(fields.SaslUser, CP_UTF8), ToNarrow(fields.SaslPwd, CP_UTF8)},
            {fields.Tls != 0, fields.Server, fields.TlsPin}};
}

void DeliverKind(IrcConnection& connection, IrcEventKind kind, const std::wstring& text = {}) {
    IrcEvent event;
    event.kind = kind;
    event.text = text;
    connection.Deliver(event);
}

}  // namespace

DWORD WINAPI ConnectionThread(LPVOID control) { return static_cast<ConnectionControl*>(control)->RunThread(); }

DWORD ConnectionControl::RunThread() {
    InstallStandardHandlers(connection);
    while (WaitForWakeUp()) {
        RunAttempt();
        if (!ReportAttempt()) break;
    }
    return 0;
}

// False when the thread is to end.
bool ConnectionControl::WaitForWakeUp() {
    WaitForSingleObject(wakeEvent.get(), INFINITE);
    ResetEvent(wakeEvent.get());
    return !stopRequested;
}

void ConnectionControl::RunAttempt() {
    DeliverKind(connection, IrcEventKind::Status, LoadText(IDS_CONNECTING));
    BringUpDataConnection();
    connection.ClearMembers();
    ConnectionFields settingsNow = settings.connectionFields();
    // A value too long for its sign-on line would make the attempt fail unexplained.
    SignOnProblem problem = FindSignOnProblem(settingsNow);
    if (problem != SignOnProblem::None) {
        DeliverKind(connection, IrcEventKind::Status, FormatText(IDS_CANNOT_SIGN_ON, SignOnProblemText(problem)));
        TrafficCounters::instance().save();
        return;
    }
    SignOnFields fields = ToSignOnFields(settingsNow);
    if (connection.Connect(fields.host.c_str(), fields.port, fields.nick.c_str(), fields.user.c_str(),
                           fields.fullName.c_str(), fields.password.c_str(), fields.login, fields.tls) == 0)
        connection.ReceiveLoop();
    TrafficCounters::instance().save();
}

// After an attempt: false when the thread is to end.
bool ConnectionControl::ReportAttempt() {
    if (stopRequested) return false;
    connection.Disconnect();
    if (userDisconnect.exchange(0)) return true;
    DeliverKind(connection, IrcEventKind::ConnectionEnded);
    return true;
}
