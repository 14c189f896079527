// Threads on the standard library, with the handle semantics callers expect: a thread handle is
// signalled when the thread ends and keeps its exit code after that.
#include "kernelobject.h"

#include <chrono>
#include <thread>

using namespace platform::kernel;

namespace {

// How long TerminateThread gives a thread to end by itself.
constexpr DWORD kTerminateGraceMs = 5000;

class Thread final : public KernelObject {
public:
    explicit Thread(DWORD id, bool suspended) : id_(id), suspensions_(suspended ? 1 : 0) {}

    bool signalled(DWORD) const override { return finished_; }

    DWORD id() const { return id_; }
    // The remaining members are used with WaitLock() held.
    bool finished() const { return finished_; }
    DWORD exitCode() const { return finished_ ? exitCode_ : STILL_ACTIVE; }
    void finish(DWORD code) {
        finished_ = true;
        exitCode_ = code;
    }
    void overrideExitCode(DWORD code) { exitCode_ = code; }
    int suspensions() const { return suspensions_; }
    int resume() { return suspensions_ > 0 ? suspensions_-- : 0; }

private:
    DWORD id_;
    int suspensions_;
    bool finished_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
};

template <typename Start>
HANDLE StartThread(Start start, DWORD flags, DWORD* threadId) {
    auto thread = std::make_shared<Thread>(NewThreadId(), (flags & CREATE_SUSPENDED) != 0);
    if (threadId != nullptr) {
        *threadId = thread->id();
    }
    try {
        // The std::thread is detached: the handle, not a join, tells when the thread has ended.
        std::thread([thread, start] {
            AdoptThreadId(thread->id());
            {
                std::unique_lock lock(WaitLock());
                SignalChanged().wait(lock, [&] { return thread->suspensions() == 0; });
            }
            DWORD code = start();
            {
                std::lock_guard lock(WaitLock());
                thread->finish(code);
            }
            SignalChanged().notify_all();
        }).detach();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return AddHandle(std::move(thread));
}

} // namespace

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                           LPDWORD threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return StartThread([start, parameter] { return start(parameter); }, flags, threadId);
}

std::uintptr_t _beginthreadex(void*, unsigned, unsigned(WINAPI* start)(void*), void* parameter, unsigned flags,
                              unsigned* threadId) {
    if (start == nullptr) {
        return 0;
    }
    DWORD id = 0;
    HANDLE handle = StartThread([start, parameter] { return static_cast<DWORD>(start(parameter)); }, flags, &id);
    if (threadId != nullptr) {
        *threadId = id;
    }
    return reinterpret_cast<std::uintptr_t>(handle);
}

DWORD WINAPI ResumeThread(HANDLE handle) {
    auto thread = FindHandleAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    int previous = 0;
    {
        std::lock_guard lock(WaitLock());
        previous = thread->resume();
    }
    SignalChanged().notify_all();
    return static_cast<DWORD>(previous);
}

BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
    auto thread = FindHandleAs<Thread>(handle);
    if (!thread || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(WaitLock());
    *exitCode = thread->exitCode();
    return TRUE;
}

// Killing a thread in the middle of its work would leave its locks held and its objects half
// changed, so this waits a bounded time for the thread to end by itself and reports failure if
// it does not; the thread then runs on and its handle stays unsignalled.
BOOL WINAPI TerminateThread(HANDLE handle, DWORD exitCode) {
    auto thread = FindHandleAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (WaitForSingleObject(handle, kTerminateGraceMs) != WAIT_OBJECT_0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    std::lock_guard lock(WaitLock());
    thread->overrideExitCode(exitCode);
    return TRUE;
}

DWORD WINAPI GetCurrentThreadId() { return CurrentThreadId(); }

void WINAPI Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

ULONGLONG WINAPI GetTickCount64() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

DWORD WINAPI GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }
