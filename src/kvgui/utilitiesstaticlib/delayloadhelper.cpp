/*
 * Loads libraries with dlopen when first needed and caches each resolved symbol per library path.
 * One process-wide mutex guards the cache, so each entry costs a single dlsym. ComsLibraryPath
 * chooses which file the communications entries come from, and ResolveComsEntry joins the two.
 */
#include "utilitiesstaticlib/delayloadhelper.h"

#include "kvcoms/kvcomsapi.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <mutex>

namespace {

struct LoadedLibrary {
    void* handle = nullptr;
    std::map<std::string, void*> entries;
};

struct Libraries {
    std::mutex lock;
    std::map<std::string, LoadedLibrary> loaded;
};

// A function-local static, so the registry is built on first use whatever the order of static
// initialization.
Libraries& libraries() {
    static Libraries all;
    return all;
}

// The folder this module was loaded from.
std::filesystem::path moduleFolder() {
    Dl_info info{};
    // dladdr on a function of this file finds the shared object that holds it; with no answer the
    // folder is empty, and the check below then looks in the working directory.
    if (dladdr(reinterpret_cast<void*>(&moduleFolder), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return std::filesystem::path(info.dli_fname).parent_path();
}

} // namespace

void DelayLoadHelper::ThrowDelayLoadDllLoadFailureException(const std::string& library, const std::string& reason) {
    KV_THROW(ExceptionDelayLoadDllLoadFailure, 0, library + (reason.empty() ? "" : " (" + reason + ")"));
}

std::string DelayLoadHelper::ComsLibraryPath() {
    // The variable wins even when it names a missing file; dlopen then fails and throws.
    if (const char* configured = std::getenv(kLibraryVariable); configured != nullptr) {
        return configured;
    }
    const std::filesystem::path beside = moduleFolder() / KVCOMS_LIBRARY_NAME;
    if (std::filesystem::exists(beside)) {
        return beside.string();
    }
    // The loader's search (the program's run path, LD_LIBRARY_PATH, the system folders).
    return KVCOMS_LIBRARY_NAME;
}

void* DelayLoadHelper::ResolveComsEntry(const char* entry) { return ResolveEntry(ComsLibraryPath(), entry); }

void* DelayLoadHelper::ResolveEntry(const std::string& path, const char* entry) {
    Libraries& all = libraries();
    std::lock_guard<std::mutex> hold(all.lock);
    // operator[] adds an empty record for a new path; paths are keys as given, so two spellings of
    // one file get separate records.
    LoadedLibrary& library = all.loaded[path];
    if (const auto found = library.entries.find(entry); found != library.entries.end()) {
        return found->second;
    }
    if (library.handle == nullptr) {
        // RTLD_NOW binds every symbol at load; RTLD_LOCAL keeps them out of other libraries'
        // lookups. On failure handle stays null, so a later call retries the load.
        library.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library.handle == nullptr) {
            const char* reason = dlerror();
            ThrowDelayLoadDllLoadFailureException(path, reason != nullptr ? reason : "");
        }
    }
    void* address = dlsym(library.handle, entry);
    if (address == nullptr) {
        // A missing symbol is not cached, so each later request for it looks it up again and
        // throws again.
        KV_THROW(ExceptionDelayLoadProcNotFound, 0, std::string(entry) + " in " + path);
    }
    library.entries.emplace(entry, address);
    return address;
}
