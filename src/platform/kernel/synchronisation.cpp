// Events, mutexes and the waits on them and on threads.
#include "kernelobject.h"

#include <chrono>
#include <optional>
#include <vector>

using namespace platform::kernel;

namespace {

// A kernel object whose signal is a plain flag, so the thread id passed to signalled and consume
// is ignored. An auto-reset event clears the flag when a wait takes it. A manual-reset event keeps
// the flag until ResetEvent.
class Event final : public KernelObject {
public:
    Event(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}
    bool signalled(DWORD) const override { return signalled_; }
    // Called with WaitLock held, and only after signalled returned true. For an auto-reset event
    // the first waiter to recheck takes the signal, and later waiters find the flag already
    // cleared.
    void consume(DWORD) override {
        if (!manualReset_) {
            signalled_ = false;
        }
    }
    // Called with WaitLock held by SetEventState; waiting threads only learn of the change through
    // the notify that follows.
    void set(bool value) { signalled_ = value; }

private:
    bool manualReset_;
    bool signalled_;
};

// A recursive mutex owned by a thread id.
class Mutex final : public KernelObject {
public:
    // Owner 0 means no owner. The owning thread also sees the mutex as signalled, which lets it
    // wait on the mutex again while holding it.
    bool signalled(DWORD threadId) const override { return owner_ == 0 || owner_ == threadId; }
    // Each satisfied wait takes ownership and adds one level. For example, two waits by thread 7
    // leave owner 7 at depth 2, so two ReleaseMutex calls are needed before the mutex is free.
    void consume(DWORD threadId) override {
        owner_ = threadId;
        ++depth_;
    }
    // Fails for a thread that does not own the mutex. Ownership is dropped only when the depth
    // returns to zero.
    bool release(DWORD threadId) {
        if (owner_ != threadId || depth_ == 0) {
            return false;
        }
        if (--depth_ == 0) {
            owner_ = 0;
        }
        return true;
    }

private:
    DWORD owner_ = 0;
    int depth_ = 0;
};

// Shared by SetEvent and ResetEvent. It changes the flag under WaitLock so a wait cannot see it
// half way, then wakes every waiter.
bool SetEventState(HANDLE handle, bool value) {
    auto event = FindHandleAs<Event>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    {
        std::lock_guard lock(WaitLock());
        event->set(value);
    }
    // One condition variable serves all objects, so every waiter wakes and re-tests its own set.
    SignalChanged().notify_all();
    return true;
}

} // namespace

HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR) {
    // Names are not shared between processes here; each call makes a new event.
    return AddHandle(std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

BOOL WINAPI SetEvent(HANDLE event) { return SetEventState(event, true) ? TRUE : FALSE; }

BOOL WINAPI ResetEvent(HANDLE event) { return SetEventState(event, false) ? TRUE : FALSE; }

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR) {
    auto mutex = std::make_shared<Mutex>();
    // Taking the mutex through consume under WaitLock gives depth 1, the same as a first
    // successful wait.
    if (initialOwner != FALSE) {
        std::lock_guard lock(WaitLock());
        mutex->consume(CurrentThreadId());
    }
    return AddHandle(std::move(mutex));
}

BOOL WINAPI ReleaseMutex(HANDLE handle) {
    auto mutex = FindHandleAs<Mutex>(handle);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    bool released = false;
    {
        std::lock_guard lock(WaitLock());
        released = mutex->release(CurrentThreadId());
    }
    // Waiters are woken even when the release failed; each one simply re-tests its objects.
    SignalChanged().notify_all();
    return released ? TRUE : FALSE;
}

// Returns WAIT_OBJECT_0 plus the index of the object that satisfied the wait, WAIT_TIMEOUT, or
// WAIT_FAILED with the last error set.
DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Holding the objects keeps them alive even if another thread closes a handle meanwhile.
    std::vector<std::shared_ptr<KernelObject>> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = FindHandle(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    DWORD self = CurrentThreadId();
    // The index of the satisfied wait, with the signals taken; nothing while the wait goes on.
    auto satisfy = [&]() -> std::optional<DWORD> {
        // Wait-all checks every object before consuming any. For example, with a signalled
        // auto-reset event and a mutex owned by another thread, the event keeps its signal.
        if (waitAll != FALSE) {
            for (const auto& object : objects) {
                if (!object->signalled(self)) {
                    return std::nullopt;
                }
            }
            for (const auto& object : objects) {
                object->consume(self);
            }
            return WAIT_OBJECT_0;
        }
        // Wait-any takes the lowest-indexed signalled object and consumes only that one.
        for (DWORD i = 0; i < count; ++i) {
            if (objects[i]->signalled(self)) {
                objects[i]->consume(self);
                return WAIT_OBJECT_0 + i;
            }
        }
        return std::nullopt;
    };
    // With a timeout of 0, the first satisfy fails and wait_until times out at once. The final
    // satisfy then decides between an index and WAIT_TIMEOUT.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock lock(WaitLock());
    while (true) {
        if (auto result = satisfy()) {
            return *result;
        }
        if (milliseconds == INFINITE) {
            // Spurious wakeups do no harm, because the loop runs satisfy again.
            SignalChanged().wait(lock);
        } else if (SignalChanged().wait_until(lock, deadline) == std::cv_status::timeout) {
            // One last check after the timeout, so a signal that arrives right at the deadline
            // still counts.
            return satisfy().value_or(WAIT_TIMEOUT);
        }
    }
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    // A single handle is a wait-all over one object, so success always returns WAIT_OBJECT_0.
    return WaitForMultipleObjects(1, &handle, TRUE, milliseconds);
}

BOOL WINAPI CloseHandle(HANDLE handle) {
    // Only the table entry goes away. Waits already in progress keep the object alive through
    // their own references.
    if (!RemoveHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
