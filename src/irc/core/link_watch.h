#pragma once
// Notices a link that died without a close, as a handheld's does on every change
// of network: after a quiet time with nothing received it sends
// "PING :zelto-<number>", and when nothing at all comes within the answer time
// after that, the connection counts as ended. Any received line counts as life.
//
// The caller owns the clock: every call takes the time it is, so the connection
// thread passes steady_clock::now() and tests pass whatever they like.
// Connection thread only:
//   Start(now)         once the TCP connection is made
//   OnLine(line, now)  for every received line; a consumed line is the answer
//                      to our own PING and is kept from the System tab
//   Check(now)         when NextCheck() has come (a receive that waits no longer
//                      than that); send its line, or close the connection as
//                      ended with its notice
//   Stop()             once the connection is closed
#include <chrono>
#include <string>
#include <string_view>

#include "irc/core/protocol_actions.h"

struct LinkWatchIntervals {
    std::chrono::milliseconds quiet{60000};   // nothing received for this long: PING
    std::chrono::milliseconds answer{30000};  // nothing received this long after the PING: ended
};

class LinkWatch {
public:
    using Clock = std::chrono::steady_clock;

    explicit LinkWatch(LinkWatchIntervals intervals = {}) : intervals(intervals) {}

    void Start(Clock::time_point now);
    void Stop() { running = false; }
    ProtocolActions OnLine(std::string_view line, Clock::time_point now);
    ProtocolActions Check(Clock::time_point now);
    // When Check() has something to do next; the far future while stopped.
    Clock::time_point NextCheck() const;

private:
    LinkWatchIntervals intervals;
    bool running = false;
    bool pinged = false;            // a PING is out and nothing came since
    Clock::time_point lastHeard;
    Clock::time_point pingSent;
    unsigned long pingNumber = 0;
    std::string token;              // of the last PING sent
};
