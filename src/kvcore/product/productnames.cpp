/*
 * Tells whether a string is a symbolic name: not empty, a letter first, then only letters, digits
 * or '_'.
 */
#include "productnames.h"

#include <cctype>

namespace kvcore {

bool IsProductName(std::string_view name) {
    if (name.empty() || std::isalpha(static_cast<unsigned char>(name.front())) == 0) {
        return false;
    }
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') {
            return false;
        }
    }
    return true;
}

} // namespace kvcore
