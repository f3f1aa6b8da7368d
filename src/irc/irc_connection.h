#pragma once
// The client's one link to one IRC server: the TCP socket (or TLS over it),
// sign-on, the outgoing queue, the loop that reads and writes, the link
// watch, and event delivery to the main window, around the windows-free
// protocol core (IrcSession: parser, member list, handler table, outgoing
// commands; SignOnSequence: SASL login and alternative nicks; LinkWatch).
//
// Threads: the connection thread runs Connect and ReceiveLoop and is the only
// one that touches the socket, the TLS session, the sign-on steps and the link
// watch. Any thread queues lines (the formatters, SendLines), may Disconnect
// and may ask AwaitsNickFromUser; the loop writes the queued lines, so no
// thread ever waits for the network to take them. The window thread calls
// Attach and WaitUntilWritten.
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/scoped_handles.h"
#include "irc/core/answer_gate.h"
#include "irc/core/irc_session.h"
#include "irc/core/link_watch.h"
#include "irc/core/outgoing_queue.h"
#include "irc/core/sign_on_sequence.h"
#include "irc/transport.h"

// TLS for one connection attempt.
struct TlsTarget {
    bool on = false;
    std::wstring serverName;  // the host name the certificate must be issued for
    std::wstring pin;         // the fingerprint of a certificate accepted whatever its chain; empty for none
};

// The account a sign-on logs in to with SASL, in UTF-8; an empty user signs on
// without a login.
struct SaslLoginFields {
    std::string user;
    std::string password;
};

class IrcConnection : public IrcSession {
public:
    IrcConnection();
    ~IrcConnection() override;
    IrcConnection(const IrcConnection&) = delete;
    IrcConnection& operator=(const IrcConnection&) = delete;

    // Window thread: the window that receives events, the message that carries
    // them (WM_IRC_EVENT) and the server's code page. Called again with a new
    // code page when the preferences change.
    void Attach(HWND window, unsigned eventMessage, unsigned codePage);

    // Connection thread. 0 once the socket is connected (with `tls` on: the
    // TLS session is up and the certificate accepted) and NICK/USER (and
    // PASS when a password is set) are queued ahead of everything, 1 on any
    // failure; with a SASL user, CAP LS 302 goes before them and the login
    // runs while signing on. A failed handshake or a refused certificate is
    // explained in Status events. Connected follows when the server welcomes
    // us (001), under an alternative nick when the chosen one was refused.
    int Connect(const char* host, int port, const char* nick, const char* user, const char* fullName,
                const char* password, const SaslLoginFields& login = {}, const TlsTarget& tls = {});
    // Connection thread: reads and parses, writes the queued lines as the
    // pacing allows, until the connection ends; returns 1.
    int ReceiveLoop();
    // Any thread: ends the connection at once without sending anything more;
    // what waits in the queue is dropped.
    void Disconnect();
    // Window thread: waits until every queued line is written, at most
    // timeoutMs, handling the messages other threads send meanwhile. False
    // when lines were left.
    bool WaitUntilWritten(DWORD timeoutMs);

    // A paced line is refused while the queue is full, or once the socket has
    // taken nothing for STALL_REFUSAL_MS: a server that has not read for that
    // long would only pile up what the user types.
    static constexpr unsigned STALL_REFUSAL_MS = 10000;
    int SendLines(const std::vector<std::string>& lines, LineUrgency urgency) override;
    void Deliver(IrcEvent& event) override;

    // Events that would be delivered once `*stopFlag` is set are dropped.
    void DropEventsWhen(const std::atomic<int>* stopFlag);
    // Connect gives up, before anything is sent, when `*flag` is set by the
    // time its socket is open: the user may disconnect while the host name is
    // still being looked up.
    void AbandonConnectWhen(const std::atomic<int>* flag);

    // Any thread: every alternative nick was refused while signing on; only a
    // nick the user gives goes on.
    bool AwaitsNickFromUser() const { return signOn.AwaitsNickFromUser(); }

    HWND Window() const { return window.load(); }
    unsigned EventMessage() const { return eventMessage.load(); }
    unsigned CodePage() const { return codePage.load(); }

protected:
    std::wstring Widen(const char* text) override;
    void TakeLine(char* line) override;

private:
    bool SignOn(const char* nick, const char* user, const char* fullName, const char* password);
    bool Secure(const TlsTarget& tls);
    void CarryOut(const ProtocolActions& actions);
    void Close();
    // The loop's steps (connection_loop.cpp).
    bool WriteReady();
    bool ReadAvailable(bool& more);
    bool WatchLink();
    DWORD MillisecondsToNextDeadline() const;
    void ReportIgnoredRequests();
    bool AnswerAdmitted(const IrcEvent& event);

    std::atomic<HWND> window{nullptr};
    std::atomic<unsigned> eventMessage{0};
    std::atomic<unsigned> codePage{0};
    std::atomic<const std::atomic<int>*> stopFlag{nullptr};
    std::atomic<const std::atomic<int>*> abandonFlag{nullptr};

    OutgoingQueue queue;
    ScopedHandle queuedEvent;   // auto reset: a line was queued
    ScopedHandle stopEvent;     // manual reset: the connection is to end
    ScopedHandle writtenEvent;  // auto reset: a line was written whole, or the queue dropped
    // When the socket began to take nothing of what waits (GetTickCount64);
    // 0 while it takes what it is given. Written by the connection thread.
    std::atomic<unsigned long long> stalledSince{0};

    // Connection thread only.
    Transport transport;
    std::string unwritten;      // what the socket has not taken yet of the line being written
    AnswerGate versionRequests;
    LinkWatch linkWatch;
    // Its phase is read by any thread; everything else is the connection thread's.
    SignOnSequence signOn;
};

// Tests speed the pacing up; the default puts the usual rule back.
void SetSendPacingForTesting(const SendPacing& pacing);
// Tests shorten the link watch's quiet and answer times for the connections
// made after the call; the default puts 60 s and 30 s back.
void SetLinkWatchIntervalsForTesting(const LinkWatchIntervals& intervals);
