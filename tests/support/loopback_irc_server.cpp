/*
 * Implements the scripted IRC server on a loopback socket, using select with time-outs so that no
 * call blocks past its limit. Bytes from the client collect in pending through Fill, and ReadLine
 * cuts whole CR LF lines off its front. ReadLinesFor and ReadUntilClosed loop over ReadLine
 * against a deadline of their own. Reading and sending use the socket that Accept took, so Accept
 * comes first, and the closed flag, set when recv returns zero or fails, stops any further reads.
 */
#include "support/loopback_irc_server.h"

#include <ws2tcpip.h>

#include "support/loopback_socket.h"

namespace {

bool Readable(SOCKET socket, int timeoutMs) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    // The millisecond time-out splits into seconds and microseconds, so 1500 becomes 1 s and
    // 500000 µs.
    timeval wait{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    return select(0, &set, nullptr, nullptr, &wait) == 1;
}

}  // namespace

LoopbackIrcServer::LoopbackIrcServer() : listener(BindLoopback(port)) { listen(listener, 4); }

LoopbackIrcServer::~LoopbackIrcServer() {
    if (client != INVALID_SOCKET) closesocket(client);
    if (listener != INVALID_SOCKET) closesocket(listener);
    WSACleanup();
}

bool LoopbackIrcServer::Accept(int timeoutMs) {
    if (!Readable(listener, timeoutMs)) return false;
    // A new accept replaces any earlier client and clears its buffered bytes and closed state.
    if (client != INVALID_SOCKET) closesocket(client);
    client = accept(listener, nullptr, nullptr);
    closed = false;
    pending.clear();
    return client != INVALID_SOCKET;
}

bool LoopbackIrcServer::Fill(int timeoutMs) {
    if (client == INVALID_SOCKET || closed || !Readable(client, timeoutMs)) return false;
    char buffer[4096];
    int received = recv(client, buffer, sizeof(buffer), 0);
    if (received <= 0) {
        closed = true;
        return false;
    }
    pending.append(buffer, received);
    return true;
}

bool LoopbackIrcServer::ReadLine(std::string& line, int timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        size_t end = pending.find("\r\n");
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 2);
            return true;
        }
        // The time left shrinks on every pass, so a line that arrives in parts cannot stretch the
        // wait past timeoutMs.
        int left = timeoutMs - static_cast<int>(GetTickCount() - start);
        if (!Fill(left > 0 ? left : 0)) return false;  // a time of 0 still looks once
    }
}

std::vector<std::string> LoopbackIrcServer::ReadLinesFor(int timeoutMs) {
    std::vector<std::string> lines;
    DWORD start = GetTickCount();
    std::string line;
    for (;;) {
        int left = timeoutMs - static_cast<int>(GetTickCount() - start);
        if (left <= 0 || !ReadLine(line, left)) return lines;
        lines.push_back(line);
    }
}

bool LoopbackIrcServer::ReadUntilClosed(std::vector<std::string>& lines, int timeoutMs) {
    DWORD start = GetTickCount();
    std::string line;
    while (!closed) {
        int left = timeoutMs - static_cast<int>(GetTickCount() - start);
        if (left <= 0) return false;
        if (ReadLine(line, left)) lines.push_back(line);
    }
    return true;
}

void LoopbackIrcServer::Send(const std::string& line) {
    std::string bytes = line + "\r\n";
    send(client, bytes.data(), static_cast<int>(bytes.size()), 0);
}
