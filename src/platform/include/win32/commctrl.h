// Common controls: combo and list boxes, edit, buttons, static, up-down, track bar, tab, tooltips, list view.
#pragma once

#include "win32/types.h"
