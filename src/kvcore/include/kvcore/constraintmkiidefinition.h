// A constraint rule: while the condition holds, the target is disabled (or hidden).
//
// The target is either a Condition with kEqual naming the values of one option feature to
// constrain, or a DisableCondition naming a whole feature. A ContextSet makes the rule apply
// inside every item of a list of values, with every feature path taken relative to the item.
//
// When a constraint starts to disable or hide the current value of an option, the value is
// replaced: by the feature's default when that is allowed, else by the first allowed value, else
// (when the feature is not required) by 5001; the replacement is an ordinary change, notified
// and undone with its transaction. A constraint on a whole feature leaves its value alone.
#pragma once

#include "kvcore/condition.h"

#include <optional>
#include <string>

class ContextSet {
public:
    explicit ContextSet(FeatureIdWithContext list) : list_(std::move(list)) {}
    const FeatureIdWithContext& GetList() const { return list_; }

private:
    FeatureIdWithContext list_;
};

struct ConstraintMkIIOptions {
    bool hide = false;  // hide the target instead of disabling it
    bool clear = false; // a disabled whole feature shows no value (IsCleared)
    int messageId = 0;  // string id of the text that says why; 0: none
    std::optional<ContextSet> context;
};

class ConstraintMkIIDefinition {
public:
    // Throws ExceptionInvalidArgument when the target is not a single test of the kinds above.
    ConstraintMkIIDefinition(Condition when, Condition target, ConstraintMkIIOptions options = {},
                             std::string name = {});

    const Condition& GetCondition() const { return when_; }
    const ConditionTest& GetTarget() const { return target_; }
    const ConstraintMkIIOptions& GetOptions() const { return options_; }
    const std::string& GetName() const { return name_; }

private:
    Condition when_;
    ConditionTest target_;
    ConstraintMkIIOptions options_;
    std::string name_;
};
