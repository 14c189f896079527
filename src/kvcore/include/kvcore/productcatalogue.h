// The plain description of a printer product, as read from its product directory.
//
// This is the contract between the product loader (which fills it and validates it) and the
// data-model engine (which builds the live settings from it). It holds data only: no behaviour,
// no references into the engine. Fields may be added; keep them plain and documented.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kvcore {

// Where a definition came from, so that later checks can name the file and line too.
struct SourceLocation {
    std::string file;
    int line = 0;
};

enum class FeatureKind {
    Option, // one value out of a list of named values
    Boolean,
    Integer,
    String,
    Bytes,
    Dimension,      // a length with units
    Range,          // a pair of integers (from, to)
    ListOfFeatures, // a group of features (e.g. a per-destination group)
    ListOfValues,   // a list of items, each item holding the features named in itemFeatures
};

constexpr int kNoValue = 5001; // the value enum meaning "no value"

struct ValueDefinition {
    int id = 0;                 // value enum number
    std::string name;           // symbolic name, unique within the feature
    int displayStringId = 0;    // string-table id of the text shown, 0 when displayString is used
    std::wstring displayString; // literal text shown when there is no string id
    bool hidden = false;        // capability: never offered
    bool disabled = false;      // capability: offered greyed
};

struct FeatureDefinition {
    int id = 0;       // feature enum number
    std::string name; // symbolic name, unique in the product
    FeatureKind kind = FeatureKind::Option;

    // Option
    std::vector<ValueDefinition> values;
    int defaultValue = kNoValue;
    bool supportsUserDefinedValues = false;

    // Boolean
    bool defaultBool = false;

    // Integer, Range and Dimension (Dimension values are in units of dimensionUnits)
    long long minimum = 0;
    long long maximum = 0;
    long long step = 1;
    long long defaultInteger = 0;
    long long defaultRangeTo = 0; // Range: the default is (defaultInteger, defaultRangeTo)
    int dimensionUnits = 0;       // Dimension::UnitsEnum number

    // String
    std::wstring defaultString;
    int minimumCharacters = 0;
    int maximumCharacters = 255;
    std::wstring supportedCharacters; // empty: any character

    // Bytes
    std::vector<unsigned char> defaultBytes;

    // ListOfFeatures: the member features. ListOfValues: the features each item holds.
    std::vector<int> memberFeatures;
    int defaultItemCount = 0; // ListOfValues: items present by default

    // Capabilities of the feature as a whole
    bool disabled = false;
    bool hidden = false;
    bool required = false;
    bool readOnly = false; // shown with its value, never changed by the user
    int infoMessageId = 0; // string id of the information message, 0 when none
    bool specified = true; // whether the default counts as specified

    SourceLocation where;
};

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, IsSpecified, IsNotSpecified };

// One test on one feature. A feature inside list items is named by its path of features from the
// outermost list down (e.g. {477, 210, 168}); a plain feature has a path of one.
struct ConditionTerm {
    std::vector<int> featurePath;
    Comparison comparison = Comparison::Equal;
    std::vector<long long> values; // value enums, integers or Boolean 0/1; several values: any of them
};

// Clear: disable, and the target shows no value (a cleared control) while the rule holds.
enum class ConstraintEffect { Disable, Hide, Clear };

// "When any of the clauses holds (each clause: all of its terms hold), disable, hide or clear the
// target."
struct ConstraintDefinition {
    std::string name;
    std::vector<int> targetPath;   // the constrained feature (path as in ConditionTerm)
    std::vector<int> targetValues; // value enums to constrain; empty: the whole feature
    ConstraintEffect effect = ConstraintEffect::Disable;
    int messageId = 0; // string id of the constraint message shown to the user
    std::vector<std::vector<ConditionTerm>> anyOf;
    SourceLocation where;
};

struct ProductFacts {
    std::string modelName;
    std::string uniqueId;
    std::string controllerFamily;
    int uiFlavour = 0;                            // product UI flavour (feature 285's value)
    std::map<std::string, std::string> namedInfo; // GetInfo by name, e.g. "KBDS_SUPPORT"
    std::map<int, std::string> numberedInfo;      // GetInfo by number
    std::map<int, std::filesystem::path> files;   // LoadFile kinds, e.g. 6: the mimic mapping file

    // Added by the product loader:
    int controllerFamilyValue = kNoValue; // the controller family's value enum (e.g. 8433)
    std::string finisherType;             // empty when no finisher type is known
    bool supportsDeviceAddressBook = false;
    bool kcptSupported = false;                  // full job-ticket attribute support
    std::vector<std::string> kcptAttributeTypes; // partial support, e.g. "covers-inserts-exceptions"
    std::string printerName;                     // the printer queue this product serves
    std::string printerPort;
    std::string serverName; // the print server holding the queue; empty: this computer
    std::string driverName;
    std::vector<std::string> driverFiles;
    std::string stringsFolder = "strings"; // relative to the product, also when embedded
    std::string imagesFolder = "images";
};

struct ProductCatalogue {
    std::filesystem::path directory; // the product directory (empty for an embedded product)
    ProductFacts facts;
    std::vector<FeatureDefinition> features;
    std::vector<ConstraintDefinition> constraints;
    std::filesystem::path stringsDirectory; // <language>.strings files (empty for an embedded product)
    std::filesystem::path imagesDirectory;  // (empty for an embedded product)
};

} // namespace kvcore
