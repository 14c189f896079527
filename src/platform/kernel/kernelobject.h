// Waitable kernel objects behind HANDLEs: the handle table and the one lock and condition under
// which every object's signal state changes, so a wait on several objects sees them consistently.
#pragma once

#include "win32/kernel.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform::kernel {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    // Both are called with WaitLock() held.
    virtual bool signalled(DWORD threadId) const = 0;
    // A satisfied wait takes the signal (auto-reset events, mutex ownership).
    virtual void consume(DWORD /*threadId*/) {}
};

std::mutex& WaitLock();
// Notified (with WaitLock() held or just released) whenever any object's signal state changes.
std::condition_variable& SignalChanged();

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);

template <typename T>
std::shared_ptr<T> FindHandleAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

DWORD CurrentThreadId();
// Thread ids are handed out before a thread starts, so that its creator can report the id.
DWORD NewThreadId();
void AdoptThreadId(DWORD id);

} // namespace platform::kernel
