/*
 * Builds and navigates the in-memory settings tree of a product catalogue: two roots built alike,
 * one for current settings and one for integrated source data, each a Group of Settings whose
 * members and list items are nested Groups. Every Setting points back to its parent Group, and
 * each nested Group to its owning Setting; relink sets these pointers once a group's settings are
 * placed, and they stay valid only while those settings vectors don't grow. Paths are ContextStep
 * lists: normalize fills in item indices, resolveIn walks them down the tree and stepsFrom
 * rebuilds them by walking up. The value helpers turn option values into display text and into
 * stored Scalars.
 */
#include "settingstree.h"

#include "kvcore/datamodelexception.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace kvcore::detail {

namespace {

// Without this limit, a group that names itself as a member would recurse without end in
// buildGroup.
constexpr int kMaxNesting = 16; // groups inside groups; deeper means a cycle

bool isList(const FeatureDefinition* def) { return def && def->kind == FeatureKind::ListOfValues; }

} // namespace

// Rounds to whole micrometres, half away from zero: 2.5 µm is stored as 3.
long long toMicrometres(const Dimension& length) { return std::llround(length.GetValue(Dimension::kMicrometers)); }

// Undefined units are read as micrometres.
Dimension lengthIn(long long value, int units) {
    return Dimension(static_cast<double>(value), units == Dimension::kUnitsUndefined
                                                     ? Dimension::kMicrometers
                                                     : static_cast<Dimension::UnitsEnum>(units));
}

// The stored micrometre count is taken as the length, then its units are switched when given.
Dimension fromMicrometres(long long micrometres, int units) {
    Dimension length(static_cast<double>(micrometres), Dimension::kMicrometers);
    if (units != Dimension::kUnitsUndefined) {
        length.SetUnits(static_cast<Dimension::UnitsEnum>(units));
    }
    return length;
}

// Root groups have a dense index from feature id to slot, where -1 means absent and ids outside
// the table give null. Nested groups fall back to a linear scan that returns the first matching
// setting.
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

SettingsTree::SettingsTree(const ProductCatalogue& catalogue, StringLookup strings) : strings_(std::move(strings)) {
    // The id tables are sized to the highest feature id plus one.
    int highest = 0;
    for (const FeatureDefinition& def : catalogue.features) {
        highest = std::max(highest, def.id);
    }
    byNumber_.assign(highest + 1, nullptr);
    std::set<int> itemFeatures;
    for (const FeatureDefinition& def : catalogue.features) {
        // Negative ids are skipped, and for a repeated id the first definition wins, both in
        // byNumber_ and, through emplace, in byName_.
        if (def.id < 0 || byNumber_[def.id]) {
            continue;
        }
        byNumber_[def.id] = &def;
        byName_.emplace(def.name, def.id);
        if (def.kind != FeatureKind::ListOfValues) {
            continue;
        }
        // Features named as members of a list of values live only inside its items, so they are
        // kept out of the root.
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
    // Roots are placed in ascending feature id order; rootIndex_ maps each id to its slot for
    // Group::find.
    for (const FeatureDefinition* def : byNumber_) {
        if (!def || itemFeatures.count(def->id)) {
            continue;
        }
        rootIndex_[def->id] = static_cast<int>(rootFeatures.size());
        rootFeatures.push_back(def->id);
    }
    // Both roots come from the same features and defaults and share rootIndex_; only the instance
    // each carries differs.
    current_ = buildGroup(rootFeatures, 0);
    current_->instance = DataModelIds::kCurrentSettings;
    current_->denseIndex = &rootIndex_;
    integrated_ = buildGroup(rootFeatures, 0);
    integrated_->instance = DataModelIds::kIntegratedSourceData;
    integrated_->denseIndex = &rootIndex_;
}

SettingsTree::~SettingsTree() = default;

int SettingsTree::featureByName(const std::string& name) const {
    auto found = byName_.find(name);
    return found == byName_.end() ? 0 : found->second;
}

// List features carry nothing in the scalar. A dimension default is converted from its units to
// micrometres, so a default of 5 with undefined units stays 5 µm.
Scalar SettingsTree::initialValue(const FeatureDefinition& def) {
    Scalar value;
    value.specified = def.specified;
    switch (def.kind) {
    case FeatureKind::Option: value.number = def.defaultValue; break;
    case FeatureKind::Boolean: value.number = def.defaultBool ? 1 : 0; break;
    case FeatureKind::Integer: value.number = def.defaultInteger; break;
    case FeatureKind::Range:
        value.number = def.defaultInteger;
        value.rangeEnd = def.defaultRangeTo;
        break;
    case FeatureKind::Dimension: value.number = toMicrometres(lengthIn(def.defaultInteger, def.dimensionUnits)); break;
    case FeatureKind::String: value.text = def.defaultString; break;
    case FeatureKind::Bytes: value.bytes = def.defaultBytes; break;
    case FeatureKind::ListOfFeatures:
    case FeatureKind::ListOfValues: break;
    }
    return value;
}

// Depth counts nesting from the root at 0; an unknown member id or nesting beyond kMaxNesting
// throws instead of building a partial group.
std::unique_ptr<Group> SettingsTree::buildGroup(const std::vector<int>& features, int depth) {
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
        // Value and default start out equal.
        setting.value = setting.defaultValue = initialValue(*def);
        if (def->kind == FeatureKind::ListOfFeatures) {
            setting.members = buildGroup(def->memberFeatures, depth + 1);
        }
        group->settings.push_back(std::move(setting));
        // The setting was moved into the vector, so its items are added through the placed copy.
        Setting& placed = group->settings.back();
        if (def->kind == FeatureKind::ListOfValues) {
            // Structured items are built one level deeper, so they are refused here when that
            // level would pass the limit.
            if (!def->memberFeatures.empty() && def->defaultItemCount > 0 && depth + 1 > kMaxNesting) {
                KV_THROW(ExceptionInvalidArgument, feature, L"list items nest too deeply");
            }
            // A list of values starts with defaultItemCount items: single plain settings when it
            // has no members, otherwise one member group per item.
            for (int i = 0; i < def->defaultItemCount; ++i) {
                placed.items.push_back(def->memberFeatures.empty() ? makeItem(placed)
                                                                   : buildGroup(def->memberFeatures, depth + 1));
            }
        }
    }
    // Parent and owner pointers are set only after all pushes, so they point at the settings'
    // final places.
    relink(*group);
    return group;
}

// Items with members are built at depth 1 whatever the caller's depth. A plain item is a group
// holding one setting of the list's item definition.
std::unique_ptr<Group> SettingsTree::makeItem(const Setting& list) {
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

void SettingsTree::relink(Group& group) {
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

// Deep copy of values, members and items. relink makes the copy's back pointers point into the
// copy rather than into source.
std::unique_ptr<Group> SettingsTree::cloneGroup(const Group& source) {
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

// True for the lone setting inside an item of a list of values that has no member features.
bool SettingsTree::isPlainItem(const Setting& setting) {
    const Setting* owner = setting.parent ? setting.parent->owner : nullptr;
    return owner && owner->def->kind == FeatureKind::ListOfValues && owner->def->memberFeatures.empty();
}

// Climbs owners up to a root group, whose instance the constructor sets; nested groups don't carry
// the instance themselves.
int SettingsTree::instanceOf(const Setting& setting) {
    const Group* group = setting.parent;
    while (group->owner) {
        group = group->owner->parent;
    }
    return group->instance;
}

// A step on a feature that isn't a list of values gets kNoItem. A list step before the last with a
// negative item becomes item 0, which is also the item resolveIn and resolveGroup take; a negative
// item on the last step is kept and means the list itself.
std::vector<ContextStep> SettingsTree::normalize(const std::vector<ContextStep>& steps) const {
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

// The key is the raw bytes of each step laid end to end, so paths should be normalized before
// keying so that equal paths give equal keys.
PathKey SettingsTree::keyOf(const std::vector<ContextStep>& normalized) {
    PathKey key(normalized.size() * sizeof(ContextStep), '\0');
    for (std::size_t i = 0; i < normalized.size(); ++i) {
        std::memcpy(key.data() + i * sizeof(ContextStep), &normalized[i], sizeof(ContextStep));
    }
    return key;
}

// For steps {(L, 2), (F, none)}, with L a list of values with members, the walk enters item 2 of L
// and returns F found there. A last list step with an item index returns that item's plain
// setting, or null when the item is a member group.
Setting* SettingsTree::resolveIn(Group& base, const std::vector<ContextStep>& steps) {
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
        // Scalar features can only be the last step; anything after them gives null.
        default: return last ? setting : nullptr;
        }
    }
    return nullptr;
}

// The root path names no setting, so it gives null.
Setting* SettingsTree::resolve(int instance, const FeatureIdWithContext& path) {
    if (path.IsRoot()) {
        return nullptr;
    }
    return resolveIn(root(instance), path.GetSteps());
}

// Every step must be a group feature, where a negative item means item 0; an empty path gives the
// root itself.
Group* SettingsTree::resolveGroup(int instance, const FeatureIdWithContext& path) {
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

// Throws ExceptionFeatureNotSupported, with the path's setting id as code, when the path names no
// setting.
Setting& SettingsTree::require(int instance, const FeatureIdWithContext& path) {
    Setting* setting = resolve(instance, path);
    if (!setting) {
        KV_THROW(ExceptionFeatureNotSupported, path.GetSetting(),
                 CKString("the product has no feature " + path.ToString()));
    }
    return *setting;
}

// Steps are collected from the setting upward and reversed at the end. A plain item adds no step
// of its own, because its list's step carries the item index. The walk stops at stopAt or at a
// root.
std::vector<ContextStep> SettingsTree::stepsFrom(const Setting& setting, const Group* stopAt) const {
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
            // The step carries the group's position among the owner's items; a list of features
            // owner keeps kNoItem.
            item = static_cast<int>(found - owner->items.begin());
        }
        out.push_back({owner->def->id, item});
        group = owner->parent;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Returns the item group of list that holds setting at any depth, or null when setting isn't
// inside list.
Group* SettingsTree::itemFor(Setting& setting, const Setting& list) {
    for (Group* group = setting.parent; group && group->owner; group = group->owner->parent) {
        if (group->owner == &list) {
            return group;
        }
    }
    return nullptr;
}

FeatureIdWithContext SettingsTree::pathOf(const Setting& setting) const {
    return FeatureIdWithContext::FromSteps(stepsFrom(setting, nullptr));
}
// ---------------------------------------------------------------- values

CKString SettingsTree::displayString(const FeatureDefinition& def, int value) const {
    // Prefers the string table's text for the value, then its literal display string, then its
    // name; a value not defined by the feature gives empty text.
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

// A user-defined number returns the setting's stored text only when that number is the one stored;
// a defined value also gets its display string and name.
ValueId SettingsTree::valueIdOf(const Setting& setting, int value) const {
    if (value >= DataModelIds::kFirstUserDefinedValue && !setting.value.text.empty() && setting.value.number == value) {
        return ValueId(value, CKString(setting.value.text));
    }
    for (const ValueDefinition& candidate : setting.def->values) {
        if (candidate.id == value) {
            return ValueId(value, displayString(*setting.def, value), candidate.name);
        }
    }
    return ValueId(value);
}

// Accepts kNoValue or a nonzero defined id as is. Number 0 is matched by display string.
// Otherwise, where the feature allows user values, text with number 0 becomes
// kFirstUserDefinedValue plus that text, and a number at or above it keeps its number. Anything
// else throws. Stored text is cleared unless a user value is set.
Scalar SettingsTree::optionScalar(const Setting& setting, const ValueId& value) const {
    const FeatureDefinition& def = *setting.def;
    Scalar result = setting.value;
    result.text.clear();
    const int number = value.GetValueEnum();
    const auto defines = [&](int candidate) {
        return std::any_of(def.values.begin(), def.values.end(),
                           [candidate](const ValueDefinition& v) { return v.id == candidate; });
    };
    if (number == kNoValue || (number != 0 && defines(number))) {
        result.number = number;
        return result;
    }
    if (number == 0) {
        for (const ValueDefinition& candidate : def.values) {
            if (displayString(def, candidate.id) == value.GetDisplayString()) {
                result.number = candidate.id;
                return result;
            }
        }
    }
    if (def.supportsUserDefinedValues && !value.GetDisplayString().IsEmpty() &&
        (number == 0 || number >= DataModelIds::kFirstUserDefinedValue)) {
        result.number = number == 0 ? static_cast<int>(DataModelIds::kFirstUserDefinedValue) : number;
        result.text = value.GetDisplayString().str();
        return result;
    }
    KV_THROW(ExceptionInvalidFeatureValue, number,
             CKString("feature " + std::to_string(def.id) + " has no value " + std::to_string(number)) + L" " +
                 value.GetDisplayString());
}

} // namespace kvcore::detail
