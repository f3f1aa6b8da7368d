/*
 * Exercises the TrafficCounters instance against the registry values send and recv. Each case
 * starts from an empty key and calls load first, which resets the since-start counts the shared
 * instance may still hold from an earlier case. The cases cover loading and saving, 32-bit
 * wraparound, and additions made from two threads at once.
 */
#include <doctest/doctest.h>

#include <thread>

#include "settings/traffic_counters.h"
#include "support/registry_fixture.h"

TEST_CASE_FIXTURE(CleanProductKey, "totals load from and save to send and recv") {
    TrafficCounters& counters = TrafficCounters::instance();
    counters.load();
    // Loading from an empty key writes zero totals as REG_DWORD values.
    CHECK(ReadStoredValue(L"send").type == REG_DWORD);
    CHECK(ReadStoredValue(L"send").number() == 0);
    CHECK(ReadStoredValue(L"recv").number() == 0);

    StoreNumber(L"send", 1000);
    StoreNumber(L"recv", 2000);
    counters.addSent(5);
    // Reloading takes the stored 1000 and 2000 as totals and drops the earlier addSent(5) from the
    // since-start count.
    counters.load();
    CHECK(counters.totalSent() == 1000);
    CHECK(counters.totalReceived() == 2000);
    CHECK(counters.sentSinceStart() == 0);

    counters.addSent(10);
    counters.addReceived(1023);
    CHECK(counters.sentSinceStart() == 10);
    CHECK(counters.receivedSinceStart() == 1023);
    counters.save();
    // The saved totals are the loaded ones plus the since-start counts: 1000 + 10 and 2000 + 1023.
    CHECK(ReadStoredValue(L"send").number() == 1010);
    CHECK(ReadStoredValue(L"recv").number() == 3023);
}

TEST_CASE_FIXTURE(CleanProductKey, "counts wrap at 2^32") {
    StoreNumber(L"send", 0xFFFFFFF0);
    TrafficCounters& counters = TrafficCounters::instance();
    counters.load();
    // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits.
    counters.addSent(0x20);
    CHECK(counters.totalSent() == 0x10);
    counters.addReceived(0xFFFFFFFF);
    counters.addReceived(2);
    // 0xFFFFFFFF + 2 wraps to 1.
    CHECK(counters.receivedSinceStart() == 1);
}

TEST_CASE_FIXTURE(CleanProductKey, "additions from two threads at once are all counted") {
    TrafficCounters& counters = TrafficCounters::instance();
    counters.load();
    const int rounds = 200000;
    auto add = [&] {
        for (int i = 0; i < rounds; ++i) {
            counters.addSent(3);
            counters.addReceived(1);
        }
    };
    std::thread connectionThread(add);
    add();
    connectionThread.join();
    // Two loops of 200000 rounds adding 3 each give 1200000 sent, and a lost update would show as
    // a smaller count.
    CHECK(counters.totalSent() == 2u * 3 * rounds);
    CHECK(counters.sentSinceStart() == 2u * 3 * rounds);
    CHECK(counters.totalReceived() == 2u * rounds);
    CHECK(counters.receivedSinceStart() == 2u * rounds);
}
