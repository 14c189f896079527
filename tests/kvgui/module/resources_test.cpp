// The module's embedded resources as the module's Parts use them: found by type and number in the
// module's instance, and read by the platform's dialog manager.
#include "guidll/moduleinstance.h"
#include "kvtest/modulefixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

// Looks the resource up by name and type in the module's instance and returns a view of its loaded
// bytes sized by SizeofResource, or an empty view when it is not found, which the tests assert
// against.
std::string_view ResourceBytes(LPCWSTR name, LPCWSTR type) {
    HINSTANCE module = kvgui::ModuleInstance();
    HRSRC resource = FindResourceW(module, name, type);
    if (resource == nullptr) {
        return {};
    }
    return {static_cast<const char*>(LockResource(LoadResource(module, resource))), SizeofResource(module, resource)};
}

// The fixed part of an extended template header, then the strings that follow it.
struct TemplateHeader {
    WORD version = 0;
    WORD signature = 0;
    DWORD style = 0;
    WORD items = 0;
    short cx = 0;
    short cy = 0;
    std::wstring caption;
    WORD pointSize = 0;
    std::wstring face;
};

// Walks an extended dialog template from its start in field order: read copies sizeof(value) bytes
// at the cursor and advances it, and readString appends wide characters up to, but not including,
// the zero that ends them.
TemplateHeader ReadHeader(std::string_view bytes) {
    TemplateHeader h;
    std::size_t at = 0;
    auto read = [&](auto& value) {
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
    };
    auto readString = [&](std::wstring& out) {
        for (WCHAR c; read(c), c != 0;) {
            out += c;
        }
    };
    // These fields are read only to move the cursor past them; no test checks them.
    DWORD helpId = 0, exStyle = 0;
    short x = 0, y = 0;
    std::wstring menu, windowClass;
    WORD weight = 0;
    BYTE italic = 0, charset = 0;
    read(h.version), read(h.signature), read(helpId), read(exStyle), read(h.style), read(h.items);
    read(x), read(y), read(h.cx), read(h.cy);
    readString(menu), readString(windowClass), readString(h.caption);
    // The font fields exist in the template only because DS_SETFONT is set, which the test checks
    // as well.
    read(h.pointSize), read(weight), read(italic), read(charset);
    readString(h.face);
    return h;
}

// Returning TRUE only for WM_INITDIALOG lets the dialog manager set the default focus, and every
// other message gets default handling.
INT_PTR CALLBACK QuietProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST(ModuleResources, EmptyPageTemplateHasTheSevenDigitPlaceholderAndNoItems) {
    const std::string_view bytes = ResourceBytes(MAKEINTRESOURCEW(101), RT_DIALOG);
    ASSERT_FALSE(bytes.empty());
    const TemplateHeader h = ReadHeader(bytes);
    EXPECT_EQ(h.version, 1);
    EXPECT_EQ(h.signature, 0xFFFF) << "not an extended template";
    EXPECT_EQ(h.items, 0);
    EXPECT_EQ(h.cx, 374);
    EXPECT_EQ(h.cy, 238);
    EXPECT_EQ(h.caption, L"9999999");
    EXPECT_EQ(h.caption.size(), 7u); // "%07d" of a tab identifier overwrites it in place
    EXPECT_TRUE(h.style & DS_SETFONT);
    EXPECT_EQ(h.pointSize, 8);
    EXPECT_EQ(h.face, L"Microsoft Sans Serif");

    // Building the page from the same template checks that the dialog manager accepts it, keeps
    // the placeholder caption and, with zero items, creates no child windows.
    HWND page = CreateDialogParamW(kvgui::ModuleInstance(), MAKEINTRESOURCEW(101), nullptr, QuietProcedure, 0);
    ASSERT_NE(page, nullptr);
    wchar_t caption[16] = {};
    GetWindowTextW(page, caption, 16);
    EXPECT_STREQ(caption, L"9999999");
    EXPECT_EQ(GetWindow(page, GW_CHILD), nullptr);
    DestroyWindow(page);
}

TEST(ModuleResources, AboutBoxHasItsTextAreaLinkAndOkButton) {
    kvtest::ModuleFixture module;
    // The box is created without a parent and with QuietProcedure, so only the template decides
    // which controls exist and how they are styled.
    HWND about = CreateDialogParamW(module.moduleInstance(), MAKEINTRESOURCEW(113), nullptr, QuietProcedure, 0);
    ASSERT_NE(about, nullptr);
    HWND ok = GetDlgItem(about, IDOK);
    ASSERT_NE(ok, nullptr);
    wchar_t text[16] = {};
    GetWindowTextW(ok, text, 16);
    EXPECT_STREQ(text, L"OK");
    HWND productText = GetDlgItem(about, 1002);
    ASSERT_NE(productText, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(productText, GWL_STYLE) & SS_TYPEMASK, SS_OWNERDRAW); // drawn in Arial by the box
    HWND link = GetDlgItem(about, 1003);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(link, GWL_STYLE) & SS_NOTIFY); // clicks reach the box
    DestroyWindow(about);
}

TEST(ModuleResources, ManifestNamesTheDriverAssemblyAndCommonControlsSix) {
    const std::string_view manifest = ResourceBytes(MAKEINTRESOURCEW(2), RT_MANIFEST);
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("name=\"Korvan.ClientSoftware.PrintDriver\""), std::string_view::npos);
    const std::size_t dependency = manifest.find("<dependentAssembly>");
    // The version is searched for only after the dependency's start, so a version attribute
    // earlier in the manifest cannot satisfy the check.
    ASSERT_NE(dependency, std::string_view::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\"", dependency), std::string_view::npos);
}

TEST(ModuleResources, StringTablesOfEveryLanguageAreEmbedded) {
    // The string tables are resources of type STRINGS named by language tag, one per language
    // listed here.
    for (const wchar_t* language : {L"en-us", L"de"}) {
        EXPECT_FALSE(ResourceBytes(language, L"STRINGS").empty()) << CKString(language).ToUtf8();
    }
}

} // namespace
