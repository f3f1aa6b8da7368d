// The window thread's side of the connection's life: the commands and events
// that move the flags, the reconnect timer, stopping and quitting.
#include "irc/connection_control.h"

#include "base/thread_wait.h"
#include "irc/connection_thread.h"
#include "irc/irc_connection.h"

namespace {

constexpr DWORD CONNECTION_THREAD_STOP_MS = 10000;
// Quit ends the program within two seconds whatever the server does: the QUIT
// line gets a second to be written, the thread what is left.
constexpr DWORD QUIT_WRITE_MS = 1000;
constexpr DWORD QUIT_TOTAL_MS = 1800;
UINT reconnectDelay = DEFAULT_RECONNECT_DELAY_MS;

}  // namespace

void SetReconnectDelayForTesting(UINT milliseconds) {
    reconnectDelay = milliseconds ? milliseconds : DEFAULT_RECONNECT_DELAY_MS;
}

ConnectionControl::ConnectionControl(IrcConnection& connection, const Settings& settings)
    : connection(connection), settings(settings), wakeEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    // Once a stop is asked for, the window no longer presents anything.
    connection.DropEventsWhen(&stopRequested);
    connection.AbandonConnectWhen(&userDisconnect);
}

ConnectionControl::~ConnectionControl() {
    if (!connectionThread) return;
    Stop();
    WaitForThread();
}

void ConnectionControl::Start(HWND newWindow) {
    window = newWindow;
    connectionThread.reset(CreateThread(nullptr, 0, &ConnectionThread, this, 0, nullptr));
}

// A Disconnect left over from an earlier connection is not meant for the new
// attempt; one that comes from here on abandons it, however soon it comes.
void ConnectionControl::ConnectRequested() {
    userDisconnect = 0;
    connecting = 1;
    SetEvent(wakeEvent.get());
}

// The wait before an automatic attempt ends here too.
void ConnectionControl::UserDisconnected() {
    KillTimer(window, RECONNECT_TIMER);
    reconnectPending = false;
    if (!serverConnected && !connecting) return;
    userDisconnect = 1;
    connection.Disconnect();
    serverConnected = 0;
    connecting = 0;
}

bool ConnectionControl::Connected() {
    if (userDisconnect) return false;
    serverConnected = 1;
    connecting = 0;
    return true;
}

bool ConnectionControl::Ended() {
    serverConnected = 0;
    connecting = 0;
    if (++retryCount >= RECONNECT_LIMIT) return false;
    reconnectPending = SetTimer(window, RECONNECT_TIMER, reconnectDelay, nullptr) != 0;
    return true;
}

void ConnectionControl::ReconnectTimerFired() {
    KillTimer(window, RECONNECT_TIMER);
    reconnectPending = false;
    ConnectRequested();
}

void ConnectionControl::Stop() {
    stopRequested = 1;
    connection.Disconnect();
    SetEvent(wakeEvent.get());
}

// Both waits handle the messages other threads send meanwhile, so a thread
// that is handing an event to the window can finish.
void ConnectionControl::Quit(const char* message) {
    const ULONGLONG start = GetTickCount64();
    stopRequested = 1;
    if (connection.SendQuit(message) > 1) connection.WaitUntilWritten(QUIT_WRITE_MS);
    connection.Disconnect();
    SetEvent(wakeEvent.get());
    ULONGLONG spent = GetTickCount64() - start;
    WaitForThread(spent < QUIT_TOTAL_MS ? static_cast<DWORD>(QUIT_TOTAL_MS - spent) : 0);
    ReleaseDataConnection();
}

void ConnectionControl::WaitForThread() { WaitForThread(CONNECTION_THREAD_STOP_MS); }

void ConnectionControl::WaitForThread(DWORD timeoutMs) {
    if (!connectionThread) return;
    if (!WaitForThreadHandlingSentMessages(connectionThread.get(), timeoutMs))
        TerminateThread(connectionThread.get(), 1);
    connectionThread.reset();
}

bool ConnectionControl::AwaitsNickFromUser() const { return connection.AwaitsNickFromUser(); }

ConnectionFlags ConnectionControl::Flags() const {
    return {retryCount.load(), userDisconnect.load(), stopRequested.load(), serverConnected.load(),
            connecting.load()};
}
