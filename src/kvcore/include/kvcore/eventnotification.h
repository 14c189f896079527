// A data-model event (a button pressed, OK, Apply, Cancel, ...), sent through
// FeatureServices::NotifyEvent and delivered to the observers registered for it.
#pragma once

#include "kvcore/eventid.h"
#include "kvcore/inotification.h"

class EventNotification : public INotification {
public:
    explicit EventNotification(EventId event, void* param = nullptr) : event_(event), param_(param) {}

    EventId GetEventId() const { return event_; }
    // The caller's context pointer, handed through untouched.
    void* GetParam() const { return param_; }

private:
    EventId event_;
    void* param_;
};
