// The printing system's common property-sheet UI: a provider hands pages in through the
// page-adding callback; they are shown together as one property sheet.
#include "../dialogs/treeviewpage.h"
#include "win32/compstui.h"
#include "win32/prsht.h"

#include <memory>
#include <vector>

namespace {

// State for one CommonPropertySheetUIW call, reached by the provider through hComPropSheet. pages
// keeps every handle in the order added and becomes the sheet's page array; treePages owns the
// page objects built from COMPROPSHEETUI so they live until the sheet closes.
struct Session {
    std::vector<HPROPSHEETPAGE> pages;
    std::vector<std::unique_ptr<platform::detail::TreeViewPage>> treePages;
    HPROPSHEETPAGE startPage = nullptr;
    LPARAM result = 0;
};

LONG_PTR CALLBACK PageCallback(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM) {
    // hComPropSheet is the Session address placed in PROPSHEETUI_INFO; a null handle gets 0.
    auto* session = static_cast<Session*>(hComPropSheet);
    if (!session) {
        return 0;
    }
    switch (function) {
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
        // Only pages that were created are recorded; the reply is the new handle or null.
        HPROPSHEETPAGE page = CreatePropertySheetPageW(reinterpret_cast<LPCPROPSHEETPAGEW>(lParam1));
        if (page) {
            session->pages.push_back(page);
        }
        return reinterpret_cast<LONG_PTR>(page);
    }
    case CPSFUNC_ADD_HPROPSHEETPAGE: {
        auto page = reinterpret_cast<HPROPSHEETPAGE>(lParam1);
        if (!page) {
            return 0;
        }
        session->pages.push_back(page);
        return lParam1;
    }
    case CPSFUNC_ADD_PCOMPROPSHEETUIW: {
        const auto* ui = reinterpret_cast<const COMPROPSHEETUI*>(lParam1);
        // Rejects a null or too-small structure and an option count with no option array.
        if (!ui || ui->cbSize < sizeof(COMPROPSHEETUI) || (ui->cOptItem && !ui->pOptItem)) {
            return 0;
        }
        auto tree = std::make_unique<platform::detail::TreeViewPage>(*ui);
        HPROPSHEETPAGE page = tree->createPage();
        if (!page) {
            return 0;
        }
        // The page object moves into the session only once its page exists; on failure the
        // unique_ptr frees it.
        session->treePages.push_back(std::move(tree));
        session->pages.push_back(page);
        return reinterpret_cast<LONG_PTR>(page);
    }
    case CPSFUNC_GET_PAGECOUNT: return static_cast<LONG_PTR>(session->pages.size());
    // Takes effect only when the handle matches one of the added pages; otherwise nStartPage stays
    // 0 and the sheet opens on its first page.
    case CPSFUNC_SET_HSTARTPAGE: session->startPage = reinterpret_cast<HPROPSHEETPAGE>(lParam1); return 1;
    case CPSFUNC_SET_RESULT: session->result = lParam1; return 1;
    default: return 0; // not offered by this stand-in
    }
}

} // namespace

LONG CommonPropertySheetUIW(HWND owner, PFNPROPSHEETUI provider, LPARAM lParam, LPDWORD result) {
    if (!provider) {
        return ERR_CPSUI_GETLASTERROR;
    }
    // The provider is called three times in order: to add pages, to fill the caption header, and
    // to be told the outcome.
    Session session;
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof info;
    info.Version = 0x0100;
    info.Reason = PROPSHEETUI_REASON_INIT;
    info.hComPropSheet = &session;
    info.pfnComPropSheet = PageCallback;
    info.lParamInit = lParam;
    // A reply of zero or less ends the call: pages added so far are destroyed and no sheet
    // appears.
    if (provider(&info, lParam) <= 0) {
        for (HPROPSHEETPAGE page : session.pages) {
            DestroyPropertySheetPage(page);
        }
        return ERR_CPSUI_GETLASTERROR;
    }
    PROPSHEETUI_INFO_HEADER header{};
    header.cbSize = sizeof header;
    header.hWndParent = owner;
    info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
    provider(&info, reinterpret_cast<LPARAM>(&header));

    PROPSHEETHEADERW sheet{};
    sheet.dwSize = sizeof sheet;
    sheet.dwFlags = PSH_NOCONTEXTHELP;
    // Header fields the provider left empty fall back to the owner and an empty caption.
    sheet.hwndParent = header.hWndParent ? header.hWndParent : owner;
    sheet.hInstance = header.hInst;
    sheet.pszCaption = header.pTitle ? header.pTitle : L"";
    sheet.nPages = static_cast<UINT>(session.pages.size());
    sheet.phpage = session.pages.data();
    // The loop does not stop at a match, so a handle added twice starts on its last position.
    for (size_t i = 0; i < session.pages.size(); ++i) {
        if (session.pages[i] == session.startPage) {
            sheet.nStartPage = static_cast<UINT>(i);
        }
    }
    // With no pages no sheet is shown, shown stays 0, and the caller sees CPSUI_CANCEL with a
    // reply of 1.
    const INT_PTR shown = session.pages.empty() ? 0 : PropertySheetW(&sheet);
    // The provider learns whether the sheet ended with a positive result.
    info.Reason = PROPSHEETUI_REASON_DESTROY;
    provider(&info, shown > 0 ? TRUE : FALSE);
    if (result) {
        *result = shown > 0 ? CPSUI_OK : CPSUI_CANCEL;
    }
    // Only a negative PropertySheetW result is an error; a cancelled sheet still returns 1.
    return shown < 0 ? ERR_CPSUI_GETLASTERROR : 1;
}
