// Whole-file reads and writes. A write goes to a temporary file beside the target, is flushed
// to disk and renamed over it, so a reader sees the old or the new content, never half of it.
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
    static bool Exists(const std::filesystem::path& file);
};
