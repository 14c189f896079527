/*
 * Runs the real file, colour and font common dialogs while Automation answers them, then checks
 * what each call hands back in its request structure. The fixture creates a dialogs folder under
 * KV_HOME holding model.mdl, so the file dialog has an existing file to pick, and request builds
 * an open-file request around a caller's buffer. Answers and steps are queued on ui before each
 * blocking call.
 */
#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using platform::Automation;

namespace {

class CommonDialogTest : public ::testing::Test {
protected:
    CommonDialogTest() : folder(std::filesystem::path(std::getenv("KV_HOME")) / "dialogs") {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "model.mdl") << "x";
    }

    OPENFILENAMEW request(wchar_t* buffer, DWORD size) {
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        // The filter is pairs of label and pattern ended by an empty string; the literal's own
        // terminator supplies the final NUL.
        ofn.lpstrFilter = L"Model (.mdl)\0*.mdl\0Family (.fam)\0*.fam\0";
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = size;
        ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        return ofn;
    }

    Automation ui;
    std::filesystem::path folder;
};

std::vector<std::string>* g_hookLog = nullptr;

// A plain callback without user data, so it reaches the test's log through g_hookLog. On
// CDN_INITDONE it renames the OK button through the dialog, the hook window's parent, and the
// test's step later reads that label.
UINT_PTR CALLBACK Hook(HWND hook, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        const auto* nm = reinterpret_cast<const OFNOTIFYW*>(lParam);
        g_hookLog->push_back(std::to_string(static_cast<int>(nm->hdr.code)));
        if (nm->hdr.code == CDN_INITDONE) {
            SendMessageW(GetParent(hook), CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>(L"Use"));
        }
    }
    return 0;
}

TEST_F(CommonDialogTest, FileDialogReturnsTheChosenPathAndTalksToItsHook) {
    std::vector<std::string> hookLog;
    g_hookLog = &hookLog;
    wchar_t buffer[260] = {};
    OPENFILENAMEW ofn = request(buffer, 260);
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = Hook;
    const std::wstring path = (folder / "model.mdl").wstring();
    std::wstring okText;
    ui.then("read the OK text", [&](Automation& a) {
          wchar_t text[16];
          GetWindowTextW(a.require(IDOK), text, 16);
          okText = text;
          a.select(a.require(IDC_FILEDLG_TYPECOMBO), 1);
      }).answerFileDialog(path);
    ASSERT_TRUE(GetOpenFileNameW(&ofn));
    g_hookLog = nullptr;
    EXPECT_EQ(std::wstring(buffer), path);
    EXPECT_EQ(std::wstring(buffer + ofn.nFileOffset), L"model.mdl");
    EXPECT_EQ(std::wstring(buffer + ofn.nFileExtension), L"mdl");
    // The step picked item 1 of the type combo, counted from zero; nFilterIndex counts from one,
    // so 2 means the .fam filter.
    EXPECT_EQ(ofn.nFilterIndex, 2u);
    EXPECT_EQ(okText, L"Use");
    EXPECT_EQ(hookLog, (std::vector<std::string>{std::to_string(static_cast<int>(CDN_INITDONE)),
                                                 std::to_string(static_cast<int>(CDN_TYPECHANGE)),
                                                 std::to_string(static_cast<int>(CDN_FILEOK))}));
}

TEST_F(CommonDialogTest, AMissingFileIsRefusedWithAMessageAndCancelReturnsFalse) {
    wchar_t buffer[260] = {};
    OPENFILENAMEW ofn = request(buffer, 260);
    ui.answerFileDialog((folder / "absent.mdl").wstring()).answerMessageBox(IDOK).cancelCommonDialog();
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    // A cancel is no error, so the extended error stays 0.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_NE(ui.messageBoxes()[0].text.find(L"File not found"), std::wstring::npos);
    EXPECT_EQ(buffer[0], L'\0');
}

TEST_F(CommonDialogTest, ABufferTooSmallIsAnErrorNotATruncatedPath) {
    wchar_t buffer[8] = {};
    OPENFILENAMEW ofn = request(buffer, 8);
    const std::wstring path = (folder / "model.mdl").wstring();
    ui.answerFileDialog(path);
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // On FNERR_BUFFERTOOSMALL the first two bytes, here buffer[0], hold the size needed in
    // characters including the terminator: path.size() + 1.
    EXPECT_EQ(static_cast<size_t>(buffer[0]), path.size() + 1);
}

TEST_F(CommonDialogTest, ColourAndFontDialogsHandBackTheAnswer) {
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.rgbResult = RGB(1, 2, 3);
    cc.Flags = CC_RGBINIT;
    ui.answerColorDialog(RGB(0, 128, 0));
    ASSERT_TRUE(ChooseColorW(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(0, 128, 0));

    LOGFONTW font{};
    CHOOSEFONTW cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &font;
    cf.Flags = CF_SCREENFONTS;
    ui.answerFontDialog(L"Arial", 12);
    ASSERT_TRUE(ChooseFontW(&cf));
    EXPECT_STREQ(font.lfFaceName, L"Arial");
    // iPointSize is in tenths of a point, and an lfHeight of -16 is -12 * 96 / 72, the 12 points
    // at 96 pixels per inch.
    EXPECT_EQ(cf.iPointSize, 120);
    EXPECT_EQ(font.lfHeight, -16);

    ui.cancelCommonDialog();
    EXPECT_FALSE(ChooseColorW(&cc));
}

} // namespace
