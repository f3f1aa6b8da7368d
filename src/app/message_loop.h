#pragma once
// The window thread's message loop with its message filters.
#include <windows.h>

#include <vector>

// Sees every message taken from the queue before it is dispatched.
class MessageFilter {
public:
    virtual ~MessageFilter() = default;
    // True when the filter consumed the message; it is then not dispatched.
    virtual bool PreTranslateMessage(MSG& message) = 0;
};

class MessageLoop {
public:
    void AddFilter(MessageFilter& filter);
    void RemoveFilter(MessageFilter& filter);
    // Runs until the quit message arrives; returns its exit value.
    int Run();

private:
    bool Filter(MSG& message);
    std::vector<MessageFilter*> filters_;
};
