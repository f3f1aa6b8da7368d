#pragma once
#include <winsock2.h>

#include "support/loopback_socket.h"

// A port on 127.0.0.1 that refuses connections: bound, never listening.
class RefusingPort {
public:
    RefusingPort() : holder(BindLoopback(port)) {}
    ~RefusingPort() {
        closesocket(holder);
        WSACleanup();
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port = 0;

private:
    SOCKET holder = INVALID_SOCKET;
};
