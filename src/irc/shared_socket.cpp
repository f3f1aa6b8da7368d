/*
 * Lets one thread block in connect, send or receive while another thread closes the socket. Each
 * call first acquires the handle under the mutex, which raises a user count, and releases it when
 * the call returns. If Close runs while users remain, it only marks the socket closing, shuts it
 * down and cancels pending I/O; the last Release then calls closesocket. Open stores the handle
 * before connecting, so a Close during a pending connect takes the same deferred path.
 */
#include "irc/shared_socket.h"

#include <winsock2.h>
#include <windows.h>

namespace {
// All bits set, which is also INVALID_SOCKET's value, so no socket stored here can be mistaken for
// "none".
constexpr std::uintptr_t NO_SOCKET = ~std::uintptr_t(0);
}  // namespace

bool StartWinsock() {
    // The function-local static runs WSAStartup once, thread-safely, and every later call returns
    // that first result; a failed start is never retried.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

// Marks one call in progress on the handle, so Close leaves it open until the
// call has returned.
class SharedSocket::Use {
public:
    // handle is declared before valid, so it already holds NO_SOCKET when Acquire writes into it;
    // on refusal it stays so and the destructor skips Release.
    explicit Use(SharedSocket& owner) : owner(owner), valid(owner.Acquire(handle)) {}
    ~Use() {
        if (valid) owner.Release();
    }
    SharedSocket& owner;
    std::uintptr_t handle = NO_SOCKET;
    bool valid;
};

SharedSocket::~SharedSocket() { Close(); }

bool SharedSocket::Open(std::uint32_t address, std::uint16_t port) {
    if (!StartWinsock()) return false;
    SOCKET created = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (created == INVALID_SOCKET) return false;
    {
        std::lock_guard<std::mutex> guard(lock);
        // A socket already stored wins: the new one is discarded and this Open fails.
        if (handle != NO_SOCKET) {
            closesocket(created);
            return false;
        }
        handle = created;
        closing = false;
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    int result;
    {
        // connect runs outside the mutex under a Use, so a Close from another thread can interrupt
        // it and closesocket waits for this Use to end.
        Use use(*this);
        if (!use.valid) return false;
        result = ::connect(use.handle, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    }
    // The Use has ended here, so this Close closes the handle at once unless another call holds
    // it.
    if (result != 0) {
        Close();
        return false;
    }
    // A Close may land between connect and here, so the current state is reported rather than
    // true.
    return IsOpen();
}

bool SharedSocket::IsOpen() const {
    std::lock_guard<std::mutex> guard(lock);
    return handle != NO_SOCKET && !closing;
}

int SharedSocket::Send(const char* bytes, int length) {
    Use use(*this);
    if (!use.valid) return -1;
    int sent = ::send(use.handle, bytes, length, 0);
    return sent == SOCKET_ERROR ? -1 : sent;
}

int SharedSocket::Receive(char* buffer, int capacity) {
    Use use(*this);
    if (!use.valid) return -1;
    int received = ::recv(use.handle, buffer, capacity, 0);
    return received == SOCKET_ERROR ? -1 : received;
}

int SharedSocket::ReceiveWithin(char* buffer, int capacity, unsigned milliseconds) {
    {
        Use use(*this);
        if (!use.valid) return -1;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(static_cast<SOCKET>(use.handle), &readable);
        // Example: 2500 ms becomes 2 s and 500000 µs.
        timeval wait{static_cast<long>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000};
        int ready = ::select(0, &readable, nullptr, nullptr, &wait);
        if (ready == SOCKET_ERROR) return -1;
        if (ready == 0) return TIMED_OUT;
    }
    // The Use ends before Receive takes its own, so a Close in between makes Receive return -1
    // instead of blocking.
    return Receive(buffer, capacity);
}

void SharedSocket::Close() {
    std::lock_guard<std::mutex> guard(lock);
    if (handle == NO_SOCKET || closing) return;
    if (users > 0) {
        // A call is in progress on the handle: end it without closing the
        // handle (shutdown fails every later call at once, the cancel ends a
        // call already blocked); the last user closes.
        closing = true;
        ::shutdown(handle, SD_BOTH);
        CancelIoEx(reinterpret_cast<HANDLE>(handle), nullptr);
        return;
    }
    closesocket(handle);
    handle = NO_SOCKET;
}

bool SharedSocket::Acquire(std::uintptr_t& inUse) {
    std::lock_guard<std::mutex> guard(lock);
    // A closing socket admits no new users, so the count can only fall until the last Release
    // closes it.
    if (handle == NO_SOCKET || closing) return false;
    ++users;
    inUse = handle;
    return true;
}

void SharedSocket::Release() {
    std::lock_guard<std::mutex> guard(lock);
    // The decrement happens under the lock, so exactly one Release sees zero while closing and
    // closes the handle.
    if (--users == 0 && closing) {
        closesocket(handle);
        handle = NO_SOCKET;
        closing = false;
    }
}
