// Property sheets: a frame with a tab control, OK, Cancel and Apply, and pages created when first
// shown. Pages hear PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY and PSN_RESET and their answers count.
#include "../dialogs/dialogstate.h"
#include "../dialogs/dialogtemplate.h"
#include "win32/commctrl.h"
#include "win32/prsht.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>

// Weak declarations: when these functions are not linked in, their addresses are null and
// PageTemplate treats resource-based templates as missing.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) __attribute__((weak));
HGLOBAL LoadResource(HMODULE module, HRSRC resource) __attribute__((weak));
LPVOID LockResource(HGLOBAL data) __attribute__((weak));

namespace platform::detail {

namespace {

// A page handle owns a copy of the caller's page description, extra bytes after it included.
struct PageHandle {
    // Holds dwSize bytes of the caller's structure, zero-padded to at least
    // sizeof(PROPSHEETPAGEW), so page() can read every field even when the caller passed a shorter
    // structure.
    std::vector<BYTE> bytes;
    PROPSHEETPAGEW* page() { return reinterpret_cast<PROPSHEETPAGEW*>(bytes.data()); }
};

std::mutex& HandlesMutex() {
    static std::mutex mutex;
    return mutex;
}

// Registry of live page handles, guarded by HandlesMutex; FromPage accepts only pointers found
// here, so an unknown or destroyed handle yields null instead of being dereferenced.
std::unordered_set<PageHandle*>& Handles() {
    static std::unordered_set<PageHandle*> handles;
    return handles;
}

PageHandle* FromPage(HPROPSHEETPAGE handle) {
    auto* page = reinterpret_cast<PageHandle*>(handle);
    std::lock_guard lock(HandlesMutex());
    return Handles().count(page) ? page : nullptr;
}

// A page must reach through pfnCallback, the last field read unconditionally; a header must reach
// just before hbmWatermark.
constexpr DWORD kMinimumPageSize = offsetof(PROPSHEETPAGEW, pfnCallback) + sizeof(LPFNPSPCALLBACKW);
constexpr DWORD kMinimumHeaderSize = offsetof(PROPSHEETHEADERW, hbmWatermark);

// With PSP_DLGINDIRECT the caller's pointer is the template itself; otherwise resource type 5,
// RT_DIALOG, is looked up in the page's module. A null result leaves the page without a template,
// and CreatePage then fails.
const void* PageTemplate(PROPSHEETPAGEW* page) {
    if (page->dwFlags & PSP_DLGINDIRECT) {
        return page->pResource;
    }
    if (!FindResourceW || !LoadResource || !LockResource) {
        return nullptr;
    }
    HRSRC found = FindResourceW(page->hInstance, page->pszTemplate, MAKEINTRESOURCEW(5));
    HGLOBAL loaded = found ? LoadResource(page->hInstance, found) : nullptr;
    return loaded ? LockResource(loaded) : nullptr;
}

// Integer resource ids become "#" plus the decimal value, so 101 gives "#101"; null gives an empty
// string.
std::wstring TextOrNumber(LPCWSTR text) {
    if (!text) {
        return {};
    }
    if (IS_INTRESOURCE(text)) {
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(text));
    }
    return text;
}

// hwnd stays null until the page is first shown; changed is set by PSM_CHANGED and cleared after a
// successful Apply.
struct SheetPage {
    PageHandle* handle;
    std::optional<DialogTemplate> dialogTemplate;
    HWND hwnd = nullptr;
    bool changed = false;
};

// Owned by PropertySheetW's stack frame; the frame window reaches it through kSheetProperty.
// current is -1 until a page is shown.
struct Sheet {
    DWORD flags = 0;
    HINSTANCE instance = nullptr;
    std::wstring caption;
    std::vector<SheetPage> pages;
    int current = -1;
    int start = 0;
    bool restart = false;
    bool reboot = false;
    PFNPROPSHEETCALLBACK callback = nullptr;
};

constexpr wchar_t kSheetProperty[] = L"#PropertySheet";

// Several callers fetch this again after each call into page code and stop when it comes back
// null.
Sheet* SheetOf(HWND frame) { return static_cast<Sheet*>(GetPropW(frame, kSheetProperty)); }

// The result is the page's SendMessageW answer, which for a dialog procedure is what it stored in
// DWLP_MSGRESULT.
LRESULT Notify(HWND frame, HWND page, UINT code, LPARAM lParam = 0) {
    PSHNOTIFY nm{};
    nm.hdr.hwndFrom = frame;
    nm.hdr.idFrom = 0;
    nm.hdr.code = code;
    nm.lParam = lParam;
    return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

HWND Tabs(HWND frame) { return GetDlgItem(frame, IDC_PROPSHEET_TABCONTROL); }

// Converts the tab control's screen rectangle to frame client coordinates, then TCM_ADJUSTRECT
// with FALSE shrinks it to the display area below the tab row.
RECT PageArea(HWND frame) {
    HWND tabs = Tabs(frame);
    RECT area;
    GetWindowRect(tabs, &area);
    POINT origin{area.left, area.top};
    ScreenToClient(frame, &origin);
    RECT r{origin.x, origin.y, origin.x + (area.right - area.left), origin.y + (area.bottom - area.top)};
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
}

// Creates each page only once. A PSPCB_CREATE callback returning zero refuses the page, as does a
// missing template.
bool CreatePage(HWND frame, Sheet* sheet, int index) {
    SheetPage& entry = sheet->pages[static_cast<size_t>(index)];
    if (entry.hwnd) {
        return true;
    }
    PROPSHEETPAGEW* page = entry.handle->page();
    if ((page->dwFlags & PSP_USECALLBACK) && page->pfnCallback && !page->pfnCallback(nullptr, PSPCB_CREATE, page)) {
        return false;
    }
    if (!entry.dialogTemplate) {
        return false;
    }
    DialogTemplate t = *entry.dialogTemplate;
    // Strips the popup and frame bits and makes the page a child control, so it sits inside the
    // frame and joins its keyboard navigation.
    t.style = (t.style & ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE |
                                             DS_MODALFRAME | WS_DISABLED)) |
              WS_CHILD | DS_CONTROL;
    t.exStyle |= WS_EX_CONTROLPARENT;
    t.x = t.y = 0;
    HWND hwnd = CreateDialogFromTemplate(page->hInstance, t, frame, page->pfnDlgProc, reinterpret_cast<LPARAM>(page));
    // Fetched again because the page's WM_INITDIALOG ran caller code during creation.
    sheet = SheetOf(frame);
    if (!hwnd || !sheet) {
        return false;
    }
    const RECT area = PageArea(frame);
    // Places the page right after the tab control in z-order, which is also its place in the
    // dialog's tab order.
    SetWindowPos(hwnd, Tabs(frame), area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    sheet->pages[static_cast<size_t>(index)].hwnd = hwnd;
    return true;
}

// Shows page `index`, creating it the first time; a page answering -1 to PSN_SETACTIVE is passed over.
bool Activate(HWND frame, int index) {
    Sheet* sheet = SheetOf(frame);
    const int count = static_cast<int>(sheet->pages.size());
    // Tries each page at most once, wrapping around: with 3 pages and index 2 refusing, it tries
    // 0, then 1.
    for (int tries = 0; tries < count && sheet; ++tries, index = (index + 1) % count) {
        if (!CreatePage(frame, sheet, index) || !(sheet = SheetOf(frame))) {
            continue;
        }
        HWND page = sheet->pages[static_cast<size_t>(index)].hwnd;
        // A -1 answer passes the page over and leaves the previous page shown as current.
        if (Notify(frame, page, PSN_SETACTIVE) == -1) {
            sheet = SheetOf(frame);
            continue;
        }
        if (!(sheet = SheetOf(frame))) {
            return false;
        }
        // The old page is hidden only after the new one accepts, so a refusal leaves the display
        // unchanged.
        if (sheet->current >= 0 && sheet->current != index) {
            ShowWindow(sheet->pages[static_cast<size_t>(sheet->current)].hwnd, SW_HIDE);
        }
        sheet->current = index;
        // TCM_SETCURSEL sends no TCN_SELCHANGING or TCN_SELCHANGE, so this does not re-enter
        // Activate.
        SendMessageW(Tabs(frame), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
        ShowWindow(page, SW_SHOW);
        return true;
    }
    return false;
}

// A nonzero PSN_KILLACTIVE answer means the page refuses to be left; with no current page, leaving
// is allowed.
bool LeaveCurrent(HWND frame) {
    Sheet* sheet = SheetOf(frame);
    if (!sheet || sheet->current < 0) {
        return true;
    }
    return Notify(frame, sheet->pages[static_cast<size_t>(sheet->current)].hwnd, PSN_KILLACTIVE) == 0;
}

// Apply stays enabled only while some page is marked changed.
void UpdateApply(HWND frame) {
    Sheet* sheet = SheetOf(frame);
    const bool any =
        std::any_of(sheet->pages.begin(), sheet->pages.end(), [](const SheetPage& p) { return p.changed; });
    EnableWindow(GetDlgItem(frame, IDC_PROPSHEET_APPLYNOW), any);
}

// OK and Apply: the current page may refuse to be left, then every created page applies in order.
bool Apply(HWND frame, bool closing) {
    if (!LeaveCurrent(frame)) {
        return false;
    }
    Sheet* sheet = SheetOf(frame);
    for (size_t i = 0; sheet && i < sheet->pages.size(); ++i) {
        HWND page = sheet->pages[i].hwnd;
        if (!page) {
            continue;
        }
        // lParam TRUE tells the page the sheet is closing through OK; Apply sends FALSE.
        const LRESULT answer = Notify(frame, page, PSN_APPLY, closing ? TRUE : FALSE);
        if (!(sheet = SheetOf(frame))) {
            return false;
        }
        // Shows the failing page and stops; later pages are not applied.
        if (answer == PSNRET_INVALID) {
            Activate(frame, static_cast<int>(i));
            return false;
        }
        // Stays on the current page and sends it PSN_SETACTIVE again.
        if (answer == PSNRET_INVALID_NOCHANGEPAGE) {
            if (sheet->current >= 0) {
                Notify(frame, sheet->pages[static_cast<size_t>(sheet->current)].hwnd, PSN_SETACTIVE);
            }
            return false;
        }
    }
    // Reached only when no page rejected; clearing every flag disables Apply.
    if (sheet) {
        for (SheetPage& p : sheet->pages) {
            p.changed = false;
        }
        UpdateApply(frame);
    }
    return true;
}

// The reboot request wins over restart; otherwise OK ends with 1, which PropertySheetW returns.
INT_PTR EndCode(const Sheet* sheet) {
    if (sheet->reboot) {
        return ID_PSREBOOTSYSTEM;
    }
    return sheet->restart ? ID_PSRESTARTWINDOWS : 1;
}

void Cancel(HWND frame) {
    Sheet* sheet = SheetOf(frame);
    // A nonzero PSN_QUERYCANCEL answer from the current page keeps the sheet open; otherwise each
    // created page gets PSN_RESET and the sheet ends with 0.
    if (sheet->current >= 0 && Notify(frame, sheet->pages[static_cast<size_t>(sheet->current)].hwnd, PSN_QUERYCANCEL)) {
        return;
    }
    for (size_t i = 0; (sheet = SheetOf(frame)) && i < sheet->pages.size(); ++i) {
        if (HWND page = sheet->pages[i].hwnd) {
            Notify(frame, page, PSN_RESET);
        }
    }
    EndDialog(frame, 0);
}

int PageIndex(const Sheet* sheet, HWND page) {
    for (size_t i = 0; i < sheet->pages.size(); ++i) {
        if (sheet->pages[i].hwnd == page) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Dialog procedures must return message results through DWLP_MSGRESULT; TRUE marks the message
// handled.
INT_PTR Answer(HWND frame, LRESULT result) {
    SetWindowLongPtrW(frame, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR SheetMessage(HWND frame, Sheet* sheet, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
        // wParam is the page window; windows that are not pages of this sheet are ignored but
        // still answered 0.
        const int index = PageIndex(sheet, reinterpret_cast<HWND>(wParam));
        if (index >= 0) {
            sheet->pages[static_cast<size_t>(index)].changed = msg == PSM_CHANGED;
            UpdateApply(frame);
        }
        return Answer(frame, 0);
    }
    case PSM_SETCURSEL: {
        int index = static_cast<int>(wParam);
        // A handle in lParam overrides the index in wParam and is compared with the PageHandle
        // pointers the sheet keeps. An unknown handle gives -1 and the answer FALSE.
        if (lParam) {
            index = -1;
            for (size_t i = 0; i < sheet->pages.size(); ++i) {
                if (reinterpret_cast<HPROPSHEETPAGE>(sheet->pages[i].handle) ==
                    reinterpret_cast<HPROPSHEETPAGE>(lParam)) {
                    index = static_cast<int>(i);
                }
            }
        }
        if (index < 0 || index >= static_cast<int>(sheet->pages.size()) || !LeaveCurrent(frame)) {
            return Answer(frame, FALSE);
        }
        return Answer(frame, Activate(frame, index));
    }
    case PSM_PRESSBUTTON: {
        // Indexed by the PSBTN_ button number: entries 0 to 2 are zero and ignored, 3 to 6 map to
        // OK, Apply, Cancel and Help.
        const int ids[] = {0, 0, 0, IDOK, IDC_PROPSHEET_APPLYNOW, IDCANCEL, IDHELP};
        if (wParam < 7 && ids[wParam]) {
            // Posted, not sent, so the click runs after this message returns, through the same
            // WM_COMMAND path as a real click.
            PostMessageW(frame, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ids[wParam]), BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(frame, ids[wParam])));
        }
        return Answer(frame, 0);
    }
    case PSM_GETTABCONTROL: return Answer(frame, reinterpret_cast<LRESULT>(Tabs(frame)));
    case PSM_GETCURRENTPAGEHWND:
        return Answer(frame, sheet->current >= 0
                                 ? reinterpret_cast<LRESULT>(sheet->pages[static_cast<size_t>(sheet->current)].hwnd)
                                 : 0);
    case PSM_QUERYSIBLINGS:
        for (size_t i = 0; (sheet = SheetOf(frame)) && i < sheet->pages.size(); ++i) {
            if (HWND page = sheet->pages[i].hwnd) {
                // The first nonzero answer from a created page, in page order, stops the loop and
                // becomes the result.
                if (const LRESULT r = SendMessageW(page, PSM_QUERYSIBLINGS, wParam, lParam)) {
                    return Answer(frame, r);
                }
            }
        }
        return Answer(frame, 0);
    case PSM_CANCELTOCLOSE:
        EnableWindow(GetDlgItem(frame, IDCANCEL), FALSE);
        // From here on OK reads Close and Cancel is disabled.
        SetDlgItemTextW(frame, IDOK, L"Close");
        return Answer(frame, 0);
    case PSM_RESTARTWINDOWS: sheet->restart = true; return Answer(frame, 0);
    case PSM_REBOOTSYSTEM: sheet->reboot = true; return Answer(frame, 0);
    case PSM_APPLY: return Answer(frame, Apply(frame, false));
    case PSM_SETTITLEW: SetWindowTextW(frame, reinterpret_cast<LPCWSTR>(lParam)); return Answer(frame, 0);
    default: return FALSE;
    }
}

INT_PTR CALLBACK FrameProc(HWND frame, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* sheet = reinterpret_cast<Sheet*>(lParam);
        SetPropW(frame, kSheetProperty, sheet);
        HWND tabs = Tabs(frame);
        for (size_t i = 0; i < sheet->pages.size(); ++i) {
            PROPSHEETPAGEW* page = sheet->pages[i].handle->page();
            // The tab text is the PSP_USETITLE title, else the template's caption, else empty;
            // title outlives the SendMessageW that reads it.
            std::wstring title = (page->dwFlags & PSP_USETITLE)   ? TextOrNumber(page->pszTitle)
                                 : sheet->pages[i].dialogTemplate ? sheet->pages[i].dialogTemplate->title
                                                                  : std::wstring();
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = title.data();
            SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
        if (sheet->callback) {
            sheet->callback(frame, PSCB_INITIALIZED, 0);
        }
        // Clamps the start page into range: nStartPage 9 with 3 pages gives 2. If that page
        // refuses, Activate moves on.
        Activate(frame, std::clamp(sheet->start, 0, static_cast<int>(sheet->pages.size()) - 1));
        if (HWND first = GetNextDlgTabItem(frame, nullptr, FALSE)) {
            SetFocus(first);
        }
        // FALSE because focus was set explicitly above.
        return FALSE;
    }
    Sheet* sheet = SheetOf(frame);
    // Messages arriving before WM_INITDIALOG set the property are left unhandled.
    if (!sheet) {
        return FALSE;
    }
    switch (msg) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Only tab control notifications are handled here; anything else falls to default
        // handling.
        if (header->idFrom != IDC_PROPSHEET_TABCONTROL) {
            return FALSE;
        }
        if (header->code == TCN_SELCHANGING) {
            // TRUE stored in DWLP_MSGRESULT cancels the tab switch when the current page refuses
            // PSN_KILLACTIVE.
            return Answer(frame, LeaveCurrent(frame) ? FALSE : TRUE);
        }
        if (header->code == TCN_SELCHANGE) {
            const auto index = static_cast<int>(SendMessageW(Tabs(frame), TCM_GETCURSEL, 0, 0));
            Activate(frame, index);
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // Closes only when every created page accepted PSN_APPLY.
            if (Apply(frame, true) && (sheet = SheetOf(frame))) {
                EndDialog(frame, EndCode(sheet));
            }
            return TRUE;
        case IDCANCEL: Cancel(frame); return TRUE;
        case IDC_PROPSHEET_APPLYNOW:
            // Checked because a posted PSM_PRESSBUTTON reaches this path even while Apply is
            // disabled.
            if (IsWindowEnabled(GetDlgItem(frame, IDC_PROPSHEET_APPLYNOW))) {
                Apply(frame, false);
            }
            return TRUE;
        case IDHELP:
            if (sheet->current >= 0) {
                Notify(frame, sheet->pages[static_cast<size_t>(sheet->current)].hwnd, PSN_HELP);
            }
            return TRUE;
        default: return FALSE;
        }
    default: return SheetMessage(frame, sheet, msg, wParam, lParam);
    }
}

// The page area is at least 212 by 188 dialog units and grows to the largest page template. The
// defaults give a 220 by 210 tab control, a frame 234 wide and 245 tall, and buttons at y 224.
// Three buttons start at x 234-7-3*54+4 = 69, so the last ends at 227, one margin from the edge.
DialogTemplate FrameTemplate(const Sheet& sheet) {
    short pageWidth = 212;
    short pageHeight = 188;
    for (const SheetPage& p : sheet.pages) {
        if (p.dialogTemplate) {
            pageWidth = std::max(pageWidth, p.dialogTemplate->cx);
            pageHeight = std::max(pageHeight, p.dialogTemplate->cy);
        }
    }
    constexpr short kMargin = 7;
    constexpr short kButtonWidth = 50;
    constexpr short kButtonHeight = 14;
    constexpr short kButtonGap = 4;
    const auto tabWidth = static_cast<short>(pageWidth + 8);
    const auto tabHeight = static_cast<short>(pageHeight + 22);
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | DS_CENTER;
    t.exStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME | ((sheet.flags & PSH_NOCONTEXTHELP) ? 0 : WS_EX_CONTEXTHELP);
    if (sheet.flags & PSH_RTLREADING) {
        t.exStyle |= WS_EX_LAYOUTRTL;
    }
    t.title = (sheet.flags & PSH_PROPTITLE) ? sheet.caption + L" Properties" : sheet.caption;
    t.pointSize = 8;
    t.face = L"MS Shell Dlg";
    t.cx = static_cast<short>(tabWidth + 2 * kMargin);
    const auto buttonsY = static_cast<short>(kMargin + tabHeight + kMargin);
    t.cy = static_cast<short>(buttonsY + kButtonHeight + kMargin);
    AddItem(t, WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS | WS_GROUP, IDC_PROPSHEET_TABCONTROL, kMargin, kMargin,
            tabWidth, tabHeight);
    std::vector<std::pair<int, LPCWSTR>> buttons{{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    if (!(sheet.flags & PSH_NOAPPLYNOW)) {
        buttons.emplace_back(IDC_PROPSHEET_APPLYNOW, L"&Apply");
    }
    if (sheet.flags & PSH_HASHELP) {
        buttons.emplace_back(IDHELP, L"Help");
    }
    auto x = static_cast<short>(t.cx - kMargin - static_cast<short>(buttons.size()) * (kButtonWidth + kButtonGap) +
                                kButtonGap);
    for (const auto& [id, text] : buttons) {
        DWORD style = (id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (id == IDOK ? WS_GROUP : 0);
        if (id == IDC_PROPSHEET_APPLYNOW) {
            // Apply starts disabled until a page sends PSM_CHANGED.
            style |= WS_DISABLED;
        }
        AddItem(t, L"Button", text, style, id, x, buttonsY, kButtonWidth, kButtonHeight);
        x = static_cast<short>(x + kButtonWidth + kButtonGap);
    }
    return t;
}

// The PSPCB_RELEASE callback receives the copy before the handle is unregistered and freed.
void ReleasePage(PageHandle* handle) {
    PROPSHEETPAGEW* page = handle->page();
    if ((page->dwFlags & PSP_USECALLBACK) && page->pfnCallback) {
        page->pfnCallback(nullptr, PSPCB_RELEASE, page);
    }
    std::lock_guard lock(HandlesMutex());
    Handles().erase(handle);
    delete handle;
}

} // namespace

} // namespace platform::detail

using namespace platform::detail;

// Copies dwSize bytes, extra bytes past the standard fields included, so the caller's structure
// need not outlive the call. PSPCB_ADDREF receives the copy, not the caller's structure.
HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW page) {
    if (!page || page->dwSize < kMinimumPageSize) {
        return nullptr;
    }
    auto* handle = new PageHandle;
    handle->bytes.assign(reinterpret_cast<const BYTE*>(page), reinterpret_cast<const BYTE*>(page) + page->dwSize);
    if (page->dwSize < sizeof(PROPSHEETPAGEW)) {
        handle->bytes.resize(sizeof(PROPSHEETPAGEW), 0);
    }
    {
        std::lock_guard lock(HandlesMutex());
        Handles().insert(handle);
    }
    PROPSHEETPAGEW* copy = handle->page();
    if ((copy->dwFlags & PSP_USECALLBACK) && copy->pfnCallback) {
        copy->pfnCallback(nullptr, PSPCB_ADDREF, copy);
    }
    return reinterpret_cast<HPROPSHEETPAGE>(handle);
}

// Returns FALSE for any handle not registered, including one already destroyed.
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE handle) {
    PageHandle* page = FromPage(handle);
    if (!page) {
        return FALSE;
    }
    ReleasePage(page);
    return TRUE;
}

// Returns -1 for a bad header, no pages or a frame that cannot be created; otherwise it returns
// the value the frame ends with.
INT_PTR PropertySheetW(LPCPROPSHEETHEADERW header) {
    if (!header || header->dwSize < kMinimumHeaderSize || header->nPages == 0) {
        return -1;
    }
    Sheet sheet;
    sheet.flags = header->dwFlags;
    sheet.instance = header->hInstance;
    sheet.caption = TextOrNumber(header->pszCaption);
    sheet.callback = (header->dwFlags & PSH_USECALLBACK) ? header->pfnCallback : nullptr;
    // Every handle given to the sheet belongs to it from here on, as on Windows.
    std::vector<HPROPSHEETPAGE> owned;
    const auto* cursor = reinterpret_cast<const BYTE*>(header->ppsp);
    for (UINT i = 0; i < header->nPages; ++i) {
        HPROPSHEETPAGE handle;
        if (header->dwFlags & PSH_PROPSHEETPAGE) {
            const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(cursor);
            handle = CreatePropertySheetPageW(page);
            // Pages in the ppsp array may differ in size, so the cursor advances by each page's
            // own dwSize.
            cursor += page->dwSize;
        } else {
            handle = header->phpage[i];
        }
        owned.push_back(handle);
        // Handles not found in the registry are dropped from the sheet but stay in owned, where
        // destroying them simply returns FALSE.
        if (PageHandle* page = FromPage(handle)) {
            SheetPage entry{page, DialogTemplate::parse(PageTemplate(page->page()))};
            sheet.pages.push_back(std::move(entry));
        }
    }
    // Its destructor runs on every return below, destroying each handle given to the sheet after
    // the modal loop or after an early -1.
    struct ReleaseAll {
        std::vector<HPROPSHEETPAGE>& pages;
        ~ReleaseAll() {
            for (HPROPSHEETPAGE page : pages) {
                DestroyPropertySheetPage(page);
            }
        }
    } release{owned};
    if (sheet.pages.empty()) {
        return -1;
    }
    // Matches pStartPage against each page's title; the last match wins, no match leaves page 0,
    // and an integer pStartPage never matches.
    if (header->dwFlags & PSH_USEPSTARTPAGE) {
        for (size_t i = 0; i < sheet.pages.size(); ++i) {
            if (sheet.pages[i].handle->page()->pszTitle && header->pStartPage && !IS_INTRESOURCE(header->pStartPage) &&
                TextOrNumber(sheet.pages[i].handle->page()->pszTitle) == header->pStartPage) {
                sheet.start = static_cast<int>(i);
            }
        }
    } else {
        sheet.start = static_cast<int>(header->nStartPage);
    }
    const DialogTemplate frameTemplate = FrameTemplate(sheet);
    HWND frame = CreateDialogFromTemplate(header->hInstance, frameTemplate, header->hwndParent, FrameProc,
                                          reinterpret_cast<LPARAM>(&sheet));
    if (!frame) {
        return -1;
    }
    const INT_PTR result = RunModalDialog(frame, header->hwndParent);
    return result;
}
