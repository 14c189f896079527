// The common property-sheet UI of the printing system: the page-adding callback and its tree view.
#pragma once

#include "win32/types.h"
