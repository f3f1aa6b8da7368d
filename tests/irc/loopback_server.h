#pragma once
// A scripted IRC server for tests: listens on 127.0.0.1 at a port the system
// picks, accepts clients and reads and writes raw bytes.
#include <winsock2.h>

#include <chrono>
#include <string>

#include "support/loopback_socket.h"

class LoopbackServer {
public:
    LoopbackServer() : listener(BindLoopback(port)) { listen(listener, 4); }
    ~LoopbackServer() {
        CloseClient();
        closesocket(listener);
        WSACleanup();
    }

    // Accepts a client if one is waiting, without blocking.
    bool TryAccept() {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(listener, &readable);
        timeval noWait{0, 0};
        return select(0, &readable, nullptr, nullptr, &noWait) == 1 && Accept();
    }

    bool Accept() {
        client = accept(listener, nullptr, nullptr);
        return client != INVALID_SOCKET;
    }

    void Send(const std::string& bytes) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            int result = send(client, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
            if (result <= 0) return;
            sent += result;
        }
    }

    // Reads the sign-on up to its USER line and answers it with the welcome
    // that makes the client connected.
    bool Welcome(const std::string& nick) {
        if (!ReadUntil(" :Full Name\r\n")) return false;
        Send(":irc.test 001 " + nick + " :Welcome\r\n");
        return true;
    }

    // Reads until `received` ends with `ending` or holds at least `bytes`
    // bytes, the peer closes, or the time runs out.
    bool ReadUntil(const std::string& ending, std::size_t bytes = ~std::size_t(0), int timeoutMs = 10000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!(received.size() >= ending.size() && !ending.empty() &&
                 received.compare(received.size() - ending.size(), ending.size(), ending) == 0) &&
               received.size() < bytes) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!ReadSome(100)) return false;
        }
        return true;
    }

    // False when the peer closed or failed.
    bool ReadSome(int waitMs) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(client, &readable);
        timeval wait{0, waitMs * 1000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) return true;
        char buffer[4096];
        int result = recv(client, buffer, sizeof buffer, 0);
        if (result <= 0) return false;
        received.append(buffer, result);
        return true;
    }

    // Waits for the client to close its end; true when it did.
    bool WaitForClose(int timeoutMs = 10000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
            if (!ReadSome(100)) return true;
        return false;
    }

    void CloseClient() {
        if (client != INVALID_SOCKET) closesocket(client);
        client = INVALID_SOCKET;
    }

    // Closes with a reset, so the client's next sends fail.
    void ResetClient() {
        linger hard{1, 0};
        setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
        CloseClient();
    }

    int port = 0;
    std::string received;

private:
    SOCKET listener = INVALID_SOCKET;
    SOCKET client = INVALID_SOCKET;
};
