// UTF-8 to and from wide text (wchar_t holds one Unicode scalar here). Bad input never fails:
// an invalid scalar or byte sequence becomes U+FFFD, so text from outside stays readable.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string ToUtf8(std::wstring_view text);

// An invalid or overlong sequence yields one U+FFFD and skips one byte.
std::wstring FromUtf8(std::string_view utf8);

// True when every sequence is valid UTF-8 of a Unicode scalar.
bool IsValidUtf8(std::string_view bytes);

} // namespace platform
