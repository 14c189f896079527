// An exclusive lock on a folder, across processes, held while the object lives.
#pragma once

#include <filesystem>

namespace kvutil {

// Writers that read, change and replace files in one folder hold this lock, so they neither lose
// each other's changes nor take each other's temporary files for stale ones. The folder itself
// is locked (flock), which leaves no lock file behind. Locks of one process on one folder do not
// nest: take it once.
class FolderLock {
public:
    // Throws ExceptionFileIo naming `forFile` (the file the lock protects) when the folder cannot
    // be opened or locked.
    explicit FolderLock(const std::filesystem::path& forFile);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    int fd_ = -1;
};

} // namespace kvutil
