// The one object through which pages, molecules and handlers ask for anything beyond their own
// controls: data-model events, pop-up dialogs, the counts behind OK and Apply, the help topic.
#pragma once

#include "guidll/uienums.h"
#include "guidll/uilifecycletrace.h"
#include "kvcore/featureservices.h"
#include "kvcore/productdata.h"
#include "kvguiexport.h"
#include "win32/api.h"

class UIDataDrivenStringGenerator;
class UIPopupLauncher;

class KVGUI_EXPORT UIEventProcessor {
public:
    UIEventProcessor(UIPopupLauncher& launcher, FeatureServices& services, kvcore::ProductData& product,
                     UIDataDrivenStringGenerator& generator);
    virtual ~UIEventProcessor();
    UIEventProcessor(const UIEventProcessor&) = delete;
    UIEventProcessor& operator=(const UIEventProcessor&) = delete;

    // Shows the pop-up dialog; true when it ended with OK.
    bool displayDialog(DialogId id, ListOfFeaturesRef list, HWND owner) const;
    bool displayCustomDialog(DialogId id, ListOfFeaturesRef list, HWND owner, void* custom);

    // Sends an EventNotification of the event to the data model.
    void notifyDataModel(DataModelIds::EventEnum event, void* context);

    CKString getHelpId() const { return helpTopic_; }
    void setHelpId(const CKString& topic) { helpTopic_ = topic; }
    void incrementVisitedTabCount() { ++visitedTabs_; }
    // True when the notification count is a multiple of the visited-tab count.
    bool incrementNotificationCount();
    void resetNotificationCount() { notifications_ = 0; }
    int getVisitedTabCount() const { return visitedTabs_; }
    int getNotificationCount() const { return notifications_; }
    kvcore::ProductData& getProduct() const { return product_; }
    UIDataDrivenStringGenerator& getStringGenerator() const { return generator_; }

private:
    UILifecycleNote note_{"UIEventProcessor"};
    UIPopupLauncher& launcher_;
    FeatureServices& services_;
    kvcore::ProductData& product_;
    UIDataDrivenStringGenerator& generator_;
    int visitedTabs_ = 0;
    int notifications_ = 0;
    CKString helpTopic_;
};
