/*
 * Keeps compiled constraints for a settings tree and turns them into capabilities. A rule with no
 * context list is evaluated once at the root; a rule with a context list is evaluated once per
 * item of that list, with its truth kept in a slot of rootHolds_ or of the item's holds. When a
 * rule's truth flips, setEffects adds or removes Holder entries in the Effects map for its target,
 * logs each change to the undo log and queues the target. flags merges the definition, the static
 * states set by data sources and every matching holder into the state that capabilities and
 * fixBlockedValue use. propagate and runWorklist re-evaluate only the readers of each changed
 * feature until the queue drains, with a step cap.
 */
#include "constraintset.h"

#include "kvcore/datamodelexception.h"
#include "kvcore/optioncapability.h"
#include "kvcore/rangecapability.h"
#include "kvcore/rangeofdimensioncapability.h"
#include "kvcore/stringcapability.h"

#include <algorithm>

namespace kvcore::detail {

namespace {
// Each setting taken off the worklist in one run counts as one step, and passing this count throws
// ExceptionNotificationLoop.
constexpr int kMaxPropagationSteps = 100000;
using DataModelIds::kNoValue;
} // namespace

// ---------------------------------------------------------------- capabilities

std::vector<Effects*> ConstraintSet::effectsFor(Setting& setting, const std::vector<ContextStep>& absolute) {
    // Collects the effect lists that can hold entries for this setting: the root map keyed by the
    // absolute path, then, for each enclosing list-of-values item with effects, the item's map
    // keyed by the path relative to that item. Settings outside the current instance get none.
    std::vector<Effects*> found;
    if (SettingsTree::instanceOf(setting) != DataModelIds::kCurrentSettings) {
        return found;
    }
    if (auto it = rootEffects_.find(SettingsTree::keyOf(absolute)); it != rootEffects_.end()) {
        found.push_back(&it->second);
    }
    // Climbs from the setting's group to the list that owns it, then to that list's group, so
    // nested lists are each checked; the walk ends at a group without an owner.
    for (Group* group = setting.parent; group && group->owner; group = group->owner->parent) {
        if (group->owner->def->kind != FeatureKind::ListOfValues || group->effects.empty()) {
            continue;
        }
        if (auto it = group->effects.find(SettingsTree::keyOf(tree_.stepsFrom(setting, group)));
            it != group->effects.end()) {
            found.push_back(&it->second);
        }
    }
    return found;
}

// Any negative value asks about the feature as a whole and reads the definition's own flags;
// otherwise the flags come from the value definition with that id, and an unknown id starts with
// both flags false.
ConstraintSet::Flags ConstraintSet::flags(Setting& setting, int value) {
    Flags result;
    const FeatureDefinition& def = *setting.def;
    if (value < 0) {
        result.disabled = def.disabled;
        result.hidden = def.hidden;
    } else {
        for (const ValueDefinition& candidate : def.values) {
            if (candidate.id == value) {
                result.disabled = candidate.disabled;
                result.hidden = candidate.hidden;
            }
        }
    }
    const std::vector<ContextStep> absolute = tree_.stepsFrom(setting, nullptr);
    // Static states and holders can only add restrictions: each step ORs into the result, so
    // nothing here can clear a flag the definition sets.
    if (!staticStates_.empty()) {
        if (auto it = staticStates_.find(SettingsTree::keyOf(absolute)); it != staticStates_.end()) {
            const StaticState& state = it->second;
            const auto has = [value](const std::vector<int>& values) {
                return std::find(values.begin(), values.end(), value) != values.end();
            };
            result.disabled = result.disabled || (value < 0 ? state.disabled : has(state.disabledValues));
            result.hidden = result.hidden || (value < 0 ? state.hidden : has(state.hiddenValues));
        }
    }
    for (Effects* effects : effectsFor(setting, absolute)) {
        for (const Holder& holder : *effects) {
            // A holder with value -1 acts on the whole feature, so a feature query (value -1)
            // matches only those holders and a value query matches only the holders for that
            // value.
            if (holder.value != value) {
                continue;
            }
            // Hiding and disabling are separate: a hide holder never disables or clears, and only
            // a disabling holder can set cleared.
            if (holder.hide) {
                result.hidden = true;
            } else {
                result.disabled = true;
                result.cleared = result.cleared || holder.clear;
            }
            // Of the matching holders, the first one with a non-zero message id supplies the
            // message.
            if (result.messageId == 0) {
                result.messageId = holder.messageId;
            }
        }
    }
    return result;
}

// Adds the definition's required flag, info text and read-only flag to the flags; the cleared flag
// is reported only at feature level.
InterpretedState ConstraintSet::featureState(Setting& setting) {
    const Flags state = flags(setting, -1);
    return InterpretedState(state.disabled, state.hidden, state.cleared, setting.def->required,
                            tree_.text(setting.def->infoMessageId), tree_.text(state.messageId), setting.def->readOnly);
}

InterpretedState ConstraintSet::valueState(Setting& setting, int value) {
    const Flags state = flags(setting, value);
    return InterpretedState(state.disabled, state.hidden, false, false, {}, tree_.text(state.messageId));
}

// A value counts as blocked when it is disabled or hidden, whether by definition, static state or
// a holder.
bool ConstraintSet::valueBlocked(Setting& setting, int value) {
    const Flags state = flags(setting, value);
    return state.disabled || state.hidden;
}

// Builds the capabilities node that fits the feature kind, with the feature's own state first;
// kinds not listed get a bare node with that state.
std::unique_ptr<CapabilitiesNode> ConstraintSet::capabilities(Setting& setting) {
    const FeatureDefinition& def = *setting.def;
    InterpretedState state = featureState(setting);
    switch (def.kind) {
    case FeatureKind::Option: {
        std::vector<OptionWithState> options;
        for (const ValueDefinition& value : def.values) {
            InterpretedState valueStateNow = valueState(setting, value.id);
            // Hidden values are left out of the option list entirely, while disabled ones stay
            // with their state.
            if (!valueStateNow.IsHidden()) {
                options.emplace_back(ValueId(value.id, tree_.displayString(def, value.id), value.name), valueStateNow);
            }
        }
        // The unspecified choice is disabled exactly when the feature is required.
        InterpretedState unspecified(def.required, false, false, false, {}, {});
        return std::make_unique<OptionCapability>(std::move(state), std::move(options), std::move(unspecified),
                                                  def.supportsUserDefinedValues);
    }
    case FeatureKind::Dimension:
        return std::make_unique<RangeOfDimensionCapability>(std::move(state), lengthIn(def.minimum, def.dimensionUnits),
                                                            lengthIn(def.maximum, def.dimensionUnits));
    case FeatureKind::Integer:
    case FeatureKind::Range:
        return std::make_unique<RangeCapability>(
            std::move(state), std::vector<RangeOfInteger>{RangeOfInteger(def.minimum, def.maximum, def.step)});
    case FeatureKind::String:
    case FeatureKind::Bytes:
        return std::make_unique<StringCapability>(std::move(state), def.minimumCharacters, def.maximumCharacters,
                                                  CKString(def.supportedCharacters));
    default: return std::make_unique<CapabilitiesNode>(std::move(state));
    }
}

void ConstraintSet::setStaticFeatureState(Setting& setting, bool disabled, bool hidden) {
    // Static states are kept by absolute path, so a setting found again at the same path gets the
    // same state.
    StaticState& state = staticStates_[SettingsTree::keyOf(tree_.stepsFrom(setting, nullptr))];
    // An unchanged state returns before any notice or propagation, so repeated calls from a data
    // source cost nothing.
    if (state.disabled == disabled && state.hidden == hidden) {
        return;
    }
    state.disabled = disabled;
    state.hidden = hidden;
    changes_.record(DataModelIds::kIntegratedSourceData, DataModelIds::kCapabilitiesChanged, tree_.pathOf(setting));
    // Propagation lets rules that test whether this feature is disabled see the new state.
    propagate(setting);
}

void ConstraintSet::setStaticValueState(Setting& setting, int value, bool disabled, bool hidden) {
    StaticState& state = staticStates_[SettingsTree::keyOf(tree_.stepsFrom(setting, nullptr))];
    // Adds or removes the value so that each list holds it at most once and only while the flag is
    // on.
    const auto apply = [value](std::vector<int>& values, bool on) {
        auto found = std::find(values.begin(), values.end(), value);
        if (on && found == values.end()) {
            values.push_back(value);
        } else if (!on && found != values.end()) {
            values.erase(found);
        }
    };
    apply(state.disabledValues, disabled);
    apply(state.hiddenValues, hidden);
    changes_.record(DataModelIds::kIntegratedSourceData, DataModelIds::kCapabilitiesChanged, tree_.pathOf(setting));
    // The value just blocked may be the current one, so it is replaced before readers are
    // re-evaluated.
    fixBlockedValue(setting);
    propagate(setting);
}

// ---------------------------------------------------------------- constraints

void ConstraintSet::add(CompiledConstraint constraint) {
    // The position this constraint will take in constraints_, used as its id in readers_, holds
    // and holders.
    const int index = static_cast<int>(constraints_.size());
    for (const auto& clause : constraint.anyOf) {
        for (const CompiledTest& test : clause) {
            for (const ContextStep& step : test.path) {
                std::vector<int>& readers = readers_[step.feature];
                // Indices only grow, so checking the last entry is enough to keep a constraint
                // listed once per feature even when several of its tests read it.
                if (readers.empty() || readers.back() != index) {
                    readers.push_back(index);
                }
            }
        }
    }
    // A root rule gets the next slot of rootHolds_, starting as not holding, and is evaluated at
    // once against the current root.
    if (constraint.contextList.empty()) {
        constraint.slot = static_cast<int>(rootHolds_.size());
        rootHolds_.push_back(0);
        constraints_.push_back(std::move(constraint));
        evaluate(index, tree_.current());
        return;
    }
    std::vector<int>& perItem = itemConstraints_[SettingsTree::keyOf(constraint.contextList)];
    // The slot is the rule's position among the rules of this list, the same in every item; for
    // example the third rule added for a list uses slot 2 in each item's holds.
    constraint.slot = static_cast<int>(perItem.size());
    perItem.push_back(index);
    // Every list-of-values step, the context list included, names its items: readers of the list.
    std::vector<int>& listReaders = readers_[constraint.contextList.back().feature];
    if (listReaders.empty() || listReaders.back() != index) {
        listReaders.push_back(index);
    }
    // The path is copied because the constraint is moved into constraints_ on the next line.
    const std::vector<ContextStep> listPath = constraint.contextList;
    constraints_.push_back(std::move(constraint));
    if (Setting* list = tree_.resolveIn(tree_.current(), listPath);
        list && list->def->kind == FeatureKind::ListOfValues) {
        for (auto& item : list->items) {
            // Items that already exist get room for the new slot, starting as not holding, before
            // the rule is evaluated in them.
            item->holds.resize(perItem.size(), 0);
            evaluate(index, *item);
        }
    }
}

void ConstraintSet::evaluateAll() {
    // Re-running a rule whose truth has not changed does nothing, so this only acts where settings
    // changed without propagation; a per-item rule whose list does not resolve is skipped.
    for (int i = 0; i < static_cast<int>(constraints_.size()); ++i) {
        const CompiledConstraint& constraint = constraints_[i];
        if (constraint.contextList.empty()) {
            evaluate(i, tree_.current());
            continue;
        }
        if (Setting* list = tree_.resolveIn(tree_.current(), constraint.contextList)) {
            for (auto& item : list->items) {
                evaluate(i, *item);
            }
        }
    }
}

bool ConstraintSet::testHolds(const CompiledTest& test, Group& base) {
    // The path is resolved from the base, which is the root for root rules and the item for
    // per-item rules, so the same test reads a different setting in each item.
    Setting* setting = tree_.resolveIn(base, test.path);
    if (!setting) {
        return test.holdsWhenAbsent;
    }
    if (test.testsDisabled) {
        // Reads the feature-level disabled flag, so one rule can depend on the effects of another;
        // setEffects queues its target for this reason.
        return flags(*setting, -1).disabled;
    }
    if (test.comparison == DataModelIds::kIsSpecified) {
        return setting->value.specified;
    }
    if (test.comparison == DataModelIds::kIsNotSpecified) {
        return !setting->value.specified;
    }
    // A list of values is compared by its item count, any other feature by its stored number.
    const long long value = setting->def->kind == FeatureKind::ListOfValues
                                ? static_cast<long long>(setting->items.size())
                                : setting->value.number;
    const bool listed = std::find(test.values.begin(), test.values.end(), value) != test.values.end();
    if (test.comparison == DataModelIds::kEqual) {
        return listed;
    }
    if (test.comparison == DataModelIds::kNotEqual) {
        return !listed;
    }
    // Ordered comparisons use only the first listed value, and with no values they never hold. For
    // example kLess with values {3} holds for a list of two items.
    if (test.values.empty()) {
        return false;
    }
    const long long bound = test.values.front();
    switch (test.comparison) {
    case DataModelIds::kLess: return value < bound;
    case DataModelIds::kLessOrEqual: return value <= bound;
    case DataModelIds::kGreater: return value > bound;
    case DataModelIds::kGreaterOrEqual: return value >= bound;
    default: return false;
    }
}

bool ConstraintSet::holds(const CompiledConstraint& constraint, Group& base) {
    // The clauses are alternatives and the tests in a clause must all hold: no clauses never
    // holds, an empty clause always holds.
    return std::any_of(constraint.anyOf.begin(), constraint.anyOf.end(), [&](const auto& clause) {
        return std::all_of(clause.begin(), clause.end(),
                           [&](const CompiledTest& test) { return testHolds(test, base); });
    });
}

void ConstraintSet::evaluate(int index, Group& base) {
    const CompiledConstraint& constraint = constraints_[index];
    // Root rules keep their truth in rootHolds_, per-item rules in the item's own holds.
    std::vector<char>& holdsOf = constraint.contextList.empty() ? rootHolds_ : base.holds;
    // Grows the holds when the item was created before later rules for its list were added.
    if (static_cast<int>(holdsOf.size()) <= constraint.slot) {
        holdsOf.resize(constraint.slot + 1, 0);
    }
    const char now = holds(constraint, base) ? 1 : 0;
    // Only a change of truth goes on, which makes repeated evaluation harmless and keeps effects
    // in step with the stored truth.
    if (holdsOf[constraint.slot] == now) {
        return;
    }
    // The old truth is logged before it is overwritten, so an undo puts back the exact earlier
    // entry.
    undo_.add(UndoLog::HoldChange{&holdsOf, constraint.slot, holdsOf[constraint.slot]});
    holdsOf[constraint.slot] = now;
    setEffects(index, base, now != 0);
}

void ConstraintSet::setEffects(int index, Group& base, bool on) {
    const CompiledConstraint& constraint = constraints_[index];
    Setting* target = tree_.resolveIn(base, constraint.target);
    // Root rules store effects by the target's path in rootEffects_, per-item rules by the path
    // from the item in the item's map, which are the two keys effectsFor looks up.
    Effects& effects = constraint.contextList.empty() ? rootEffects_[SettingsTree::keyOf(constraint.target)]
                                                      : base.effects[SettingsTree::keyOf(constraint.target)];
    std::vector<Holder> holders;
    const Holder pattern{index, -1, constraint.hide, constraint.clear, constraint.messageId};
    // A rule with no target values makes one whole-feature holder with value -1; otherwise one
    // holder per value.
    if (constraint.targetValues.empty()) {
        holders.push_back(pattern);
    }
    for (int value : constraint.targetValues) {
        holders.push_back(pattern);
        holders.back().value = value;
    }
    for (const Holder& holder : holders) {
        if (on) {
            // The position is logged with each entry so that an undo can remove or reinsert it at
            // the same place.
            effects.push_back(holder);
            undo_.add(UndoLog::EffectChange{&effects, holder, effects.size() - 1, true, target});
            continue;
        }
        // Only the first equal entry is removed, so entries added by other rules stay in place.
        auto found = std::find(effects.begin(), effects.end(), holder);
        if (found == effects.end()) {
            continue;
        }
        const std::size_t position = static_cast<std::size_t>(found - effects.begin());
        effects.erase(found);
        undo_.add(UndoLog::EffectChange{&effects, holder, position, false, target});
    }
    // A target that does not resolve still keeps its entries under the path key, but nothing is
    // notified or queued.
    if (!target) {
        return;
    }
    changes_.record(DataModelIds::kIntegratedSourceData, DataModelIds::kCapabilitiesChanged, tree_.pathOf(*target));
    // Queuing the target re-evaluates the rules that read it, such as tests of its disabled state.
    worklist_.push_back(target);
    // Lifting a restriction cannot block the current value, so the value is only checked when
    // effects are turned on.
    if (on) {
        fixBlockedValue(*target);
    }
}

void ConstraintSet::initItem(Group& item) {
    // Only items of current-settings lists take part; items of a list without per-item rules are
    // left unchanged.
    if (SettingsTree::instanceOf(*item.owner) != DataModelIds::kCurrentSettings) {
        return;
    }
    auto found = itemConstraints_.find(SettingsTree::keyOf(tree_.stepsFrom(*item.owner, nullptr)));
    if (found == itemConstraints_.end()) {
        return;
    }
    // The new item starts with every slot not holding and no effects, so each evaluation that
    // finds its rule true adds that rule's effects.
    item.holds.assign(found->second.size(), 0);
    item.effects.clear();
    for (int index : found->second) {
        evaluate(index, item);
    }
}

void ConstraintSet::fixBlockedValue(Setting& setting) {
    const FeatureDefinition& def = *setting.def;
    if (def.kind != FeatureKind::Option || SettingsTree::instanceOf(setting) != DataModelIds::kCurrentSettings) {
        return;
    }
    // A value that is unset, user-defined or not blocked is kept as is.
    const int current = static_cast<int>(setting.value.number);
    if (current == kNoValue || current >= DataModelIds::kFirstUserDefinedValue || !valueBlocked(setting, current)) {
        return;
    }
    // The default value is tried first if it is a defined value that is not blocked, then the
    // first free value in definition order. With none free, a required feature keeps its value and
    // any other one is set to kNoValue. For example, values {1,2,3} with current 3 and default 1
    // both blocked give 2.
    int replacement = def.required ? current : static_cast<int>(kNoValue);
    const int preferred = static_cast<int>(setting.defaultValue.number);
    const bool preferredKnown = std::any_of(def.values.begin(), def.values.end(),
                                            [preferred](const ValueDefinition& v) { return v.id == preferred; });
    if (preferredKnown && !valueBlocked(setting, preferred)) {
        replacement = preferred;
    } else {
        for (const ValueDefinition& candidate : def.values) {
            if (!valueBlocked(setting, candidate.id)) {
                replacement = candidate.id;
                break;
            }
        }
    }
    if (replacement == current) {
        return;
    }
    Scalar value = setting.value;
    value.number = replacement;
    // The replacement is a defined value id, so any text of the old value is dropped.
    value.text.clear();
    // Goes through the writer rather than setting the value here, so the replacement is handled as
    // an ordinary change.
    write_(setting, std::move(value));
}

void ConstraintSet::propagate(Setting& changed) {
    if (SettingsTree::instanceOf(changed) != DataModelIds::kCurrentSettings) {
        return;
    }
    // When a run is already going, as happens when a value written during evaluation comes back
    // here, the setting only joins the queue and the running loop handles it.
    worklist_.push_back(&changed);
    if (!propagating_) {
        runWorklist();
    }
}

void ConstraintSet::runWorklist() {
    propagating_ = true;
    // The guard clears the flag and the queue even when an exception leaves the loop, so the next
    // propagate starts a fresh run.
    struct Reset {
        ConstraintSet& set;
        ~Reset() {
            set.propagating_ = false;
            set.worklist_.clear();
        }
    } reset{*this};
    int steps = 0;
    while (!worklist_.empty()) {
        if (++steps > kMaxPropagationSteps) {
            KV_THROW(ExceptionNotificationLoop, steps, L"constraints keep changing each other");
        }
        Setting& changed = *worklist_.front();
        worklist_.pop_front();
        auto readers = readers_.find(changed.def->id);
        if (readers == readers_.end()) {
            continue;
        }
        const std::vector<int> indices = readers->second; // evaluation may add readers
        for (int index : indices) {
            const CompiledConstraint& constraint = constraints_[index];
            // Root rules are re-evaluated against the root; per-item rules only when their context
            // list resolves to a list of values.
            if (constraint.contextList.empty()) {
                evaluate(index, tree_.current());
                continue;
            }
            Setting* list = tree_.resolveIn(tree_.current(), constraint.contextList);
            if (!list || list->def->kind != FeatureKind::ListOfValues) {
                continue;
            }
            // A change inside one item re-evaluates the rule for that item only; a change of the
            // list itself, such as added or removed items, re-evaluates it in every item; any
            // other change leaves it alone.
            if (Group* item = SettingsTree::itemFor(changed, *list)) {
                evaluate(index, *item);
            } else if (&changed == list) {
                for (auto& each : list->items) {
                    evaluate(index, *each);
                }
            }
        }
    }
}

} // namespace kvcore::detail
