/*
 * Keeps a name-to-size table of common paper sizes, looked up regardless of letter case. The
 * constructor adds fourteen US sizes in inches and metric sizes in millimetres, each under its own
 * display string. Add and Find both lowercase the name first, so "a4", "A4" and "a4" all reach the
 * same entry.
 */
#include "kvcore/pagesizedictionary.h"

#include <algorithm>
#include <cctype>

namespace {

// Lowercases byte by byte. The lambda takes unsigned char so that bytes above 127 never reach
// std::tolower as negative values.
std::string folded(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return name;
}

PageSize inches(const char* name, double width, double length) {
    return PageSize(name, Dimension(width, Dimension::kInches), Dimension(length, Dimension::kInches), PageSize::kUs);
}

PageSize millimetres(const char* name, double width, double length) {
    return PageSize(name, Dimension(width, Dimension::kMillimeters), Dimension(length, Dimension::kMillimeters),
                    PageSize::kMetric);
}

} // namespace

PageSizeDictionary::PageSizeDictionary() {
    for (const PageSize& size :
         {inches("Letter", 8.5, 11), inches("Legal", 8.5, 14), inches("Executive", 7.25, 10.5),
          inches("Statement", 5.5, 8.5), inches("Tabloid", 11, 17), inches("Envelope10", 4.125, 9.5),
          millimetres("A3", 297, 420), millimetres("A4", 210, 297), millimetres("A5", 148, 210),
          millimetres("A6", 105, 148), millimetres("B5", 176, 250), millimetres("JISB5", 182, 257),
          millimetres("EnvelopeDL", 110, 220), millimetres("EnvelopeC5", 162, 229)}) {
        Add(size.GetDisplayString().ToUtf8(), size);
    }
}

// insert_or_assign lets a later Add replace an entry whose name folds to the same text, so
// "LETTER" would overwrite "Letter".
void PageSizeDictionary::Add(const std::string& name, PageSize size) {
    sizes_.insert_or_assign(folded(name), std::move(size));
}

// Returns a copy of the stored size, or nullopt when no name folds to the same text.
std::optional<PageSize> PageSizeDictionary::Find(const std::string& name) const {
    auto found = sizes_.find(folded(name));
    if (found == sizes_.end()) {
        return std::nullopt;
    }
    return found->second;
}
