/*
 * Converts constraint rules in two steps. toDefinition rebuilds a catalogue rule as a
 * ConstraintMkIIDefinition, using Condition's & and | operators. compile then flattens any
 * definition into CompiledConstraint, normalizing each feature path against the SettingsTree.
 * Catalogue rules and data source rules therefore share one compile step.
 */
#include "constraintcompiler.h"

#include "kvcore/datamodelexception.h"

namespace kvcore::detail {

namespace {

// Each feature becomes a step without a list item, so catalogue paths never address a particular
// item.
FeatureIdWithContext pathOf(const std::vector<int>& features) {
    std::vector<ContextStep> steps;
    steps.reserve(features.size());
    for (int feature : features) {
        steps.push_back({feature, ListOfValuesItemId::kNoItem});
    }
    return FeatureIdWithContext::FromSteps(std::move(steps));
}

// The term's values are ORed into a single ValSet. The comparison code is cast to the enum without
// any check.
Condition termCondition(const ConditionTerm& term) {
    ValSet values;
    for (long long value : term.values) {
        values = values | value;
    }
    return Condition(pathOf(term.featurePath), static_cast<DataModelIds::tagComparisonEnum>(term.comparison),
                     std::move(values));
}

CompiledTest compileTest(const ConditionTest& test, const SettingsTree& tree) {
    CompiledTest compiled;
    compiled.path = tree.normalize(test.feature.GetSteps());
    compiled.comparison = test.comparison;
    compiled.values = test.values;
    compiled.testsDisabled = test.testsDisabled;
    compiled.holdsWhenAbsent = test.options.holdsWhenFeatureAbsent;
    return compiled;
}

} // namespace

// Each inner clause is an AND of its terms, and the clauses are joined by OR. Empty clauses are
// skipped, so a rule whose clauses are all empty throws just as a rule with none does.
ConstraintMkIIDefinition toDefinition(const ConstraintDefinition& rule) {
    std::optional<Condition> when;
    for (const auto& clause : rule.anyOf) {
        std::optional<Condition> all;
        for (const ConditionTerm& term : clause) {
            all = all ? (*all & termCondition(term)) : termCondition(term);
        }
        if (all) {
            when = when ? (*when | *all) : *all;
        }
    }
    if (!when) {
        KV_THROW(ExceptionInvalidArgument, 0, CKString("constraint " + rule.name + " has no condition"));
    }
    std::optional<Condition> target;
    // No target values means the rule acts on the whole feature, expressed as a DisableCondition.
    if (rule.targetValues.empty()) {
        target = DisableCondition(pathOf(rule.targetPath));
    } else {
        ValSet values;
        for (int value : rule.targetValues) {
            values = values | value;
        }
        target = Condition(pathOf(rule.targetPath), DataModelIds::kEqual, std::move(values));
    }
    ConstraintMkIIOptions options;
    options.hide = rule.effect == ConstraintEffect::Hide;
    options.clear = rule.effect == ConstraintEffect::Clear;
    options.messageId = rule.messageId;
    return ConstraintMkIIDefinition(std::move(*when), std::move(*target), std::move(options), rule.name);
}

CompiledConstraint compile(const ConstraintMkIIDefinition& definition, const SettingsTree& tree) {
    CompiledConstraint compiled;
    compiled.name = definition.GetName();
    for (const auto& clause : definition.GetCondition().GetClauses()) {
        std::vector<CompiledTest> tests;
        tests.reserve(clause.size());
        for (const ConditionTest& test : clause) {
            tests.push_back(compileTest(test, tree));
        }
        compiled.anyOf.push_back(std::move(tests));
    }
    const ConditionTest& target = definition.GetTarget();
    compiled.target = tree.normalize(target.feature.GetSteps());
    // A disable target leaves targetValues empty, which the compiled form reads as the whole
    // feature.
    if (!target.testsDisabled) {
        for (long long value : target.values) {
            compiled.targetValues.push_back(static_cast<int>(value));
        }
    }
    const ConstraintMkIIOptions& options = definition.GetOptions();
    compiled.hide = options.hide;
    compiled.clear = options.clear;
    compiled.messageId = options.messageId;
    // Without a context list the constraint is evaluated once at the root. The slot is not set
    // here.
    if (options.context) {
        compiled.contextList = tree.normalize(options.context->GetList().GetSteps());
    }
    return compiled;
}

} // namespace kvcore::detail
