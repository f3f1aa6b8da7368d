#include "irc/event_hand_over.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// How long the window thread waits for the next event before going back to
// its loop, and how often it looks at its message queue meanwhile.
constexpr milliseconds IDLE_WAIT{2};
constexpr milliseconds QUEUE_LOOK_INTERVAL{5};
// Busy-waiting before sleeping; a hand-over in the middle of a flood then
// takes no system call at all.
constexpr microseconds SPIN{200};
// Events handled less than this apart come in a burst. A lone event (a chat
// line now and then) goes straight back to the loop: the reply, the look at
// the queue and the wait on the slot would cost more than they save.
constexpr milliseconds BURST_GAP{20};

// IDLE: the window thread waits in its own loop for messages and for idleWake.
enum Slot : LONG { NOT_SERVING, WAITING, GIVEN, IDLE };

// What a sender hands over; written before the slot becomes GIVEN.
struct Handed {
    HWND window;
    UINT message;
    IrcEvent* event;
};

std::atomic<LONG> slot{NOT_SERVING};        // written by both sides
std::atomic<Handed*> handed{nullptr};       // read by the window thread while GIVEN
std::atomic<LONG> handledCount{0};          // advanced by the window thread
std::atomic<bool> serving{false};          // one thread serves at a time
Clock::time_point lastHandled{};            // under serving: when the window thread last finished an event

// Spinning only helps while the other thread runs on another processor. The
// machine may have several while this process may use only one of them (a
// handheld has one core; a pinned process has one too): spinning there only
// keeps the other thread from running.
bool SeveralUsableProcessors() {
    static const bool several = [] {
        DWORD_PTR process = 0;
        DWORD_PTR system = 0;
        if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return false;
        return (process & (process - 1)) != 0;  // more than one bit set
    }();
    return several;
}

DWORD MillisecondsUntil(Clock::time_point deadline, Clock::time_point now) {
    if (deadline == Clock::time_point::max()) return INFINITE;
    auto left = std::chrono::duration_cast<milliseconds>(deadline - now).count() + 1;
    return static_cast<DWORD>(std::min<long long>(left, INFINITE - 1));
}

// Wakes the window thread waiting in its loop (auto-reset); lives as long as the process.
HANDLE IdleWake() {
    static const HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return wake;
}

// Waits while value still equals unchanged, spinning first when asked; false
// when the deadline passes first.
bool WaitForChange(std::atomic<LONG>& value, LONG unchanged, Clock::time_point deadline, bool spin = true) {
    if (spin && SeveralUsableProcessors()) {
        const auto spinEnd = Clock::now() + SPIN;
        while (value.load(std::memory_order_acquire) == unchanged) {
            if (Clock::now() >= spinEnd) break;
            YieldProcessor();
        }
    }
    for (;;) {
        if (value.load(std::memory_order_acquire) != unchanged) return true;
        auto now = Clock::now();
        if (now >= deadline) return false;
        WaitOnAddress(&value, &unchanged, sizeof unchanged, MillisecondsUntil(deadline, now));
    }
}

bool OtherMessagesWaiting() {
    DWORD waiting = HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY));
    return waiting != 0;
}

void HandleGiven() {
    const Handed* given = handed.load(std::memory_order_acquire);
    // The window is normally this thread's own, which makes this a plain call.
    SendMessageW(given->window, given->message, 0, reinterpret_cast<LPARAM>(given->event));
    slot.store(WAITING, std::memory_order_release);
    handledCount.fetch_add(1, std::memory_order_release);
    WakeByAddressSingle(&handledCount);
}

// Handles handed events while they come close together, then leaves the
// slot; called with the slot WAITING, under `serving`.
void ServeBurst() {
    auto nextQueueLook = Clock::now() + QUEUE_LOOK_INTERVAL;
    while (WaitForChange(slot, WAITING, Clock::now() + IDLE_WAIT)) {
        HandleGiven();
        if (Clock::now() >= nextQueueLook) {
            if (OtherMessagesWaiting()) break;
            nextQueueLook = Clock::now() + QUEUE_LOOK_INTERVAL;
        }
    }
}

// True when this event follows the last one handled closely: a burst.
bool InBurst() {
    const auto now = Clock::now();
    const bool burst = now - lastHandled < BURST_GAP;
    lastHandled = now;
    return burst;
}

// Leaves the slot; an event handed over in the same instant is handled first.
void StopServing() {
    for (;;) {
        LONG expected = WAITING;
        if (slot.compare_exchange_strong(expected, NOT_SERVING, std::memory_order_acq_rel)) return;
        HandleGiven();
    }
}

}  // namespace

bool TryHandEvent(HWND window, UINT eventMessage, IrcEvent& event) {
    Handed given{window, eventMessage, &event};
    handed.store(&given, std::memory_order_release);
    const LONG ticket = handledCount.load(std::memory_order_acquire);
    LONG expected = WAITING;
    if (slot.compare_exchange_strong(expected, GIVEN, std::memory_order_acq_rel)) {
        WakeByAddressSingle(&slot);
        WaitForChange(handledCount, ticket, Clock::time_point::max());
        return true;
    }
    // The window thread sleeps in its loop: waking it takes a while, which
    // spinning would only burn.
    if (expected != IDLE || !slot.compare_exchange_strong(expected, GIVEN, std::memory_order_acq_rel)) return false;
    SetEvent(IdleWake());
    WaitForChange(handledCount, ticket, Clock::time_point::max(), false);
    return true;
}

bool WaitForMessageOrEvent() {
    HANDLE wake = IdleWake();
    if (!wake || serving.exchange(true)) {
        WaitMessage();
        return false;
    }
    slot.store(IDLE, std::memory_order_release);
    // Messages already in the queue, seen or not, end the wait at once.
    MsgWaitForMultipleObjectsEx(1, &wake, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    LONG expected = IDLE;
    const bool handed = !slot.compare_exchange_strong(expected, NOT_SERVING, std::memory_order_acq_rel);
    if (handed) {
        const bool burst = InBurst();
        HandleGiven();
        if (burst) ServeBurst();
        StopServing();
        lastHandled = Clock::now();
    }
    serving = false;
    return handed;
}

void ServeHandedEvents() {
    if (!InSendMessage() || serving.exchange(true)) return;
    const bool lone = !InBurst();
    if (lone || OtherMessagesWaiting()) {
        serving = false;
        return;
    }
    ReplyMessage(0);
    slot.store(WAITING, std::memory_order_release);
    ServeBurst();
    StopServing();
    lastHandled = Clock::now();
    serving = false;
}
