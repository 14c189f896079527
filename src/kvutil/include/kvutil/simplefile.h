// Whole-file reads and writes. A write goes to an unnamed file in the target's folder (a named
// temporary "<file>.tmp-XXXXXX" where the file system has no unnamed files), is flushed to disk and
// renamed over the target, so a reader sees the old or the new content, never half of it, and a
// writer killed half way leaves nothing behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class SimpleFile {
public:
    // Throws ExceptionFileIo naming the file when it cannot be read.
    static std::string ReadAll(const std::filesystem::path& file);
    // Throws ExceptionFileIo naming the file when it cannot be written; the old content stays.
    static void WriteAll(const std::filesystem::path& file, std::string_view content);
    // Removes the temporaries "<file>.tmp-XXXXXX" that killed writers left. Only for callers that
    // hold the kvutil::FolderLock every writer of the file holds.
    static void RemoveStaleTemporaries(const std::filesystem::path& file);
    static bool Exists(const std::filesystem::path& file);
};
