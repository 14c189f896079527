#include "guidll/moduleinstance.h"

namespace kvgui {

HINSTANCE ModuleInstance() {
    HMODULE module = nullptr;
    // The address of this function lies inside the module, wherever it was linked.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ModuleInstance), &module);
    return module;
}

} // namespace kvgui
