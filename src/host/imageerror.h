#pragma once

#include <stdexcept>
#include <string>

namespace kvhost {

// A picture that cannot be read or written; the message is one line for the user.
class ImageError : public std::runtime_error {
public:
    explicit ImageError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace kvhost
