/*
 * Checks the platform UTF-8 conversions both ways, including how malformed input on either side
 * becomes U+FFFD.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, RoundTripsEveryPlaneAndReplacesWhatIsNotAScalar) {
    // One character of each UTF-8 length, one to four bytes; the last is a surrogate pair in a
    // 16-bit wchar_t.
    const std::wstring text = L"A\u00E9\u20AC\U0001F600";
    EXPECT_EQ(platform::ToUtf8(text), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(platform::FromUtf8(platform::ToUtf8(text)), text);
    // A lone high surrogate is no scalar value, so it encodes as the three-byte U+FFFD.
    EXPECT_EQ(platform::ToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

TEST(Utf8, BadSequencesBecomeOneReplacementPerByteAndAreNotValid) {
    struct Case {
        std::string bytes;
        std::wstring decoded;
    };
    const Case cases[] = {
        {"\xC0\xAF", L"\uFFFD\uFFFD"},           // overlong
        {"\xE2\x82", L"\uFFFD\uFFFD"},           // truncated at the end
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"a\x80z", L"a\uFFFDz"},                 // stray continuation byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::FromUtf8(c.bytes), c.decoded);
        EXPECT_FALSE(platform::IsValidUtf8(c.bytes));
    }
    // An encoded U+FFFD in the input is itself well formed.
    EXPECT_TRUE(platform::IsValidUtf8("plain \xEF\xBF\xBD text"));
}

} // namespace
