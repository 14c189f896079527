// The per-user root folder, where the user's store, key and profile files live.
#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace kvutil {

// $KV_HOME when set, else $XDG_CONFIG_HOME/korvan, else ~/.config/korvan; created when missing,
// with mode 0700 (so are the missing folders above it).
std::filesystem::path UserRoot();

// A path as callers form it the platform's way ("<root>\\Korvan\\QvtWmV5.ini"), with backslashes
// turned into this system's separator, so it names the file meant and not a sibling whose name
// holds backslashes.
std::filesystem::path NativePath(std::string_view utf8Path);

// Creates `target` holding `bytes` with `mode`, complete and flushed, unless it already exists:
// of several processes racing to create it exactly one succeeds and every other gets false. A
// creator killed half way leaves no file behind (or one that the next creator removes).
// Throws ExceptionFileIo for any other failure.
bool CreateFileExclusively(const std::filesystem::path& target, std::string_view bytes, mode_t mode);

} // namespace kvutil
