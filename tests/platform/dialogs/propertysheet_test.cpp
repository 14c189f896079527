/*
 * Runs a three-page property sheet built from one in-memory child template and checks, from what
 * each page records, the order of notifications the sheet sends when pages are visited, applied,
 * cancelled or refuse. Each page's PageData ties its number to the fixture's SheetScript; PageProc
 * keeps that pointer from WM_INITDIALOG, records each WM_NOTIFY as "<page> <code name>" and
 * answers with the value scripted for that page and code, or 0. Tests queue Automation steps with
 * then before calling run, which stays in PropertySheetW until a step closes the sheet. The last
 * test runs the printing system's common property-sheet UI with a provider that adds two copies of
 * one page.
 */
#include "kvtest/recordingparent.h"

#include <gtest/gtest.h>

using platform::Automation;
using namespace platform::testing;

namespace {

// What the pages hear, in order, as "<page> <notification>"; and what they answer.
struct SheetScript {
    // Compared as a whole in some tests, so an extra or missing notification fails them.
    std::vector<std::string> heard;
    // A pair absent from the map is answered with 0.
    std::map<std::pair<int, UINT>, LRESULT> answers; // (page, code) -> answer
};

// Held by the fixture so the pointer passed in each page's lParam stays valid for the whole run.
struct PageData {
    SheetScript* script;
    int number;
};

// Codes without a name here are written as signed decimals.
std::string CodeName(UINT code) {
    switch (code) {
    case PSN_SETACTIVE: return "setactive";
    case PSN_KILLACTIVE: return "killactive";
    case PSN_APPLY: return "apply";
    case PSN_RESET: return "reset";
    case PSN_QUERYCANCEL: return "querycancel";
    default: return std::to_string(static_cast<int>(code));
    }
}

INT_PTR CALLBACK PageProc(HWND page, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        const auto* psp = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
        // Later messages don't carry the page's data, so it is kept in DWLP_USER; messages
        // arriving before WM_INITDIALOG find 0 and are left unhandled.
        SetWindowLongPtrW(page, DWLP_USER, psp->lParam);
        auto* data = reinterpret_cast<PageData*>(psp->lParam);
        data->script->heard.push_back(std::to_string(data->number) + " init");
        return TRUE;
    }
    auto* data = reinterpret_cast<PageData*>(GetWindowLongPtrW(page, DWLP_USER));
    if (msg != WM_NOTIFY || !data) {
        return FALSE;
    }
    const auto* nm = reinterpret_cast<const PSHNOTIFY*>(lParam);
    std::string entry = std::to_string(data->number) + " " + CodeName(nm->hdr.code);
    if (nm->hdr.code == PSN_APPLY) {
        // PSHNOTIFY's lParam is nonzero when OK closes the sheet and zero for Apply, which keeps
        // it open.
        entry += nm->lParam ? " closing" : " staying";
    }
    data->script->heard.push_back(entry);
    auto answer = data->script->answers.find({data->number, nm->hdr.code});
    // A dialog procedure returns only whether it handled the message, so the answer goes through
    // DWLP_MSGRESULT. For example, TRUE to PSN_KILLACTIVE keeps the page current and
    // PSNRET_INVALID to PSN_APPLY keeps the sheet open; 0 lets the step go ahead.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, answer == data->script->answers.end() ? 0 : answer->second);
    return TRUE;
}

class PropertySheetTest : public ::testing::Test {
protected:
    // A child control template, as pages need, holding one edit so the page has something to
    // focus.
    PropertySheetTest() : template_(WS_CHILD | DS_CONTROL, 200, 120, L"page") {
        template_.item(kEdit, L"", WS_TABSTOP | WS_BORDER, 100, 10, 10, 80, 12);
        for (int i = 0; i < 3; ++i) {
            // Page i has number i, the same as its tab index, so entries and tab positions can be
            // compared directly.
            data_[i] = PageData{&script, i};
        }
    }

    // Page handles are created anew on each call; titles_ is a member, so the strings behind
    // pszTitle outlive this loop. Tests expect 0 after Cancel and a positive value after OK.
    INT_PTR run(DWORD flags = 0) {
        HPROPSHEETPAGE pages[3];
        for (int i = 0; i < 3; ++i) {
            PROPSHEETPAGEW psp{};
            psp.dwSize = sizeof psp;
            // PSP_DLGINDIRECT makes pResource the template, and PSP_USETITLE puts "Page 0" to
            // "Page 2" on the tabs.
            psp.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
            psp.pResource = template_.get();
            titles_[i] = L"Page " + std::to_wstring(i);
            psp.pszTitle = titles_[i].c_str();
            psp.pfnDlgProc = PageProc;
            psp.lParam = reinterpret_cast<LPARAM>(&data_[i]);
            pages[i] = CreatePropertySheetPageW(&psp);
        }
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof header;
        header.dwFlags = flags;
        header.pszCaption = L"Settings";
        header.nPages = 3;
        header.phpage = pages;
        return PropertySheetW(&header);
    }

    // Selects a page by tab index, as a user's click on the tab would.
    static void visit(Automation& ui, int tab) { ui.selectTab(ui.require(IDC_PROPSHEET_TABCONTROL), tab); }

    Automation ui;
    SheetScript script;

private:
    TemplateBuilder template_;
    PageData data_[3];
    std::wstring titles_[3];
};

// Page 1 is never visited, so it is never created and gets neither init nor apply; page 2's
// killactive comes before any apply, then created pages apply in order 0, 2.
TEST_F(PropertySheetTest, OkAppliesEveryVisitedPageAfterTheCurrentOneAgreesToLeave) {
    ui.then("visit page 2", [](Automation& a) { visit(a, 2); }).then("ok", [](Automation& a) { a.pressOk(); });
    EXPECT_GT(run(), 0);
    EXPECT_EQ(script.heard, (std::vector<std::string>{"0 init", "0 setactive", "0 killactive", "2 init", "2 setactive",
                                                      "2 killactive", "0 apply closing", "2 apply closing"}));
}

TEST_F(PropertySheetTest, ApplyKeepsTheSheetOpenAndCancelResetsEveryCreatedPage) {
    ui.then("change",
            [](Automation& a) {
                HWND frame = a.front();
                // PSM_CHANGED needs the current page's handle; it enables Apply for the pressApply
                // that follows.
                auto page = static_cast<WPARAM>(SendMessageW(frame, PSM_GETCURRENTPAGEHWND, 0, 0));
                SendMessageW(frame, PSM_CHANGED, page, 0);
                // Apply sends killactive and then apply with lParam 0, "staying"; page 0 stays
                // current, so visiting page 1 sends it a second killactive.
                a.pressApply();
            })
        .then("visit page 1", [](Automation& a) { visit(a, 1); })
        .then("cancel", [](Automation& a) { a.pressCancel(); });
    EXPECT_EQ(run(), 0);
    // Cancel asks only the current page (querycancel), then resets each created page, 0 and 1;
    // page 2 was never created and hears nothing.
    EXPECT_EQ(script.heard,
              (std::vector<std::string>{"0 init", "0 setactive", "0 killactive", "0 apply staying", "0 killactive",
                                        "1 init", "1 setactive", "1 querycancel", "0 reset", "1 reset"}));
}

TEST_F(PropertySheetTest, ApplyStaysDisabledUntilAPageReportsAChange) {
    std::string error;
    ui.then("apply", [&](Automation& a) {
          try {
              // With no page having sent PSM_CHANGED, Apply is still disabled; the error is caught
              // so the next step can still cancel.
              a.pressApply();
          } catch (const platform::AutomationError& e) {
              error = e.what();
          }
      }).then("cancel", [](Automation& a) { a.pressCancel(); });
    run();
    EXPECT_NE(error.find("disabled"), std::string::npos) << error;
}

TEST_F(PropertySheetTest, AnInvalidPageKeepsTheSheetOpenAndIsShown) {
    // Page 1 rejects PSN_APPLY with PSNRET_INVALID.
    script.answers[{1, PSN_APPLY}] = PSNRET_INVALID;
    int shownAfterRefusal = -1;
    // All three pages are visited and so created, which means a missing "2 apply closing" shows
    // the round stopped, not that page 2 was absent.
    ui.then("visit page 1", [](Automation& a) { visit(a, 1); })
        .then("visit page 2", [](Automation& a) { visit(a, 2); })
        .then("ok", [](Automation& a) { a.pressOk(); })
        .then("look", [&](Automation& a) {
            shownAfterRefusal =
                static_cast<int>(SendMessageW(a.require(IDC_PROPSHEET_TABCONTROL), TCM_GETCURSEL, 0, 0));
            a.pressCancel();
        });
    EXPECT_EQ(run(), 0);
    // After the refusal the sheet switched to page 1, the one that refused.
    EXPECT_EQ(shownAfterRefusal, 1);
    const auto& heard = script.heard;
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "2 apply closing"), 0); // the refusal stops the round
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "1 apply closing"), 1);
}

TEST_F(PropertySheetTest, APageRefusingToBeLeftKeepsItsTab) {
    // TRUE to PSN_KILLACTIVE refuses to let page 0 be left.
    script.answers[{0, PSN_KILLACTIVE}] = TRUE;
    int tab = -1;
    ui.then("visit page 2", [](Automation& a) { visit(a, 2); }).then("look", [&](Automation& a) {
        tab = static_cast<int>(SendMessageW(a.require(IDC_PROPSHEET_TABCONTROL), TCM_GETCURSEL, 0, 0));
        a.pressCancel();
    });
    run();
    EXPECT_EQ(tab, 0);
    // The move was refused, so page 2 was never even created.
    EXPECT_EQ(std::count(script.heard.begin(), script.heard.end(), "2 init"), 0);
}

TEST_F(PropertySheetTest, CtrlTabWalksThePagesAndWraps) {
    std::vector<int> tabs;
    auto note = [&](Automation& a) {
        tabs.push_back(static_cast<int>(SendMessageW(a.require(IDC_PROPSHEET_TABCONTROL), TCM_GETCURSEL, 0, 0)));
    };
    // Ctrl+Tab moves from 0 to 1; Ctrl+Shift+Tab twice goes 1 to 0 and then wraps to 2, hence the
    // notes 1 and 2.
    ui.then("next", [](Automation& a) { a.pressKey(VK_TAB, MOD_CONTROL); })
        .then("note", note)
        .then("back twice",
              [](Automation& a) {
                  a.pressKey(VK_TAB, MOD_CONTROL | MOD_SHIFT);
                  a.pressKey(VK_TAB, MOD_CONTROL | MOD_SHIFT);
              })
        .then("note", note)
        .then("cancel", [](Automation& a) { a.pressCancel(); });
    run();
    EXPECT_EQ(tabs, (std::vector<int>{1, 2}));
}

TEST_F(PropertySheetTest, WithoutApplyTheFrameHasNoApplyButton) {
    bool hasApply = true;
    ui.then("look", [&](Automation& a) {
        hasApply = a.find(IDC_PROPSHEET_APPLYNOW) != nullptr;
        a.pressCancel();
    });
    // PSH_NOAPPLYNOW builds the frame with OK and Cancel only.
    run(PSH_NOAPPLYNOW);
    EXPECT_FALSE(hasApply);
}

// ---- The printing system's common property-sheet UI ----

struct Provider {
    // The same page description is handed over twice; handles keeps the result of each add and
    // reasons each call's Reason, in order.
    PROPSHEETPAGEW page{};
    std::vector<LONG_PTR> handles;
    std::vector<WORD> reasons;
    std::wstring title = L"Printing Preferences";
};

// Answers 1 for every reason. On INIT it adds the page twice; on GET_INFO_HEADER it points the
// header's title into provider->title, which lives as long as the provider.
LONG CALLBACK ProvidePages(PPROPSHEETUI_INFO info, LPARAM lParam) {
    auto* provider = reinterpret_cast<Provider*>(info->lParamInit);
    provider->reasons.push_back(info->Reason);
    if (info->Reason == PROPSHEETUI_REASON_INIT) {
        for (int i = 0; i < 2; ++i) {
            provider->handles.push_back(info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW,
                                                              reinterpret_cast<LPARAM>(&provider->page), 0));
        }
    }
    if (info->Reason == PROPSHEETUI_REASON_GET_INFO_HEADER) {
        reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam)->pTitle = provider->title.data();
    }
    return 1;
}

TEST_F(PropertySheetTest, CommonUiShowsTheProvidersPagesAsOneSheet) {
    TemplateBuilder page(WS_CHILD, 150, 100, L"9999999");
    // Both added pages share this PageData, so each records itself as page 0.
    PageData data{&script, 0};
    Provider provider;
    provider.page.dwSize = sizeof provider.page;
    provider.page.dwFlags = PSP_DLGINDIRECT;
    provider.page.pResource = page.get();
    provider.page.pfnDlgProc = PageProc;
    provider.page.lParam = reinterpret_cast<LPARAM>(&data);
    std::wstring caption;
    int tabs = 0;
    ui.then("look and accept", [&](Automation& a) {
        wchar_t text[64];
        GetWindowTextW(a.front(), text, 64);
        caption = text;
        tabs = static_cast<int>(SendMessageW(a.require(IDC_PROPSHEET_TABCONTROL), TCM_GETITEMCOUNT, 0, 0));
        a.pressOk();
    });
    DWORD result = 0;
    // After OK the call returns 1 and sets result to CPSUI_OK; the provider hears only INIT,
    // GET_INFO_HEADER and DESTROY, in that order.
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, ProvidePages, reinterpret_cast<LPARAM>(&provider), &result), 1);
    EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK));
    EXPECT_EQ(caption, L"Printing Preferences");
    EXPECT_EQ(tabs, 2);
    // Each add returned a nonzero handle.
    EXPECT_TRUE(std::all_of(provider.handles.begin(), provider.handles.end(), [](LONG_PTR h) { return h != 0; }));
    EXPECT_EQ(provider.reasons, (std::vector<WORD>{PROPSHEETUI_REASON_INIT, PROPSHEETUI_REASON_GET_INFO_HEADER,
                                                   PROPSHEETUI_REASON_DESTROY}));
}

} // namespace
