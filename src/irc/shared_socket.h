#pragma once
// A socket used by two threads: the connection thread reads, the window thread
// sends and may close it at any time. The handle is closed exactly once, and
// never while another thread is inside a call on it, so no call can ever reach
// a handle value that the system has meanwhile given to something else.
#include <cstdint>
#include <mutex>

// Winsock is started once for the process and left running.
bool StartWinsock();

class SharedSocket {
public:
    ~SharedSocket();

    // Connects a new socket to the IPv4 address (network order) and port.
    // False, with nothing open, on failure.
    bool Open(std::uint32_t address, std::uint16_t port);
    bool IsOpen() const;
    // -1 on error or when closed; 0 when the peer closed the connection.
    int Send(const char* bytes, int length);
    int Receive(char* buffer, int capacity);
    // Receive that waits at most `milliseconds` for the first byte; TIMED_OUT
    // when none came in time.
    static constexpr int TIMED_OUT = -2;
    int ReceiveWithin(char* buffer, int capacity, unsigned milliseconds);
    // Shuts the connection down at once; the handle itself is closed as soon
    // as no call is using it.
    void Close();

private:
    class Use;
    bool Acquire(std::uintptr_t& handle);
    void Release();

    mutable std::mutex lock;
    std::uintptr_t handle = ~std::uintptr_t(0);
    int users = 0;
    bool closing = false;
};
