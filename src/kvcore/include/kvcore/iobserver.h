// Base of every data-model observer (handlers, molecules, pages, the UI data source).
//
// Delivery contract:
// - Feature changes arrive synchronously when the transaction that made them commits (a nested
//   transaction's commit included), as one NotificationBundle per observer holding every change
//   that matches the observer's registrations, in the order the changes happened.
// - Observers are called in ascending priority (DataModelIds::ObserverPriorityEnum), equal
//   priorities in registration order.
// - An observer that writes during ProcessNotification does not get a nested call: its changes
//   are collected and, once every observer has had the current bundle, delivered as a new round.
//   The data model gives up after 64 rounds (observers that keep changing each other) and throws.
// - An observer unregistered during a delivery (by itself or by another observer) receives nothing
//   more from that point, not even from the bundle being delivered.
// - Events arrive as EventNotification / EventWithFeatureNotification, not in bundles.
#pragma once

#include "kvutil/ckstring.h"

class INotification;

class IObserver {
public:
    virtual ~IObserver() = default;
    virtual unsigned int GetObserverId() const { return 0; }
    virtual void ProcessNotification(const INotification& notification, unsigned int param) = 0;
    virtual CKString GetObserverClassNameHeirarchy() const { return CKString(L"IObserver"); }
    virtual CKString GetDumpDisplayString(bool) const { return GetObserverClassNameHeirarchy(); }
    virtual void Dump(bool) const {}

protected:
    IObserver() = default;
    IObserver(const IObserver&) = default;
    IObserver& operator=(const IObserver&) = default;
};
