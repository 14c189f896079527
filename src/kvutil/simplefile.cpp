/*
 * Reads and writes whole files through POSIX calls, turning failures into ExceptionFileIo with the
 * errno text. Writes go to a temporary file beside the target, named after the file plus ".tmp-",
 * which then replaces the target. RemoveStaleTemporaries sweeps up leftovers with that same
 * prefix.
 */
#include "kvutil/simplefile.h"

#include "anonymousfile.h"

#include "kvutil/korvanexception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

[[noreturn]] void failWith(const char* action, const std::filesystem::path& file, int error) {
    CKString message;
    message.Format(L"cannot %s %s: %s", action, file.string(), std::strerror(error));
    KV_THROW(ExceptionFileIo, error, message);
}

// Owns one POSIX descriptor.
class Descriptor {
public:
    // A negative fd owns nothing; release hands the fd back and leaves -1, so the destructor
    // closes nothing.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

} // namespace

std::string SimpleFile::ReadAll(const std::filesystem::path& file) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        failWith("read", file, errno);
    }
    std::string content;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        // An interrupted read is retried; a read of 0 bytes marks the end of the file.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            failWith("read", file, errno);
        }
        if (got == 0) {
            return content;
        }
        content.append(chunk, static_cast<std::size_t>(got));
    }
}

void SimpleFile::WriteAll(const std::filesystem::path& file, std::string_view content) {
    // A rewrite keeps the file's permissions; a new file is private until its owner says otherwise.
    struct stat existing {};
    // Only the permission bits are kept, e.g. 0644 from an existing file; a missing file gets
    // 0600.
    const mode_t mode = ::stat(file.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0600;
    kvutil::AnonymousFile replacement(file, file.filename().string() + ".tmp-", mode);
    replacement.write(content);
    replacement.finish();
    replacement.replaceTarget();
}

void SimpleFile::RemoveStaleTemporaries(const std::filesystem::path& file) {
    kvutil::RemoveStaleTemporaries(file.has_parent_path() ? file.parent_path() : ".",
                                   file.filename().string() + ".tmp-");
}

bool SimpleFile::Exists(const std::filesystem::path& file) {
    std::error_code ignored;
    // Any error, such as a permission failure, reads as false instead of throwing.
    return std::filesystem::exists(file, ignored);
}
