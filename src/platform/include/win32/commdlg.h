// Common dialogs: file open, colour, font.
#pragma once

#include "win32/types.h"
