/*
 * Checks that OwnedCriticalResource, a scoped hold on a CriticalResource, keeps threads from
 * overlapping and may be taken again by the thread that already holds it. It also records where
 * the outermost hold was taken, so that Describe can report it.
 */
#include "kvutil/ownedcriticalresource.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(OwnedCriticalResourceTest, GuardsSharedDataAndMayBeTakenAgainByItsHolder) {
    CriticalResource lock("DeviceList Object");
    long counter = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                OwnedCriticalResource outer(lock, "worker", 1);
                OwnedCriticalResource inner(lock, "worker", 2); // re-entry must not deadlock
                ++counter;
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // Four threads times 10000 increments give 40000 only if no two increments overlapped.
    EXPECT_EQ(counter, 40000);
}

TEST(OwnedCriticalResourceTest, KeepsTheHolderForDiagnostics) {
    CriticalResource lock("DeviceList Object");
    EXPECT_EQ(lock.Describe(), "DeviceList Object");
    {
        OwnedCriticalResource held(lock, "devicelistelement.cpp", 88);
        OwnedCriticalResource again(lock, "other.cpp", 3);
        // The inner hold at other.cpp does not replace the holder, so the outermost location is
        // the one reported.
        EXPECT_EQ(lock.Describe(), "DeviceList Object, held at devicelistelement.cpp:88");
    }
    // Once every hold is released, no holder is reported.
    EXPECT_EQ(lock.Describe(), "DeviceList Object");
}
