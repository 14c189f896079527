// Property sheets and their pages.
#pragma once

#include "win32/types.h"
