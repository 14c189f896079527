// OwnedCriticalResource: holds a CriticalResource for the enclosing scope. The source name and
// line are kept for diagnostics: a thread that waits long for the lock reports on stderr which
// lock it waits for and where the holder took it.
#pragma once

#include "kvutil/criticalresource.h"

class OwnedCriticalResource {
public:
    OwnedCriticalResource(CriticalResource& resource, const char* source, int line);
    ~OwnedCriticalResource();
    OwnedCriticalResource(const OwnedCriticalResource&) = delete;
    OwnedCriticalResource& operator=(const OwnedCriticalResource&) = delete;

private:
    CriticalResource& resource_;
};
