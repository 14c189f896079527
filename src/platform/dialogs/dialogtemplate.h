// A dialog template read from memory, classic or extended.
#pragma once

#include "win32/user.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::detail {

// A string-or-ordinal field: an ordinal when `ordinal` is non-zero.
struct NameOrOrdinal {
    std::wstring name;
    WORD ordinal = 0;
    bool empty() const { return name.empty() && ordinal == 0; }
};

struct DialogItemTemplate {
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    NameOrOrdinal windowClass;
    NameOrOrdinal text;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::wstring title;
    WORD pointSize = 0;
    WORD weight = 0;
    bool italic = false;
    std::wstring face;
    std::vector<DialogItemTemplate> items;

    // Reads a template; nullopt when it is malformed (a string that never ends).
    static std::optional<DialogTemplate> parse(const void* data);
};

// The window class an item ordinal stands for (0x80 button ... 0x85 combo box).
std::wstring ItemClassName(const NameOrOrdinal& cls);

} // namespace platform::detail
