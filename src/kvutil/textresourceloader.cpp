#include "kvutil/textresourceloader.h"

#include "kvutil/korvanexception.h"
#include "kvutil/simplefile.h"
#include "kvutil/stringtable.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>

namespace {

constexpr const wchar_t* kBaseLanguage = L"en-us";

struct LoaderState {
    std::mutex mutex;
    std::filesystem::path folder;
    CKString language = kBaseLanguage;
    StringTable base;
    std::optional<StringTable> localized;
    std::set<unsigned int> reportedMissing;
};

LoaderState& state() {
    static LoaderState instance;
    return instance;
}

bool isValidLanguageTag(const CKString& language) {
    const std::wstring& tag = language.str();
    return !tag.empty() && tag.size() <= 35 && tag.front() != L'-' &&
           std::all_of(tag.begin(), tag.end(),
                       [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'-'; });
}

std::filesystem::path tableFile(const std::filesystem::path& folder, const CKString& language) {
    return folder / (language.ToUtf8() + ".strings");
}

// The table of a language other than the base; none when its file is absent.
std::optional<StringTable> loadLocalized(const std::filesystem::path& folder, const CKString& language) {
    if (folder.empty() || language == kBaseLanguage) {
        return std::nullopt;
    }
    const std::filesystem::path file = tableFile(folder, language);
    if (!SimpleFile::Exists(file)) {
        return std::nullopt;
    }
    return StringTable::LoadFile(file);
}

} // namespace

void TextResourceLoader::SetResourceFolder(const std::filesystem::path& folder) {
    LoaderState& s = state();
    CKString language;
    {
        std::lock_guard lock(s.mutex);
        language = s.language;
    }
    StringTable base = StringTable::LoadFile(tableFile(folder, kBaseLanguage));
    std::optional<StringTable> localized = loadLocalized(folder, language);
    std::lock_guard lock(s.mutex);
    s.folder = folder;
    s.base = std::move(base);
    s.localized = std::move(localized);
    s.reportedMissing.clear();
}

void TextResourceLoader::SetCurrentLanguage(const CKString& language) {
    CKString tag = language;
    tag.Trim().MakeLower();
    if (!isValidLanguageTag(tag)) {
        KV_THROW(ExceptionInvalidArgument, 0, CKString(L"not a language tag: ") + language);
    }
    LoaderState& s = state();
    std::filesystem::path folder;
    {
        std::lock_guard lock(s.mutex);
        folder = s.folder;
    }
    std::optional<StringTable> localized = loadLocalized(folder, tag);
    std::lock_guard lock(s.mutex);
    s.language = tag;
    s.localized = std::move(localized);
}

CKString TextResourceLoader::GetCurrentLanguage() {
    LoaderState& s = state();
    std::lock_guard lock(s.mutex);
    return s.language;
}

CKString TextResourceLoader::LoadStringW(unsigned int id) {
    LoaderState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.localized) {
        if (const CKString* text = s.localized->Find(id)) {
            return *text;
        }
    }
    if (const CKString* text = s.base.Find(id)) {
        return *text;
    }
    if (s.reportedMissing.insert(id).second) {
        std::fprintf(stderr, "TextResourceLoader: no text for string id %u\n", id);
    }
    return {};
}

bool TextResourceLoader::IsRightToLeftLanguage() { return IsRightToLeftLanguage(GetCurrentLanguage()); }

bool TextResourceLoader::IsRightToLeftLanguage(const CKString& language) {
    static const std::set<std::wstring> kRightToLeft = {L"ar", L"he", L"iw", L"fa", L"ur",  L"yi",
                                                        L"ps", L"sd", L"ug", L"dv", L"ckb", L"syr"};
    CKString primary = language;
    primary.Trim().MakeLower();
    const int dash = primary.Find(L'-');
    const int underscore = primary.Find(L'_');
    const int cut = dash < 0 ? underscore : (underscore < 0 ? dash : std::min(dash, underscore));
    if (cut >= 0) {
        primary = primary.Left(cut);
    }
    return kRightToLeft.contains(primary.str());
}

void* TextResourceLoader::GetInstance() {
    static char moduleTag;
    return &moduleTag;
}
