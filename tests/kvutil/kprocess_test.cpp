/*
 * Tests KProcess::SpawnProcess, which starts a program with an argument list and returns a handle
 * whose Wait gives the exit status. Arguments must reach the program unchanged, with no shell
 * reading them. Programs given by bare name are found, a missing or empty program name throws
 * ExceptionProcessSpawn, and a second Wait on the same process throws.
 */
#include "kvutil/kprocess.h"

#include "kvutil/korvanexception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

TEST(KProcessTest, ArgumentsReachTheChildLiterally) {
    // The test expects KV_HOME to be set in its environment.
    const fs::path dir = fs::path(std::getenv("KV_HOME")) / "spawn";
    fs::create_directories(dir);
    // Each argument names one file; a shell would split, expand or run parts of them.
    const std::vector<std::string> names = {"two words", "a;touch injected", "$(id)",     "`id`", "*",
                                            "q\"uo'te",  "x|y&z>w",          "tab\there", "~",    "$HOME"};
    std::vector<CKString> arguments;
    for (const std::string& name : names) {
        arguments.emplace_back((dir / name).string());
    }
    EXPECT_EQ(KProcess::SpawnProcess(L"touch", arguments).Wait(), 0);

    std::set<std::string> created;
    for (const auto& entry : fs::directory_iterator(dir)) {
        created.insert(entry.path().filename().string());
    }
    // Exactly one file per argument must appear, with none from split words or expanded patterns.
    EXPECT_EQ(created, std::set<std::string>(names.begin(), names.end()));
}

TEST(KProcessTest, ReportsExitStatusAndRefusesMissingPrograms) {
    EXPECT_EQ(KProcess::SpawnProcess(L"/bin/true", {}).Wait(), 0);
    // false is found by name and exits with status 1.
    EXPECT_EQ(KProcess::SpawnProcess(L"false", {}).Wait(), 1);
    EXPECT_THROW(KProcess::SpawnProcess(L"/nonexistent/program", {}), ExceptionProcessSpawn);
    EXPECT_THROW(KProcess::SpawnProcess(L"", {}), ExceptionProcessSpawn);
    KProcess child = KProcess::SpawnProcess(L"true", {});
    child.Wait();
    // The status was already collected, so a second Wait throws.
    EXPECT_THROW(child.Wait(), ExceptionProcessSpawn);
}
