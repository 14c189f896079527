/*
 * Tests the resource compiler, which turns a source into resource bytes according to the source's
 * extension. Dialog sources must match, byte for byte, the extended template that TemplateBuilder
 * writes. Pixmaps become bitmaps that the platform loads from its embedded resource table.
 * Manifest and string files pass through unchanged, and a GIF keeps its size. Refused sources
 * throw ResourceError, whose message starts with the file name and, for a faulty line, its number.
 */
#include "resourcecompiler.h"
#include "resourceerror.h"

#include "kvtest/templatebuilder.h"
#include "platform/detail/resources.h"
#include "win32/api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using kvrc::ResourceCompiler;
using kvrc::ResourceError;
using platform::testing::TemplateBuilder;

namespace {

std::vector<unsigned char> Compile(const std::string& content, const std::string& source) {
    return ResourceCompiler::Compile(content, source);
}

// Copies the builder's finished template so it compares directly with compiler output.
std::vector<unsigned char> Bytes(const TemplateBuilder& builder) {
    const auto* data = reinterpret_cast<const unsigned char*>(builder.get());
    return {data, data + builder.size()};
}

// The message of the mistake a source is refused with, or "" when it is accepted.
std::string Mistake(const std::string& content, const std::string& source) {
    // The compiled bytes are discarded; only ResourceError is caught, so any other exception fails
    // the test.
    try {
        Compile(content, source);
    } catch (const ResourceError& e) {
        return e.what();
    }
    return {};
}

TEST(DialogCompiler, WritesTheTemplateTheTestBuilderWrites) {
    // Exercises a comment, a blank line, escaped quotes, a hex style, and ids given as a symbol, a
    // number and -1.
    const std::string source = "# a dialog with one control of each kind of class\n"
                               "style   DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
                               "rect    0 0 200 100\n"
                               "caption \"Gr\xC3\xBC\xC3\x9F\x65 \\\"quoted\\\"\"\n"
                               "font    9 \"Arial\"\n"
                               "\n"
                               "control BUTTON \"OK\" IDOK 10 80 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP\n"
                               "control SysListView32 \"\" 1004 10 10 100 60 0x1\n"
                               "control static \"label\" -1 -5 5 40 8\n";
    TemplateBuilder expected(DS_MODALFRAME | WS_POPUP | WS_CAPTION, 200, 100, L"Grüße \"quoted\"", 0, L"Arial", 9);
    // The -1 id appears as 0xFFFFFFFF, its 32-bit pattern, and the lowercase static class matches
    // the builder's kStatic.
    expected.item(platform::testing::kButton, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 10, 80, 50, 14)
        .item(L"SysListView32", 0, L"", 0x1, 1004, 10, 10, 100, 60)
        .item(platform::testing::kStatic, L"label", 0, 0xFFFFFFFF, -5, 5, 40, 8);
    // Whole vectors are compared, so padding between items must match as well.
    EXPECT_EQ(Compile(source, "x.dialog"), Bytes(expected));
}

TEST(DialogCompiler, ExtendedStylesOfTheDialogAndItsControls) {
    const auto bytes = Compile("style WS_POPUP\nexstyle WS_EX_LAYOUTRTL\nrect 1 2 30 40\n"
                               "control EDIT \"\" 7 0 0 10 10 ES_NUMBER exstyle WS_EX_CLIENTEDGE\n",
                               "x.dialog");
    DWORD dialogExStyle = 0;
    // exStyle sits at offset 8, after dlgVer, signature and helpID, with style at 12.
    std::memcpy(&dialogExStyle, bytes.data() + 8, sizeof dialogExStyle);
    EXPECT_EQ(dialogExStyle, static_cast<DWORD>(WS_EX_LAYOUTRTL));
    DWORD style = 0;
    std::memcpy(&style, bytes.data() + 12, sizeof style);
    EXPECT_EQ(style & DS_SETFONT, 0u) << "no font, no DS_SETFONT";
    // Header: 2 + 2 + 4 + 4 + 4 + 2 + 4 * 2, then menu, class and caption (one unit each), aligned.
    std::size_t item = 26 + 3 * sizeof(WCHAR);
    // Items start on a 4-byte boundary: 26 + 3 × 2 = 32 is already aligned, so this stays 32.
    item = (item + 3) / 4 * 4;
    DWORD itemExStyle = 0, itemStyle = 0;
    // An extended item begins with its helpID, which puts exStyle at +4 and style at +8.
    std::memcpy(&itemExStyle, bytes.data() + item + 4, sizeof itemExStyle);
    std::memcpy(&itemStyle, bytes.data() + item + 8, sizeof itemStyle);
    EXPECT_EQ(itemExStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    // WS_CHILD and WS_VISIBLE are added to the style written in the source.
    EXPECT_EQ(itemStyle, static_cast<DWORD>(ES_NUMBER | WS_CHILD | WS_VISIBLE));
}

TEST(ResourceCompiler, MistakesNameTheFileAndLine) {
    // Messages without a line number come from whole-file checks; the strings format writes ",
    // line N" instead of ":N".
    const struct {
        const char* source;
        const char* content;
        const char* message;
    } cases[] = {
        {"a.dialog", "rect 0 0 10 10\n", "a.dialog: the dialog has no style"},
        {"a.dialog", "style WS_POPUP\n", "a.dialog: the dialog has no rect"},
        {"a.dialog", "style WS_POPUP\n\nrect 0 0 10\n", "a.dialog:3: 'rect' takes 4 value(s)"},
        {"a.dialog", "style WS_POPUP | WS_NOSUCH\n", "a.dialog:1: unknown name 'WS_NOSUCH'"},
        {"a.dialog", "style WS_POPUP |\n", "a.dialog:1: a flag name or number is missing"},
        {"a.dialog", "style WS_POPUP\nstyle WS_CHILD\n", "a.dialog:2: 'style' given twice"},
        {"a.dialog", "style 0\nrect 0 0 10 70000\n", "a.dialog:2: 70000 is out of range"},
        {"a.dialog", "style 0\nrect 0 0 -1 10\n", "a.dialog:2: -1 is out of range"},
        {"a.dialog", "style 0\nrect 0 0 1 1\ncaption \"open\n", "a.dialog:3: text without its closing quote"},
        {"a.dialog", "style 0\nrect 0 0 1 1\ncaption \"\\q\"\n", "a.dialog:3: unknown escape \\q"},
        {"a.dialog", "style 0\nrect 0 0 1 1\ncaption \"\xC3\x28\"\n", "a.dialog:3: text is not UTF-8"},
        {"a.dialog", "style 0\nrect 0 0 1 1\ncaption plain\n", "a.dialog:3: expected \"text\", found 'plain'"},
        {"a.dialog", "style 0\nrect 0 0 1 1\ncontrol BUTTON \"x\" 1 0 0 1\n", "a.dialog:3: control takes a class"},
        {"a.dialog", "style 0\nrect 0 0 1 1\ncontrol BUTTON \"x\" 1 0 0 1 1\ncaption \"late\"\n",
         "a.dialog:4: 'caption' after the first control"},
        {"a.dialog", "style 0\nrect 0 0 1 1\nmenu 5\n", "a.dialog:3: unknown statement 'menu'"},
        {"a.dialog", "style 0\nrect 0 0 1 1\nfont 8\n", "a.dialog:3: font takes a point size, a face"},
        {"b.pixmap", "colour . transparent\nrow .\n", "b.pixmap:2: 'size' comes before the rows"},
        {"b.pixmap", "size 2 1\ncolour . transparent\nrow ...\n", "b.pixmap:3: a row has 2 pixels, this one 3"},
        {"b.pixmap", "size 1 1\nrow x\n", "b.pixmap:2: colour 'x' is not defined"},
        {"b.pixmap", "size 1 2\ncolour . 1 2 3\nrow .\n", "b.pixmap: the bitmap needs 'size' and as many rows"},
        {"b.pixmap", "size 1 1\ncolour . 1 2 300\n", "b.pixmap:2: 300 is out of range"},
        {"b.pixmap", "size 1 1\ncolour .. 1 2 3\n", "b.pixmap:2: a colour is named by one character"},
        {"c.strings", "1 a\n1 b\n", "c.strings, line 2: duplicate"},
        {"d.bmp", "BM", "d.bmp: not a bitmap file"},
        {"e.gif", "PNG", "e.gif: not a GIF picture"},
        {"f.manifest", "<assembly/>", "f.manifest: a manifest is an XML document"},
        {"g.txt", "", "g.txt: not a resource source"},
    };
    for (const auto& c : cases) {
        const std::string message = Mistake(c.content, c.source);
        // rfind at 0 tests for a prefix, so a message may carry more detail; an accepted source
        // gives "" and fails.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.source << ": " << c.content << "\n  gave: " << message;
    }
}

TEST(PixmapCompiler, DrawsTheRowsWithTheModulesTransparentGreen) {
    // '.' is transparent, so row ".#o" gives transparent, then 10 20 30, then white.
    const auto dib = Compile("size 3 2\n"
                             "colour . transparent\n"
                             "colour # 10 20 30\n"
                             "colour o 255 255 255\n"
                             "row .#o\n"
                             "row o..\n",
                             "b.pixmap");
    // Loaded as a bitmap resource by the platform and read back pixel by pixel.
    static const char anchor = 0;
    // "#2" is the numeric bitmap type, and "#900" is the id that LoadBitmapW asks for below.
    const std::vector<platform::detail::EmbeddedResource> resources = {{L"#2", L"#900", dib.data(), dib.size()}};
    platform::detail::RegisterEmbeddedResources(&anchor, resources.data(), resources.size());
    HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(900));
    // The bitmap is still read after this, so the loaded HBITMAP must not depend on the
    // registration.
    platform::detail::UnregisterEmbeddedResources(&anchor);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Transparent pixels come back as RGB(0, 128, 0).
    const COLORREF expected[2][3] = {{RGB(0, 128, 0), RGB(10, 20, 30), RGB(255, 255, 255)},
                                     {RGB(255, 255, 255), RGB(0, 128, 0), RGB(0, 128, 0)}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(GetPixel(dc, x, y), expected[y][x]) << x << "," << y;
        }
    }
    // The old object is put back first because GDI will not delete a bitmap that is still selected
    // into a DC.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(ResourceCompiler, TakesCheckedFilesAsTheyAre) {
    const std::string manifest = "<?xml version=\"1.0\"?>\n<assembly manifestVersion=\"1.0\"/>\n";
    const auto compiled = Compile(manifest, "2.manifest");
    EXPECT_EQ(std::string(compiled.begin(), compiled.end()), manifest);
    // The length is given because the header holds zero bytes, where a C string would end.
    const std::string gif = std::string("GIF89a\x01\x00\x01\x00", 10);
    // Only the size is checked for the GIF; the manifest and the string table compare in full.
    EXPECT_EQ(Compile(gif, "BLACK.gif").size(), gif.size());
    const std::string table = "# texts\n64001\tAbout %s\n";
    const auto strings = Compile(table, "en-us.strings");
    EXPECT_EQ(std::string(strings.begin(), strings.end()), table);
}

} // namespace
