/*
 * Implements a recursive lock that records the source location of its holder, so a thread that
 * waits too long can report who holds it. Calls to acquire and release must be paired on the
 * owning thread. state_ guards depth_, owner_ and the recorded location, and released_ wakes a
 * waiter when depth_ drops back to zero.
 */
#include "kvutil/criticalresource.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr std::chrono::seconds kReportWaitAfter{5};

} // namespace

CriticalResource::CriticalResource(std::string name) : name_(std::move(name)) {}

std::string CriticalResource::Describe() const {
    std::lock_guard guard(state_);
    return describeLocked();
}

// The caller must hold state_; the holder's location is shown only while the resource is held.
std::string CriticalResource::describeLocked() const {
    if (depth_ == 0) {
        return name_;
    }
    return name_ + ", held at " + ownerSource_ + ":" + std::to_string(ownerLine_);
}

void CriticalResource::acquire(const char* source, int line) {
    std::unique_lock guard(state_);
    const std::thread::id self = std::this_thread::get_id();
    if (depth_ > 0 && owner_ == self) {
        ++depth_;
        return;
    }
    const auto isFree = [this] { return depth_ == 0; };
    // Waits quietly for up to five seconds, then prints one line naming the holder and keeps
    // waiting with no limit.
    if (!released_.wait_for(guard, kReportWaitAfter, isFree)) {
        std::fprintf(stderr, "waiting for lock %s from %s:%d\n", describeLocked().c_str(), source ? source : "?", line);
        released_.wait(guard, isFree);
    }
    owner_ = self;
    depth_ = 1;
    ownerSource_ = source ? source : "";
    ownerLine_ = line;
}

void CriticalResource::release() {
    {
        std::lock_guard guard(state_);
        if (--depth_ > 0) {
            return;
        }
        owner_ = {};
    }
    // The notification comes after the guard is released, so the woken waiter can take state_ at
    // once.
    released_.notify_one();
}
