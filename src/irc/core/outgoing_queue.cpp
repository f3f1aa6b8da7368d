/*
 * Keeps urgent and paced outgoing lines under one mutex. Paced lines are released by a token
 * bucket: Refill adds one token per interval up to burst, TakeReady spends one per paced line, and
 * NextPacedAt tells the connection thread how long to wait. The unwritten counter rises on Push
 * and falls on ConfirmWritten.
 */
#include "irc/core/outgoing_queue.h"

#include <algorithm>

bool OutgoingQueue::Push(const std::vector<std::string>& lines, LineUrgency urgency) {
    std::lock_guard<std::mutex> guard(lock);
    if (urgency == LineUrgency::Urgent) {
        // Urgent lines are bounded by count only. Their bytes are not added to `bytes`, which
        // tracks paced lines alone.
        if (urgent.size() + lines.size() > MAX_URGENT_LINES) return false;
        urgent.insert(urgent.end(), lines.begin(), lines.end());
    } else {
        std::size_t added = 0;
        for (const std::string& line : lines) added += line.size();
        // Both bounds are checked before anything is inserted, so a batch that would overflow
        // leaves the queue unchanged.
        if (paced.size() + lines.size() > MAX_LINES || bytes + added > MAX_BYTES) return false;
        paced.insert(paced.end(), lines.begin(), lines.end());
        bytes += added;
    }
    unwritten += lines.size();
    return true;
}

void OutgoingQueue::ConfirmWritten() {
    std::lock_guard<std::mutex> guard(lock);
    // Saturates at zero, so a confirmation that arrives after Reset does not wrap the counter.
    if (unwritten > 0) --unwritten;
}

bool OutgoingQueue::AllWritten() const {
    std::lock_guard<std::mutex> guard(lock);
    return unwritten == 0;
}

void OutgoingQueue::Refill(Clock::time_point now) const {
    // A negative token count means pacing has not started. The first call fills the whole burst
    // and starts the clock from now.
    if (tokens < 0) {
        tokens = pacing.burst;
        refilledAt = now;
        return;
    }
    if (pacing.interval.count() <= 0 || now <= refilledAt) return;
    // Tokens accrue fractionally. With a 2 s interval, 3 s since the last refill earns 1.5 tokens,
    // capped at burst.
    double earned = std::chrono::duration<double>(now - refilledAt) / std::chrono::duration<double>(pacing.interval);
    tokens = std::min<double>(pacing.burst, tokens + earned);
    refilledAt = now;
}

bool OutgoingQueue::TakeReady(Clock::time_point now, std::string& line) {
    std::lock_guard<std::mutex> guard(lock);
    std::deque<std::string>* from = nullptr;
    if (!urgent.empty()) {
        from = &urgent;
    } else if (!paced.empty()) {
        Refill(now);
        // An interval of zero or less disables the wait, so paced lines go out as soon as they are
        // asked for.
        if (tokens < 1 && pacing.interval.count() > 0) return false;
        tokens -= 1;
        from = &paced;
    }
    if (!from) return false;
    line = std::move(from->front());
    from->pop_front();
    if (from == &paced) bytes -= line.size();
    return true;
}

std::optional<OutgoingQueue::Clock::time_point> OutgoingQueue::NextPacedAt(Clock::time_point now) const {
    std::lock_guard<std::mutex> guard(lock);
    if (paced.empty()) return std::nullopt;
    Refill(now);
    if (tokens >= 1 || pacing.interval.count() <= 0) return now;
    // Time until the fractional token reaches one. With 0.25 tokens and a 2 s interval, the wait
    // is 0.75 × 2 s = 1.5 s.
    auto wait = std::chrono::duration_cast<Clock::duration>((1 - tokens) * pacing.interval);
    return now + wait;
}

bool OutgoingQueue::Empty() const {
    std::lock_guard<std::mutex> guard(lock);
    return urgent.empty() && paced.empty();
}

void OutgoingQueue::Reset() {
    std::lock_guard<std::mutex> guard(lock);
    urgent.clear();
    paced.clear();
    bytes = 0;
    unwritten = 0;
    tokens = -1;
}

void OutgoingQueue::SetPacing(Pacing newPacing) {
    std::lock_guard<std::mutex> guard(lock);
    pacing = newPacing;
    tokens = -1;
}
