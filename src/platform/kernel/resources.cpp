// Resources embedded at build time, found by module, type and name.
#include "platform/detail/resources.h"

#include "modules.h"
#include "resourcedata.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace platform::kernel {
namespace {

struct Entry {
    const void* anchor;
    const unsigned char* data;
    DWORD size;
};

using Key = std::tuple<HMODULE, std::wstring, std::wstring>;

struct ResourceTable {
    std::mutex mutex;
    // Entries are heap nodes so that an HRSRC (a pointer to one) stays valid while its module is loaded.
    std::map<Key, std::unique_ptr<Entry>> entries;
};

ResourceTable& Table() {
    static auto* table = new ResourceTable; // modules unregister from static destructors
    return *table;
}

// Numbers and "#number" strings name the same resource; other names match without case.
std::wstring Normalise(LPCWSTR name) {
    if (IS_INTRESOURCE(name)) {
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    }
    std::wstring text(name);
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
    if (text.size() > 1 && text[0] == L'#' && std::all_of(text.begin() + 1, text.end(), ::iswdigit)) {
        return L"#" + std::to_wstring(std::stoul(text.substr(1)));
    }
    return text;
}

Entry* Validate(HRSRC resource) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    for (const auto& [key, entry] : table.entries) {
        if (reinterpret_cast<HRSRC>(entry.get()) == resource) {
            return entry.get();
        }
    }
    return nullptr;
}

} // namespace

std::span<const unsigned char> ResourceData(HRSRC resource) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    for (const auto& [key, entry] : table.entries) {
        if (reinterpret_cast<HRSRC>(entry.get()) == resource) {
            return {entry->data, entry->size};
        }
    }
    return {};
}

} // namespace platform::kernel

namespace platform::detail {

void RegisterEmbeddedResources(const void* anchor, const EmbeddedResource* resources, std::size_t count) {
    using namespace platform::kernel;
    HMODULE module = ModuleContaining(anchor);
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    for (std::size_t i = 0; i < count; ++i) {
        const EmbeddedResource& resource = resources[i];
        Key key{module, Normalise(resource.type), Normalise(resource.name)};
        // A resource registered again keeps its entry, so that a handle found before stays valid.
        std::unique_ptr<Entry>& entry = table.entries[key];
        const Entry value{anchor, resource.data, static_cast<DWORD>(resource.size)};
        if (entry) {
            *entry = value;
        } else {
            entry = std::make_unique<Entry>(value);
        }
    }
}

void UnregisterEmbeddedResources(const void* anchor) {
    using namespace platform::kernel;
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    std::erase_if(table.entries, [anchor](const auto& item) { return item.second->anchor == anchor; });
}

} // namespace platform::detail

using namespace platform::kernel;

HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Key key{module == nullptr ? ProgramModule() : module, Normalise(type), Normalise(name)};
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.entries.find(key);
    if (found == table.entries.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(found->second.get());
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC resource) {
    // Embedded data is already in memory: the loaded handle is the resource itself.
    Entry* entry = Validate(resource);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return entry;
}

LPVOID WINAPI LockResource(HGLOBAL resourceData) {
    const std::span<const unsigned char> bytes = ResourceData(static_cast<HRSRC>(resourceData));
    return bytes.data() == nullptr ? nullptr : const_cast<unsigned char*>(bytes.data());
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC resource) { return static_cast<DWORD>(ResourceData(resource).size()); }

BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }
