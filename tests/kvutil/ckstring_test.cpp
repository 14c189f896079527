/*
 * Tests CKString through its public calls: UTF-8 decoding and encoding, ordinal and case-blind
 * comparison, searching and slicing with out-of-range positions, replacing, tokenizing, trimming,
 * printf-style formatting and direct buffer access. Each test builds its own strings, so no state
 * is shared between them. One test also checks that kvutil::formatText throws ExceptionFormat when
 * a format does not fit its arguments.
 */
#include "kvutil/ckstring.h"

#include "kvutil/korvanexception.h"

#include <gtest/gtest.h>

#include <climits>

TEST(CKStringTest, Utf8RoundTripsAndBadBytesBecomeReplacementCharacters) {
    const CKString text("Gr\xC3\xBC\xC3\x9F"
                        "e \xE2\x82\xAC \xF0\x9F\x96\xA8");
    // CKString compares equal to wide text, and the UTF-8 round trip must give back exactly the
    // input bytes, including the character outside the basic multilingual plane.
    EXPECT_EQ(text, L"Grüße € \U0001F5A8");
    EXPECT_EQ(text.ToUtf8(), "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC \xF0\x9F\x96\xA8");

    // Truncated sequence, overlong form, encoded surrogate, stray continuation byte.
    EXPECT_EQ(CKString::FromUtf8("a\xE2\x82"), L"a\uFFFD\uFFFD");
    EXPECT_EQ(CKString::FromUtf8("\xC0\xAF"), L"\uFFFD\uFFFD");
    // Only the first character is checked, so this test does not fix how many replacement
    // characters an encoded surrogate yields.
    EXPECT_EQ(CKString::FromUtf8("\xED\xA0\x80").GetAt(0), L'\uFFFD');
    EXPECT_EQ(CKString::FromUtf8("\x80x"), L"\uFFFDx");
    EXPECT_FALSE(CKString::IsValidUtf8("a\xE2\x82"));
    EXPECT_TRUE(CKString::IsValidUtf8("\xEF\xBF\xBD ok"));
}

TEST(CKStringTest, CompareAndCompareNoCase) {
    EXPECT_LT(CKString(L"abc").Compare(L"abd"), 0);
    EXPECT_GT(CKString(L"abc").Compare(L"ab"), 0);
    EXPECT_EQ(CKString(L"abc").Compare(L"abc"), 0);
    // ß appears on both sides, so only the E/e and Ä/ä pairs need folding, which shows that
    // folding reaches non-ASCII letters.
    EXPECT_EQ(CKString(L"StraßE Ärger").CompareNoCase(L"straße ärger"), 0);
    EXPECT_LT(CKString(L"apple").CompareNoCase(L"BANANA"), 0);
    // A proper prefix is never equal when case is ignored; the test does not fix the sign of the
    // result.
    EXPECT_NE(CKString(L"abc").CompareNoCase(L"abcd"), 0);
}

TEST(CKStringTest, FindAndSlicesStayInsideTheText) {
    const CKString s(L"a:b:c");
    EXPECT_EQ(s.Find(L':'), 1);
    EXPECT_EQ(s.Find(L':', 2), 3);
    EXPECT_EQ(s.Find(L"b:c"), 2);
    EXPECT_EQ(s.Find(L'x'), -1);
    // A start position past the end gives -1 rather than an error, the same result as a missing
    // character.
    EXPECT_EQ(s.Find(L"a", 99), -1);
    EXPECT_EQ(s.ReverseFind(L':'), 3);
    EXPECT_EQ(s.Left(3), L"a:b");
    EXPECT_EQ(s.Right(2), L":c");
    // Counts beyond the length clamp to the whole string, and negative counts give an empty
    // string.
    EXPECT_EQ(s.Left(99), s);
    EXPECT_EQ(s.Right(-1), L"");
    EXPECT_EQ(s.Mid(2), L"b:c");
    EXPECT_EQ(s.Mid(99), L"");
    // Reading at index equal to the length returns the terminator, but writing there throws; t is
    // a copy because s is const.
    EXPECT_EQ(s.GetAt(5), L'\0');
    CKString t = s;
    EXPECT_THROW(t.SetAt(5, L'x'), ExceptionInvalidArgument);
}

TEST(CKStringTest, ReplaceAndRemoveCountTheirWork) {
    CKString s(L"aXbXXc");
    EXPECT_EQ(s.Replace(L"XX", L"-"), 1);
    EXPECT_EQ(s, L"aXb-c");
    EXPECT_EQ(s.Replace(L"X", L"XX"), 1); // replacement text is not searched again
    EXPECT_EQ(s, L"aXXb-c");
    // An empty pattern matches nothing, so the count is 0 and the text is unchanged.
    EXPECT_EQ(s.Replace(L"", L"z"), 0);
    // The character overload counts each replaced character, here the two X left by the previous
    // step.
    EXPECT_EQ(s.Replace(L'X', L'Y'), 2);
    EXPECT_EQ(s.Remove(L'Y'), 2);
    EXPECT_EQ(s, L"ab-c");
}

TEST(CKStringTest, TokenizeKeepsEmptyFields) {
    struct Case {
        const wchar_t* text;
        std::vector<CKString> fields;
    };
    // An empty input gives no fields at all, while a trailing separator gives a trailing empty
    // field.
    const Case cases[] = {
        {L"light:green:more:vivid", {L"light", L"green", L"more", L"vivid"}},
        {L"a::b:", {L"a", L"", L"b", L""}},
        {L"single", {L"single"}},
        {L"", {}},
    };
    for (const Case& c : cases) {
        // The UTF-8 form of the input is streamed after a failure to show which case failed.
        EXPECT_EQ(CKString(c.text).Tokenize(L':'), c.fields) << CKString(c.text).ToUtf8();
    }
}

TEST(CKStringTest, TrimCaseAndBlank) {
    // Leading space and tab and trailing CR and LF all count as whitespace; ö checks that
    // uppercasing reaches non-ASCII letters.
    CKString s(L" \t hello wörld \r\n");
    EXPECT_EQ(CKString(s).TrimLeft(), L"hello wörld \r\n");
    EXPECT_EQ(CKString(s).TrimRight(), L" \t hello wörld");
    EXPECT_EQ(s.Trim().MakeUpper(), L"HELLO WÖRLD");
    EXPECT_TRUE(CKString(L" \t\r\n").IsBlank());
    EXPECT_TRUE(CKString().IsBlank());
    EXPECT_FALSE(CKString(L" x ").IsBlank());
    EXPECT_TRUE(CKString(L"0123").IsContainNumericCharsOnly());
    EXPECT_FALSE(CKString(L"12a").IsContainNumericCharsOnly());
    // An empty string is blank but not numeric-only, even though it holds no non-digit.
    EXPECT_FALSE(CKString().IsContainNumericCharsOnly());
}

TEST(CKStringTest, FormatWritesEachKindOfArgument) {
    CKString s;
    // Format returns the formatted text, so the same object is reused for every case.
    EXPECT_EQ(s.Format(L"%07d", 42), L"0000042");
    EXPECT_EQ(s.Format(L"%s=%d (%x) %.2f %c", CKString(L"wert"), -5, 255u, 2.345, L'Z'), L"wert=-5 (ff) 2.35 Z");
    // %s accepts narrow pointers, std::wstring and wide pointers alike; the precision .2 cuts xyz
    // to xy.
    EXPECT_EQ(s.Format(L"[%-5s|%5s|%.2s]", "ab", std::wstring(L"cd"), L"xyz"), L"[ab   |   cd|xy]");
    // %* takes the width from the argument list: width 4 pads 7 to three spaces and 7.
    EXPECT_EQ(s.Format(L"%*d|%lld|%u", 4, 7, LLONG_MIN, UINT_MAX), L"   7|-9223372036854775808|4294967295");
    // %% gives a literal percent sign, and narrow %s text is read as UTF-8.
    EXPECT_EQ(s.Format(L"100%% %s", "\xE2\x82\xAC"), L"100% €");
    const wchar_t* none = nullptr;
    // A null wide pointer prints as (null).
    EXPECT_EQ(s.Format(L"%s", none), L"(null)");
}

TEST(CKStringTest, FormatsLoadedAtRunTimeMustFitTheirArguments) {
    // A translated table is outside input: a wrong conversion must fail cleanly, not misread.
    const wchar_t* badFormats[] = {L"%d", L"%s %s", L"%n", L"%99999d", L"ends with %", L"%q", L"%d %d %d"};
    for (const wchar_t* format : badFormats) {
        EXPECT_THROW(kvutil::formatText(format, "text", 1), ExceptionFormat) << CKString(format).ToUtf8();
    }
    EXPECT_EQ(kvutil::formatText(L"%s has %d", "text", 1), L"text has 1");
}

TEST(CKStringTest, BufferRoundTrip) {
    CKString s(L"old");
    // GetBuffer(10) must leave room for ten characters plus the terminator that wcscpy writes.
    wchar_t* buffer = s.GetBuffer(10);
    wcscpy(buffer, L"0123456789");
    // Without a length, ReleaseBuffer takes the text up to the first terminator, which is how the
    // write at index 2 shortens the string to two characters.
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"0123456789");

    buffer = s.GetBuffer(4);
    buffer[2] = L'\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"01");

    s.GetBuffer(8);
    s.ReleaseBuffer(99); // a length beyond the buffer is clamped
    EXPECT_EQ(s.GetLength(), 9);
}
