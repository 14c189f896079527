// A page holding one of every control class, laid out like a driver's settings page: the fixture
// of the render tests, the render benchmark and the picture in the README. Owner-drawn entries
// (colour swatches) and the owner-drawn button (a bitmap blitted with its transparent colour)
// are drawn by the page through WM_DRAWITEM.
#pragma once

#include "win32/api.h"

#include <cwchar>
#include <string>
#include <vector>

namespace platform::testing {

// Owns a popup page window and its font. The page's GWLP_USERDATA points back to this object, so
// PageProc can send WM_DRAWITEM to drawItem, which records each drawn control id in drawn_.
class SamplePage {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 500;

    // The ids are consecutive from 100: kPaperCombo is 102, kSwatch 116 and kTip 118. The plain
    // labels other than the paper label are created with id 0 and so have no entry here.
    enum ControlId : int {
        kTabs = 100,
        kPaperLabel,
        kPaperCombo,
        kColourList,
        kCopiesEdit,
        kCopiesSpin,
        kPassword,
        kDuplex,
        kStaple,
        kPortrait,
        kLandscape,
        kOrientationGroup,
        kDensity,
        kDevices,
        kApply,
        kDefault,
        kSwatch,
        kDisabledCheck,
        kTip,
    };

    explicit SamplePage(bool rightToLeft = false) {
        // Loads the common control classes that build() uses (up-down, trackbar, list view, tab,
        // tooltips) before any of them is created.
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&init);
        RegisterPageClass();
        LOGFONTW logFont{};
        // A negative lfHeight asks GDI for an 11-unit character height rather than an 11-unit cell
        // height.
        logFont.lfHeight = -11;
        // At most LF_FACESIZE - 1 characters are copied, so the last one stays the zero from the
        // value-initialised struct.
        std::wcsncpy(logFont.lfFaceName, L"MS Shell Dlg", LF_FACESIZE - 1);
        font_ = CreateFontIndirectW(&logFont);
        // WS_EX_LAYOUTRTL mirrors the page, so the children's x coordinates count from its right
        // edge.
        page_ = CreateWindowExW(rightToLeft ? WS_EX_LAYOUTRTL : 0, kClassName, L"Paper and quality",
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                nullptr, nullptr, nullptr);
        // The pointer is stored only after CreateWindowExW returns, so messages sent during the
        // page's own creation see null. PageProc therefore checks for null before calling
        // drawItem.
        SetWindowLongPtrW(page_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // Building after the pointer is set lets the controls' owner-draw messages reach drawItem.
        build();
    }
    ~SamplePage() {
        // Destroying the page also destroys its child controls. The font is deleted only after
        // that, because every control was given font_.
        DestroyWindow(page_);
        DeleteObject(font_);
    }
    SamplePage(const SamplePage&) = delete;
    SamplePage& operator=(const SamplePage&) = delete;

    HWND window() const { return page_; }
    HWND control(int id) const { return GetDlgItem(page_, id); }
    // Owner-drawn items the page has been asked to draw, in order.
    const std::vector<UINT>& drawnItems() const { return drawn_; }

private:
    static constexpr const wchar_t* kClassName = L"KvSamplePage";

    static void RegisterPageClass() {
        WNDCLASSW page{};
        page.lpfnWndProc = PageProc;
        page.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        page.lpszClassName = kClassName;
        RegisterClassW(&page); // a second registration fails harmlessly
    }

    HWND add(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int w, int h,
             int id) {
        // The id travels in the HMENU parameter, which is how GetDlgItem in control() finds the
        // window later.
        HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, page_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // FALSE asks for no immediate redraw. The page keeps ownership of font_, and the controls
        // only use it.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return control;
    }

    void build() {
        add(0, WC_STATICW, L"Paper &size:", SS_LEFT, 20, 40, 90, 14, kPaperLabel);
        HWND paper = add(0, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 120, 37,
                         150, 120, kPaperCombo);
        for (const wchar_t* size : {L"A4 (210 x 297 mm)", L"Letter (8.5 x 11 in)", L"A5 (148 x 210 mm)"}) {
            SendMessageW(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
        }
        // The strings keep their insertion order, so index 0, the A4 entry, is selected.
        SendMessageW(paper, CB_SETCURSEL, 0, 0);

        add(0, WC_STATICW, L"Colour:", SS_LEFT, 20, 70, 90, 14, 0);
        // Being owner-drawn with fixed height, the list asks its parent once for the item height
        // (PageProc answers 16) and sends WM_DRAWITEM for each item. LBS_HASSTRINGS keeps the
        // names, so drawItem can read them back with LB_GETTEXT.
        HWND colours = add(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
                           LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 120, 68, 150, 66,
                           kColourList);
        const std::pair<const wchar_t*, COLORREF> swatches[] = {{L"Black", RGB(0, 0, 0)},
                                                                {L"Cyan", RGB(0, 174, 239)},
                                                                {L"Magenta", RGB(236, 0, 140)},
                                                                {L"Yellow", RGB(255, 242, 0)}};
        for (const auto& [name, colour] : swatches) {
            auto index = SendMessageW(colours, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            // The COLORREF is stored as item data and comes back as itemData in drawItem to paint
            // the swatch.
            SendMessageW(colours, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(colour));
        }
        // Index 1 selects Cyan.
        SendMessageW(colours, LB_SETCURSEL, 1, 0);

        add(0, WC_STATICW, L"Copies:", SS_LEFT, 20, 146, 90, 14, 0);
        HWND copies = add(WS_EX_CLIENTEDGE, WC_EDITW, L"2", ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, 120, 143, 60, 20,
                          kCopiesEdit);
        HWND spin = add(0, UPDOWN_CLASSW, L"", UDS_ARROWKEYS | UDS_NOTHOUSANDS, 180, 143, 16, 20, kCopiesSpin);
        // The up-down control is attached to the edit, so both show the same number. Its range is
        // 1 to 999 and its position 2 matches the edit's initial text "2".
        SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(copies), 0);
        SendMessageW(spin, UDM_SETRANGE32, 1, 999);
        SendMessageW(spin, UDM_SETPOS32, 0, 2);

        add(0, WC_STATICW, L"Passcode:", SS_LEFT, 20, 176, 90, 14, 0);
        add(WS_EX_CLIENTEDGE, WC_EDITW, L"4711", ES_PASSWORD | WS_TABSTOP, 120, 173, 100, 20, kPassword);

        HWND group = add(0, WC_BUTTONW, L"Orientation", BS_GROUPBOX, 20, 204, 250, 56, kOrientationGroup);
        (void)group;
        // WS_GROUP on the first radio button starts a group, so Portrait and Landscape exclude
        // each other.
        HWND portrait =
            add(0, WC_BUTTONW, L"&Portrait", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 32, 224, 100, 16, kPortrait);
        add(0, WC_BUTTONW, L"&Landscape", BS_AUTORADIOBUTTON, 140, 224, 110, 16, kLandscape);
        SendMessageW(portrait, BM_SETCHECK, BST_CHECKED, 0);

        HWND duplex =
            add(0, WC_BUTTONW, L"Print on &both sides", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 270, 160, 16, kDuplex);
        SendMessageW(duplex, BM_SETCHECK, BST_CHECKED, 0);
        HWND staple = add(0, WC_BUTTONW, L"Staple", BS_AUTO3STATE | WS_TABSTOP, 190, 270, 100, 16, kStaple);
        // BS_AUTO3STATE is what allows the indeterminate state set here.
        SendMessageW(staple, BM_SETCHECK, BST_INDETERMINATE, 0);
        HWND disabled = add(0, WC_BUTTONW, L"Hole punch", BS_AUTOCHECKBOX, 290, 270, 90, 16, kDisabledCheck);
        EnableWindow(disabled, FALSE);

        add(0, WC_STATICW, L"Toner density:", SS_LEFT, 20, 300, 90, 14, 0);
        HWND density = add(0, TRACKBAR_CLASSW, L"", TBS_AUTOTICKS | WS_TABSTOP, 114, 294, 200, 30, kDensity);
        // The range is 1 to 9, with TRUE to redraw; position 6 is then set inside that range.
        SendMessageW(density, TBM_SETRANGE, TRUE, MAKELPARAM(1, 9));
        SendMessageW(density, TBM_SETPOS, TRUE, 6);

        HWND devices = add(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 20, 334,
                           356, 86, kDevices);
        // The mask in wParam and the values in lParam are equal, so both extended styles are
        // switched on.
        SendMessageW(devices, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
                     LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        const std::pair<const wchar_t*, int> columns[] = {{L"Printer", 150}, {L"Address", 110}, {L"Status", 90}};
        for (int c = 0; c < 3; ++c) {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = const_cast<LPWSTR>(columns[c].first);
            column.cx = columns[c].second;
            SendMessageW(devices, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        }
        const wchar_t* rows[][3] = {{L"Office colour", L"127.0.0.21", L"Ready"},
                                    {L"Second floor", L"127.0.0.34", L"Toner low"},
                                    {L"Reception", L"127.0.0.40", L"Offline"}};
        for (int r = 0; r < 3; ++r) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.pszText = const_cast<LPWSTR>(rows[r][0]);
            // LVM_INSERTITEMW creates row r with its first-column text. The other columns are
            // filled by LVM_SETITEMTEXTW, with the row index in wParam and the column in iSubItem.
            SendMessageW(devices, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            for (int c = 1; c < 3; ++c) {
                LVITEMW sub{};
                sub.iSubItem = c;
                sub.pszText = const_cast<LPWSTR>(rows[r][c]);
                SendMessageW(devices, LVM_SETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&sub));
            }
        }
        LVITEMW selected{};
        selected.stateMask = LVIS_SELECTED;
        selected.state = LVIS_SELECTED;
        // wParam 0 applies the selected state to the first row only.
        SendMessageW(devices, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));

        // BS_OWNERDRAW leaves all painting of this button to the ODT_BUTTON branch of drawItem.
        add(0, WC_BUTTONW, L"", BS_OWNERDRAW | WS_TABSTOP, 20, 430, 28, 26, kSwatch);
        add(0, WC_BUTTONW, L"&Restore defaults", BS_PUSHBUTTON | WS_TABSTOP, 160, 430, 110, 26, kDefault);
        add(0, WC_BUTTONW, L"&Apply", BS_DEFPUSHBUTTON | WS_TABSTOP, 280, 430, 96, 26, kApply);
        add(0, TOOLTIPS_CLASSW, L"", 0, 0, 0, 0, 0, kTip);
        // Created last, so that it lies below the controls shown on it, as in a dialog template.
        HWND tabs = add(0, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, 6, 6, 382, 462, kTabs);
        for (const wchar_t* title : {L"Paper", L"Finishing", L"Colour"}) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<LPWSTR>(title);
            // Inserting at the current item count appends, so the tabs keep the order Paper,
            // Finishing, Colour.
            SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)),
                         reinterpret_cast<LPARAM>(&item));
        }
    }

    // A 16 x 16 picture on the transparent colour: a printer-like block with a green background.
    static HBITMAP MakeIcon(HDC like) {
        // Draws into a top-down 32-bit DIB, where the RGB(0, 128, 0) key colour is stored exactly.
        // Rectangle fills with the selected brush and outlines with the DC's default pen. The
        // caller owns the returned bitmap and deletes it.
        HDC dc = CreateCompatibleDC(like);
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH key = CreateSolidBrush(RGB(0, 128, 0));
        RECT all{0, 0, 16, 16};
        FillRect(dc, &all, key);
        DeleteObject(key);
        SelectObject(dc, GetStockObject(GRAY_BRUSH));
        Rectangle(dc, 1, 5, 15, 12);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        Rectangle(dc, 4, 1, 12, 6);
        // The bitmap is deselected before DeleteDC, so it survives the DC and can be returned.
        SelectObject(dc, old);
        DeleteDC(dc);
        return bitmap;
    }

    void drawItem(const DRAWITEMSTRUCT& item) {
        // Every request is recorded first, including the button's, in the order the messages
        // arrive.
        drawn_.push_back(item.CtlID);
        if (item.CtlType == ODT_BUTTON) {
            RECT face = item.rcItem;
            FillRect(item.hDC, &face, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(item.hDC, &face, (item.itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
            HBITMAP icon = MakeIcon(item.hDC);
            HDC memory = CreateCompatibleDC(item.hDC);
            HGDIOBJ old = SelectObject(memory, icon);
            // For the 28 x 26 swatch button at a 0-based rect, x = (0 + 28 - 16) / 2 = 6 and y =
            // (0 + 26 - 16) / 2 = 5.
            int x = (face.left + face.right - 16) / 2;
            int y = (face.top + face.bottom - 16) / 2;
            // Pixels equal to RGB(0, 128, 0) are skipped, so the button face drawn above shows
            // through around the printer shape.
            TransparentBlt(item.hDC, x, y, 16, 16, memory, 0, 0, 16, 16, RGB(0, 128, 0));
            SelectObject(memory, old);
            DeleteDC(memory);
            DeleteObject(icon);
            return;
        }
        // Colour entries: a swatch and the name, highlighted when selected.
        bool selected = (item.itemState & ODS_SELECTED) != 0;
        RECT row = item.rcItem;
        FillRect(item.hDC, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // itemData holds the COLORREF stored with LB_SETITEMDATA in build().
        HBRUSH swatch = CreateSolidBrush(static_cast<COLORREF>(item.itemData));
        // The swatch is 12 pixels wide and inset 2 pixels from the top and bottom; in a 16-pixel
        // row it is 12 x 12.
        RECT box{row.left + 3, row.top + 2, row.left + 15, row.bottom - 2};
        FillRect(item.hDC, &box, swatch);
        FrameRect(item.hDC, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DeleteObject(swatch);
        // The buffer is zeroed and sized well beyond the longest stored name, "Magenta".
        wchar_t text[64] = {};
        SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        // The name starts 6 pixels to the right of the swatch and is vertically centred in the
        // row.
        RECT label{box.right + 6, row.top, row.right, row.bottom};
        DrawTextW(item.hDC, text, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }

    static LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<SamplePage*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        switch (message) {
        case WM_DRAWITEM:
            if (self != nullptr) {
                self->drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            }
            return TRUE;
        // Every owner-drawn fixed item gets 16 pixels of height, which fixes the row that
        // drawItem's swatch box is computed from.
        case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16; return TRUE;
        default: return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    HFONT font_ = nullptr;
    HWND page_ = nullptr;
    std::vector<UINT> drawn_;
};

} // namespace platform::testing
