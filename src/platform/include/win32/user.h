// Windows, messages, dialogs, menus, hooks, timers, message boxes.
#pragma once

#include "win32/types.h"
