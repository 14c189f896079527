// Per-thread services: last error, critical sections, thread-local storage, interlocked operations.
#include "kernelobject.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <vector>

using namespace platform::kernel;

namespace {

// Per thread: each thread starts at ERROR_SUCCESS and sees only the errors it set itself.
thread_local DWORD lastError = ERROR_SUCCESS;

// Enough slots for what the libraries allocate; each reuse of a slot gets a new generation so
// that a value set under an earlier allocation reads as null afterwards, as a fresh slot must.
constexpr DWORD kTlsSlots = 1088;

// Shared by all threads under its mutex. used marks allocated indexes, and generation records
// which allocation each index currently belongs to.
struct TlsTable {
    std::mutex mutex;
    std::vector<std::uint64_t> generation = std::vector<std::uint64_t>(kTlsSlots, 0);
    std::vector<bool> used = std::vector<bool>(kTlsSlots, false);
    // Starts at 1, so 0 can mean "not allocated" in SlotGeneration and "never set" in a TlsValue.
    std::uint64_t nextGeneration = 1;
};

TlsTable& Tls() {
    // Never deleted, so TLS calls made while static objects are destroyed at exit still find the
    // table.
    static auto* table = new TlsTable;
    return *table;
}

struct TlsValue {
    std::uint64_t generation = 0;
    void* value = nullptr;
};

// Grown on demand per thread. Each value remembers the generation it was set under, which is how a
// value from a freed slot is told apart from a live one.
thread_local std::vector<TlsValue> tlsValues;

// The current generation of an allocated slot, or 0 when the index is not allocated.
std::uint64_t SlotGeneration(DWORD index) {
    if (index >= kTlsSlots) {
        return 0;
    }
    auto& table = Tls();
    std::lock_guard lock(table.mutex);
    return table.used[index] ? table.generation[index] : 0;
}

// The section's lock field holds a heap-allocated recursive mutex, so one thread may enter the
// same section several times. InitializeCriticalSection must run before any other call on the
// section.
std::recursive_mutex* LockOf(LPCRITICAL_SECTION section) { return static_cast<std::recursive_mutex*>(section->lock); }

} // namespace

DWORD WINAPI GetLastError() { return lastError; }
void WINAPI SetLastError(DWORD error) { lastError = error; }

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

// Allocates the mutex; DeleteCriticalSection frees it, so each initialisation needs one matching
// delete.
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) { section->lock = new std::recursive_mutex; }

BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
    InitializeCriticalSection(section);
    return TRUE;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) { LockOf(section)->lock(); }

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) { return LockOf(section)->try_lock() ? TRUE : FALSE; }

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) { LockOf(section)->unlock(); }

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) {
    delete LockOf(section);
    section->lock = nullptr;
}

// Hands out the lowest free index with a fresh generation. For example, if slot 3 is allocated as
// generation 5, freed, and allocated again as generation 6, any thread's value set under 5 now
// reads as null.
DWORD WINAPI TlsAlloc() {
    auto& table = Tls();
    std::lock_guard lock(table.mutex);
    for (DWORD index = 0; index < kTlsSlots; ++index) {
        if (!table.used[index]) {
            table.used[index] = true;
            table.generation[index] = table.nextGeneration++;
            return index;
        }
    }
    lastError = ERROR_NOT_ENOUGH_MEMORY;
    return TLS_OUT_OF_INDEXES;
}

BOOL WINAPI TlsFree(DWORD index) {
    auto& table = Tls();
    std::lock_guard lock(table.mutex);
    if (index >= kTlsSlots || !table.used[index]) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    // Per-thread values are left untouched; the generation check in TlsGetValue hides them.
    table.used[index] = false;
    return TRUE;
}

LPVOID WINAPI TlsGetValue(DWORD index) {
    std::uint64_t generation = SlotGeneration(index);
    if (generation == 0) {
        lastError = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    lastError = ERROR_SUCCESS; // callers tell a stored null from a failure by the last error
    // A value that was never set, or was set under an older generation, returns null while the
    // last error stays ERROR_SUCCESS.
    if (index >= tlsValues.size() || tlsValues[index].generation != generation) {
        return nullptr;
    }
    return tlsValues[index].value;
}

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
    std::uint64_t generation = SlotGeneration(index);
    if (generation == 0) {
        lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    if (index >= tlsValues.size()) {
        // New entries have generation 0, which never matches an allocated slot.
        tlsValues.resize(index + 1);
    }
    tlsValues[index] = TlsValue{generation, value};
    return TRUE;
}

LONG WINAPI InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }

LONG WINAPI InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }

LONG WINAPI InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

LONG WINAPI InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
    // On a mismatch the builtin writes the current value into comparand; on a match comparand
    // already holds that value. Either way the result is the value the target had before the call.
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
