#pragma once
// Lets through at most one automatic answer per interval, however fast other
// users ask; the requests it holds back are counted and reported once, when
// the interval after the last answer has passed.
//
// Used by the connection thread only.
#include <chrono>

class AnswerGate {
public:
    using Clock = std::chrono::steady_clock;

    explicit AnswerGate(Clock::duration interval = std::chrono::seconds(10)) : interval(interval) {}

    // True when a request may be answered now; false counts it as ignored.
    bool Admit(Clock::time_point now);
    // The requests ignored since the last answer, once its interval is over;
    // 0 before that or when none was ignored. Counting starts again.
    int TakeIgnored(Clock::time_point now);
    // When TakeIgnored will have something to say: min() at once, max() never.
    Clock::time_point ReportDue() const;
    void Reset();

private:
    Clock::duration interval;
    bool answered = false;
    Clock::time_point quietFrom;  // the end of the last answer's interval
    int ignored = 0;              // held back within that interval
    int toReport = 0;             // held back in earlier intervals, not yet reported
};
