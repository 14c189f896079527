/*
 * Holds the constraint rules as constant tables at three levels: groups common to every product,
 * groups chosen by product flavour, and one extra group chosen by flavour and model id. Common
 * returns the shared groups, ForFlavour returns the groups of a flavour number, and ForModel
 * returns a pointer to a model's group after a linear search. All results refer to static arrays,
 * so they stay valid for the life of the program.
 */
#include "guidll/uiconstraintgroups.h"

namespace {

// ---- Common to every product ----

constexpr UIConstraintRule kMediaRules[] = {
    {.name = "TwoSidedNeedsPlainMedia",
     .whenPath = {{477, 210}},
     .whenFeature = 175,
     .whenValues = {6802, 6803, 6887},
     .targetFeature = 46,
     .targetValues = {5421, 5422},
     .message = 9001},
    {.name = "NoStaplingOnEnvelopes",
     .whenPath = {{477, 210}},
     .whenFeature = 175,
     .whenValues = {6802, 6887},
     .targetFeature = 314,
     .targetValues = {8061, 8062, 8063, 8064, 8066},
     .message = 9002},
    // Inside every paper item: heavy media cannot come from the bypass tray.
    {.name = "HeavyMediaNotFromBypass",
     .whenPath = {{210}},
     .whenFeature = 175,
     .whenValues = {6881, 6885},
     .targetPath = {{210}},
     .targetFeature = 193,
     .targetValues = {7151},
     .message = 9008,
     .contextList = 477},
    {.name = "CoverMediaNotFromBypass",
     .whenPath = {{210}},
     .whenFeature = 175,
     .whenValues = {6881, 6885},
     .targetPath = {{210}},
     .targetFeature = 193,
     .targetValues = {7151},
     .message = 9008,
     .contextList = 478},
};

// Unlike the media rules, this rule names no paths, no target values and no context list.
constexpr UIConstraintRule kColorRules[] = {
    {.name = "NoColorAdjustmentInMono",
     .whenFeature = 133,
     .whenValues = {40901},
     .targetFeature = 143,
     .message = 9006},
};

constexpr UIConstraintGroup kCommon[] = {{"media", kMediaRules}, {"color", kColorRules}};

// ---- Per flavour ----

constexpr UIConstraintRule kBookletRules[] = {
    {.name = "NoPunchInBooklet",
     .whenFeature = 410,
     .whenValues = {8037, 8039},
     .targetFeature = 315,
     .targetValues = {8020, 8021, 8022},
     .message = 9003},
    {.name = "NoOffsetForBooklets",
     .whenFeature = 410,
     .whenValues = {8037, 8039},
     .targetFeature = 148,
     .targetValues = {40179},
     .message = 9005},
};

constexpr UIConstraintRule kFoldRules[] = {
    {.name = "NoFoldOnSmallPaper",
     .whenPath = {{477, 210}},
     .whenFeature = 168,
     .whenValues = {7491, 7492},
     .targetFeature = 323,
     .targetValues = {8040, 8041, 8042, 8048},
     .message = 9004},
};

// This is the only rule with hide set, and like the model rules it has no message id.
constexpr UIConstraintRule kCompactRules[] = {
    {.name = "DraftHidesTonerSaver", .whenFeature = 150, .whenValues = {40187}, .targetFeature = 54, .hide = true},
};

constexpr UIConstraintRule kProductionRules[] = {
    {.name = "BookletNeedsTwoSided",
     .whenFeature = 46,
     .whenValues = {5420},
     .targetFeature = 410,
     .targetValues = {8037, 8039},
     .message = 9007},
};

// Rule arrays are reused across flavours: the booklet rules go to 8430, 8431 and 8433, and the
// fold rules go to 8430, 8433 and 8434.
constexpr UIConstraintGroup kOffice[] = {{"booklet", kBookletRules}, {"fold", kFoldRules}};
constexpr UIConstraintGroup kEnterprise[] = {{"booklet", kBookletRules}};
// Compact gets only its own group, with no booklet or fold rules.
constexpr UIConstraintGroup kCompact[] = {{"compact", kCompactRules}};
constexpr UIConstraintGroup kProduction[] = {
    {"booklet", kBookletRules}, {"fold", kFoldRules}, {"production", kProductionRules}};
constexpr UIConstraintGroup kGraphicArts[] = {{"fold", kFoldRules}};

// ---- Per product model ----

constexpr UIConstraintRule kNoFaxStapleRules[] = {
    {.name = "NoStaplingForFax",
     .whenFeature = 36,
     .whenValues = {7903},
     .targetFeature = 314,
     .targetValues = {8061, 8062, 8063, 8064, 8066}},
};
constexpr UIConstraintRule kSecureNoDelayRules[] = {
    {.name = "SecureJobsPrintNow",
     .whenFeature = 36,
     .whenValues = {7891},
     .targetFeature = 827,
     .targetValues = {40253}},
};
constexpr UIConstraintRule kMonoOnlyRules[] = {
    {.name = "NoColorProfileInMono", .whenFeature = 133, .whenValues = {40901}, .targetFeature = 211},
};

// Pairs a flavour and a model's unique id with the one extra group that model receives.
struct ModelGroup {
    int flavour;
    const wchar_t* uniqueId;
    UIConstraintGroup group;
};

// Compared in this order; the first match wins.
constexpr ModelGroup kModels[] = {
    {8431, L"KE41", {"KE41", kNoFaxStapleRules}},   {8431, L"KE55", {"KE55", kSecureNoDelayRules}},
    {8432, L"KM22", {"KM22", kMonoOnlyRules}},      {8432, L"KM18", {"KM18", kNoFaxStapleRules}},
    {8434, L"KG60", {"KG60", kSecureNoDelayRules}}, {8434, L"KG75", {"KG75", kNoFaxStapleRules}},
};

} // namespace

namespace UIConstraintGroups {

// Every product gets the same two groups, whatever its flavour.
std::span<const UIConstraintGroup> Common() { return kCommon; }

// An unknown flavour gets an empty span instead of a failure, so it adds no groups.
std::span<const UIConstraintGroup> ForFlavour(int flavour) {
    switch (flavour) {
    case 8430: return kOffice;
    case 8431: return kEnterprise;
    case 8432: return kCompact;
    case 8433: return kProduction;
    case 8434: return kGraphicArts;
    default: return {};
    }
}

// Both the flavour and the id must match, and the id comparison is exact and case-sensitive:
// ForModel(8431, L"KE55") returns the KE55 group, while ForModel(8432, L"KE55") and ForModel(8431,
// L"ke55") return null.
const UIConstraintGroup* ForModel(int flavour, std::wstring_view uniqueId) {
    for (const ModelGroup& model : kModels) {
        if (model.flavour == flavour && uniqueId == model.uniqueId) {
            return &model.group;
        }
    }
    // Null means the model has no extra group.
    return nullptr;
}

} // namespace UIConstraintGroups
