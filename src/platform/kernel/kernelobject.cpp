/*
 * Keeps every live kernel object in one mutex-guarded map keyed by its handle, and hands out the
 * single wait mutex and condition variable that all signal changes share. Table(), WaitLock() and
 * SignalChanged() are each allocated on first use and never deleted. FindHandle returns a
 * shared_ptr, so an object stays alive for its caller even if RemoveHandle runs at the same time.
 * Thread ids come from a global counter and are cached per thread.
 */
#include "kernelobject.h"

#include <atomic>
#include <unordered_map>

namespace platform::kernel {
namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<HANDLE, std::shared_ptr<KernelObject>> objects;
};

HandleTable& Table() {
    static auto* table = new HandleTable; // threads may still close handles during exit
    return *table;
}

} // namespace

std::mutex& WaitLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::condition_variable& SignalChanged() {
    static auto* condition = new std::condition_variable;
    return *condition;
}

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
    // The handle is the object's own address, so two live objects never share a handle; emplace
    // leaves an existing entry unchanged if the key is already present.
    HANDLE handle = object.get();
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.objects.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.objects.find(handle);
    return found == table.objects.end() ? nullptr : found->second;
}

bool RemoveHandle(HANDLE handle) {
    // Declared before the lock_guard, so it is destroyed after the mutex is unlocked, and the
    // object's destructor never runs while the table is locked.
    std::shared_ptr<KernelObject> object; // released outside the table lock
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.objects.find(handle);
    if (found == table.objects.end()) {
        return false;
    }
    object = std::move(found->second);
    table.objects.erase(found);
    return true;
}

namespace {
// The counter starts at 1, so a threadId of 0 always means this thread has no id yet.
std::atomic<DWORD> nextThreadId{1};
thread_local DWORD threadId = 0;
} // namespace

DWORD NewThreadId() { return nextThreadId.fetch_add(1); }

void AdoptThreadId(DWORD id) { threadId = id; }

// Threads that never called AdoptThreadId get an id lazily; fetch_add returns the old value, so
// the first such call yields 1 and the counter moves to 2.
DWORD CurrentThreadId() {
    if (threadId == 0) {
        threadId = NewThreadId();
    }
    return threadId;
}

} // namespace platform::kernel
