/*
 * Shows a context menu whose entries are drawn by this code rather than by the system. Items
 * collect in items_ through addItem and addSeparator. track builds a temporary Win32 menu from
 * them, passing each item's address as its owner-draw data, and subclasses the owner window for
 * the length of TrackPopupMenuEx. While the menu is open, OwnerProc sends WM_MEASUREITEM and
 * WM_DRAWITEM to measureItem and drawItem, which find the item again by that address through
 * entryOf. The chosen command is mapped back by entryWithCommand, and the returned pointer points
 * into items_.
 */
#include "kvutil/popupmenu.h"

#include "kvutil/dialogconversion.h"
#include "kvutil/textresourceloader.h"
#include "win32/api.h"

#include <algorithm>

namespace {

constexpr int kTextMargin = 6;
constexpr int kVerticalPadding = 6;
constexpr int kTickLeft = 3;
constexpr int kTickStrokes = 3;

// Owns a Win32 menu for the length of one showing.
class MenuHandle {
public:
    // A null handle from CreatePopupMenu is kept as it is; track checks for it and the destructor
    // then destroys nothing.
    MenuHandle() : menu_(CreatePopupMenu()) {}
    ~MenuHandle() {
        if (menu_) {
            DestroyMenu(menu_);
        }
    }
    MenuHandle(const MenuHandle&) = delete;
    MenuHandle& operator=(const MenuHandle&) = delete;
    HMENU get() const { return menu_; }

private:
    HMENU menu_;
};

// Routes the owner's messages through a subclass procedure for the length of one showing.
class OwnerHook {
public:
    // Subclass id 0 with this proc; the destructor removes the same pair, so the hook ends when
    // track returns, even by an exception.
    OwnerHook(HWND owner, SUBCLASSPROC proc, DWORD_PTR data) : owner_(owner), proc_(proc) {
        SetWindowSubclass(owner_, proc_, 0, data);
    }
    ~OwnerHook() { RemoveWindowSubclass(owner_, proc_, 0); }
    OwnerHook(const OwnerHook&) = delete;
    OwnerHook& operator=(const OwnerHook&) = delete;

private:
    HWND owner_;
    SUBCLASSPROC proc_;
};

// Pixels of this colour in an item image are skipped by TransparentBlt, letting the menu
// background show through.
constexpr COLORREF kTransparentColor = RGB(0, 128, 0);

int CheckAreaWidth() { return GetSystemMetrics(SM_CXMENUCHECK); }

SIZE ImageSize(HBITMAP image) {
    BITMAP info{};
    if (!image || !GetObjectW(image, sizeof info, &info)) {
        return SIZE{0, 0};
    }
    // A top-down bitmap reports a negative height, so its absolute value is the drawn height.
    return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

// Space the image takes beside the text, margin included.
int ImageAreaWidth(HBITMAP image) {
    const SIZE size = ImageSize(image);
    // e.g. a 16-pixel-wide image takes 22 pixels; no image takes none.
    return size.cx > 0 ? size.cx + kTextMargin : 0;
}

void DrawImage(HDC dc, HBITMAP image, const RECT& item, bool rightToLeft) {
    const SIZE size = ImageSize(image);
    if (size.cx <= 0) {
        return;
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, image);
    // The image sits just past the check area, counted from the left edge in left-to-right layouts
    // and from the right edge otherwise.
    const int x = rightToLeft ? item.right - CheckAreaWidth() - size.cx : item.left + CheckAreaWidth();
    const int y = (item.top + item.bottom - size.cy) / 2;
    TransparentBlt(dc, x, y, size.cx, size.cy, source, 0, 0, size.cx, size.cy, kTransparentColor);
    SelectObject(source, old);
    DeleteDC(source);
}

// Mirrors x within [left, right) for right-to-left drawing.
int Mirror(int x, const RECT& area, bool rightToLeft) { return rightToLeft ? area.right - 1 - (x - area.left) : x; }

// A tick of three 1-pixel strokes, centred vertically in the check area.
void DrawTick(HDC dc, const RECT& item, COLORREF color, bool rightToLeft) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int x = item.left + kTickLeft;
    const int middle = (item.top + item.bottom) / 2;
    // Each stroke repeats the two-segment tick one pixel lower, giving a three-pixel-thick mark;
    // Mirror flips every x, e.g. with left 10 and right 110, x 13 becomes 106.
    for (int stroke = 0; stroke < kTickStrokes; ++stroke) {
        const int y = middle - 1 + stroke;
        MoveToEx(dc, Mirror(x, item, rightToLeft), y, nullptr);
        LineTo(dc, Mirror(x + 2, item, rightToLeft), y + 2);
        LineTo(dc, Mirror(x + 7, item, rightToLeft), y - 3);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

} // namespace

PopupMenu::PopupMenu(HWND owner, HFONT font) : owner_(owner), font_(font) {}

void PopupMenu::addItem(PopupMenuData item) { items_.push_back(std::move(item)); }

void PopupMenu::addSeparator() { items_.push_back(PopupMenuData::Separator()); }

void PopupMenu::clear() { items_.clear(); }

// Without a font given at construction, the stock GUI font is used for both measuring and drawing.
HFONT PopupMenu::font() const { return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Matches by address, so it only works while items_ is unchanged; adding or clearing items while a
// menu is open would move or drop the entries the menu refers to.
const PopupMenuData* PopupMenu::entryOf(ULONG_PTR itemData) const {
    for (const PopupMenuData& item : items_) {
        if (reinterpret_cast<ULONG_PTR>(&item) == itemData) {
            return &item;
        }
    }
    return nullptr;
}

// Separators and greyed entries never match, and among repeated command ids the first matching
// entry wins.
const PopupMenuData* PopupMenu::entryWithCommand(UINT commandId) const {
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const PopupMenuData& item) {
        return !item.isSeparator() && !item.greyed && item.commandId == commandId;
    });
    return found == items_.end() ? nullptr : &*found;
}

const PopupMenuData* PopupMenu::track(POINT screen) {
    // Nothing is shown for an empty list or a destroyed owner; the result is then null, as when
    // the menu is dismissed.
    if (items_.empty() || !IsWindow(owner_)) {
        return nullptr;
    }
    MenuHandle menu;
    if (!menu.get()) {
        return nullptr;
    }
    for (const PopupMenuData& item : items_) {
        if (item.isSeparator()) {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags = MF_OWNERDRAW | (item.greyed ? MF_GRAYED : 0) | (item.checked ? MF_CHECKED : 0);
        // The item's address travels as owner-draw item data; it is what entryOf looks for in
        // measureItem and drawItem.
        AppendMenuW(menu.get(), flags, item.commandId, reinterpret_cast<LPCWSTR>(&item));
        // The entry draws itself, but keeps its text for screen readers and keyboard search.
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<LPWSTR>(item.text.GetString());
        // Position count-1 is the item just appended; it is addressed by position because command
        // ids may repeat.
        SetMenuItemInfoW(menu.get(), static_cast<UINT>(GetMenuItemCount(menu.get()) - 1), TRUE, &info);
    }
    UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON;
    if (TextResourceLoader::IsRightToLeftLanguage()) {
        flags |= TPM_LAYOUTRTL;
    }
    // The hook must be in place before tracking, since the owner receives the measure and draw
    // messages during TrackPopupMenuEx.
    OwnerHook hook(owner_, &PopupMenu::OwnerProc, reinterpret_cast<DWORD_PTR>(this));
    const auto chosen = static_cast<UINT>(TrackPopupMenuEx(menu.get(), flags, screen.x, screen.y, owner_, nullptr));
    // With TPM_RETURNCMD the call returns the command id, or 0 on dismissal, so an entry whose
    // command id is 0 is never returned.
    return chosen ? entryWithCommand(chosen) : nullptr;
}

const PopupMenuData* PopupMenu::trackAtDialogUnits(POINT anchor, const DialogConversion& conversion) {
    // The anchor is in the owner's dialog units; it becomes client pixels, then screen pixels.
    POINT screen = conversion.dialogUnitsToPixels(anchor);
    ClientToScreen(owner_, &screen);
    return track(screen);
}

bool PopupMenu::measureItem(MEASUREITEMSTRUCT& measure) const {
    // Only items of this PopupMenu are measured; false lets OwnerProc pass the message on to the
    // owner's usual handling.
    const PopupMenuData* item = measure.CtlType == ODT_MENU ? entryOf(measure.itemData) : nullptr;
    if (!item) {
        return false;
    }
    HDC dc = GetDC(owner_);
    HGDIOBJ oldFont = SelectObject(dc, font());
    SIZE extent{};
    GetTextExtentPoint32W(dc, item->text, item->text.GetLength(), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, oldFont);
    ReleaseDC(owner_, dc);
    // Width is check area plus image area plus a margin on each side of the text plus the text,
    // e.g. 15 + 22 + 12 + 60 = 109; height is the tallest of font or text plus padding, image plus
    // 2, and the system check mark.
    measure.itemWidth = static_cast<UINT>(CheckAreaWidth() + ImageAreaWidth(item->image) + 2 * kTextMargin + extent.cx);
    measure.itemHeight =
        static_cast<UINT>(std::max<int>({metrics.tmHeight + kVerticalPadding, extent.cy + kVerticalPadding,
                                         ImageSize(item->image).cy + 2, GetSystemMetrics(SM_CYMENUCHECK)}));
    return true;
}

bool PopupMenu::drawItem(const DRAWITEMSTRUCT& draw) const {
    const PopupMenuData* item = draw.CtlType == ODT_MENU ? entryOf(draw.itemData) : nullptr;
    // An item of this menu returns true even when only focus changed, so nothing is drawn but the
    // message still counts as handled.
    if (!item || !(draw.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        return item != nullptr;
    }
    // An item is drawn greyed if it is greyed in items_ or if the menu's state says so.
    const bool greyed = item->greyed || (draw.itemState & (ODS_GRAYED | ODS_DISABLED));
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    const bool rightToLeft = TextResourceLoader::IsRightToLeftLanguage();
    const int textColor = greyed ? COLOR_GRAYTEXT : (selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    const int backColor = (selected && !greyed) ? COLOR_HIGHLIGHT : COLOR_MENU;

    HDC dc = draw.hDC;
    const RECT& area = draw.rcItem;
    FillRect(dc, &area, GetSysColorBrush(backColor));
    if (greyed && selected) {
        // A greyed entry under the cursor still shows where the cursor is.
        FrameRect(dc, &area, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    if (item->checked || (draw.itemState & ODS_CHECKED)) {
        DrawTick(dc, area, GetSysColor(textColor), rightToLeft);
    }
    DrawImage(dc, item->image, area, rightToLeft);
    RECT textArea = area;
    // Text starts after check area, image area and one margin, measured from the right edge in
    // right-to-left layouts.
    const int indent = CheckAreaWidth() + ImageAreaWidth(item->image) + kTextMargin;
    if (rightToLeft) {
        textArea.right -= indent;
    } else {
        textArea.left += indent;
    }
    HGDIOBJ oldFont = SelectObject(dc, font());
    const COLORREF oldText = SetTextColor(dc, GetSysColor(textColor));
    const COLORREF oldBack = SetBkColor(dc, GetSysColor(backColor));
    // Font, colours and background mode are restored afterwards because the DC belongs to the
    // menu.
    const int oldMode = SetBkMode(dc, OPAQUE);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (rightToLeft ? DT_RIGHT | DT_RTLREADING : DT_LEFT);
    DrawTextW(dc, item->text, item->text.GetLength(), &textArea, format);
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SelectObject(dc, oldFont);
    return true;
}

LRESULT CALLBACK PopupMenu::OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    const auto* menu = reinterpret_cast<const PopupMenu*>(self);
    // Messages for other controls or menus fall through to the owner's usual handling.
    if (msg == WM_MEASUREITEM && menu->measureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) {
        return TRUE;
    }
    if (msg == WM_DRAWITEM && menu->drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
        return TRUE;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}
