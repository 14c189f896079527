/*
 * Builds and tears down everything one showing needs. The constructor makes the data source and
 * the handlers, which addDataSources hands to the host. Each entry operation starts with
 * initializePartI, which creates the description, services, message manager, string generator,
 * pop-up launcher and event processor, gives the processor to the objects that need it and, except
 * for runAsDialog, makes the tab manager. After the window or pages are set up, initializePartII
 * registers the tab manager and prepares the services for display. runAsDialog skips part II and
 * calls PrepareForDisplay itself.
 */
#include "guidll/uimanager.h"

#include "guidll/moduleinstance.h"
#include "guidll/uidata.h"
#include "guidll/uidatasource.h"
#include "guidll/uieventprocessor.h"
#include "guidll/uimessagemanager.h"
#include "guidll/uipopuplauncher.h"
#include "guidll/uiservices.h"
#include "guidll/uitabmanager.h"
#include "handlers/uibooklettrimwidthcapabilitieshandler.h"
#include "handlers/uiclearcoathandler.h"
#include "handlers/uicoloraccesspinhandler.h"
#include "handlers/uicolorhandler.h"
#include "handlers/uidatadrivenstringgenerator.h"
#include "handlers/uidelayhandler.h"
#include "handlers/uidfafinisherprofilehandler.h"
#include "handlers/uiexceptionsandinsertsdatasource.h"
#include "handlers/uifinishinghandler.h"
#include "handlers/uigreenfeatureshandler.h"
#include "handlers/uijobaccountingprompthandler.h"
#include "handlers/uilanfaxconfirmationsheethandler.h"
#include "handlers/uilineweightadjustmenthandler.h"
#include "handlers/uimruhandler.h"
#include "handlers/uinaturallanguagecolorhandler.h"
#include "handlers/uioffsethandler.h"
#include "handlers/uipadprintinghandler.h"
#include "handlers/uispecialfeaturehandler.h"
#include "handlers/uitrayhandler.h"
#include "handlers/uitraymappinghandler.h"
#include "handlers/uiusedbgfsettingshandler.h"
#include "kvutil/basicexecutioncontext.h"

namespace {

// The option feature whose value enum becomes the description's flavour; if the feature is absent
// or its value cannot be read, the flavour stays 0.
constexpr int kFlavourFeature = 285;
// The feature whose list runAsPropertySheet gives to the property-sheet pages.
constexpr int kDeviceConfiguration = 2;
// The single pop-up dialog that runAsDialog shows.
constexpr DialogId kSingleDialog = 104;
constexpr DWORD kSheetHeaderSize = 96;
// Stops the build if the header type's size ever differs from the value written into dwSize.
static_assert(sizeof(PROPSHEETHEADERW) == kSheetHeaderSize);
constexpr DWORD kSheetFlags = 0x80; // PSH_NOAPPLYNOW
// Sent by runAsDialog after its dialog: the first for OK, the second for every other outcome,
// including a failed start-up check.
constexpr auto kDialogOk = static_cast<DataModelIds::EventEnum>(21150);
constexpr auto kDialogNotOk = static_cast<DataModelIds::EventEnum>(21151);

// Skips null members, so a handler that was never made leaves no entry; the push_back converts T*
// to DataSource* implicitly, which needs DataSource to be an accessible base of T.
template <class T>
void append(std::vector<DataSource*>& sources, const std::unique_ptr<T>& source) {
    if (source) {
        sources.push_back(source.get());
    }
}

} // namespace

UIManager::UIManager(kvcore::ProductData& product, void* driverHandle, UIMode mode, unsigned long flags,
                     Workflow workflow, Application::ExplorerContext context)
    : mode_(mode), workflow_(workflow), context_(context), flags_(flags), product_(product),
      driverHandle_(driverHandle) {
    // The data source comes first, then every handler. The description, services, launcher, event
    // processor and tab manager wait for an entry operation, so their getters answer null until
    // one runs.
    dataSource_ = std::make_unique<UIDataSource>(driverHandle, product);
    finishingHandler_ = std::make_unique<UIFinishingHandler>(product);
    colorAccessPinHandler_ = std::make_unique<UIColorAccessPinHandler>();
    exceptionsAndInsertsDataSource_ = std::make_unique<UIExceptionsAndInsertsDataSource>(product);
    colorHandler_ = std::make_unique<UIColorHandler>(product);
    delayHandler_ = std::make_unique<UIDelayHandler>();
    mruHandler_ = std::make_unique<UIMRUHandler>();
    // Of all the handlers, only the special-feature handler is given the workflow.
    specialFeatureHandler_ = std::make_unique<UISpecialFeatureHandler>(driverHandle, workflow);
    usedBGFSettingsHandler_ = std::make_unique<UIUsedBGFSettingsHandler>();
    naturalLanguageColorHandler_ = std::make_unique<UINaturalLanguageColorHandler>(product);
    greenFeaturesHandler_ = std::make_unique<UIGreenFeaturesHandler>();
    offsetHandler_ = std::make_unique<UIOffsetHandler>();
    lineWeightAdjustmentHandler_ = std::make_unique<UILineWeightAdjustmentHandler>();
    lanFaxConfirmationSheetHandler_ = std::make_unique<UILANFaxConfirmationSheetHandler>();
    clearCoatHandler_ = std::make_unique<UIClearCoatHandler>();
    dfaFinisherProfileHandler_ = std::make_unique<UIDFAFinisherProfileHandler>();
    bookletTrimWidthCapabilitiesHandler_ = std::make_unique<UIBookletTrimWidthCapabilitiesHandler>();
    padPrintingHandler_ = std::make_unique<UIPadPrintingHandler>();
    jobAccountingPromptHandler_ = std::make_unique<UIJobAccountingPromptHandler>();
    trayMappingHandler_ = std::make_unique<UITrayMappingHandler>(driverHandle);
}

// The order is set here, not left to the reverse of declaration: the data source first, then the
// handlers, then the tab manager before the launcher and event processor it was given, then the
// description, string generator and services, and the tray-mapping handler last. Resetting a null
// member does nothing.
UIManager::~UIManager() {
    dataSource_.reset();
    finishingHandler_.reset();
    offsetHandler_.reset();
    lineWeightAdjustmentHandler_.reset();
    lanFaxConfirmationSheetHandler_.reset();
    jobAccountingPromptHandler_.reset();
    clearCoatHandler_.reset();
    dfaFinisherProfileHandler_.reset();
    bookletTrimWidthCapabilitiesHandler_.reset();
    padPrintingHandler_.reset();
    colorAccessPinHandler_.reset();
    exceptionsAndInsertsDataSource_.reset();
    colorHandler_.reset();
    delayHandler_.reset();
    mruHandler_.reset();
    specialFeatureHandler_.reset();
    usedBGFSettingsHandler_.reset();
    naturalLanguageColorHandler_.reset();
    greenFeaturesHandler_.reset();
    tabManager_.reset();
    popupLauncher_.reset();
    eventProcessor_.reset();
    messageManager_.reset();
    description_.reset();
    stringGenerator_.reset();
    services_.reset();
    trayMappingHandler_.reset();
}

// Appends to the caller's vector without clearing it. The pointers stay owned by the manager and
// become invalid when it is destroyed. The order here is the order the data model receives.
void UIManager::addDataSources(std::vector<DataSource*>& sources) const {
    append(sources, dataSource_);
    append(sources, finishingHandler_);
    append(sources, offsetHandler_);
    append(sources, lineWeightAdjustmentHandler_);
    append(sources, lanFaxConfirmationSheetHandler_);
    append(sources, jobAccountingPromptHandler_);
    append(sources, colorAccessPinHandler_);
    append(sources, exceptionsAndInsertsDataSource_);
    append(sources, clearCoatHandler_);
    append(sources, dfaFinisherProfileHandler_);
    if (bookletTrimWidthCapabilitiesHandler_) {
        // Its DataSource part is its second base: converted, not cast.
        DataSource& booklet = *bookletTrimWidthCapabilitiesHandler_;
        sources.push_back(&booklet);
    }
    append(sources, padPrintingHandler_);
    append(sources, colorHandler_);
    append(sources, delayHandler_);
    append(sources, mruHandler_);
    append(sources, specialFeatureHandler_);
    append(sources, usedBGFSettingsHandler_);
    append(sources, naturalLanguageColorHandler_);
    append(sources, greenFeaturesHandler_);
    append(sources, trayMappingHandler_);
}

void UIManager::initializePartI(FeatureServices& services, ProductStringLoader& strings, void* activationContext,
                                bool withTabs) {
    // Takes the module's instance handle, which is later given to the launcher, the tab manager
    // and the property-sheet header.
    moduleInstance_ = kvgui::ModuleInstance();
    int flavour = 0;
    ValueId value;
    // The value is read only when the feature is present; for example, a readable value enum of 3
    // gives flavour 3, and a failed read leaves flavour 0.
    if (services.IsFeaturePresent(FeatureId(kFlavourFeature)) &&
        services.GetCurrentSettings().GetOptionFeature(FeatureId(kFlavourFeature)).GetValue(value)) {
        flavour = value.GetValueEnum();
    }
    description_ = std::make_unique<UIData>(mode_, flavour, workflow_, context_);
    services_ = std::make_unique<UIServices>();
    messageManager_ = std::make_unique<UIMessageManager>();
    // The generator must exist before the tray handler, the launcher and the event processor,
    // because each of them keeps a pointer or reference to it.
    stringGenerator_ = std::make_unique<UIDataDrivenStringGenerator>(services, strings, product_);
    dataSource_->getTrayHandler()->setStringGenerator(stringGenerator_.get());
    popupLauncher_ =
        std::make_unique<UIPopupLauncher>(messageManager_.get(), moduleInstance_, &services, stringGenerator_.get(),
                                          &product_, description_.get(), services_.get(), activationContext, mode_);
    // The launcher has to exist first because the processor holds a reference to it; the processor
    // is then given back to the launcher, so the two point at each other.
    eventProcessor_ = std::make_unique<UIEventProcessor>(*popupLauncher_, services, product_, *stringGenerator_);
    UIEventProcessor* events = eventProcessor_.get();
    popupLauncher_->setEventProcessor(events);
    dataSource_->setEventProcessor(events);
    dataSource_->getTrayHandler()->setEventProcessor(events);
    specialFeatureHandler_->setEventProcessor(events);
    dfaFinisherProfileHandler_->setEventProcessor(events);
    trayMappingHandler_->setEventProcessor(events);
    usedBGFSettingsHandler_->setEventProcessor(events);
    if (withTabs) {
        tabManager_ = std::make_unique<UITabManager>(services_.get(), messageManager_.get(), moduleInstance_, &services,
                                                     stringGenerator_.get(), &product_, events, mode_, flags_);
    }
}

// Registers the tab manager with the message manager before the services are prepared for display,
// then passes the description's off tabs on to the tab manager.
void UIManager::initializePartII(FeatureServices& services) {
    messageManager_->add(UIMessageManager::TabManagers, tabManager_.get());
    services.PrepareForDisplay();
    if (tabManager_) {
        tabManager_->setOffTabs(description_->getOffTabs());
    }
    // Called last, once every object exists; the call is virtual, so an override sees the finished
    // set-up.
    dump();
}

void UIManager::initialize(HWND parent, FeatureServices& services, ProductStringLoader& strings,
                           void* activationContext) {
    initializePartI(services, strings, activationContext, true);
    tabManager_->initialize(parent, description_.get(), activationContext);
    initializePartII(services);
}

void UIManager::initializeForCPSUI(void* cpsuiHandle, CPSUICallback callback, FeatureServices& services,
                                   ProductStringLoader& strings, void* activationContext, bool flag) {
    // Alive for the whole call: a failure anywhere below names this operation.
    const BasicExecutionContext context(31517, "UIManager::initializeForCPSUI", "uimanager", 189);
    initializePartI(services, strings, activationContext, true);
    // The handle, the callback and the flag go to the tab manager unchanged, in place of a parent
    // window.
    tabManager_->initializeForCPSUI(cpsuiHandle, callback, description_.get(), activationContext, flag);
    initializePartII(services);
}

bool UIManager::runAsDialog(FeatureServices& services, ProductStringLoader& strings, void* activationContext) {
    initializePartI(services, strings, activationContext, false);
    services.PrepareForDisplay();
    if (mode_ != UIModeDialog) {
        return false;
    }
    // A failed start-up check shows no dialog and is reported to the data model as not OK.
    if (!popupLauncher_->runStartUpCheck(nullptr)) {
        eventProcessor_->notifyDataModel(kDialogNotOk, nullptr);
        return false;
    }
    // Shows the dialog over the current settings with no owner window; the data model is told the
    // outcome either way, and ok is true only for OK.
    const bool ok = eventProcessor_->displayDialog(kSingleDialog, services.GetCurrentSettings(), nullptr);
    eventProcessor_->notifyDataModel(ok ? kDialogOk : kDialogNotOk, nullptr);
    return ok;
}

bool UIManager::runAsPropertySheet(FeatureServices& services, ProductStringLoader& strings, void* activationContext) {
    initializePartI(services, strings, activationContext, true);
    // The list is fetched before the start-up check, so it is read even when the check fails.
    ListOfFeaturesRef list = services.GetListOfFeatures(FeatureId(kDeviceConfiguration));
    // The start-up check runs only in UIModeStartUpSheet; in every other mode the sheet opens
    // without it.
    if (mode_ == UIModeStartUpSheet && !popupLauncher_->runStartUpCheck(nullptr)) {
        return false;
    }
    std::vector<HPROPSHEETPAGE> pages;
    // The caption is kept in a local so that the pointer stored in pszCaption stays valid until
    // PropertySheetW returns.
    const CKString caption = description_->getTitle();
    PROPSHEETHEADERW header{};
    header.dwSize = kSheetHeaderSize;
    header.dwFlags = kSheetFlags;
    header.hwndParent = nullptr;
    header.hInstance = moduleInstance_;
    header.pszCaption = caption.GetString();
    // nPages is the count that createPropertySheetPages reports, and phpage points into pages, so
    // the vector must not change size after this call.
    header.nPages = static_cast<UINT>(
        tabManager_->createPropertySheetPages(pages, description_->getTabs(), list, activationContext));
    header.nStartPage = 0;
    header.phpage = pages.data();
    // Part II runs after the pages exist but before the sheet opens.
    initializePartII(services);
    // For a modal sheet PropertySheetW answers 1 or more when the user saved changes, 0 when none
    // were saved and -1 on error, so only saved changes give true.
    return PropertySheetW(&header) > 0;
}

// Does nothing here; initializePartII reaches any override through the virtual call.
void UIManager::dump() const {}
