#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvhost {

// Reads an input file named on the command line, with a bound: folders and unreadable files are
// an ImageError that names the input (`what` says what the file was meant to be, "picture" or
// "phrase file"), and a file longer than `limit` (a device, a pipe that never ends) costs no more
// than limit + 1 bytes.
class InputFile {
public:
    // At most limit + 1 bytes, so the caller can tell a file that is too long.
    static std::vector<std::uint8_t> readAtMost(const std::string& path, std::size_t limit, const std::string& what);
    // The whole file; longer than `limit` is an ImageError.
    static std::vector<std::uint8_t> read(const std::string& path, std::size_t limit, const std::string& what);

    // "'path'", escaped and cut for a message.
    static std::string quoted(const std::string& path);
};

} // namespace kvhost
