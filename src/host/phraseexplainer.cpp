/*
 * Explains how the colour library's natural-language parser reads a phrase. Both entry points
 * parse into a fresh mutation list owned by a unique_ptr with ListDeleter. problem turns a nonzero
 * parse result into a message, and for a missing part it walks the phrase again with token_nl_word
 * to show where the parser stood. explain prints the first mutation's words and weight, or falls
 * back on problem.
 */
#include "phraseexplainer.h"

#include "colorlibrary/cp_natlang.h"
#include "kvutil/messagetext.h"

#include <cstdio>
#include <memory>

namespace kvhost {

namespace {

struct ListDeleter {
    // Frees the list with the library's own function when the unique_ptr releases it.
    void operator()(cp_mutation_list* list) const { cp_free_mutation_list(list); }
};

// Where the parser stood when the part it looked for was missing: the rest of the phrase.
std::string restAtMissingPart(const char* phrase, int missingList) {
    // Replays the parser's order: the "make" word and an adjective, then colour, magnitude and
    // adjustment up to the missing part. Each call may move at past the word it reads. For a
    // missing magnitude, only the colour word is read after the first two.
    const char* at = phrase;
    token_nl_word(CP_LIST_MAKE, at, &at);
    token_nl_word(CP_LIST_ADJECTIVE, at, &at);
    for (int list : {CP_LIST_COLOR, CP_LIST_MAGNITUDE, CP_LIST_ADJUSTMENT}) {
        if (list == missingList) {
            break;
        }
        token_nl_word(list, at, &at);
    }
    // Blanks are skipped so the quoted rest starts at a word. When nothing is left, the message
    // says "the end of the phrase".
    while (*at == ' ' || *at == '\t') {
        ++at;
    }
    return *at == 0 ? "the end of the phrase" : "\"" + kvutil::PrintableText(at) + "\"";
}

std::string missing(const std::string& phrase, int result) {
    switch (result) {
    case CP_PARSE_NO_COLOR:
        return "expected colours to change (such as \"reds\", \"skin tones\", \"colors\") at " +
               restAtMissingPart(phrase.c_str(), CP_LIST_COLOR);
    case CP_PARSE_NO_MAGNITUDE:
        return "expected how much (such as \"more\", \"a little less\", \"completely\") at " +
               restAtMissingPart(phrase.c_str(), CP_LIST_MAGNITUDE);
    case CP_PARSE_NO_ADJUSTMENT:
        return "expected what to change (such as \"vivid\", \"lighter\", \"warm\") at " +
               restAtMissingPart(phrase.c_str(), CP_LIST_ADJUSTMENT);
    // Covers any other nonzero result.
    default: return "the phrase could not be read";
    }
}

} // namespace

std::string PhraseExplainer::problem(const std::string& phrase) {
    std::unique_ptr<cp_mutation_list, ListDeleter> list(cp_new_mutation_list());
    if (!list) {
        return "out of memory";
    }
    const int result = nl_parse_phrase(list.get(), phrase.c_str());
    // A successful parse that yields no mutation counts as an empty phrase.
    if (result == 0 && list->first == nullptr) {
        return "the phrase is empty";
    }
    return result == 0 ? std::string() : missing(phrase, result);
}

PhraseExplainer::Explanation PhraseExplainer::explain(const std::string& phrase) {
    std::unique_ptr<cp_mutation_list, ListDeleter> list(cp_new_mutation_list());
    // A failed allocation counts as result -1. The || below then stops before list is
    // dereferenced.
    const int result = list ? nl_parse_phrase(list.get(), phrase.c_str()) : -1;
    std::string text = "phrase:     \"" + kvutil::PrintableText(phrase) + "\"\n";
    if (result != 0 || list->first == nullptr) {
        return {false, text + "not understood: " + problem(phrase) + "\n"};
    }
    // Only the first mutation of the list is shown.
    const cp_mutation& m = *list->first;
    char weight[32];
    // %g prints the weight compactly, for example 0.5 as "0.5" and 1 as "1".
    std::snprintf(weight, sizeof weight, "%g", static_cast<double>(m.weight));
    text += std::string("adjective:  ") + m.adjective + "\n" + "color:      " + m.color + "\n" +
            "magnitude:  " + m.magnitude + "\n" + "adjustment: " + m.adjustment + "\n" + "weight:     " + weight + "\n";
    return {true, text};
}

} // namespace kvhost
