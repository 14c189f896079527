/*
 * Turns [constraint <Name>] sections into ConstraintDefinitions, checking them against the
 * product's feature index. parse runs parseBlock on each section and rejects a repeated constraint
 * name. parseBlock reads the keys; each "when" line goes through parseClause, parseTerm and
 * parseComparedValue. The target and every feature path go through parsePath. Message ids are
 * recorded in strings_ so that they can be checked later. Problems are reported through
 * ProductField::fail or ExceptionProductFormat.
 */
#include "productconstraintparser.h"

#include "kvcore/productformatexception.h"
#include "productfield.h"
#include "productnames.h"

#include <algorithm>
#include <set>

namespace kvcore {
namespace {

struct ComparisonWord {
    const char* word;
    Comparison comparison;
};

// Comparison words must match a whole word exactly, so "<=" finds its own entry and is never read
// as "<".
constexpr ComparisonWord kComparisons[] = {
    {"=", Comparison::Equal},
    {"!=", Comparison::NotEqual},
    {"<", Comparison::Less},
    {"<=", Comparison::LessOrEqual},
    {">", Comparison::Greater},
    {">=", Comparison::GreaterOrEqual},
    {"specified", Comparison::IsSpecified},
    {"unspecified", Comparison::IsNotSpecified},
};

bool isOrdering(Comparison comparison) {
    return comparison == Comparison::Less || comparison == Comparison::LessOrEqual ||
           comparison == Comparison::Greater || comparison == Comparison::GreaterOrEqual;
}

bool isList(FeatureKind kind) { return kind == FeatureKind::ListOfFeatures || kind == FeatureKind::ListOfValues; }

bool isNumeric(FeatureKind kind) { return kind == FeatureKind::Integer || kind == FeatureKind::Dimension; }

// Always returns at least one part, each trimmed. "a/b" gives {"a","b"}, and "a//" gives
// {"a","",""}. On the last pass end is npos, and substr clamps the oversized count to the rest of
// the text.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(ProductText::Trim(std::string_view(text).substr(start, end - start)));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

} // namespace

std::vector<ConstraintDefinition> ProductConstraintParser::parse(const std::vector<ProductSection>& sections) {
    std::vector<ConstraintDefinition> constraints;
    // std::less<> allows lookups by other string types without building a std::string.
    std::set<std::string, std::less<>> names;
    for (const ProductSection& section : sections) {
        ConstraintDefinition constraint = parseBlock(section);
        if (!names.insert(constraint.name).second) {
            throw ExceptionProductFormat(fileName_, section.line, "constraint",
                                         "constraint " + constraint.name + " is defined twice");
        }
        constraints.push_back(std::move(constraint));
    }
    return constraints;
}

// Every key except "when" may appear only once. "when" repeats, and each occurrence becomes one
// alternative in anyOf. A constraint needs a target and at least one condition.
ConstraintDefinition ProductConstraintParser::parseBlock(const ProductSection& section) {
    if (section.header.size() != 2 || section.header[0] != "constraint" || !IsProductName(section.header[1])) {
        throw ExceptionProductFormat(fileName_, section.line, "section", "expected [constraint <Name>]");
    }
    ConstraintDefinition constraint;
    constraint.name = section.header[1];
    constraint.where = {fileName_, section.line};
    std::set<std::string, std::less<>> seen;
    // The values line is only remembered here and resolved after the loop, because it depends on
    // the target's feature. That way the target may come before or after it in the block.
    const ProductEntry* valuesEntry = nullptr;
    for (const ProductEntry& entry : section.entries) {
        const ProductField field(fileName_, entry);
        if (entry.key != "when" && !seen.insert(entry.key).second) {
            field.fail("given twice in constraint " + constraint.name);
        }
        if (entry.key == "target") {
            constraint.targetPath = parsePath(field, entry.value);
        } else if (entry.key == "values") {
            valuesEntry = &entry;
        } else if (entry.key == "effect") {
            if (entry.value == "disable") {
                constraint.effect = ConstraintEffect::Disable;
            } else if (entry.value == "hide") {
                constraint.effect = ConstraintEffect::Hide;
            } else if (entry.value == "clear") {
                constraint.effect = ConstraintEffect::Clear;
            } else {
                field.fail("'" + entry.value + "' is not disable, hide or clear");
            }
        } else if (entry.key == "message") {
            constraint.messageId = static_cast<int>(field.integer(1, kMaxStringId));
            // Records the message id with its location so the strings can be checked after
            // parsing.
            strings_.push_back({constraint.messageId, field.where(), entry.key});
        } else if (entry.key == "when") {
            constraint.anyOf.push_back(parseClause(field));
        } else {
            field.fail("unknown key for a constraint");
        }
    }
    // An empty targetPath means no target key was given: parsePath yields at least one id for any
    // text it accepts.
    if (constraint.targetPath.empty()) {
        throw ExceptionProductFormat(fileName_, section.line, "target",
                                     "constraint " + constraint.name + " has no target");
    }
    if (constraint.anyOf.empty()) {
        throw ExceptionProductFormat(fileName_, section.line, "when",
                                     "constraint " + constraint.name + " has no condition");
    }
    if (valuesEntry != nullptr) {
        const ProductField field(fileName_, *valuesEntry);
        // targetPath.back() is the innermost feature, so in "List/Member" the values belong to
        // Member.
        const FeatureDefinition& target = *features_.find(constraint.targetPath.back());
        if (target.kind != FeatureKind::Option) {
            field.fail("only the values of an option feature can be constrained; " + target.name + " is not one");
        }
        // Each word is resolved to the option's value number in the order given, and duplicate
        // words are kept.
        for (const std::string& word : ProductText::SplitWords(valuesEntry->value)) {
            const std::optional<int> value = ProductFeatureIndex::findValue(target, word);
            if (!value) {
                field.fail("'" + word + "' is not a value of feature " + target.name);
            }
            constraint.targetValues.push_back(*value);
        }
        if (constraint.targetValues.empty()) {
            field.fail("no values given");
        }
    }
    return constraint;
}

// Resolves "Outer/Inner" from left to right. Every word must name a feature, and every feature
// before the last must be a list. Each later feature must be a member of the one before it. The
// result is the feature ids in path order.
std::vector<int> ProductConstraintParser::parsePath(const ProductField& field, const std::string& text) const {
    const std::vector<std::string> words = splitOn(text, '/');
    std::vector<int> path;
    const FeatureDefinition* outer = nullptr;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const FeatureDefinition* feature = features_.find(words[i]);
        if (feature == nullptr) {
            field.fail("'" + words[i] + "' is not a feature of this product");
        }
        if (outer != nullptr && std::find(outer->memberFeatures.begin(), outer->memberFeatures.end(), feature->id) ==
                                    outer->memberFeatures.end()) {
            field.fail(feature->name + " is not a member of " + outer->name);
        }
        if (i + 1 < words.size() && !isList(feature->kind)) {
            field.fail(feature->name + " is not a list, so nothing can follow it in a path");
        }
        path.push_back(feature->id);
        outer = feature;
    }
    return path;
}

std::vector<ConditionTerm> ProductConstraintParser::parseClause(const ProductField& field) const {
    std::vector<ConditionTerm> clause;
    // '&' joins terms that must all hold. A term is split into words, and the terms of one clause
    // form one alternative of anyOf.
    for (const std::string& term : splitOn(field.raw(), '&')) {
        clause.push_back(parseTerm(field, ProductText::SplitWords(term)));
    }
    return clause;
}

ConditionTerm ProductConstraintParser::parseTerm(const ProductField& field,
                                                 const std::vector<std::string>& words) const {
    // Words are: path, comparison, then values. For "Size = A4 A5" the path is "Size", the
    // comparison is "=", and A4 and A5 are the values.
    if (words.size() < 2) {
        field.fail("a condition is <feature path> <comparison> [values], joined with '&'");
    }
    ConditionTerm term;
    term.featurePath = parsePath(field, words[0]);
    const FeatureDefinition& feature = *features_.find(term.featurePath.back());
    const auto comparison = std::find_if(std::begin(kComparisons), std::end(kComparisons),
                                         [&](const ComparisonWord& candidate) { return words[1] == candidate.word; });
    if (comparison == std::end(kComparisons)) {
        field.fail("'" + words[1] + "' is not a comparison (= != < <= > >= specified unspecified)");
    }
    term.comparison = comparison->comparison;
    const bool specifiedTest =
        term.comparison == Comparison::IsSpecified || term.comparison == Comparison::IsNotSpecified;
    // "specified" and "unspecified" only test presence, so the term must have exactly two words
    // and gets no values.
    if (specifiedTest) {
        if (words.size() != 2) {
            field.fail("'" + words[1] + "' takes no values");
        }
        return term;
    }
    if (words.size() < 3) {
        field.fail("the comparison with " + feature.name + " has no value");
    }
    // An ordering compares with one number only. "Copies >= 2" passes on an Integer or Dimension
    // feature, but "Copies >= 2 3" or an ordering on an Option feature is rejected.
    if (isOrdering(term.comparison) && (!isNumeric(feature.kind) || words.size() != 3)) {
        field.fail("'" + words[1] + "' compares one number with an integer or dimension feature");
    }
    for (std::size_t i = 2; i < words.size(); ++i) {
        term.values.push_back(parseComparedValue(field, feature, words[i]));
    }
    return term;
}

// Maps a word to the number stored in the term. For an Option feature, the word is its value
// number, or kNoValue for "none". Yes gives 1 and no gives 0 for a Boolean. For an Integer or
// Dimension, the word is an integer checked against the feature's own minimum and maximum.
long long ProductConstraintParser::parseComparedValue(const ProductField& field, const FeatureDefinition& feature,
                                                      const std::string& word) const {
    switch (feature.kind) {
    case FeatureKind::Option: {
        const std::optional<int> value = ProductFeatureIndex::findValue(feature, word);
        if (!value && word != "none") {
            field.fail("'" + word + "' is not a value of feature " + feature.name);
        }
        return value.value_or(kNoValue);
    }
    case FeatureKind::Boolean:
        if (word != "yes" && word != "no") {
            field.fail("boolean feature " + feature.name + " compares with yes or no, not '" + word + "'");
        }
        return word == "yes" ? 1 : 0;
    case FeatureKind::Integer:
    case FeatureKind::Dimension: return field.integer(word, feature.minimum, feature.maximum);
    default: field.fail("feature " + feature.name + " cannot be compared with a value, only tested for specified");
    }
}

} // namespace kvcore
