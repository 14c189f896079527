// The product line's UI constraint rules, as data: groups of rules common to every product,
// per flavour and per product model. UIDataSource adds them while the data model integrates.
#pragma once

#include "guidll/uidescriptionrecords.h"

#include <span>
#include <string_view>

// While `when` has one of its values, the target's values are disabled (hidden with `hide`);
// a target without values is disabled as a whole. With a context list, the rule applies inside
// every item of that list of values and both paths are taken relative to the item.
struct UIConstraintRule {
    const char* name = "";
    UIFeaturePath whenPath{};
    std::int32_t whenFeature = 1;
    long long whenValues[4]{};
    UIFeaturePath targetPath{};
    std::int32_t targetFeature = 1;
    int targetValues[6]{}; // 0 ends the list; none: the whole feature
    int message = 0;       // string id of the reason
    bool hide = false;
    std::int32_t contextList = 0; // list of values whose items the rule applies in; 0: none
};

struct UIConstraintGroup {
    const char* name;
    std::span<const UIConstraintRule> rules;
};

namespace UIConstraintGroups {

// Rules of every product.
std::span<const UIConstraintGroup> Common();
// The flavour's own groups, in the order they are added (empty for an unknown flavour).
std::span<const UIConstraintGroup> ForFlavour(int flavour);
// Flavours 8431, 8432 and 8434 add the group of the product model (by its four-letter unique
// identifier); null when the flavour does not dispatch or the model has no group.
const UIConstraintGroup* ForModel(int flavour, std::wstring_view uniqueId);

} // namespace UIConstraintGroups
