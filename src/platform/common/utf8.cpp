/*
 * Converts between wide strings and UTF-8 bytes. ToUtf8 encodes each wide character on its own
 * through appendUtf8. FromUtf8 and IsValidUtf8 both walk the bytes with decodeUtf8, which advances
 * a shared position past each sequence it reads. In both directions, surrogates and values above
 * U+10FFFF become U+FFFD. IsValidUtf8 then tells a decoding failure apart from a U+FFFD that was
 * really in the input.
 */
#include "platform/utf8.h"

namespace platform {
namespace {

constexpr char32_t kReplacementChar = 0xFFFD;

// Accepts everything below U+D800 and U+E000 through U+10FFFF, so the surrogate range
// U+D800–U+DFFF is rejected.
bool isValidScalar(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

void appendUtf8(std::string& out, char32_t c) {
    if (!isValidScalar(c)) {
        c = kReplacementChar;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Example: U+00E9 gives 0xC0|(0xE9>>6)=0xC3, then 0x80|(0xE9&0x3F)=0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at pos; an invalid or overlong one yields U+FFFD and skips one byte.
char32_t decodeUtf8(std::string_view in, std::size_t& pos) {
    // Precondition: pos < in.size(); callers loop only while that holds.
    const auto lead = static_cast<unsigned char>(in[pos]);
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacementChar;
    }
    // A sequence needs bytes pos through pos+extra, so a sequence cut short by the end of the
    // input fails here.
    if (pos + extra >= in.size()) {
        ++pos;
        return kReplacementChar;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(in[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacementChar;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms fail the minimum check; for example, C0 80 decodes to 0, which is below 0x80.
    // Encoded surrogates such as ED A0 80 fail the scalar check.
    if (c < minimum || !isValidScalar(c)) {
        ++pos;
        return kReplacementChar;
    }
    pos += extra + 1;
    return c;
}

} // namespace

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // Each wchar_t is treated as a whole scalar, so where wchar_t is 16 bits each surrogate
        // unit encodes as U+FFFD.
        appendUtf8(out, static_cast<char32_t>(c));
    }
    return out;
}

std::wstring FromUtf8(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        out += static_cast<wchar_t>(decodeUtf8(utf8, pos));
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t before = pos;
        // A replacement character that was really in the input is valid text.
        if (decodeUtf8(bytes, pos) == kReplacementChar && bytes.substr(before, 3) != "\xEF\xBF\xBD") {
            return false;
        }
    }
    return true;
}

} // namespace platform
