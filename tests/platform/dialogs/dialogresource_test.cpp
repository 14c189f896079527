// Dialogs and property-sheet pages found among a module's embedded resources by number.
#include "kvtest/recordingparent.h"
#include "platform/detail/resources.h"

#include <gtest/gtest.h>

using platform::Automation;
using namespace platform::testing;

namespace {

// Resources belong to the module their registration lives in: this test program.
const int kModuleAnchor = 0;

// The only dialog procedure here; it is used as the dialog's procedure and as the page's. OK ends
// a dialog with 55, a value the failing lookup's -1 can't be mistaken for. Returning TRUE for
// WM_INITDIALOG keeps the default focus, and every other message is reported unhandled.
INT_PTR CALLBACK EndOnOk(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 55);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

class DialogResourceTest : public ::testing::Test {
protected:
    // The OK item is added before taking the bytes, and resource_ keeps the pointer from
    // template_.get(), so template_ must stay alive while registered; both being members gives
    // that.
    DialogResourceTest() {
        template_.item(kButton, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 10, 10, 50, 14);
        const auto* bytes = reinterpret_cast<const unsigned char*>(template_.get());
        // Type and name are given in the "#number" string form, so the test's lookup by
        // MAKEINTRESOURCEW(101) finds this entry.
        resource_ = {L"#5", L"#101", bytes, template_.size()};
        // A single entry is registered under this program's anchor; the destructor unregisters it,
        // so each test starts from the same resource set.
        platform::detail::RegisterEmbeddedResources(&kModuleAnchor, &resource_, 1);
    }
    ~DialogResourceTest() override { platform::detail::UnregisterEmbeddedResources(&kModuleAnchor); }

    Automation ui;
    TemplateBuilder template_{WS_POPUP | WS_CAPTION, 120, 60, L"From a resource"};
    platform::detail::EmbeddedResource resource_{};
};

TEST_F(DialogResourceTest, DialogBoxFindsItsTemplateByNumber) {
    ui.then("ok", [](Automation& a) { a.pressOk(); });
    EXPECT_EQ(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101), nullptr, EndOnOk, 0), 55);
    // No entry has the number 102, so the lookup fails and DialogBoxParamW reports -1 instead of
    // 55.
    EXPECT_EQ(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(102), nullptr, EndOnOk, 0), -1);
}

TEST_F(DialogResourceTest, PropertySheetPagesFindTheirTemplateByNumber) {
    PROPSHEETPAGEW psp{};
    psp.dwSize = sizeof psp;
    psp.hInstance = GetModuleHandleW(nullptr);
    // The page names its template by number rather than passing bytes with PSP_DLGINDIRECT, so it
    // must resolve through the registered resource.
    psp.pszTemplate = MAKEINTRESOURCEW(101);
    psp.pfnDlgProc = EndOnOk;
    HPROPSHEETPAGE page = CreatePropertySheetPageW(&psp);
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_NOAPPLYNOW;
    header.nPages = 1;
    header.phpage = &page;
    std::wstring tab;
    ui.then("look", [&](Automation& a) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        // The tab text is read into a 64-character buffer while the sheet is up, because the tab
        // control is gone once PropertySheetW returns.
        SendMessageW(a.require(IDC_PROPSHEET_TABCONTROL), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        tab = text;
        a.pressCancel();
    });
    // The step cancels, so PropertySheetW returns 0.
    EXPECT_EQ(PropertySheetW(&header), 0);
    EXPECT_EQ(tab, L"From a resource"); // without a title of its own a page shows its template's caption
}

} // namespace
