#pragma once
// The connection's TCP socket, non-blocking, with an event object that is
// signalled when it can be read or written, when it connected and when the
// peer closed. Only the connection thread uses it; other threads stop it
// through the stop event they hand to Open and to the waits.
#include <cstdint>

#include "base/scoped_handles.h"

// Winsock is started once for the process and left running.
bool StartWinsock();

class TcpSocket {
public:
    // Receive's result when nothing is there to read now.
    static constexpr int WOULD_BLOCK = -2;
    static constexpr int SEND_BUFFER_BYTES = 32 * 1024;

    TcpSocket();
    ~TcpSocket() { Close(); }
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Connects to the IPv4 address (network order) and port, waiting until
    // the connection is made, refused, or `stop` is signalled. False, with
    // nothing open, unless connected.
    bool Open(std::uint32_t address, std::uint16_t port, HANDLE stop);
    bool IsOpen() const { return handle != NO_SOCKET; }
    // The bytes the socket took now (0 when it takes none until it says so
    // through the event); -1 on an error.
    int Send(const char* bytes, int length);
    // The bytes read; 0 when the peer closed; WOULD_BLOCK when nothing waits;
    // -1 on an error.
    int Receive(char* buffer, int capacity);
    // Signalled when there is something to read or room to write again, and
    // when the peer closed; a wait that wakes on it resets it. A read that
    // leaves bytes behind, or a send that was refused, has it signalled again
    // when there is something to read or room to write.
    HANDLE Event() const { return event.get(); }
    void Close();

private:
    static constexpr std::uintptr_t NO_SOCKET = ~std::uintptr_t(0);

    std::uintptr_t handle = NO_SOCKET;
    ScopedHandle event;
};
