// A file written in full before it gets its name, so that a writer killed half way leaves
// nothing behind: an unnamed file (O_TMPFILE) in the target's folder where the file system
// allows, else a named temporary "<prefix>XXXXXX" beside it that is removed on every way out
// but a kill (RemoveStaleTemporaries tidies those).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kvutil {

class AnonymousFile {
public:
    // Every error names `target`, the file the caller means, never a temporary one.
    AnonymousFile(std::filesystem::path target, std::string temporaryPrefix, mode_t mode);
    AnonymousFile(const AnonymousFile&) = delete;
    AnonymousFile& operator=(const AnonymousFile&) = delete;
    ~AnonymousFile();

    int fd() const { return fd_; }
    void write(std::string_view bytes);
    // Flushes to disk and closes; a failing close (delayed write error) is an error here.
    void finish();

    // Names the finished file `target` unless that exists: false, and nothing changed, then.
    bool linkAsTarget();
    // Puts the finished file in place of `target` at once (rename).
    void replaceTarget();

private:
    [[noreturn]] void fail(const char* doing, int error) const;
    // Gives the unnamed file a name in the folder; false when the name is taken.
    bool linkAnonymousAs(const std::filesystem::path& name) const;

    std::filesystem::path target_;
    std::string temporary_; // empty while the file has no name
    int fd_ = -1;
    bool anonymous_ = false;
};

// Removes files named "<prefix>XXXXXX" (six letters or digits, as mkstemp makes them) in
// `folder`: temporaries of writers that were killed. Only call it holding the FolderLock that
// every writer of those files holds, so no live writer's temporary is taken.
void RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view prefix);

} // namespace kvutil
