#include "irc/event_delivery.h"

#include <mutex>

#include "base/code_page.h"
#include "irc/event_hand_over.h"

namespace {

// Keeps a second sending thread from putting an event in flight while one is.
std::mutex deliveryLock;

bool IsAssignedKind(IrcEventKind kind) {
    int number = static_cast<int>(kind);
    return number >= 0 && number <= 19 && number != 17;
}

void CompleteField(const char* source, unsigned codePage, std::wstring& field) {
    if (source) ToWide(source, codePage, EVENT_FIELD_MAX_UNITS, field);
}

}  // namespace

void DeliverEvent(HWND window, UINT eventMessage, IrcEvent& event) {
    LPARAM address = reinterpret_cast<LPARAM>(&event);
    // On the window's own thread the send is a plain call; taking the lock there
    // could wait on a sender that waits for this very thread.
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        SendMessageW(window, eventMessage, 0, address);
        return;
    }
    std::lock_guard<std::mutex> oneInFlight(deliveryLock);
    if (!TryHandEvent(window, eventMessage, event)) SendMessageW(window, eventMessage, 0, address);
}

bool CompleteEvent(IrcEvent& event, unsigned codePage) {
    if (!IsAssignedKind(event.kind)) return false;
    if (!event.header) return true;
    CompleteField(event.header->nick, codePage, event.nick);
    CompleteField(event.header->user, codePage, event.user);
    CompleteField(event.header->host, codePage, event.host);
    CompleteField(event.header->target, codePage, event.target);
    CompleteField(event.rawText, codePage, event.text);
    return true;
}
