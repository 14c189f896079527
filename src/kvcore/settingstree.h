// The settings trees of one data model: the current settings (23002), the integrated source data
// (23004) and the saved state, built from the catalogue; how paths find settings in them; and the
// value records with their names. Nothing here logs, notifies or evaluates constraints.
#pragma once

#include "kvcore/featureidwithcontext.h"
#include "kvcore/productcatalogue.h"
#include "kvcore/valueid.h"
#include "kvutil/dimension.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvcore::detail {

// A normalized path packed into bytes: the key of registrations and constraint effects.
using PathKey = std::string;

// Every kind of value in one plain record; each kind uses only some fields.
struct Scalar {
    long long number = 0;   // option value, integer, Boolean 0 / 1, length in micrometres, range start
    long long rangeEnd = 0; // range end
    std::wstring text;      // string value; user-defined option text
    std::vector<unsigned char> bytes;
    bool specified = true;
    friend bool operator==(const Scalar&, const Scalar&) = default;
};

struct Group;

struct Setting {
    const FeatureDefinition* def = nullptr;
    Scalar value;
    Scalar defaultValue;
    std::unique_ptr<Group> members;            // ListOfFeatures
    std::vector<std::unique_ptr<Group>> items; // ListOfValues
    Group* parent = nullptr;
};

// A constraint that currently disables or hides a target (value -1: the whole feature).
struct Holder {
    int constraint = 0;
    int value = -1;
    bool hide = false;
    bool clear = false;
    int messageId = 0;
    friend bool operator==(const Holder&, const Holder&) = default;
};

using Effects = std::vector<Holder>;

struct Group {
    std::vector<Setting> settings;                // never resized after construction: pointers stay valid
    Setting* owner = nullptr;                     // the group or list feature holding this group; null at a root
    int instance = 0;                             // roots: the settings instance
    const std::vector<int>* denseIndex = nullptr; // roots: feature number -> slot
    // Inside list items: state of the constraints that apply per item.
    std::vector<char> holds;
    std::unordered_map<PathKey, Effects> effects; // keyed by item-relative path

    Setting* find(int feature);
};

// Lengths are kept as whole micrometres, whatever units the product gives them in.
long long toMicrometres(const Dimension& length);
Dimension lengthIn(long long value, int units); // a catalogue number in its units (0: micrometres)
Dimension fromMicrometres(long long micrometres, int units);

class SettingsTree {
public:
    using StringLookup = std::function<CKString(int)>;

    // The tree points into the catalogue's definitions: the catalogue must outlive it.
    SettingsTree(const ProductCatalogue& catalogue, StringLookup strings);
    ~SettingsTree();
    SettingsTree(const SettingsTree&) = delete;
    SettingsTree& operator=(const SettingsTree&) = delete;

    // --- structure
    const FeatureDefinition* definition(int feature) const {
        return feature < 0 || feature >= static_cast<int>(byNumber_.size()) ? nullptr : byNumber_[feature];
    }
    int featureByName(const std::string& name) const; // 0 when unknown
    Group& root(int instance) { return instance == DataModelIds::kIntegratedSourceData ? *integrated_ : *current_; }
    Group& current() { return *current_; }
    Setting* resolve(int instance, const FeatureIdWithContext& path);
    Setting* resolveIn(Group& base, const std::vector<ContextStep>& steps);
    Group* resolveGroup(int instance, const FeatureIdWithContext& path); // root, group or list item
    Setting& require(int instance, const FeatureIdWithContext& path);    // throws when absent
    FeatureIdWithContext pathOf(const Setting& setting) const;
    // The path from the group (null: the root) down to the setting.
    std::vector<ContextStep> stepsFrom(const Setting& setting, const Group* stopAt) const;
    std::vector<ContextStep> normalize(const std::vector<ContextStep>& steps) const;
    static PathKey keyOf(const std::vector<ContextStep>& normalized);
    const FeatureDefinition& itemDefinition(const Setting& list) const { return itemDefinitions_.at(list.def->id); }
    static int instanceOf(const Setting& setting);
    static bool isPlainItem(const Setting& setting);              // the one value of a plain list item
    static Group* itemFor(Setting& setting, const Setting& list); // the item of the list holding the setting

    std::unique_ptr<Group> makeItem(const Setting& list);
    static std::unique_ptr<Group> cloneGroup(const Group& source);

    // --- values
    // The option value a ValueId names for this feature; throws for a value it does not define.
    Scalar optionScalar(const Setting& setting, const ValueId& value) const;
    ValueId valueIdOf(const Setting& setting, int value) const;
    CKString displayString(const FeatureDefinition& def, int value) const;
    CKString text(int stringId) const { return stringId != 0 && strings_ ? strings_(stringId) : CKString(); }

    // --- saved state (OK / Apply / Cancel)
    void saveBaseline() { baseline_ = cloneGroup(*current_); }
    const Group* baseline() const { return baseline_.get(); }

private:
    std::unique_ptr<Group> buildGroup(const std::vector<int>& features, int depth);
    static void relink(Group& group);
    static Scalar initialValue(const FeatureDefinition& def);

    StringLookup strings_;
    std::vector<const FeatureDefinition*> byNumber_;
    std::unordered_map<std::string, int> byName_;
    std::unordered_map<int, FeatureDefinition> itemDefinitions_; // plain list items, by list number
    std::vector<int> rootIndex_;
    std::unique_ptr<Group> current_;
    std::unique_ptr<Group> integrated_;
    std::unique_ptr<Group> baseline_;
};

} // namespace kvcore::detail
