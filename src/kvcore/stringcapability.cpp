/*
 * Accepts text whose length lies within the bounds and, when a supported-character set is given,
 * whose every character is in that set.
 */
#include "kvcore/stringcapability.h"

bool StringCapability::Accepts(const CKString& text) const {
    if (text.GetLength() < minCharacters_ || text.GetLength() > maxCharacters_) {
        return false;
    }
    if (supportedCharacters_.IsEmpty()) {
        return true;
    }
    for (wchar_t ch : text.str()) {
        if (supportedCharacters_.Find(ch) < 0) {
            return false;
        }
    }
    return true;
}
