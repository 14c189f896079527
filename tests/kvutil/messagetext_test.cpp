/*
 * Checks PrintableText, which turns arbitrary bytes into text fit to quote in a message. Control
 * characters, C1 controls, direction overrides and invalid UTF-8 become visible escapes, while
 * valid non-ASCII letters pass through. Long text is shortened around an ellipsis that keeps both
 * ends.
 */
#include "kvutil/messagetext.h"

#include <gtest/gtest.h>

#include <string>

using kvutil::PrintableText;

TEST(MessageText, ControlCharactersAndBrokenUtf8AreWrittenAsEscapes) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain words", "plain words"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"del\x7f", "del\\x7F"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"}, // letters outside ASCII stay
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\u{009B}31m"}, // an 8-bit CSI
        {"rtl \xe2\x80\xae"
         "txt.exe",
         "rtl \\u{202E}txt.exe"},                       // a right-to-left override
        {"cut \xe2\x82", "cut \\xE2\\x82"},             // a sequence that stops early
        {"over \xc0\xaf long", "over \\xC0\\xAF long"}, // an overlong '/'
        {"back\\slash", "back\\slash"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintableText(c.text), c.shown);
    }
}

TEST(MessageText, LongTextKeepsItsStartAndEnd) {
    // The 4500 filler characters push the path far past kMessageQuoteLimit.
    const std::string path = "/products/" + std::string(4500, 'd') + "/features.ini";
    const std::string shown = PrintableText(path);
    EXPECT_LE(shown.size(), kvutil::kMessageQuoteLimit);
    EXPECT_EQ(shown.rfind("/products/ddd", 0), 0u);
    EXPECT_TRUE(shown.ends_with("ddd/features.ini")) << shown;
    EXPECT_NE(shown.find("..."), std::string::npos);

    // Escapes and multi-byte characters are never cut in half.
    const std::string escapes = PrintableText(std::string(300, '\x1b'), 20);
    // With a limit of 20, two 4-character escapes on each side plus the 3-character ellipsis make
    // 19. A third escape would pass 20, so none is split.
    EXPECT_EQ(escapes, "\\x1B\\x1B...\\x1B\\x1B");
    // Each of the 60 stray lead bytes becomes a 4-character escape, and the result still fits in
    // 30.
    const std::string letters = PrintableText(std::string(60, '\xc3'), 30);
    EXPECT_LE(letters.size(), 30u);
    std::string euros;
    for (int i = 0; i < 50; ++i) {
        euros += "\xe2\x82\xac";
    }
    const std::string cutEuros = PrintableText(euros, 20);
    // Each character takes 3 bytes. Three before the ellipsis and two after make 9 + 3 + 6 = 18
    // bytes of the 20 allowed.
    EXPECT_EQ(cutEuros, "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac..."
                        "\xe2\x82\xac\xe2\x82\xac");
    // Text exactly at the limit comes back unchanged, with no ellipsis.
    EXPECT_EQ(PrintableText(std::string(20, 'a'), 20), std::string(20, 'a'));
}
