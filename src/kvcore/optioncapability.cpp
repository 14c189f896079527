/*
 * Looks up a capability's options either by position, throwing on an index outside 0 to count
 * minus one, or by enum value, returning the first match or null.
 */
#include "kvcore/optioncapability.h"

#include "kvutil/korvanexception.h"

const OptionWithState& OptionCapability::GetOptionWithState(int index) const {
    if (index < 0 || index >= GetNumberOfValues()) {
        KV_THROW(ExceptionInvalidArgument, index, L"option index out of range");
    }
    return options_[index];
}

const OptionWithState* OptionCapability::FindOption(int value) const {
    for (const OptionWithState& option : options_) {
        if (option.GetValueId().GetValueEnum() == value) {
            return &option;
        }
    }
    return nullptr;
}
