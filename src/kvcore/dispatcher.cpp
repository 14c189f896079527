/*
 * Turns queued change records into notifications. deliver() drains pending_ in rounds and
 * dispatch() handles one round: it drops duplicate changes, finds the registrations that match
 * each change's path or feature, and groups them by observer. Each observer then gets one bundle,
 * in priority order. Each round's changes are moved out of pending_ before dispatch, so writes
 * that observers make during a round queue up for the next one. deliverEvent() sends a single
 * event to its registrations without grouping.
 */
#include "dispatcher.h"

#include "kvcore/datamodelexception.h"
#include "kvcore/featurechangenotification.h"
#include "kvcore/notificationbundle.h"

#include <algorithm>
#include <unordered_set>

namespace kvcore::detail {

namespace {
// Caps how many rounds one deliver() call runs. On the 65th round the queue is dropped and an
// exception is thrown.
constexpr int kMaxDeliveryRounds = 64;
}

void Dispatcher::dropSince(std::size_t pendingSize, std::uint64_t round) {
    // Each delivery round moves pending_ out and starts it again from empty. Once round_ has moved
    // past the saved round, the saved size no longer marks a position in the current queue.
    if (round != round_) {
        pending_.clear(); // everything pending was made inside the rolled-back transaction
    } else {
        pending_.resize(pendingSize);
    }
}

void Dispatcher::deliver(const std::function<void()>& beforeRound) {
    if (delivering_) {
        return; // the running delivery picks the new changes up in its next round
    }
    delivering_ = true;
    // Resets delivering_ when deliver() returns or throws, including after the loop-limit
    // exception, so a later deliver() is not skipped forever.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{delivering_};
    int rounds = 0;
    while (!pending_.empty()) {
        if (++rounds > kMaxDeliveryRounds) {
            pending_.clear();
            KV_THROW(ExceptionNotificationLoop, rounds, L"observers keep changing each other's features");
        }
        ++round_;
        // Runs before the round's changes are taken. Engine uses this hook to call
        // undo_.markDelivered().
        beforeRound();
        std::vector<ChangeRecord> changes = std::move(pending_);
        // The moved-from vector is only guaranteed valid, not empty. Clearing it lets writes made
        // by observers during dispatch start a clean queue for the next round.
        pending_.clear();
        dispatch(std::move(changes));
    }
}

void Dispatcher::dispatch(std::vector<ChangeRecord> changes) {
    if (changes.size() > 1) {
        std::unordered_set<std::string> seen;
        // Keeps the first record for each instance, kind and path. For example, two value changes
        // to the same setting in one round produce one notification.
        std::erase_if(changes, [&](const ChangeRecord& change) {
            std::string key = std::to_string(change.instance) + ':' + std::to_string(change.kind) + ':' +
                              SettingsTree::keyOf(change.path.GetSteps());
            return !seen.insert(std::move(key)).second;
        });
    }
    // Group the matching registrations by observer without hashing or sorting the hits: every
    // observer has a dense index, and a stamp tells whether it already has a recipient entry.
    struct Hit {
        std::uint32_t registration;
        std::uint32_t generation;
        std::uint32_t change;
        std::uint32_t recipient;
    };
    struct Recipient {
        IObserver* observer;
        int priority;
        std::uint64_t sequence;
        std::uint32_t begin = 0, count = 0;
    };
    std::vector<Hit> hits;
    std::vector<Recipient> recipients;
    // A new stamp for each dispatch makes every entry in stamps_ stale at once, so stamps_ never
    // needs clearing. An entry equal to dispatchStamp_ means the observer already has a recipient
    // in this call.
    ++dispatchStamp_;
    if (stamps_.size() < registry_.observerCount()) {
        stamps_.resize(registry_.observerCount());
    }
    const auto collect = [&](const std::vector<std::uint32_t>* registrations, std::uint32_t changeIndex) {
        if (!registrations) {
            return;
        }
        hits.reserve(hits.size() + registrations->size());
        for (std::uint32_t index : *registrations) {
            const Registration& registration = registry_.at(index);
            if (!registration.alive || !registration.wants(changes[changeIndex])) {
                continue;
            }
            ObserverStamp& stamp = stamps_[registration.observerIndex];
            if (stamp.stamp != dispatchStamp_) {
                stamp.stamp = dispatchStamp_;
                stamp.recipient = static_cast<std::uint32_t>(recipients.size());
                recipients.push_back({registration.observer, registration.priority, registration.sequence});
            }
            Recipient& recipient = recipients[stamp.recipient];
            // A recipient takes the smallest (priority, sequence) of its matching registrations.
            // For example, registrations at (5,10) and (2,30) place the observer at (2,30).
            if (std::tie(registration.priority, registration.sequence) <
                std::tie(recipient.priority, recipient.sequence)) {
                recipient.priority = registration.priority;
                recipient.sequence = registration.sequence;
            }
            ++recipient.count;
            hits.push_back({index, registration.generation, changeIndex, stamp.recipient});
        }
    };
    for (std::uint32_t c = 0; c < changes.size(); ++c) {
        const std::vector<ContextStep>& steps = changes[c].path.GetSteps();
        std::vector<ContextStep> prefix;
        prefix.reserve(steps.size());
        for (const ContextStep& step : steps) {
            prefix.push_back(step);
            // Each prefix of the path is looked up, so registrations on an ancestor setting also
            // match. For the path A[3]/B, the keys are A[3], then A, then A[3]/B.
            collect(registry_.onPath(SettingsTree::keyOf(prefix)), c);
            if (step.item >= 0) { // registrations on the whole list see changes in its items
                prefix.back().item = ListOfValuesItemId::kNoItem;
                collect(registry_.onPath(SettingsTree::keyOf(prefix)), c);
                prefix.back().item = step.item;
            }
        }
        if (!steps.empty()) {
            // Also collects registrations made on the changed feature itself, whatever path it
            // sits on.
            collect(registry_.anywhere(steps.back().feature), c);
        }
    }
    if (hits.empty()) {
        return;
    }
    // The bundles hold pointers into notes. notes is reserved once and not resized afterwards, so
    // the pointers stay valid until dispatch returns.
    std::vector<FeatureChangeNotification> notes;
    notes.reserve(changes.size());
    for (const ChangeRecord& change : changes) {
        notes.emplace_back(static_cast<DataModelIds::SettingsEnum>(change.instance),
                           static_cast<DataModelIds::FeatureChangeEnum>(change.kind), change.path);
    }

    // Counting sort of the hits by recipient keeps each recipient's hits in change order.
    std::uint32_t offset = 0;
    // Turns the per-recipient counts into start offsets, then resets each count so it can serve as
    // a fill cursor. For example, counts 2, 1, 3 give begins 0, 2, 3.
    for (Recipient& recipient : recipients) {
        recipient.begin = offset;
        offset += recipient.count;
        recipient.count = 0;
    }
    std::vector<Hit> grouped(hits.size());
    for (const Hit& hit : hits) {
        Recipient& recipient = recipients[hit.recipient];
        grouped[recipient.begin + recipient.count++] = hit;
    }
    const auto byPriority = [](const Recipient& a, const Recipient& b) {
        return std::tie(a.priority, a.sequence) < std::tie(b.priority, b.sequence);
    };
    // Recipients are usually already in order when hits arrive in priority order, so the sort is
    // skipped in that case.
    if (!std::is_sorted(recipients.begin(), recipients.end(), byPriority)) {
        std::stable_sort(recipients.begin(), recipients.end(), byPriority);
    }

    // The bundle of each recipient is made just before its call, from the registrations still
    // current then: an observer unregistered (or destroyed) by an earlier one gets nothing.
    NotificationBundle bundle;
    for (const Recipient& recipient : recipients) {
        bundle.Entries().clear();
        std::uint32_t lastChange = UINT32_MAX;
        for (std::uint32_t i = recipient.begin; i < recipient.begin + recipient.count; ++i) {
            const Hit& hit = grouped[i];
            // A recipient's hits are in change order, so repeats of the same change sit next to
            // each other and comparing with lastChange is enough to skip them.
            if (!registry_.isCurrent(hit.registration, hit.generation) || hit.change == lastChange) {
                continue; // unregistered during this delivery, or a second registration for the change
            }
            bundle.Entries().push_back(&notes[hit.change]);
            lastChange = hit.change;
        }
        // An observer whose hits were all removed by unregistration is not called with an empty
        // bundle.
        if (!bundle.Entries().empty()) {
            recipient.observer->ProcessNotification(bundle, 0);
        }
    }
}

void Dispatcher::deliverEvent(const EventNotification& event) {
    const std::vector<std::uint32_t>* registrations = registry_.forEvent(event.GetEventId().GetEventEnum());
    if (!registrations) {
        return;
    }
    struct Target {
        std::uint32_t index;
        std::uint32_t generation;
        int priority;
        std::uint64_t sequence;
    };
    // The index and generation are captured before any call is made. That way isCurrent can skip a
    // target that an earlier observer unregistered or replaced.
    std::vector<Target> targets;
    for (std::uint32_t index : *registrations) {
        const Registration& registration = registry_.at(index);
        targets.push_back({index, registration.generation, registration.priority, registration.sequence});
    }
    // Calls go out in ascending (priority, sequence) order, the same order used for change
    // bundles.
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        return std::tie(a.priority, a.sequence) < std::tie(b.priority, b.sequence);
    });
    for (const Target& target : targets) {
        if (registry_.isCurrent(target.index, target.generation)) {
            registry_.at(target.index).observer->ProcessNotification(event, 0);
        }
    }
}

} // namespace kvcore::detail
