#pragma once
// The connection's life on both threads: the wake event, the connection
// thread, the flags the two threads share, the reconnect timer and the
// device's data connection. One method per transition.
//
// Window thread: Start, ConnectRequested, UserDisconnected, Connected, Ended,
// ReconnectTimerFired, Stop, Quit, WaitForThread, Flags and AwaitsNickFromUser.
// Connection thread: the thread body alone (connection_thread.cpp), which
// waits on wakeEvent, reads stopRequested and userDisconnect, clears
// userDisconnect after an abandoned attempt and brings up the data connection
// before each attempt.
//
// Every flag is atomic. stopRequested, serverConnected, connecting and
// retryCount are written by the window thread only; userDisconnect is set by
// the window thread, cleared by it when an attempt is asked for and by the
// connection thread once an attempt it abandoned has ended; dataConnection is
// set by the connection thread and released by Quit once the thread has ended.
#include <windows.h>

#include <atomic>

#include "base/scoped_handles.h"

class IrcConnection;
class Settings;

// The window's timer that starts the next automatic attempt.
constexpr UINT_PTR RECONNECT_TIMER = 434;
// Attempts made automatically over one run of the program.
constexpr int RECONNECT_LIMIT = 5;
constexpr UINT DEFAULT_RECONNECT_DELAY_MS = 6000;

// The flags as the window thread last left them.
struct ConnectionFlags {
    int retryCount = 0;
    int userDisconnect = 0;
    int stopRequested = 0;
    int serverConnected = 0;
    int connecting = 0;
};

class ConnectionControl {
public:
    // The settings are read by the connection thread at each attempt.
    ConnectionControl(IrcConnection& connection, const Settings& settings);
    ~ConnectionControl();
    ConnectionControl(const ConnectionControl&) = delete;
    ConnectionControl& operator=(const ConnectionControl&) = delete;

    // Starts the connection thread; it waits until an attempt is asked for.
    // `window` gets the reconnect timer.
    void Start(HWND window);
    // The Connect command.
    void ConnectRequested();
    // The Disconnect command: ends the connection, the attempt or the wait
    // before an automatic attempt, without a reconnect.
    void UserDisconnected();
    // The Connected event; false when the user's Disconnect overtook it: the
    // connection is being closed and stays shown as down.
    bool Connected();
    // The ConnectionEnded event; true when an automatic attempt follows,
    // false when the attempts are used up.
    bool Ended();
    void ReconnectTimerFired();
    // Window destruction: the thread is told to end and woken; no wait.
    void Stop();
    // The Quit command, within two seconds whatever the server does: says
    // goodbye with `message` if the socket takes it in a second, closes the
    // connection, waits for the thread (then ends it) and releases the data
    // connection.
    void Quit(const char* message);
    // After the message loop: waits for the thread to end, handling the
    // messages it sends meanwhile; ends it forcibly after the time limit.
    void WaitForThread();

    ConnectionFlags Flags() const;
    bool IsConnected() const { return serverConnected != 0; }
    bool IsConnecting() const { return connecting != 0; }
    // Signing on stopped at a refused nick: a nick the user gives is the way on.
    bool AwaitsNickFromUser() const;
    // The reconnect timer runs: an automatic attempt is coming.
    bool IsReconnectPending() const { return reconnectPending; }
    HANDLE DataConnection() const { return dataConnection.load(); }
    // The connection thread's handle; null before Start and once it was waited for.
    HANDLE Thread() const { return connectionThread.get(); }

    // Connection thread.
    DWORD RunThread();
    bool BringUpDataConnection();
    // Window thread, once the connection thread has ended.
    void ReleaseDataConnection();

private:
    void WaitForThread(DWORD timeoutMs);
    bool WaitForWakeUp();
    void RunAttempt();
    bool ReportAttempt();

    IrcConnection& connection;
    const Settings& settings;
    HWND window = nullptr;
    ScopedHandle wakeEvent;
    ScopedHandle connectionThread;  // empty before Start and after Quit closed it
    std::atomic<HANDLE> dataConnection{INVALID_HANDLE_VALUE};
    std::atomic<int> retryCount{0};
    std::atomic<int> userDisconnect{0};
    std::atomic<int> stopRequested{0};
    std::atomic<int> serverConnected{0};
    std::atomic<int> connecting{0};
    bool reconnectPending = false;  // window thread only
};

// Tests shorten the delay before the next attempt; 0 puts the default back.
void SetReconnectDelayForTesting(UINT milliseconds);
