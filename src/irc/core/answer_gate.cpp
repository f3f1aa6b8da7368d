/*
 * Admit opens an interval with each answer and counts refusals inside it; TakeIgnored hands that
 * count over once the interval ends, and ReportDue says when it will.
 */
#include "irc/core/answer_gate.h"

bool AnswerGate::Admit(Clock::time_point now) {
    if (answered && now < quietFrom) {
        ++ignored;
        return false;
    }
    // A burst whose count was not taken yet is reported on its own.
    toReport += ignored;
    ignored = 0;
    answered = true;
    quietFrom = now + interval;
    return true;
}

int AnswerGate::TakeIgnored(Clock::time_point now) {
    if (now >= quietFrom) {
        toReport += ignored;
        ignored = 0;
    }
    int count = toReport;
    toReport = 0;
    return count;
}

AnswerGate::Clock::time_point AnswerGate::ReportDue() const {
    if (toReport > 0) return Clock::time_point::min();
    return ignored > 0 ? quietFrom : Clock::time_point::max();
}

void AnswerGate::Reset() {
    answered = false;
    ignored = 0;
    toReport = 0;
}
