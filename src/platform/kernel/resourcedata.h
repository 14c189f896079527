// The bytes of a found resource, read in one step: data and size always belong to the same
// registration, even while a library replaces its resources (the text loader's string blocks).
#pragma once

#include "win32/kernel.h"

#include <span>

namespace platform::kernel {

// Empty when the handle names no resource (any more).
std::span<const unsigned char> ResourceData(HRSRC resource);

} // namespace platform::kernel
