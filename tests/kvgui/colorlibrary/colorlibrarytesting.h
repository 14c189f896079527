// Helpers shared by the colour library's tests.
#pragma once

#include "cp_natlang.h"

#include <memory>
#include <string>
#include <vector>

namespace colortest {

struct ListDeleter {
    void operator()(cp_mutation_list* list) const { cp_free_mutation_list(list); }
};
using List = std::unique_ptr<cp_mutation_list, ListDeleter>;

inline List newList() { return List(cp_new_mutation_list()); }

inline List parsed(const std::vector<std::string>& phrases) {
    List list = newList();
    for (const std::string& phrase : phrases) {
        nl_parse_phrase(list.get(), phrase.c_str());
    }
    return list;
}

inline int countMutations(const cp_mutation_list* list) {
    int count = 0;
    for (const cp_mutation* m = list->first; m != nullptr; m = m->next) {
        ++count;
    }
    return count;
}

struct Rgb {
    float r, g, b;
};

// Applies the phrases to one pixel the way the image pipeline does (softness 0.3).
inline Rgb applied(const std::vector<std::string>& phrases, Rgb pixel) {
    List list = parsed(phrases);
    cp_apply_mutations(&pixel.r, &pixel.g, &pixel.b, 0.3f, list.get());
    return pixel;
}

} // namespace colortest
