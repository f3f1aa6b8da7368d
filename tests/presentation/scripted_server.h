#pragma once
// A scripted IRC server on 127.0.0.1 for the presentation tests. It never
// blocks: the test polls it while the window thread keeps taking messages.
#include <winsock2.h>

#include <string>
#include <vector>

#include "support/loopback_socket.h"
#include "support/refusing_port.h"

class ScriptedServer {
public:
    ScriptedServer() : listener(BindLoopback(port)) {
        listen(listener, 4);
        u_long nonBlocking = 1;
        ioctlsocket(listener, FIONBIO, &nonBlocking);
    }
    ~ScriptedServer() {
        CloseClient();
        closesocket(listener);
        WSACleanup();
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    // Takes a waiting client and whatever it sent; returns the new complete
    // lines (without CR LF).
    std::vector<std::string> Poll() {
        if (client == INVALID_SOCKET) {
            client = accept(listener, nullptr, nullptr);
            if (client == INVALID_SOCKET) return {};
            u_long nonBlocking = 1;
            ioctlsocket(client, FIONBIO, &nonBlocking);
            ++accepted;
        }
        char buffer[4096];
        for (;;) {
            int result = recv(client, buffer, sizeof buffer, 0);
            if (result > 0) {
                pending.append(buffer, result);
                continue;
            }
            if (result == 0 || WSAGetLastError() != WSAEWOULDBLOCK) CloseClient();
            break;
        }
        std::vector<std::string> lines;
        for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 2);
        }
        received.insert(received.end(), lines.begin(), lines.end());
        if (welcomes) WelcomeSignOn(lines);
        return lines;
    }

    bool HasClient() const { return client != INVALID_SOCKET; }

    void Send(const std::string& line) {
        std::string bytes = line + "\r\n";
        for (size_t sent = 0; sent < bytes.size();) {
            int result = send(client, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
            if (result > 0) sent += result;
            else if (WSAGetLastError() != WSAEWOULDBLOCK) return;
        }
    }

    void CloseClient() {
        if (client != INVALID_SOCKET) closesocket(client);
        client = INVALID_SOCKET;
        pending.clear();
    }

    bool Received(const std::string& line) const {
        for (const std::string& each : received)
            if (each == line) return true;
        return false;
    }

    int port = 0;
    int accepted = 0;
    std::vector<std::string> received;  // every complete line, in order
    bool welcomes = true;               // answers each USER line with 001

private:
    // The welcome a server sends once it accepts the sign-on.
    void WelcomeSignOn(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (line.rfind("NICK ", 0) == 0) nick = line.substr(5);
            if (line.rfind("USER ", 0) == 0) Send(":irc.test 001 " + nick + " :Welcome");
        }
    }

    std::string nick;
    SOCKET listener = INVALID_SOCKET;
    SOCKET client = INVALID_SOCKET;
    std::string pending;
};


