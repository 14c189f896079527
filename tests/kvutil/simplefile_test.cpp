/*
 * Checks SimpleFile's whole-file read and write, and two OperatingSystem helpers. WriteAll
 * replaces a file's contents entirely, binary bytes included, keeps its permission bits, and
 * leaves no side file next to it. Failures throw ExceptionFileIo with the path in the message.
 * IsUiThemeEnabled follows KV_UI_THEME.
 */
#include "kvutil/simplefile.h"

#include "kvutil/korvanexception.h"
#include "kvutil/operatingsystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(SimpleFileTest, WriteReplacesWholeAndKeepsTheMode) {
    const fs::path file = fs::path(std::getenv("KV_HOME")) / "settings.txt";
    // The 12 bytes include an embedded NUL, so content must not be cut at the first zero byte.
    SimpleFile::WriteAll(file, std::string("first\0binary", 12));
    EXPECT_EQ(SimpleFile::ReadAll(file), std::string("first\0binary", 12));
    ::chmod(file.c_str(), 0640);
    SimpleFile::WriteAll(file, "second");
    EXPECT_EQ(SimpleFile::ReadAll(file), "second");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The 0640 mode set before the second write survives the replacement.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // No entry in the folder may start with settings.txt., so nothing from the write is left
    // beside the file.
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        EXPECT_EQ(entry.path().filename().string().find("settings.txt."), std::string::npos) << "temporary left";
    }
}

TEST(SimpleFileTest, FailuresNameTheFileAndLeaveNothing) {
    const fs::path missing = fs::path(std::getenv("KV_HOME")) / "no" / "such.txt";
    try {
        SimpleFile::ReadAll(missing);
        FAIL();
    } catch (const ExceptionFileIo& e) {
        EXPECT_GE(e.GetMessage().Find(CKString(missing.string())), 0);
    }
    // A write into a missing folder fails and creates no file.
    EXPECT_THROW(SimpleFile::WriteAll(missing, "x"), ExceptionFileIo);
    EXPECT_FALSE(OperatingSystem::FileExists(CKString(missing.string())));
    EXPECT_TRUE(OperatingSystem::FileExists(CKString(std::getenv("KV_HOME"))));
    // An empty path does not exist, while the existing KV_HOME folder does.
    EXPECT_FALSE(OperatingSystem::FileExists(L""));
}

TEST(OperatingSystemTest, UiThemeFollowsTheEnvironment) {
    unsetenv("KV_UI_THEME");
    // Unset means on, "Off" turns it off, and "1" turns it on.
    EXPECT_TRUE(OperatingSystem::IsUiThemeEnabled());
    setenv("KV_UI_THEME", "Off", 1);
    EXPECT_FALSE(OperatingSystem::IsUiThemeEnabled());
    setenv("KV_UI_THEME", "1", 1);
    EXPECT_TRUE(OperatingSystem::IsUiThemeEnabled());
    unsetenv("KV_UI_THEME");
}
