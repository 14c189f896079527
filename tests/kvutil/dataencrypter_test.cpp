/*
 * Tests DataEncrypter, which seals strings and bytes under a per-user key file named
 * encryption.key in the user root. ScopedUserRoot points that root at a new directory, so each
 * test that needs its own key gets one, and the first sealing call there creates the key. Beyond
 * round trips, the tests check that sealing differs on each call and that any flipped, missing or
 * extra byte is refused. A key file of the wrong size, wide permissions, wrong owner or wrong file
 * type is refused and left unchanged, and opening never creates a key. Forked processes racing to
 * create the key, or killed midway, must leave exactly one key file and nothing else.
 */
#include "kvutil/dataencrypter.h"
#include "kvutil/simplefile.h"
#include "userrootenvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Copies the sealed bytes out so they can be compared and altered as a plain vector.
std::vector<unsigned char> copyOf(const ByteBuffer& buffer) { return {buffer.bytes().begin(), buffer.bytes().end()}; }

TEST(DataEncrypter, TextAndBytesComeBackAsTheyWere) {
    // Empty text, short digits, text beyond the basic plane and a 5000-character string cover the
    // size and encoding edge cases.
    for (const CKString& text :
         {CKString(L""), CKString(L"1234"), CKString(L"Grüße \u4E16\U0001F600"), CKString(std::wstring(5000, L'x'))}) {
        EXPECT_EQ(DataEncrypter::DecryptString(DataEncrypter::EncryptString(text)), text);
        // The text variants must round trip just like the raw byte form.
        EXPECT_EQ(DataEncrypter::DecryptStringFromText(DataEncrypter::EncryptStringToText(text)), text);
    }
    // Embedded and trailing zero bytes must survive, so the byte API cannot treat the data as a C
    // string.
    const std::vector<unsigned char> bytes{0, 1, 0xFF, 0};
    EXPECT_EQ(copyOf(DataEncrypter::DecryptBytes(DataEncrypter::EncryptBytes(bytes).bytes())), bytes);
}

TEST(DataEncrypter, TheSameTextSealsDifferentlyEachTimeAndNeverInTheClear) {
    const ByteBuffer first = DataEncrypter::EncryptString(L"secret-passcode");
    const ByteBuffer second = DataEncrypter::EncryptString(L"secret-passcode");
    // Two seals of the same text differ, so each call mixes in something new.
    EXPECT_NE(first, second);
    const std::string sealed(reinterpret_cast<const char*>(first.getLpbyte()), first.size());
    // The clear text must not appear anywhere in the sealed bytes.
    EXPECT_EQ(sealed.find("secret"), std::string::npos);
}

TEST(DataEncrypter, EveryFlippedByteAndEveryTruncationIsRefused) {
    const std::vector<unsigned char> sealed = copyOf(DataEncrypter::EncryptString(L"4321"));
    // The lowest bit of every byte is flipped in turn, so no position of the sealed data escapes
    // the check.
    for (std::size_t i = 0; i < sealed.size(); ++i) {
        std::vector<unsigned char> damaged = sealed;
        damaged[i] ^= 0x01;
        EXPECT_THROW(DataEncrypter::DecryptBytes(damaged), ExceptionEncryption) << "byte " << i;
    }
    // Every prefix, the empty one included, must be refused rather than partly decoded.
    for (std::size_t length = 0; length < sealed.size(); ++length) {
        const std::vector<unsigned char> truncated(sealed.begin(), sealed.begin() + static_cast<long>(length));
        EXPECT_THROW(DataEncrypter::DecryptBytes(truncated), ExceptionEncryption) << "length " << length;
    }
    std::vector<unsigned char> extended = sealed;
    // One extra trailing byte is refused as well, so the length must match exactly.
    extended.push_back(0);
    EXPECT_THROW(DataEncrypter::DecryptBytes(extended), ExceptionEncryption);
    EXPECT_THROW(DataEncrypter::DecryptStringFromText(L"not base64 !"), ExceptionEncryption);
}

TEST(DataEncrypter, DataSealedUnderAnotherUsersKeyIsRefused) {
    const ByteBuffer sealed = DataEncrypter::EncryptString(L"4321");
    // Switching the user root switches the key lookup to another user's key.
    const ScopedUserRoot otherUser("other-user");
    EXPECT_THROW(DataEncrypter::DecryptString(sealed), ExceptionEncryption);
}

TEST(DataEncrypter, TheKeyIsCreatedOnceWithMode0600AndKept) {
    const ScopedUserRoot root("fresh-user");
    const std::filesystem::path keyFile = root.path() / "encryption.key";
    const ByteBuffer sealed = DataEncrypter::EncryptString(L"4321");

    struct stat status {};
    ASSERT_EQ(stat(keyFile.c_str(), &status), 0);
    // Only the owner's read and write bits may be set, and the key must be exactly 32 bytes long.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(status.st_size, 32);
    const std::string key = SimpleFile::ReadAll(keyFile);

    EXPECT_EQ(DataEncrypter::DecryptString(sealed), CKString(L"4321"));
    // Opening reads the key without rewriting it.
    EXPECT_EQ(SimpleFile::ReadAll(keyFile), key);
    // Only the key file may remain in the root; any temporary file used while creating it must be
    // gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path()), std::filesystem::directory_iterator()), 1)
        << "temporary files left behind";
}

TEST(DataEncrypter, AKeyFileOfTheWrongSizeIsRefusedAndLeftAlone) {
    const ScopedUserRoot root("damaged-key");
    const std::filesystem::path keyFile = root.path() / "encryption.key";
    // 31 and 33 bytes sit on either side of the required 32, and the empty file covers a key cut
    // to nothing.
    for (const std::string& content : {std::string(31, 'k'), std::string(33, 'k'), std::string()}) {
        SimpleFile::WriteAll(keyFile, content);
        EXPECT_THROW(DataEncrypter::EncryptString(L"4321"), ExceptionEncryption) << content.size();
        // The refused key must be left byte for byte as it was, not replaced by a new one.
        EXPECT_EQ(SimpleFile::ReadAll(keyFile), content);
    }
}

// Runs the action and returns the message of the ExceptionEncryption it throws, or "no error"; any
// other exception passes on to the test.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ExceptionEncryption& e) {
        return e.GetMessage().ToUtf8();
    }
    return "no error";
}

TEST(DataEncrypter, AKeyOthersCouldReachIsRefused) {
    const ScopedUserRoot root("exposed-key");
    const std::filesystem::path keyFile = root.path() / "encryption.key";
    const ByteBuffer sealed = DataEncrypter::EncryptString(L"4321");
    // Each mode adds one group or other permission bit to 0600, and each must be refused both for
    // opening and for sealing.
    for (const mode_t mode : {0644, 0640, 0604, 0660, 0602}) {
        ASSERT_EQ(chmod(keyFile.c_str(), mode), 0);
        const std::string error = messageOf([&] { DataEncrypter::DecryptString(sealed); });
        EXPECT_NE(error.find("other users can reach it"), std::string::npos) << std::oct << mode << ": " << error;
        EXPECT_THROW(DataEncrypter::EncryptString(L"4321"), ExceptionEncryption);
    }
    ASSERT_EQ(chmod(keyFile.c_str(), 0600), 0);
    EXPECT_EQ(DataEncrypter::DecryptString(sealed), CKString(L"4321"));
    if (geteuid() == 0) { // only the superuser can give a file away
        ASSERT_EQ(chown(keyFile.c_str(), 65534, 65534), 0);
        EXPECT_NE(messageOf([&] { DataEncrypter::DecryptString(sealed); }).find("belongs to another user"),
                  std::string::npos);
    }
}

TEST(DataEncrypter, AFifoInTheKeysPlaceIsRefusedWithoutWaiting) {
    const ScopedUserRoot root("fifo-key");
    // Reading from a FIFO waits for a writer, so the test name requires the key code to refuse it
    // without that wait.
    ASSERT_EQ(mkfifo((root.path() / "encryption.key").c_str(), 0600), 0);
    EXPECT_NE(messageOf([] { DataEncrypter::EncryptString(L"4321"); }).find("not a regular file"), std::string::npos);
    // Opening meets the same FIFO and must also throw.
    EXPECT_THROW(DataEncrypter::DecryptBytes(std::vector<unsigned char>(64)), ExceptionEncryption);
}

TEST(DataEncrypter, OpeningWithoutTheKeySaysTheSecretsAreLostAndMakesNoKey) {
    const ScopedUserRoot root("lost-key");
    const std::filesystem::path keyFile = root.path() / "encryption.key";
    const ByteBuffer sealed = DataEncrypter::EncryptString(L"4321");
    // Removing the key after sealing leaves the sealed data without its key.
    std::filesystem::remove(keyFile);
    const std::string error = messageOf([&] { DataEncrypter::DecryptString(sealed); });
    EXPECT_NE(error.find("encryption.key': missing, so the stored secrets cannot be read"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(keyFile)) << "opening made a new key";

    // A key replaced by another one: the same clear words.
    DataEncrypter::EncryptString(L"new");
    // A new key is made by sealing, and the old data then fails with the wording for a mismatched
    // key.
    EXPECT_NE(messageOf([&] { DataEncrypter::DecryptString(sealed); }).find("the stored secret cannot be read"),
              std::string::npos);
}

TEST(DataEncrypter, KilledKeyCreationsLeaveNoKeyBytesBehind) {
    const ScopedUserRoot root("killed-creators");
    const std::filesystem::path keyFile = root.path() / "encryption.key";
    // What a creator killed before it could name its file left with an earlier version.
    SimpleFile::WriteAll(root.path() / ".encryption.key.tmp-Ab3dE9", std::string(32, 'k'));
    for (int round = 0; round < 20; ++round) {
        // Each child deletes and recreates the key in a loop until it is killed, so the kill lands
        // at varying points of key creation.
        const pid_t child = fork();
        if (child == 0) {
            for (;;) {
                ::unlink(keyFile.c_str());
                DataEncrypter::EncryptString(L"4321");
            }
        }
        // The wait is 1000 + (round × 7919) mod 20000 microseconds, so round 1 waits 8919 µs and
        // round 3 waits 4757 µs, spreading the kill moments between 1 and about 21 ms.
        usleep(static_cast<useconds_t>(1000 + (round * 7919) % 20000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    std::filesystem::remove(keyFile);
    // One more creation in the parent, after removing whatever key the children left, must tidy
    // away every stale temporary file.
    DataEncrypter::EncryptString(L"4321");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root.path())) {
        names.push_back(entry.path().filename().string());
    }
    // Only the key itself may remain.
    EXPECT_EQ(names, std::vector<std::string>{"encryption.key"});
}

TEST(DataEncrypter, ProcessesCreatingTheKeyAtOnceAgreeOnOne) {
    const ScopedUserRoot root("racing-users");
    constexpr int kProcesses = 4;
    // One pipe per child carries its sealed text back to the parent.
    std::array<std::array<int, 2>, kProcesses> pipes{};
    std::array<pid_t, kProcesses> children{};
    for (int i = 0; i < kProcesses; ++i) {
        ASSERT_EQ(pipe(pipes[i].data()), 0);
        children[i] = fork();
        if (children[i] == 0) {
            // No key exists yet, so all four children race to create it; each sends its sealed
            // text as UTF-8.
            const std::string sealed = DataEncrypter::EncryptStringToText(L"4321").ToUtf8();
            const bool sent = write(pipes[i][1], sealed.data(), sealed.size()) == static_cast<ssize_t>(sealed.size());
            // _exit ends the child without running the atexit handlers it inherited from the
            // parent.
            _exit(sent ? 0 : 1);
        }
        // The parent closes its copy of the write end so that a read sees end of file once the
        // child exits.
        close(pipes[i][1]);
    }
    for (int i = 0; i < kProcesses; ++i) {
        int status = 0;
        waitpid(children[i], &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The child has already exited, so one read of up to 512 bytes takes the whole message.
        std::string sealed(512, '\0');
        const ssize_t got = read(pipes[i][0], sealed.data(), sealed.size());
        close(pipes[i][0]);
        ASSERT_GT(got, 0);
        sealed.resize(static_cast<std::size_t>(got));
        // Every child's seal opens under the key now on disk, so all four used the same key.
        EXPECT_EQ(DataEncrypter::DecryptStringFromText(CKString(sealed)), CKString(L"4321")) << "process " << i;
    }
}

} // namespace
