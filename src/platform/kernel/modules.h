// Loaded modules (the program and its shared libraries) named the way module handles name them:
// an HMODULE is the base address the module is mapped at.
#pragma once

#include "win32/kernel.h"

#include <optional>
#include <string>

namespace platform::kernel {

HMODULE ProgramModule();
HMODULE ModuleContaining(const void* address);
// The module whose file is `name` ("kvguiQC.dll", "libkvguiQC.so" and "kvguiQC" all match it).
HMODULE ModuleNamed(const std::wstring& name);
std::optional<std::string> ModulePath(HMODULE module);

} // namespace platform::kernel
