#pragma once
// The record by which everything the connection learns reaches the window
// thread. Plain C++: no windows.h, so the protocol core stays portable.
#include <string>

// WM_USER + 324: the window message that carries an IrcEvent's address in lParam.
constexpr unsigned WM_IRC_EVENT = 0x0400 + 324;

// Origin and target of one received line; pointers into the line itself, valid
// only while the line is handled. Each is null when absent.
struct IrcHeader {
    char* nick = nullptr;
    char* user = nullptr;
    char* host = nullptr;
    char* target = nullptr;
};

enum class IrcEventKind : int {
    Join = 0,
    Quit = 1,
    PrivMsg = 2,
    Notice = 3,
    Part = 4,
    Mode = 5,
    Kick = 6,
    NickChange = 7,
    Topic = 8,
    TopicReply = 9,
    ConnectionEnded = 10,
    MotdStart = 11,
    MotdLine = 12,
    MotdEnd = 13,
    ListEntry = 14,
    ListStart = 15,
    ListEnd = 16,
    // 17 is not assigned.
    Connected = 18,
    Status = 19,
};

// UTF-16 texts (wchar_t is 16 bits on Windows); header and rawText are borrowed
// 8-bit data in the server's code page, converted on the window thread.
struct IrcEvent {
    std::wstring nick;
    std::wstring user;
    std::wstring host;
    std::wstring target;
    std::wstring text;
    IrcEventKind kind{};
    const IrcHeader* header = nullptr;
    const char* rawText = nullptr;
};
