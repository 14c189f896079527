/*
 * Turns the parsed sections of the feature catalogue into FeatureDefinition records and throws
 * ExceptionProductFormat at the first mistake. parse reads the blocks in order through parseBlock,
 * which finds the kind, feeds each entry to readEntry and then runs checkLimits. Member words are
 * only collected at that stage, because they may name features defined later in the file. After
 * the last block, resolveMembers turns those words into feature numbers, rejectCycles forbids
 * lists that contain themselves, and limitDefaultItems bounds the items nested lists create by
 * default. That order is required: the item count recursion relies on there being no cycles.
 * String ids met on the way are gathered in strings_ for a later check.
 */
#include "productfeatureparser.h"

#include "kvcore/productformatexception.h"
#include "kvutil/ckstring.h"
#include "kvutil/dimension.h"
#include "productfield.h"
#include "productnames.h"

#include <algorithm>
#include <functional>
#include <set>

namespace kvcore {
namespace {

constexpr long long kLimit = 1'000'000'000'000LL; // integers beyond this are mistakes
constexpr int kMaxStringCharacters = 4096;
constexpr const char* kUnitsNames = "1 inches, 2 millimetres, 3 centimetres, 4 points, 5 hundredths of an inch, "
                                    "6 tenths of a millimetre, 7 thousandths of an inch, 8 micrometres";
// Items a list holds by default are copies of its members, and lists among those members make
// items of their own in every copy: the counts multiply along each nesting path. More than this
// many default items below one list is a mistake that would exhaust the memory.
constexpr long long kMaxDefaultItems = 10'000;

// One row of the kind table: the word written after kind =, the enum it selects, and the extra
// keys parseBlock accepts for it.
struct KindInfo {
    const char* name;
    FeatureKind kind;
    std::set<std::string, std::less<>> keys; // besides the keys every kind has
};

// Built once on first use. Each kind word appears once, so the first match in parseBlock is the
// only one.
const std::vector<KindInfo>& kinds() {
    static const std::vector<KindInfo> table = {
        {"option", FeatureKind::Option, {"value", "default", "user_values"}},
        {"boolean", FeatureKind::Boolean, {"default"}},
        {"integer", FeatureKind::Integer, {"min", "max", "step", "default"}},
        {"string", FeatureKind::String, {"default", "min_chars", "max_chars", "chars"}},
        // Passcodes are bytes with the length and character rules of a string.
        {"bytes", FeatureKind::Bytes, {"default", "min_chars", "max_chars", "chars"}},
        {"dimension", FeatureKind::Dimension, {"min", "max", "step", "default", "units"}},
        {"range", FeatureKind::Range, {"min", "max", "step", "default"}},
        {"list_of_features", FeatureKind::ListOfFeatures, {"members"}},
        {"list_of_values", FeatureKind::ListOfValues, {"members", "items"}},
    };
    return table;
}

// Keys accepted in a block of any kind.
const std::set<std::string, std::less<>> kCommonKeys = {"kind", "disabled",  "hidden",   "required",
                                                        "info", "specified", "read_only"};
// Every other key fails when given twice in one block, so option values are the only repeated
// entries.
const std::set<std::string, std::less<>> kRepeatableKeys = {"value"};

// Only these kinds hold members. rejectCycles descends into these kinds and no others.
bool isList(FeatureKind kind) { return kind == FeatureKind::ListOfFeatures || kind == FeatureKind::ListOfValues; }

} // namespace

// byNumber_ and byName_ map to each feature's index in the returned vector. They are filled before
// the push, so every block is checked against all blocks read before it.
std::vector<FeatureDefinition> ProductFeatureParser::parse(const std::vector<ProductSection>& sections) {
    std::vector<FeatureDefinition> features;
    for (const ProductSection& section : sections) {
        // features.size() is the index this block will take once pushed. readEntry stores it with
        // the items line and with the member words.
        FeatureDefinition feature = parseBlock(section, features.size());
        if (byNumber_.count(feature.id) != 0) {
            throw ExceptionProductFormat(fileName_, section.line, "feature",
                                         "feature number " + std::to_string(feature.id) + " is defined twice");
        }
        if (byName_.count(feature.name) != 0) {
            throw ExceptionProductFormat(fileName_, section.line, "feature",
                                         "feature name " + feature.name + " is defined twice");
        }
        byNumber_.emplace(feature.id, features.size());
        byName_.emplace(feature.name, features.size());
        features.push_back(std::move(feature));
    }
    // Members can only be resolved once every block is known. Cycles must be rejected before
    // defaultItems recurses through the members.
    resolveMembers(features);
    rejectCycles(features);
    limitDefaultItems(features);
    return features;
}

FeatureDefinition ProductFeatureParser::parseBlock(const ProductSection& section, std::size_t index) {
    const std::vector<std::string>& header = section.header;
    // For example, [feature 12 Speed] gives number 12 and name Speed.
    if (header.size() != 3 || header[0] != "feature") {
        throw ExceptionProductFormat(fileName_, section.line, "section", "expected [feature <number> <Name>]");
    }
    // An entry built from the header, so a bad number is reported at the section line under the
    // key feature.
    const ProductEntry headerEntry{"feature", header[1], section.line};
    FeatureDefinition feature;
    feature.id = static_cast<int>(ProductField(fileName_, headerEntry).integer(1, kMaxFeatureNumber));
    feature.name = header[2];
    if (!IsProductName(feature.name)) {
        throw ExceptionProductFormat(fileName_, section.line, "feature",
                                     "'" + feature.name + "' is not a name (a letter, then letters, digits or '_')");
    }
    feature.where = {fileName_, section.line};

    // The kind is looked up first, wherever it stands in the block, because the allowed keys and
    // the meaning of default depend on it.
    const auto kindEntry = std::find_if(section.entries.begin(), section.entries.end(),
                                        [](const ProductEntry& entry) { return entry.key == "kind"; });
    if (kindEntry == section.entries.end()) {
        throw ExceptionProductFormat(fileName_, section.line, "kind", "feature " + feature.name + " has no kind");
    }
    const auto info = std::find_if(kinds().begin(), kinds().end(),
                                   [&](const KindInfo& candidate) { return kindEntry->value == candidate.name; });
    if (info == kinds().end()) {
        ProductField(fileName_, *kindEntry).fail("unknown kind '" + kindEntry->value + "'");
    }
    feature.kind = info->kind;

    std::set<std::string, std::less<>> seen;
    // The duplicate checks for option values apply within one feature, so the sets start empty for
    // each block.
    valueIds_.clear();
    valueNames_.clear();
    const ProductEntry* defaultEntry = nullptr;
    for (const ProductEntry& entry : section.entries) {
        const ProductField field(fileName_, entry);
        if (kCommonKeys.count(entry.key) == 0 && info->keys.count(entry.key) == 0) {
            field.fail("unknown key for a " + std::string(info->name) + " feature");
        }
        // seen holds each key once. Because a second default fails here, defaultEntry ends up
        // pointing at the only default entry of the block.
        if (kRepeatableKeys.count(entry.key) == 0 && !seen.insert(entry.key).second) {
            field.fail("given twice in feature " + feature.name);
        }
        readEntry(feature, index, entry);
        if (entry.key == "default") {
            defaultEntry = &entry;
        }
    }
    // Dimension lengths have no meaning without units, so the key is required.
    if (feature.kind == FeatureKind::Dimension && !seen.contains("units")) {
        throw ExceptionProductFormat(fileName_, section.line, "units",
                                     "dimension feature " + feature.name + " has no units (" + kUnitsNames + ")");
    }
    // An option needs at least one value. Its default is resolved only after the loop, because
    // values may follow it; for example, default = Fast may come before value 2 Fast "Fast".
    if (feature.kind == FeatureKind::Option) {
        if (feature.values.empty()) {
            throw ExceptionProductFormat(fileName_, section.line, "value",
                                         "option feature " + feature.name + " has no values");
        }
        if (defaultEntry != nullptr) {
            resolveOptionDefault(feature, *defaultEntry);
        }
    }
    // Runs after all entries are read, so min, max and default may appear in any order.
    checkLimits(feature, section);
    return feature;
}

void ProductFeatureParser::readEntry(FeatureDefinition& feature, std::size_t index, const ProductEntry& entry) {
    const ProductField field(fileName_, entry);
    const std::string& key = entry.key;
    // The kind was already read by parseBlock.
    if (key == "kind") {
        return;
    }
    if (key == "disabled") {
        feature.disabled = field.boolean();
    } else if (key == "hidden") {
        feature.hidden = field.boolean();
    } else if (key == "required") {
        feature.required = field.boolean();
    } else if (key == "read_only") {
        feature.readOnly = field.boolean();
    } else if (key == "specified") {
        feature.specified = field.boolean();
    } else if (key == "info") {
        // The id is only range-checked here. strings_ keeps it so it can be checked once the
        // string tables are read.
        feature.infoMessageId = static_cast<int>(field.integer(1, kMaxStringId));
        strings_.push_back({feature.infoMessageId, field.where(), key});
    } else if (key == "user_values") {
        feature.supportsUserDefinedValues = field.boolean();
    } else if (key == "value") {
        readOptionValue(feature, entry);
    } else if (key == "default") {
        readDefault(feature, entry);
    } else if (key == "min") {
        feature.minimum = field.integer(-kLimit, kLimit);
    } else if (key == "max") {
        feature.maximum = field.integer(-kLimit, kLimit);
    } else if (key == "step") {
        feature.step = field.integer(1, kLimit);
    } else if (key == "units") {
        // Any other number would be read as some unit silently and put every length out of scale.
        feature.dimensionUnits = static_cast<int>(field.integer(0, kMaxValueNumber));
        // The 0..kMaxValueNumber bound only keeps the cast safe. Dimension::IsValidUnits decides
        // which numbers are units.
        if (!Dimension::IsValidUnits(feature.dimensionUnits)) {
            field.fail("'" + entry.value + "' is not a units number (" + kUnitsNames + ")");
        }
    } else if (key == "min_chars") {
        feature.minimumCharacters = static_cast<int>(field.integer(0, kMaxStringCharacters));
    } else if (key == "max_chars") {
        feature.maximumCharacters = static_cast<int>(field.integer(1, kMaxStringCharacters));
    } else if (key == "chars") {
        feature.supportedCharacters = field.quotedText();
    } else if (key == "items") {
        feature.defaultItemCount = static_cast<int>(field.integer(0, 1000));
        // Remembered so that defaultItems can report an item explosion at the items line.
        itemsLines_[index] = entry.line;
    } else if (key == "members") {
        // Kept as words, because members may name features from later blocks. resolveMembers
        // resolves them after parse has read every block.
        members_.push_back({index, ProductText::SplitWords(entry.value), entry});
    }
}

void ProductFeatureParser::readOptionValue(FeatureDefinition& feature, const ProductEntry& entry) {
    const ProductField field(fileName_, entry);
    const std::vector<ProductToken> tokens = field.tokens();
    // Expected form, for example: 3 Fast "Fast speed" hidden. The number and name must be plain
    // words.
    if (tokens.size() < 3 || tokens[0].quoted || tokens[1].quoted) {
        field.fail("expected <number> <Name> \"text\" or <number> <Name> @<string id>, then hidden or disabled");
    }
    ValueDefinition value;
    value.id = static_cast<int>(field.integer(tokens[0].text, kMinValueNumber, kMaxValueNumber));
    // kNoValue is the number a none default stores, so no real value may use it.
    if (value.id == kNoValue) {
        field.fail("5001 means 'no value' and cannot be defined");
    }
    value.name = tokens[1].text;
    if (!IsProductName(value.name)) {
        field.fail("'" + value.name + "' is not a name (a letter, then letters, digits or '_')");
    }
    if (tokens[2].quoted) {
        value.displayString = CKString::FromUtf8(tokens[2].text).str();
    } else if (tokens[2].text.size() > 1 && tokens[2].text.front() == '@') {
        value.displayStringId = static_cast<int>(field.integer(tokens[2].text.substr(1), 1, kMaxStringId));
        strings_.push_back({value.displayStringId, field.where(), entry.key});
    } else {
        field.fail("the display text must be \"quoted\" or a string id written @<id>");
    }
    // Flags may repeat or appear in either order; anything else fails.
    for (std::size_t i = 3; i < tokens.size(); ++i) {
        if (tokens[i].text == "hidden" && !tokens[i].quoted) {
            value.hidden = true;
        } else if (tokens[i].text == "disabled" && !tokens[i].quoted) {
            value.disabled = true;
        } else {
            field.fail("unexpected '" + tokens[i].text + "' (only hidden or disabled may follow the text)");
        }
    }
    // Ids and names are unique within one feature only. valueIds_ and valueNames_ are cleared for
    // each block.
    if (!valueIds_.insert(value.id).second) {
        field.fail("value " + std::to_string(value.id) + " is defined twice in feature " + feature.name);
    }
    if (!valueNames_.insert(value.name).second) {
        field.fail("value name " + value.name + " is defined twice in feature " + feature.name);
    }
    feature.values.push_back(std::move(value));
}

void ProductFeatureParser::readDefault(FeatureDefinition& feature, const ProductEntry& entry) {
    const ProductField field(fileName_, entry);
    switch (feature.kind) {
    // Option defaults are resolved in parseBlock after the loop, by resolveOptionDefault.
    case FeatureKind::Option: return; // needs every value first: resolveOptionDefault
    case FeatureKind::Boolean: feature.defaultBool = field.boolean(); return;
    case FeatureKind::Integer:
    // No bounds check here against min and max: checkLimits does it once both are known.
    case FeatureKind::Dimension: feature.defaultInteger = field.integer(-kLimit, kLimit); return;
    case FeatureKind::Range: {
        // For example, 10 20 gives a default running from 10 to 20.
        const std::vector<std::string> words = ProductText::SplitWords(entry.value);
        if (words.size() != 2) {
            field.fail("expected two whole numbers, from and to");
        }
        feature.defaultInteger = field.integer(words[0], -kLimit, kLimit);
        feature.defaultRangeTo = field.integer(words[1], -kLimit, kLimit);
        return;
    }
    case FeatureKind::String: feature.defaultString = field.quotedText(); return;
    case FeatureKind::Bytes: feature.defaultBytes = field.hexBytes(); return;
    case FeatureKind::ListOfFeatures:
    case FeatureKind::ListOfValues: return; // no default key for lists (rejected as unknown before)
    }
}

void ProductFeatureParser::resolveOptionDefault(FeatureDefinition& feature, const ProductEntry& entry) const {
    const ProductField field(fileName_, entry);
    // none stores kNoValue and needs no defined value.
    if (entry.value == "none") {
        feature.defaultValue = kNoValue;
        return;
    }
    for (const ValueDefinition& value : feature.values) {
        // The first value whose name or decimal number matches wins. Numbers must match exactly as
        // text, so 07 does not select value 7, because std::to_string(7) is "7".
        if (value.name == entry.value || std::to_string(value.id) == entry.value) {
            feature.defaultValue = value.id;
            return;
        }
    }
    field.fail("'" + entry.value + "' is not one of the values of feature " + feature.name);
}

void ProductFeatureParser::checkLimits(const FeatureDefinition& feature, const ProductSection& section) const {
    // Reports at the line of the last entry with that key, or at the block line when the key is
    // absent, as for a missing members entry.
    const auto failAt = [&](const std::string& field, const std::string& problem) {
        int line = section.line;
        for (const ProductEntry& entry : section.entries) {
            if (entry.key == field) {
                line = entry.line;
            }
        }
        throw ExceptionProductFormat(fileName_, line, field, problem);
    };
    const bool numeric = feature.kind == FeatureKind::Integer || feature.kind == FeatureKind::Dimension ||
                         feature.kind == FeatureKind::Range;
    if (numeric) {
        if (feature.minimum > feature.maximum) {
            failAt("max", "the maximum is below the minimum");
        }
        // The same bounds apply to the from end of a range default.
        if (feature.defaultInteger < feature.minimum || feature.defaultInteger > feature.maximum) {
            failAt("default", "the default is outside " + std::to_string(feature.minimum) + " to " +
                                  std::to_string(feature.maximum));
        }
    }
    // The to end must not be below the from end and must not exceed the maximum. The from end was
    // already bounded above.
    if (feature.kind == FeatureKind::Range &&
        (feature.defaultRangeTo < feature.defaultInteger || feature.defaultRangeTo > feature.maximum)) {
        failAt("default", "the default range must run upwards inside the minimum and maximum");
    }
    if (feature.kind == FeatureKind::String || feature.kind == FeatureKind::Bytes) {
        if (feature.minimumCharacters > feature.maximumCharacters) {
            failAt("max_chars", "max_chars is below min_chars");
        }
        // Bytes are widened one byte per character. So the length counts bytes, and chars is
        // matched against each byte's value.
        const std::wstring text = feature.kind == FeatureKind::String
                                      ? feature.defaultString
                                      : std::wstring(feature.defaultBytes.begin(), feature.defaultBytes.end());
        // An empty default means nothing entered yet, which the limits do not forbid.
        const auto length = static_cast<int>(text.size());
        if (length > 0 && (length < feature.minimumCharacters || length > feature.maximumCharacters)) {
            failAt("default", "the default's length is outside min_chars to max_chars");
        }
        const std::wstring& allowed = feature.supportedCharacters;
        // An empty chars allows every character.
        if (!allowed.empty() && text.find_first_not_of(allowed) != std::wstring::npos) {
            failAt("default", "the default holds characters that chars does not allow");
        }
    }
    if (feature.kind == FeatureKind::ListOfValues || feature.kind == FeatureKind::ListOfFeatures) {
        // Only the presence of the key is checked here. A members entry with no words fails later,
        // in resolveMembers.
        const bool hasMembers = std::any_of(section.entries.begin(), section.entries.end(),
                                            [](const ProductEntry& entry) { return entry.key == "members"; });
        if (!hasMembers) {
            failAt("members", "list feature " + feature.name + " has no members");
        }
    }
}

void ProductFeatureParser::resolveMembers(std::vector<FeatureDefinition>& features) {
    for (const MemberWords& list : members_) {
        const ProductField field(fileName_, list.entry);
        // list.feature is the index parseBlock recorded, which matches the feature's place in
        // features.
        FeatureDefinition& owner = features[list.feature];
        if (list.words.empty()) {
            field.fail("list feature " + owner.name + " has no members");
        }
        // Holds ids, so one feature given once by name and once by number counts as named twice.
        std::set<int> named(owner.memberFeatures.begin(), owner.memberFeatures.end());
        for (const std::string& word : list.words) {
            // The name is tried first. A number outside 1 to kMaxFeatureNumber fails right away
            // inside field.integer.
            const auto byName = byName_.find(word);
            const bool number = ProductField::IsWholeNumber(word);
            const auto byNumber =
                number ? byNumber_.find(static_cast<int>(field.integer(word, 1, kMaxFeatureNumber))) : byNumber_.end();
            // features.size() serves as the not-found mark.
            const std::size_t index = byName != byName_.end()       ? byName->second
                                      : byNumber != byNumber_.end() ? byNumber->second
                                                                    : features.size();
            if (index == features.size()) {
                field.fail("member '" + word + "' is not a feature of this product");
            }
            const int memberId = features[index].id;
            // For example, Speed 12 fails when 12 is the number of Speed.
            if (!named.insert(memberId).second) {
                field.fail("member '" + word + "' is named twice");
            }
            owner.memberFeatures.push_back(memberId);
        }
    }
}

void ProductFeatureParser::rejectCycles(const std::vector<FeatureDefinition>& features) const {
    // 0: not visited, 1: on the current path, 2: done
    std::vector<int> state(features.size(), 0);
    // Depth-first search. A member still marked 1 lies on the current path, which closes a cycle;
    // a list that names itself fails at once.
    std::function<void(std::size_t)> visit = [&](std::size_t index) {
        state[index] = 1;
        for (const int member : features[index].memberFeatures) {
            // at() finds every member, because resolveMembers only stored numbers it had resolved.
            const std::size_t next = byNumber_.at(member);
            if (state[next] == 1) {
                throw ExceptionProductFormat(fileName_, features[index].where.line, "members",
                                             "list " + features[index].name + " contains itself through " +
                                                 features[next].name);
            }
            // Non-lists have no members, and lists already done cannot lead back to the current
            // path.
            if (state[next] == 0 && isList(features[next].kind)) {
                visit(next);
            }
        }
        state[index] = 2;
    };
    for (std::size_t i = 0; i < features.size(); ++i) {
        if (state[i] == 0 && isList(features[i].kind)) {
            visit(i);
        }
    }
}

long long ProductFeatureParser::defaultItems(const std::vector<FeatureDefinition>& features, std::size_t index,
                                             std::vector<long long>& known) const {
    // A negative entry means not yet computed; otherwise the stored total is returned.
    if (known[index] >= 0) {
        return known[index];
    }
    const FeatureDefinition& feature = features[index];
    // Sums stop just past the limit, so nothing overflows on the way to the error.
    long long inside = 0;
    for (const int member : feature.memberFeatures) {
        // Capping at kMaxDefaultItems + 1 keeps the running sum small and still past the limit.
        inside = std::min(kMaxDefaultItems + 1, inside + defaultItems(features, byNumber_.at(member), known));
    }
    long long total = inside;
    // Each item of a list of values counts as one, plus copies of everything its members make.
    // Example: an inner list of values with items = 2 and no list members gives 2 × (1 + 0) = 2.
    // An outer list with items = 3 holding it gives 3 × (1 + 2) = 9. Lists of features and
    // non-lists pass on their members' sum, which is 0 for non-lists.
    if (feature.kind == FeatureKind::ListOfValues) {
        total = std::min(kMaxDefaultItems + 1, feature.defaultItemCount * (1 + inside));
    }
    if (total > kMaxDefaultItems) {
        const auto items = itemsLines_.find(index);
        // A list of values with an items entry is blamed at that line. Any other list is blamed
        // under members at its block line.
        const bool ownItems = feature.kind == FeatureKind::ListOfValues && items != itemsLines_.end();
        throw ExceptionProductFormat(fileName_, ownItems ? items->second : feature.where.line,
                                     ownItems ? "items" : "members",
                                     "list " + feature.name + " holds more than " + std::to_string(kMaxDefaultItems) +
                                         " items by default, counting the items of the lists inside its items");
    }
    known[index] = total;
    return total;
}

void ProductFeatureParser::limitDefaultItems(const std::vector<FeatureDefinition>& features) const {
    // Each feature is visited, so a list is checked even when no other list contains it. The memo
    // keeps shared sublists from being recounted.
    std::vector<long long> known(features.size(), -1);
    for (std::size_t i = 0; i < features.size(); ++i) {
        defaultItems(features, i, known);
    }
}

} // namespace kvcore
