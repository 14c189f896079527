// Kernel services: modules and resources, threads, events, waits, critical sections, thread-local storage.
#pragma once

#include "win32/types.h"
