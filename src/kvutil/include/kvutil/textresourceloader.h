// Every text a user sees, by numeric string id and the current language.
//
// Tables come from sources, each giving the table of a language when it has one: a folder of
// UTF-8 files <folder>/<language>.strings (en-us.strings, de.strings, ar.strings, ...), or tables
// in memory such as a product's and the module's embedded ones. The file format is described in
// kvutil/stringtable.h: one "<id> <text>" entry per line, '#' comments, escapes \n \t \\.
//
// English (en-us) is the base: for an id the current language's tables are searched in source
// order, then the English ones; a language lacking an id, or lacking a table altogether, shows the
// English text. An id no table knows gives an empty string and is reported once on stderr.
//
// The same texts answer the platform's LoadStringW for the module GetInstance() returns, in the
// same current language, so a control given a string id (a tool tip, say) shows the same text.
// The loader is process-wide and safe to use from any thread.
#pragma once

#include "kvutil/ckstring.h"
#include "kvutil/stringtable.h"
#include "win32/api.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class TextResourceLoader {
public:
    // The table of a language (a lower-case tag, "en-us"), or none when the source has no such
    // table. May throw (a malformed table); see SetTableSources.
    using TableSource = std::function<std::optional<StringTable>(const CKString& language)>;

    // Makes these the only sources and reads their English tables and those of the current
    // language. If any source throws, the exception passes on and the loaded tables stay.
    static void SetTableSources(std::vector<TableSource> sources);

    // The folder's tables as the one source: en-us (required) and the current language (when it
    // has a file). Throws ExceptionFileIo or ExceptionStringTable; on error the loaded tables stay.
    static void SetResourceFolder(const std::filesystem::path& folder);
    static TableSource FolderSource(const std::filesystem::path& folder);

    // Language tags are lower-case letters, digits and '-' ("en-us", "pt-br"); anything else
    // (a path, say) is refused with ExceptionInvalidArgument. A malformed table of the language
    // throws ExceptionStringTable and leaves the language unchanged.
    static void SetCurrentLanguage(const CKString& language);
    static CKString GetCurrentLanguage();

    static CKString LoadStringW(unsigned int id);

    // Whether the current language, or the given one, is written right to left.
    static bool IsRightToLeftLanguage();
    static bool IsRightToLeftLanguage(const CKString& language);

    // The module whose string resources are these texts: LoadStringW(GetInstance(), id, ...)
    // answers what LoadStringW(id) does. A text read in place (buffer size 0) stays readable for
    // the life of the process.
    static HINSTANCE GetInstance();
};
