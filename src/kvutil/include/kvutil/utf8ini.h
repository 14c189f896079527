// A UTF-8 profile file on disk, read and written like the platform's private-profile functions.
//
// The path may use backslashes as separators, as callers form it the platform's way.
// Every call reads the file afresh. A write rewrites the whole file through a temporary file
// that is flushed and renamed over the old one, so a crash leaves the old or the new file,
// never a mix; writers in one folder take turns, so concurrent writers lose nothing.
// A missing file reads as empty; a file without write permission (the read-only attribute)
// refuses writes with ExceptionFileIo.
#pragma once

#include "kvutil/ckstring.h"

#include <string>
#include <vector>

class UTF8Ini {
public:
    explicit UTF8Ini(const CKString& path);

    const CKString& GetPath() const { return path_; }

    CKString GetString(const CKString& section, const CKString& key, const CKString& defaultValue) const;
    // The value's leading decimal number (sign allowed), 0 when it starts with none.
    int GetInt(const CKString& section, const CKString& key, int defaultValue) const;
    std::vector<CKString> GetSectionNames() const;
    std::vector<CKString> GetKeyNames(const CKString& section) const;

    void WriteString(const CKString& section, const CKString& key, const CKString& value);
    void DeleteKey(const CKString& section, const CKString& key);
    void DeleteSection(const CKString& section);

    // The private-profile form: a null value deletes the key, a null key the whole section.
    void WritePrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* value);

private:
    CKString path_;
    std::string file_; // the path with this system's separators
};
