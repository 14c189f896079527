/*
 * Maps module handles to the base addresses of the program and its loaded shared objects.
 * LoadedModules walks the dynamic loader's list on each call and records each object's
 * page-aligned base and path. ProgramModule, ModuleNamed and ModulePath all search that fresh
 * list, while ModuleContaining asks dladdr. The exported entry points sit on top of these helpers
 * and set the last error. GetModuleHandleExW delegates to GetModuleHandleW or ModuleContaining,
 * and GetModuleFileNameW converts the path to a wide string and truncates it to the caller's
 * buffer.
 */
#include "modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <vector>

namespace platform::kernel {
namespace {

struct LoadedModule {
    HMODULE base;
    std::string path;
};

std::string ProgramPath() {
    std::error_code error;
    // On failure this yields an empty path rather than throwing.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

// Every loaded object in load order; the program comes first.
std::vector<LoadedModule> LoadedModules() {
    std::vector<LoadedModule> modules;
    // The callback returns 0 after each object, so the walk continues through every loaded object.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            // The base is the lowest PT_LOAD address. Objects with no loadable segment are
            // skipped.
            ElfW(Addr) lowest = ~ElfW(Addr){0};
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    lowest = std::min(lowest, info->dlpi_phdr[i].p_vaddr);
                }
            }
            if (lowest == ~ElfW(Addr){0}) {
                return 0;
            }
            long page = sysconf(_SC_PAGESIZE);
            // This rounds down to the page start. For example, dlpi_addr 0x400000 plus lowest
            // 0x1234 gives 0x401234, and with 4096-byte pages the base is 0x401000.
            auto base = (info->dlpi_addr + lowest) & ~static_cast<ElfW(Addr)>(page - 1);
            auto* list = static_cast<std::vector<LoadedModule>*>(data);
            std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            // The first entry has an empty name when it is the program itself, so its path is read
            // from /proc/self/exe instead.
            if (list->empty() && path.empty()) {
                path = ProgramPath();
            }
            list->push_back(LoadedModule{reinterpret_cast<HMODULE>(base), path});
            return 0;
        },
        &modules);
    return modules;
}

// "libkvguiQC.so.1", "kvguiQC.dll" and "KVGUIQC" all become "kvguiqc".
std::wstring StemOf(std::wstring name) {
    // Directories are dropped before matching, so "/usr/lib/libfoo.so" is compared as "foo".
    name = std::filesystem::path(name).filename().wstring();
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return std::towlower(c); });
    // The name is cut at the first ".so", which also removes version suffixes such as ".so.1".
    // Only when there is no ".so" are ".dll" or ".exe" stripped.
    if (auto dot = name.find(L".so"); dot != std::wstring::npos) {
        name.erase(dot);
    } else if (name.ends_with(L".dll") || name.ends_with(L".exe")) {
        name.erase(name.size() - 4);
    }
    if (name.starts_with(L"lib")) {
        name.erase(0, 3);
    }
    return name;
}

} // namespace

HMODULE ProgramModule() {
    auto modules = LoadedModules();
    return modules.empty() ? nullptr : modules.front().base;
}

HMODULE ModuleContaining(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0) {
        return nullptr;
    }
    return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE ModuleNamed(const std::wstring& name) {
    std::wstring wanted = StemOf(name);
    for (const auto& module : LoadedModules()) {
        // Entries without a path never match. The first match in load order wins.
        if (!module.path.empty() && StemOf(std::filesystem::path(module.path).wstring()) == wanted) {
            return module.base;
        }
    }
    return nullptr;
}

std::optional<std::string> ModulePath(HMODULE module) {
    for (const auto& loaded : LoadedModules()) {
        if (loaded.base == module) {
            return loaded.path;
        }
    }
    return std::nullopt;
}

} // namespace platform::kernel

using namespace platform::kernel;

HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName) {
    // A null name means the program's own module.
    HMODULE module = moduleName == nullptr ? ProgramModule() : ModuleNamed(moduleName);
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
    }
    return module;
}

BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR moduleNameOrAddress, HMODULE* module) {
    if (module == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // With FROM_ADDRESS the string pointer is treated as an address inside a module, not as a
    // name.
    if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
        *module = ModuleContaining(moduleNameOrAddress);
    } else {
        *module = GetModuleHandleW(moduleNameOrAddress);
    }
    if (*module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    // A null module means the program itself.
    auto path = ModulePath(module == nullptr ? ProgramModule() : module);
    if (!path || fileName == nullptr || size == 0) {
        // An unknown module reports ERROR_MOD_NOT_FOUND. A known module with no usable buffer
        // reports ERROR_INSUFFICIENT_BUFFER.
        SetLastError(path ? ERROR_INSUFFICIENT_BUFFER : ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::wstring wide = std::filesystem::path(*path).wstring();
    // The terminator needs one slot too. With size 5 and an eight-character path, four characters
    // and a NUL are written and 5 is returned.
    if (wide.size() >= size) {
        // Truncated and terminated, as callers that retry with a larger buffer expect.
        std::copy_n(wide.begin(), size - 1, fileName);
        fileName[size - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(wide.begin(), wide.end(), fileName);
    fileName[wide.size()] = L'\0';
    // The last error is cleared so callers can tell success apart. The return value excludes the
    // terminator.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(wide.size());
}
