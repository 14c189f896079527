/*
 * Reads a named file into memory with a size bound, and turns each failure into an ImageError
 * whose text names the kind of input and the quoted path. readAtMost opens the file without
 * inheriting it across exec or taking it as a terminal, rejects folders, and reads in 64 KiB
 * chunks until the end of the file or one byte past the limit. read uses that extra byte to report
 * a file that is too long.
 */
#include "inputfile.h"

#include "imageerror.h"
#include "kvutil/messagetext.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kvhost {

namespace {

// Owns the descriptor so every way out closes it.
class Descriptor {
public:
    // May hold a negative value from a failed open; such a value is never closed.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A whole number of mebibytes prints as "N MiB", so 1 << 30 gives "1024 MiB"; 1500000 gives
// "1500000 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

} // namespace

std::string InputFile::quoted(const std::string& path) { return "'" + kvutil::PrintableText(path) + "'"; }

std::vector<std::uint8_t> InputFile::readAtMost(const std::string& path, std::size_t limit, const std::string& what) {
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        throw ImageError("cannot open " + what + " " + quoted(path) + ": " + std::strerror(errno));
    }
    struct stat status {};
    // A failed fstat is not an error. status stays zeroed, so neither the folder test nor the
    // regular-file test passes.
    if (fstat(fd.get(), &status) == 0 && S_ISDIR(status.st_mode)) {
        throw ImageError(what + " " + quoted(path) + " is a folder, not a file");
    }
    std::vector<std::uint8_t> bytes;
    if (S_ISREG(status.st_mode)) {
        // A regular file gets one allocation of its reported size, capped at limit + 1; other
        // inputs grow as they are read.
        bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(status.st_size), limit) + 1);
    }
    std::uint8_t chunk[65536];
    while (bytes.size() <= limit) {
        // Each read asks for at most limit + 1 - size bytes, so a long input stops at exactly
        // limit + 1 bytes.
        const ssize_t got = ::read(fd.get(), chunk, std::min(sizeof chunk, limit + 1 - bytes.size()));
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw ImageError("cannot read " + what + " " + quoted(path) + ": " + std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

std::vector<std::uint8_t> InputFile::read(const std::string& path, std::size_t limit, const std::string& what) {
    std::vector<std::uint8_t> bytes = readAtMost(path, limit, what);
    if (bytes.size() > limit) {
        throw ImageError(what + " " + quoted(path) + " is larger than " + sizeText(limit));
    }
    return bytes;
}

} // namespace kvhost
