// The constraints in force and what they do: which rules hold (at the root and in every list
// item), their effects on targets, the capabilities written by data sources, and from all of these
// the capabilities a feature or value has now. A change re-evaluates only the rules that read the
// changed feature.
#pragma once

#include "constraintcompiler.h"
#include "dispatcher.h"
#include "settingstree.h"
#include "undolog.h"

#include "kvcore/capabilitiesnode.h"
#include "kvcore/interpretedstate.h"

#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kvcore::detail {

class ConstraintSet {
public:
    // Writes a replacement value as an ordinary change (logged, notified, propagated).
    using ValueWriter = std::function<void(Setting&, Scalar)>;

    ConstraintSet(SettingsTree& tree, UndoLog& undo, Dispatcher& changes, ValueWriter write)
        : tree_(tree), undo_(undo), changes_(changes), write_(std::move(write)) {}

    void add(CompiledConstraint constraint);
    void evaluateAll(); // every constraint, e.g. after integration
    // Re-evaluates what reads the changed setting (current settings only), to a fixed point.
    void propagate(Setting& changed);
    // Sets up the per-item constraints of a new list item.
    void initItem(Group& item);

    // --- capabilities
    std::unique_ptr<CapabilitiesNode> capabilities(Setting& setting);
    InterpretedState featureState(Setting& setting);
    InterpretedState valueState(Setting& setting, int value);
    bool valueBlocked(Setting& setting, int value);
    void setStaticFeatureState(Setting& setting, bool disabled, bool hidden);
    void setStaticValueState(Setting& setting, int value, bool disabled, bool hidden);

private:
    struct Flags {
        bool disabled = false;
        bool hidden = false;
        bool cleared = false;
        int messageId = 0;
    };
    // Capabilities written by data sources while integrating, by absolute path.
    struct StaticState {
        bool disabled = false;
        bool hidden = false;
        std::vector<int> disabledValues;
        std::vector<int> hiddenValues;
    };

    Flags flags(Setting& setting, int value); // value -1: the feature as a whole
    bool holds(const CompiledConstraint& constraint, Group& base);
    bool testHolds(const CompiledTest& test, Group& base);
    void evaluate(int constraint, Group& base);
    void setEffects(int constraint, Group& base, bool on);
    void runWorklist();
    void fixBlockedValue(Setting& setting);
    std::vector<Effects*> effectsFor(Setting& setting, const std::vector<ContextStep>& absolute);

    SettingsTree& tree_;
    UndoLog& undo_;
    Dispatcher& changes_;
    ValueWriter write_;

    std::vector<CompiledConstraint> constraints_;
    std::vector<char> rootHolds_;
    std::unordered_map<PathKey, Effects> rootEffects_;
    std::unordered_map<int, std::vector<int>> readers_;             // feature -> constraints reading it
    std::unordered_map<PathKey, std::vector<int>> itemConstraints_; // list -> constraints per item
    std::unordered_map<PathKey, StaticState> staticStates_;
    std::deque<Setting*> worklist_;
    bool propagating_ = false;
};

} // namespace kvcore::detail
