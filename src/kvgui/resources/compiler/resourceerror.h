// A mistake in a resource source, reported as "<file>:<line>: <what>" (line 0: the whole file).
#pragma once

#include <stdexcept>
#include <string>

namespace kvrc {

class ResourceError : public std::runtime_error {
public:
    ResourceError(const std::string& source, int line, const std::string& what)
        : std::runtime_error(source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what) {}
    // A message that already names the file and line.
    explicit ResourceError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace kvrc
