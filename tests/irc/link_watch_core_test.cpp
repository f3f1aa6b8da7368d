/*
 * Drives a LinkWatch through scripted times from START and renders its actions as a Transcript. A
 * step either feeds a received line, marked "<x" when the watch consumes it, or runs Check, whose
 * output lines get the time as a prefix. The cases cover a PING after silence, link loss when no
 * answer follows, restarting on any received line, and custom intervals. They also cover a stopped
 * watch.
 */
#include <doctest/doctest.h>

#include <string>

#include "irc/core/link_watch.h"
#include "irc/protocol_transcript.h"

namespace {

using namespace std::chrono_literals;
using Time = LinkWatch::Clock::time_point;

const Time START{};

// One step of a watched connection: at `at` either a line arrives or the
// connection thread checks.
struct Step {
    std::chrono::milliseconds at;
    // A null here marks a Check step rather than a received line.
    const char* received;  // null: a check
};

std::string Watch(LinkWatch& watch, std::initializer_list<Step> steps) {
    Transcript transcript;
    watch.Start(START);
    for (const Step& step : steps) {
        // The time label is seconds from to_string, cut to six characters: 60000 ms gives
        // "60.000000" and then "60.000", and 100000 ms gives "100.00".
        std::string when = "@" + std::to_string(step.at.count() / 1000.0).substr(0, 6) + " ";
        if (step.received) {
            ProtocolActions actions = watch.OnLine(step.received, START + step.at);
            transcript.lines.push_back(when + (actions.consumed ? "<x " : "< ") + step.received);
        } else {
            ProtocolActions actions = watch.Check(START + step.at);
            std::size_t before = transcript.lines.size();
            transcript.Add(actions);
            for (std::size_t i = before; i < transcript.lines.size(); ++i) transcript.lines[i] = when + transcript.lines[i];
        }
    }
    return transcript.Text();
}

}  // namespace

TEST_CASE("link watch: PING after 60 s of silence, ended 30 s later without an answer") {
    LinkWatch watch;
    CHECK(Watch(watch, {{59999ms, nullptr}, {60s, nullptr}, {89999ms, nullptr}, {90s, nullptr}, {200s, nullptr}}) ==
          "@60.000 > PING :zelto-1\n"
          "@90.000 ! LinkLost()\n"
          "@90.000 # ended\n");
    // Once the link is lost the watch has ended and schedules no further check.
    CHECK(watch.NextCheck() == Time::max());
}

TEST_CASE("link watch: any line is life; only the answer to our own PING is kept from the System tab") {
    LinkWatch watch;
    // The NOTICE at 30 s restarts the silence clock, so the PING waits until 90 s. Only the PONG
    // carrying zelto-1 is consumed, but the one at 129 s still counts as life, so the next PING is
    // at 189 s. The PRIVMSG at 200 s stops the wait for an answer.
    CHECK(Watch(watch, {{30s, ":srv NOTICE me :hi"},
                        {89s, nullptr},
                        {90s, nullptr},
                        {100s, ":srv PONG srv :zelto-1"},
                        {129s, ":srv PONG srv :mine"},
                        {189s, nullptr},
                        {200s, ":bob PRIVMSG me :late"},
                        {219s, nullptr},
                        {230s, nullptr}}) ==
          "@30.000 < :srv NOTICE me :hi\n"
          "@90.000 > PING :zelto-1\n"
          "@100.00 <x :srv PONG srv :zelto-1\n"
          "@129.00 < :srv PONG srv :mine\n"
          "@189.00 > PING :zelto-2\n"
          "@200.00 < :bob PRIVMSG me :late\n");
    // 260 s is the last line at 200 s plus the 60 s of silence.
    CHECK(watch.NextCheck() == START + 260s);
}

TEST_CASE("link watch: a check that comes late asks first instead of giving up at once") {
    LinkWatch watch;
    // Even 500 s in, the first check only sends a PING; the loss comes 30 s later, at 530 s.
    CHECK(Watch(watch, {{500s, nullptr}, {529s, nullptr}, {530s, nullptr}}) ==
          "@500.00 > PING :zelto-1\n"
          "@530.00 ! LinkLost()\n"
          "@530.00 # ended\n");
}

TEST_CASE("link watch: the intervals can be shortened, and a stopped watch does nothing") {
    // With these intervals the PING goes out at 2 s and the loss follows 1 s later.
    LinkWatch watch({2s, 1s});
    CHECK(Watch(watch, {{2s, nullptr}, {3s, nullptr}}) == "@2.0000 > PING :zelto-1\n@3.0000 ! LinkLost()\n@3.0000 # ended\n");
    // Starting again after the loss schedules a fresh first check.
    watch.Start(START);
    CHECK(watch.NextCheck() == START + 2s);
    watch.Stop();
    // After Stop, Check sends nothing, and even a PONG with the watch's own token is not consumed.
    CHECK(watch.Check(START + 100s).send.empty());
    CHECK_FALSE(watch.OnLine(":srv PONG srv :zelto-1", START + 100s).consumed);
}
