#include "kvutil/criticalresource.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr std::chrono::seconds kReportWaitAfter{5};

}  // namespace

CriticalResource::CriticalResource(std::string name) : name_(std::move(name)) {}

std::string CriticalResource::Describe() const {
    std::lock_guard guard(ownerMutex_);
    if (depth_ == 0) {
        return name_;
    }
    return name_ + ", held at " + ownerSource_ + ":" + std::to_string(ownerLine_);
}

void CriticalResource::acquire(const char* source, int line) {
    if (!lock_.try_lock_for(kReportWaitAfter)) {
        std::fprintf(stderr, "waiting for lock %s from %s:%d\n", Describe().c_str(), source ? source : "?", line);
        lock_.lock();
    }
    std::lock_guard guard(ownerMutex_);
    if (depth_++ == 0) {
        ownerSource_ = source ? source : "";
        ownerLine_ = line;
    }
}

void CriticalResource::release() {
    {
        std::lock_guard guard(ownerMutex_);
        --depth_;
    }
    lock_.unlock();
}
