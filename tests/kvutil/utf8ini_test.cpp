/*
 * Tests Utf8IniDocument, which parses INI text into lines it can look up and change in place, and
 * UTF8Ini, which applies the same reads and writes to a file on disk. Table-driven cases check the
 * lookup rules, such as names matched without case, the first match winning and one matching pair
 * of quotes being stripped. They also check that edits keep every untouched line byte for byte.
 * The file tests, each in its own folder under KV_HOME, cover missing and read-only files, kept
 * permissions, forked processes writing at once and temporary copies left by killed writers.
 */
#include "kvutil/korvanexception.h"
#include "kvutil/simplefile.h"
#include "kvutil/utf8ini.h"
#include "kvutil/utf8inidocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kvutil::Utf8IniDocument;

struct ReadCase {
    const char* what;
    const char* file;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(Utf8IniDocument, ReadsValuesLikeThePrivateProfileFunctions) {
    // A pair of quotes is stripped only when the value starts and ends with the same quote
    // character and is at least two long, so ''Draft'' loses one pair and a lone quote stays.
    const ReadCase cases[] = {
        {"plain", "[General]\nNextID=4\n", "General", "NextID", "4"},
        {"section and key without case", "[General]\nNextID=4\n", "GENERAL", "nextid", "4"},
        {"blanks around names and value", "  [ General ]  \n  NextID  =  4  \n", "General", "NextID", "4"},
        {"double quotes stripped", "[1]\nNAME=\"Draft\"\n", "1", "Name", "Draft"},
        {"single quotes stripped", "[1]\nNAME='Draft'\n", "1", "Name", "Draft"},
        {"only one pair stripped", "[1]\nNAME=''Draft''\n", "1", "Name", "'Draft'"},
        {"unmatched quotes kept", "[1]\nNAME=\"Draft'\n", "1", "Name", "\"Draft'"},
        {"a lone quote kept", "[1]\nNAME=\"\n", "1", "Name", "\""},
        {"empty value", "[1]\nNAME=\n", "1", "Name", ""},
        {"equals in the value", "[1]\nText=a=b\n", "1", "Text", "a=b"},
        {"first key wins", "[1]\nA=first\na=second\n", "1", "A", "first"},
        {"first section wins", "[1]\nA=first\n[1]\nA=second\n", "1", "A", "first"},
        {"key of another section", "[1]\nA=x\n[2]\nB=y\n", "1", "B", std::nullopt},
        {"key before any section", "A=x\n[1]\n", "", "A", std::nullopt},
        {"line without equals", "[1]\nA\n", "1", "A", std::nullopt},
        {"comment", "[1]\n;A=x\n", "1", ";A", std::nullopt},
        {"CRLF lines", "[1]\r\nA=x\r\n", "1", "A", "x"},
        {"byte order mark", "\xEF\xBB\xBF[1]\nA=x\n", "1", "A", "x"},
        {"UTF-8 text", "[Wasserzeichen]\nName=\"Entwürfe\"\n", "wasserzeichen", "NAME", "Entwürfe"},
        {"missing section", "[1]\nA=x\n", "2", "A", std::nullopt},
        {"empty file", "", "1", "A", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        // Each case parses its own text and looks up one value; nullopt means GetValue found no
        // such key.
        EXPECT_EQ(Utf8IniDocument::Parse(c.file).GetValue(c.section, c.key), c.expected) << c.what;
    }
}

struct WriteCase {
    const char* what;
    const char* before;
    void (*change)(Utf8IniDocument&);
    const char* after;
};

TEST(Utf8IniDocument, WritesChangeOnlyWhatTheyMustAndKeepEveryOtherLine) {
    // Edits keep the file's line ending and byte order mark. A new key goes after the section's
    // last line but before its trailing blank lines, and a missing section is added at the end
    // after one blank line.
    const WriteCase cases[] = {
        {"replace in place, keeping the key's spelling and the comments", "[A]\n; note\nkey=1\nx=2\n",
         [](Utf8IniDocument& d) { d.SetValue("a", "KEY", "9"); }, "[A]\n; note\nkey=9\nx=2\n"},
        {"append to the section, before the blank line", "[A]\nk=1\n\n[B]\nz=1\n",
         [](Utf8IniDocument& d) { d.SetValue("A", "n", "2"); }, "[A]\nk=1\nn=2\n\n[B]\nz=1\n"},
        {"append a missing section at the end", "[A]\nk=1\n", [](Utf8IniDocument& d) { d.SetValue("B", "n", "2"); },
         "[A]\nk=1\n\n[B]\nn=2\n"},
        {"a last line without line break", "[A]\nk=1", [](Utf8IniDocument& d) { d.SetValue("A", "n", "2"); },
         "[A]\nk=1\nn=2\n"},
        {"CRLF kept for new lines", "[A]\r\nk=1\r\n", [](Utf8IniDocument& d) { d.SetValue("A", "n", "2"); },
         "[A]\r\nk=1\r\nn=2\r\n"},
        {"an empty file", "", [](Utf8IniDocument& d) { d.SetValue("General", "NextID", "1"); },
         "[General]\nNextID=1\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[A]\nk=1\n", [](Utf8IniDocument& d) { d.SetValue("A", "k", "2"); },
         "\xEF\xBB\xBF[A]\nk=2\n"},
        {"quotes written as given", "[A]\n", [](Utf8IniDocument& d) { d.SetValue("A", "NAME", "\"'x'\""); },
         "[A]\nNAME=\"'x'\"\n"},
        {"delete a key and its duplicates", "[A]\nk=1\nK=2\nx=3\n", [](Utf8IniDocument& d) { d.RemoveKey("A", "k"); },
         "[A]\nx=3\n"},
        {"delete a section and its duplicates", "[A]\nk=1\n\n[B]\nx=1\n[a]\ny=2\n",
         [](Utf8IniDocument& d) { d.RemoveSection("a"); }, "[B]\nx=1\n"},
        {"delete something absent", "[A]\nk=1\n",
         [](Utf8IniDocument& d) {
             // Removing a missing key, a key in a missing section, or a missing section leaves the
             // text unchanged.
             d.RemoveKey("A", "none");
             d.RemoveKey("none", "k");
             d.RemoveSection("none");
         },
         "[A]\nk=1\n"},
        {"malformed lines kept", "junk=before\n[A]\nno equals\n=no key\n[broken\nk=1\n\x01\xFF\n",
         [](Utf8IniDocument& d) { d.SetValue("A", "k", "2"); },
         "junk=before\n[A]\nno equals\n=no key\n[broken\nk=2\n\x01\xFF\n"},
    };
    for (const WriteCase& c : cases) {
        Utf8IniDocument document = Utf8IniDocument::Parse(c.before);
        // Each change is a captureless lambda, which converts to the plain function pointer that
        // WriteCase holds.
        c.change(document);
        EXPECT_EQ(document.Serialize(), c.after) << c.what;
    }
}

TEST(Utf8IniDocument, RefusesTextThatWouldChangeTheFileStructure) {
    // Each row puts a line break, a bracket, an equals sign, a leading semicolon or a blank name
    // into a section, key or value, any of which would add lines or change how the written file
    // parses.
    const char* const bad[][3] = {
        {"A", "k", "x\n[Evil]\nk=1"}, {"A", "k", "x\rY"}, {"A]\n[B", "k", "v"}, {"A", "k=1", "v"},
        {"A", "k\nj", "v"},           {"A", "[k", "v"},   {"A", ";k", "v"},     {"A", " ", "v"},
    };
    for (const auto& [section, key, value] : bad) {
        Utf8IniDocument document = Utf8IniDocument::Parse("[A]\nk=1\n");
        EXPECT_THROW(document.SetValue(section, key, value), ExceptionInvalidArgument) << section << "|" << key;
        // After the throw, the document still serializes to the original text, so a refused
        // SetValue changes nothing.
        EXPECT_EQ(document.Serialize(), "[A]\nk=1\n");
    }
}

TEST(Utf8IniDocument, ListsSectionsAndKeysOnceEachInFileOrder) {
    const Utf8IniDocument document =
        Utf8IniDocument::Parse("[General]\nNextID=3\n[1]\nName=a\nText=b\nNAME=c\n[general]\n[2]\n");
    // Sections that repeat without regard to case are listed once, under the spelling seen first;
    // [general] adds nothing.
    EXPECT_EQ(document.SectionNames(), (std::vector<std::string>{"General", "1", "2"}));
    // NAME is the same key as Name, so only two keys are listed.
    EXPECT_EQ(document.KeyNames("1"), (std::vector<std::string>{"Name", "Text"}));
    EXPECT_TRUE(document.KeyNames("missing").empty());
}

class Utf8IniFile : public testing::Test {
protected:
    void SetUp() override {
        // Each test gets a folder named after itself under KV_HOME, so the directory counts below
        // see only that test's files.
        folder_ = std::filesystem::path(std::getenv("KV_HOME")) /
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder_);
        path_ = folder_ / "QvtWmV5.ini";
    }
    std::string content() const { return SimpleFile::ReadAll(path_); }

    std::filesystem::path folder_;
    std::filesystem::path path_;
};

TEST_F(Utf8IniFile, WritesReadBackAndAMissingFileReadsAsEmpty) {
    UTF8Ini ini(CKString(path_.string()));
    // A missing file reads as empty: the default comes back and there are no sections.
    EXPECT_EQ(ini.GetString(L"General", L"NextID", L"!@*^%&$#"), CKString(L"!@*^%&$#"));
    EXPECT_TRUE(ini.GetSectionNames().empty());

    ini.WriteString(L"General", L"NextID", L"2");
    ini.WriteString(L"1", L"NAME", L"\"Entwurf \u00FC\"");
    ini.WriteString(L"1", L"XOffset", L"-120");

    // Name finds NAME without regard to case, and its stored quotes are stripped on reading.
    EXPECT_EQ(ini.GetString(L"1", L"Name", L""), CKString(L"Entwurf \u00FC"));
    EXPECT_EQ(ini.GetInt(L"1", L"XOFFSET", 0), -120);
    EXPECT_EQ(ini.GetSectionNames(), (std::vector<CKString>{L"General", L"1"}));
    EXPECT_EQ(ini.GetKeyNames(L"1"), (std::vector<CKString>{L"NAME", L"XOffset"}));
    // The file keeps the key spelling as written and ü as its two UTF-8 bytes, with a blank line
    // before the second section.
    EXPECT_EQ(content(), "[General]\nNextID=2\n\n[1]\nNAME=\"Entwurf \xC3\xBC\"\nXOffset=-120\n");
}

TEST_F(Utf8IniFile, APathFormedWithBackslashesNamesTheFileInItsFolder) {
    // Backslashes in the path are taken as folder separators, so the file must land in the Korvan
    // subfolder.
    const std::string windowsStyle = folder_.string() + "\\Korvan\\QvtWmV5.ini";
    std::filesystem::create_directories(folder_ / "Korvan");
    UTF8Ini(CKString(windowsStyle)).WriteString(L"General", L"NextID", L"1");

    EXPECT_EQ(SimpleFile::ReadAll(folder_ / "Korvan" / "QvtWmV5.ini"), "[General]\nNextID=1\n");
    // Only the Korvan folder is in the test folder, so no file with backslashes in its name was
    // created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

TEST_F(Utf8IniFile, NumbersAreTheValuesLeadingDecimalDigits) {
    SimpleFile::WriteAll(path_, "[N]\na=12\nb=-3\nc=+4\nd=abc\ne=7x\n");
    const UTF8Ini ini(CKString(path_.string()));
    // GetInt reads an optional sign and the leading digits: 7x gives 7, abc gives 0 rather than
    // the default, and only the missing f gives 99.
    const std::pair<const wchar_t*, int> cases[] = {{L"a", 12}, {L"b", -3}, {L"c", 4},
                                                    {L"d", 0},  {L"e", 7},  {L"f", 99}};
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(ini.GetInt(L"N", key, 99), expected) << CKString(key).ToUtf8();
    }
}

TEST_F(Utf8IniFile, NullKeyDeletesTheSectionNullValueTheKey) {
    SimpleFile::WriteAll(path_, "[1]\nName=a\nText=b\n[2]\nName=c\n");
    UTF8Ini ini(CKString(path_.string()));

    // A null value removes one key; below, a null key removes the whole section and a null section
    // throws.
    ini.WritePrivateProfileString(L"1", L"Text", nullptr);
    EXPECT_EQ(content(), "[1]\nName=a\n[2]\nName=c\n");
    ini.WritePrivateProfileString(L"1", nullptr, nullptr);
    EXPECT_EQ(content(), "[2]\nName=c\n");
    ini.WritePrivateProfileString(L"2", L"Name", L"d");
    EXPECT_EQ(content(), "[2]\nName=d\n");
    EXPECT_THROW(ini.WritePrivateProfileString(nullptr, L"Name", L"d"), ExceptionInvalidArgument);
}

TEST_F(Utf8IniFile, DeletingFromAMissingFileCreatesNoFile) {
    UTF8Ini ini(CKString(path_.string()));
    // With nothing to delete nothing is written, so no empty file appears.
    ini.DeleteKey(L"1", L"Name");
    ini.DeleteSection(L"1");
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(Utf8IniFile, AReadOnlyFileRefusesWritesAndStaysAsItWas) {
    SimpleFile::WriteAll(path_, "[1]\nName=a\n");
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    UTF8Ini ini(CKString(path_.string()));

    // Both the write and the section delete throw ExceptionFileIo, and the text stays as it was.
    EXPECT_THROW(ini.WriteString(L"1", L"Name", L"b"), ExceptionFileIo);
    EXPECT_THROW(ini.DeleteSection(L"1"), ExceptionFileIo);
    EXPECT_EQ(content(), "[1]\nName=a\n");
}

TEST_F(Utf8IniFile, ARewriteKeepsTheFilesPermissionsAndLeavesNoTemporaryFiles) {
    SimpleFile::WriteAll(path_, "[1]\nName=a\n");
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    // After the rewrite the mode is still 0640 and the folder holds just the one file, so nothing
    // used on the way is left behind.
    UTF8Ini(CKString(path_.string())).WriteString(L"1", L"Name", L"b");

    struct stat status {};
    ASSERT_EQ(stat(path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

TEST_F(Utf8IniFile, ProcessesWritingTheSameFileAtOnceLoseNoChange) {
    constexpr int kProcesses = 3;
    constexpr int kKeys = 60;
    std::vector<pid_t> writers;
    for (int p = 0; p < kProcesses; ++p) {
        // Each forked child writes 60 keys to its own section of the same file; a change lost
        // between rewrites would show up as a short key list below.
        const pid_t pid = fork();
        if (pid == 0) {
            try {
                UTF8Ini ini(CKString(path_.string()));
                for (int k = 0; k < kKeys; ++k) {
                    ini.WriteString(L"Writer" + CKString(std::to_wstring(p)), L"Key" + CKString(std::to_wstring(k)),
                                    L"v");
                }
            } catch (...) {
                // _exit skips the atexit handlers and gtest teardown the child inherited from the
                // parent; exit code 1 marks a thrown error.
                _exit(1);
            }
            _exit(0);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const UTF8Ini ini(CKString(path_.string()));
    for (int p = 0; p < kProcesses; ++p) {
        EXPECT_EQ(ini.GetKeyNames(L"Writer" + CKString(std::to_wstring(p))).size(), static_cast<std::size_t>(kKeys));
    }
}

TEST_F(Utf8IniFile, KilledWritersLeaveNoTemporaryCopies) {
    // A copy an earlier version's killed writer left, and a file that only looks like one.
    SimpleFile::WriteAll(folder_ / "QvtWmV5.ini.tmp-x7Kq2Z", std::string(50000, 's'));
    SimpleFile::WriteAll(folder_ / "QvtWmV5.ini.backup", "kept");
    const std::string bulk(20000, 'v');
    // Each of twenty children rewrites 20000-byte values without end and is killed after 2 to
    // about 32 milliseconds, with a different delay each round, so kills land at different points
    // of a write.
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            UTF8Ini ini(CKString(path_.string()));
            for (int k = 0;; ++k) {
                ini.WriteString(L"Bulk", L"Key" + CKString(std::to_wstring(k % 50)), CKString(bulk));
            }
        }
        usleep(static_cast<useconds_t>(2000 + (round * 7919) % 30000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    // This write after the kills must clear any left-over temporary copy, including the one made
    // by hand, while the .backup file is kept.
    UTF8Ini(CKString(path_.string())).WriteString(L"General", L"NextID", L"1");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"QvtWmV5.ini", "QvtWmV5.ini.backup"}));
    // The file still reads correctly and holds the new value.
    EXPECT_EQ(UTF8Ini(CKString(path_.string())).GetString(L"General", L"NextID", L""), CKString(L"1"));
}

TEST_F(Utf8IniFile, ARefusedValueLeavesTheFileUnchanged) {
    SimpleFile::WriteAll(path_, "[1]\nName=a\n");
    UTF8Ini ini(CKString(path_.string()));
    // A value with line breaks throws before anything is written.
    EXPECT_THROW(ini.WriteString(L"1", L"Name", L"x\n[2]\nName=injected"), ExceptionInvalidArgument);
    EXPECT_EQ(content(), "[1]\nName=a\n");
}

} // namespace
