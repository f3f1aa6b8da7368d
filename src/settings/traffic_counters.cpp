/*
 * Keeps one process-wide set of byte counters. The totals persist under "send" and "recv"; the
 * per-run counts live only in memory. load overwrites the totals and zeroes the run counts, so any
 * additions made before it are lost.
 */
#include "settings/traffic_counters.h"

#include "settings/registry_key.h"

TrafficCounters& TrafficCounters::instance() {
    // A function-local static is constructed once, on the first call, and that initialization is
    // thread-safe.
    static TrafficCounters counters;
    return counters;
}

void TrafficCounters::load() {
    RegistryKey key;
    totalSentBytes = key.readNumber(L"send", 0);
    totalReceivedBytes = key.readNumber(L"recv", 0);
    sentThisRun = 0;
    receivedThisRun = 0;
}

void TrafficCounters::save() const {
    RegistryKey key;
    key.writeNumber(L"send", totalSentBytes.load());
    key.writeNumber(L"recv", totalReceivedBytes.load());
    key.flush();
}

void TrafficCounters::addSent(uint32_t bytes) {
    // The total and the run count are two separate atomic steps. A reader between them can see one
    // updated and not the other.
    totalSentBytes.fetch_add(bytes);
    sentThisRun.fetch_add(bytes);
}

void TrafficCounters::addReceived(uint32_t bytes) {
    totalReceivedBytes.fetch_add(bytes);
    receivedThisRun.fetch_add(bytes);
}
