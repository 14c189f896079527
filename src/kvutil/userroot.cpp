#include "kvutil/userroot.h"

#include "anonymousfile.h"
#include "kvutil/folderlock.h"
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

private:
    int fd_;
};

// Makes the rename itself durable.
void syncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

// Creates the folder and any missing parents for this user alone: other local users have no
// business listing or reading what is stored per user.
void createPrivateFolders(const std::filesystem::path& folder) {
    if (folder.empty() || std::filesystem::is_directory(folder)) {
        return;
    }
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        createPrivateFolders(folder.parent_path());
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        failWithErrno("cannot create the per-user folder", folder, errno);
    }
}

} // namespace

std::filesystem::path UserRoot() {
    std::filesystem::path root = chooseRoot();
    createPrivateFolders(root);
    if (!std::filesystem::is_directory(root)) {
        failWithErrno("cannot create the per-user folder", root, ENOTDIR);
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
    // Every creator holds the folder lock, so a temporary seen under it was left by a killed one.
    const FolderLock lock(target);
    const std::string prefix = "." + target.filename().string() + ".tmp-";
    RemoveStaleTemporaries(folder, prefix);
    // Written in full before it has a name, so nobody ever sees a partial file.
    AnonymousFile file(target, prefix, mode);
    file.write(bytes);
    file.finish();
    const bool created = file.linkAsTarget();
    syncFolder(folder);
    return created;
}

} // namespace kvutil
