// Conditions of constraint rules.
//
// A Condition tests one feature: Condition(feature, kEqual, ValSet{5420, 5421}) holds while the
// feature's value is one of the set. Conditions join with | (any of them holds) and & (all of
// them hold). A DisableCondition holds while its feature is disabled by the capabilities; used as
// the target of a rule it disables (or hides) the whole feature.
#pragma once

#include "kvcore/datamodelids.h"
#include "kvcore/featureidwithcontext.h"

#include <initializer_list>
#include <vector>

class ConstrainableFeature {
public:
    ConstrainableFeature(FeatureIdWithContext feature) : feature_(std::move(feature)) {} // NOLINT
    ConstrainableFeature(DataModelIds::tagFeatureEnum feature) : feature_(feature) {}    // NOLINT
    ConstrainableFeature(FeatureId feature) : feature_(feature) {}                       // NOLINT
    const FeatureIdWithContext& GetFeatureIdWithContext() const { return feature_; }

private:
    FeatureIdWithContext feature_;
};

// A set of value numbers (option values, integers, or 0 / 1 for Booleans).
class ValSet {
public:
    ValSet() = default;
    ValSet(long long value) : values_{value} {} // NOLINT
    ValSet(std::initializer_list<long long> values) : values_(values) {}

    friend ValSet operator|(ValSet set, long long value) {
        set.values_.push_back(value);
        return set;
    }
    const std::vector<long long>& GetValues() const { return values_; }

private:
    std::vector<long long> values_;
};

struct ConditionOptions {
    bool holdsWhenFeatureAbsent = false; // a test of a feature the product lacks holds (default: not)
};

// One test of one feature.
struct ConditionTest {
    FeatureIdWithContext feature;
    DataModelIds::tagComparisonEnum comparison = DataModelIds::kEqual;
    std::vector<long long> values; // kEqual / kNotEqual: any of them; ordering tests: the first
    bool testsDisabled = false;    // holds while the feature is disabled (DisableCondition)
    ConditionOptions options;
};

class Condition {
public:
    Condition(ConstrainableFeature feature, DataModelIds::tagComparisonEnum comparison, ValSet values,
              ConditionOptions options = {});

    friend Condition operator|(Condition a, const Condition& b);
    friend Condition operator&(Condition a, const Condition& b);

    // Any of the clauses holds when every test of that clause holds.
    const std::vector<std::vector<ConditionTest>>& GetClauses() const { return clauses_; }

protected:
    explicit Condition(ConditionTest test) : clauses_{{std::move(test)}} {}

private:
    std::vector<std::vector<ConditionTest>> clauses_;
};

class DisableCondition : public Condition {
public:
    explicit DisableCondition(ConstrainableFeature feature, ConditionOptions options = {});
};
