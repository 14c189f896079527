// Any bytes as phrases: split at NUL into several phrases, parsed into one list that is then
// applied to a few pixels by both image paths, which must agree.
#include "cp_natlang.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> phrases;
    std::size_t start = 0;
    // Every NUL ends a phrase, and the remainder after the last one is always added. "a\0" gives
    // "a" and "", and empty input gives one empty phrase.
    for (std::size_t nul = text.find('\0'); nul != std::string::npos; nul = text.find('\0', start)) {
        phrases.push_back(text.substr(start, nul - start));
        start = nul + 1;
    }
    phrases.push_back(text.substr(start));

    std::vector<const char*> list;
    for (const std::string& phrase : phrases) {
        const char* next = phrase.c_str();
        // Runs the tokenizer over each phrase with word lists 1 to 5. Each call writes next, and
        // the value is not read afterwards.
        for (int word_list = 1; word_list <= 5; ++word_list) {
            token_nl_word(word_list, phrase.c_str(), &next);
        }
        // The pointers refer into phrases, which is not changed again, so they stay valid for both
        // pipeline calls.
        list.push_back(phrase.c_str());
    }
    list.push_back(nullptr);

    // Two identical copies of 17 pixels, filled from the index and the input size.
    unsigned char pixels[2][3 * 17];
    for (std::size_t i = 0; i < sizeof pixels[0]; ++i) {
        pixels[0][i] = pixels[1][i] = static_cast<unsigned char>(i * 37 + size);
    }
    unsigned char* fast[3] = {pixels[0] + 2, pixels[0] + 1, pixels[0]};
    unsigned char* reference[3] = {pixels[1] + 2, pixels[1] + 1, pixels[1]};
    // Input and output are the same buffers, so each path adjusts its copy in place: 17 pixels in
    // one row with no padding.
    cp_adjust_image(fast, fast, 3, 17, 17, 0, nullptr, nullptr, list.data());
    cp_adjust_image_reference(reference, reference, 3, 17, 17, 0, nullptr, nullptr, list.data());
    // Any byte where the two paths differ aborts the run.
    if (std::memcmp(pixels[0], pixels[1], sizeof pixels[0]) != 0) {
        std::abort();
    }
    return 0;
}
