#include "kvutil/utf8ini.h"

#include "kvutil/folderlock.h"
#include "kvutil/korvanexception.h"
#include "kvutil/simplefile.h"
#include "kvutil/userroot.h"
#include "kvutil/utf8inidocument.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void failWithErrno(const std::string& what, const std::string& path, int error) {
    KV_THROW(ExceptionFileIo, error, what + " '" + path + "': " + std::strerror(error));
}

kvutil::Utf8IniDocument load(const std::string& path) {
    try {
        return kvutil::Utf8IniDocument::Parse(SimpleFile::ReadAll(path));
    } catch (const ExceptionFileIo& error) {
        if (error.GetCode() == ENOENT) {
            return {};
        }
        throw;
    }
}

void save(const std::string& path, const kvutil::Utf8IniDocument& document) {
    // Replacing the file would bypass its read-only permission, so honour it here; the owner's
    // write bit counts even for a user who could write anyway, as the read-only attribute does.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if ((status.st_mode & S_IWUSR) == 0) {
            failWithErrno("cannot write the read-only profile file", path, EACCES);
        }
        if (::access(path.c_str(), W_OK) != 0) {
            failWithErrno("cannot write the profile file", path, errno);
        }
    } else if (errno != ENOENT) {
        failWithErrno("cannot write the profile file", path, errno);
    }
    SimpleFile::WriteAll(path, document.Serialize());
}

template <class Change>
void update(const std::string& file, Change&& change) {
    // Serialises the read-change-write of every profile writer in one folder, across processes, so
    // that two writers of the same file cannot lose each other's changes. Readers need no lock: they
    // see the old or the new file whole.
    const kvutil::FolderLock lock(file);
    SimpleFile::RemoveStaleTemporaries(file);
    kvutil::Utf8IniDocument document = load(file);
    // Nothing changed, nothing written: deleting from a missing file creates no file.
    if (change(document)) {
        save(file, document);
    }
}

std::vector<CKString> toWide(const std::vector<std::string>& names) {
    std::vector<CKString> wide;
    wide.reserve(names.size());
    for (const std::string& name : names) {
        wide.push_back(CKString::FromUtf8(name));
    }
    return wide;
}

} // namespace

UTF8Ini::UTF8Ini(const CKString& path) : path_(path), file_(kvutil::NativePath(path.ToUtf8()).string()) {}

CKString UTF8Ini::GetString(const CKString& section, const CKString& key, const CKString& defaultValue) const {
    const std::optional<std::string> value = load(file_).GetValue(section.ToUtf8(), key.ToUtf8());
    return value ? CKString::FromUtf8(*value) : defaultValue;
}

int UTF8Ini::GetInt(const CKString& section, const CKString& key, int defaultValue) const {
    const std::optional<std::string> value = load(file_).GetValue(section.ToUtf8(), key.ToUtf8());
    if (!value) {
        return defaultValue;
    }
    const char* first = value->data();
    if (*first == '+') {
        ++first;
    }
    int number = 0;
    std::from_chars(first, value->data() + value->size(), number);
    return number;
}

std::vector<CKString> UTF8Ini::GetSectionNames() const { return toWide(load(file_).SectionNames()); }

std::vector<CKString> UTF8Ini::GetKeyNames(const CKString& section) const {
    return toWide(load(file_).KeyNames(section.ToUtf8()));
}

void UTF8Ini::WriteString(const CKString& section, const CKString& key, const CKString& value) {
    update(file_, [&](kvutil::Utf8IniDocument& document) {
        document.SetValue(section.ToUtf8(), key.ToUtf8(), value.ToUtf8());
        return true;
    });
}

void UTF8Ini::DeleteKey(const CKString& section, const CKString& key) {
    update(file_,
           [&](kvutil::Utf8IniDocument& document) { return document.RemoveKey(section.ToUtf8(), key.ToUtf8()); });
}

void UTF8Ini::DeleteSection(const CKString& section) {
    update(file_, [&](kvutil::Utf8IniDocument& document) { return document.RemoveSection(section.ToUtf8()); });
}

void UTF8Ini::WritePrivateProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    if (section == nullptr) {
        KV_THROW(ExceptionInvalidArgument, 0, "profile file: a section name is needed");
    }
    if (key == nullptr) {
        DeleteSection(section);
    } else if (value == nullptr) {
        DeleteKey(section, key);
    } else {
        WriteString(section, key, value);
    }
}
