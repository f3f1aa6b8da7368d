#include "app/message_loop.h"

#include <algorithm>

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
        BOOL result = GetMessageW(&message, nullptr, 0, 0);
        if (result == 0) return static_cast<int>(message.wParam);
        if (result == -1) continue;
        if (Filter(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
