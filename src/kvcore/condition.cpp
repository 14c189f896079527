/*
 * Conditions are kept in disjunctive form: a list of clauses, where each clause is a list of tests
 * that must all hold. The operator| and operator& functions combine two such lists. A
 * DisableCondition holds a single test that checks whether the feature is disabled, with no
 * values.
 */
#include "kvcore/condition.h"

Condition::Condition(ConstrainableFeature feature, DataModelIds::tagComparisonEnum comparison, ValSet values,
                     ConditionOptions options)
    : Condition(ConditionTest{feature.GetFeatureIdWithContext(), comparison, values.GetValues(), false, options}) {}

// OR simply appends b's clauses after a's. Duplicate clauses are kept.
Condition operator|(Condition a, const Condition& b) {
    a.clauses_.insert(a.clauses_.end(), b.clauses_.begin(), b.clauses_.end());
    return a;
}

// (a1 | a2) & (b1 | b2) = a1b1 | a1b2 | a2b1 | a2b2
Condition operator&(Condition a, const Condition& b) {
    std::vector<std::vector<ConditionTest>> joined;
    for (const auto& left : a.clauses_) {
        for (const auto& right : b.clauses_) {
            joined.push_back(left);
            joined.back().insert(joined.back().end(), right.begin(), right.end());
        }
    }
    a.clauses_ = std::move(joined);
    return a;
}

DisableCondition::DisableCondition(ConstrainableFeature feature, ConditionOptions options)
    : Condition(ConditionTest{feature.GetFeatureIdWithContext(), DataModelIds::kEqual, {}, true, options}) {}
