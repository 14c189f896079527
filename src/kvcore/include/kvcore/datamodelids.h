// The data model's numeric enumerations. Callers name features, values, settings instances,
// observer priorities, change kinds and events by these numbers; the enumerators below are the
// ones with a fixed meaning inside the engine.
#pragma once

namespace DataModelIds {

// Feature numbers come from the product catalogue. Feature 1 is the root context (the settings
// as a whole); it is never a setting itself.
enum tagFeatureEnum : int { kRootFeature = 1 };

// Value numbers come from the product catalogue. Options that accept user-defined values number
// those values from kFirstUserDefinedValue up.
enum tagValueEnum : int { kNoValue = 5001, kFirstUserDefinedValue = 11067 };

enum SettingsEnum : int {
    kRegisterCurrentSettings = 23001, // registration only: value and capability changes alike
    kCurrentSettings = 23002,         // value changes of the current settings (values put back by a
                                      // rollback or a Cancel are value changes too)
    kIntegratedSourceData = 23004,    // capability changes, and changes of the integrated source data
};

// Observers of one change are called in ascending order of priority; equal priorities in the
// order they registered. Handlers (26007) therefore see a change before molecules and the data
// source (26018), and those before pages and event listeners (26023).
enum ObserverPriorityEnum : int {
    kPriorityFirst = 26002,          // ahead of every handler
    kPriorityBeforeHandlers = 26006, // a handler whose result the common handlers read (pad printing)
    kPriorityHandler = 26007,        // most handlers
    kPriorityAfterHandlers = 26011,  // sees a change once the common handlers have acted on it
    kPriorityMolecule = 26018,       // molecules and the UI data source
    kPriorityPage = 26023,           // pages, and event registrations
};

enum FeatureChangeEnum : int {
    kCapabilitiesChanged = 22002, // the feature's capabilities (disabled, hidden, messages) changed
    kValueChanged = 22003,        // the value (or the specified mark with it) changed
    kSpecifiedChanged = 22004,    // only the specified mark changed
    kItemsChanged = 22006,        // list items were created, deleted, swapped or replaced
    kDefaultChanged = 22007,      // the value was written as the feature's new default (integration)
    kSettingsReplaced = 22010,    // the whole settings were replaced; reported on feature 2
};

// The kind of a feature as a reference to it reports it (FeatureRef::GetFeatureKind); summary
// generators choose their line writer by this number. The numbers are fixed: never renumber.
enum FeatureKindEnum : int {
    kKindAbsent = 0, // the product has no such feature
    kKindListOfFeatures = 1,
    kKindListOfValues = 2,
    kKindOption = 3,
    kKindInteger = 4,
    kKindBoolean = 5,
    kKindString = 6,
    kKindBytes = 7,
    kKindRange = 8,
    kKindDimension = 10,
};

enum EventEnum : int {
    kEventGeneric = 21001,
    kEventOk = 21002,     // the current settings become the saved state
    kEventCancel = 21003, // the current settings go back to the saved state
    kEventApply = 21004,  // the current settings become the saved state
};

enum tagComparisonEnum : int {
    kEqual = 0,
    kNotEqual,
    kLess,
    kLessOrEqual,
    kGreater,
    kGreaterOrEqual,
    kIsSpecified,
    kIsNotSpecified,
};

} // namespace DataModelIds
