// CriticalResource: a named lock guarding data shared between threads. It may be taken again
// by the thread that holds it. Take it with OwnedCriticalResource, never directly.
#pragma once

#include <mutex>
#include <string>
#include <thread>

class OwnedCriticalResource;

class CriticalResource {
public:
    explicit CriticalResource(std::string name);
    CriticalResource(const CriticalResource&) = delete;
    CriticalResource& operator=(const CriticalResource&) = delete;

    const std::string& GetName() const { return name_; }
    // "<name>" or "<name>, held at <source>:<line>", for diagnostics.
    std::string Describe() const;

private:
    friend class OwnedCriticalResource;
    void acquire(const char* source, int line);
    void release();

    std::string name_;
    std::recursive_timed_mutex lock_;
    mutable std::mutex ownerMutex_;  // guards the diagnostic fields below
    std::string ownerSource_;
    int ownerLine_ = 0;
    int depth_ = 0;
};
