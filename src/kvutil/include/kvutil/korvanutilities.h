// KorvanUtilities: small helpers shared by the pages.
#pragma once

#include "kvutil/ckstring.h"
#include "kvutil/formatliteral.h"

#include <algorithm>
#include <cstddef>
#include <cwchar>

class KorvanUtilities {
public:
    // printf-style into a fixed buffer of capacity characters (the terminator included): never
    // writes past it and always terminates when capacity > 0. False when the text was cut or
    // there is no room at all.
    template <class... Args>
    static bool SafeFormatString(wchar_t* buffer, std::size_t capacity, kvutil::FormatLiteral<Args...> format,
                                 Args&&... args) {
        return CopyTruncated(buffer, capacity, kvutil::formatText(format.get(), args...));
    }

    // The printer's name as one registry key segment: '%', '\', '/', control characters,
    // characters that files may not hold and every '.' next to another '.' are written %XX, so
    // no separator or ".." survives and two different names never give the same segment. An
    // empty name gives "%".
    static CKString ConvertPrinterNameToRegistryKey(const CKString& printerName);

    // A plain address: local part of letters, digits and !#$%&'*+/=?^_`{|}~.- (no leading,
    // trailing or doubled dot, at most 64), '@', and a domain of at least two dot-separated
    // labels of letters, digits and inner hyphens ending in a top-level label of letters; at
    // most 254 characters in all.
    static bool IsEmailAddressValid(const CKString& address);

private:
    static bool CopyTruncated(wchar_t* buffer, std::size_t capacity, const std::wstring& text);
};
