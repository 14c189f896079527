// Strings of RT_STRING blocks, found by number.
#include "resourcedata.h"
#include "win32/api.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr UINT kStringsPerBlock = 16;

struct Located {
    const unsigned char* text; // the string's first unit inside the block
    UINT length;               // in wchar_t units
};

// Walks the block's entries up to the wanted one; a block cut short yields nothing.
std::optional<Located> Locate(HINSTANCE instance, UINT id) {
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(id / kStringsPerBlock + 1), RT_STRING);
    if (resource == nullptr) {
        return std::nullopt;
    }
    // One read of data and size: the text loader may replace its blocks meanwhile.
    const std::span<const unsigned char> bytes = platform::kernel::ResourceData(resource);
    const unsigned char* data = bytes.data();
    const size_t size = bytes.size();
    size_t offset = 0;
    for (UINT entry = 0;; ++entry) {
        wchar_t length = 0;
        if (data == nullptr || size - offset < sizeof length) {
            return std::nullopt;
        }
        std::memcpy(&length, data + offset, sizeof length);
        offset += sizeof length;
        const auto units = static_cast<size_t>(static_cast<std::make_unsigned_t<wchar_t>>(length));
        if (units > (size - offset) / sizeof(wchar_t)) {
            return std::nullopt;
        }
        if (entry == id % kStringsPerBlock) {
            return Located{data + offset, static_cast<UINT>(units)};
        }
        offset += units * sizeof(wchar_t);
    }
}

} // namespace

int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
    if (buffer == nullptr || size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::optional<Located> found = Locate(instance, id);
    if (size == 0) {
        // The caller reads the text in place, so it must sit where a wchar_t may be read.
        const bool readable = found && reinterpret_cast<std::uintptr_t>(found->text) % alignof(wchar_t) == 0;
        *reinterpret_cast<const wchar_t**>(buffer) = readable ? reinterpret_cast<const wchar_t*>(found->text) : nullptr;
        return readable ? static_cast<int>(found->length) : 0;
    }
    const UINT copied = found ? std::min(found->length, static_cast<UINT>(size - 1)) : 0;
    if (copied > 0) {
        std::memcpy(buffer, found->text, copied * sizeof(wchar_t));
    }
    buffer[copied] = L'\0';
    return static_cast<int>(copied);
}
