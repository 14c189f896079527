// Threads, events, waits, locks and thread-local storage behave as callers of the kernel expect.
#include "win32/api.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Closes the handle when it goes out of scope, and copying is disabled so it is closed only once.
// The bad-handle test keeps a raw HANDLE because it closes the event itself.
struct Handle {
    HANDLE value;
    explicit Handle(HANDLE h) : value(h) {}
    ~Handle() { CloseHandle(value); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

// The auto-reset event starts signalled. The first zero-timeout wait consumes the signal and the
// second times out. The manual-reset event satisfies both waits and only stops after ResetEvent.
TEST(KernelEvents, AutoResetWakesOneWaitAndManualResetStaysSignalled) {
    Handle automatic(CreateEventW(nullptr, FALSE, TRUE, nullptr));
    EXPECT_EQ(WaitForSingleObject(automatic.value, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic.value, 0), WAIT_TIMEOUT);

    Handle manual(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    EXPECT_EQ(WaitForSingleObject(manual.value, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual.value, 0), WAIT_OBJECT_0);
    ResetEvent(manual.value);
    EXPECT_EQ(WaitForSingleObject(manual.value, 10), WAIT_TIMEOUT);
}

// A wait-any reports WAIT_OBJECT_0 plus the index of the signalled handle, here 1 for second. A
// wait-all times out until first is set as well.
TEST(KernelEvents, WaitForAnyNamesTheSignalledObjectAndWaitForAllNeedsEvery) {
    Handle first(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Handle second(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    HANDLE both[] = {first.value, second.value};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(first.value);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
}

// The second close fails on the already closed handle. The INFINITE wait must return WAIT_FAILED
// at once with ERROR_INVALID_HANDLE rather than hang.
TEST(KernelEvents, ABadHandleFailsTheWaitInsteadOfBlocking) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Blocks until the event passed as the parameter is set, then exits with code 42.
DWORD WINAPI WaitThenReturn(LPVOID parameter) {
    WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
    return 42;
}

// While go is unset the thread is parked in its wait, so it still reports STILL_ACTIVE. After it
// ends, its handle is signalled and it keeps the code 42. Terminating it after that is expected to
// succeed.
TEST(KernelThreads, HandleSignalsAtExitAndKeepsTheExitCode) {
    Handle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    DWORD id = 0;
    Handle thread(CreateThread(nullptr, 0, WaitThenReturn, go.value, 0, &id));
    DWORD code = 0;
    GetExitCodeThread(thread.value, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_NE(id, GetCurrentThreadId());

    SetEvent(go.value);
    ASSERT_EQ(WaitForSingleObject(thread.value, INFINITE), WAIT_OBJECT_0);
    GetExitCodeThread(thread.value, &code);
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(TerminateThread(thread.value, 7)) << "an ended thread needs no force";
}

// Atomic because the new thread writes it and the test reads it after the wait.
std::atomic<DWORD> seenId{0};

unsigned WINAPI RecordId(void*) {
    seenId = GetCurrentThreadId();
    return 3;
}

// Because the thread is created suspended, the 20 ms wait times out. ResumeThread returns the
// previous suspend count of 1. The thread then records the same id that _beginthreadex reported.
TEST(KernelThreads, SuspendedThreadRunsOnlyAfterResumeWithTheIdItWasGiven) {
    unsigned id = 0;
    Handle thread(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RecordId, nullptr, CREATE_SUSPENDED, &id)));
    EXPECT_EQ(WaitForSingleObject(thread.value, 20), WAIT_TIMEOUT);
    EXPECT_EQ(ResumeThread(thread.value), 1u);
    ASSERT_EQ(WaitForSingleObject(thread.value, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(seenId.load(), id);
}

// Terminating a thread that is still running is refused with ERROR_NOT_SUPPORTED. The thread is
// then released and joined, so it finishes before go is closed.
TEST(KernelThreads, TerminateRefusesToKillAThreadThatKeepsRunning) {
    Handle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Handle thread(CreateThread(nullptr, 0, WaitThenReturn, go.value, 0, nullptr));
    EXPECT_FALSE(TerminateThread(thread.value, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    SetEvent(go.value);
    WaitForSingleObject(thread.value, INFINITE);
}

// The owner re-enters with TryEnter while another thread is refused, and two Leaves balance the
// two entries. Four workers then add 1000 each under the lock, for 4000.
TEST(KernelLocks, CriticalSectionIsRecursiveAndExcludesOtherThreads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    std::thread([&] { EXPECT_FALSE(TryEnterCriticalSection(&section)); }).join();
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);

    long counter = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                EnterCriticalSection(&section);
                ++counter;
                LeaveCriticalSection(&section);
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(counter, 4000);
    DeleteCriticalSection(&section);
}

// The creating thread owns the mutex. A second thread can neither release it nor take it with a
// zero timeout. After the owner releases it, another thread acquires it.
TEST(KernelLocks, OnlyTheOwnerReleasesAMutex) {
    Handle mutex(CreateMutexW(nullptr, TRUE, nullptr));
    std::thread([&] {
        EXPECT_FALSE(ReleaseMutex(mutex.value));
        EXPECT_EQ(WaitForSingleObject(mutex.value, 0), WAIT_TIMEOUT);
    }).join();
    EXPECT_TRUE(ReleaseMutex(mutex.value));
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex.value, 0), WAIT_OBJECT_0); }).join();
}

// A new thread sees null in the slot until it sets its own value. After TlsFree, setting the freed
// slot fails. A fresh slot reads null, and the last error is ERROR_SUCCESS, which tells a stored
// null apart from a failed read.
TEST(KernelTls, ValuesArePerThreadAndAReusedSlotStartsEmpty) {
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 1;
    TlsSetValue(slot, &mine);
    std::thread([&] {
        EXPECT_EQ(TlsGetValue(slot), nullptr);
        int theirs = 2;
        TlsSetValue(slot, &theirs);
        EXPECT_EQ(TlsGetValue(slot), &theirs);
    }).join();
    EXPECT_EQ(TlsGetValue(slot), &mine);

    EXPECT_TRUE(TlsFree(slot));
    EXPECT_FALSE(TlsSetValue(slot, &mine));
    DWORD again = TlsAlloc();
    EXPECT_EQ(TlsGetValue(again), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    TlsFree(again);
}

// GHND asks for a movable, zeroed block, so the locked pointer differs from the handle and byte 15
// is 0. GlobalFree returns null on success, and locking a freed block gives null.
TEST(KernelMemory, MovableBlocksAreReachedThroughLock) {
    HGLOBAL block = GlobalAlloc(GHND, 16);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_NE(static_cast<void*>(bytes), block);
    EXPECT_EQ(bytes[15], 0);
    EXPECT_EQ(GlobalSize(block), 16u);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr);
}

// Rounding is half away from zero: 10 * 3 / 4 = 7.5 gives 8, -7.5 gives -8, and 7 / 2 = 3.5 gives
// 4. 2^30 * 8 / 4 = 2^31 overflows int, and a zero denominator also gives -1. 10^10 exceeds 32
// bits yet gives 100000, so the product is kept wider.
TEST(KernelArithmetic, MulDivRoundsAndReportsOverflow) {
    struct Case {
        int number, numerator, denominator, expected;
    } cases[] = {{10, 3, 4, 8},       {-10, 3, 4, -8}, {7, 1, 2, 4},
                 {1 << 30, 8, 4, -1}, {5, 5, 0, -1},   {100000, 100000, 100000, 100000}};
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

} // namespace
