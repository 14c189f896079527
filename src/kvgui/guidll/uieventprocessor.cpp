/*
 * Forwards pop-up dialog requests to the launcher and data-model events to the feature services,
 * and keeps the tab and notification counts that decide when an apply acts. Both display methods
 * make the same launcher call and differ only in the custom pointer, which is null for the plain
 * one.
 */
#include "guidll/uieventprocessor.h"

#include "guidll/uipopuplauncher.h"
#include "kvcore/eventnotification.h"

UIEventProcessor::UIEventProcessor(UIPopupLauncher& launcher, FeatureServices& services, kvcore::ProductData& product,
                                   UIDataDrivenStringGenerator& generator)
    : launcher_(launcher), services_(services), product_(product), generator_(generator) {}

UIEventProcessor::~UIEventProcessor() = default;

bool UIEventProcessor::displayDialog(DialogId id, ListOfFeaturesRef list, HWND owner) const {
    return launcher_.displayDialog(id, std::move(list), owner, nullptr);
}

bool UIEventProcessor::displayCustomDialog(DialogId id, ListOfFeaturesRef list, HWND owner, void* custom) {
    return launcher_.displayDialog(id, std::move(list), owner, custom);
}

void UIEventProcessor::notifyDataModel(DataModelIds::EventEnum event, void* context) {
    services_.NotifyEvent(EventNotification(EventId(event), context));
}

bool UIEventProcessor::incrementNotificationCount() {
    // The count goes up before the test, so with three visited tabs the third, sixth and ninth
    // calls answer true and the rest false; resetNotificationCount starts the cycle again.
    ++notifications_;
    // A page always counts as visited before it can apply; without one every apply acts.
    return visitedTabs_ <= 0 || notifications_ % visitedTabs_ == 0;
}
