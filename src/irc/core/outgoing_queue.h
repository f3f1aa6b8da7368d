#pragma once
// The lines waiting to go to the server, written out by the connection side
// in order, as a server expects of a client: at most BURST lines at once,
// then one line every INTERVAL. Urgent lines (the answer to a PING, the QUIT
// of the Quit command, the sign-on) go ahead of the waiting ones and are never
// held back. Lines go in whole or not at all; the queue is bounded, so a
// server that stops reading cannot make it grow without end.
//
// Any thread pushes; the connection thread takes. One lock guards it all.
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum class LineUrgency { Paced, Urgent };

// At most `burst` lines at once, then one every `interval`; an interval of 0
// holds nothing back.
struct SendPacing {
    int burst = 5;
    std::chrono::steady_clock::duration interval = std::chrono::seconds(2);
};

class OutgoingQueue {
public:
    using Clock = std::chrono::steady_clock;
    using Pacing = SendPacing;

    // Bounds of the lines held back by the pacing.
    static constexpr std::size_t MAX_LINES = 64;
    static constexpr std::size_t MAX_BYTES = 16 * 1024;
    // Urgent lines have room of their own, so waiting lines never crowd out
    // the answer to a PING; more than this (a read's worth of PINGs) means the
    // server reads nothing.
    static constexpr std::size_t MAX_URGENT_LINES = 256;

    explicit OutgoingQueue(Pacing pacing = Pacing{}) : pacing(pacing) {}

    // Queues every line (each with its CR LF) or, when they do not all fit,
    // none of them: false then.
    bool Push(const std::vector<std::string>& lines, LineUrgency urgency);
    // The next line that may go out now: an urgent one, else a paced one
    // when the pacing allows. False when none may go yet.
    bool TakeReady(Clock::time_point now, std::string& line);
    // The line last taken has been written whole.
    void ConfirmWritten();
    // Every line queued has been written (or the queue was reset since).
    bool AllWritten() const;
    // When a waiting paced line may go next; none when nothing waits.
    std::optional<Clock::time_point> NextPacedAt(Clock::time_point now) const;
    bool Empty() const;
    // A new connection: nothing waits and the burst is whole again.
    void Reset();
    void SetPacing(Pacing newPacing);

private:
    void Refill(Clock::time_point now) const;

    mutable std::mutex lock;
    std::deque<std::string> urgent;
    std::deque<std::string> paced;
    std::size_t bytes = 0;  // of the paced lines
    std::size_t unwritten = 0;  // queued, or taken and not yet confirmed
    Pacing pacing;
    mutable double tokens = -1;  // lines that may go at once; below 0: not started
    mutable Clock::time_point refilledAt;
};
