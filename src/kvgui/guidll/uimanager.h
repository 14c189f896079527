// The module's entry: the host makes one UIManager per showing of the printing preferences, the
// printer properties or a pop-up dialog, hands its data sources to the data model, calls one of
// the four entry operations and destroys it.
//
// Three orders are fixed and differ: the constructor creates the data source and the handlers in
// one order, addDataSources lists them in another, and the destructor deletes everything the
// manager owns in a third (the tray-mapping handler last). Members never created are skipped.
#pragma once

#include "guidll/uienums.h"
#include "kvcore/featureservices.h"
#include "kvcore/productdata.h"
#include "kvcore/productstringloader.h"
#include "kvguiexport.h"
#include "win32/api.h"

#include <cstdint>
#include <memory>
#include <vector>

class DataSource;
class UIBookletTrimWidthCapabilitiesHandler;
class UIClearCoatHandler;
class UIColorAccessPinHandler;
class UIColorHandler;
class UIData;
class UIDataDrivenStringGenerator;
class UIDataSource;
class UIDelayHandler;
class UIDFAFinisherProfileHandler;
class UIEventProcessor;
class UIExceptionsAndInsertsDataSource;
class UIFinishingHandler;
class UIGreenFeaturesHandler;
class UIJobAccountingPromptHandler;
class UILANFaxConfirmationSheetHandler;
class UILineWeightAdjustmentHandler;
class UIMessageManager;
class UIMRUHandler;
class UINaturalLanguageColorHandler;
class UIOffsetHandler;
class UIPadPrintingHandler;
class UIPopupLauncher;
class UIServices;
class UISpecialFeatureHandler;
class UITabManager;
class UITrayMappingHandler;
class UIUsedBGFSettingsHandler;

// One instance serves one showing and cannot be copied. Only a reference to the product data is
// kept, so that data must outlive the manager.
class KVGUI_EXPORT UIManager {
public:
    using CPSUICallback = std::int64_t (*)(void*, unsigned int, std::int64_t, std::int64_t);

    // Makes the data source and the handlers at once. The driver handle goes to the data source,
    // the special-feature handler and the tray-mapping handler.
    UIManager(kvcore::ProductData& product, void* driverHandle, UIMode mode, unsigned long flags, Workflow workflow,
              Application::ExplorerContext context);
    virtual ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // Passes parent to the tab manager between the two set-up halves.
    void initialize(HWND parent, FeatureServices& services, ProductStringLoader& strings, void* activationContext);
    // Gives the handle and the callback to the tab manager instead of a parent window; flag
    // reaches the tab manager unchanged.
    void initializeForCPSUI(void* cpsuiHandle, CPSUICallback callback, FeatureServices& services,
                            ProductStringLoader& strings, void* activationContext, bool flag);
    // False unless the mode is UIModeDialog, the start-up check passes and the dialog ends with
    // OK.
    bool runAsDialog(FeatureServices& services, ProductStringLoader& strings, void* activationContext);
    // Opens the manager's own modal sheet; true only when the user saved changes.
    bool runAsPropertySheet(FeatureServices& services, ProductStringLoader& strings, void* activationContext);
    // Appends only the members that are non-null; the manager keeps ownership of each one.
    void addDataSources(std::vector<DataSource*>& sources) const;

    // Diagnostics; writes nothing the user sees.
    virtual void dump() const;

    // What the manager holds (null until created), for the host's tools and the tests.
    const UIData* getDescription() const { return description_.get(); }
    // Non-null for the manager's whole life, because the constructor makes it and only the
    // destructor resets it.
    UIDataSource* getDataSource() const { return dataSource_.get(); }
    // Null before an entry operation, and always null after runAsDialog, which makes no tab
    // manager.
    UITabManager* getTabManager() const { return tabManager_.get(); }
    UIMessageManager* getMessageManager() const { return messageManager_.get(); }
    UIPopupLauncher* getPopupLauncher() const { return popupLauncher_.get(); }
    UIEventProcessor* getEventProcessor() const { return eventProcessor_.get(); }
    UIServices* getServices() const { return services_.get(); }
    UIDataDrivenStringGenerator* getStringGenerator() const { return stringGenerator_.get(); }
    UISpecialFeatureHandler* getSpecialFeatureHandler() const { return specialFeatureHandler_.get(); }
    UIDFAFinisherProfileHandler* getDFAFinisherProfileHandler() const { return dfaFinisherProfileHandler_.get(); }
    UITrayMappingHandler* getTrayMappingHandler() const { return trayMappingHandler_.get(); }
    UIUsedBGFSettingsHandler* getUsedBGFSettingsHandler() const { return usedBGFSettingsHandler_.get(); }

private:
    // The shared first half of every entry operation; withTabs is false only for runAsDialog.
    void initializePartI(FeatureServices& services, ProductStringLoader& strings, void* activationContext,
                         bool withTabs);
    void initializePartII(FeatureServices& services);

    std::unique_ptr<UIData> description_;
    std::unique_ptr<UIDataSource> dataSource_;
    std::unique_ptr<UIFinishingHandler> finishingHandler_;
    std::unique_ptr<UIColorAccessPinHandler> colorAccessPinHandler_;
    std::unique_ptr<UIExceptionsAndInsertsDataSource> exceptionsAndInsertsDataSource_;
    std::unique_ptr<UIColorHandler> colorHandler_;
    std::unique_ptr<UIDelayHandler> delayHandler_;
    std::unique_ptr<UIMRUHandler> mruHandler_;
    std::unique_ptr<UISpecialFeatureHandler> specialFeatureHandler_;
    std::unique_ptr<UIUsedBGFSettingsHandler> usedBGFSettingsHandler_;
    std::unique_ptr<UINaturalLanguageColorHandler> naturalLanguageColorHandler_;
    std::unique_ptr<UIGreenFeaturesHandler> greenFeaturesHandler_;
    std::unique_ptr<UIOffsetHandler> offsetHandler_;
    std::unique_ptr<UILineWeightAdjustmentHandler> lineWeightAdjustmentHandler_;
    std::unique_ptr<UILANFaxConfirmationSheetHandler> lanFaxConfirmationSheetHandler_;
    std::unique_ptr<UIClearCoatHandler> clearCoatHandler_;
    std::unique_ptr<UIDFAFinisherProfileHandler> dfaFinisherProfileHandler_;
    std::unique_ptr<UIBookletTrimWidthCapabilitiesHandler> bookletTrimWidthCapabilitiesHandler_;
    std::unique_ptr<UIPadPrintingHandler> padPrintingHandler_;
    std::unique_ptr<UIJobAccountingPromptHandler> jobAccountingPromptHandler_;
    // Made last by the constructor and reset last by the destructor.
    std::unique_ptr<UITrayMappingHandler> trayMappingHandler_;
    std::unique_ptr<UITabManager> tabManager_;
    std::unique_ptr<UIMessageManager> messageManager_;
    std::unique_ptr<UIPopupLauncher> popupLauncher_;
    std::unique_ptr<UIEventProcessor> eventProcessor_;
    std::unique_ptr<UIServices> services_;
    std::unique_ptr<UIDataDrivenStringGenerator> stringGenerator_;
    // Set by part I; null before an entry operation runs.
    HINSTANCE moduleInstance_ = nullptr;
    UIMode mode_;
    Workflow workflow_;
    Application::ExplorerContext context_;
    unsigned long flags_;
    kvcore::ProductData& product_;
    void* driverHandle_;
};
