/*
 * Small text helpers: copying into a fixed wide buffer with truncation, turning a printer name
 * into a registry key name by percent-escaping what a key cannot hold, and a syntax-only check of
 * e-mail addresses built from local-part, label and domain tests.
 */
#include "kvutil/korvanutilities.h"

#include <string_view>

namespace {

bool isAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool isAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A character is escaped when it is a control character, one of the listed separators or
// wildcards, '%' itself so that escapes stay unambiguous, or a dot next to another dot. "a..b"
// thus becomes "a%2E%2Eb", while a single dot stays.
bool mustEscapeInKey(std::wstring_view name, std::size_t i) {
    const wchar_t c = name[i];
    if (c < 0x20 || c == 0x7F) {
        return true;
    }
    if (std::wstring_view(L"%\\/:*?\"<>|").find(c) != std::wstring_view::npos) {
        return true;
    }
    const bool dotBefore = i > 0 && name[i - 1] == L'.';
    const bool dotAfter = i + 1 < name.size() && name[i + 1] == L'.';
    return c == L'.' && (dotBefore || dotAfter);
}

bool isValidLocalPart(std::wstring_view local) {
    if (local.empty() || local.size() > 64 || local.front() == L'.' || local.back() == L'.' ||
        local.find(L"..") != std::wstring_view::npos) {
        return false;
    }
    return std::all_of(local.begin(), local.end(), [](wchar_t c) {
        return isAsciiLetter(c) || isAsciiDigit(c) ||
               std::wstring_view(L"!#$%&'*+/=?^_`{|}~.-").find(c) != std::wstring_view::npos;
    });
}

bool isValidDomainLabel(std::wstring_view label) {
    if (label.empty() || label.size() > 63 || label.front() == L'-' || label.back() == L'-') {
        return false;
    }
    return std::all_of(label.begin(), label.end(),
                       [](wchar_t c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == L'-'; });
}

bool isValidDomain(std::wstring_view domain) {
    std::size_t labels = 0;
    std::wstring_view last;
    for (std::size_t pos = 0;;) {
        const std::size_t dot = domain.find(L'.', pos);
        last = domain.substr(pos, dot == std::wstring_view::npos ? std::wstring_view::npos : dot - pos);
        if (!isValidDomainLabel(last)) {
            return false;
        }
        ++labels;
        if (dot == std::wstring_view::npos) {
            break;
        }
        pos = dot + 1;
    }
    // The domain needs at least two labels, and the last label must be two or more ASCII letters:
    // "a.bc" passes, while "localhost" and "a.b1" fail.
    return labels >= 2 && last.size() >= 2 && std::all_of(last.begin(), last.end(), isAsciiLetter);
}

} // namespace

bool KorvanUtilities::CopyTruncated(wchar_t* buffer, std::size_t capacity, const std::wstring& text) {
    if (buffer == nullptr || capacity == 0) {
        return false;
    }
    // With capacity 4 and text "hello", three characters are copied and the terminator fills the
    // fourth slot. The result is false because the text was cut.
    const std::size_t count = std::min(text.size(), capacity - 1);
    std::wmemcpy(buffer, text.data(), count);
    buffer[count] = L'\0';
    return count == text.size();
}

CKString KorvanUtilities::ConvertPrinterNameToRegistryKey(const CKString& printerName) {
    const std::wstring_view name = printerName.str();
    if (name.empty()) {
        return CKString(L"%"); // no other name can give a lone '%'
    }
    std::wstring key;
    key.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (!mustEscapeInKey(name, i)) {
            key += name[i];
            continue;
        }
        wchar_t hex[4];
        // Every escaped character is below 0x80, so '%', two hex digits and the terminator fill
        // the four slots; ':' becomes "%3A".
        std::swprintf(hex, 4, L"%%%02X", static_cast<unsigned>(name[i]));
        key += hex;
    }
    return CKString(std::move(key));
}

bool KorvanUtilities::IsEmailAddressValid(const CKString& address) {
    const std::wstring_view text = address.str();
    const std::size_t at = text.find(L'@');
    // More than 254 characters, no '@' or a second '@' is rejected at once; otherwise the text is
    // split at its one '@'.
    if (text.size() > 254 || at == std::wstring_view::npos || text.find(L'@', at + 1) != std::wstring_view::npos) {
        return false;
    }
    return isValidLocalPart(text.substr(0, at)) && isValidDomain(text.substr(at + 1));
}
