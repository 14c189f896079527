/*
 * Tests StringTable parsing and TextResourceLoader, a process-wide source of translated strings. A
 * StringTable is parsed from .strings text made of numeric ids and texts, and every mistake is
 * reported with the file name and line. The loader takes tables from a resource folder or from
 * in-memory sources, looks a string up in the current language, falls back to en-us, and serves
 * the same tables to the platform's LoadStringW on its module handle. A change of language, folder
 * or sources either completes or throws and keeps the earlier tables. Readers on other threads see
 * one language or the other.
 */
#include "kvutil/textresourceloader.h"

#include "kvutil/korvanexception.h"
#include "kvutil/simplefile.h"
#include "kvutil/stringtable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

TEST(StringTableTest, ReadsEntriesCommentsAndEscapes) {
    // Covers a UTF-8 byte-order mark, CRLF endings, blank and indented comment lines, a tab or
    // several spaces after the id, escapes, an empty text, and a last line with no newline, for 5
    // entries.
    const StringTable table = StringTable::Parse("\xEF\xBB\xBF# comment\r\n"
                                                 "\n"
                                                 "   # indented comment\n"
                                                 "539\tinches\r\n"
                                                 "2493    mm\n"
                                                 "10 Line one\\nLine two\\tand a \\\\ backslash\n"
                                                 "11 \n"
                                                 "12 K\xC3\xB6ln",
                                                 "en-us.strings");
    EXPECT_EQ(table.size(), 5u);
    EXPECT_EQ(*table.Find(539), L"inches");
    EXPECT_EQ(*table.Find(2493), L"mm");
    EXPECT_EQ(*table.Find(10), L"Line one\nLine two\tand a \\ backslash");
    // An id followed by one space gives an empty text, while an id with nothing after it is an
    // error.
    EXPECT_EQ(*table.Find(11), L"");
    EXPECT_EQ(*table.Find(12), L"Köln");
    EXPECT_EQ(table.Find(13), nullptr);
}

TEST(StringTableTest, MistakesNameTheFileAndLine) {
    struct Case {
        const char* content;
        const char* where;
    };
    // Line numbers count blank and comment lines too, as in "\n\n3". An id too large for an
    // unsigned 32-bit value is named as such. A lone backslash at the end counts as an unknown
    // escape.
    const Case cases[] = {
        {"1 a\n1 b\n", "de.strings, line 2: duplicate"},
        {"# ok\nabc text\n", "de.strings, line 2: expected"},
        {"12\n", "de.strings, line 1: expected"},
        {"-5 text\n", "de.strings, line 1: expected"},
        {"99999999999 text\n", "de.strings, line 1: string id too large"},
        {"1 ok\n2 bad \\q escape\n", "de.strings, line 2: unknown escape"},
        {"1 trailing \\", "de.strings, line 1: unknown escape"},
        {"\n\n3 \xC3\x28\n", "de.strings, line 3: text is not UTF-8"},
    };
    for (const Case& c : cases) {
        try {
            StringTable::Parse(c.content, "de.strings");
            ADD_FAILURE() << "accepted: " << c.content;
        } catch (const ExceptionStringTable& e) {
            EXPECT_GE(e.GetMessage().Find(CKString(c.where)), 0) << e.what();
        }
    }
}

class TextResourceLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(std::getenv("KV_HOME")) / "strings";
        fs::create_directories(folder_);
        // The Arabic table lacks id 1, and its id 3 takes %s where the others take %d, which the
        // Format test depends on.
        SimpleFile::WriteAll(folder_ / "en-us.strings", "1 OK\n2 Cancel\n3 Page %d of %d\n");
        SimpleFile::WriteAll(folder_ / "de.strings", "1 OK\n2 Abbrechen\n3 Seite %d von %d\n");
        SimpleFile::WriteAll(folder_ / "ar.strings", "2 \xD8\xA5\xD9\x84\xD8\xBA\xD8\xA7\xD8\xA1\n3 %s\n");
        TextResourceLoader::SetCurrentLanguage(L"en-us");
        TextResourceLoader::SetResourceFolder(folder_);
    }
    void TearDown() override { TextResourceLoader::SetCurrentLanguage(L"en-us"); }

    fs::path folder_;
};

TEST_F(TextResourceLoaderTest, LoadsTheCurrentLanguageWithEnglishFallback) {
    EXPECT_EQ(TextResourceLoader::GetCurrentLanguage(), L"en-us");
    EXPECT_EQ(TextResourceLoader::LoadStringW(2), L"Cancel");
    TextResourceLoader::SetCurrentLanguage(L"DE");
    // Language tags are kept in lower case.
    EXPECT_EQ(TextResourceLoader::GetCurrentLanguage(), L"de");
    EXPECT_EQ(TextResourceLoader::LoadStringW(2), L"Abbrechen");
    TextResourceLoader::SetCurrentLanguage(L"ar");
    EXPECT_EQ(TextResourceLoader::LoadStringW(1), L"OK"); // missing in Arabic
    TextResourceLoader::SetCurrentLanguage(L"fr");        // no file at all
    // A language with no file falls back to English.
    EXPECT_EQ(TextResourceLoader::LoadStringW(2), L"Cancel");
}

TEST_F(TextResourceLoaderTest, UnknownIdGivesEmptyTextAndIsReportedOnce) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(TextResourceLoader::LoadStringW(4242), L"");
    EXPECT_EQ(TextResourceLoader::LoadStringW(4242), L"");
    const std::string reported = testing::internal::GetCapturedStderr();
    // Two lookups of the same unknown id write exactly one line to standard error.
    EXPECT_EQ(reported, "TextResourceLoader: no text for string id 4242\n");
}

TEST_F(TextResourceLoaderTest, FormatByResourceIdChecksTheTranslation) {
    CKString text;
    TextResourceLoader::SetCurrentLanguage(L"de");
    // The unsigned 3 is taken as string id 3, whose German format is then filled with 2 and 5.
    EXPECT_EQ(text.Format(3u, 2, 5), L"Seite 2 von 5");
    // The Arabic table has a wrong conversion for these arguments: refused, not misread.
    TextResourceLoader::SetCurrentLanguage(L"ar");
    EXPECT_THROW(text.Format(3u, 2, 5), ExceptionFormat);
}

TEST_F(TextResourceLoaderTest, LanguageTagsAndRightToLeft) {
    // Path pieces, separators, empty text, spaces and a leading hyphen are all refused, and the
    // language stays en-us.
    for (const wchar_t* bad : {L"../../etc/passwd", L"de/x", L"", L"en us", L"-x"}) {
        EXPECT_THROW(TextResourceLoader::SetCurrentLanguage(bad), ExceptionInvalidArgument) << CKString(bad).ToUtf8();
    }
    EXPECT_EQ(TextResourceLoader::GetCurrentLanguage(), L"en-us");
    EXPECT_FALSE(TextResourceLoader::IsRightToLeftLanguage());
    for (const wchar_t* rtl : {L"ar", L"he", L"fa-ir", L"ur", L"AR-SA"}) {
        EXPECT_TRUE(TextResourceLoader::IsRightToLeftLanguage(rtl)) << CKString(rtl).ToUtf8();
    }
    // arn starts with ar but is not right to left, while AR-SA and fa-ir are, so only the part
    // before any hyphen is matched, ignoring case.
    for (const wchar_t* ltr : {L"en-us", L"de", L"arn", L"pt-br"}) {
        EXPECT_FALSE(TextResourceLoader::IsRightToLeftLanguage(ltr)) << CKString(ltr).ToUtf8();
    }
    TextResourceLoader::SetCurrentLanguage(L"he");
    EXPECT_TRUE(TextResourceLoader::IsRightToLeftLanguage());
    EXPECT_NE(TextResourceLoader::GetInstance(), nullptr);
}

TEST_F(TextResourceLoaderTest, BrokenTablesAreReportedAndTheLoadedOnesStay) {
    SimpleFile::WriteAll(folder_ / "it.strings", "1 OK\n1 again\n");
    // The duplicate id makes the Italian table fail to parse, and the language stays en-us.
    EXPECT_THROW(TextResourceLoader::SetCurrentLanguage(L"it"), ExceptionStringTable);
    EXPECT_EQ(TextResourceLoader::GetCurrentLanguage(), L"en-us");
    EXPECT_THROW(TextResourceLoader::SetResourceFolder(folder_ / "missing"), ExceptionFileIo);
    // Neither failure replaced the English tables that were already loaded.
    EXPECT_EQ(TextResourceLoader::LoadStringW(2), L"Cancel");
}

namespace {

// A source answering from fixed texts per language.
TextResourceLoader::TableSource Tables(std::map<std::wstring, std::string> byLanguage) {
    // The map is captured by copy, so the source stands on its own after the call. It parses on
    // every request, so bad text throws when the loader asks for it, and it answers nullopt for
    // languages it has no text for.
    return [byLanguage](const CKString& language) -> std::optional<StringTable> {
        const auto found = byLanguage.find(language.str());
        if (found == byLanguage.end()) {
            return std::nullopt;
        }
        return StringTable::Parse(found->second, CKString(language).ToUtf8() + ".strings");
    };
}

// What the platform's LoadStringW answers for the loader's module.
std::wstring PlatformText(UINT id) {
    wchar_t buffer[64];
    const int length = ::LoadStringW(TextResourceLoader::GetInstance(), id, buffer, 64);
    // LoadStringW answers the count of characters it copied, and 0 when there is no text, so the
    // string is built from that length.
    return std::wstring(buffer, static_cast<std::size_t>(length));
}

} // namespace

TEST_F(TextResourceLoaderTest, InMemorySourcesAreSearchedLanguageFirstThenInOrder) {
    // For en-us id 2, the first source's Tray shadows the second source's entry. For de, the first
    // source lacks 2 and 7, so the second source's Fach and Info win over the English ones. fr has
    // no table anywhere and falls back to Tray.
    TextResourceLoader::SetTableSources({
        Tables({{L"en-us", "1 Paper\n2 Tray\n"}, {L"de", "1 Papier\n"}}),
        Tables({{L"en-us", "2 shadowed\n7 About\n"}, {L"de", "2 Fach\n7 Info\n"}}),
    });
    const struct {
        const wchar_t* language;
        UINT id;
        const wchar_t* text;
    } cases[] = {
        {L"en-us", 1, L"Paper"}, {L"en-us", 2, L"Tray"}, {L"en-us", 7, L"About"}, {L"de", 1, L"Papier"},
        {L"de", 2, L"Fach"},     {L"de", 7, L"Info"},    {L"fr", 2, L"Tray"},
    };
    for (const auto& c : cases) {
        TextResourceLoader::SetCurrentLanguage(c.language);
        EXPECT_EQ(TextResourceLoader::LoadStringW(c.id), c.text) << CKString(c.language).ToUtf8() << " " << c.id;
        // The platform's LoadStringW must answer the same as the loader.
        EXPECT_EQ(PlatformText(c.id), c.text) << CKString(c.language).ToUtf8() << " " << c.id;
    }
}

TEST_F(TextResourceLoaderTest, PlatformLoadStringWReadsTheSameTablesInPlaceAndCut) {
    TextResourceLoader::SetTableSources({Tables({{L"en-us", "17 Seventeen\n40000 Far away\n"}})});
    EXPECT_EQ(PlatformText(17), L"Seventeen");
    EXPECT_EQ(PlatformText(40000), L"Far away");
    // Ids 16 and 18 fall in the same block of sixteen as 17 yet have no text, so they answer
    // empty.
    EXPECT_EQ(PlatformText(16), L""); // same block, no text
    EXPECT_EQ(PlatformText(18), L"");

    wchar_t small[5];
    // The 5-character buffer holds 4 characters and the terminator, and the return value counts
    // the 4.
    EXPECT_EQ(::LoadStringW(TextResourceLoader::GetInstance(), 17, small, 5), 4);
    EXPECT_STREQ(small, L"Seve");

    const wchar_t* inPlace = nullptr;
    // A buffer size of 0 makes the call store a pointer to the text itself and return its length,
    // 9. The text is read by that length.
    const int length = ::LoadStringW(TextResourceLoader::GetInstance(), 17, reinterpret_cast<LPWSTR>(&inPlace), 0);
    ASSERT_EQ(length, 9);
    // Still readable after the tables change.
    TextResourceLoader::SetTableSources({Tables({{L"en-us", "17 Other\n"}})});
    // The text behind the earlier pointer outlives the change of tables.
    EXPECT_EQ(std::wstring(inPlace, 9), L"Seventeen");
    EXPECT_EQ(PlatformText(17), L"Other");
}

TEST_F(TextResourceLoaderTest, ASourceThatFailsLeavesTheTablesAsTheyWere) {
    // Throws on every call because of the duplicate id.
    auto failing = [](const CKString&) -> std::optional<StringTable> {
        return StringTable::Parse("1 a\n1 b\n", "broken.strings");
    };
    // A single failing source cancels the whole change, so both paths still give the folder's
    // Cancel rather than the first source's New.
    EXPECT_THROW(TextResourceLoader::SetTableSources({Tables({{L"en-us", "2 New\n"}}), failing}), ExceptionStringTable);
    EXPECT_EQ(TextResourceLoader::LoadStringW(2), L"Cancel");
    EXPECT_EQ(PlatformText(2), L"Cancel");
}

TEST_F(TextResourceLoaderTest, ReadersOnOtherThreadsSeeOneLanguageOrTheOther) {
    TextResourceLoader::SetTableSources({Tables({{L"en-us", "5 Paper\n"}, {L"de", "5 Papier\n"}})});
    std::atomic<bool> done = false;
    std::atomic<int> wrong = 0;
    std::thread reader([&] {
        while (!done) {
            const CKString text = TextResourceLoader::LoadStringW(5);
            const std::wstring platformText = PlatformText(5);
            // Any text other than the two valid ones, whether empty or a mix, counts as wrong on
            // either lookup path.
            if ((text != L"Paper" && text != L"Papier") || (platformText != L"Paper" && platformText != L"Papier")) {
                ++wrong;
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        // 200 switches between de and en-us while the reader keeps looking the string up.
        TextResourceLoader::SetCurrentLanguage(i % 2 == 0 ? L"de" : L"en-us");
    }
    done = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
}
