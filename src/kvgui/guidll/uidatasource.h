// The data-model side of the UI descriptions: contributes the product's UI constraint rules and
// defaults when the data model integrates its source data, and keeps a few derived features
// consistent while the user edits.
//
// Registrations (observer priority 26018):
//   RegisterForIntegrateSourceDataChanges, instance 23004: 22010 of 2; 22003 of 36, 191 and 673;
//     22007 of 597, 201, 143, 202/203, 926/239 and 984/987/209.
//   RegisterForCurrentSettingsChanges, instance 23004: 22010 of 2, 22003 of 191, 22007 of 143 and
//     of 984/987/209; instance 23002: 22003 of 193 inside every 210 (210 exists only inside groups
//     and list items), of 477/210/175, 936 and 420/419, and every change of 285, 231 and 233.
//   UnregisterForCurrentSettingsChanges removes every registration of both slots; the destructor
//   does too (TrackedObserver), so a data model that outlives the data source never calls it.
//
// Rules of ProcessNotification (value changes of 23002 unless said otherwise):
//   - 285 (flavour), 231 (controller mode), 233 (server kind): recompute 2369 (ProductVariant).
//   - 22010 of 2 in either instance (settings replaced: Cancel, a job-settings file): recompute
//     2369 and 2292 from the settings now in place.
//   - 191 (tray setup source): recount the trays (the count that picks 10602 over 10601).
//   Every other registration only keeps the data source informed; it changes nothing.
//
// 2369 (ProductVariant) from the flavour, 231 and 233 (231 absent counts as "any other value"):
//   flavour not 8432: 231 = 7363: 233 = 7421 gives 10597, else 8431 and 8433 give 11064 for the
//     model kSpecialVariantModel and 10599 otherwise, other flavours 10595;
//   231 = 7364: 10633 when 233 = 7421, else 10634;
//   any other 231: 233 = 7421 gives 10598, else 8431 and 8433 give 11066 for kSpecialVariantModel
//     and 10600 otherwise, other flavours 10596;
//   flavour 8432: 233 = 7421 gives 10603, else 10602 when the tray count is above 0, else 10601.
// The tray count is the number of trays in the tray list (192) beyond the first.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "kvcore/datasource.h"
#include "kvcore/productdata.h"
#include "kvcore/trackedobserver.h"

#include <memory>
#include <string_view>

class SourceDataIntegratorInterfaces;
class UIEventProcessor;
class UIImageShiftHandler;
class UIMiscHandler;
class UIMultiUnspecifiedHandler;
class UITrayHandler;

class UIDataSource : public DataSource, public TrackedObserver {
public:
    // The model whose 2369 takes 11064 / 11066 instead of 10599 / 10600.
    static constexpr std::wstring_view kSpecialVariantModel = L"KP75";

    UIDataSource(void* driverHandle, kvcore::ProductData& product);
    ~UIDataSource() override;
    UIDataSource(const UIDataSource&) = delete;
    UIDataSource& operator=(const UIDataSource&) = delete;

    // DataSource
    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observers) override;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrator) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) override;
    void UpdateCurrentSettings(FeatureServices& services) override;
    void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) override;
    bool ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) override { return false; }

    // IObserver
    void ProcessNotification(const INotification& notification, unsigned int param) override;
    CKString GetObserverClassNameHeirarchy() const override { return CKString(L"UIDataSource"); }

    void setEventProcessor(UIEventProcessor* eventProcessor) { eventProcessor_ = eventProcessor; }
    UIEventProcessor* getEventProcessor() const { return eventProcessor_; }
    UITrayHandler* getTrayHandler() const { return trayHandler_.get(); }
    UIMiscHandler* getMiscHandler() const { return miscHandler_.get(); }
    UIMultiUnspecifiedHandler* getMultiUnspecifiedHandler() const { return multiUnspecifiedHandler_.get(); }
    UIImageShiftHandler* getImageShiftHandler() const { return imageShiftHandler_.get(); }
    void* getDriverHandle() const { return driverHandle_; }

    // The value of 2369 for the flavour, 231 (0 when absent), 233 and the product's model; see above.
    static int ProductVariantFor(int flavour, int controllerMode, int serverKind, std::wstring_view uniqueId,
                                 int trayCount);

private:
    void updateProductVariant();
    void updatePasscodeState();
    void countTrays();

    UILifecycleNote note_{"UIDataSource"};
    void* driverHandle_;
    kvcore::ProductData& product_;
    std::unique_ptr<UITrayHandler> trayHandler_;
    std::unique_ptr<UIMiscHandler> miscHandler_;
    std::unique_ptr<UIMultiUnspecifiedHandler> multiUnspecifiedHandler_;
    std::unique_ptr<UIImageShiftHandler> imageShiftHandler_;
    UIEventProcessor* eventProcessor_ = nullptr;
    FeatureServices* services_ = nullptr;
    int flavour_ = 0; // the default of 285, read while integrating
    int trayCount_ = 0;
};
