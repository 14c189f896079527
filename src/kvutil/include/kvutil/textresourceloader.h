// Every text a user sees, by numeric string id and the current language.
//
// Tables live with the product data, one UTF-8 file per language: <folder>/<language>.strings
// (en-us.strings, de.strings, ar.strings, ...). The file format is described in
// kvutil/stringtable.h: one "<id> <text>" entry per line, '#' comments, escapes \n \t \\.
//
// English (en-us) is the base: a language lacking an id, or lacking a file altogether, shows the
// English text. An id no table knows gives an empty string and is reported once on stderr.
// The loader is process-wide and safe to use from any thread.
#pragma once

#include "kvutil/ckstring.h"

#include <filesystem>

class TextResourceLoader {
public:
    // Reads the tables of the folder: en-us (required) and the current language (when it has a
    // file). Throws ExceptionFileIo or ExceptionStringTable; on error the loaded tables stay.
    static void SetResourceFolder(const std::filesystem::path& folder);

    // Language tags are lower-case letters, digits and '-' ("en-us", "pt-br"); anything else
    // (a path, say) is refused with ExceptionInvalidArgument. A malformed table of the language
    // throws ExceptionStringTable and leaves the language unchanged.
    static void SetCurrentLanguage(const CKString& language);
    static CKString GetCurrentLanguage();

    static CKString LoadStringW(unsigned int id);

    // Whether the current language, or the given one, is written right to left.
    static bool IsRightToLeftLanguage();
    static bool IsRightToLeftLanguage(const CKString& language);

    // The module that holds the string resources, as an opaque handle.
    static void* GetInstance();
};
