// What a data source may do while the data model integrates source data: add constraint rules,
// write the integrated source data (instance 23004, e.g. what a device reports), restrict the
// capabilities the product declares, and set defaults in the current settings.
#pragma once

#include "kvcore/constraintmkiidefinition.h"
#include "kvcore/listoffeaturesref.h"

class FeatureServices;

class SourceDataIntegratorInterfaces {
public:
    virtual ~SourceDataIntegratorInterfaces() = default;

    virtual void AddConstraint(const ConstraintMkIIDefinition& constraint) = 0;
    virtual ListOfFeaturesRef GetIntegratedSettings() = 0;
    virtual FeatureServices& GetFeatureServices() = 0;
    // Capabilities beyond the product's own (a finisher that is not installed, a value a device
    // does not offer). Reported as capability changes (23004, 22002).
    virtual void SetFeatureCapability(const FeatureIdWithContext& feature, bool disabled, bool hidden) = 0;
    virtual void SetValueCapability(const FeatureIdWithContext& feature, int value, bool disabled, bool hidden) = 0;

protected:
    SourceDataIntegratorInterfaces() = default;
};
