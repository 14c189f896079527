/*
 * Keeps the set of live GDI object addresses under one mutex, so a handle is followed only between
 * RegisterObject and UnregisterObject.
 */
#include "gdiobject.h"

#include <mutex>
#include <unordered_set>

namespace platform::gdi {
namespace {

struct ObjectTable {
    std::mutex mutex;
    std::unordered_set<const void*> live;
};

ObjectTable& Table() {
    static auto* table = new ObjectTable; // outlives static destructors that may still delete objects
    return *table;
}

} // namespace

void RegisterObject(GdiObject* object) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.live.insert(object);
}

void UnregisterObject(GdiObject* object) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.live.erase(object);
}

// Only the address is checked here. The kind is left to the caller, as FindObjectAs does.
GdiObject* FindObject(const void* handle) {
    if (handle == nullptr) {
        return nullptr;
    }
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    if (!table.live.contains(handle)) {
        return nullptr;
    }
    return static_cast<GdiObject*>(const_cast<void*>(handle));
}

} // namespace platform::gdi
