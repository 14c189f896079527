// The per-user root folder, where the user's store, key and profile files live,
// and the durable way to put a file there.
#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace kvutil {

// $KV_HOME when set, else $XDG_CONFIG_HOME/korvan, else ~/.config/korvan; created when missing.
std::filesystem::path UserRoot();

enum class Publish { ReplaceExisting, KeepExisting };

// Writes `bytes` to a temporary file beside `target`, fsyncs it and moves it into place, so a
// crash leaves either the old file or the complete new one. With KeepExisting the move fails
// when `target` already exists and the function returns false; every other failure throws.
bool PublishFile(const std::filesystem::path& target, std::string_view bytes, mode_t mode, Publish how);

}  // namespace kvutil
