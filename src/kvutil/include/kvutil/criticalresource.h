// CriticalResource: a named lock guarding data shared between threads. It may be taken again
// by the thread that holds it. Take it with OwnedCriticalResource, never directly.
#pragma once

#include <condition_variable>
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
    std::string describeLocked() const;

    // A plain mutex and a condition rather than a timed recursive mutex: the same behaviour, and
    // the thread sanitizer follows it.
    std::string name_;
    mutable std::mutex state_;
    std::condition_variable released_;
    std::thread::id owner_;
    int depth_ = 0;
    std::string ownerSource_;
    int ownerLine_ = 0;
};
