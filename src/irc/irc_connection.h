#pragma once
// The client's one link to one IRC server: the TCP socket, sign-on, the receive
// loop and event delivery to the main window, around the windows-free protocol
// core (IrcSession: parser, member list, handler table, outgoing commands).
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "irc/core/irc_session.h"
#include "irc/shared_socket.h"

class IrcConnection : public IrcSession {
public:
    IrcConnection() = default;
    ~IrcConnection() override;
    IrcConnection(const IrcConnection&) = delete;
    IrcConnection& operator=(const IrcConnection&) = delete;

    // Window thread: the window that receives events, the message that carries
    // them (WM_IRC_EVENT) and the server's code page. Called again with a new
    // code page when the preferences change.
    void Attach(HWND window, unsigned eventMessage, unsigned codePage);

    // Connection thread. 0 once NICK/USER (and PASS when a password is set)
    // are sent, 1 on any failure. Connected follows when the server welcomes
    // us (001).
    int Connect(const char* host, int port, const char* nick, const char* user,
                const char* fullName, const char* password);
    // Reads and parses until the connection ends; returns 1.
    int ReceiveLoop();
    // Closes the connection without sending anything; safe from either thread.
    void Disconnect();

    int SendAll(const char* bytes, int length) override;
    void Deliver(IrcEvent& event) override;

    // Events that would be delivered once `*stopFlag` is set are dropped.
    void DropEventsWhen(const std::atomic<int>* stopFlag);
    // Connect gives up, before anything is sent, when `*flag` is set by the
    // time its socket is open: the user may disconnect while the host name is
    // still being looked up.
    void AbandonConnectWhen(const std::atomic<int>* flag);

    HWND Window() const { return window.load(); }
    unsigned EventMessage() const { return eventMessage.load(); }
    unsigned CodePage() const { return codePage.load(); }

protected:
    std::wstring Widen(const char* text) override;

private:
    bool SignOn(const char* nick, const char* user, const char* fullName, const char* password);

    std::atomic<HWND> window{nullptr};
    std::atomic<unsigned> eventMessage{0};
    std::atomic<unsigned> codePage{0};
    std::atomic<const std::atomic<int>*> stopFlag{nullptr};
    std::atomic<const std::atomic<int>*> abandonFlag{nullptr};
    SharedSocket socket;
};
