#pragma once
// Bytes sent to and received from the server, in this run and over all runs.
// Both threads add to the counts; every addition is one atomic 32-bit step
// that wraps modulo 2^32.
#include <atomic>
#include <cstdint>

class TrafficCounters {
public:
    static TrafficCounters& instance();

    // Reads the totals from "send" and "recv" (created as 0 when missing)
    // and starts this run's counts at 0.
    void load();
    // Writes the totals and puts them on disk.
    void save() const;

    void addSent(uint32_t bytes);
    void addReceived(uint32_t bytes);

    uint32_t totalSent() const { return totalSentBytes.load(); }
    uint32_t totalReceived() const { return totalReceivedBytes.load(); }
    uint32_t sentSinceStart() const { return sentThisRun.load(); }
    uint32_t receivedSinceStart() const { return receivedThisRun.load(); }

private:
    std::atomic<uint32_t> totalSentBytes{0};
    std::atomic<uint32_t> totalReceivedBytes{0};
    std::atomic<uint32_t> sentThisRun{0};
    std::atomic<uint32_t> receivedThisRun{0};
};
