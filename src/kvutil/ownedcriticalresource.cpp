/*
 * Holds a CriticalResource for its lifetime: acquired with the caller's source location on
 * construction, released on destruction.
 */
#include "kvutil/ownedcriticalresource.h"

OwnedCriticalResource::OwnedCriticalResource(CriticalResource& resource, const char* source, int line)
    : resource_(resource) {
    resource_.acquire(source, line);
}

OwnedCriticalResource::~OwnedCriticalResource() { resource_.release(); }
