// Strings come out of embedded RT_STRING blocks by number, with the copy, truncation and
// read-only pointer conventions callers rely on.
#include "platform/detail/resources.h"
#include "win32/api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Block 1 holds strings 0-15: 0 is empty, 1 "Hello", 2 "Ready", the rest empty.
alignas(8) const wchar_t kBlock1[] = {0, 5, L'H', L'e', L'l', L'l', L'o', 5, L'R', L'e', L'a', L'd', L'y',
                                      0, 0, 0,    0,    0,    0,    0,    0, 0,    0,    0,    0,    0};
// Block 3 holds strings 32-47 but is cut short: 32 "Tray", then 33 claims more units than remain.
alignas(8) const wchar_t kBlock3[] = {4, L'T', L'r', L'a', L'y', 50, L'x'};

const platform::detail::EmbeddedResource kResources[] = {
    {L"#6", L"#1", reinterpret_cast<const unsigned char*>(kBlock1), sizeof kBlock1},
    {L"#6", L"#3", reinterpret_cast<const unsigned char*>(kBlock3), sizeof kBlock3},
};
const platform::detail::ResourceRegistration kRegistration(kResources, std::size(kResources));

TEST(StringTable, CopiesTruncatesAndTerminates) {
    HINSTANCE self = GetModuleHandleW(nullptr);
    struct Case {
        UINT id;
        int size;
        int result;
        const wchar_t* text;
    };
    const Case cases[] = {
        {1, 32, 5, L"Hello"}, {2, 32, 5, L"Ready"}, {32, 32, 4, L"Tray"}, // first, later and other block
        {1, 6, 5, L"Hello"},  {1, 3, 2, L"He"},     {1, 1, 0, L""},       // room for the terminator only
        {0, 32, 0, L""},      {15, 32, 0, L""},                           // empty entries are absent
        {16, 32, 0, L""},     {33, 32, 0, L""},     {47, 32, 0, L""},     // no block; cut-short block
    };
    for (const Case& c : cases) {
        wchar_t buffer[32];
        std::fill(std::begin(buffer), std::end(buffer), L'?');
        EXPECT_EQ(LoadStringW(self, c.id, buffer, c.size), c.result) << c.id << " size " << c.size;
        EXPECT_STREQ(buffer, c.text) << c.id << " size " << c.size;
    }
    wchar_t buffer[8];
    EXPECT_EQ(LoadStringW(nullptr, 2, buffer, 8), 5) << "a null instance means the program";
}

TEST(StringTable, SizeZeroLendsTheTextInPlace) {
    const wchar_t* text = nullptr;
    ASSERT_EQ(LoadStringW(nullptr, 2, reinterpret_cast<LPWSTR>(&text), 0), 5);
    EXPECT_EQ(std::wstring(text, 5), L"Ready");
    EXPECT_GE(text, std::begin(kBlock1));
    EXPECT_LT(text, std::end(kBlock1));
    EXPECT_EQ(LoadStringW(nullptr, 16, reinterpret_cast<LPWSTR>(&text), 0), 0);
    EXPECT_EQ(text, nullptr);
}

TEST(StringTable, RejectsAMissingBuffer) {
    SetLastError(0);
    EXPECT_EQ(LoadStringW(nullptr, 1, nullptr, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

} // namespace
