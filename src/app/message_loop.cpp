#include "app/message_loop.h"

#include <algorithm>

#include "irc/event_hand_over.h"

void MessageLoop::AddFilter(MessageFilter& filter) {
    filters_.push_back(&filter);
}

void MessageLoop::RemoveFilter(MessageFilter& filter) {
    filters_.erase(std::remove(filters_.begin(), filters_.end(), &filter), filters_.end());
}

bool MessageLoop::Filter(MSG& message) {
    // The filter registered last is asked first.
    for (auto it = filters_.rbegin(); it != filters_.rend(); ++it)
        if ((*it)->PreTranslateMessage(message)) return true;
    return false;
}

int MessageLoop::Run() {
    MSG message;
    for (;;) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
            if (Filter(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // After a handed event the wait itself tells whether messages came meanwhile.
        while (WaitForMessageOrEvent()) {
        }
    }
}
