// The values an option feature offers (hidden values are left out), each with its state, and the
// state of the unspecified choice (value 5001).
#pragma once

#include "kvcore/capabilitiesnode.h"
#include "kvcore/optionwithstate.h"

#include <vector>

class OptionCapability : public CapabilitiesNode {
public:
    OptionCapability(InterpretedState state, std::vector<OptionWithState> options, InterpretedState unspecified,
                     bool supportsUserDefinedValues)
        : CapabilitiesNode(std::move(state)), options_(std::move(options)), unspecified_(std::move(unspecified)),
          supportsUserDefinedValues_(supportsUserDefinedValues) {}

    int GetNumberOfValues() const { return static_cast<int>(options_.size()); }
    // index in [0, GetNumberOfValues()); anything else throws ExceptionInvalidArgument.
    const OptionWithState& GetOptionWithState(int index) const;
    // The entry for a value number, or null when the value is not offered.
    const OptionWithState* FindOption(int value) const;
    const InterpretedState& GetUnspecifiedInterpretedState() const { return unspecified_; }
    bool SupportsUserDefinedValues() const { return supportsUserDefinedValues_; }

private:
    std::vector<OptionWithState> options_;
    InterpretedState unspecified_;
    bool supportsUserDefinedValues_;
};
