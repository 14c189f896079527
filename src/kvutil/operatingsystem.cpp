/*
 * Answers two environment questions: whether a non-empty path names an existing file, and whether
 * the UI theme is on, unless KV_UI_THEME is 0, off or false.
 */
#include "kvutil/operatingsystem.h"

#include "kvutil/simplefile.h"

#include <cstdlib>

bool OperatingSystem::FileExists(const CKString& path) {
    return !path.IsEmpty() && SimpleFile::Exists(std::filesystem::path(path.ToUtf8()));
}

bool OperatingSystem::IsUiThemeEnabled() {
    const char* setting = std::getenv("KV_UI_THEME");
    if (setting == nullptr) {
        return true;
    }
    CKString value(setting);
    value.Trim();
    return !(value == L"0" || value.CompareNoCase(L"off") == 0 || value.CompareNoCase(L"false") == 0);
}
