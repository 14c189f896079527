// Base of everything the data model hands to IObserver::ProcessNotification. Observers find the
// kind with dynamic_cast: NotificationBundle for feature changes, EventNotification (and its
// EventWithFeatureNotification) for events.
#pragma once

class INotification {
public:
    virtual ~INotification() = default;

protected:
    INotification() = default;
    INotification(const INotification&) = default;
    INotification& operator=(const INotification&) = default;
};
