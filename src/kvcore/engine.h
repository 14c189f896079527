// The data model's machinery behind FeatureServices and the reference types: the settings trees,
// constraint evaluation, the undo log of transactions and the delivery of notifications.
#pragma once

#include "kvcore/capabilitiesnode.h"
#include "kvcore/constraintmkiidefinition.h"
#include "kvcore/eventnotification.h"
#include "kvcore/featurechangenotification.h"
#include "kvcore/featureidwithcontext.h"
#include "kvcore/interpretedstate.h"
#include "kvcore/iobserver.h"
#include "kvcore/productcatalogue.h"
#include "kvcore/valueid.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace kvcore::detail {

// A normalized path packed into bytes: the key of registrations and constraint effects.
using PathKey = std::string;

// Every kind of value in one plain record (see Engine::initialValue for the field use per kind).
struct Scalar {
    long long a = 0;   // option value, integer, Boolean, dimension value, range start
    long long b = 0;   // range end, dimension units
    std::wstring text; // string value; user-defined option text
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

struct CompiledTest {
    std::vector<ContextStep> path;
    DataModelIds::tagComparisonEnum comparison = DataModelIds::kEqual;
    std::vector<long long> values;
    bool testsDisabled = false;
    bool holdsWhenAbsent = false;
};

struct CompiledConstraint {
    std::string name;
    std::vector<std::vector<CompiledTest>> anyOf;
    std::vector<ContextStep> target;
    std::vector<int> targetValues; // empty: the whole feature
    bool hide = false;
    bool clear = false;
    int messageId = 0;
    std::vector<ContextStep> contextList; // empty: evaluated once at the root
    int slot = 0;                         // index into holds (root or item)
};

struct ChangeRecord {
    int instance = 0;
    int kind = 0;
    FeatureIdWithContext path;
};

class Engine {
public:
    using StringLookup = std::function<CKString(int)>;

    // The engine points into the catalogue's definitions: the catalogue must outlive it.
    Engine(const ProductCatalogue& catalogue, StringLookup strings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- structure
    const FeatureDefinition* definition(int feature) const;
    int featureByName(const std::string& name) const; // 0 when unknown
    Group& root(int instance);
    Setting* resolve(int instance, const FeatureIdWithContext& path);
    Group* resolveGroup(int instance, const FeatureIdWithContext& path); // root, group or list item
    Setting& require(int instance, const FeatureIdWithContext& path);    // throws when absent
    FeatureIdWithContext pathOf(const Setting& setting) const;
    const FeatureDefinition& itemDefinition(const Setting& list) const;
    static int instanceOf(const Setting& setting);
    static bool isPlainItem(const Setting& setting); // the one value of a plain list item

    // --- values
    void write(Setting& setting, Scalar value, bool asDefault);
    int createItem(Setting& list);
    void deleteItem(Setting& list, int index);
    void swapItems(Setting& list, int first, int second);
    void replaceItems(Setting& list, const std::vector<std::unique_ptr<Group>>& source);
    // The option value a ValueId names for this feature; throws for a value it does not define.
    Scalar optionScalar(const Setting& setting, const ValueId& value) const;
    ValueId valueIdOf(const Setting& setting, int value) const;
    CKString displayString(const FeatureDefinition& def, int value) const;
    CKString text(int stringId) const { return stringId != 0 && strings_ ? strings_(stringId) : CKString(); }

    // --- capabilities
    std::unique_ptr<CapabilitiesNode> capabilities(Setting& setting);
    InterpretedState featureState(Setting& setting);
    InterpretedState valueState(Setting& setting, int value);
    bool valueBlocked(Setting& setting, int value);
    void setStaticFeatureState(Setting& setting, bool disabled, bool hidden);
    void setStaticValueState(Setting& setting, int value, bool disabled, bool hidden);

    // --- constraints
    void addConstraint(const ConstraintMkIIDefinition& definition);
    void evaluateAll(); // every constraint, e.g. after integration

    // --- transactions
    std::size_t beginTransaction();
    void closeTransaction(std::size_t depth, bool commit);
    std::size_t transactionDepth() const { return marks_.size(); }
    void deliver();

    // --- observers and events
    void registerFeature(IObserver& observer, int instance, const FeatureIdWithContext& path, int priority, int kind);
    void unregisterFeature(IObserver& observer, int instance, const FeatureIdWithContext& path);
    void registerEvent(IObserver& observer, int event, int priority);
    void unregisterEvent(IObserver& observer, int event);
    void unregisterAll(IObserver& observer);
    void deliverEvent(const EventNotification& event);
    void recordChange(int instance, int kind, const Setting& setting);
    void recordPathChange(int instance, int kind, FeatureIdWithContext path);

    // --- saved state (OK / Apply / Cancel)
    void saveBaseline();
    void restoreBaseline();

    // Runs a write outside any open transaction as a transaction of its own.
    template <class F>
    void asTransaction(F&& work) {
        std::size_t depth = beginTransaction();
        try {
            work();
        } catch (...) {
            closeTransaction(depth, false);
            throw;
        }
        closeTransaction(depth, true);
    }

    // A write joins the open transaction, or is a transaction of its own when none is open.
    template <class F>
    void change(F&& work) {
        if (transactionDepth() > 0) {
            work();
        } else {
            asTransaction(work);
        }
    }

private:
    struct UndoScalar {
        Setting* setting;
        Scalar old;
        Scalar oldDefault;
    };
    struct UndoInsert {
        Setting* list;
        int index;
    };
    struct UndoRemove {
        Setting* list;
        int index;
        std::unique_ptr<Group> item;
    };
    struct UndoSwap {
        Setting* list;
        int first;
        int second;
    };
    struct UndoReplace {
        Setting* list;
        std::vector<std::unique_ptr<Group>> old;
    };
    struct UndoHold {
        std::vector<char>* holds;
        int slot;
        char old;
    };
    struct UndoEffect {
        Effects* effects;
        Holder holder;
        std::size_t position;
        bool added;
        Setting* target;
    };
    using UndoEntry = std::variant<UndoScalar, UndoInsert, UndoRemove, UndoSwap, UndoReplace, UndoHold, UndoEffect>;
    struct Mark {
        std::size_t logSize;
        std::size_t pendingSize;
        std::uint64_t round;
    };

    struct Registration {
        IObserver* observer = nullptr;
        int instance = 0;
        int priority = 0;
        int kind = 0; // 0: every kind
        std::uint64_t sequence = 0;
        std::uint32_t generation = 0;
        bool alive = false;
        PathKey key;
        int event = 0;
        std::uint32_t slot = 0; // the observer's dense number
    };
    struct ObserverSlot {
        std::uint64_t stamp = 0;
        std::uint32_t recipient = 0;
    };

    // structure
    std::unique_ptr<Group> buildGroup(const std::vector<int>& features, int depth);
    std::unique_ptr<Group> makeItem(const Setting& list);
    static void relink(Group& group);
    static std::unique_ptr<Group> cloneGroup(const Group& source);
    Setting* resolveIn(Group& base, const std::vector<ContextStep>& steps);
    std::vector<ContextStep> normalize(const std::vector<ContextStep>& steps) const;
    PathKey keyOf(const std::vector<ContextStep>& normalized) const;
    std::vector<ContextStep> stepsFrom(const Setting& setting, const Group* stopAt) const;
    Scalar initialValue(const FeatureDefinition& def) const;

    // constraints
    CompiledTest compileTest(const ConditionTest& test) const;
    int addCompiled(CompiledConstraint constraint);
    bool holds(const CompiledConstraint& constraint, Group& base);
    bool testHolds(const CompiledTest& test, Group& base);
    struct Flags {
        bool disabled = false;
        bool hidden = false;
        bool cleared = false;
        int messageId = 0;
    };
    Flags flags(Setting& setting, int value); // value -1: the feature as a whole
    void evaluate(int constraint, Group& base);
    void setEffects(int constraint, Group& base, bool on);
    void initItemConstraints(Group& item);
    void propagate(Setting& changed);
    void runWorklist();
    void fixBlockedValue(Setting& setting);
    std::vector<Effects*> effectsFor(Setting& setting, const std::vector<ContextStep>& absolute);

    Group* itemFor(Setting& setting, const Setting& list);

    // undo and delivery
    void log(UndoEntry entry);
    void undo(UndoEntry& entry, bool notify);
    void dispatch(std::vector<ChangeRecord> changes);
    // Whether a registration wants a change: 23001 takes both instances; a kind of 0 takes all.
    static bool matches(const Registration& registration, const ChangeRecord& change) {
        const bool instanceMatches = registration.instance == DataModelIds::kRegisterCurrentSettings
                                         ? change.instance == DataModelIds::kCurrentSettings ||
                                               change.instance == DataModelIds::kIntegratedSourceData
                                         : registration.instance == change.instance;
        return instanceMatches && (registration.kind == 0 || registration.kind == change.kind);
    }
    std::uint32_t addRegistration(Registration registration);
    void removeRegistration(std::uint32_t index);
    void restoreGroup(Group& live, const Group& saved);

    StringLookup strings_;
    std::vector<const FeatureDefinition*> byNumber_;
    std::unordered_map<std::string, int> byName_;
    std::unordered_map<int, FeatureDefinition> itemDefinitions_; // plain list items, by list number
    std::vector<int> rootIndex_;
    std::unique_ptr<Group> current_;
    std::unique_ptr<Group> integrated_;
    std::unique_ptr<Group> baseline_;

    std::vector<CompiledConstraint> constraints_;
    std::vector<char> rootHolds_;
    std::unordered_map<PathKey, Effects> rootEffects_;
    std::unordered_map<int, std::vector<int>> readers_;             // feature -> constraints reading it
    std::unordered_map<PathKey, std::vector<int>> itemConstraints_; // list -> constraints per item
    // Capabilities written by data sources while integrating, by absolute path.
    struct StaticState {
        bool disabled = false;
        bool hidden = false;
        std::vector<int> disabledValues;
        std::vector<int> hiddenValues;
    };
    std::unordered_map<PathKey, StaticState> staticStates_;
    std::deque<Setting*> worklist_;
    bool propagating_ = false;

    std::vector<UndoEntry> log_;
    std::vector<Mark> marks_;
    std::vector<ChangeRecord> pending_;
    std::uint64_t round_ = 0;
    std::size_t deliveredUpTo_ = 0; // log entries below this were seen by observers
    bool delivering_ = false;

    std::vector<Registration> registrations_;
    std::vector<std::uint32_t> freeRegistrations_;
    std::unordered_map<PathKey, std::vector<std::uint32_t>> featureIndex_;
    std::unordered_map<int, std::vector<std::uint32_t>> eventIndex_;
    std::uint64_t sequence_ = 0;
    std::unordered_map<IObserver*, std::uint32_t> slotOfObserver_;
    std::vector<ObserverSlot> observerSlots_;
    std::uint64_t dispatchStamp_ = 0;
};

} // namespace kvcore::detail
