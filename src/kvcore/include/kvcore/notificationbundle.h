// The changes one observer receives at once: every change of a committed transaction that
// matches its registrations, one bundle per observer. The bundle and its entries live only for
// the duration of ProcessNotification.
#pragma once

#include "kvcore/inotification.h"
#include "kvcore/notificationbundleiterator.h"

#include <vector>

class FeatureChangeNotification;

class NotificationBundle : public INotification {
public:
    NotificationBundle() = default;
    explicit NotificationBundle(std::vector<const FeatureChangeNotification*> entries) : entries_(std::move(entries)) {}

    NotificationBundleIterator GetIterator() const { return NotificationBundleIterator(entries_); }
    std::size_t GetCount() const { return entries_.size(); }

    std::vector<const FeatureChangeNotification*>& Entries() { return entries_; }

private:
    std::vector<const FeatureChangeNotification*> entries_;
};
