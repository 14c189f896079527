// Base of every GDI object a handle can name, and the table that tells live handles from stale ones.
#pragma once

#include "win32/gdi.h"

#include <atomic>

namespace platform::gdi {

enum class ObjectKind : DWORD {
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    DeviceContext = OBJ_DC,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
};

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : kind_(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind kind() const { return kind_; }
    bool isStock() const { return stock_; }
    void markStock() { stock_ = true; }

    // How many device contexts have this object selected; such an object cannot be deleted.
    // Atomic because stock objects are selected into every new DC, on whatever thread makes it.
    int selections() const { return selections_; }
    void addSelection() { ++selections_; }
    void removeSelection() { --selections_; }

private:
    ObjectKind kind_;
    bool stock_ = false;
    std::atomic<int> selections_ = 0;
};

// Live objects are registered so that a stale or foreign handle is refused instead of followed.
void RegisterObject(GdiObject* object);
void UnregisterObject(GdiObject* object);
GdiObject* FindObject(const void* handle);

template <typename T>
T* FindObjectAs(const void* handle, ObjectKind kind) {
    GdiObject* object = FindObject(handle);
    return object != nullptr && object->kind() == kind ? static_cast<T*>(object) : nullptr;
}

// Registers a new object and returns its handle.
template <typename Handle, typename T>
Handle MakeHandle(T* object) {
    RegisterObject(object);
    return reinterpret_cast<Handle>(static_cast<GdiObject*>(object));
}

template <typename Handle>
Handle HandleOf(GdiObject* object) {
    return reinterpret_cast<Handle>(object);
}

// Pixels are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
constexpr std::uint32_t ToPixel(COLORREF color) {
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16) | (static_cast<std::uint32_t>(GetGValue(color)) << 8) |
           GetBValue(color);
}
constexpr COLORREF ToColorRef(std::uint32_t pixel) {
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}
constexpr std::uint32_t kWhitePixel = 0x00FFFFFFu;
constexpr std::uint32_t kBlackPixel = 0;

} // namespace platform::gdi
