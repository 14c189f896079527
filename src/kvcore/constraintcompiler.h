// Turns constraint rules into the form the engine evaluates. Rules come from the product
// catalogue (constraints files) and from data sources while they integrate; both go through the
// same path: a catalogue rule is first made the ConstraintMkIIDefinition a data source would
// write, then compiled.
#pragma once

#include "settingstree.h"

#include "kvcore/constraintmkiidefinition.h"

#include <string>
#include <vector>

namespace kvcore::detail {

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

// The catalogue rule as a data source would state it.
ConstraintMkIIDefinition toDefinition(const ConstraintDefinition& rule);
// Paths come out normalized against the tree's definitions.
CompiledConstraint compile(const ConstraintMkIIDefinition& definition, const SettingsTree& tree);

} // namespace kvcore::detail
