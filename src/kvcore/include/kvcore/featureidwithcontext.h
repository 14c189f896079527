// Where a feature lives: the chain of features from the root down to it. A feature inside a
// group is addressed by the group, then the feature (186 in 197 is {197, 186}); a feature inside
// a list item names the list, the item (0 when not given) and the feature ({202, 203 item 0, 65}).
// A path ending at a list of values names the list itself, or with an item id one plain item.
#pragma once

#include "kvcore/datamodelids.h"
#include "kvcore/featureid.h"

#include <initializer_list>
#include <string>
#include <vector>

// Which item of a list of values a context step refers to.
class ListOfValuesItemId {
public:
    static constexpr int kNoItem = -1;
    constexpr ListOfValuesItemId() = default;
    constexpr explicit ListOfValuesItemId(int index) : index_(index) {}
    constexpr int GetIndex() const { return index_; }
    constexpr bool IsItem() const { return index_ >= 0; }
    friend constexpr bool operator==(ListOfValuesItemId, ListOfValuesItemId) = default;

private:
    int index_ = kNoItem;
};

struct ContextStep {
    int feature = DataModelIds::kRootFeature;
    int item = ListOfValuesItemId::kNoItem;
    friend bool operator==(const ContextStep&, const ContextStep&) = default;
};

class FeatureIdWithContext {
public:
    FeatureIdWithContext() = default;
    FeatureIdWithContext(FeatureId feature) { PushFeature(feature); }                               // NOLINT
    FeatureIdWithContext(DataModelIds::tagFeatureEnum feature) { PushFeature(FeatureId(feature)); } // NOLINT
    explicit FeatureIdWithContext(std::initializer_list<int> features);
    static FeatureIdWithContext FromSteps(std::vector<ContextStep> steps);

    // Descends one level: the given feature inside the current one (inside the given item when the
    // current feature is a list of values). Pushing the root feature 1 changes nothing.
    FeatureIdWithContext& PushFeature(FeatureId feature, ListOfValuesItemId item = {});
    // Chooses the item of the innermost list step.
    FeatureIdWithContext& SetItem(ListOfValuesItemId item);
    // This context followed by every step of the other one.
    FeatureIdWithContext Append(const FeatureIdWithContext& inner) const;

    // The innermost feature (the root feature 1 for an empty context).
    FeatureId GetFeatureId() const;
    DataModelIds::tagFeatureEnum GetSetting() const { return GetFeatureId().GetFeatureEnum(); }
    ListOfValuesItemId GetItemId() const;
    bool IsRoot() const { return steps_.empty(); }

    const std::vector<ContextStep>& GetSteps() const { return steps_; }
    std::string ToString() const; // "202/203[0]/65", for messages

    friend bool operator==(const FeatureIdWithContext&, const FeatureIdWithContext&) = default;

private:
    std::vector<ContextStep> steps_;
};

// Notifications name the changed setting with the same type.
using SettingIdWithContext = FeatureIdWithContext;
