/*
 * Exercises User's per-application value store and RegistryKey, checking reads, writes and deletes
 * against the store under the per-user root that KV_HOME points at. testKey gives each test its
 * own key path built from the running test's suite and name, so values written by one test never
 * show up in another. The process tests start this same binary again with posix_spawn and a gtest
 * filter that runs one disabled UserStoreHelper test. The shared root, the key, a name prefix and
 * a report pipe descriptor reach that helper through environment variables. ScopedEnvironment and
 * ScopedUserRoot change environment variables for the length of a scope and restore them
 * afterwards.
 */
#include "kvutil/registrykey.h"
#include "kvutil/simplefile.h"
#include "kvutil/user.h"
#include "userrootenvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The platform's access masks, as callers pass them.
constexpr unsigned long kKeyRead = 0x20019;
constexpr unsigned long kKeyAllAccess = 0xF003F;

// Each test writes below its own key so that tests never see each other's values.
CKString testKey() {
    // current_test_info is non-null only while a test is running, so testKey may only be called
    // from inside a test body or fixture.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // For example, the case-matching test below gets
    // Tests\User\ApplicationsAndKeysAreSeparateButMatchedWithoutCase, with backslashes separating
    // the subkeys.
    return CKString(std::string("Tests\\") + info->test_suite_name() + "\\" + info->name());
}

TEST(User, ValuesOfEveryTypeReadBackAndAbsentValuesGiveTheDefault) {
    const User user(L"PrinterDriver");
    const CKString path = testKey();
    // Zero bytes at the start and at the end, plus a 0xFF byte, check that byte values are kept
    // whole and the buffer is not cut at a zero.
    const std::vector<unsigned char> raw{0, 1, 2, 0xFF, 0};
    const ByteBuffer bytes(raw);

    // Before anything is stored, each getter returns the default it is given; the bytes getter
    // takes no default and returns an empty buffer.
    EXPECT_TRUE(user.GetUserDataBooleanFromRegistry(path, L"ShowDialog12", true));
    EXPECT_EQ(user.GetUserDataLongFromRegistry(path, L"PasscodeDatabaseIndex", -1), -1);
    EXPECT_EQ(user.GetUserDataStringFromRegistry(path, L"Name", L"none"), CKString(L"none"));
    EXPECT_TRUE(user.GetUserDataBytesFromRegistry(path, L"Subnets").empty());

    // The third argument of every store call is the machine-wide flag; false keeps the value in
    // the per-user store, and true is refused, as a later test shows.
    user.StoreUserDataBooleanInRegistry(path, L"ShowDialog12", false, false);
    user.StoreUserDataLongInRegistry(path, L"PasscodeDatabaseIndex", false, -7);
    // Text with non-ASCII letters and a character outside Latin-1 must come back unchanged.
    user.StoreUserDataStringInRegistry(path, L"Name", false, L"Grüße \u4E16");
    user.StoreUserDataBytesInRegistry(path, L"Subnets", false, bytes);

    EXPECT_FALSE(user.GetUserDataBooleanFromRegistry(path, L"ShowDialog12", true));
    EXPECT_EQ(user.GetUserDataLongFromRegistry(path, L"PasscodeDatabaseIndex", -1), -7);
    EXPECT_EQ(user.GetUserDataStringFromRegistry(path, L"Name", L"none"), CKString(L"Grüße \u4E16"));
    EXPECT_EQ(user.GetUserDataBytesFromRegistry(path, L"Subnets"), bytes);

    // Deleting reports whether a value was there: true the first time, false once it is gone.
    EXPECT_TRUE(user.DeleteUserDataFromRegistry(path, L"Name"));
    EXPECT_FALSE(user.DeleteUserDataFromRegistry(path, L"Name"));
    EXPECT_EQ(user.GetUserDataStringFromRegistry(path, L"Name", L"none"), CKString(L"none"));
}

TEST(User, ApplicationsAndKeysAreSeparateButMatchedWithoutCase) {
    const CKString path = testKey();
    // Stored under application PrinterDriver; the first read below differs from this only in
    // letter case and in a trailing backslash on the key.
    User(L"PrinterDriver").StoreUserDataLongInRegistry(path, L"MPSort", false, 1003);

    EXPECT_EQ(User(L"printerdriver").GetUserDataLongFromRegistry(path + L"\\", L"mpsort", 0), 1003);
    // Another application name sees none of these values and gets the default.
    EXPECT_EQ(User(L"Other").GetUserDataLongFromRegistry(path, L"MPSort", 0), 0);
    // A RegistryKey opened on a leading backslash, the application name and the key finds the same
    // value, so User's values live at application\key in RegistryKey's namespace.
    EXPECT_EQ(RegistryKey(L"\\PrinterDriver\\" + path, RegistryKey::Access::Read).GetLong(L"MPSort", 0), 1003);
}

TEST(User, AValueOfAnotherTypeIsAnErrorUnlessTheCallerAsksForTheDefault) {
    const User user(L"PrinterDriver");
    const CKString path = testKey();
    user.StoreUserDataStringInRegistry(path, L"Value", false, L"text");

    // A string read as a boolean throws by default; a trailing false makes the getter return the
    // default instead.
    EXPECT_THROW(user.GetUserDataBooleanFromRegistry(path, L"Value", true), ExceptionRegistry);
    EXPECT_TRUE(user.GetUserDataBooleanFromRegistry(path, L"Value", true, false));
    EXPECT_EQ(user.GetUserDataLongFromRegistry(path, L"Value", 5, false), 5);
}

TEST(User, MachineWideValuesAreRefusedAndLeaveThePreviousValue) {
    const User user(L"PrinterDriver");
    const CKString path = testKey();
    user.StoreUserDataLongInRegistry(path, L"Value", false, 1);

    // A machine-wide store throws even when the trailing argument asks it not to, and the per-user
    // value 1 is left as it was.
    EXPECT_THROW(user.StoreUserDataLongInRegistry(path, L"Value", true, 2), ExceptionRegistry);
    EXPECT_THROW(user.StoreUserDataLongInRegistry(path, L"Value", true, 2, false), ExceptionRegistry);
    EXPECT_EQ(user.GetUserDataLongFromRegistry(path, L"Value", 0), 1);
}

TEST(User, NamesThatLookLikeSqlAreOnlyNames) {
    const User user(L"PrinterDriver");
    // The key path and the value name hold quotes, a statement terminator and a comment marker,
    // and both must be stored and found as literal text.
    const CKString path = testKey() + L"\\x'); DROP TABLE value; --";
    const CKString name = L"' OR 1=1 --";
    user.StoreUserDataStringInRegistry(testKey(), L"Other", false, L"kept");
    user.StoreUserDataStringInRegistry(path, name, false, L"plain");

    EXPECT_EQ(user.GetUserDataStringFromRegistry(path, name, L""), CKString(L"plain"));
    // A lookup of % finds nothing, so names are compared exactly and never used as a wildcard
    // pattern.
    EXPECT_EQ(user.GetUserDataStringFromRegistry(path, L"%", L"absent"), CKString(L"absent"));
    // The value written under the parent key is still there after the odd names were stored below
    // it.
    EXPECT_EQ(user.GetUserDataStringFromRegistry(testKey(), L"Other", L""), CKString(L"kept"));
}

TEST(User, ApplicationDirectoryIsThePerUserRoot) {
    // The test process's KV_HOME is taken as the per-user root unchanged.
    EXPECT_EQ(User::GetUserApplicationDirectory(), CKString(std::getenv("KV_HOME")));
}

TEST(User, RootFollowsKvHomeThenXdgConfigHomeThenHomeAndIsCreated) {
    const std::filesystem::path base = std::getenv("KV_HOME");
    struct Case {
        const char* kvHome;
        const char* xdg;
        std::filesystem::path expected;
    };
    const std::string home = (base / "home").string();
    const std::string xdg = (base / "xdg").string();
    const std::string kvHome = (base / "explicit").string();
    // Order of choice: a non-empty KV_HOME is used as is; otherwise an absolute XDG_CONFIG_HOME
    // gets korvan appended; otherwise HOME/.config/korvan is used. An empty KV_HOME counts as
    // unset, and a relative XDG_CONFIG_HOME is ignored.
    const Case cases[] = {
        {kvHome.c_str(), xdg.c_str(), kvHome},
        {nullptr, xdg.c_str(), base / "xdg" / "korvan"},
        {"", xdg.c_str(), base / "xdg" / "korvan"},
        {nullptr, nullptr, base / "home" / ".config" / "korvan"},
        {nullptr, "relative/ignored", base / "home" / ".config" / "korvan"},
    };
    for (const Case& c : cases) {
        // A new ScopedEnvironment on each pass restores all three variables when the pass ends, so
        // no case leaks into the next one or into later tests.
        ScopedEnvironment env;
        env.set("HOME", home.c_str());
        // A null value unsets the variable rather than setting it to empty.
        env.set("KV_HOME", c.kvHome);
        env.set("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(User::GetUserApplicationDirectory(), CKString(c.expected.string()));
        // Asking for the directory must also create it, together with any missing parents.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    }
}

// Other local users can neither list the per-user root nor read the store, whatever the umask.
TEST(User, TheRootAndTheStoreAreForTheUserAlone) {
    // Under a umask of 022, new directories would be 0755 and new files 0644, so the 0700 and 0600
    // checks below show that the store sets these modes itself.
    const mode_t oldMask = umask(022);
    const std::filesystem::path base = std::filesystem::path(std::getenv("KV_HOME")) / "private-root";
    // Removed first, so both deeper and root are created by the store call below and are not left
    // over from a previous run.
    std::filesystem::remove_all(base);
    ScopedEnvironment env;
    env.set("KV_HOME", (base / "deeper" / "root").c_str());
    const User user(L"PrinterDriver");
    user.StoreUserDataBooleanInRegistry(L"Printer", L"ShowDialog12", false, true);
    // The old umask is restored before the checks so later tests are unaffected; the files already
    // exist with their modes.
    umask(oldMask);

    const auto modeOf = [](const std::filesystem::path& path) {
        struct stat status {};
        EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
        // Keeps the permission bits together with the setuid, setgid and sticky bits, and drops
        // the file-type bits.
        return status.st_mode & 07777;
    };
    EXPECT_EQ(modeOf(base / "deeper" / "root"), 0700u);
    // The intermediate directory created on the way must be private too, not just the final root.
    EXPECT_EQ(modeOf(base / "deeper"), 0700u);
    EXPECT_EQ(modeOf(base / "deeper" / "root" / "user.db"), 0600u);
    // The journal files beside the store exist only at some times, so each one is checked only if
    // it is present.
    for (const char* journal : {"user.db-wal", "user.db-shm"}) {
        if (std::filesystem::exists(base / "deeper" / "root" / journal)) {
            EXPECT_EQ(modeOf(base / "deeper" / "root" / journal), 0600u) << journal;
        }
    }

    // A store an earlier version left readable by everyone is made private when it is opened.
    const ScopedUserRoot older("older-store");
    // ScopedUserRoot points KV_HOME at a fresh folder, and an empty store file readable by
    // everyone is placed there.
    SimpleFile::WriteAll(older.path() / "user.db", "");
    chmod((older.path() / "user.db").c_str(), 0644);
    // Opening that existing file for this write must tighten it to 0600, and the empty file must
    // then work as a store.
    user.StoreUserDataBooleanInRegistry(L"Printer", L"ShowDialog12", false, true);
    EXPECT_EQ(modeOf(older.path() / "user.db"), 0600u);
    EXPECT_TRUE(user.GetUserDataBooleanFromRegistry(L"Printer", L"ShowDialog12", false));
}

TEST(User, ADamagedStoreIsAClearErrorAndIsLeftAsItWas) {
    const ScopedUserRoot root("damaged-store");
    // 8192 bytes of x do not form a valid store.
    const std::string garbage(8192, 'x');
    SimpleFile::WriteAll(root.path() / "user.db", garbage);
    const User user(L"PrinterDriver");

    EXPECT_THROW(user.GetUserDataBooleanFromRegistry(L"Printer", L"ShowDialog12", true), ExceptionRegistry);
    // With the trailing false, the read returns the default true, and the quiet write below raises
    // nothing.
    EXPECT_TRUE(user.GetUserDataBooleanFromRegistry(L"Printer", L"ShowDialog12", true, false));
    EXPECT_THROW(user.StoreUserDataBooleanInRegistry(L"Printer", L"ShowDialog12", false, false), ExceptionRegistry);
    EXPECT_NO_THROW(user.StoreUserDataBooleanInRegistry(L"Printer", L"ShowDialog12", false, false, false));
    // Neither the failed write nor the quiet one may change or replace the damaged file.
    EXPECT_EQ(SimpleFile::ReadAll(root.path() / "user.db"), garbage);
}

TEST(RegistryKey, AKeyOpenedForReadingRefusesEveryWriteAndKeepsItsValues) {
    RegistryKey writable(L"PrinterDriver\\" + testKey(), kKeyAllAccess);
    writable.SetLong(L"Value", 1);
    // The numeric mask kKeyRead opens the same key for reading only.
    RegistryKey readOnly(L"PrinterDriver\\" + testKey(), kKeyRead);
    ASSERT_TRUE(readOnly.IsReadOnly());

    // Each write must throw ExceptionRegistry with code kAccessDenied; a write that returns
    // normally, or an exception of another type, fails the test.
    auto expectRefused = [](auto&& write) {
        try {
            write();
            ADD_FAILURE() << "write allowed";
        } catch (const ExceptionRegistry& error) {
            EXPECT_EQ(error.GetCode(), RegistryKey::kAccessDenied);
        }
    };
    expectRefused([&] { readOnly.SetBoolean(L"Value", true); });
    expectRefused([&] { readOnly.SetLong(L"Value", 2); });
    expectRefused([&] { readOnly.SetString(L"Value", L"x"); });
    expectRefused([&] { readOnly.SetBytes(L"Value", ByteBuffer()); });
    expectRefused([&] { readOnly.DeleteValue(L"Value"); });
    // A subkey opened from a read-only key is read-only as well.
    expectRefused([&] { readOnly.OpenSubKey(L"Child").SetLong(L"Value", 3); });

    // After every refused write, including the delete, the value is still 1.
    EXPECT_EQ(readOnly.GetLong(L"Value", 0), 1);
}

TEST(RegistryKey, EmptyBytesAreAValueNotAnAbsence) {
    RegistryKey key(L"PrinterDriver\\" + testKey(), RegistryKey::Access::ReadWrite);
    key.SetBytes(L"Empty", ByteBuffer());
    EXPECT_TRUE(key.HasValue(L"Empty"));
    ByteBuffer fallback;
    fallback.append(static_cast<unsigned char>(9));
    // The stored empty buffer wins over the one-byte fallback, so GetBytes tells an empty value
    // apart from an absent one.
    EXPECT_TRUE(key.GetBytes(L"Empty", fallback).empty());
    EXPECT_FALSE(key.HasValue(L"Absent"));
}

// --- Several processes ---------------------------------------------------------------------
//
// The writers are fresh processes (this test program started again to run one helper below), not
// forks: a process must not inherit another's open database.

constexpr const char* kSharedRoot = "KV_TEST_SHARED_ROOT";
constexpr const char* kHelperKey = "KV_TEST_KEY";
constexpr const char* kHelperPrefix = "KV_TEST_PREFIX";
// Carries the write end of the report pipe as decimal text, or -1 when no report is wanted.
constexpr const char* kHelperReportFd = "KV_TEST_REPORT_FD";
// Each DISABLED_WriteMany helper writes this many names, and both helpers end Shared at this count
// minus one.
constexpr int kWritesPerHelper = 150;

// A record whose every byte is derived from its number, so a torn write cannot pass as valid.
ByteBuffer recordFor(std::int32_t number) {
    ByteBuffer record;
    // Byte i is number * 31 + i cut to a byte; number 2 starts 62, 63, 64. Since 31 is odd, two
    // records whose numbers differ by less than 256 differ at every byte.
    for (std::int32_t i = 0; i < 4096; ++i) {
        record.append(static_cast<unsigned char>(number * 31 + i));
    }
    return record;
}

CKString helperEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives an empty CKString rather than a null pointer.
    return value != nullptr ? CKString(value) : CKString();
}

// Starts this program again to run one helper test against this process's per-user root.
pid_t startHelper(const char* helper, const CKString& key, const char* prefix, int reportFd = -1) {
    // The variables are restored when startHelper returns; the child gets environ as it is at the
    // moment of the spawn.
    ScopedEnvironment environment;
    environment.set(kSharedRoot, std::getenv("KV_HOME"));
    environment.set(kHelperKey, key.ToUtf8().c_str());
    environment.set(kHelperPrefix, prefix);
    environment.set(kHelperReportFd, std::to_string(reportFd).c_str());
    // --gtest_also_run_disabled_tests is needed because the helper names start with DISABLED_,
    // which keeps them out of normal runs.
    const std::string filter = std::string("--gtest_filter=UserStoreHelper.") + helper;
    char* const argv[] = {const_cast<char*>("kvutil_tests"), const_cast<char*>(filter.c_str()),
                          const_cast<char*>("--gtest_also_run_disabled_tests"), const_cast<char*>("--gtest_brief=1"),
                          nullptr};
    pid_t pid = -1;
    // /proc/self/exe runs this same test binary again, and the pipe end passed in reportFd is
    // inherited by the child.
    EXPECT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ), 0);
    return pid;
}

int exitCodeOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, so a crash never reads as a clean exit 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Helpers run only when a test above starts them; they share the starting test's root.
class UserStoreHelper : public testing::Test {
protected:
    void SetUp() override {
        // Run directly, without the starter's variables, the helper stops here; otherwise it
        // points KV_HOME at the starter's root so both processes open the same store.
        ASSERT_NE(std::getenv(kSharedRoot), nullptr) << "only started by the process tests";
        setenv("KV_HOME", std::getenv(kSharedRoot), 1);
    }
    const User user_{L"PrinterDriver"};
    const CKString path_ = helperEnvironment(kHelperKey);
};

TEST_F(UserStoreHelper, DISABLED_WriteUntilKilled) {
    // Loops until the starting test kills it with SIGKILL.
    const int reportFd = std::atoi(std::getenv(kHelperReportFd));
    for (std::int32_t n = 1;; ++n) {
        // Record is stored before Counter, and n is reported only after both are stored, so a
        // reported n means both values are at n or later.
        user_.StoreUserDataBytesInRegistry(path_, L"Record", false, recordFor(n));
        user_.StoreUserDataLongInRegistry(path_, L"Counter", false, n);
        // Tells the test which numbers are committed for sure.
        ASSERT_EQ(write(reportFd, &n, sizeof n), static_cast<ssize_t>(sizeof n));
    }
}

TEST_F(UserStoreHelper, DISABLED_WriteMany) {
    const CKString prefix = helperEnvironment(kHelperPrefix);
    for (int i = 0; i < kWritesPerHelper; ++i) {
        CKString name;
        // Prefix A gives the names A0 to A149. Both helpers also overwrite Shared with 0 to 149,
        // so it ends at 149 whichever helper finishes last.
        name.Format(L"%s%d", prefix, i);
        user_.StoreUserDataLongInRegistry(path_, name, false, i);
        user_.StoreUserDataLongInRegistry(path_, L"Shared", false, i);
    }
}

TEST(UserStoreProcesses, AWriterKilledMidWriteLeavesTheOldOrTheNewValue) {
    const CKString path = testKey();
    const User user(L"PrinterDriver");
    user.StoreUserDataLongInRegistry(path, L"Counter", false, 0);
    user.StoreUserDataBytesInRegistry(path, L"Record", false, recordFor(0));

    std::array<int, 2> pipeEnds{};
    ASSERT_EQ(pipe(pipeEnds.data()), 0);
    const pid_t writer = startHelper("DISABLED_WriteUntilKilled", path, "", pipeEnds[1]);
    // The parent closes its copy of the write end, so the drain loop after the kill reaches end of
    // file once the killed child's copy is gone too.
    close(pipeEnds[1]);

    std::int32_t committed = 0;
    // Reads reports until at least 40 writes are known to be committed; a short read or end of
    // file ends the loop early, and the assertion below catches that.
    for (std::int32_t n = 0; committed < 40 && read(pipeEnds[0], &n, sizeof n) == sizeof n;) {
        committed = n;
    }
    kill(writer, SIGKILL);
    int status = 0;
    waitpid(writer, &status, 0);
    // Drains the reports sent between the last read and the kill; the write end closed when the
    // child died, so this loop ends at end of file.
    for (std::int32_t n = 0; read(pipeEnds[0], &n, sizeof n) == sizeof n;) {
        committed = n; // reports still in the pipe
    }
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped before it was killed";
    ASSERT_GE(committed, 40);

    const std::int32_t counter = user.GetUserDataLongFromRegistry(path, L"Counter", -1);
    // A kill after the stores but before the report leaves Counter one ahead of the last reported
    // number.
    EXPECT_GE(counter, committed);
    EXPECT_LE(counter, committed + 1);
    const ByteBuffer record = user.GetUserDataBytesFromRegistry(path, L"Record");
    // Record is written first and may already be one ahead of Counter; a mix of two records fails,
    // because nearby records differ at every byte.
    EXPECT_TRUE(record == recordFor(counter) || record == recordFor(counter + 1)) << "torn record";

    // The store must still take writes after a writer died while it had the store open.
    user.StoreUserDataLongInRegistry(path, L"Counter", false, 12345);
    EXPECT_EQ(user.GetUserDataLongFromRegistry(path, L"Counter", -1), 12345);
}

TEST(UserStoreProcesses, TwoProcessesWritingAtOnceBothSucceed) {
    const CKString path = testKey();
    const pid_t first = startHelper("DISABLED_WriteMany", path, "A");
    const pid_t second = startHelper("DISABLED_WriteMany", path, "B");
    // Both helpers run at the same time; each must exit 0, so neither failed while the other was
    // writing.
    EXPECT_EQ(exitCodeOf(first), 0);
    EXPECT_EQ(exitCodeOf(second), 0);

    const User user(L"PrinterDriver");
    for (int i = 0; i < kWritesPerHelper; ++i) {
        CKString a;
        CKString b;
        a.Format(L"A%d", i);
        b.Format(L"B%d", i);
        ASSERT_EQ(user.GetUserDataLongFromRegistry(path, a, -1), i);
        ASSERT_EQ(user.GetUserDataLongFromRegistry(path, b, -1), i);
    }
    EXPECT_EQ(user.GetUserDataLongFromRegistry(path, L"Shared", -1), kWritesPerHelper - 1);
}

TEST(UserStoreThreads, ThreadsWritingAtOnceAllSucceed) {
    const CKString path = testKey();
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            try {
                // Each thread opens its own User on the same store.
                const User user(L"PrinterDriver");
                for (int i = 0; i < 50; ++i) {
                    CKString name;
                    name.Format(L"T%d-%d", t, i);
                    user.StoreUserDataLongInRegistry(path, name, false, i);
                }
            } catch (const KorvanException&) {
                // Caught so that a failure is counted; an exception escaping a thread would call
                // std::terminate and end the whole test run.
                ++failures;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
    const User user(L"PrinterDriver");
    for (int t = 0; t < 4; ++t) {
        CKString last;
        last.Format(L"T%d-%d", t, 49);
        // The last name of each thread shows that every thread ran its writes to the end.
        EXPECT_EQ(user.GetUserDataLongFromRegistry(path, last, -1), 49);
    }
}

} // namespace
