/*
 * Draws standard Win32 controls into a caller's DC with GDI, rebuilding each control's look from
 * what it reports through window messages, its styles and the system colours. PaintStandardControl
 * lowercases the window class name, sets up a DcState (font, transparent text background, text
 * colour) and hands off to one per-class painter, returning false for classes it does not know.
 * Painters ask the parent for background brushes through WM_CTLCOLOR* and forward owner-drawn
 * items to it as WM_DRAWITEM, both through GetParent. Each DC change made by a painter is undone
 * when the DcState is destroyed at the end of the dispatch.
 */
#include "controlpainter.h"

#include "win32/api.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace platform::render {
namespace {

// ---- Small drawing helpers ----

void Fill(HDC dc, const RECT& r, COLORREF color) {
    // The DC brush takes its colour from SetDCBrushColor, so no brush object has to be created or
    // deleted per fill.
    SetDCBrushColor(dc, color);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// System colour brushes need no DeleteObject, so this helper owns nothing.
void FillSys(HDC dc, const RECT& r, int index) { FillRect(dc, &r, GetSysColorBrush(index)); }

// A positive d shrinks the rectangle on all four sides, for example Inset({0,0,20,10}, 2) gives
// {2,2,18,8}; no check stops it inverting when d exceeds half the size.
RECT Inset(RECT r, int d) { return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// A filled triangle pointing `direction` ('u', 'd', 'l', 'r'), centred in `r`.
void Arrow(HDC dc, const RECT& r, char direction, COLORREF color) {
    constexpr int kRows = 4;
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2;
    // Four rows shrink to a point: for 'd', row i spans from cx-half to cx+half at y = cy-1+i,
    // giving widths 7, 5, 3, 1 on rows cy-1 to cy+2. 'u' walks the same widths upward from cy+2,
    // and 'r'/'l' are the same shape turned to columns; any other letter draws a left arrow.
    for (int i = 0; i < kRows; ++i) {
        int half = kRows - 1 - i;
        RECT line{};
        switch (direction) {
        case 'd': line = RECT{cx - half, cy - 1 + i, cx + half + 1, cy + i}; break;
        case 'u': line = RECT{cx - half, cy + 2 - i, cx + half + 1, cy + 3 - i}; break;
        case 'r': line = RECT{cx - 1 + i, cy - half, cx + i, cy + half + 1}; break;
        default: line = RECT{cx + 2 - i, cy - half, cx + 3 - i, cy + half + 1}; break;
        }
        Fill(dc, line, color);
    }
}

// Fills with the button face colour first because DrawEdge only paints the border.
void RaisedButtonFace(HDC dc, RECT r, bool pressed) {
    FillSys(dc, r, COLOR_BTNFACE);
    DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

// A vertical scroll bar at the right of `client` showing `visible` of `total` entries from
// `first`; returns the area left for the content.
RECT VerticalScrollBar(HDC dc, const RECT& client, int first, int visible, int total) {
    // Too narrow a client (not wider than two bar widths) or a nonpositive metric leaves the
    // client unchanged and draws nothing.
    int width = GetSystemMetrics(SM_CXVSCROLL);
    if (width <= 0 || Width(client) <= 2 * width) {
        return client;
    }
    RECT bar{client.right - width, client.top, client.right, client.bottom};
    FillSys(dc, bar, COLOR_SCROLLBAR);
    RECT up{bar.left, bar.top, bar.right, bar.top + width};
    RECT down{bar.left, bar.bottom - width, bar.right, bar.bottom};
    RaisedButtonFace(dc, up, false);
    RaisedButtonFace(dc, down, false);
    Arrow(dc, up, 'u', GetSysColor(COLOR_BTNTEXT));
    Arrow(dc, down, 'd', GetSysColor(COLOR_BTNTEXT));
    // The track is the space between the two arrow buttons; a thumb is drawn only when it exceeds
    // 8 pixels and there are entries.
    int track = Height(bar) - 2 * width;
    if (track > 8 && total > 0) {
        // Thumb length is track times the visible share, at least 8: with track 100, visible 10
        // and total 40 it is 25; the position then spreads first over track minus thumb, so first
        // 12 of 30 possible steps gives 75 * 12 / 30 = 30 below the up button. The max with 1
        // keeps the divisor nonzero when everything fits.
        int thumb = std::max(8, MulDiv(track, std::min(visible, total), total));
        int top = up.bottom + MulDiv(track - thumb, first, std::max(total - visible, 1));
        RaisedButtonFace(dc, RECT{bar.left, top, bar.right, top + thumb}, false);
    }
    return RECT{client.left, client.top, bar.left, client.bottom};
}

// ---- What the control reports ----

std::wstring ClassOf(HWND window) {
    // The class name is lowercased so the comparisons in PaintStandardControl match regardless of
    // how the class was registered.
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    std::wstring lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return std::towlower(c); });
    return lower;
}

std::wstring TextOf(HWND window) {
    // The buffer has room for the terminator; it is then cut to the count actually copied, so a
    // reported length larger than the copied text leaves no trailing nulls, and a negative length
    // yields an empty string.
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }
DWORD ExStyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)); }
bool Enabled(HWND window) { return IsWindowEnabled(window) != FALSE; }
bool Focused(HWND window) { return GetFocus() == window; }

std::wstring ItemText(HWND window, UINT lengthMessage, UINT textMessage, int index) {
    // Shared by list and combo boxes: lengthMessage/textMessage are the pair for that control, and
    // a negative length (an error reply) returns an empty string.
    LRESULT length = SendMessageW(window, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length < 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT copied =
        SendMessageW(window, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // Clamping to 0..length keeps an error reply or an overlong count from resizing past what was
    // actually written.
    text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, length)));
    return text;
}

// Selects the control's font and restores the DC's state when done.
class DcState {
public:
    // SaveDC runs before any change so the destructor's RestoreDC also undoes the font, background
    // mode and text colour set here; a null WM_GETFONT reply falls back to the stock GUI font.
    DcState(HDC dc, HWND window) : dc_(dc), saved_(SaveDC(dc)) {
        auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
        SelectObject(dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(Enabled(window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    }
    // Copying is deleted so the saved state is restored exactly once.
    ~DcState() { RestoreDC(dc_, saved_); }
    DcState(const DcState&) = delete;
    DcState& operator=(const DcState&) = delete;

private:
    HDC dc_;
    // The token from SaveDC that RestoreDC pops back to.
    int saved_;
};

// The parent's answer to WM_CTLCOLOR*: it may set the DC's colours and gives the background brush.
void ParentBackground(HWND window, HDC dc, UINT message, const RECT& r, int fallback) {
    // The background colour is set before asking the parent so the parent's reply can override it;
    // the brush it returns fills r, with the fallback system brush when it returns null.
    SetBkColor(dc, GetSysColor(fallback));
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(window), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
    FillRect(dc, &r, brush != nullptr ? brush : GetSysColorBrush(fallback));
    // Grey text for a disabled control is applied after the parent's reply, so it wins over any
    // text colour the parent set.
    if (!Enabled(window)) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
}

void DrawItem(HWND window, UINT type, UINT item, UINT state, HDC dc, const RECT& r, ULONG_PTR data) {
    // Each request asks the owner to draw the whole item (ODA_DRAWENTIRE) and carries the
    // control's dialog ID, which is also sent as wParam.
    DRAWITEMSTRUCT draw{type, static_cast<UINT>(GetDlgCtrlID(window)), item, ODA_DRAWENTIRE, state, window, dc, r,
                        data};
    // The owner may change anything in the DC, so its state is saved and restored around the call
    // to keep later drawing unaffected.
    int saved = SaveDC(dc);
    SendMessageW(GetParent(window), WM_DRAWITEM, static_cast<WPARAM>(draw.CtlID), reinterpret_cast<LPARAM>(&draw));
    RestoreDC(dc, saved);
}

// Builds the ODS_* flags an owner expects: selected as given, plus disabled and focus read from
// the window.
UINT ItemState(HWND window, bool selected) {
    UINT state = selected ? ODS_SELECTED : 0;
    if (!Enabled(window)) {
        state |= ODS_DISABLED;
    }
    if (Focused(window)) {
        state |= ODS_FOCUS;
    }
    return state;
}

void Text(HDC dc, const std::wstring& text, RECT r, UINT format) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

int LineHeight(HDC dc) {
    TEXTMETRICW metrics{};
    // Measures the font currently selected, which inside PaintStandardControl is the control's
    // font set by DcState.
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

// ---- Buttons ----

void CheckMark(HDC dc, const RECT& box, COLORREF color) {
    // The same three-point stroke is drawn twice, the second one pixel lower, to make a
    // two-pixel-thick check; its offsets are fixed for the 13-pixel box.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    for (int thickness = 0; thickness < 2; ++thickness) {
        POINT mark[] = {{box.left + 3, box.top + 5 + thickness},
                        {box.left + 5, box.top + 7 + thickness},
                        {box.left + 10, box.top + 2 + thickness}};
        Polyline(dc, mark, 3);
    }
    // The previous pen is put back before the created pen is deleted, since a selected object
    // should not be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void PaintCheckOrRadio(HWND window, HDC dc, const RECT& client, DWORD style, bool radio) {
    constexpr int kBox = 13;
    ParentBackground(window, dc, WM_CTLCOLORSTATIC, client, COLOR_BTNFACE);
    // The box goes to the right for BS_LEFTTEXT or a right-aligned extended style; it is centred
    // vertically, so a 20-pixel-high client puts its top 3 pixels down.
    bool boxRight = (style & BS_LEFTTEXT) != 0 || (ExStyleOf(window) & WS_EX_RIGHT) != 0;
    int top = client.top + (Height(client) - kBox) / 2;
    RECT box = boxRight ? RECT{client.right - kBox, top, client.right, top + kBox}
                        : RECT{client.left, top, client.left + kBox, top + kBox};
    LRESULT check = SendMessageW(window, BM_GETCHECK, 0, 0);
    bool enabled = Enabled(window);
    // A disabled or indeterminate control gets a button-face field and a grey mark instead of
    // window colours.
    COLORREF field = GetSysColor(enabled && check != BST_INDETERMINATE ? COLOR_WINDOW : COLOR_BTNFACE);
    COLORREF mark = GetSysColor(enabled && check != BST_INDETERMINATE ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (radio) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        SetDCBrushColor(dc, field);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
        // The outer circle stops one pixel short on the right and bottom; the filled dot inside is
        // inset 3 pixels on the left and top and 4 on the right and bottom, drawn with a null pen
        // so it has no outline.
        Ellipse(dc, box.left, box.top, box.right - 1, box.bottom - 1);
        if (check == BST_CHECKED) {
            SetDCBrushColor(dc, mark);
            SelectObject(dc, GetStockObject(NULL_PEN));
            Ellipse(dc, box.left + 3, box.top + 3, box.right - 4, box.bottom - 4);
        }
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
    } else {
        Fill(dc, box, field);
        RECT edge = box;
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
        // Indeterminate boxes also get the check mark, drawn grey by the colour chosen above.
        if (check != BST_UNCHECKED) {
            CheckMark(dc, box, mark);
        }
    }
    RECT label = boxRight ? RECT{client.left, client.top, box.left - 4, client.bottom}
                          : RECT{box.right + 4, client.top, client.right, client.bottom};
    // DT_VCENTER works only with DT_SINGLELINE, so multiline labels are measured with DT_CALCRECT
    // and their top moved down by half the spare height instead.
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    if (style & BS_MULTILINE) {
        RECT measure = label;
        int height = DrawTextW(dc, TextOf(window).c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK);
        label.top += std::max<LONG>(0, (Height(label) - height) / 2);
    }
    Text(dc, TextOf(window), label, format);
    if (Focused(window)) {
        RECT focus = label;
        // The focus rectangle is sized from a single-line measure of the text and centred on the
        // client, one pixel outside the text on every side.
        DrawTextW(dc, TextOf(window).c_str(), -1, &focus, DT_CALCRECT | DT_SINGLELINE);
        LONG textHeight = Height(focus);
        focus = RECT{label.left - 1, (client.top + client.bottom - textHeight) / 2 - 1, focus.right + 1,
                     (client.top + client.bottom + textHeight) / 2 + 1};
        DrawFocusRect(dc, &focus);
    }
}

void PaintPushButton(HWND window, HDC dc, const RECT& client, DWORD style) {
    // The pressed state comes from BM_GETSTATE's pushed bit; it drives both the sunken edge and
    // the one-pixel label shift.
    bool pressed = (SendMessageW(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    RECT face = client;
    // A default push button gets a one-pixel black frame and its face is drawn inside it.
    if (isDefault) {
        FrameRect(dc, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        face = Inset(face, 1);
    }
    RaisedButtonFace(dc, face, pressed);
    // Push buttons use the button text colour, overriding the window text colour DcState set.
    SetTextColor(dc, GetSysColor(Enabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT label = Inset(face, 2);
    if (pressed) {
        OffsetRect(&label, 1, 1);
    }
    Text(dc, TextOf(window), label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (Focused(window)) {
        RECT focus = Inset(face, 3);
        DrawFocusRect(dc, &focus);
    }
}

void PaintGroupBox(HWND window, HDC dc, const RECT& client) {
    std::wstring text = TextOf(window);
    // The etched frame starts half a line down so its top edge runs through the middle of the
    // label.
    int half = LineHeight(dc) / 2;
    RECT frame{client.left, client.top + half, client.right, client.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty()) {
        return;
    }
    RECT label{client.left + 8, client.top, client.right - 8, client.top + 2 * half + 1};
    RECT measure = label;
    DrawTextW(dc, text.c_str(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
    // Only the strip behind the label is cleared with the parent's background, from 2 pixels left
    // of it to 2 pixels past the measured text, stopping 6 pixels short of the client's right edge
    // so the frame's corner stays visible.
    RECT behind{label.left - 2, label.top, std::min(measure.right + 2, client.right - 6), label.bottom};
    ParentBackground(window, dc, WM_CTLCOLORSTATIC, behind, COLOR_BTNFACE);
    Text(dc, text, label, DT_SINGLELINE);
}

void PaintButton(HWND window, HDC dc, const RECT& client) {
    DWORD style = StyleOf(window);
    // Styles not listed below, including plain and default push buttons, fall to the push button
    // painter.
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: PaintCheckOrRadio(window, dc, client, style, false); break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: PaintCheckOrRadio(window, dc, client, style, true); break;
    case BS_GROUPBOX: PaintGroupBox(window, dc, client); break;
    case BS_OWNERDRAW: {
        // An owner-drawn button reports its pushed state to the owner as ODS_SELECTED.
        bool pressed = (SendMessageW(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
        DrawItem(window, ODT_BUTTON, 0, ItemState(window, pressed), dc, client, 0);
        break;
    }
    default: PaintPushButton(window, dc, client, style); break;
    }
}

// ---- Static ----

void PaintBitmap(HWND window, HDC dc, const RECT& client) {
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(window, STM_GETIMAGE, 0 /* IMAGE_BITMAP */, 0));
    BITMAP info{};
    // Nothing is drawn when the control has no bitmap or its size cannot be read.
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0) {
        return;
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The bitmap is copied at its own size to the client's top-left corner, without scaling or
    // centring.
    BitBlt(dc, client.left, client.top, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // The original object is reselected before DeleteDC so the control's bitmap is not left
    // selected in the deleted DC.
    SelectObject(memory, old);
    DeleteDC(memory);
}

void PaintStatic(HWND window, HDC dc, RECT client) {
    DWORD style = StyleOf(window);
    DWORD type = style & SS_TYPEMASK;
    // Shape, frame and etched types draw only their lines or fill and return before the parent
    // background is painted; client is a copy, so DrawEdge may change it freely.
    switch (type) {
    case SS_OWNERDRAW: DrawItem(window, ODT_STATIC, 0, ItemState(window, false), dc, client, 0); return;
    case SS_BLACKRECT: FillSys(dc, client, COLOR_3DDKSHADOW); return;
    case SS_GRAYRECT: FillSys(dc, client, COLOR_BTNSHADOW); return;
    case SS_WHITERECT: FillSys(dc, client, COLOR_BTNHIGHLIGHT); return;
    case SS_BLACKFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_3DDKSHADOW)); return;
    case SS_GRAYFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNHIGHLIGHT)); return;
    case SS_ETCHEDHORZ: DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT); return;
    case SS_ETCHEDFRAME: DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT); return;
    default: break;
    }
    ParentBackground(window, dc, WM_CTLCOLORSTATIC, client, COLOR_BTNFACE);
    if (type == SS_BITMAP) {
        PaintBitmap(window, dc, client);
        return;
    }
    // Text statics wrap by default; SS_SIMPLE and SS_LEFTNOWORDWRAP drop wrapping and alignment
    // and draw a single line.
    UINT format = DT_WORDBREAK;
    if (type == SS_CENTER) {
        format |= DT_CENTER;
    } else if (type == SS_RIGHT) {
        format |= DT_RIGHT;
    } else if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) {
        format = DT_SINGLELINE;
    }
    // SS_CENTERIMAGE replaces wrapping with a single vertically centred line, since DT_VCENTER
    // needs DT_SINGLELINE.
    if (style & SS_CENTERIMAGE) {
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    }
    if (style & SS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    // All the bits of SS_ENDELLIPSIS must be present, not just any one of them.
    if ((style & SS_ENDELLIPSIS) == SS_ENDELLIPSIS) {
        format |= DT_END_ELLIPSIS;
    }
    Text(dc, TextOf(window), client, format);
}

// ---- Edit ----

void PaintEdit(HWND window, HDC dc, const RECT& client) {
    DWORD style = StyleOf(window);
    // A read-only or disabled edit is painted like a static, asking the parent with
    // WM_CTLCOLORSTATIC and falling back to the button face.
    bool readOnly = (style & ES_READONLY) != 0 || !Enabled(window);
    ParentBackground(window, dc, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, client,
                     readOnly ? COLOR_BTNFACE : COLOR_WINDOW);
    std::wstring text = TextOf(window);
    if (style & ES_PASSWORD) {
        // Every character is replaced by the control's password character, or by a fixed fallback
        // character when it reports none.
        auto mask = static_cast<wchar_t>(SendMessageW(window, EM_GETPASSWORDCHAR, 0, 0));
        text.assign(text.size(), mask != 0 ? mask : L'\u25CF');
    }
    // Prefix processing is turned off so an ampersand in the text is shown as typed.
    UINT format = DT_NOPREFIX | ((style & ES_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
    if (style & ES_CENTER) {
        format |= DT_CENTER;
    } else if (style & ES_RIGHT) {
        format |= DT_RIGHT;
    }
    Text(dc, text, RECT{client.left + 2, client.top + 1, client.right - 2, client.bottom - 1}, format);
}

// ---- List box and combo box ----

int ItemHeight(HWND window, UINT message, WPARAM which, HDC dc) {
    // A reply of zero or less (including an error) falls back to the font's line height plus 2.
    LRESULT height = SendMessageW(window, message, which, 0);
    return height > 0 ? static_cast<int>(height) : LineHeight(dc) + 2;
}

// One list entry: owner-drawn entries are asked of the owner, others drawn with the selection colours.
void PaintEntry(HWND window, HDC dc, const RECT& r, int index, bool selected, bool ownerDrawn, UINT type,
                const std::wstring& text, ULONG_PTR data, UINT extraState) {
    if (ownerDrawn) {
        DrawItem(window, type, static_cast<UINT>(index), ItemState(window, selected) | extraState, dc, r, data);
        return;
    }
    // Selection colours are shown only on an enabled control; the DC is saved so the highlight
    // text colour does not carry into later entries.
    bool highlight = selected && Enabled(window);
    if (highlight) {
        FillSys(dc, r, COLOR_HIGHLIGHT);
    }
    int saved = SaveDC(dc);
    if (highlight) {
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    Text(dc, text, RECT{r.left + 2, r.top, r.right - 2, r.bottom}, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    RestoreDC(dc, saved);
}

void PaintListBox(HWND window, HDC dc, const RECT& client) {
    DWORD style = StyleOf(window);
    ParentBackground(window, dc, WM_CTLCOLORLISTBOX, client, Enabled(window) ? COLOR_WINDOW : COLOR_BTNFACE);
    bool ownerDrawn = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    bool multiple = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    // Drawing starts at the control's top index; a negative reply is clamped to 0.
    auto count = static_cast<int>(SendMessageW(window, LB_GETCOUNT, 0, 0));
    auto top = static_cast<int>(std::max<LRESULT>(SendMessageW(window, LB_GETTOPINDEX, 0, 0), 0));
    auto current = static_cast<int>(SendMessageW(window, LB_GETCURSEL, 0, 0));
    int height = ItemHeight(window, LB_GETITEMHEIGHT, 0, dc);
    // The count of whole rows: a 100-pixel client with 16-pixel items fits 6, and the scroll bar
    // appears only with WS_VSCROLL and more than 6 items.
    int fits = Height(client) / height;
    RECT items = client;
    if ((style & WS_VSCROLL) != 0 && count > fits) {
        items = VerticalScrollBar(dc, client, top, fits, count);
    }
    // Rows are drawn while their top is inside the item area, so the last one may be partly below
    // it.
    for (int index = top, y = items.top; index < count && y < items.bottom; ++index, y += height) {
        // Multiple and extended selection ask each entry for its own state; single selection
        // compares with the current index.
        bool selected =
            multiple ? SendMessageW(window, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0 : index == current;
        auto data = static_cast<ULONG_PTR>(SendMessageW(window, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
        PaintEntry(window, dc, RECT{items.left, y, items.right, y + height}, index, selected, ownerDrawn, ODT_LISTBOX,
                   ItemText(window, LB_GETTEXTLEN, LB_GETTEXT, index), data, 0);
    }
}

void PaintComboBox(HWND window, HDC dc, const RECT& client) {
    DWORD style = StyleOf(window);
    bool enabled = Enabled(window);
    bool ownerDrawn = (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    // The window may be as tall as the dropped list; the closed box is one entry high.
    int fieldHeight = ItemHeight(window, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), dc);
    // The closed box is the field height plus 6 for the border and padding: a 16-pixel field gives
    // a 22-pixel box, capped at the window's height.
    RECT box{client.left, client.top, client.right, std::min<LONG>(client.bottom, client.top + fieldHeight + 6)};
    ParentBackground(window, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, box,
                     enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    RECT edge = box;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    // The drop button is a scroll bar wide but never more than half the box, and sits inside the
    // 2-pixel sunken border.
    int buttonWidth = std::min<LONG>(GetSystemMetrics(SM_CXVSCROLL), Width(box) / 2);
    RECT button{box.right - 2 - buttonWidth, box.top + 2, box.right - 2, box.bottom - 2};
    RaisedButtonFace(dc, button, false);
    Arrow(dc, button, 'd', GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));

    auto current = static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0));
    RECT field{box.left + 3, box.top + 3, button.left - 1, box.bottom - 3};
    // A highlighted field appears only on a focused drop-down list.
    bool highlight = Focused(window) && (style & 0x3) == CBS_DROPDOWNLIST;
    // An editable combo box shows what was typed; a drop-down list shows the selected entry.
    bool editable = (style & 0x3) != CBS_DROPDOWNLIST;
    std::wstring text = editable       ? TextOf(window)
                        : current >= 0 ? ItemText(window, CB_GETLBTEXTLEN, CB_GETLBTEXT, current)
                                       : std::wstring();
    // ODS_COMBOBOXEDIT tells an owner this is the selection field, not a list entry; owner drawing
    // is used here only for non-editable styles.
    auto data = static_cast<ULONG_PTR>(SendMessageW(window, CB_GETITEMDATA, static_cast<WPARAM>(current), 0));
    PaintEntry(window, dc, field, current, highlight, ownerDrawn && !editable, ODT_COMBOBOX, text, data,
               ODS_COMBOBOXEDIT);
    // An owner-drawn field gets no focus rectangle here, leaving that to the owner.
    if (highlight && !ownerDrawn) {
        DrawFocusRect(dc, &field);
    }

    // The list is drawn only while the combo box reports it dropped and the window reaches below
    // the closed box.
    if (SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0) == 0 || box.bottom >= client.bottom) {
        return;
    }
    // The open list below the box.
    RECT list{client.left, box.bottom, client.right, client.bottom};
    Fill(dc, list, GetSysColor(COLOR_WINDOW));
    FrameRect(dc, &list, GetSysColorBrush(COLOR_WINDOWFRAME));
    auto count = static_cast<int>(SendMessageW(window, CB_GETCOUNT, 0, 0));
    int height = ItemHeight(window, CB_GETITEMHEIGHT, 0, dc);
    // Entries start at index 0 inside the one-pixel frame, and each is clipped to stop above the
    // frame's bottom line.
    for (int index = 0, y = list.top + 1; index < count && y < list.bottom - 1; ++index, y += height) {
        auto itemData = static_cast<ULONG_PTR>(SendMessageW(window, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
        PaintEntry(window, dc, RECT{list.left + 1, y, list.right - 1, std::min<LONG>(y + height, list.bottom - 1)},
                   index, index == current, ownerDrawn, ODT_COMBOBOX,
                   ItemText(window, CB_GETLBTEXTLEN, CB_GETLBTEXT, index), itemData, 0);
    }
}

// ---- Common controls ----

void PaintUpDown(HWND window, HDC dc, const RECT& client) {
    bool horizontal = (StyleOf(window) & UDS_HORZ) != 0;
    COLORREF arrow = GetSysColor(Enabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    RECT first = client;
    RECT second = client;
    if (horizontal) {
        // The window is split in half across its width (left/right arrows) or its height (up/down
        // arrows).
        first.right = second.left = (client.left + client.right) / 2;
    } else {
        first.bottom = second.top = (client.top + client.bottom) / 2;
    }
    RaisedButtonFace(dc, first, false);
    RaisedButtonFace(dc, second, false);
    Arrow(dc, first, horizontal ? 'l' : 'u', arrow);
    Arrow(dc, second, horizontal ? 'r' : 'd', arrow);
}

void PaintTrackBar(HWND window, HDC dc, const RECT& client) {
    ParentBackground(window, dc, WM_CTLCOLORSTATIC, client, COLOR_BTNFACE);
    DWORD style = StyleOf(window);
    auto low = static_cast<int>(SendMessageW(window, TBM_GETRANGEMIN, 0, 0));
    auto high = static_cast<int>(SendMessageW(window, TBM_GETRANGEMAX, 0, 0));
    auto position = static_cast<int>(SendMessageW(window, TBM_GETPOS, 0, 0));
    constexpr int kMargin = 8;
    constexpr int kThumbWidth = 10;
    int channelTop = client.top + 8;
    RECT channel{client.left + kMargin, channelTop, client.right - kMargin, channelTop + 4};
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
    // The span is at least 1 so an empty range (low equal to high) does not divide by zero.
    int span = std::max(high - low, 1);
    auto xOf = [&](int value) {
        // Values are clamped into the range and mapped linearly onto the channel: with range
        // 0..100 and a 200-pixel channel, value 25 lands 50 pixels from its left.
        return channel.left + MulDiv(std::clamp(value, low, high) - low, Width(channel), span);
    };
    if ((style & TBS_NOTICKS) == 0) {
        // Every value when they fit, else only the ends.
        int step = span <= Width(channel) / 3 ? 1 : span;
        for (int value = low; value <= high; value += step) {
            Fill(dc, RECT{xOf(value), channelTop + 16, xOf(value) + 1, channelTop + 19}, GetSysColor(COLOR_BTNTEXT));
        }
    }
    int x = xOf(position);
    // The thumb is 10 pixels wide, centred on the position, and reaches 6 pixels above the channel
    // top and 12 below it.
    RECT thumb{x - kThumbWidth / 2, channelTop - 6, x + kThumbWidth / 2, channelTop + 12};
    RaisedButtonFace(dc, thumb, false);
}

void PaintTabControl(HWND window, HDC dc, const RECT& client) {
    ParentBackground(window, dc, WM_CTLCOLORSTATIC, client, COLOR_BTNFACE);
    // The tab strip is one text line plus 8 pixels tall; the panel's raised border starts below
    // it.
    int tabHeight = LineHeight(dc) + 8;
    RECT panel{client.left, client.top + tabHeight, client.right, client.bottom};
    DrawEdge(dc, &panel, EDGE_RAISED, BF_RECT);
    auto count = static_cast<int>(SendMessageW(window, TCM_GETITEMCOUNT, 0, 0));
    auto current = static_cast<int>(SendMessageW(window, TCM_GETCURSEL, 0, 0));
    int x = client.left + 2;
    RECT selected{};
    for (int index = 0; index < count; ++index) {
        wchar_t text[256] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(window, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &extent);
        // Tabs run left to right, each its text width plus 12 pixels, and reach one pixel into the
        // panel's top edge.
        RECT tab{x, client.top + 2, x + extent.cx + 12, panel.top + 1};
        if (index == current) {
            // The selected tab is only recorded here so it can be drawn after the others,
            // overlapping its neighbours.
            selected = RECT{tab.left - 2, client.top, tab.right + 2, panel.top + 2};
        } else {
            FillSys(dc, tab, COLOR_BTNFACE);
            RECT edge = tab;
            DrawEdge(dc, &edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
            Text(dc, text, tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        x = tab.right;
    }
    if (current >= 0 && current < count) {
        // The selected tab is drawn last, larger, and joins the panel.
        FillSys(dc, selected, COLOR_BTNFACE);
        RECT edge = selected;
        DrawEdge(dc, &edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        wchar_t text[256] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(window, TCM_GETITEMW, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(&item));
        Text(dc, text, RECT{selected.left, selected.top, selected.right, selected.bottom - 2},
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (Focused(window)) {
            RECT focus = Inset(selected, 3);
            DrawFocusRect(dc, &focus);
        }
    }
}

void PaintListView(HWND window, HDC dc, const RECT& client) {
    Fill(dc, client, GetSysColor(COLOR_WINDOW));
    // Grid lines are read from the extended list view style, not from the window style.
    bool grid = (SendMessageW(window, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_GRIDLINES) != 0;
    int rowHeight = LineHeight(dc) + 4;
    std::vector<int> widths;
    int x = client.left;
    bool header = (StyleOf(window) & LVS_NOCOLUMNHEADER) == 0;
    // Columns are fetched one at a time until LVM_GETCOLUMNW fails; x ends at the total column
    // width and is used as the right edge for selection fills and grid lines.
    for (int column = 0;; ++column) {
        wchar_t text[256] = {};
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT | LVCF_WIDTH;
        info.pszText = text;
        info.cchTextMax = 256;
        if (SendMessageW(window, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)) == 0) {
            break;
        }
        widths.push_back(info.cx);
        if (header) {
            RECT cell{x, client.top, x + info.cx, client.top + rowHeight + 2};
            RaisedButtonFace(dc, cell, false);
            Text(dc, text, RECT{cell.left + 6, cell.top, cell.right - 4, cell.bottom},
                 DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        }
        x += info.cx;
    }
    // Rows start below the header only when it is shown and at least one column exists.
    int y = client.top + (header && !widths.empty() ? rowHeight + 2 : 0);
    auto count = static_cast<int>(SendMessageW(window, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count && y < client.bottom; ++row, y += rowHeight) {
        bool selected =
            (SendMessageW(window, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
        // The DC is saved per row so the highlight text colour does not carry into the next row.
        int saved = SaveDC(dc);
        if (selected) {
            FillSys(dc, RECT{client.left, y, x, y + rowHeight}, COLOR_HIGHLIGHT);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        int cellLeft = client.left;
        // With no columns, one pass draws the item text across the whole client width.
        for (std::size_t column = 0; column < std::max<std::size_t>(widths.size(), 1); ++column) {
            wchar_t text[512] = {};
            LVITEMW item{};
            item.iSubItem = static_cast<int>(column);
            item.pszText = text;
            item.cchTextMax = 512;
            SendMessageW(window, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            int width = widths.empty() ? Width(client) : widths[column];
            Text(dc, text, RECT{cellLeft + 6, y, cellLeft + width - 2, y + rowHeight},
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            cellLeft += width;
        }
        RestoreDC(dc, saved);
        if (grid) {
            // A grid line is a one-pixel strip at each row's bottom, drawn after the text.
            Fill(dc, RECT{client.left, y + rowHeight - 1, x, y + rowHeight}, GetSysColor(COLOR_BTNFACE));
        }
    }
}

} // namespace

bool PaintStandardControl(HWND window, HDC dc, const RECT& client) {
    std::wstring name = ClassOf(window);
    // DcState lives until this function returns, so the DC is restored after every painter and
    // also for unknown classes.
    DcState state(dc, window);
    if (name == L"button") {
        PaintButton(window, dc, client);
    } else if (name == L"static") {
        PaintStatic(window, dc, client);
    } else if (name == L"edit") {
        PaintEdit(window, dc, client);
    } else if (name == L"listbox") {
        PaintListBox(window, dc, client);
    } else if (name == L"combobox") {
        PaintComboBox(window, dc, client);
    } else if (name == L"msctls_updown32") {
        PaintUpDown(window, dc, client);
    } else if (name == L"msctls_trackbar32") {
        PaintTrackBar(window, dc, client);
    } else if (name == L"systabcontrol32") {
        PaintTabControl(window, dc, client);
    } else if (name == L"syslistview32") {
        PaintListView(window, dc, client);
    } else if (name == L"tooltips_class32") {
        // Tips show only while the pointer rests on a tool.
    } else {
        // False tells the caller nothing was drawn for this class.
        return false;
    }
    return true;
}

} // namespace platform::render
