// One offered value of an option feature with its own state.
#pragma once

#include "kvcore/interpretedstate.h"
#include "kvcore/valueid.h"

class OptionWithState {
public:
    OptionWithState(ValueId value, InterpretedState state) : value_(std::move(value)), state_(std::move(state)) {}

    const ValueId& GetValueId() const { return value_; }
    const CKString& GetOptionDisplayString() const { return value_.GetDisplayString(); }
    const InterpretedState& GetInterpretedState() const { return state_; }

private:
    ValueId value_;
    InterpretedState state_;
};
