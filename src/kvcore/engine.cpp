#include "engine.h"

#include "kvcore/datamodelexception.h"
#include "kvcore/notificationbundle.h"
#include "kvcore/optioncapability.h"
#include "kvcore/rangecapability.h"
#include "kvcore/rangeofdimensioncapability.h"
#include "kvcore/stringcapability.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_set>

namespace kvcore::detail {

namespace {

constexpr int kMaxNesting = 16; // groups inside groups; deeper means a cycle
constexpr int kMaxPropagationSteps = 100000;
constexpr int kMaxDeliveryRounds = 64;

using DataModelIds::kNoValue;

std::string describe(const FeatureIdWithContext& path) { return path.ToString(); }

bool isList(const FeatureDefinition* def) { return def && def->kind == FeatureKind::ListOfValues; }

Dimension dimensionOf(long long value, int units) {
    const bool known = Dimension::IsValidUnits(units) && units != Dimension::kUnitsUndefined;
    return Dimension(static_cast<double>(value),
                     known ? static_cast<Dimension::UnitsEnum>(units) : Dimension::kMicrometers);
}

// Lengths are kept as whole micrometres whatever units the product declares them in.
long long micrometres(long long value, int units) {
    return std::llround(dimensionOf(value, units).GetValue(Dimension::kMicrometers));
}

} // namespace

Setting* Group::find(int feature) {
    if (denseIndex) {
        if (feature < 0 || feature >= static_cast<int>(denseIndex->size())) {
            return nullptr;
        }
        int slot = (*denseIndex)[feature];
        return slot < 0 ? nullptr : &settings[slot];
    }
    for (Setting& setting : settings) {
        if (setting.def->id == feature) {
            return &setting;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- structure

Engine::Engine(const ProductCatalogue& catalogue, StringLookup strings) : strings_(std::move(strings)) {
    int highest = 0;
    for (const FeatureDefinition& def : catalogue.features) {
        highest = std::max(highest, def.id);
    }
    byNumber_.assign(highest + 1, nullptr);
    std::set<int> itemFeatures;
    for (const FeatureDefinition& def : catalogue.features) {
        if (def.id < 0 || byNumber_[def.id]) {
            continue;
        }
        byNumber_[def.id] = &def;
        byName_.emplace(def.name, def.id);
        if (def.kind != FeatureKind::ListOfValues) {
            continue;
        }
        itemFeatures.insert(def.memberFeatures.begin(), def.memberFeatures.end());
        if (def.memberFeatures.empty()) {
            // Plain items: options when the list names values, else strings.
            FeatureDefinition item = def;
            item.kind = def.values.empty() ? FeatureKind::String : FeatureKind::Option;
            item.memberFeatures.clear();
            itemDefinitions_.emplace(def.id, std::move(item));
        }
    }
    std::vector<int> rootFeatures;
    rootIndex_.assign(highest + 1, -1);
    for (const FeatureDefinition* def : byNumber_) {
        if (!def || itemFeatures.count(def->id)) {
            continue;
        }
        rootIndex_[def->id] = static_cast<int>(rootFeatures.size());
        rootFeatures.push_back(def->id);
    }
    current_ = buildGroup(rootFeatures, 0);
    current_->instance = DataModelIds::kCurrentSettings;
    current_->denseIndex = &rootIndex_;
    integrated_ = buildGroup(rootFeatures, 0);
    integrated_->instance = DataModelIds::kIntegratedSourceData;
    integrated_->denseIndex = &rootIndex_;

    for (const ConstraintDefinition& def : catalogue.constraints) {
        CompiledConstraint compiled;
        compiled.name = def.name;
        for (int feature : def.targetPath) {
            compiled.target.push_back({feature, ListOfValuesItemId::kNoItem});
        }
        compiled.target = normalize(compiled.target);
        compiled.targetValues = def.targetValues;
        compiled.hide = def.effect == ConstraintEffect::Hide;
        compiled.messageId = def.messageId;
        for (const auto& clause : def.anyOf) {
            std::vector<CompiledTest> tests;
            for (const ConditionTerm& term : clause) {
                CompiledTest test;
                for (int feature : term.featurePath) {
                    test.path.push_back({feature, ListOfValuesItemId::kNoItem});
                }
                test.path = normalize(test.path);
                test.comparison = static_cast<DataModelIds::tagComparisonEnum>(term.comparison);
                test.values = term.values;
                tests.push_back(std::move(test));
            }
            compiled.anyOf.push_back(std::move(tests));
        }
        addCompiled(std::move(compiled));
    }
    pending_.clear();
    saveBaseline();
}

Engine::~Engine() = default;

const FeatureDefinition* Engine::definition(int feature) const {
    if (feature < 0 || feature >= static_cast<int>(byNumber_.size())) {
        return nullptr;
    }
    return byNumber_[feature];
}

int Engine::featureByName(const std::string& name) const {
    auto found = byName_.find(name);
    return found == byName_.end() ? 0 : found->second;
}

const FeatureDefinition& Engine::itemDefinition(const Setting& list) const { return itemDefinitions_.at(list.def->id); }

Group& Engine::root(int instance) { return instance == DataModelIds::kIntegratedSourceData ? *integrated_ : *current_; }

Scalar Engine::initialValue(const FeatureDefinition& def) const {
    Scalar value;
    value.specified = def.specified;
    switch (def.kind) {
    case FeatureKind::Option: value.a = def.defaultValue; break;
    case FeatureKind::Boolean: value.a = def.defaultBool ? 1 : 0; break;
    case FeatureKind::Integer: value.a = def.defaultInteger; break;
    case FeatureKind::Range:
        value.a = def.defaultInteger;
        value.b = def.defaultRangeTo;
        break;
    case FeatureKind::Dimension: value.a = micrometres(def.defaultInteger, def.dimensionUnits); break;
    case FeatureKind::String: value.text = def.defaultString; break;
    case FeatureKind::Bytes: value.bytes = def.defaultBytes; break;
    case FeatureKind::ListOfFeatures:
    case FeatureKind::ListOfValues: break;
    }
    return value;
}

std::unique_ptr<Group> Engine::buildGroup(const std::vector<int>& features, int depth) {
    if (depth > kMaxNesting) {
        KV_THROW(ExceptionInvalidArgument, 0, L"feature groups nest too deeply (a group inside itself?)");
    }
    auto group = std::make_unique<Group>();
    group->settings.reserve(features.size());
    for (int feature : features) {
        const FeatureDefinition* def = definition(feature);
        if (!def) {
            KV_THROW(ExceptionFeatureNotSupported, feature, L"a group names an unknown member feature");
        }
        Setting setting;
        setting.def = def;
        setting.value = setting.defaultValue = initialValue(*def);
        if (def->kind == FeatureKind::ListOfFeatures) {
            setting.members = buildGroup(def->memberFeatures, depth + 1);
        }
        group->settings.push_back(std::move(setting));
        Setting& placed = group->settings.back();
        if (def->kind == FeatureKind::ListOfValues) {
            if (!def->memberFeatures.empty() && def->defaultItemCount > 0 && depth + 1 > kMaxNesting) {
                KV_THROW(ExceptionInvalidArgument, feature, L"list items nest too deeply");
            }
            for (int i = 0; i < def->defaultItemCount; ++i) {
                placed.items.push_back(def->memberFeatures.empty() ? makeItem(placed)
                                                                   : buildGroup(def->memberFeatures, depth + 1));
            }
        }
    }
    relink(*group);
    return group;
}

std::unique_ptr<Group> Engine::makeItem(const Setting& list) {
    if (!list.def->memberFeatures.empty()) {
        return buildGroup(list.def->memberFeatures, 1);
    }
    auto item = std::make_unique<Group>();
    Setting setting;
    setting.def = &itemDefinition(list);
    setting.value = setting.defaultValue = initialValue(*setting.def);
    item->settings.push_back(std::move(setting));
    relink(*item);
    return item;
}

void Engine::relink(Group& group) {
    for (Setting& setting : group.settings) {
        setting.parent = &group;
        if (setting.members) {
            setting.members->owner = &setting;
        }
        for (auto& item : setting.items) {
            item->owner = &setting;
        }
    }
}

std::unique_ptr<Group> Engine::cloneGroup(const Group& source) {
    auto copy = std::make_unique<Group>();
    copy->instance = source.instance;
    copy->denseIndex = source.denseIndex;
    copy->holds = source.holds;
    copy->effects = source.effects;
    copy->settings.reserve(source.settings.size());
    for (const Setting& setting : source.settings) {
        Setting clone;
        clone.def = setting.def;
        clone.value = setting.value;
        clone.defaultValue = setting.defaultValue;
        if (setting.members) {
            clone.members = cloneGroup(*setting.members);
        }
        for (const auto& item : setting.items) {
            clone.items.push_back(cloneGroup(*item));
        }
        copy->settings.push_back(std::move(clone));
    }
    relink(*copy);
    return copy;
}

bool Engine::isPlainItem(const Setting& setting) {
    const Setting* owner = setting.parent ? setting.parent->owner : nullptr;
    return owner && owner->def->kind == FeatureKind::ListOfValues && owner->def->memberFeatures.empty();
}

int Engine::instanceOf(const Setting& setting) {
    const Group* group = setting.parent;
    while (group->owner) {
        group = group->owner->parent;
    }
    return group->instance;
}

std::vector<ContextStep> Engine::normalize(const std::vector<ContextStep>& steps) const {
    std::vector<ContextStep> out;
    out.reserve(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ContextStep step = steps[i];
        const bool last = i + 1 == steps.size();
        if (!isList(definition(step.feature))) {
            step.item = ListOfValuesItemId::kNoItem;
        } else if (!last && step.item < 0) {
            step.item = 0;
        }
        out.push_back(step);
    }
    return out;
}

PathKey Engine::keyOf(const std::vector<ContextStep>& normalized) const {
    PathKey key(normalized.size() * sizeof(ContextStep), '\0');
    for (std::size_t i = 0; i < normalized.size(); ++i) {
        std::memcpy(key.data() + i * sizeof(ContextStep), &normalized[i], sizeof(ContextStep));
    }
    return key;
}

Setting* Engine::resolveIn(Group& base, const std::vector<ContextStep>& steps) {
    Group* group = &base;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Setting* setting = group->find(steps[i].feature);
        if (!setting) {
            return nullptr;
        }
        const bool last = i + 1 == steps.size();
        switch (setting->def->kind) {
        case FeatureKind::ListOfFeatures:
            if (last) {
                return setting;
            }
            group = setting->members.get();
            break;
        case FeatureKind::ListOfValues: {
            if (last && steps[i].item < 0) {
                return setting;
            }
            std::size_t index = steps[i].item < 0 ? 0 : static_cast<std::size_t>(steps[i].item);
            if (index >= setting->items.size()) {
                return nullptr;
            }
            group = setting->items[index].get();
            if (last) {
                return isPlainItem(group->settings.front()) ? &group->settings.front() : nullptr;
            }
            break;
        }
        default: return last ? setting : nullptr;
        }
    }
    return nullptr;
}

Setting* Engine::resolve(int instance, const FeatureIdWithContext& path) {
    if (path.IsRoot()) {
        return nullptr;
    }
    return resolveIn(root(instance), path.GetSteps());
}

Group* Engine::resolveGroup(int instance, const FeatureIdWithContext& path) {
    Group* group = &root(instance);
    for (const ContextStep& step : path.GetSteps()) {
        Setting* setting = group->find(step.feature);
        if (!setting) {
            return nullptr;
        }
        if (setting->def->kind == FeatureKind::ListOfFeatures) {
            group = setting->members.get();
            continue;
        }
        if (setting->def->kind != FeatureKind::ListOfValues) {
            return nullptr;
        }
        const std::size_t index = step.item < 0 ? 0 : static_cast<std::size_t>(step.item);
        if (index >= setting->items.size()) {
            return nullptr;
        }
        group = setting->items[index].get();
    }
    return group;
}

Setting& Engine::require(int instance, const FeatureIdWithContext& path) {
    Setting* setting = resolve(instance, path);
    if (!setting) {
        KV_THROW(ExceptionFeatureNotSupported, path.GetSetting(),
                 CKString("the product has no feature " + describe(path)));
    }
    return *setting;
}

std::vector<ContextStep> Engine::stepsFrom(const Setting& setting, const Group* stopAt) const {
    std::vector<ContextStep> out;
    if (!isPlainItem(setting)) {
        out.push_back({setting.def->id, ListOfValuesItemId::kNoItem});
    }
    const Group* group = setting.parent;
    while (group && group != stopAt && group->owner) {
        const Setting* owner = group->owner;
        int item = ListOfValuesItemId::kNoItem;
        if (owner->def->kind == FeatureKind::ListOfValues) {
            auto found = std::find_if(owner->items.begin(), owner->items.end(),
                                      [group](const auto& candidate) { return candidate.get() == group; });
            item = static_cast<int>(found - owner->items.begin());
        }
        out.push_back({owner->def->id, item});
        group = owner->parent;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

FeatureIdWithContext Engine::pathOf(const Setting& setting) const {
    return FeatureIdWithContext::FromSteps(stepsFrom(setting, nullptr));
}

// ---------------------------------------------------------------- values

void Engine::write(Setting& setting, Scalar value, bool asDefault) {
    if (setting.value == value && (!asDefault || setting.defaultValue == value)) {
        return;
    }
    const bool onlyMark = [&] {
        Scalar marked = setting.value;
        marked.specified = value.specified;
        return marked == value;
    }();
    log(UndoScalar{&setting, setting.value, setting.defaultValue});
    setting.value = std::move(value);
    if (asDefault) {
        setting.defaultValue = setting.value;
    }
    const int kind = asDefault ? DataModelIds::kDefaultChanged
                               : (onlyMark ? DataModelIds::kSpecifiedChanged : DataModelIds::kValueChanged);
    recordChange(instanceOf(setting), kind, setting);
    propagate(setting);
}

int Engine::createItem(Setting& list) {
    list.items.push_back(makeItem(list));
    list.items.back()->owner = &list;
    const int index = static_cast<int>(list.items.size()) - 1;
    log(UndoInsert{&list, index});
    initItemConstraints(*list.items.back());
    recordChange(instanceOf(list), DataModelIds::kItemsChanged, list);
    propagate(list);
    return index;
}

void Engine::deleteItem(Setting& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.items.size())) {
        KV_THROW(ExceptionInvalidArgument, index, L"no such list item");
    }
    std::unique_ptr<Group> removed = std::move(list.items[index]);
    list.items.erase(list.items.begin() + index);
    log(UndoRemove{&list, index, std::move(removed)});
    recordChange(instanceOf(list), DataModelIds::kItemsChanged, list);
    propagate(list);
}

void Engine::swapItems(Setting& list, int first, int second) {
    const int count = static_cast<int>(list.items.size());
    if (first < 0 || second < 0 || first >= count || second >= count) {
        KV_THROW(ExceptionInvalidArgument, first, L"no such list item");
    }
    if (first == second) {
        return;
    }
    std::swap(list.items[first], list.items[second]);
    log(UndoSwap{&list, first, second});
    recordChange(instanceOf(list), DataModelIds::kItemsChanged, list);
    propagate(list);
}

void Engine::replaceItems(Setting& list, const std::vector<std::unique_ptr<Group>>& source) {
    std::vector<std::unique_ptr<Group>> old = std::move(list.items);
    list.items.clear();
    for (const auto& item : source) {
        list.items.push_back(cloneGroup(*item));
        list.items.back()->owner = &list;
    }
    log(UndoReplace{&list, std::move(old)});
    for (auto& item : list.items) {
        initItemConstraints(*item);
    }
    recordChange(instanceOf(list), DataModelIds::kItemsChanged, list);
    propagate(list);
}

CKString Engine::displayString(const FeatureDefinition& def, int value) const {
    for (const ValueDefinition& candidate : def.values) {
        if (candidate.id != value) {
            continue;
        }
        if (candidate.displayStringId != 0) {
            CKString loaded = text(candidate.displayStringId);
            if (!loaded.IsEmpty()) {
                return loaded;
            }
        }
        return candidate.displayString.empty() ? CKString(candidate.name) : CKString(candidate.displayString);
    }
    return {};
}

ValueId Engine::valueIdOf(const Setting& setting, int value) const {
    if (value >= DataModelIds::kFirstUserDefinedValue && !setting.value.text.empty() && setting.value.a == value) {
        return ValueId(value, CKString(setting.value.text));
    }
    for (const ValueDefinition& candidate : setting.def->values) {
        if (candidate.id == value) {
            return ValueId(value, displayString(*setting.def, value), candidate.name);
        }
    }
    return ValueId(value);
}

Scalar Engine::optionScalar(const Setting& setting, const ValueId& value) const {
    const FeatureDefinition& def = *setting.def;
    Scalar result = setting.value;
    result.text.clear();
    const int number = value.GetValueEnum();
    const auto defines = [&](int candidate) {
        return std::any_of(def.values.begin(), def.values.end(),
                           [candidate](const ValueDefinition& v) { return v.id == candidate; });
    };
    if (number == kNoValue || (number != 0 && defines(number))) {
        result.a = number;
        return result;
    }
    if (number == 0) {
        for (const ValueDefinition& candidate : def.values) {
            if (displayString(def, candidate.id) == value.GetDisplayString()) {
                result.a = candidate.id;
                return result;
            }
        }
    }
    if (def.supportsUserDefinedValues && !value.GetDisplayString().IsEmpty() &&
        (number == 0 || number >= DataModelIds::kFirstUserDefinedValue)) {
        result.a = number == 0 ? static_cast<int>(DataModelIds::kFirstUserDefinedValue) : number;
        result.text = value.GetDisplayString().str();
        return result;
    }
    KV_THROW(ExceptionInvalidFeatureValue, number,
             CKString("feature " + std::to_string(def.id) + " has no value " + std::to_string(number)) + L" " +
                 value.GetDisplayString());
}

// ---------------------------------------------------------------- capabilities

std::vector<Effects*> Engine::effectsFor(Setting& setting, const std::vector<ContextStep>& absolute) {
    std::vector<Effects*> found;
    if (instanceOf(setting) != DataModelIds::kCurrentSettings) {
        return found;
    }
    if (auto it = rootEffects_.find(keyOf(absolute)); it != rootEffects_.end()) {
        found.push_back(&it->second);
    }
    for (Group* group = setting.parent; group && group->owner; group = group->owner->parent) {
        if (group->owner->def->kind != FeatureKind::ListOfValues || group->effects.empty()) {
            continue;
        }
        if (auto it = group->effects.find(keyOf(stepsFrom(setting, group))); it != group->effects.end()) {
            found.push_back(&it->second);
        }
    }
    return found;
}

Engine::Flags Engine::flags(Setting& setting, int value) {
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
    const std::vector<ContextStep> absolute = stepsFrom(setting, nullptr);
    if (!staticStates_.empty()) {
        if (auto it = staticStates_.find(keyOf(absolute)); it != staticStates_.end()) {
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
            if (holder.value != value) {
                continue;
            }
            if (holder.hide) {
                result.hidden = true;
            } else {
                result.disabled = true;
                result.cleared = result.cleared || holder.clear;
            }
            if (result.messageId == 0) {
                result.messageId = holder.messageId;
            }
        }
    }
    return result;
}

InterpretedState Engine::featureState(Setting& setting) {
    const Flags state = flags(setting, -1);
    return InterpretedState(state.disabled, state.hidden, state.cleared, setting.def->required,
                            text(setting.def->infoMessageId), text(state.messageId));
}

InterpretedState Engine::valueState(Setting& setting, int value) {
    const Flags state = flags(setting, value);
    return InterpretedState(state.disabled, state.hidden, false, false, {}, text(state.messageId));
}

bool Engine::valueBlocked(Setting& setting, int value) {
    const Flags state = flags(setting, value);
    return state.disabled || state.hidden;
}

std::unique_ptr<CapabilitiesNode> Engine::capabilities(Setting& setting) {
    const FeatureDefinition& def = *setting.def;
    InterpretedState state = featureState(setting);
    switch (def.kind) {
    case FeatureKind::Option: {
        std::vector<OptionWithState> options;
        for (const ValueDefinition& value : def.values) {
            InterpretedState valueStateNow = valueState(setting, value.id);
            if (!valueStateNow.IsHidden()) {
                options.emplace_back(ValueId(value.id, displayString(def, value.id), value.name), valueStateNow);
            }
        }
        InterpretedState unspecified(def.required, false, false, false, {}, {});
        return std::make_unique<OptionCapability>(std::move(state), std::move(options), std::move(unspecified),
                                                  def.supportsUserDefinedValues);
    }
    case FeatureKind::Dimension:
        return std::make_unique<RangeOfDimensionCapability>(std::move(state),
                                                            dimensionOf(def.minimum, def.dimensionUnits),
                                                            dimensionOf(def.maximum, def.dimensionUnits));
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

void Engine::setStaticFeatureState(Setting& setting, bool disabled, bool hidden) {
    StaticState& state = staticStates_[keyOf(stepsFrom(setting, nullptr))];
    if (state.disabled == disabled && state.hidden == hidden) {
        return;
    }
    state.disabled = disabled;
    state.hidden = hidden;
    recordChange(DataModelIds::kIntegratedSourceData, DataModelIds::kCapabilitiesChanged, setting);
    propagate(setting);
}

void Engine::setStaticValueState(Setting& setting, int value, bool disabled, bool hidden) {
    StaticState& state = staticStates_[keyOf(stepsFrom(setting, nullptr))];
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
    recordChange(DataModelIds::kIntegratedSourceData, DataModelIds::kCapabilitiesChanged, setting);
    fixBlockedValue(setting);
    propagate(setting);
}

// ---------------------------------------------------------------- constraints

CompiledTest Engine::compileTest(const ConditionTest& test) const {
    CompiledTest compiled;
    compiled.path = normalize(test.feature.GetSteps());
    compiled.comparison = test.comparison;
    compiled.values = test.values;
    compiled.testsDisabled = test.testsDisabled;
    compiled.holdsWhenAbsent = test.options.holdsWhenFeatureAbsent;
    return compiled;
}

void Engine::addConstraint(const ConstraintMkIIDefinition& definition) {
    CompiledConstraint compiled;
    compiled.name = definition.GetName();
    for (const auto& clause : definition.GetCondition().GetClauses()) {
        std::vector<CompiledTest> tests;
        for (const ConditionTest& test : clause) {
            tests.push_back(compileTest(test));
        }
        compiled.anyOf.push_back(std::move(tests));
    }
    const ConditionTest& target = definition.GetTarget();
    compiled.target = normalize(target.feature.GetSteps());
    if (!target.testsDisabled) {
        for (long long value : target.values) {
            compiled.targetValues.push_back(static_cast<int>(value));
        }
    }
    const ConstraintMkIIOptions& options = definition.GetOptions();
    compiled.hide = options.hide;
    compiled.clear = options.clear;
    compiled.messageId = options.messageId;
    if (options.context) {
        compiled.contextList = normalize(options.context->GetList().GetSteps());
    }
    addCompiled(std::move(compiled));
}

int Engine::addCompiled(CompiledConstraint constraint) {
    const int index = static_cast<int>(constraints_.size());
    for (const auto& clause : constraint.anyOf) {
        for (const CompiledTest& test : clause) {
            for (const ContextStep& step : test.path) {
                std::vector<int>& readers = readers_[step.feature];
                if (readers.empty() || readers.back() != index) {
                    readers.push_back(index);
                }
            }
        }
    }
    if (constraint.contextList.empty()) {
        constraint.slot = static_cast<int>(rootHolds_.size());
        rootHolds_.push_back(0);
        constraints_.push_back(std::move(constraint));
        evaluate(index, *current_);
        return index;
    }
    std::vector<int>& perItem = itemConstraints_[keyOf(constraint.contextList)];
    constraint.slot = static_cast<int>(perItem.size());
    perItem.push_back(index);
    // Every list-of-values step, the context list included, names its items: readers of the list.
    std::vector<int>& listReaders = readers_[constraint.contextList.back().feature];
    if (listReaders.empty() || listReaders.back() != index) {
        listReaders.push_back(index);
    }
    const std::vector<ContextStep> listPath = constraint.contextList;
    constraints_.push_back(std::move(constraint));
    if (Setting* list = resolveIn(*current_, listPath); list && list->def->kind == FeatureKind::ListOfValues) {
        for (auto& item : list->items) {
            item->holds.resize(perItem.size(), 0);
            evaluate(index, *item);
        }
    }
    return index;
}

void Engine::evaluateAll() {
    for (int i = 0; i < static_cast<int>(constraints_.size()); ++i) {
        const CompiledConstraint& constraint = constraints_[i];
        if (constraint.contextList.empty()) {
            evaluate(i, *current_);
            continue;
        }
        if (Setting* list = resolveIn(*current_, constraint.contextList)) {
            for (auto& item : list->items) {
                evaluate(i, *item);
            }
        }
    }
}

bool Engine::testHolds(const CompiledTest& test, Group& base) {
    Setting* setting = resolveIn(base, test.path);
    if (!setting) {
        return test.holdsWhenAbsent;
    }
    if (test.testsDisabled) {
        return flags(*setting, -1).disabled;
    }
    if (test.comparison == DataModelIds::kIsSpecified) {
        return setting->value.specified;
    }
    if (test.comparison == DataModelIds::kIsNotSpecified) {
        return !setting->value.specified;
    }
    const long long value = setting->def->kind == FeatureKind::ListOfValues
                                ? static_cast<long long>(setting->items.size())
                                : setting->value.a;
    const bool listed = std::find(test.values.begin(), test.values.end(), value) != test.values.end();
    if (test.comparison == DataModelIds::kEqual) {
        return listed;
    }
    if (test.comparison == DataModelIds::kNotEqual) {
        return !listed;
    }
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

bool Engine::holds(const CompiledConstraint& constraint, Group& base) {
    return std::any_of(constraint.anyOf.begin(), constraint.anyOf.end(), [&](const auto& clause) {
        return std::all_of(clause.begin(), clause.end(),
                           [&](const CompiledTest& test) { return testHolds(test, base); });
    });
}

void Engine::evaluate(int index, Group& base) {
    const CompiledConstraint& constraint = constraints_[index];
    std::vector<char>& holdsOf = constraint.contextList.empty() ? rootHolds_ : base.holds;
    if (static_cast<int>(holdsOf.size()) <= constraint.slot) {
        holdsOf.resize(constraint.slot + 1, 0);
    }
    const char now = holds(constraint, base) ? 1 : 0;
    if (holdsOf[constraint.slot] == now) {
        return;
    }
    log(UndoHold{&holdsOf, constraint.slot, holdsOf[constraint.slot]});
    holdsOf[constraint.slot] = now;
    setEffects(index, base, now != 0);
}

void Engine::setEffects(int index, Group& base, bool on) {
    const CompiledConstraint& constraint = constraints_[index];
    Setting* target = resolveIn(base, constraint.target);
    Effects& effects = constraint.contextList.empty() ? rootEffects_[keyOf(constraint.target)]
                                                      : base.effects[keyOf(constraint.target)];
    std::vector<Holder> holders;
    const Holder pattern{index, -1, constraint.hide, constraint.clear, constraint.messageId};
    if (constraint.targetValues.empty()) {
        holders.push_back(pattern);
    }
    for (int value : constraint.targetValues) {
        holders.push_back(pattern);
        holders.back().value = value;
    }
    for (const Holder& holder : holders) {
        if (on) {
            effects.push_back(holder);
            log(UndoEffect{&effects, holder, effects.size() - 1, true, target});
            continue;
        }
        auto found = std::find(effects.begin(), effects.end(), holder);
        if (found == effects.end()) {
            continue;
        }
        const std::size_t position = static_cast<std::size_t>(found - effects.begin());
        effects.erase(found);
        log(UndoEffect{&effects, holder, position, false, target});
    }
    if (!target) {
        return;
    }
    recordChange(DataModelIds::kIntegratedSourceData, DataModelIds::kCapabilitiesChanged, *target);
    worklist_.push_back(target);
    if (on) {
        fixBlockedValue(*target);
    }
}

void Engine::initItemConstraints(Group& item) {
    if (instanceOf(*item.owner) != DataModelIds::kCurrentSettings) {
        return;
    }
    auto found = itemConstraints_.find(keyOf(stepsFrom(*item.owner, nullptr)));
    if (found == itemConstraints_.end()) {
        return;
    }
    item.holds.assign(found->second.size(), 0);
    item.effects.clear();
    for (int index : found->second) {
        evaluate(index, item);
    }
}

Group* Engine::itemFor(Setting& setting, const Setting& list) {
    for (Group* group = setting.parent; group && group->owner; group = group->owner->parent) {
        if (group->owner == &list) {
            return group;
        }
    }
    return nullptr;
}

void Engine::fixBlockedValue(Setting& setting) {
    const FeatureDefinition& def = *setting.def;
    if (def.kind != FeatureKind::Option || instanceOf(setting) != DataModelIds::kCurrentSettings) {
        return;
    }
    const int current = static_cast<int>(setting.value.a);
    if (current == kNoValue || current >= DataModelIds::kFirstUserDefinedValue || !valueBlocked(setting, current)) {
        return;
    }
    int replacement = def.required ? current : static_cast<int>(kNoValue);
    const int preferred = static_cast<int>(setting.defaultValue.a);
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
    value.a = replacement;
    value.text.clear();
    write(setting, std::move(value), false);
}

void Engine::propagate(Setting& changed) {
    if (instanceOf(changed) != DataModelIds::kCurrentSettings) {
        return;
    }
    worklist_.push_back(&changed);
    if (!propagating_) {
        runWorklist();
    }
}

void Engine::runWorklist() {
    propagating_ = true;
    struct Reset {
        Engine& engine;
        ~Reset() {
            engine.propagating_ = false;
            engine.worklist_.clear();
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
            if (constraint.contextList.empty()) {
                evaluate(index, *current_);
                continue;
            }
            Setting* list = resolveIn(*current_, constraint.contextList);
            if (!list || list->def->kind != FeatureKind::ListOfValues) {
                continue;
            }
            if (Group* item = itemFor(changed, *list)) {
                evaluate(index, *item);
            } else if (&changed == list) {
                for (auto& each : list->items) {
                    evaluate(index, *each);
                }
            }
        }
    }
}

// ---------------------------------------------------------------- transactions

void Engine::log(UndoEntry entry) {
    if (!marks_.empty()) {
        log_.push_back(std::move(entry));
    }
}

std::size_t Engine::beginTransaction() {
    marks_.push_back({log_.size(), pending_.size(), round_});
    return marks_.size();
}

void Engine::closeTransaction(std::size_t depth, bool commit) {
    if (marks_.empty() || depth != marks_.size()) {
        KV_THROW(ExceptionTransactionOrder, static_cast<long>(depth), L"transactions must close innermost first");
    }
    const Mark mark = marks_.back();
    marks_.pop_back();
    if (commit) {
        if (marks_.empty()) {
            log_.clear();
            deliveredUpTo_ = 0;
        }
        deliver();
        return;
    }
    if (mark.round != round_) {
        pending_.clear(); // everything pending was made inside this transaction
    } else {
        pending_.resize(mark.pendingSize);
    }
    for (std::size_t i = log_.size(); i > mark.logSize; --i) {
        undo(log_[i - 1], i - 1 < deliveredUpTo_);
    }
    log_.resize(mark.logSize);
    deliveredUpTo_ = std::min(deliveredUpTo_, mark.logSize);
    deliver();
}

void Engine::undo(UndoEntry& entry, bool notify) {
    const Setting* changed = nullptr;
    int kind = DataModelIds::kValueChanged;
    int instance = 0;
    std::visit(
        [&](auto& step) {
            using T = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<T, UndoScalar>) {
                step.setting->value = step.old;
                step.setting->defaultValue = step.oldDefault;
                changed = step.setting;
            } else if constexpr (std::is_same_v<T, UndoInsert>) {
                step.list->items.erase(step.list->items.begin() + step.index);
                changed = step.list;
                kind = DataModelIds::kItemsChanged;
            } else if constexpr (std::is_same_v<T, UndoRemove>) {
                step.list->items.insert(step.list->items.begin() + step.index, std::move(step.item));
                changed = step.list;
                kind = DataModelIds::kItemsChanged;
            } else if constexpr (std::is_same_v<T, UndoSwap>) {
                std::swap(step.list->items[step.first], step.list->items[step.second]);
                changed = step.list;
                kind = DataModelIds::kItemsChanged;
            } else if constexpr (std::is_same_v<T, UndoReplace>) {
                std::swap(step.list->items, step.old);
                changed = step.list;
                kind = DataModelIds::kItemsChanged;
            } else if constexpr (std::is_same_v<T, UndoHold>) {
                (*step.holds)[step.slot] = step.old;
            } else if constexpr (std::is_same_v<T, UndoEffect>) {
                Effects& effects = *step.effects;
                if (step.added) {
                    effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(step.position));
                } else {
                    effects.insert(effects.begin() + static_cast<std::ptrdiff_t>(step.position), step.holder);
                }
                changed = step.target;
                kind = DataModelIds::kCapabilitiesChanged;
                instance = DataModelIds::kIntegratedSourceData;
            }
        },
        entry);
    if (notify && changed) {
        recordChange(instance ? instance : instanceOf(*changed), kind, *changed);
    }
}

// ---------------------------------------------------------------- observers

void Engine::recordChange(int instance, int kind, const Setting& setting) {
    pending_.push_back({instance, kind, pathOf(setting)});
}

void Engine::recordPathChange(int instance, int kind, FeatureIdWithContext path) {
    pending_.push_back({instance, kind, std::move(path)});
}

std::uint32_t Engine::addRegistration(Registration registration) {
    auto [slot, added] =
        slotOfObserver_.try_emplace(registration.observer, static_cast<std::uint32_t>(observerSlots_.size()));
    if (added) {
        observerSlots_.push_back({});
    }
    registration.slot = slot->second;
    registration.alive = true;
    registration.sequence = ++sequence_;
    if (freeRegistrations_.empty()) {
        registrations_.push_back(std::move(registration));
        return static_cast<std::uint32_t>(registrations_.size() - 1);
    }
    const std::uint32_t index = freeRegistrations_.back();
    freeRegistrations_.pop_back();
    registration.generation = registrations_[index].generation + 1;
    registrations_[index] = std::move(registration);
    return index;
}

void Engine::removeRegistration(std::uint32_t index) {
    Registration& registration = registrations_[index];
    registration.alive = false;
    ++registration.generation;
    registration.observer = nullptr;
    freeRegistrations_.push_back(index);
}

void Engine::registerFeature(IObserver& observer, int instance, const FeatureIdWithContext& path, int priority,
                             int kind) {
    Registration registration;
    registration.observer = &observer;
    registration.instance = instance;
    registration.priority = priority;
    registration.kind = kind;
    registration.key = keyOf(normalize(path.GetSteps()));
    PathKey key = registration.key;
    featureIndex_[key].push_back(addRegistration(std::move(registration)));
}

void Engine::unregisterFeature(IObserver& observer, int instance, const FeatureIdWithContext& path) {
    auto found = featureIndex_.find(keyOf(normalize(path.GetSteps())));
    if (found == featureIndex_.end()) {
        return;
    }
    std::vector<std::uint32_t>& list = found->second;
    std::erase_if(list, [&](std::uint32_t index) {
        const Registration& registration = registrations_[index];
        if (registration.observer != &observer || registration.instance != instance) {
            return false;
        }
        removeRegistration(index);
        return true;
    });
}

void Engine::registerEvent(IObserver& observer, int event, int priority) {
    Registration registration;
    registration.observer = &observer;
    registration.priority = priority;
    registration.event = event;
    eventIndex_[event].push_back(addRegistration(std::move(registration)));
}

void Engine::unregisterEvent(IObserver& observer, int event) {
    auto found = eventIndex_.find(event);
    if (found == eventIndex_.end()) {
        return;
    }
    std::erase_if(found->second, [&](std::uint32_t index) {
        if (registrations_[index].observer != &observer) {
            return false;
        }
        removeRegistration(index);
        return true;
    });
}

void Engine::unregisterAll(IObserver& observer) {
    for (std::uint32_t index = 0; index < registrations_.size(); ++index) {
        Registration& registration = registrations_[index];
        if (!registration.alive || registration.observer != &observer) {
            continue;
        }
        if (registration.event != 0) {
            std::erase(eventIndex_[registration.event], index);
        } else {
            std::erase(featureIndex_[registration.key], index);
        }
        removeRegistration(index);
    }
}

void Engine::deliver() {
    if (delivering_) {
        return; // the running delivery picks the new changes up in its next round
    }
    delivering_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{delivering_};
    int rounds = 0;
    while (!pending_.empty()) {
        if (++rounds > kMaxDeliveryRounds) {
            pending_.clear();
            KV_THROW(ExceptionNotificationLoop, rounds, L"observers keep changing each other's features");
        }
        ++round_;
        deliveredUpTo_ = log_.size();
        std::vector<ChangeRecord> changes = std::move(pending_);
        pending_.clear();
        dispatch(std::move(changes));
    }
}

void Engine::dispatch(std::vector<ChangeRecord> changes) {
    if (changes.size() > 1) {
        std::unordered_set<std::string> seen;
        std::erase_if(changes, [&](const ChangeRecord& change) {
            std::string key = std::to_string(change.instance) + ':' + std::to_string(change.kind) + ':' +
                              keyOf(change.path.GetSteps());
            return !seen.insert(std::move(key)).second;
        });
    }
    // Group the matching registrations by observer without hashing or sorting the hits: every
    // observer has a dense slot, and a stamp tells whether it already has a recipient entry.
    struct Hit {
        std::uint32_t registration;
        std::uint32_t generation;
        std::uint32_t change;
        std::uint32_t recipient;
    };
    struct Recipient {
        IObserver* observer;
        int priority;
        std::uint64_t sequence;
        std::uint32_t begin = 0, count = 0;
    };
    std::vector<Hit> hits;
    std::vector<Recipient> recipients;
    ++dispatchStamp_;
    const auto collect = [&](const PathKey& key, std::uint32_t changeIndex) {
        auto found = featureIndex_.find(key);
        if (found == featureIndex_.end()) {
            return;
        }
        hits.reserve(hits.size() + found->second.size());
        for (std::uint32_t index : found->second) {
            const Registration& registration = registrations_[index];
            if (!registration.alive || !matches(registration, changes[changeIndex])) {
                continue;
            }
            ObserverSlot& slot = observerSlots_[registration.slot];
            if (slot.stamp != dispatchStamp_) {
                slot.stamp = dispatchStamp_;
                slot.recipient = static_cast<std::uint32_t>(recipients.size());
                recipients.push_back({registration.observer, registration.priority, registration.sequence});
            }
            Recipient& recipient = recipients[slot.recipient];
            if (std::tie(registration.priority, registration.sequence) <
                std::tie(recipient.priority, recipient.sequence)) {
                recipient.priority = registration.priority;
                recipient.sequence = registration.sequence;
            }
            ++recipient.count;
            hits.push_back({index, registration.generation, changeIndex, slot.recipient});
        }
    };
    for (std::uint32_t c = 0; c < changes.size(); ++c) {
        std::vector<ContextStep> prefix;
        for (const ContextStep& step : changes[c].path.GetSteps()) {
            prefix.push_back(step);
            collect(keyOf(prefix), c);
            if (step.item >= 0) { // registrations on the whole list see changes in its items
                prefix.back().item = ListOfValuesItemId::kNoItem;
                collect(keyOf(prefix), c);
                prefix.back().item = step.item;
            }
        }
    }
    if (hits.empty()) {
        return;
    }
    std::vector<FeatureChangeNotification> notes;
    notes.reserve(changes.size());
    for (const ChangeRecord& change : changes) {
        notes.emplace_back(static_cast<DataModelIds::SettingsEnum>(change.instance),
                           static_cast<DataModelIds::FeatureChangeEnum>(change.kind), change.path);
    }

    // Counting sort of the hits by recipient keeps each recipient's hits in change order.
    std::uint32_t offset = 0;
    for (Recipient& recipient : recipients) {
        recipient.begin = offset;
        offset += recipient.count;
        recipient.count = 0;
    }
    std::vector<Hit> grouped(hits.size());
    for (const Hit& hit : hits) {
        Recipient& recipient = recipients[hit.recipient];
        grouped[recipient.begin + recipient.count++] = hit;
    }
    const auto byPriority = [](const Recipient& a, const Recipient& b) {
        return std::tie(a.priority, a.sequence) < std::tie(b.priority, b.sequence);
    };
    if (!std::is_sorted(recipients.begin(), recipients.end(), byPriority)) {
        std::stable_sort(recipients.begin(), recipients.end(), byPriority);
    }

    NotificationBundle bundle;
    for (const Recipient& recipient : recipients) {
        bundle.Entries().clear();
        std::uint32_t lastChange = UINT32_MAX;
        for (std::uint32_t i = recipient.begin; i < recipient.begin + recipient.count; ++i) {
            const Hit& hit = grouped[i];
            const Registration& registration = registrations_[hit.registration];
            if (!registration.alive || registration.generation != hit.generation || hit.change == lastChange) {
                continue; // unregistered during this delivery, or a second registration for the change
            }
            bundle.Entries().push_back(&notes[hit.change]);
            lastChange = hit.change;
        }
        if (!bundle.Entries().empty()) {
            recipient.observer->ProcessNotification(bundle, 0);
        }
    }
}

void Engine::deliverEvent(const EventNotification& event) {
    auto found = eventIndex_.find(event.GetEventId().GetEventEnum());
    if (found == eventIndex_.end()) {
        return;
    }
    struct Target {
        std::uint32_t index;
        std::uint32_t generation;
        int priority;
        std::uint64_t sequence;
    };
    std::vector<Target> targets;
    for (std::uint32_t index : found->second) {
        const Registration& registration = registrations_[index];
        targets.push_back({index, registration.generation, registration.priority, registration.sequence});
    }
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        return std::tie(a.priority, a.sequence) < std::tie(b.priority, b.sequence);
    });
    for (const Target& target : targets) {
        const Registration& registration = registrations_[target.index];
        if (registration.alive && registration.generation == target.generation) {
            registration.observer->ProcessNotification(event, 0);
        }
    }
}

// ---------------------------------------------------------------- saved state

void Engine::saveBaseline() { baseline_ = cloneGroup(*current_); }

void Engine::restoreBaseline() {
    if (baseline_) {
        restoreGroup(*current_, *baseline_);
    }
}

void Engine::restoreGroup(Group& live, const Group& saved) {
    for (std::size_t i = 0; i < live.settings.size(); ++i) {
        Setting& setting = live.settings[i];
        const Setting& before = saved.settings[i];
        write(setting, before.value, false);
        if (setting.members) {
            restoreGroup(*setting.members, *before.members);
        }
        if (setting.def->kind != FeatureKind::ListOfValues) {
            continue;
        }
        if (setting.items.size() != before.items.size()) {
            replaceItems(setting, before.items);
            continue;
        }
        for (std::size_t j = 0; j < setting.items.size(); ++j) {
            restoreGroup(*setting.items[j], *before.items[j]);
        }
    }
}

} // namespace kvcore::detail
