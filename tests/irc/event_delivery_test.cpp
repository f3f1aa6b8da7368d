/*
 * Tests DeliverEvent, which hands an IrcEvent from a worker thread to a window, and CompleteEvent,
 * which turns an event's 8-bit origin and text into wide strings in a given code page. In the
 * delivery tests the window lives on the test thread while std::threads send. The window procedure
 * records arrival order and nesting depth, and it records how each event came in: through a sent
 * message, through the hand-over served by ServeHandedEvents, or while idle in
 * WaitForMessageOrEvent. A flood test checks that the hand-over leaves room for timers and posted
 * messages. The completion tests cover code pages, failed conversions, kinds left alone and the
 * length limit.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "irc/event_delivery.h"
#include "irc/event_hand_over.h"
#include "support/message_window.h"

namespace {

// Two senders deliver sequence numbers 0 to 39 each, so a run has 80 events and ends when both
// have returned 39.
constexpr int EVENTS_PER_SENDER = 40;

// What the receiving window saw; touched only on the window thread except the
// atomics the senders write.
struct Receiver {
    DWORD windowThread = 0;
    std::vector<int> order[2];  // sequence numbers per sender, in arrival order
    // depth rises on entry and falls before further events are served, so deepest stays 1 only if
    // no event starts while another is being handled.
    int depth = 0;              // events being handled at this moment
    int deepest = 0;
    bool allOnWindowThread = true;
    bool senderAlwaysWaiting = true;
    bool serve = false;         // the window takes further events on its hand-over slot
    bool idleLoop = false;      // the window thread waits in WaitForMessageOrEvent
    int handedOver = 0;         // events that came through the slot while serving a sent one
    int handedIdle = 0;         // events handed over while the thread slept in its loop
    // Starts at -1 so that while event 0 is handled, the sender's last returned number is exactly
    // one below it.
    std::atomic<int> returned[2] = {{-1}, {-1}};  // last sequence number whose delivery returned
};

// The window procedure has no state of its own, so it reaches the running test's Receiver through
// this pointer.
Receiver* receiver = nullptr;

LRESULT CALLBACK ReceiverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_IRC_EVENT) return DefWindowProcW(window, message, wParam, lParam);
    auto& event = *reinterpret_cast<IrcEvent*>(lParam);
    // The sender is told apart by the text each thread puts in, and the sequence number travels in
    // the nick field.
    int sender = event.text == L"a" ? 0 : 1;
    int sequence = std::stoi(event.nick);
    Receiver& r = *receiver;
    r.allOnWindowThread &= GetCurrentThreadId() == r.windowThread;
    r.deepest = std::max(r.deepest, ++r.depth);
    // Handling that takes a moment and lets sent messages in, as a modal
    // dialog would: a second event must still not start meanwhile.
    for (int i = 0; i < 3; ++i) {
        MSG pending;
        // PM_QS_SENDMESSAGE with PM_NOREMOVE lets messages sent from other threads be handled
        // inside this call, which is where a nested second event could slip in.
        PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        Sleep(1);
    }
    // The sender stores its number only after DeliverEvent returns, so finding sequence - 1 proves
    // the delivery is still blocked: while event 5 is handled, the stored value must be 4.
    r.senderAlwaysWaiting &= r.returned[sender].load() == sequence - 1;
    r.order[sender].push_back(sequence);
    // ISMEX_NOSEND means this call did not come from a sent message; ISMEX_REPLIED means the sent
    // message being handled has already been replied to.
    DWORD sent = InSendMessageEx(nullptr);
    if (sent & ISMEX_REPLIED) ++r.handedOver;
    if (sent == ISMEX_NOSEND) ++r.handedIdle;
    --r.depth;
    // Serving comes after depth is lowered, so events taken from the hand-over run one after
    // another at depth 1, not nested.
    if (r.serve) ServeHandedEvents();
    return 0;
}

HWND CreateReceiverWindow() { return CreateMessageWindow(L"EventReceiverTest", ReceiverProcedure); }

}  // namespace

// doctest runs the body once per SUBCASE, so the same delivery run is checked in three window
// setups.
TEST_CASE("events from other threads arrive on the window thread one at a time, in order, while the sender waits") {
    Receiver state;
    SUBCASE("the window answers sent messages only") {}
    SUBCASE("the window also takes events on its hand-over slot") { state.serve = true; }
    SUBCASE("the window thread sleeps in its own loop, where events are handed to it") {
        state.serve = true;
        state.idleLoop = true;
    }
    receiver = &state;
    state.windowThread = GetCurrentThreadId();
    HWND window = CreateReceiverWindow();
    REQUIRE(window);

    auto send = [&](int sender) {
        for (int sequence = 0; sequence < EVENTS_PER_SENDER; ++sequence) {
            IrcEvent event;
            event.kind = IrcEventKind::Status;
            event.nick = std::to_wstring(sequence);
            event.text = sender == 0 ? L"a" : L"b";
            DeliverEvent(window, WM_IRC_EVENT, event);
            state.returned[sender] = sequence;
            // In the idle subcase, sequences 0, 8, 16, 24 and 32 are followed by a 30 ms pause,
            // which lets the window thread fall asleep in its loop between events.
            if (state.idleLoop && sequence % 8 == 0) Sleep(30);  // now and then a lone event
        }
        PostMessageW(window, WM_NULL, 0, 0);  // wakes a loop that waits for messages only now
    };
    std::thread first(send, 0), second(send, 1);
    DWORD deadline = GetTickCount() + 20000;
    // Both senders are done when their returned numbers add up to 2 * 39 = 78; the 20 s deadline
    // keeps a hang from blocking the run.
    while (state.returned[0] + state.returned[1] < 2 * (EVENTS_PER_SENDER - 1) && GetTickCount() < deadline) {
        if (state.idleLoop) {
            // Loops until WaitForMessageOrEvent returns false, taking events handed over
            // meanwhile; the queued messages are dispatched below.
            while (WaitForMessageOrEvent()) {
            }
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    first.join();
    second.join();
    DestroyWindow(window);

    CHECK(state.allOnWindowThread);
    CHECK(state.deepest == 1);
    CHECK(state.senderAlwaysWaiting);
    for (const auto& arrived : state.order) {
        REQUIRE(arrived.size() == EVENTS_PER_SENDER);
        for (int i = 0; i < EVENTS_PER_SENDER; ++i) CHECK(arrived[i] == i);
    }
    // With serving, more than 40 of the 80 events must come through the slot; with plain sent
    // messages, none may.
    if (state.idleLoop) CHECK(state.handedIdle > 0);
    else if (state.serve) CHECK(state.handedOver > EVENTS_PER_SENDER);
    else CHECK(state.handedOver + state.handedIdle == 0);
}

namespace {

// The flooding thread writes the atomics, and the window procedure counts handled events, timer
// ticks and the posted marker.
struct Flood {
    std::atomic<bool> stop{false};
    std::atomic<int> delivered{0};
    std::atomic<bool> senderDone{false};
    int handled = 0;
    int timerTicks = 0;
    bool postedSeen = false;
};
Flood* flood = nullptr;
constexpr UINT POSTED_DURING_FLOOD = WM_APP + 7;

// ServeHandedEvents can keep taking events from the flooding sender, so the test checks that this
// does not crowd out the message queue.
LRESULT CALLBACK FloodProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_IRC_EVENT:
        ++flood->handled;
        ServeHandedEvents();
        return 0;
    case WM_TIMER: ++flood->timerTicks; return 0;
    case POSTED_DURING_FLOOD: flood->postedSeen = true; return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TEST_CASE("while events keep coming through the hand-over, the window thread still takes its timers and posts") {
    Flood state;
    flood = &state;
    HWND window = CreateMessageWindow(L"EventFloodTest", FloodProcedure);
    REQUIRE(window);
    SetTimer(window, 1, 20, nullptr);
    std::thread sender([&] {
        while (!state.stop) {
            IrcEvent event;
            event.kind = IrcEventKind::Status;
            DeliverEvent(window, WM_IRC_EVENT, event);
            // The 200th delivery posts a marker, which must be seen while the flood goes on.
            if (++state.delivered == 200) PostMessageW(window, POSTED_DURING_FLOOD, 0, 0);
        }
        state.senderDone = true;
    });
    DWORD deadline = GetTickCount() + 20000;
    while ((state.timerTicks < 5 || !state.postedSeen) && GetTickCount() < deadline) {
        MSG message;
        // GetMessageW returns 0 for WM_QUIT and -1 on error; either one ends the loop early.
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
        DispatchMessageW(&message);
    }
    state.stop = true;
    // The sender may be in a delivery: keep taking messages until it has ended.
    while (!state.senderDone) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    sender.join();
    DestroyWindow(window);

    CHECK(state.timerTicks >= 5);
    CHECK(state.postedSeen);
    // Every delivery that returned reached the procedure exactly once.
    CHECK(state.handled == state.delivered);
}

// Each case fills all four origin fields and the text with the same bytes, and every field must
// come out as the expected wide text.
TEST_CASE("completion converts the origin and text from the server's code page, leniently") {
    struct Case {
        unsigned codePage;
        const char* bytes;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {CP_UTF8, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x82\xAC", L"\u041F\u0440\u0438\u0432\u0435\u0442 \u20AC"},
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", L"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {20866, "\xF0\xD2\xC9\xD7\xC5\xD4", L"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {1252, "caf\xE9", L"caf\u00E9"},
        // Not UTF-8: read in the system's ANSI code page (1252 in the tests).
        {CP_UTF8, "caf\xE9", L"caf\u00E9"},
        {CP_UTF8, "bad \xC3\x28 utf-8", L"bad \u00C3( utf-8"},
        // A broken sequence becomes the code page's default character.
        {932, "a\x82", L"a\u30FB"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.codePage);
        char nick[64], user[64], host[64], target[64], text[64];
        for (char* field : {nick, user, host, target, text}) strcpy(field, c.bytes);
        IrcHeader header{nick, user, host, target};
        IrcEvent event;
        event.kind = IrcEventKind::PrivMsg;
        event.header = &header;
        event.rawText = text;
        CHECK(CompleteEvent(event, c.codePage));
        for (const std::wstring* field : {&event.nick, &event.user, &event.host, &event.target, &event.text})
            CHECK(*field == c.expected);
    }
}

TEST_CASE("completion leaves fields alone where there is nothing to convert or the conversion fails") {
    char nick[] = "irc.example.net";
    char invalid[] = "bad \xC3\x28 utf-8";
    // Only the nick is set, as for a server prefix; user, host and target are null.
    IrcHeader serverOrigin{nick, nullptr, nullptr, nullptr};

    SUBCASE("a server prefix keeps empty user and host") {
        IrcEvent event;
        event.kind = IrcEventKind::MotdLine;
        event.header = &serverOrigin;
        CHECK(CompleteEvent(event, CP_UTF8));
        CHECK(event.nick == L"irc.example.net");
        CHECK(event.user.empty());
        CHECK(event.host.empty());
        CHECK(event.text.empty());
    }
    SUBCASE("a code page the system does not support leaves the fields as they were") {
        IrcEvent event;
        event.kind = IrcEventKind::PrivMsg;
        event.header = &serverOrigin;
        event.rawText = invalid;
        event.text = L"before";
        // The call still returns true, yet text keeps its earlier value and nick stays empty.
        CHECK(CompleteEvent(event, 1200));
        CHECK(event.text == L"before");
        CHECK(event.nick.empty());
    }
    SUBCASE("an event without header keeps the texts its sender set") {
        IrcEvent event;
        event.kind = IrcEventKind::Quit;
        event.nick = L"bob";
        event.text = L":bye";
        event.rawText = invalid;
        CHECK(CompleteEvent(event, CP_UTF8));
        CHECK(event.nick == L"bob");
        CHECK(event.text == L":bye");
    }
    SUBCASE("kind 17 and kinds out of range are not presented and not touched") {
        // CompleteEvent returns false for these kinds and leaves the nick empty even though a
        // header is present.
        for (int kind : {17, -1, 20}) {
            IrcEvent event;
            event.kind = static_cast<IrcEventKind>(kind);
            event.header = &serverOrigin;
            CHECK_FALSE(CompleteEvent(event, CP_UTF8));
            CHECK(event.nick.empty());
        }
    }
}

TEST_CASE("a completed field holds at most 4096 units") {
    std::string longText(5000, 'x');
    // Indices 4095 to 4098 hold one four-byte UTF-8 character, so after 4095 'x' it becomes a
    // surrogate pair at units 4095 and 4096.
    longText.replace(4095, 4, "\xF0\x9F\x98\x80");  // a surrogate pair across the limit
    IrcHeader header{};
    IrcEvent event;
    event.kind = IrcEventKind::Status;
    event.header = &header;
    event.rawText = longText.c_str();
    CHECK(CompleteEvent(event, CP_UTF8));
    // A 4096-unit field would end on the pair's first half, so the whole pair is dropped and 4095
    // units remain.
    CHECK(event.text.size() == 4095);
    CHECK(event.text == std::wstring(4095, L'x'));
}
