#pragma once
// The connection's byte stream: the TCP socket itself, or TLS over it once
// Secure has succeeded. Either way Send and Receive answer as TcpSocket's do
// and never wait for the network, so the loop, the line splitting and the
// outgoing queue see the same stream. The traffic counters count every byte
// on the wire here (TLS: the records and the handshake), once.
//
// Threads: the connection thread only. Other threads end an Open or a
// Secure through the stop event they were given.
#include <cstdint>
#include <string>

#include "irc/tcp_socket.h"
#include "irc/tls_channel.h"

class Transport {
public:
    Transport() : tls(socket) {}
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // A plain TCP connection, as TcpSocket::Open.
    bool Open(std::uint32_t address, std::uint16_t port, HANDLE stop);
    // On the open connection, before anything else is sent: the TLS
    // handshake and the check of the server's certificate. Once it has
    // succeeded the stream runs through TLS until Close.
    TlsHandshakeResult Secure(const std::wstring& serverName, const std::wstring& pin, HANDLE stop);
    bool IsOpen() const { return socket.IsOpen(); }

    // The count of the first bytes now on their way; the caller passes the
    // rest again once Event says the socket takes more. Through TLS that is
    // all of them or none. -1 on an error.
    int Send(const char* bytes, int length);
    // The bytes of the stream now there; 0 once the peer ended it;
    // TcpSocket::WOULD_BLOCK when nothing (whole) is there yet; -1 on an error.
    int Receive(char* buffer, int capacity);
    HANDLE Event() const { return socket.Event(); }
    // Whether a Receive that gave `received` of `capacity` bytes may have
    // left more to read now: through TLS the channel may hold decrypted
    // bytes already; from the socket itself only a full read can have, and
    // anything that comes later signals Event.
    bool MayHoldMore(int received, int capacity) const { return secured || received >= capacity; }
    // Through TLS, close_notify goes first when the socket takes it now.
    void Close();

private:
    TcpSocket socket;
    TlsChannel tls;
    bool secured = false;
};
