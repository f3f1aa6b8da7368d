/*
 * Checks the pacing of OutgoingQueue. Paced lines leave five at once and then one every two
 * seconds, while urgent lines go ahead of them unpaced. Push takes all of a message or none of it,
 * within the limits on lines, urgent lines and bytes. TakeReady gives one due line per call, and
 * NextPacedAt tells when the next paced line is due. AnswerGate is checked as well: it admits one
 * answer per ten seconds and counts the refused ones for a later report.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "irc/core/answer_gate.h"
#include "irc/core/outgoing_queue.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Takes every line due at `now`, until TakeReady has none left.
std::vector<std::string> TakeAll(OutgoingQueue& queue, Clock::time_point now) {
    std::vector<std::string> taken;
    std::string line;
    while (queue.TakeReady(now, line)) taken.push_back(line);
    return taken;
}

std::vector<std::string> Lines(const char* prefix, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i) + "\r\n");
    return lines;
}

}  // namespace

TEST_CASE("outgoing queue: five lines at once, then one every two seconds, in order") {
    OutgoingQueue queue;
    const Clock::time_point start = Clock::now();
    REQUIRE(queue.Push(Lines("PRIVMSG #c :", 20), LineUrgency::Paced));
    CHECK(TakeAll(queue, start) == Lines("PRIVMSG #c :", 5));
    // After the burst at start, the next paced line is due two seconds later.
    CHECK(*queue.NextPacedAt(start) == start + std::chrono::seconds(2));
    CHECK(TakeAll(queue, start + milliseconds(1999)).empty());
    CHECK(TakeAll(queue, start + milliseconds(2000)) == std::vector<std::string>{"PRIVMSG #c :6\r\n"});
    // A quiet spell earns the burst back, never more than the burst.
    std::vector<std::string> later = TakeAll(queue, start + std::chrono::seconds(60));
    CHECK(later.size() == 5);
    CHECK(later.front() == "PRIVMSG #c :7\r\n");
}

TEST_CASE("outgoing queue: urgent lines go first and are never held back") {
    OutgoingQueue queue;
    const Clock::time_point start = Clock::now();
    REQUIRE(queue.Push(Lines("JOIN #c", 8), LineUrgency::Paced));
    // Taking five of the eight JOINs uses up the burst, yet the urgent PONGs still leave at once,
    // and JOIN #c6 waits for its two seconds.
    TakeAll(queue, start);
    REQUIRE(queue.Push({"PONG :a\r\n"}, LineUrgency::Urgent));
    REQUIRE(queue.Push({"PONG :b\r\n"}, LineUrgency::Urgent));
    CHECK(TakeAll(queue, start) == std::vector<std::string>{"PONG :a\r\n", "PONG :b\r\n"});
    CHECK(TakeAll(queue, start + std::chrono::seconds(2)) == std::vector<std::string>{"JOIN #c6\r\n"});
}

TEST_CASE("outgoing queue: bounded, all of a message or none of it; a reset empties it and restores the burst") {
    OutgoingQueue queue;
    REQUIRE(queue.Push(Lines("x", OutgoingQueue::MAX_LINES - 2), LineUrgency::Paced));
    // With two places left, a three-line message is refused whole and a two-line one fits exactly.
    CHECK_FALSE(queue.Push(Lines("piece", 3), LineUrgency::Paced));
    CHECK(queue.Push(Lines("piece", 2), LineUrgency::Paced));
    // A full queue of waiting lines leaves the urgent ones their own room.
    CHECK(queue.Push(Lines("PONG :", OutgoingQueue::MAX_URGENT_LINES), LineUrgency::Urgent));
    // Urgent lines have their own limit of MAX_URGENT_LINES, and one more past it is refused.
    CHECK_FALSE(queue.Push({"PONG :x\r\n"}, LineUrgency::Urgent));
    queue.Reset();
    CHECK(queue.Empty());
    // A single line over MAX_BYTES is refused even by an empty queue.
    CHECK_FALSE(queue.Push({std::string(OutgoingQueue::MAX_BYTES + 1, 'x')}, LineUrgency::Paced));
    CHECK(queue.Push(Lines("y", 7), LineUrgency::Paced));
    // After Reset the burst of five is back; two lines still wait, so a next paced time exists.
    CHECK(TakeAll(queue, Clock::now()).size() == 5);
    CHECK_FALSE(queue.NextPacedAt(Clock::now() + std::chrono::hours(1)) == std::nullopt);
}

TEST_CASE("answer gate: one answer per ten seconds, the ignored ones reported once per burst") {
    AnswerGate gate;
    const Clock::time_point start = Clock::now();
    CHECK(gate.Admit(start));
    int admitted = 0;
    // Every request within the ten seconds after the first is refused, 499 in all.
    for (int i = 1; i < 500; ++i) admitted += gate.Admit(start + milliseconds(i));
    CHECK(admitted == 0);
    // The refused ones are only reported once the report is due, ten seconds after the admitted
    // request, and then all at once.
    CHECK(gate.TakeIgnored(start + milliseconds(9999)) == 0);
    CHECK(gate.ReportDue() == start + std::chrono::seconds(10));
    CHECK(gate.TakeIgnored(start + std::chrono::seconds(10)) == 499);
    CHECK(gate.TakeIgnored(start + std::chrono::seconds(11)) == 0);
    CHECK(gate.ReportDue() == Clock::time_point::max());

    // A request after the quiet spell is answered; a burst not yet reported is
    // reported apart from the next one.
    CHECK(gate.Admit(start + std::chrono::seconds(20)));
    CHECK_FALSE(gate.Admit(start + std::chrono::seconds(21)));
    CHECK(gate.Admit(start + std::chrono::seconds(31)));
    CHECK_FALSE(gate.Admit(start + std::chrono::seconds(32)));
    // Each burst is reported at its own due time: the one after the answer at 20 s at 30 s, and
    // the one after the answer at 31 s at 41 s.
    CHECK(gate.TakeIgnored(start + std::chrono::seconds(32)) == 1);
    CHECK(gate.TakeIgnored(start + std::chrono::seconds(41)) == 1);
}
