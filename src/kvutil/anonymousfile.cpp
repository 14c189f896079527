/*
 * Creates a file that gets its name only after it is fully written: construct, write, finish, then
 * linkAsTarget or replaceTarget. anonymous_ picks the route throughout: an O_TMPFILE descriptor
 * named later through /proc/self/fd, or a mkostemp temporary that is linked or renamed. temporary_
 * holds a name on disk while one exists, and the destructor unlinks whatever it still holds, so an
 * abandoned write leaves nothing. Errors throw ExceptionFileIo naming target_.
 */
#include "anonymousfile.h"

#include "kvutil/korvanexception.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kvutil {
namespace {

constexpr std::size_t kRandomCharacters = 6;

std::filesystem::path folderOf(const std::filesystem::path& file) {
    // A bare file name has no parent; "." keeps open and mkostemp in the working directory.
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// An unnamed file can only be named again through /proc (linkat with AT_EMPTY_PATH needs a
// privilege ordinary users lack).
bool canNameUnnamedFiles() { return ::access("/proc/self/fd", X_OK) == 0; }

std::string randomName(const std::string& prefix) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // thread_local gives each thread its own generator, seeded once, so no lock is needed.
    thread_local std::mt19937 generator{std::random_device{}()};
    // sizeof counts the terminating zero, so the top index is sizeof - 2: 62 characters, indices 0
    // to 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string name = prefix;
    for (std::size_t i = 0; i < kRandomCharacters; ++i) {
        name += kAlphabet[pick(generator)];
    }
    return name;
}

} // namespace

AnonymousFile::AnonymousFile(std::filesystem::path target, std::string temporaryPrefix, mode_t mode)
    : target_(std::move(target)) {
    const std::filesystem::path folder = folderOf(target_);
    if (canNameUnnamedFiles()) {
        // O_TMPFILE opens the folder itself and gives a file without a name; it needs write
        // access, hence O_WRONLY.
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        anonymous_ = fd_ >= 0;
    }
    // The named route is also taken when /proc is missing, because an unnamed file could not be
    // linked later.
    if (fd_ < 0) {
        // Not every file system has unnamed files.
        temporary_ = (folder / (temporaryPrefix + "XXXXXX")).string();
        // mkostemp replaces the six X's in place, so temporary_ then holds the real name.
        fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            // errno is saved first, because clear and building the message may change it.
            const int error = errno;
            temporary_.clear();
            fail("create", error);
        }
    }
    // The creation mode went through the umask; the caller's mode is meant as given.
    if (::fchmod(fd_, mode) != 0) {
        fail("set the mode of", errno);
    }
}

AnonymousFile::~AnonymousFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
}

void AnonymousFile::fail(const char* doing, int error) const {
    KV_THROW(ExceptionFileIo, error,
             std::string("cannot ") + doing + " '" + target_.string() + "': " + std::strerror(error));
}

void AnonymousFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        // A write interrupted by a signal before writing anything is retried; a short write loops
        // to send the rest.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            fail("write", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void AnonymousFile::finish() {
    if (::fsync(fd_) != 0) {
        fail("write", errno);
    }
    if (anonymous_) {
        return; // /proc names it by its descriptor: it stays open until it is linked
    }
    // fd_ becomes -1 before rc is checked, so the destructor never closes it again even when this
    // throws.
    const int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0) {
        fail("write", errno);
    }
}

bool AnonymousFile::linkAnonymousAs(const std::filesystem::path& name) const {
    // Linking the /proc path with AT_SYMLINK_FOLLOW follows the link to the open file and gives it
    // a name.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    // A taken name returns false, so the caller can try another name or learn the target exists;
    // other errors throw.
    if (errno != EEXIST) {
        fail("create", errno);
    }
    return false;
}

bool AnonymousFile::linkAsTarget() {
    if (anonymous_) {
        return linkAnonymousAs(target_);
    }
    // link() never replaces an existing file, so of several creators exactly one wins.
    const bool created = ::link(temporary_.c_str(), target_.c_str()) == 0;
    // On success the temporary and the target name the same file; the destructor still unlinks the
    // temporary name.
    if (!created && errno != EEXIST) {
        fail("create", errno);
    }
    return created;
}

void AnonymousFile::replaceTarget() {
    if (anonymous_) {
        // rename() needs a name to move; this one exists only for that instant.
        const std::string prefix = target_.string() + ".tmp-";
        // Each try draws a fresh random suffix; only a taken name loops, and other link errors
        // throw.
        do {
            temporary_ = randomName(prefix);
        } while (!linkAnonymousAs(temporary_));
    }
    // Both names are in the target's folder, so rename swaps the target in one step.
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail("replace", errno);
    }
    // After rename the temporary name is gone; clearing it leaves the destructor nothing to
    // unlink.
    temporary_.clear();
}

void RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view prefix) {
    std::error_code error;
    // On error the iterator is the end, so a missing or unreadable folder removes nothing and
    // raises nothing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Only names of exactly the prefix plus six characters match; with prefix "x.tmp-",
        // "x.tmp-Ab3dE9" does.
        if (name.size() != prefix.size() + kRandomCharacters || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        bool random = true;
        for (std::size_t i = prefix.size(); i < name.size(); ++i) {
            random = random && std::isalnum(static_cast<unsigned char>(name[i])) != 0;
        }
        // Only entries that are regular files are unlinked.
        if (random && entry.is_regular_file(error)) {
            ::unlink(entry.path().c_str());
        }
    }
}

} // namespace kvutil
