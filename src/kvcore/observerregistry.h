// Who observes what: the feature and event registrations of every observer, indexed by the
// feature path and by the event, and by observer so that one observer's registrations go at once.
//
// A registration's slot is reused after it is removed; its generation tells a delivery in
// progress that the slot it noted is no longer the same registration.
#pragma once

#include "settingstree.h"

#include "kvcore/iobserver.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kvcore::detail {

// One change waiting for delivery.
struct ChangeRecord {
    int instance = 0;
    int kind = 0;
    FeatureIdWithContext path;
};

struct Registration {
    IObserver* observer = nullptr;
    int instance = 0;
    int priority = 0;
    int kind = 0; // 0: every kind
    std::uint64_t sequence = 0;
    std::uint32_t generation = 0;
    bool alive = false;
    bool anyContext = false; // anyFeature in every context instead of the path in key
    int anyFeature = 0;
    PathKey key;
    int event = 0;
    std::uint32_t observerIndex = 0; // the observer's dense number

    // Whether it wants a change: 23001 takes both instances; a kind of 0 takes all.
    bool wants(const ChangeRecord& change) const {
        const bool instanceMatches = instance == DataModelIds::kRegisterCurrentSettings
                                         ? change.instance == DataModelIds::kCurrentSettings ||
                                               change.instance == DataModelIds::kIntegratedSourceData
                                         : instance == change.instance;
        return instanceMatches && (kind == 0 || kind == change.kind);
    }
};

class ObserverRegistry {
public:
    // key: the normalized path.
    void addFeature(IObserver& observer, int instance, PathKey key, int priority, int kind);
    void removeFeature(IObserver& observer, int instance, const PathKey& key);
    // The feature in every context: at the root, in every group and in every list item.
    void addFeatureAnywhere(IObserver& observer, int instance, int feature, int priority, int kind);
    void removeFeatureAnywhere(IObserver& observer, int instance, int feature);
    void addEvent(IObserver& observer, int event, int priority);
    void removeEvent(IObserver& observer, int event);
    void removeAll(IObserver& observer);

    const Registration& at(std::uint32_t index) const { return registrations_[index]; }
    // Still the registration a delivery noted (not removed, slot not reused since).
    bool isCurrent(std::uint32_t index, std::uint32_t generation) const {
        const Registration& registration = registrations_[index];
        return registration.alive && registration.generation == generation;
    }
    // Registrations on exactly this path (null when none).
    const std::vector<std::uint32_t>* onPath(const PathKey& key) const {
        auto found = featureIndex_.find(key);
        return found == featureIndex_.end() ? nullptr : &found->second;
    }
    // Registrations for the feature in every context (null when none).
    const std::vector<std::uint32_t>* anywhere(int feature) const {
        if (anyContextIndex_.empty()) {
            return nullptr;
        }
        auto found = anyContextIndex_.find(feature);
        return found == anyContextIndex_.end() ? nullptr : &found->second;
    }
    const std::vector<std::uint32_t>* forEvent(int event) const {
        auto found = eventIndex_.find(event);
        return found == eventIndex_.end() ? nullptr : &found->second;
    }
    std::size_t observerCount() const { return observers_.size(); }

private:
    struct ObserverEntry {
        std::vector<std::uint32_t> registrations;
    };
    std::uint32_t add(Registration registration);
    void remove(std::uint32_t index);
    // Drops the observer's registrations for one settings instance from one index list.
    void removeFrom(std::vector<std::uint32_t>& indexes, IObserver& observer, int instance);
    void unindex(const Registration& registration, std::uint32_t index);

    std::vector<Registration> registrations_;
    std::vector<std::uint32_t> freeRegistrations_;
    std::unordered_map<PathKey, std::vector<std::uint32_t>> featureIndex_;
    std::unordered_map<int, std::vector<std::uint32_t>> anyContextIndex_;
    std::unordered_map<int, std::vector<std::uint32_t>> eventIndex_;
    std::uint64_t sequence_ = 0;
    std::unordered_map<IObserver*, std::uint32_t> indexOfObserver_;
    std::vector<ObserverEntry> observers_;
    std::vector<std::uint32_t> freeObservers_;
};

} // namespace kvcore::detail
