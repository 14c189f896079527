// Colour by words: the word matcher, the phrase parser, the sentence builder and the per-pixel
// application of a mutation list.
#include "cp_natlang.h"

#include "cp_pixel.h"
#include "cp_tables.h"
#include "cp_words.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {

namespace w = cp::word;

// A text to match and the word constant it yields; several texts can yield the same constant.
struct Member {
    const char* text;
    const char* word;
};

// Members in the order they are tried: longer phrases before their first word.
constexpr Member kMakeList[] = {{"Make", w::Make}, {"make", w::make}};

// The first member that matches wins, so "all colors except" and "all except" must precede "all",
// which would otherwise match on its own before a space.
constexpr Member kAdjectiveList[] = {
    {"all colors except", w::non},
    {"all except", w::non},
    {"all", w::all},
    {"light", w::light},
    {"dark", w::dark},
    {"vivid", w::vivid},
    {"pale", w::pale},
    {"brilliant", w::brilliant},
    {"medium-dark", w::medium_dark},
    {"medium-light", w::medium_light},
    {"medium", w::medium},
    {"moderate", w::moderate},
    {"strong", w::strong},
    {"very-dark", w::very_dark},
    {"very-light", w::very_light},
    {"very-deep", w::very_deep},
    {"very-pale", w::very_pale},
    {"non", w::non},
};

// Plural and spelled-out forms map to the library's colour constants, and the constants themselves
// are also accepted as texts.
constexpr Member kColorList[] = {
    {"reds", w::red_colors},
    {"greens", w::green_colors},
    {"blues", w::blue_colors},
    {"cyans", w::cyan_colors},
    {"magentas", w::magenta_colors},
    {"yellows", w::yellow_colors},
    {"whites", w::white_colors},
    {"blacks", w::black_colors},
    {"grays", w::gray_colors},
    {"skintones", w::skintone_colors},
    {"skin-tone colors", w::skintone_colors},
    {"skin tone colors", w::skintone_colors},
    {"skin-tones", w::skintone_colors},
    {"skin tones", w::skintone_colors},
    {"yellow-greens", w::yellow_green_colors},
    {"oranges", w::orange_colors},
    {"purples", w::purple_colors},
    {"pinks", w::pink_colors},
    {"browns", w::brown_colors},
    {"sky-blues", w::sky_blue_colors},
    {"sky blue colors", w::sky_blue_colors},
    {"sky blues", w::sky_blue_colors},
    {"foliage-greens", w::foliage_green_colors},
    {"foliage green colors", w::foliage_green_colors},
    {"foliage greens", w::foliage_green_colors},
    {"colors", w::colors},
    {w::red_colors, w::red_colors},
    {w::green_colors, w::green_colors},
    {w::blue_colors, w::blue_colors},
    {w::cyan_colors, w::cyan_colors},
    {w::magenta_colors, w::magenta_colors},
    {w::yellow_colors, w::yellow_colors},
    {w::white_colors, w::white_colors},
    {w::black_colors, w::black_colors},
    {w::gray_colors, w::gray_colors},
    {w::skintone_colors, w::skintone_colors},
    {w::yellow_green_colors, w::yellow_green_colors},
    {w::orange_colors, w::orange_colors},
    {w::purple_colors, w::purple_colors},
    {w::pink_colors, w::pink_colors},
    {w::brown_colors, w::brown_colors},
    {w::sky_blue_colors, w::sky_blue_colors},
    {w::foliage_green_colors, w::foliage_green_colors},
};

// "moderately more" and "moderately less" give the same constants as "more" and "less".
constexpr Member kMagnitudeList[] = {
    {"moderately more", w::more},
    {"moderately less", w::less},
    {w::completely, w::completely},
    {w::a_lot_more, w::a_lot_more},
    {w::considerably_more, w::considerably_more},
    {w::more, w::more},
    {w::a_little_more, w::a_little_more},
    {w::slightly_more, w::slightly_more},
    {w::barely_more, w::barely_more},
    {w::barely_less, w::barely_less},
    {w::slightly_less, w::slightly_less},
    {w::a_little_less, w::a_little_less},
    {w::less, w::less},
    {w::considerably_less, w::considerably_less},
    {w::a_lot_less, w::a_lot_less},
};

// Several texts share one constant: "lighter" gives light, "saturated" gives colorful, and "vivid"
// and "punchy" give vibrant.
constexpr Member kAdjustmentList[] = {
    {"lighter", w::light},    {"darker", w::dark},          {"saturated", w::colorful}, {"vivid", w::vibrant},
    {"punchy", w::vibrant},   {w::light, w::light},         {w::dark, w::dark},         {w::vibrant, w::vibrant},
    {w::red, w::red},         {w::green, w::green},         {w::blue, w::blue},         {w::cyan, w::cyan},
    {w::magenta, w::magenta}, {w::yellow, w::yellow},       {w::white, w::white},       {w::black, w::black},
    {w::gray, w::gray},       {w::orange, w::orange},       {w::brown, w::brown},       {w::purple, w::purple},
    {w::pink, w::pink},       {w::foggy, w::foggy},         {w::hazy, w::hazy},         {w::sedate, w::sedate},
    {w::zippy, w::zippy},     {w::contrasty, w::contrasty}, {w::strong, w::strong},     {w::lively, w::lively},
    {w::warm, w::warm},       {w::cool, w::cool},           {w::sunny, w::sunny},       {w::bright, w::bright},
    {w::dull, w::dull},       {w::colorful, w::colorful},   {w::cloudy, w::cloudy},     {w::flat, w::flat},
};

struct WordList {
    const Member* members;
    std::size_t count;
};

template <std::size_t N>
constexpr WordList listOf(const Member (&members)[N]) {
    return {members, N};
}

// Indexed by the list number.
constexpr WordList kLists[] = {{nullptr, 0},           listOf(kAdjectiveList),  listOf(kColorList),
                               listOf(kMagnitudeList), listOf(kAdjustmentList), listOf(kMakeList)};

// Only these bytes end a word: "medium" does not match inside "medium-dark", because "-" is not a
// separator.
bool isSeparator(char c) { return c == ' ' || c == '.' || c == ':' || c == '\t' || c == '\n' || c == '\r'; }

// Blanks are every nonzero byte that is 32 or less read as a signed byte, so bytes from 0x80 up too.
const char* skipBlanks(const char* text) {
    // Stops at the terminating zero, so an all-blank string yields a pointer to its end.
    while (*text != 0 && static_cast<signed char>(*text) <= 32) {
        ++text;
    }
    return text;
}

// Length of the member when it stands at text followed by a separator or the end, else 0.
std::size_t matchLength(const char* member, const char* text) {
    // Matching is byte by byte and case-sensitive, hence both "Make" and "make". If the text ends
    // early, its 0 differs from the member's byte, so no match is reported.
    std::size_t n = 0;
    while (member[n] != 0) {
        if (text[n] != member[n]) {
            return 0;
        }
        ++n;
    }
    return text[n] == 0 || isSeparator(text[n]) ? n : 0;
}

// Behind the matched text and the one separator that follows it, if any.
const char* behind(const char* end) { return *end != 0 ? end + 1 : end; }

const char* kSourceNatlang = "e:\\builds\\5.368.7.0\\mainline\\src\\uicomponent\\colorlibrary\\cp_natlang";

// Prints the null-argument report and then the function line, both on standard output.
void reportNull(int line, const char* what, const char* functionLine) {
    std::printf("cp_error ERROR %s line %d  %s==NULL\n\n", kSourceNatlang, line, what);
    std::fputs(functionLine, stdout);
}

// --- the operations stored in a mutation ---

template <cp::ColorIndex I>
void colorOp(float r, float g, float b, float* w, cp_mutation*) {
    // Overwrites *w with the range's plane membership, so it must run before the adjective step
    // that narrows it.
    const cp::ColorRange& range = cp::colorRange(I);
    *w = cp::planeMembership(range.planes, range.planeCount, r, g, b);
}

template <std::size_t... I>
constexpr auto makeColorOps(std::index_sequence<I...>) {
    return std::array<cp_membership_op, sizeof...(I)>{&colorOp<static_cast<cp::ColorIndex>(I)>...};
}
// One op per ColorIndex in order. add_nl_sentence indexes this by a range's offset from the Colors
// entry, which relies on the ranges being stored contiguously from Colors.
constexpr auto kColorOps = makeColorOps(std::make_index_sequence<static_cast<std::size_t>(cp::ColorIndex::Count)>{});

void adjectiveAll(float, float, float, float*, cp_mutation*) {}
// Inverting ignores the adjective's ramps entirely.
void adjectiveInvert(float, float, float, float* w, cp_mutation*) { *w = 1.0f - *w; }

template <int LightnessRamps, int ChromaRamps>
void adjectiveRamps(float r, float g, float b, float* w, cp_mutation* m) {
    // Ramp counts are compile-time, so each combination becomes its own function with no per-pixel
    // test on counts. Chroma is computed once and shared by both chroma ramps.
    if constexpr (LightnessRamps >= 1) {
        *w = cp::lightnessRamp(m->lightness_ramp1, r, g, b, *w);
    }
    if constexpr (LightnessRamps >= 2) {
        *w = cp::lightnessRamp(m->lightness_ramp2, r, g, b, *w);
    }
    if constexpr (ChromaRamps >= 1) {
        const float c = cp::chroma(r, g, b);
        *w = cp::chromaRamp(m->chroma_ramp1, c, *w);
        if constexpr (ChromaRamps >= 2) {
            *w = cp::chromaRamp(m->chroma_ramp2, c, *w);
        }
    }
}

cp_membership_op adjectiveOp(const cp::Adjective& adjective) {
    if (adjective.invert) {
        return adjectiveInvert;
    }
    // Encodes the pair as lightness times 10 plus chroma, e.g. one of each gives 11. Pairs not
    // listed, including none at all, fall to adjectiveAll, which leaves the colour weight
    // unchanged.
    switch (adjective.lightnessRamps * 10 + adjective.chromaRamps) {
    case 10: return adjectiveRamps<1, 0>;
    case 20: return adjectiveRamps<2, 0>;
    case 1: return adjectiveRamps<0, 1>;
    case 2: return adjectiveRamps<0, 2>;
    case 11: return adjectiveRamps<1, 1>;
    default: return adjectiveAll;
    }
}

template <cp::Adjust K, cp::Target T>
void adjustmentOp(float* r, float* g, float* b, float amount, cp_mutation*) {
    cp::adjust<K>(cp::targetColor(T), *r, *g, *b, amount);
}

template <std::size_t... K>
constexpr auto makeAdjustmentOps(std::index_sequence<K...>) {
    return std::array<cp_adjustment_op, sizeof...(K)>{&adjustmentOp<static_cast<cp::Adjust>(K), cp::Target::None>...};
}
template <std::size_t... T>
constexpr auto makeTowardOps(std::index_sequence<T...>) {
    return std::array<cp_adjustment_op, sizeof...(T)>{&adjustmentOp<cp::Adjust::Toward, static_cast<cp::Target>(T)>...};
}
constexpr auto kAdjustmentOps = makeAdjustmentOps(std::make_index_sequence<cp::kAdjustCount>{});
constexpr auto kTowardOps = makeTowardOps(std::make_index_sequence<static_cast<std::size_t>(cp::Target::Count)>{});

// Toward gets one op per target; every other kind ignores the target and uses the op built with
// Target::None.
cp_adjustment_op adjustmentOpFor(const cp::Adjustment& adjustment) {
    if (adjustment.kind == cp::Adjust::Toward) {
        return kTowardOps[static_cast<std::size_t>(adjustment.target)];
    }
    return kAdjustmentOps[static_cast<std::size_t>(adjustment.kind)];
}

// start = 3 L(p), slope = 1 / (3 (L(q) - L(p))), worked out in double and stored as float.
void setLightnessRamp(float ramp[2], const cp::Ramp& r, double low, double high) {
    // Ramp fractions map into the range's bounds. For example, low 0.2, high 0.6, from 0.25 and to
    // 0.75 give 0.3 and 0.5. That makes the start 0.9 and the slope 1/(3 × 0.2), about 1.667.
    const double from = low + r.from * (high - low);
    const double to = low + r.to * (high - low);
    ramp[0] = static_cast<float>(3.0 * from);
    ramp[1] = static_cast<float>(1.0 / (3.0 * (to - from)));
}

void setChromaRamp(float ramp[2], const cp::Ramp& r, double low, double high) {
    const double from = low + r.from * (high - low);
    const double to = low + r.to * (high - low);
    ramp[0] = static_cast<float>(from);
    // The same mapping without the factor 3, e.g. low 0, high 0.4, from 0.5 and to 1 give 0.2 and
    // 0.4, so the start is 0.2 and the slope 5.
    ramp[1] = static_cast<float>(1.0 / (to - from));
}

void setAdjective(cp_mutation* m, const cp::Adjective& adjective) {
    float* lightness[2] = {m->lightness_ramp1, m->lightness_ramp2};
    float* chroma[2] = {m->chroma_ramp1, m->chroma_ramp2};
    // Only as many ramps as the adjective has are filled; the rest keep the zeros from the
    // record's zero initialisation.
    for (int i = 0; i < adjective.lightnessRamps; ++i) {
        setLightnessRamp(lightness[i], adjective.lightness[i], m->lightness_low, m->lightness_high);
    }
    for (int i = 0; i < adjective.chromaRamps; ++i) {
        setChromaRamp(chroma[i], adjective.chroma[i], m->chroma_low, m->chroma_high);
    }
    m->adjective_op = adjectiveOp(adjective);
}

float scaledWeight(float weight, const cp::Adjustment& adjustment) {
    const double w = weight;
    // Magnitudes strictly between -0.99 and 0.99 use scaleBelow and the rest scaleAbove, e.g.
    // weight 0.5 with scaleBelow 0.4 gives 0.2, while weight 1.0 takes scaleAbove.
    const double scale = (w > -0.99 && w < 0.99) ? adjustment.scaleBelow : adjustment.scaleAbove;
    return static_cast<float>(scale * w);
}

} // namespace

extern "C" {

const char* token_nl_word(int list, const char* text, const char** next) {
    // List numbers 1 to 5 index kLists; slot 0 is empty, and anything outside 1 to 5 is reported
    // and refused before indexing.
    if (list < 1 || list > 5) {
        std::printf("cp_error token_nl_word - illegal list = %d\n", list);
        return nullptr;
    }
    if (text == nullptr) {
        return nullptr;
    }
    const char* at = skipBlanks(text);
    // The adjective is optional: if only a separator or the end remains, the answer is all, and
    // the position moves past at most that one separator.
    if (list == CP_LIST_ADJECTIVE && (*at == 0 || isSeparator(*at))) {
        if (next != nullptr) {
            *next = behind(at);
        }
        return w::all;
    }
    const WordList& words = kLists[list];
    // The first member in list order that matches wins. *next is set only on success, so a failed
    // lookup leaves the caller's position where it was.
    for (std::size_t i = 0; i < words.count; ++i) {
        const std::size_t length = matchLength(words.members[i].text, at);
        if (length > 0) {
            if (next != nullptr) {
                *next = behind(at + length);
            }
            return words.members[i].word;
        }
    }
    return nullptr;
}

int nl_parse_phrase(cp_mutation_list* list, const char* phrase) {
    if (list == nullptr) {
        reportNull(312, "m", "cp_error function: nl_parse_phrase\n");
        return -1;
    }
    if (phrase == nullptr) {
        reportNull(315, "phrase", "cp_error function: nl_parse_phrase\n");
        return -1;
    }
    // A blank phrase is accepted, adds nothing and returns 0.
    const char* at = skipBlanks(phrase);
    if (*at == 0) {
        return 0;
    }
    // A leading "Make" or "make" is optional; without one, at stays put because a failed lookup
    // doesn't move it.
    token_nl_word(CP_LIST_MAKE, at, &at);
    const char* adjective = token_nl_word(CP_LIST_ADJECTIVE, at, &at);
    // When the word standing here is no adjective, the position doesn't move, so that same word is
    // next tried as a colour.
    if (adjective == nullptr) {
        adjective = w::all;
    }
    const char* color = token_nl_word(CP_LIST_COLOR, at, &at);
    if (color == nullptr) {
        return CP_PARSE_NO_COLOR;
    }
    const char* magnitude = token_nl_word(CP_LIST_MAGNITUDE, at, &at);
    if (magnitude == nullptr) {
        return CP_PARSE_NO_MAGNITUDE;
    }
    const char* adjustment = token_nl_word(CP_LIST_ADJUSTMENT, at, &at);
    if (adjustment == nullptr) {
        return CP_PARSE_NO_ADJUSTMENT;
    }
    // The stored words are the list constants, not pointers into the phrase, so the phrase text
    // need not outlive the list.
    return add_nl_sentence(list, adjective, color, magnitude, adjustment);
}

int add_nl_sentence(cp_mutation_list* list, const char* adjective, const char* color, const char* magnitude,
                    const char* adjustment) {
    constexpr const char* kFunction = "cp_error funtion: add_nl_sentence\n";
    const struct {
        const void* argument;
        int line;
        const char* name;
    } required[] = {{list, 1179, "mutation"},
                    {adjective, 1180, "adjective"},
                    {color, 1181, "color"},
                    {magnitude, 1182, "magnitude"},
                    {adjustment, 1183, "adjustment"}};
    // Arguments are checked in order; the first null one is reported and -1 returned, with the
    // list left unchanged.
    for (const auto& r : required) {
        if (r.argument == nullptr) {
            reportNull(r.line, r.name, kFunction);
            return -1;
        }
    }
    // A word that is not one of the library's own constants has no operation behind it.
    const cp::ColorRange* range = cp::findColorRange(color);
    const cp::Adjective* adjectiveRow = cp::findAdjective(adjective);
    const cp::Magnitude* magnitudeRow = cp::findMagnitude(magnitude);
    const cp::Adjustment* adjustmentRow = cp::findAdjustment(adjustment);
    // Any word unknown to the tables stops here, before any allocation, leaving the list
    // unchanged.
    if (range == nullptr || adjectiveRow == nullptr || magnitudeRow == nullptr || adjustmentRow == nullptr) {
        std::printf("cp_error add_nl_sentence - unknown word\n");
        return -1;
    }

    // Walks to the null link at the end, so mutations keep phrase order; that order decides which
    // of them get the range guard.
    cp_mutation** link = &list->first;
    while (*link != nullptr) {
        link = &(*link)->next;
    }
    // If allocation fails the list stays as it was; the new record is zero-filled before use, so
    // unused ramps stay zero.
    auto* m = static_cast<cp_mutation*>(cp_malloc(sizeof(cp_mutation)));
    if (m == nullptr) {
        return -1;
    }
    *m = cp_mutation{};
    m->adjective = adjective;
    m->color = color;
    m->magnitude = magnitude;
    m->adjustment = adjustment;

    // The range's offset from the Colors entry selects the colour op, matching the order of
    // kColorOps.
    m->color_op = kColorOps[static_cast<std::size_t>(range - &cp::colorRange(cp::ColorIndex::Colors))];
    m->lightness_low = range->lightnessLow;
    m->lightness_high = range->lightnessHigh;
    m->chroma_low = range->chromaLow;
    m->chroma_high = range->chromaHigh;
    setAdjective(m, *adjectiveRow);
    m->weight = scaledWeight(magnitudeRow->weight, *adjustmentRow);
    // The record is linked into the list only after every field has been set.
    m->adjustment_op = adjustmentOpFor(*adjustmentRow);
    *link = m;
    return 0;
}

int cp_apply_mutations(float* r, float* g, float* b, float softness, cp_mutation_list* list) {
    if (r == nullptr || g == nullptr || b == nullptr) {
        return 0;
    }
    int visited = 0;
    // visited counts every mutation, skipped ones included, so guard positions match planFor's
    // positions in the block path. A null list visits none.
    for (cp_mutation* m = list != nullptr ? list->first : nullptr; m != nullptr; m = m->next, ++visited) {
        float w = 1.0f;
        m->color_op(*r, *g, *b, &w, m);
        m->adjective_op(*r, *g, *b, &w, m);
        // Written as !(w > 0) so a NaN weight is skipped as well as zero or negative ones.
        if (!(w > 0.0f)) {
            continue;
        }
        const float amount = w * m->weight;
        // Every fourth mutation pulls runaway values back.
        const bool guard = (visited & 3) == 3;
        // Two passes with the same amount, each followed by the guard on guarded positions, as in
        // the block path.
        for (int pass = 0; pass < 2; ++pass) {
            m->adjustment_op(r, g, b, amount, m);
            if (guard) {
                cp::guardRange(*r, *g, *b);
            }
        }
    }
    // The gamut fit runs even for a null or empty list, and the result is the number of mutations
    // visited.
    cp::fitGamut(*r, *g, *b, softness);
    return visited;
}

} // extern "C"
