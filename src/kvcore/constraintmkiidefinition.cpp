/*
 * Checks that a constraint's target is a single test, and that the test either checks whether a
 * whole feature is disabled or lists at least one value with kEqual; anything else throws
 * ExceptionInvalidArgument.
 */
#include "kvcore/constraintmkiidefinition.h"

#include "kvutil/korvanexception.h"

ConstraintMkIIDefinition::ConstraintMkIIDefinition(Condition when, Condition target, ConstraintMkIIOptions options,
                                                   std::string name)
    : when_(std::move(when)), options_(std::move(options)), name_(std::move(name)) {
    const auto& clauses = target.GetClauses();
    if (clauses.size() != 1 || clauses.front().size() != 1) {
        KV_THROW(ExceptionInvalidArgument, 0, L"a constraint targets exactly one feature");
    }
    target_ = clauses.front().front();
    if (!target_.testsDisabled && (target_.comparison != DataModelIds::kEqual || target_.values.empty())) {
        KV_THROW(ExceptionInvalidArgument, 0, L"a constraint target names values with kEqual, or a whole feature");
    }
}
