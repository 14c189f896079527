// DelayLoadHelper: loads the communications library the first time one of its entries is
// needed, and resolves each entry once. A library that cannot be loaded raises
// ExceptionDelayLoadDllLoadFailure naming it ("*Throwing* ExceptionDelayLoadDllLoadFailure: ..."),
// an entry it lacks ExceptionDelayLoadProcNotFound; neither ever ends the process.
//
// The library is looked for beside the module first, then by the loader's usual search. The
// environment variable KV_COMS_LIBRARY names another file (tests use it).
#pragma once

#include "kvutil/korvanexception.h"

#include <string>

KV_DEFINE_EXCEPTION(ExceptionDelayLoadDllLoadFailure);
KV_DEFINE_EXCEPTION(ExceptionDelayLoadProcNotFound);

class DelayLoadHelper {
public:
    static constexpr const char* kLibraryVariable = "KV_COMS_LIBRARY";

    // The address of an entry of the communications library (loading it first when needed).
    static void* ResolveComsEntry(const char* entry);
    // The same for any library, by file name or path; each library is loaded once, each entry
    // looked up once.
    static void* ResolveEntry(const std::string& library, const char* entry);
    // Where the communications library is taken from (see above).
    static std::string ComsLibraryPath();

    // The entry as a function pointer; callers keep it in a function-local static so that it is
    // resolved once. Thread-safe.
    template <typename Function>
    static Function Resolve(const char* entry) {
        return reinterpret_cast<Function>(ResolveComsEntry(entry));
    }

    [[noreturn]] static void ThrowDelayLoadDllLoadFailureException(const std::string& library,
                                                                   const std::string& reason);
};
