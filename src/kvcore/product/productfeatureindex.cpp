/*
 * Indexes a catalogue's features by number and by name, and finds option values by name or by
 * decimal number. The maps keep pointers into the vector given to the constructor, so that vector
 * must outlive the index and must not grow or be reassigned while the index is in use.
 */
#include "productfeatureindex.h"

#include "productfield.h"

namespace kvcore {

ProductFeatureIndex::ProductFeatureIndex(const std::vector<FeatureDefinition>& features) {
    for (const FeatureDefinition& feature : features) {
        byNumber_.emplace(feature.id, &feature);
        byName_.emplace(feature.name, &feature);
    }
}

const FeatureDefinition* ProductFeatureIndex::find(const std::string& word) const {
    if (const auto it = byName_.find(word); it != byName_.end()) {
        return it->second;
    }
    // Names are tried first. The nine-character bound keeps std::stoi inside int range. Longer
    // words and non-numbers are reported as no feature.
    if (!ProductField::IsWholeNumber(word) || word.size() > 9) {
        return nullptr;
    }
    return find(std::stoi(word));
}

const FeatureDefinition* ProductFeatureIndex::find(int number) const {
    const auto it = byNumber_.find(number);
    return it == byNumber_.end() ? nullptr : it->second;
}

std::optional<int> ProductFeatureIndex::findValue(const FeatureDefinition& feature, const std::string& word) {
    for (const ValueDefinition& value : feature.values) {
        if (value.name == word || std::to_string(value.id) == word) {
            return value.id;
        }
    }
    return std::nullopt;
}

} // namespace kvcore
