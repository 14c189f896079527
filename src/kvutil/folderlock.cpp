/*
 * Holds an exclusive flock on the folder that contains a given file for as long as the object
 * lives, blocking until any other holder releases it. A path with no folder part locks the current
 * directory. The lock only excludes other code that takes the same flock.
 */
#include "kvutil/folderlock.h"

#include "kvutil/korvanexception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kvutil {

FolderLock::FolderLock(const std::filesystem::path& forFile) {
    const std::filesystem::path folder = forFile.has_parent_path() ? forFile.parent_path() : ".";
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        KV_THROW(ExceptionFileIo, error,
                 "cannot open the folder of '" + forFile.string() + "': " + std::strerror(error));
    }
    // The call is retried when a signal interrupts the wait; any other failure closes the
    // descriptor and throws.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int error = errno;
            ::close(fd_);
            KV_THROW(ExceptionFileIo, error,
                     "cannot lock the folder of '" + forFile.string() + "': " + std::strerror(error));
        }
    }
}

FolderLock::~FolderLock() { ::close(fd_); } // closing releases the lock

} // namespace kvutil
