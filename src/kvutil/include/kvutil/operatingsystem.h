// OperatingSystem: questions about the machine the user interface runs on.
#pragma once

#include "kvutil/ckstring.h"

class OperatingSystem {
public:
    // True for an existing file or directory.
    static bool FileExists(const CKString& path);
    // Visual themes are on unless the environment variable KV_UI_THEME is "0", "off" or "false"
    // (the classic look, for hosts and tests that want it).
    static bool IsUiThemeEnabled();
};
