// Walks the entries of a NotificationBundle in the order the changes happened.
#pragma once

#include <cstddef>
#include <vector>

class FeatureChangeNotification;
class INotification;

class NotificationBundleIterator {
public:
    explicit NotificationBundleIterator(const std::vector<const FeatureChangeNotification*>& entries)
        : entries_(&entries) {}

    bool MoreNotifications() const { return next_ < entries_->size(); }
    // The next entry; only valid while MoreNotifications() answers true.
    const INotification& GetNext();

private:
    const std::vector<const FeatureChangeNotification*>* entries_;
    std::size_t next_ = 0;
};
