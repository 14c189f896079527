/*
 * Tests the phrase parser and the pieces it is built from: nl_parse_phrase turns one phrase into
 * at most one cp_mutation appended to a list, token_nl_word matches one word group against a word
 * list and returns its canonical constant, and add_nl_sentence builds a mutation from four such
 * constants. Canonical words are shared constants, so the tests compare pointers, not text, to
 * show that synonyms land on the same word. Other tests check the weight each phrase gets from its
 * magnitude and adjustment, the lightness and chroma ramps an adjective sets, the error text
 * printed on stdout, allocation failure and how reference-counted and registered lists are freed.
 */
#include "colorlibrarytesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace colortest;

namespace {

// One phrase with its expected return value and, when a mutation is added, its four canonical
// words.
struct ParseCase {
    const char* phrase;
    int result;
    const char* adjective; // expected canonical words when result is 0 and a mutation is added
    const char* color;
    const char* magnitude;
    const char* adjustment;
};

// In this table 0 means success, or nothing to do for blank or unreadable input. 3 marks a failure
// at the adjective or colour ("MAKE", a doubled "make", ":::", "Reds"), 4 an unrecognised
// magnitude, and 5 an unrecognised adjustment word.
const ParseCase kParseCases[] = {
    {"Make reds a lot more vivid", 0, "all", "red colors", "a lot more", "vibrant"},
    {"reds a lot more vibrant", 0, "all", "red colors", "a lot more", "vibrant"},
    {"make light greens a little more vivid", 0, "light", "green colors", "a little more", "vibrant"},
    {"make reds lighter", 4, nullptr, nullptr, nullptr, nullptr},
    {"make reds more lighter", 0, "all", "red colors", "more", "light"},
    {"make reds more lighterish", 5, nullptr, nullptr, nullptr, nullptr},
    {"make reds very much lighter", 4, nullptr, nullptr, nullptr, nullptr},
    {"Make all colors except skintones slightly less saturated", 0, "non", "skintone colors", "slightly less",
     "colorful"},
    {"Make all except reds a lot less colorful", 0, "non", "red colors", "a lot less", "colorful"},
    {"all reds more red", 0, "all", "red colors", "more", "red"},
    {"non blues less cyan", 0, "non", "blue colors", "less", "cyan"},
    {"MAKE reds more red", 3, nullptr, nullptr, nullptr, nullptr},
    {"make make reds more red", 3, nullptr, nullptr, nullptr, nullptr},
    {"reds: more warm", 0, "all", "red colors", "more", "warm"},
    {"blues slightly more cyan.", 0, "all", "blue colors", "slightly more", "cyan"},
    {"reds more red and then some", 0, "all", "red colors", "more", "red"},
    {"make \t reds\r\nmore   red", 0, "all", "red colors", "more", "red"},
    {"dark:blue colors:a lot more:vivid", 0, "dark", "blue colors", "a lot more", "vibrant"},
    {":skin tone colors:less:punchy", 0, "all", "skintone colors", "less", "vibrant"},
    {":::", 3, nullptr, nullptr, nullptr, nullptr},
    {"medium-dark sky blues moderately more zippy", 0, "medium-dark", "sky-blue colors", "more", "zippy"},
    {"very-pale foliage green colors moderately less darker", 0, "very-pale", "foliage-green colors", "less", "dark"},
    {"lightreds more red", 3, nullptr, nullptr, nullptr, nullptr},
    {"reds morered", 4, nullptr, nullptr, nullptr, nullptr},
    {"strong reds more strong", 0, "strong", "red colors", "more", "strong"},
    {"vivid yellow-greens completely vivid", 0, "vivid", "yellow-green colors", "completely", "vibrant"},
    {"Reds more red", 3, nullptr, nullptr, nullptr, nullptr},
    {"", 0, nullptr, nullptr, nullptr, nullptr},
    {" \t\r\n", 0, nullptr, nullptr, nullptr, nullptr},
    {"\xc2\xa0\x01", 0, nullptr, nullptr, nullptr, nullptr},
};

class ParsePhrase : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsePhrase, GivesResultAndCanonicalWords) {
    const ParseCase& c = GetParam();
    List list = newList();
    EXPECT_EQ(nl_parse_phrase(list.get(), c.phrase), c.result);
    // Failing rows and blank input carry a null adjective; in both cases the list must stay empty.
    if (c.adjective == nullptr) {
        EXPECT_EQ(list->first, nullptr) << "nothing may be added";
        return;
    }
    ASSERT_NE(list->first, nullptr);
    const cp_mutation& m = *list->first;
    EXPECT_STREQ(m.adjective, c.adjective);
    EXPECT_STREQ(m.color, c.color);
    EXPECT_STREQ(m.magnitude, c.magnitude);
    EXPECT_STREQ(m.adjustment, c.adjustment);
    // A phrase adds one mutation at most, so nothing may follow it.
    EXPECT_EQ(m.next, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Phrases, ParsePhrase, ::testing::ValuesIn(kParseCases));

// Two wordings of the same phrase must give the same constants, functions and weight. 0.3 is "a
// lot more" (0.75) times the vivid factor (0.4) from the weight table.
TEST(ParsePhrase, SynonymsGiveTheSameMutation) {
    List list = parsed({"Make reds a lot more vivid", "reds a lot more vibrant"});
    const cp_mutation& a = *list->first;
    const cp_mutation& b = *a.next;
    EXPECT_EQ(a.adjective, b.adjective);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.magnitude, b.magnitude);
    EXPECT_EQ(a.adjustment, b.adjustment);
    EXPECT_EQ(a.adjustment_op, b.adjustment_op);
    EXPECT_EQ(a.color_op, b.color_op);
    // EXPECT_FLOAT_EQ compares in float precision, which takes in the rounding of 0.75 * 0.4.
    EXPECT_FLOAT_EQ(a.weight, 0.3f);
    EXPECT_EQ(a.weight, b.weight);
}

TEST(ParsePhrase, KeepsPhrasesInOrder) {
    // "make blues lighter" has no magnitude and returns 4, so it is dropped and the other three
    // stay in the order given.
    List list = parsed({"reds more red", "make blues lighter", "greens less green", "grays more warm"});
    ASSERT_EQ(countMutations(list.get()), 3);
    EXPECT_STREQ(list->first->color, "red colors");
    EXPECT_STREQ(list->first->next->color, "green colors");
    EXPECT_STREQ(list->first->next->next->color, "gray colors");
}

// Both null checks print a report and return -1. The expected output lists the list pointer first
// and the phrase second.
TEST(ParsePhrase, NullArgumentsAreReported) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(nl_parse_phrase(nullptr, "reds more red"), -1);
    List list = newList();
    EXPECT_EQ(nl_parse_phrase(list.get(), nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "cp_error ERROR e:\\builds\\5.368.7.0\\mainline\\src\\uicomponent\\colorlibrary\\cp_natlang "
              "line 312  "
              "m==NULL\n\n"
              "cp_error function: nl_parse_phrase\n"
              "cp_error ERROR e:\\builds\\5.368.7.0\\mainline\\src\\uicomponent\\colorlibrary\\cp_natlang "
              "line 315  "
              "phrase==NULL\n\n"
              "cp_error function: nl_parse_phrase\n");
}

// Plural, canonical and synonym forms must all return the same address, so the canonical words can
// be compared by pointer.
TEST(TokenWord, CanonicalWordIsOneConstant) {
    const char* fromPlural = token_nl_word(CP_LIST_COLOR, "reds", nullptr);
    const char* fromCanonical = token_nl_word(CP_LIST_COLOR, "red colors", nullptr);
    ASSERT_NE(fromPlural, nullptr);
    EXPECT_EQ(fromPlural, fromCanonical);
    EXPECT_EQ(token_nl_word(CP_LIST_ADJECTIVE, "all colors except reds", nullptr),
              token_nl_word(CP_LIST_ADJECTIVE, "non reds", nullptr));
    EXPECT_EQ(token_nl_word(CP_LIST_ADJUSTMENT, "lighter", nullptr),
              token_nl_word(CP_LIST_ADJUSTMENT, "light", nullptr));
}

// Leading blanks are skipped. After a match next sits behind the word and one separator, so the
// second space before "vivid" is left for the next call.
TEST(TokenWord, NextMovesBehindWordAndOneSeparator) {
    const char* text = "  a lot more  vivid";
    const char* next = nullptr;
    EXPECT_STREQ(token_nl_word(CP_LIST_MAGNITUDE, text, &next), "a lot more");
    // "  a lot more " is 13 characters: two leading spaces, the words and one space after them.
    EXPECT_EQ(next, text + std::strlen("  a lot more "));

    const char* atEnd = "vivid";
    EXPECT_STREQ(token_nl_word(CP_LIST_ADJUSTMENT, atEnd, &next), "vibrant");
    // With no separator left, next stops on the terminator and does not run past it.
    EXPECT_EQ(next, atEnd + 5) << "stays on the terminating zero";
}

// A failed match must not move next, so the caller can try the same text against another list.
TEST(TokenWord, NoMatchLeavesNextAlone) {
    const char* text = "lighterish";
    const char* next = text;
    EXPECT_EQ(token_nl_word(CP_LIST_ADJUSTMENT, text, &next), nullptr);
    EXPECT_EQ(next, text);
}

// A missing adjective means "all". A colon stands for the empty adjective and is consumed; at the
// end of the text nothing is consumed.
TEST(TokenWord, AdjectiveDefaultsToAllAtSeparatorOrEnd) {
    const char* colon = ":reds";
    const char* next = nullptr;
    EXPECT_STREQ(token_nl_word(CP_LIST_ADJECTIVE, colon, &next), "all");
    EXPECT_EQ(next, colon + 1);
    const char* empty = "";
    EXPECT_STREQ(token_nl_word(CP_LIST_ADJECTIVE, empty, &next), "all");
    EXPECT_EQ(next, empty);
    // "reds" with no separator in front is not an adjective, so the lookup fails instead of
    // falling back to "all".
    EXPECT_EQ(token_nl_word(CP_LIST_ADJECTIVE, "reds", nullptr), nullptr);
}

// List numbers 0 and 6 are rejected with a null result and one report line each.
TEST(TokenWord, IllegalListIsReported) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(token_nl_word(6, "reds", nullptr), nullptr);
    EXPECT_EQ(token_nl_word(0, "reds", nullptr), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "cp_error token_nl_word - illegal list = 6\ncp_error token_nl_word - illegal list = 0\n");
}

// The weight is a double so the products below are worked in double and compared with the float
// field within 1e-7.
struct WeightCase {
    const char* phrase;
    double weight;
};

// The magnitude sets the base: completely 1, a lot 0.75, considerably 0.43, more and moderately
// 0.3, a little 0.15, slightly 0.09, barely 0.04, negated for "less". The adjustment's factor then
// multiplies it, for example "less dull" gives -0.3 * 0.5 = -0.15. The "completely" rows do not
// follow the product: vivid gives 1.0, not 0.4, and red gives 0.67.
const WeightCase kWeightCases[] = {
    {"colors completely light", 1.0},
    {"colors a lot more light", 0.75},
    {"colors considerably more light", 0.43},
    {"colors more light", 0.3},
    {"colors moderately more light", 0.3},
    {"colors a little more light", 0.15},
    {"colors slightly more light", 0.09},
    {"colors barely more light", 0.04},
    {"colors barely less light", -0.04},
    {"colors slightly less light", -0.09},
    {"colors a little less light", -0.15},
    {"colors less light", -0.3},
    {"colors moderately less light", -0.3},
    {"colors considerably less light", -0.43},
    {"colors a lot less light", -0.75},
    {"colors more dark", 0.3},
    {"colors a lot more vivid", 0.75 * 0.4},
    {"colors completely vivid", 1.0},
    {"colors less dull", -0.3 * 0.5},
    {"colors slightly less saturated", -0.09 * 0.27},
    {"colors more red", 0.3 * 0.3},
    {"colors completely red", 0.67},
    {"colors completely pink", 0.67},
    {"colors a lot less orange", -0.75 * 0.3},
    {"colors more white", 0.3 * 0.9},
    {"colors completely gray", 1.0},
    {"colors more foggy", 0.3 * 0.73},
    {"colors more hazy", 0.3 * 0.73},
    {"colors more sedate", 0.3},
    {"colors more contrasty", 0.3 * 0.7},
    {"colors more strong", 0.3 * 0.3},
    {"colors more zippy", 0.3},
    {"colors more lively", 0.3},
    {"colors more flat", 0.3},
    {"colors more warm", 0.3},
    {"colors more cool", 0.3},
    {"colors more sunny", 0.3 * 0.7},
    {"colors more bright", 0.3 * 0.5},
    {"colors more cloudy", 0.3 * 0.8},
    {"colors completely cloudy", 1.0},
};

class Weight : public ::testing::TestWithParam<WeightCase> {};

// The mutation's weight is a float, so 1e-7 allows for its rounding.
TEST_P(Weight, ComesFromMagnitudeScaledByAdjustment) {
    List list = parsed({GetParam().phrase});
    ASSERT_NE(list->first, nullptr);
    EXPECT_NEAR(list->first->weight, GetParam().weight, 1e-7);
}

INSTANTIATE_TEST_SUITE_P(Phrases, Weight, ::testing::ValuesIn(kWeightCases));

// A "pale" ramp runs over a fraction of the red colour's lightness span from 0.4 to 0.5 and of its
// chroma span from 0.5 down to 0.4. Each ramp stores its start and the reciprocal of its width,
// and the lightness values are scaled by 3.
TEST(Adjective, RampsComeFromTheColourSpans) {
    List list = parsed({"pale reds more red"});
    const cp_mutation& m = *list->first;
    const double l0 = 0.0330033, l1 = 0.9438944, c0 = 0.0990099, c1 = 1.0;
    // Lightness span 0.0330033 to 0.9438944 gives lFrom 0.3973597 and lTo 0.4884488, so ramp[0] is
    // 1.1920791 and ramp[1] is 1 / (3 * 0.0910891), about 3.659.
    const double lFrom = l0 + 0.4 * (l1 - l0), lTo = l0 + 0.5 * (l1 - l0);
    // Chroma goes from 0.5495050 down to 0.4594059, so the reciprocal is about -11.099. The ramp
    // falls as chroma rises, and its large size is why 1e-4 is allowed.
    const double cFrom = c0 + 0.5 * (c1 - c0), cTo = c0 + 0.4 * (c1 - c0);
    EXPECT_NEAR(m.lightness_ramp1[0], 3 * lFrom, 1e-6);
    EXPECT_NEAR(m.lightness_ramp1[1], 1 / (3 * (lTo - lFrom)), 1e-4);
    EXPECT_NEAR(m.chroma_ramp1[0], cFrom, 1e-6);
    EXPECT_NEAR(m.chroma_ramp1[1], 1 / (cTo - cFrom), 1e-4);
    EXPECT_FLOAT_EQ(m.lightness_low, 0.0330033f);
    EXPECT_FLOAT_EQ(m.chroma_high, 1.0f);
}

// Each call reports one null argument and then stops, which is why the first call, with both
// mutation and adjective null, names only the mutation.
TEST(AddSentence, NullArgumentsAreReportedInOrder) {
    List list = newList();
    const char* all = token_nl_word(CP_LIST_ADJECTIVE, "all", nullptr);
    const char* reds = token_nl_word(CP_LIST_COLOR, "reds", nullptr);
    const char* more = token_nl_word(CP_LIST_MAGNITUDE, "more", nullptr);
    const char* red = token_nl_word(CP_LIST_ADJUSTMENT, "red", nullptr);
    const std::string prefix =
        "cp_error ERROR e:\\builds\\5.368.7.0\\mainline\\src\\uicomponent\\colorlibrary\\cp_natlang line ";
    const std::string tail = "==NULL\n\ncp_error funtion: add_nl_sentence\n";

    testing::internal::CaptureStdout();
    EXPECT_EQ(add_nl_sentence(nullptr, nullptr, reds, more, red), -1);
    EXPECT_EQ(add_nl_sentence(list.get(), nullptr, reds, more, red), -1);
    EXPECT_EQ(add_nl_sentence(list.get(), all, nullptr, more, red), -1);
    EXPECT_EQ(add_nl_sentence(list.get(), all, reds, nullptr, red), -1);
    EXPECT_EQ(add_nl_sentence(list.get(), all, reds, more, nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              prefix + "1179  mutation" + tail + prefix + "1180  adjective" + tail + prefix + "1181  color" + tail +
                  prefix + "1182  magnitude" + tail + prefix + "1183  adjustment" + tail);
    // A failed call adds nothing, and afterwards a call with every argument set succeeds with 0.
    EXPECT_EQ(list->first, nullptr);
    EXPECT_EQ(add_nl_sentence(list.get(), all, reds, more, red), 0);
    EXPECT_NE(list->first, nullptr);
}

// Arguments must be the exact canonical constants of their own list. A copy with the same text, or
// a colour constant in the adjective slot, returns -1 and adds nothing.
TEST(AddSentence, RefusesWordsThatAreNotCanonicalConstants) {
    List list = newList();
    const char* reds = token_nl_word(CP_LIST_COLOR, "reds", nullptr);
    const char* more = token_nl_word(CP_LIST_MAGNITUDE, "more", nullptr);
    const char* red = token_nl_word(CP_LIST_ADJUSTMENT, "red", nullptr);
    const std::string copyOfAll = "all";
    testing::internal::CaptureStdout();
    EXPECT_EQ(add_nl_sentence(list.get(), copyOfAll.c_str(), reds, more, red), -1);
    EXPECT_EQ(add_nl_sentence(list.get(), reds, reds, more, red), -1) << "a colour is no adjective";
    EXPECT_NE(testing::internal::GetCapturedStdout().find("cp_error"), std::string::npos);
    EXPECT_EQ(list->first, nullptr);
}

// Stands in for the allocator and fails every request.
void* failingAllocator(size_t) { return nullptr; }

TEST(Memory, AllocationFailureIsReportedAndDropsThePhrase) {
    List list = parsed({"reds more red"});
    // The old allocator is put back right after the failing call, so freeing the list and the
    // tests that follow use normal allocation.
    const cp_allocator previous = cp_set_allocator(failingAllocator);
    testing::internal::CaptureStdout();
    const int result = nl_parse_phrase(list.get(), "blues more blue");
    const std::string output = testing::internal::GetCapturedStdout();
    cp_set_allocator(previous);

    EXPECT_EQ(result, -1);
    // The failed phrase is dropped, and the mutation parsed before it stays the only one in the
    // list.
    EXPECT_EQ(countMutations(list.get()), 1);
    EXPECT_EQ(list->first->next, nullptr);
    // The report includes the size of the request, which is one cp_mutation.
    EXPECT_EQ(output, "cp_error ERROR e:\\builds\\5.368.7.0\\mainline\\src\\uicomponent\\colorlibrary\\cp_mem line 78  "
                      "v==NULL\n\ncp_error cp_malloc failure (" +
                          std::to_string(sizeof(cp_mutation)) + " byte request)\n");
}

TEST(Memory, SharedListIsFreedByItsLastOwner) {
    // release() takes the list out of the unique_ptr so the test can free it by hand.
    cp_mutation_list* list = parsed({"reds more red", "blues more blue"}).release();
    list->reference_count = 2;
    // With a count of 2 the first free only lowers the count, and both mutations are still there.
    cp_free_mutation_list(list);
    EXPECT_EQ(list->reference_count, 1);
    EXPECT_EQ(countMutations(list), 2);
    cp_free_mutation_list(list); // the sanitizer build checks nothing leaks
    // Freeing a null list does nothing.
    cp_free_mutation_list(nullptr);
}

// Registered lists are linked through chain from cp_registered_lists. Freeing one moves the head
// on to the next list, and freeing the last one leaves the head null.
TEST(Memory, RegisteredListIsUnlinkedBeforeRelease) {
    cp_mutation_list* first = cp_new_mutation_list();
    cp_mutation_list* second = cp_new_mutation_list();
    first->registered = second->registered = 1;
    first->chain = second;
    cp_registered_lists = first;
    cp_free_mutation_list(first);
    EXPECT_EQ(cp_registered_lists, second);
    cp_free_mutation_list(second);
    EXPECT_EQ(cp_registered_lists, nullptr);
}

} // namespace
