// Writes extended dialog templates in memory, as the dialog manager reads them: used by tests
// and benchmarks that need dialogs without resources.
#pragma once

#include "win32/api.h"

#include <cstring>
#include <string>
#include <vector>

namespace platform::testing {

// Ordinals of the predefined window classes, as templates name them.
constexpr WORD kButton = 0x80;
constexpr WORD kEdit = 0x81;
constexpr WORD kStatic = 0x82;
constexpr WORD kListBox = 0x83;
constexpr WORD kComboBox = 0x85;

// Writes an extended dialog template the way the dialog manager reads it.
class TemplateBuilder {
public:
    // Lays out the DLGTEMPLATEEX header field by field; DS_SETFONT is always added, so the dialog
    // manager expects the font fields written at the end.
    TemplateBuilder(DWORD style, short cx, short cy, const std::wstring& title, DWORD exStyle = 0,
                    const std::wstring& face = L"MS Shell Dlg", WORD pointSize = 8) {
        // Version 1 followed by the 0xFFFF signature marks this as an extended template.
        put<WORD>(1);
        put<WORD>(0xFFFF);
        put<DWORD>(0);
        put<DWORD>(exStyle);
        put<DWORD>(style | DS_SETFONT);
        // Records where the item count sits, so each item call can raise it in place.
        countAt_ = bytes_.size();
        put<WORD>(0);
        put<short>(0);
        put<short>(0);
        put<short>(cx);
        put<short>(cy);
        putString(L""); // menu
        putString(L""); // class
        putString(title);
        put<WORD>(pointSize);
        put<WORD>(400);
        put<BYTE>(0);
        put<BYTE>(1);
        putString(face);
    }

    TemplateBuilder& item(WORD classOrdinal, const std::wstring& text, DWORD style, DWORD id, short x, short y,
                          short cx, short cy) {
        return item(std::wstring(), classOrdinal, text, style, id, x, y, cx, cy);
    }

    TemplateBuilder& item(const std::wstring& className, WORD classOrdinal, const std::wstring& text, DWORD style,
                          DWORD id, short x, short y, short cx, short cy) {
        // Each item must start on a DWORD boundary counted from the start of the template, so zero
        // bytes pad up to it.
        while (bytes_.size() % 4) {
            bytes_.push_back(0);
        }
        put<DWORD>(0);
        put<DWORD>(0);
        put<DWORD>(style | WS_CHILD | WS_VISIBLE);
        put<short>(x);
        put<short>(y);
        put<short>(cx);
        put<short>(cy);
        put<DWORD>(id);
        // A nonzero ordinal is written as 0xFFFF followed by the ordinal; zero falls back to
        // writing the class name string.
        if (classOrdinal) {
            put<WCHAR>(static_cast<WCHAR>(0xFFFF));
            put<WCHAR>(static_cast<WCHAR>(classOrdinal));
        } else {
            putString(className);
        }
        putString(text);
        // Zero bytes of creation data follow the item.
        put<WORD>(0);
        WORD count;
        // memcpy reads and writes the count without assuming its alignment; the WORD count wraps
        // after 65535 items.
        std::memcpy(&count, bytes_.data() + countAt_, sizeof count);
        ++count;
        std::memcpy(bytes_.data() + countAt_, &count, sizeof count);
        return *this;
    }

    // The pointer refers to the vector's storage, so adding an item afterwards can invalidate it.
    LPCDLGTEMPLATEW get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()); }
    size_t size() const { return bytes_.size(); }

private:
    template <typename T>
    void put(T value) {
        const auto* p = reinterpret_cast<const BYTE*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof value);
    }
    void putString(const std::wstring& s) {
        for (wchar_t c : s) {
            put<WCHAR>(c);
        }
        put<WCHAR>(0);
    }

    std::vector<BYTE> bytes_;
    size_t countAt_ = 0;
};

} // namespace platform::testing
