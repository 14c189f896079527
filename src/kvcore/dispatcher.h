// Delivery of notifications: changes queue up while a transaction runs; on commit every observer
// whose registrations match gets one bundle, in priority order, round after round while observers
// keep writing. Events go straight to their observers.
#pragma once

#include "observerregistry.h"

#include "kvcore/eventnotification.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kvcore::detail {

class Dispatcher {
public:
    explicit Dispatcher(const ObserverRegistry& registry) : registry_(registry) {}

    void record(int instance, int kind, FeatureIdWithContext path) {
        pending_.push_back({instance, kind, std::move(path)});
    }
    std::size_t pendingSize() const { return pending_.size(); }
    std::uint64_t round() const { return round_; }
    // Drops what a rolled-back transaction queued (everything when a round began since).
    void dropSince(std::size_t pendingSize, std::uint64_t round);
    void clear() { pending_.clear(); }

    // Delivers every pending change; beforeRound runs as each round starts. A delivery already
    // running (an observer wrote) picks the new changes up in its next round instead.
    void deliver(const std::function<void()>& beforeRound);
    void deliverEvent(const EventNotification& event);

private:
    void dispatch(std::vector<ChangeRecord> changes);

    struct ObserverStamp {
        std::uint64_t stamp = 0;
        std::uint32_t recipient = 0;
    };

    const ObserverRegistry& registry_;
    std::vector<ChangeRecord> pending_;
    std::uint64_t round_ = 0;
    bool delivering_ = false;
    std::vector<ObserverStamp> stamps_; // by observer index
    std::uint64_t dispatchStamp_ = 0;
};

} // namespace kvcore::detail
