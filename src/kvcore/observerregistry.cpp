/*
 * Stores observer registrations in reusable slots and indexes them three ways: by path key for one
 * feature in one context, by feature id for any context, and by event id. Each observer has a slot
 * listing its registrations, found through indexOfObserver_; freed slots of both kinds go on free
 * lists for reuse. A registration must leave both its lookup index and its observer's list:
 * removeFrom and removeEvent do both together, removeAll calls unindex then remove.
 */
#include "observerregistry.h"

#include <algorithm>

namespace kvcore::detail {

std::uint32_t ObserverRegistry::add(Registration registration) {
    // An observer's first registration claims an observer slot, reusing a freed one first; a
    // reused slot's list is empty because slots are freed only when their list empties.
    auto [entry, added] = indexOfObserver_.try_emplace(registration.observer, 0);
    if (added) {
        if (freeObservers_.empty()) {
            entry->second = static_cast<std::uint32_t>(observers_.size());
            observers_.emplace_back();
        } else {
            entry->second = freeObservers_.back();
            freeObservers_.pop_back();
        }
    }
    registration.observerIndex = entry->second;
    registration.alive = true;
    // Sequence numbers keep rising across reused slots, so registration order stays comparable.
    registration.sequence = ++sequence_;
    std::uint32_t index = 0;
    if (freeRegistrations_.empty()) {
        index = static_cast<std::uint32_t>(registrations_.size());
        registrations_.push_back(std::move(registration));
    } else {
        index = freeRegistrations_.back();
        freeRegistrations_.pop_back();
        // A reused slot's generation moves past the one its previous registration had.
        registration.generation = registrations_[index].generation + 1;
        registrations_[index] = std::move(registration);
    }
    observers_[registrations_[index].observerIndex].registrations.push_back(index);
    return index;
}

// Takes the registration out of its observer's list; the caller takes it out of its index.
void ObserverRegistry::remove(std::uint32_t index) {
    Registration& registration = registrations_[index];
    std::vector<std::uint32_t>& mine = observers_[registration.observerIndex].registrations;
    std::erase(mine, index);
    // The observer's last registration is gone: the observer is forgotten and its slot freed, so a
    // later add starts it over.
    if (mine.empty()) {
        indexOfObserver_.erase(registration.observer);
        freeObservers_.push_back(registration.observerIndex);
    }
    registration.alive = false;
    ++registration.generation;
    registration.observer = nullptr;
    registration.key.clear();
    freeRegistrations_.push_back(index);
}

// Chooses the index with the precedence the add functions set up: a non-zero event first, then
// anyContext, else the path key.
void ObserverRegistry::unindex(const Registration& registration, std::uint32_t index) {
    if (registration.event != 0) {
        std::erase(eventIndex_[registration.event], index);
    } else if (registration.anyContext) {
        std::erase(anyContextIndex_[registration.anyFeature], index);
    } else {
        std::erase(featureIndex_[registration.key], index);
    }
}

void ObserverRegistry::addFeature(IObserver& observer, int instance, PathKey key, int priority, int kind) {
    Registration registration;
    registration.observer = &observer;
    registration.instance = instance;
    registration.priority = priority;
    registration.kind = kind;
    registration.key = std::move(key);
    // Copied before the registration is moved into add, since the index entry needs the key
    // afterwards.
    PathKey indexKey = registration.key;
    featureIndex_[indexKey].push_back(add(std::move(registration)));
}

void ObserverRegistry::addFeatureAnywhere(IObserver& observer, int instance, int feature, int priority, int kind) {
    Registration registration;
    registration.observer = &observer;
    registration.instance = instance;
    registration.priority = priority;
    registration.kind = kind;
    registration.anyContext = true;
    registration.anyFeature = feature;
    anyContextIndex_[feature].push_back(add(std::move(registration)));
}

void ObserverRegistry::removeFeature(IObserver& observer, int instance, const PathKey& key) {
    if (auto found = featureIndex_.find(key); found != featureIndex_.end()) {
        removeFrom(found->second, observer, instance);
    }
}

void ObserverRegistry::removeFeatureAnywhere(IObserver& observer, int instance, int feature) {
    if (auto found = anyContextIndex_.find(feature); found != anyContextIndex_.end()) {
        removeFrom(found->second, observer, instance);
    }
}

// Erases matching entries from the index while remove takes each out of its observer's list; the
// same observer in another instance keeps its registrations.
void ObserverRegistry::removeFrom(std::vector<std::uint32_t>& indexes, IObserver& observer, int instance) {
    std::erase_if(indexes, [&](std::uint32_t index) {
        const Registration& registration = registrations_[index];
        if (registration.observer != &observer || registration.instance != instance) {
            return false;
        }
        remove(index);
        return true;
    });
}

// Event registrations leave instance at its default and are removed by observer alone.
void ObserverRegistry::addEvent(IObserver& observer, int event, int priority) {
    Registration registration;
    registration.observer = &observer;
    registration.priority = priority;
    registration.event = event;
    eventIndex_[event].push_back(add(std::move(registration)));
}

void ObserverRegistry::removeEvent(IObserver& observer, int event) {
    auto found = eventIndex_.find(event);
    if (found == eventIndex_.end()) {
        return;
    }
    std::erase_if(found->second, [&](std::uint32_t index) {
        if (registrations_[index].observer != &observer) {
            return false;
        }
        remove(index);
        return true;
    });
}

// Removes every registration of the observer from any index; unindex runs before remove because
// remove clears the key that unindex uses to find feature entries.
void ObserverRegistry::removeAll(IObserver& observer) {
    auto found = indexOfObserver_.find(&observer);
    if (found == indexOfObserver_.end()) {
        return;
    }
    // remove() empties the list and finally forgets the observer: work on a copy.
    const std::vector<std::uint32_t> mine = observers_[found->second].registrations;
    for (std::uint32_t index : mine) {
        unindex(registrations_[index], index);
        remove(index);
    }
}

} // namespace kvcore::detail
