// Resources embedded in a library or program at build time (see kv_embed_resources). The
// generated source of the module holds one ResourceRegistration; the resource functions then
// find the data by module, type and name.
#pragma once

#include <cstddef>

namespace platform::detail {

struct EmbeddedResource {
    // "#<number>" for numbered types and names, else the name as written (matched without case).
    const wchar_t* type;
    const wchar_t* name;
    const unsigned char* data;
    std::size_t size;
};

void RegisterEmbeddedResources(const void* anchor, const EmbeddedResource* resources, std::size_t count);
void UnregisterEmbeddedResources(const void* anchor);

// Registers the resources of the module it is defined in for as long as that module is loaded.
class ResourceRegistration {
public:
    ResourceRegistration(const EmbeddedResource* resources, std::size_t count) {
        RegisterEmbeddedResources(this, resources, count);
    }
    ~ResourceRegistration() { UnregisterEmbeddedResources(this); }
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;
};

} // namespace platform::detail
