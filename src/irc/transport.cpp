/*
 * Routes the connection's bytes either straight through the socket or through the TLS channel,
 * chosen by the secured flag. Only a successful Secure sets that flag, and Open and Close clear
 * it. On the plain path the bytes the socket took or gave are counted here; on the TLS path this
 * file adds nothing to the counters.
 */
#include "irc/transport.h"

#include "settings/traffic_counters.h"

bool Transport::Open(std::uint32_t address, std::uint16_t port, HANDLE stop) {
    // A new connection starts plain, even if the previous one on this object was secured.
    secured = false;
    return socket.Open(address, port, stop);
}

TlsHandshakeResult Transport::Secure(const std::wstring& serverName, const std::wstring& pin, HANDLE stop) {
    TlsHandshakeResult result = tls.Handshake(serverName, pin, stop);
    secured = result.ok();
    return result;
}

int Transport::Send(const char* bytes, int length) {
    if (secured) return tls.Send(bytes, length);
    int sent = socket.Send(bytes, length);
    if (sent > 0) TrafficCounters::instance().addSent(static_cast<uint32_t>(sent));
    return sent;
}

int Transport::Receive(char* buffer, int capacity) {
    if (secured) return tls.Receive(buffer, capacity);
    int received = socket.Receive(buffer, capacity);
    if (received > 0) TrafficCounters::instance().addReceived(static_cast<uint32_t>(received));
    return received;
}

void Transport::Close() {
    // The close_notify has to go out over the socket before it is closed.
    if (secured) tls.Shutdown();
    secured = false;
    socket.Close();
}
