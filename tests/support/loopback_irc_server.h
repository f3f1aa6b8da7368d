#pragma once
// A scripted IRC server for tests: listens on 127.0.0.1 on a port of the
// system's choosing, takes one client and reads its lines as they arrive on
// the wire (without CR LF).
#include <winsock2.h>

#include <string>
#include <vector>

class LoopbackIrcServer {
public:
    LoopbackIrcServer();
    ~LoopbackIrcServer();
    LoopbackIrcServer(const LoopbackIrcServer&) = delete;
    LoopbackIrcServer& operator=(const LoopbackIrcServer&) = delete;

    int Port() const { return port; }
    // Waits for the client; false on time-out.
    bool Accept(int timeoutMs = 5000);
    // The next whole line from the client; false when none came in time or
    // the client closed the connection.
    bool ReadLine(std::string& line, int timeoutMs = 5000);
    // Lines that arrive within the time (an idle wire gives none).
    std::vector<std::string> ReadLinesFor(int timeoutMs);
    // Every line until the client closes; false when it did not close in time.
    bool ReadUntilClosed(std::vector<std::string>& lines, int timeoutMs = 5000);
    void Send(const std::string& line);  // CR LF is added
    // The welcome (001) a server sends once it accepts the sign-on.
    void Welcome(const std::string& nick) { Send(":irc.test 001 " + nick + " :Welcome"); }

private:
    bool Fill(int timeoutMs);  // false on time-out or when the client closed

    int port = 0;  // before listener, which sets it
    SOCKET listener = INVALID_SOCKET;
    SOCKET client = INVALID_SOCKET;
    bool closed = false;
    std::string pending;
};
