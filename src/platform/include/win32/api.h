// The Windows API subset the libraries above the platform are written against.
#pragma once

#include "win32/commctrl.h"
#include "win32/commdlg.h"
#include "win32/compstui.h"
#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/prsht.h"
#include "win32/shellapi.h"
#include "win32/types.h"
#include "win32/user.h"
