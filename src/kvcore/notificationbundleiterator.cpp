#include "kvcore/notificationbundleiterator.h"

#include "kvcore/featurechangenotification.h"
#include "kvutil/korvanexception.h"

// Returns the next entry and advances; throws ExceptionInvalidArgument once every entry has been
// returned.
const INotification& NotificationBundleIterator::GetNext() {
    if (!MoreNotifications()) {
        KV_THROW(ExceptionInvalidArgument, 0, L"no more notifications in the bundle");
    }
    return *(*entries_)[next_++];
}
