#include "kvutil/userroot.h"

#include "kvutil/korvanexception.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kvutil {
namespace {

[[noreturn]] void failWithErrno(const std::string& what, const std::filesystem::path& path, int error) {
    KV_THROW(ExceptionFileIo, error, what + " '" + path.string() + "': " + std::strerror(error));
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::filesystem::path homeFolder() {
    if (std::string home = environment("HOME"); !home.empty()) {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr) {
        KV_THROW(ExceptionFileIo, 0, "cannot find the home folder of the current user");
    }
    return entry->pw_dir;
}

std::filesystem::path chooseRoot() {
    if (std::string root = environment("KV_HOME"); !root.empty()) {
        return root;
    }
    // Relative XDG paths are invalid and must be ignored.
    if (std::filesystem::path config = environment("XDG_CONFIG_HOME"); config.is_absolute()) {
        return config / "korvan";
    }
    return homeFolder() / ".config" / "korvan";
}

// Owns a descriptor so that every exit path closes it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now so that a failing close (delayed write error) is seen.
    int close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            failWithErrno("cannot write", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable.
void syncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

} // namespace

std::filesystem::path UserRoot() {
    std::filesystem::path root = chooseRoot();
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error || !std::filesystem::is_directory(root)) {
        KV_THROW(ExceptionFileIo, error.value(),
                 "cannot create the per-user folder '" + root.string() + "'" + (error ? ": " + error.message() : ""));
    }
    return root;
}

std::filesystem::path NativePath(std::string_view utf8Path) {
    std::string native(utf8Path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool CreateFileExclusively(const std::filesystem::path& target, std::string_view bytes, mode_t mode) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // Written in full under a private name first, so nobody ever sees a partial file.
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        failWithErrno("cannot create a temporary file for", target, errno);
    }
    bool created = false;
    try {
        if (::fchmod(fd.get(), mode) != 0) {
            failWithErrno("cannot set the mode of", temporary, errno);
        }
        writeAll(fd.get(), bytes, temporary);
        if (::fsync(fd.get()) != 0 || fd.close() != 0) {
            failWithErrno("cannot flush", temporary, errno);
        }
        // link() never replaces an existing file, so exactly one creator wins.
        created = ::link(temporary.c_str(), target.c_str()) == 0;
        if (!created && errno != EEXIST) {
            failWithErrno("cannot create", target, errno);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    ::unlink(temporary.c_str());
    syncFolder(folder);
    return created;
}

} // namespace kvutil
