#include "irc/tcp_socket.h"

#include <winsock2.h>
#include <windows.h>

bool StartWinsock() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

// Auto-reset: the wait that wakes takes the signal with it, so whatever the
// socket says from then on wakes the next wait, without a call to take it.
TcpSocket::TcpSocket() : event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

bool TcpSocket::Open(std::uint32_t address, std::uint16_t port, HANDLE stop) {
    if (IsOpen() || !event || !StartWinsock()) return false;
    SOCKET created = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (created == INVALID_SOCKET) return false;
    handle = created;
    // IRC lines are short: a modest send buffer keeps what the server has not
    // taken in our own queue, where it is counted and bounded, instead of
    // megabytes of it out of sight in the system's.
    int sendBuffer = SEND_BUFFER_BYTES;
    setsockopt(created, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBuffer), sizeof sendBuffer);
    // From here on the socket is non-blocking and reports through the event.
    if (WSAEventSelect(created, event.get(), FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        Close();
        return false;
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    if (::connect(created, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK) {
        Close();
        return false;
    }
    HANDLE waits[] = {event.get(), stop};
    for (;;) {
        DWORD woken = WaitForMultipleObjects(stop ? 2 : 1, waits, FALSE, INFINITE);
        WSANETWORKEVENTS happened{};
        if (woken != WAIT_OBJECT_0 || WSAEnumNetworkEvents(created, event.get(), &happened) != 0) break;
        if (!(happened.lNetworkEvents & FD_CONNECT)) continue;
        if (happened.iErrorCode[FD_CONNECT_BIT] != 0) break;
        // What came with the connection (room to write, data) is for the reader.
        SetEvent(event.get());
        return true;
    }
    Close();
    return false;
}

int TcpSocket::Send(const char* bytes, int length) {
    if (!IsOpen()) return -1;
    int sent = ::send(static_cast<SOCKET>(handle), bytes, length, 0);
    if (sent != SOCKET_ERROR) return sent;
    return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

int TcpSocket::Receive(char* buffer, int capacity) {
    if (!IsOpen()) return -1;
    int received = ::recv(static_cast<SOCKET>(handle), buffer, capacity, 0);
    if (received != SOCKET_ERROR) return received;
    return WSAGetLastError() == WSAEWOULDBLOCK ? WOULD_BLOCK : -1;
}

void TcpSocket::Close() {
    if (!IsOpen()) return;
    closesocket(static_cast<SOCKET>(handle));
    handle = NO_SOCKET;
    if (event) ResetEvent(event.get());
}
