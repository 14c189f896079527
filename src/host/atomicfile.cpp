/*
 * Writes a replacement for a file through a uniquely named temporary file in the same directory,
 * which the constructor creates. write appends bytes to it, and commit syncs, closes and renames
 * it over the target. fd_ doubles as state: commit sets it to -1, so the destructor removes the
 * temporary file only when commit was never reached.
 */
#include "atomicfile.h"

#include "imageerror.h"
#include "inputfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kvhost {

namespace {

// Names the file the user asked for, never the temporary one beside it.
std::string failure(const std::string& what, const std::string& path) {
    return what + " " + InputFile::quoted(path) + ": " + std::strerror(errno);
}

// New files get the usual permissions, not the private ones of a temporary file.
mode_t defaultMode() {
    // umask can only be read by setting it, so it is restored at once; with a mask of 022 the
    // result is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)), temporary_(path_ + ".XXXXXX") {
    std::vector<char> name(temporary_.begin(), temporary_.end());
    name.push_back('\0');
    fd_ = mkstemp(name.data());
    if (fd_ < 0) {
        throw ImageError(failure("cannot create a file beside", path_));
    }
    temporary_ = name.data();
    // mkstemp creates the file readable and writable by its owner only.
    fchmod(fd_, defaultMode());
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) {
        close(fd_);
        unlink(temporary_.c_str());
    }
}

void AtomicFile::write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as failure, so the loop cannot spin.
        if (written <= 0) {
            throw ImageError(failure("cannot write", path_));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

void AtomicFile::commit() {
    const bool synced = fsync(fd_) == 0;
    const bool closed = close(fd_) == 0;
    // Cleared before any throw, so the destructor will not close or unlink a second time.
    fd_ = -1;
    if (!synced || !closed) {
        // The message is built before unlink so that errno still describes the failed sync or
        // close.
        const std::string message = failure("cannot write", path_);
        unlink(temporary_.c_str());
        throw ImageError(message);
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const std::string message = failure("cannot replace", path_);
        unlink(temporary_.c_str());
        throw ImageError(message);
    }
}

} // namespace kvhost
