/*
 * Checks DisplayExceptionMessage, which shows a caught exception in a message box filled with the
 * BuildDisplayMessage text. platform::Automation records each message box and answers it, so the
 * tests can read back the text, caption and flags without a user. The caption is the exception
 * type's name, or "Error" for other exceptions, and the box carries an error icon. Right-to-left
 * reading is set when the current language reads right to left, so TearDown restores English for
 * later tests.
 */
#include "kvutil/korvanexception.h"
#include "kvutil/textresourceloader.h"

#include "platform/automation.h"
#include "win32/api.h"

#include <gtest/gtest.h>

#include <stdexcept>

KV_DEFINE_EXCEPTION(ExceptionPagesFormat);

namespace {

class DisplayExceptionMessageTest : public ::testing::Test {
protected:
    void TearDown() override { TextResourceLoader::SetCurrentLanguage(L"en-us"); }

    // Shows the exception the way a dialog procedure does and answers the box with OK.
    platform::MessageBoxRecord showAndAnswer(const std::exception& caught) {
        // The answer is queued before the call, since the box blocks until it is answered.
        ui.answerMessageBox(IDOK);
        EXPECT_EQ(KorvanException::DisplayExceptionMessage(caught, "DialogProcedure", 412,
                                                           "/src/kvgui/guidll/uipopuplauncher.cpp"),
                  IDOK);
        EXPECT_EQ(ui.messageBoxes().size(), 1u);
        // An empty record is returned when no box appeared, so the caller's checks fail rather
        // than read past the end.
        return ui.messageBoxes().empty() ? platform::MessageBoxRecord{} : ui.messageBoxes().back();
    }

    platform::Automation ui;
};

} // namespace

TEST_F(DisplayExceptionMessageTest, NamesTheCatchingFunctionLineAndFileAndWhatFailed) {
    // The exception is built directly with its code, message and origin; it does not need to be
    // thrown to be shown.
    const ExceptionPagesFormat raised(31, L"tab 25 has no molecules", "UITab::create", "uitab.cpp", 88);
    const platform::MessageBoxRecord box = showAndAnswer(raised);
    EXPECT_EQ(box.text.find(L"Function: DialogProcedure\nLine: 412\nFile: uipopuplauncher.cpp\n"), 0u);
    EXPECT_NE(box.text.find(L"*Throwing* ExceptionPagesFormat: tab 25 has no molecules"), std::wstring::npos);
    EXPECT_EQ(box.caption, L"ExceptionPagesFormat");
    // Only the icon bits are compared, so other flags may vary.
    EXPECT_EQ(box.flags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(box.flags & MB_RTLREADING, 0u) << "English reads left to right";
}

TEST_F(DisplayExceptionMessageTest, AnyStandardExceptionIsShownWithItsOwnText) {
    const platform::MessageBoxRecord box = showAndAnswer(std::runtime_error("disk full"));
    EXPECT_NE(box.text.find(L"disk full"), std::wstring::npos);
    EXPECT_EQ(box.caption, L"Error");
}

TEST_F(DisplayExceptionMessageTest, RightToLeftLanguageReadsTheBoxRightToLeft) {
    TextResourceLoader::SetCurrentLanguage(L"ar");
    const platform::MessageBoxRecord box = showAndAnswer(std::runtime_error("x"));
    EXPECT_EQ(box.flags & MB_RTLREADING, static_cast<UINT>(MB_RTLREADING));
}

TEST(CKStringWindowTextTest, SetsTheWindowTextAndRefusesAMissingWindow) {
    HWND window = CreateWindowExW(0, L"STATIC", L"old", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    // Accented letters and an en dash check that the text reaches the window unchanged.
    const CKString text(L"Épreuve – 2 copies");
    EXPECT_TRUE(text.SetWindowTextW(window));
    wchar_t buffer[64] = {};
    GetWindowTextW(window, buffer, 64);
    EXPECT_EQ(text, CKString(buffer));
    // Empty text must clear the window's text, and this also counts as success.
    EXPECT_TRUE(CKString().SetWindowTextW(window));
    EXPECT_EQ(GetWindowTextLengthW(window), 0);
    DestroyWindow(window);
    // The handle is stale after DestroyWindow, so setting the text fails.
    EXPECT_FALSE(text.SetWindowTextW(window));
}
