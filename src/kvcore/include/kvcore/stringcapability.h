// Length limits and allowed characters of a string (or text-like bytes) feature.
#pragma once

#include "kvcore/capabilitiesnode.h"

class StringCapability : public CapabilitiesNode {
public:
    StringCapability(InterpretedState state, int minCharacters, int maxCharacters, CKString supportedCharacters)
        : CapabilitiesNode(std::move(state)), minCharacters_(minCharacters), maxCharacters_(maxCharacters),
          supportedCharacters_(std::move(supportedCharacters)) {}

    int GetMinCharacters() const { return minCharacters_; }
    int GetMaxCharacters() const { return maxCharacters_; }
    // Empty: every character is allowed.
    const CKString& GetSupportedCharacters() const { return supportedCharacters_; }
    // Whether the text meets the length limits and uses only supported characters.
    bool Accepts(const CKString& text) const;

private:
    int minCharacters_;
    int maxCharacters_;
    CKString supportedCharacters_;
};
