// Shows pop-up dialogs by their DialogId: finds the description, opens a data-model transaction,
// runs the dialog modally and commits on OK or rolls back otherwise. Also runs the start-up check
// that guards the single dialog and the start-up property sheets.
#pragma once

#include "guidll/uienums.h"
#include "guidll/uilifecycletrace.h"
#include "guidll/uimessagehandler.h"
#include "kvcore/featureservices.h"
#include "kvcore/productdata.h"
#include "win32/api.h"

#include <memory>

class UIContainerData;
class UIData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIMessageManager;
class UIServices;

class UIPopupLauncher {
public:
    UIPopupLauncher(UIMessageManager* messageManager, HINSTANCE instance, FeatureServices* services,
                    UIDataDrivenStringGenerator* generator, kvcore::ProductData* product, UIData* description,
                    UIServices* uiServices, void* activationContext, UIMode mode);
    virtual ~UIPopupLauncher();
    UIPopupLauncher(const UIPopupLauncher&) = delete;
    UIPopupLauncher& operator=(const UIPopupLauncher&) = delete;

    void setEventProcessor(UIEventProcessor* eventProcessor) { eventProcessor_ = eventProcessor; }
    UIEventProcessor* getEventProcessor() const { return eventProcessor_; }

    // False when the pop-up has no description or did not end with OK; the data model is then as
    // before the dialog.
    bool displayDialog(DialogId id, ListOfFeaturesRef list, HWND owner, void* custom);

    // Passes unless the product offers fax through the device address book (1019 in 332), the
    // address book is reached without the KBDS service, and 1048 asks for a log-in (11022): then
    // the sign-in dialog 301 must end with OK.
    bool runStartUpCheck(HWND owner);

    UIDataDrivenStringGenerator* getStringGenerator() const { return generator_; }
    UIServices* getServices() const { return uiServices_; }
    void* getActivationContext() const { return activationContext_; }
    UIMode getMode() const { return mode_; }

private:
    UILifecycleNote note_{"UIPopupLauncher"};
    UIMessageManager* messageManager_;
    HINSTANCE instance_;
    FeatureServices* services_;
    UIDataDrivenStringGenerator* generator_;
    kvcore::ProductData* product_;
    UIData* description_;
    UIServices* uiServices_;
    void* activationContext_;
    UIMode mode_;
    UIEventProcessor* eventProcessor_ = nullptr;
};
