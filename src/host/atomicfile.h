#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kvhost {

// Writes a file so that it is either complete or not there: the bytes go to a temporary file
// beside the target, which is renamed over it only once everything is on disk. A write that
// is abandoned removes its temporary file.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(std::span<const std::uint8_t> bytes);
    void commit();

private:
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
};

} // namespace kvhost
