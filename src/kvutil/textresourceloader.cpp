#include "kvutil/textresourceloader.h"

#include "kvutil/korvanexception.h"
#include "kvutil/simplefile.h"
#include "platform/detail/resources.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace {

constexpr const wchar_t* kBaseLanguage = L"en-us";
constexpr unsigned int kStringsPerBlock = 16;

// Their addresses place the string blocks in this library's module, the one GetInstance() returns.
// Publishing alternates between the two, so that new blocks replace old ones before the old ones
// that are left are removed: a reader never finds the module without its texts.
const char kModuleAnchors[2] = {0, 0};

// The tables in the layout of string resources: blocks of 16 counted strings, block n + 1 holding
// ids 16n to 16n + 15, registered as the module's RT_STRING resources.
class StringBlocks {
public:
    void Publish(const std::map<unsigned int, const CKString*>& texts) {
        std::map<unsigned int, std::vector<wchar_t>> blocks;
        for (const auto& [id, text] : texts) {
            blocks[id / kStringsPerBlock]; // every block that holds a text
        }
        for (auto& [block, units] : blocks) {
            for (unsigned int slot = 0; slot < kStringsPerBlock; ++slot) {
                const auto found = texts.find(block * kStringsPerBlock + slot);
                const std::wstring empty;
                const std::wstring& text = found == texts.end() ? empty : found->second->str();
                // A count unit holds at most 65535; longer texts are cut, as resources cut them.
                const std::size_t length = std::min<std::size_t>(text.size(), 0xFFFF);
                units.push_back(static_cast<wchar_t>(length));
                units.insert(units.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
            }
        }
        auto set = std::make_unique<Set>();
        for (auto& [block, units] : blocks) {
            set->names.push_back(L"#" + std::to_wstring(block + 1));
            set->blocks.push_back(std::move(units));
        }
        for (std::size_t i = 0; i < set->blocks.size(); ++i) {
            set->resources.push_back({L"#6", set->names[i].c_str(),
                                      reinterpret_cast<const unsigned char*>(set->blocks[i].data()),
                                      set->blocks[i].size() * sizeof(wchar_t)});
        }
        const char* previous = &kModuleAnchors[current_];
        current_ = 1 - current_;
        platform::detail::RegisterEmbeddedResources(&kModuleAnchors[current_], set->resources.data(),
                                                    set->resources.size());
        platform::detail::UnregisterEmbeddedResources(previous);
        // Earlier blocks stay: a caller may still read a text in place.
        sets_.push_back(std::move(set));
    }

    ~StringBlocks() {
        platform::detail::UnregisterEmbeddedResources(&kModuleAnchors[0]);
        platform::detail::UnregisterEmbeddedResources(&kModuleAnchors[1]);
    }

private:
    struct Set {
        std::vector<std::wstring> names;
        std::vector<std::vector<wchar_t>> blocks;
        std::vector<platform::detail::EmbeddedResource> resources;
    };
    std::vector<std::unique_ptr<Set>> sets_;
    int current_ = 0;
};

struct LoaderState {
    std::mutex mutex;
    std::vector<TextResourceLoader::TableSource> sources;
    CKString language = kBaseLanguage;
    std::vector<StringTable> base;                     // per source; empty when it has no English table
    std::vector<std::optional<StringTable>> localized; // per source, for a language other than English
    std::set<unsigned int> reportedMissing;
    std::uint64_t generation = 0; // counts changes of sources and language
    StringBlocks blocks;

    const CKString* Find(unsigned int id) const {
        for (const auto& table : localized) {
            if (const CKString* text = table ? table->Find(id) : nullptr) {
                return text;
            }
        }
        for (const auto& table : base) {
            if (const CKString* text = table.Find(id)) {
                return text;
            }
        }
        return nullptr;
    }

    // After every change of tables or language, under the lock.
    void Publish() {
        std::map<unsigned int, const CKString*> texts;
        auto collect = [&](const StringTable& table) {
            for (const auto& [id, text] : table.Entries()) {
                texts.emplace(id, Find(id));
            }
        };
        std::for_each(base.begin(), base.end(), collect);
        for (const auto& table : localized) {
            if (table) {
                collect(*table);
            }
        }
        blocks.Publish(texts);
    }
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

// Each source's table of the language; none for English, which is read as the base.
std::vector<std::optional<StringTable>> loadLocalized(const std::vector<TextResourceLoader::TableSource>& sources,
                                                      const CKString& language) {
    std::vector<std::optional<StringTable>> tables(sources.size());
    if (language != kBaseLanguage) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            tables[i] = sources[i](language);
        }
    }
    return tables;
}

} // namespace

// Tables are read outside the lock (sources may read files); a change made meanwhile by another
// thread sends the reading round again, so tables and language always belong together.
void TextResourceLoader::SetTableSources(std::vector<TableSource> sources) {
    LoaderState& s = state();
    for (;;) {
        CKString language;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(s.mutex);
            language = s.language;
            generation = s.generation;
        }
        std::vector<StringTable> base;
        for (const TableSource& source : sources) {
            std::optional<StringTable> table = source(kBaseLanguage);
            base.push_back(table ? std::move(*table) : StringTable());
        }
        std::vector<std::optional<StringTable>> localized = loadLocalized(sources, language);
        std::lock_guard lock(s.mutex);
        if (generation != s.generation) {
            continue;
        }
        s.sources = std::move(sources);
        s.base = std::move(base);
        s.localized = std::move(localized);
        s.reportedMissing.clear();
        ++s.generation;
        s.Publish();
        return;
    }
}

TextResourceLoader::TableSource TextResourceLoader::FolderSource(const std::filesystem::path& folder) {
    return [folder](const CKString& language) -> std::optional<StringTable> {
        const std::filesystem::path file = folder / (language.ToUtf8() + ".strings");
        if (language != kBaseLanguage && !SimpleFile::Exists(file)) {
            return std::nullopt;
        }
        return StringTable::LoadFile(file);
    };
}

void TextResourceLoader::SetResourceFolder(const std::filesystem::path& folder) {
    SetTableSources({FolderSource(folder)});
}

void TextResourceLoader::SetCurrentLanguage(const CKString& language) {
    CKString tag = language;
    tag.Trim().MakeLower();
    if (!isValidLanguageTag(tag)) {
        KV_THROW(ExceptionInvalidArgument, 0, CKString(L"not a language tag: ") + language);
    }
    LoaderState& s = state();
    for (;;) {
        std::vector<TableSource> sources;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(s.mutex);
            sources = s.sources;
            generation = s.generation;
        }
        std::vector<std::optional<StringTable>> localized = loadLocalized(sources, tag);
        std::lock_guard lock(s.mutex);
        if (generation != s.generation) {
            continue;
        }
        s.language = tag;
        s.localized = std::move(localized);
        ++s.generation;
        s.Publish();
        return;
    }
}

CKString TextResourceLoader::GetCurrentLanguage() {
    LoaderState& s = state();
    std::lock_guard lock(s.mutex);
    return s.language;
}

CKString TextResourceLoader::LoadStringW(unsigned int id) {
    LoaderState& s = state();
    std::lock_guard lock(s.mutex);
    if (const CKString* text = s.Find(id)) {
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

HINSTANCE TextResourceLoader::GetInstance() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&kModuleAnchors[0]), &module);
    return module;
}
