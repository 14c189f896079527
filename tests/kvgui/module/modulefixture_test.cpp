// The module's object graph on the demo printer, built through the shared fixture: the data model
// of the product, the module's resources and one path from a string id to its text.
#include "kvtest/modulefixture.h"

#include "interfaces/datamodelinterface.h"
#include "interfaces/utilityinterface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Adds a tool whose text is a string id of the text loader's module, as the module's controls
// add their tips, and reads back the text the tool tip holds.
std::wstring TipTextOfStringId(UINT id) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(owner);
    tool.hinst = TextResourceLoader::GetInstance();
    tool.lpszText = MAKEINTRESOURCEW(id);
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    wchar_t text[256] = {};
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    DestroyWindow(tip);
    DestroyWindow(owner);
    return text;
}

TEST(ModuleFixture, BuildsTheDemoPrinterWithItsSettingsAndTheModuleInstance) {
    kvtest::ModuleFixture module;
    EXPECT_NE(module.moduleInstance(), nullptr);
    EXPECT_NE(FindResourceW(module.moduleInstance(), MAKEINTRESOURCEW(101), RT_DIALOG), nullptr);
    EXPECT_FALSE(module.product().GetModelName().IsBlank());
    ValueId value;
    EXPECT_TRUE(module.featureServices().GetCurrentSettings().GetOptionFeature(FeatureId(46)).GetValue(value));
}

TEST(ModuleFixture, AToolTipGivenAStringIdShowsTheTextInTheCurrentLanguage) {
    const struct {
        const char* language;
        UINT id;
        const wchar_t* text;
    } cases[] = {
        {"en-us", 1337, L"Draft Mode"},  // the product's table
        {"de", 1337, L"Entwurfsmodus"},  // the product's German table
        {"de", 539, L"in."},             // missing in German: the English text
        {"en-us", 64002, L"Version %s"}, // the module's own table
        {"de", 64001, L"Info über %s"},  // the module's German table
        {"ar", 1031, L"غير محدد"},       // right to left, from the product
    };
    for (const auto& c : cases) {
        kvtest::ModuleFixture module(c.language);
        EXPECT_EQ(TextResourceLoader::LoadStringW(c.id), c.text) << c.language << " " << c.id;
        EXPECT_EQ(TipTextOfStringId(c.id), c.text) << c.language << " " << c.id;
    }
}

TEST(ModuleFixture, LeavesNoTablesBehind) {
    { kvtest::ModuleFixture module("de"); }
    EXPECT_EQ(TextResourceLoader::GetCurrentLanguage(), L"en-us");
    testing::internal::CaptureStderr();
    EXPECT_EQ(TextResourceLoader::LoadStringW(1337), L"");
    testing::internal::GetCapturedStderr();
}

} // namespace
