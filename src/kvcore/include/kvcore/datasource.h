// Base of the objects that contribute to the data model (the UI data source, feature handlers).
// The data model calls them in this order (see DataModel::AttachDataSources):
//   ProvideAdditionalDataSourceObjects, RegisterForIntegrateSourceDataChanges and
//   SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling, IntegrateSourceData,
//   UnregisterForIntegrateSourceDataChanges, RegisterForCurrentSettingsChanges and
//   SaveFeatureServicesReferenceForUpgradeHandling, UpdateCurrentSettings;
// later UnregisterForCurrentSettingsChanges (DetachDataSources) and ExportSettings.
// Every operation does nothing in the base.
#pragma once

#include <string>
#include <utility>
#include <vector>

class DataModelObserverInterfaces;
class FeatureServices;
class SourceDataIntegratorInterfaces;

// The namespace a data source exports its settings under.
struct AttributeBytesNameSpacesId {
    int id = 0;
};

// Exported settings: (attribute name, bytes) pairs.
using AttributeBytesRawList = std::vector<std::pair<std::string, std::vector<unsigned char>>>;

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>&) {}
    virtual void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}
    virtual void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(SourceDataIntegratorInterfaces&) {}
    virtual void IntegrateSourceData(SourceDataIntegratorInterfaces&) {}
    virtual void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}
    virtual void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}
    virtual void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices&) {}
    virtual void UpdateCurrentSettings(FeatureServices&) {}
    virtual void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}
    virtual bool ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }
    virtual void Dump() const {}

protected:
    DataSource() = default;
    DataSource(const DataSource&) = default;
    DataSource& operator=(const DataSource&) = default;
};
