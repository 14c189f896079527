/*
 * Tests three KorvanUtilities helpers. One turns a printer name into a single registry key segment
 * by percent-escaping separators, runs of dots, the percent sign and control characters. The
 * others check e-mail addresses and format printf-style into a fixed buffer while reporting
 * truncation. Distinct printer names must give distinct keys.
 */
#include "kvutil/korvanutilities.h"

#include <gtest/gtest.h>

#include <set>

TEST(KorvanUtilitiesTest, PrinterNameBecomesOneSafeKeySegment) {
    struct Case {
        const wchar_t* name;
        const wchar_t* key;
    };
    // A single dot stays but each run of two or more dots is escaped whole, so no key holds "..".
    // The empty name becomes a lone %, which no escaped name can produce, since a real % is
    // written as %25.
    const Case cases[] = {
        {L"Office Printer 4.0 (Floor 2)", L"Office Printer 4.0 (Floor 2)"},
        {L"\\\\server\\queue", L"%5C%5Cserver%5Cqueue"},
        {L"a/b", L"a%2Fb"},
        {L"..", L"%2E%2E"},
        {L"x...y.", L"x%2E%2E%2Ey."},
        {L"100%", L"100%25"},
        {L"tab\tnew\nline", L"tab%09new%0Aline"},
        {L"Drucker Büro", L"Drucker Büro"},
        {L"", L"%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KorvanUtilities::ConvertPrinterNameToRegistryKey(c.name), c.key) << CKString(c.name).ToUtf8();
    }
}

TEST(KorvanUtilitiesTest, DifferentPrinterNamesGiveDifferentKeys) {
    // Names that a plain substitution of separators would merge.
    const wchar_t* names[] = {L"a\\b", L"a/b",      L"a%5Cb", L"a%2Fb", L"a_b", L"a,b",
                              L"a..b", L"a%2E%2Eb", L"a.b",   L"",      L"%",   L"%25"};
    // The set drops duplicates, so its size equals the number of names only if every key is
    // distinct.
    std::set<CKString> keys;
    for (const wchar_t* name : names) {
        const CKString key = KorvanUtilities::ConvertPrinterNameToRegistryKey(name);
        EXPECT_LT(key.Find(L'\\'), 0);
        EXPECT_LT(key.Find(L'/'), 0);
        EXPECT_LT(key.Find(L".."), 0);
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), std::size(names));
}

TEST(KorvanUtilitiesTest, EmailAddresses) {
    const wchar_t* valid[] = {L"user@example.com", L"first.last+tag@mail.example.co.uk", L"o'neil@ex-ample.org"};
    const wchar_t* invalid[] = {L"",
                                L"user",
                                L"@example.com",
                                L"user@",
                                L"user@example",
                                L"user@@example.com",
                                L"a@b@example.com",
                                L".user@example.com",
                                L"us..er@example.com",
                                L"user@-example.com",
                                L"user@example.c",
                                L"user@example.123",
                                L"us er@example.com",
                                L"user@exa_mple.com",
                                L"user@example..com"};
    for (const wchar_t* address : valid) {
        EXPECT_TRUE(KorvanUtilities::IsEmailAddressValid(address)) << CKString(address).ToUtf8();
    }
    for (const wchar_t* address : invalid) {
        EXPECT_FALSE(KorvanUtilities::IsEmailAddressValid(address)) << CKString(address).ToUtf8();
    }
    // A local part of 65 characters is refused, even though each character is allowed.
    EXPECT_FALSE(KorvanUtilities::IsEmailAddressValid(CKString(L'a', 65) + L"@example.com"));
}

TEST(KorvanUtilitiesTest, SafeFormatStringNeverOverflows) {
    wchar_t buffer[8];
    // 0000042 is seven characters, so with its terminator it fills all eight slots and overwrites
    // the # sentinel.
    buffer[7] = L'#';
    EXPECT_TRUE(KorvanUtilities::SafeFormatString(buffer, 8, L"%07d", 42));
    EXPECT_STREQ(buffer, L"0000042");
    // A size of 4 keeps three characters and the terminator, and the call returns false to report
    // the cut.
    EXPECT_FALSE(KorvanUtilities::SafeFormatString(buffer, 4, L"%s", "truncated"));
    EXPECT_STREQ(buffer, L"tru");
    // A buffer of size zero cannot even hold the terminator, so the call fails.
    EXPECT_FALSE(KorvanUtilities::SafeFormatString(buffer, 0, L"x"));
}
