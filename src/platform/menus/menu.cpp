// Menus: items kept per handle, and the popup menu tracked in its own modal loop.
#include "../dialogs/modalrecords.h"
#include "../window/modalloop.h"
#include "../window/windowmanager.h"
#include "win32/user.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace platform::detail {

namespace {

// type holds MFT_ flags and state holds MFS_/MF_ flags. An item with a non-null subMenu is a popup
// item: its id is not used for command lookup, but its submenu is searched. For owner-drawn items,
// data is what the owner receives.
struct MenuItem {
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    HMENU subMenu = nullptr;
    std::wstring text;
    ULONG_PTR data = 0;
    HBITMAP bitmap = nullptr;
    UINT height = 0; // measured by the owner for owner-drawn items
    UINT width = 0;
};

struct Menu {
    std::vector<MenuItem> items;
    bool popup = true;
};

std::mutex& MenusMutex() {
    static std::mutex mutex;
    return mutex;
}

// An HMENU is the Menu pointer itself, and it is accepted only while it is in this set. This is
// how destroyed or unknown handles are rejected.
std::unordered_set<Menu*>& Menus() {
    static std::unordered_set<Menu*> menus;
    return menus;
}

// Only membership is checked under the mutex; the item vectors are read and changed after the lock
// is released.
Menu* FromMenu(HMENU handle) {
    auto* menu = reinterpret_cast<Menu*>(handle);
    std::lock_guard lock(MenusMutex());
    return Menus().count(menu) ? menu : nullptr;
}

// The new menu belongs to the caller until DestroyMenu, or until the destruction of a parent menu
// that holds it as a submenu.
HMENU NewMenu(bool popup) {
    auto* menu = new Menu;
    menu->popup = popup;
    std::lock_guard lock(MenusMutex());
    Menus().insert(menu);
    return reinterpret_cast<HMENU>(menu);
}

// Finds an item by command (searching sub-menus) or by position.
MenuItem* FindItem(HMENU handle, UINT item, bool byPosition, Menu** owner = nullptr) {
    // The search is depth-first and returns the first match. When owner is given, it receives the
    // menu that actually holds the item, which can be a submenu; callers use it to erase or insert
    // in the right vector.
    Menu* menu = FromMenu(handle);
    if (!menu) {
        return nullptr;
    }
    if (byPosition) {
        if (item >= menu->items.size()) {
            return nullptr;
        }
        if (owner) {
            *owner = menu;
        }
        return &menu->items[item];
    }
    for (MenuItem& candidate : menu->items) {
        if (!candidate.subMenu && candidate.id == item && !(candidate.type & MFT_SEPARATOR)) {
            if (owner) {
                *owner = menu;
            }
            return &candidate;
        }
        if (candidate.subMenu) {
            if (MenuItem* found = FindItem(candidate.subMenu, item, false, owner)) {
                return found;
            }
        }
    }
    return nullptr;
}

// A separator ignores every other flag. For owner-drawn items the text argument is stored as item
// data, and for bitmap items it is stored as the bitmap handle.
MenuItem ItemFromFlags(UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text) {
    MenuItem item;
    if (flags & MF_SEPARATOR) {
        item.type = MFT_SEPARATOR;
        return item;
    }
    if (flags & MF_OWNERDRAW) {
        item.type = MFT_OWNERDRAW;
        item.data = reinterpret_cast<ULONG_PTR>(text);
    } else if (flags & MF_BITMAP) {
        item.type = MFT_BITMAP;
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<LPWSTR>(text));
    } else if (text) {
        item.text = text;
    }
    item.type |= flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY | MFT_RADIOCHECK);
    // Grayed and disabled both map to MFS_GRAYED, so later queries cannot tell which of the two
    // was requested.
    item.state = (flags & (MF_GRAYED | MF_DISABLED)) ? MFS_GRAYED : 0;
    item.state |= flags & (MF_CHECKED | MF_DEFAULT | MF_HILITE);
    if (flags & MF_POPUP) {
        item.subMenu = reinterpret_cast<HMENU>(idOrSubMenu);
    } else {
        item.id = static_cast<UINT>(idOrSubMenu);
    }
    return item;
}

bool Insert(HMENU handle, UINT position, bool byPosition, MenuItem item) {
    Menu* menu = FromMenu(handle);
    if (!menu) {
        return false;
    }
    if (byPosition) {
        // Positions past the end append; for example, position 10 in a three-item menu becomes
        // index 3.
        const size_t at = std::min<size_t>(position, menu->items.size());
        menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return true;
    }
    Menu* owner = nullptr;
    // By command, the new item goes before the found item, in whichever menu holds it. An unknown
    // command appends to the top-level menu.
    MenuItem* before = FindItem(handle, position, false, &owner);
    if (!before) {
        menu->items.push_back(std::move(item));
        return true;
    }
    // The index is taken from the pointer before insert, because insert may reallocate the vector
    // and leave before dangling.
    const auto at = before - owner->items.data();
    owner->items.insert(owner->items.begin() + at, std::move(item));
    return true;
}

bool Grayed(const MenuItem& item) { return (item.state & MFS_GRAYED) != 0; }

// ---- Tracking ----

constexpr int kItemHeight = 19;
constexpr int kSeparatorHeight = 9;
constexpr int kCharWidth = 7;
constexpr int kMenuMargin = 40;

// Per popup window. done ends the modal loop, chosen 0 means no command was chosen, and
// highlighted is -1 when no item is highlighted.
struct MenuWindowState : WindowState {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    UINT chosen = 0;
    bool done = false;
    int highlighted = -1;
};

// Per thread: the popup being tracked now. TrackPopupMenuEx saves the previous value and restores
// it when tracking ends.
struct Tracking {
    HWND window = nullptr;
};

Tracking& CurrentTracking() {
    thread_local Tracking tracking;
    return tracking;
}

// A history of tracked popups, each with the menu texts and the chosen command. It is guarded by
// MenusMutex.
std::vector<MenuRecord>& Records() {
    static std::vector<MenuRecord> records;
    return records;
}

// Items stack down from y = 2: separators are 9 high, owner-measured items use their height, and
// others are 19. For example, index 2 after a text item and a separator has top 2+19+9 = 30 and,
// if plain, bottom 49.
RECT ItemRect(const Menu* menu, size_t index, int width) {
    int y = 2;
    for (size_t i = 0; i < index; ++i) {
        const MenuItem& item = menu->items[i];
        y += (item.type & MFT_SEPARATOR) ? kSeparatorHeight
                                         : (item.height ? static_cast<int>(item.height) : kItemHeight);
    }
    const MenuItem& item = menu->items[index];
    const int height =
        (item.type & MFT_SEPARATOR) ? kSeparatorHeight : (item.height ? static_cast<int>(item.height) : kItemHeight);
    return RECT{2, y, width - 2, y + height};
}

// Maps the item's gray and check state, plus the highlight, to the ODS_ flags sent with
// WM_DRAWITEM.
UINT ItemState(const MenuItem& item, bool highlighted) {
    UINT state = 0;
    if (Grayed(item)) {
        state |= ODS_GRAYED | ODS_DISABLED;
    }
    if (item.state & MFS_CHECKED) {
        state |= ODS_CHECKED;
    }
    if (highlighted) {
        state |= ODS_SELECTED;
    }
    return state;
}

// Only owner-drawn items are painted, each through WM_DRAWITEM to the owner, with the menu handle
// passed in the hwndItem slot. Other items are not drawn here.
void PaintMenu(HWND hwnd, MenuWindowState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    Menu* menu = FromMenu(s->menu);
    RECT client;
    GetClientRect(hwnd, &client);
    for (size_t i = 0; menu && i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (!(item.type & MFT_OWNERDRAW)) {
            continue;
        }
        DRAWITEMSTRUCT dis{ODT_MENU,
                           0,
                           item.id,
                           ODA_DRAWENTIRE,
                           ItemState(item, static_cast<int>(i) == s->highlighted),
                           reinterpret_cast<HWND>(s->menu),
                           dc,
                           ItemRect(menu, i, client.right),
                           item.data};
        SendMessageW(s->owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    }
    EndPaint(hwnd, &ps);
}

// Tries at most n steps and skips separators. Adding n*k keeps the modulo non-negative: with 4
// items, none highlighted and step -1, the start is 0 and k=1 gives (0-1+4)%4 = 3, the last item.
// An empty menu, or one with only separators, changes nothing.
void MoveHighlight(HWND hwnd, MenuWindowState* s, int step) {
    Menu* menu = FromMenu(s->menu);
    const int n = menu ? static_cast<int>(menu->items.size()) : 0;
    for (int k = 1; k <= n; ++k) {
        const int i = ((s->highlighted < 0 ? (step > 0 ? -1 : 0) : s->highlighted) + step * k + n * k) % n;
        if (!(menu->items[static_cast<size_t>(i)].type & MFT_SEPARATOR)) {
            s->highlighted = i;
            InvalidateRect(hwnd, nullptr, TRUE);
            return;
        }
    }
}

// Closing is signalled by setting done, which the modal loop's predicate reads. Escape closes with
// chosen 0, and Return chooses the highlighted item unless it is grayed or opens a submenu.
LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    auto* s = w ? dynamic_cast<MenuWindowState*>(w->state.get()) : nullptr;
    if (!s) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_PAINT: PaintMenu(hwnd, s); return 0;
    case WM_KEYDOWN: {
        Menu* menu = FromMenu(s->menu);
        if (wParam == VK_ESCAPE) {
            s->done = true;
        } else if (wParam == VK_DOWN || wParam == VK_UP) {
            MoveHighlight(hwnd, s, wParam == VK_DOWN ? 1 : -1);
        } else if (wParam == VK_RETURN && menu && s->highlighted >= 0) {
            const MenuItem& item = menu->items[static_cast<size_t>(s->highlighted)];
            if (!Grayed(item) && !item.subMenu) {
                s->chosen = item.id;
                s->done = true;
            }
        }
        return 0;
    }
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void RegisterMenuClass() {
    static std::once_flag once;
    // Registered once per process; TrackPopupMenuEx creates its windows by this class name.
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.style = CS_SAVEBITS | CS_DBLCLKS;
        wc.lpfnWndProc = MenuWindowProc;
        wc.lpszClassName = L"#32768";
        RegisterClassW(&wc);
    });
}

// The owner receives a default height of 19 and a width of 0, and may change both. The results are
// kept on the item for ItemRect and MenuSize.
void Measure(HWND owner, Menu* menu) {
    for (MenuItem& item : menu->items) {
        if (!(item.type & MFT_OWNERDRAW)) {
            continue;
        }
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, item.id, 0, static_cast<UINT>(kItemHeight), item.data};
        SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        item.height = mis.itemHeight;
        item.width = mis.itemWidth;
    }
}

// Width is at least 100, or the widest item plus a 40 margin, with text estimated at 7 per
// character. For example, "Open" gives 4*7+40 = 68, so the width stays 100, and three plain items
// give a height of 4+57 = 61.
SIZE MenuSize(const Menu* menu) {
    int width = 100;
    int height = 4;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        const int textWidth = static_cast<int>(item.text.size()) * kCharWidth + kMenuMargin;
        width = std::max({width, textWidth, static_cast<int>(item.width) + kMenuMargin});
        height += ItemRect(menu, i, 0).bottom - ItemRect(menu, i, 0).top;
    }
    return SIZE{width, height};
}

// Depth-first: a submenu's texts follow its parent item's text, and separators are recorded as
// "-".
void CollectTexts(const Menu* menu, std::vector<std::wstring>& out) {
    for (const MenuItem& item : menu->items) {
        out.push_back((item.type & MFT_SEPARATOR) ? L"-" : item.text);
        if (Menu* sub = FromMenu(item.subMenu)) {
            CollectTexts(sub, out);
        }
    }
}

std::optional<UINT> FindByText(HMENU handle, const std::wstring& text) {
    Menu* menu = FromMenu(handle);
    if (!menu) {
        return std::nullopt;
    }
    // Both sides drop '&' and everything from the first tab, so "&Open\tCtrl+O" matches "Open".
    auto plain = [](std::wstring t) {
        std::erase(t, L'&');
        if (auto tab = t.find(L'\t'); tab != std::wstring::npos) {
            t.resize(tab);
        }
        return t;
    };
    for (const MenuItem& item : menu->items) {
        if (item.subMenu) {
            if (auto found = FindByText(item.subMenu, text)) {
                return found;
            }
        } else if (!(item.type & MFT_SEPARATOR) && plain(item.text) == plain(text)) {
            return item.id;
        }
    }
    return std::nullopt;
}

// Null when this thread is tracking nothing or the popup window no longer exists.
MenuWindowState* ActiveState() {
    HWND window = CurrentTracking().window;
    Window* w = FromHandle(window);
    return w ? dynamic_cast<MenuWindowState*>(w->state.get()) : nullptr;
}

} // namespace

std::vector<MenuRecord> MenuRecords() {
    std::lock_guard lock(MenusMutex());
    // Returns a copy, so the caller can read it without holding the lock.
    return Records();
}

void ClearMenuRecords() {
    std::lock_guard lock(MenusMutex());
    Records().clear();
}

HWND ActiveMenuWindow() { return ActiveState() ? CurrentTracking().window : nullptr; }

MenuChoice ChooseFromActiveMenu(UINT command) {
    MenuWindowState* s = ActiveState();
    if (!s) {
        return MenuChoice::NoMenu;
    }
    // Command 0 closes the menu without a choice and is what EndMenu uses. A nonzero command must
    // exist in the menu tree and must not be grayed.
    if (command != 0) {
        MenuItem* item = FindItem(s->menu, command, false);
        if (!item) {
            return MenuChoice::Unknown;
        }
        if (Grayed(*item)) {
            return MenuChoice::Disabled;
        }
    }
    s->chosen = command;
    s->done = true;
    return MenuChoice::Chosen;
}

std::optional<UINT> FindActiveMenuCommand(const std::wstring& text) {
    MenuWindowState* s = ActiveState();
    return s ? FindByText(s->menu, text) : std::nullopt;
}

} // namespace platform::detail

using namespace platform::detail;

HMENU CreatePopupMenu() { return NewMenu(true); }
HMENU CreateMenu() { return NewMenu(false); }

BOOL IsMenu(HMENU menu) { return FromMenu(menu) != nullptr; }

BOOL DestroyMenu(HMENU handle) {
    Menu* menu = FromMenu(handle);
    if (!menu) {
        return FALSE;
    }
    {
        // The menu leaves the set before its submenus are destroyed, so reaching it again through
        // an item fails at FromMenu instead of deleting it twice.
        std::lock_guard lock(MenusMutex());
        Menus().erase(menu);
    }
    for (const MenuItem& item : menu->items) {
        if (item.subMenu) {
            DestroyMenu(item.subMenu);
        }
    }
    delete menu;
    return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR item) {
    Menu* m = FromMenu(menu);
    if (!m) {
        return FALSE;
    }
    m->items.push_back(ItemFromFlags(flags, idOrSubMenu, item));
    return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR item) {
    return Insert(menu, position, (flags & MF_BYPOSITION) != 0, ItemFromFlags(flags, idOrSubMenu, item));
}

BOOL InsertMenuItemW(HMENU menu, UINT position, BOOL byPosition, LPCMENUITEMINFOW info) {
    if (!info || info->cbSize < sizeof(MENUITEMINFOW)) {
        return FALSE;
    }
    MenuItem item;
    // Only the fields selected by fMask are taken. Text is ignored for owner-drawn, separator and
    // bitmap types, whose dwTypeData is not a string.
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) {
        item.type = info->fType;
    }
    if (info->fMask & MIIM_STATE) {
        item.state = info->fState;
    }
    if (info->fMask & MIIM_ID) {
        item.id = info->wID;
    }
    if (info->fMask & MIIM_SUBMENU) {
        item.subMenu = info->hSubMenu;
    }
    if (info->fMask & MIIM_DATA) {
        item.data = info->dwItemData;
    }
    if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && info->dwTypeData &&
        !(item.type & (MFT_OWNERDRAW | MFT_SEPARATOR | MFT_BITMAP))) {
        item.text = info->dwTypeData;
    }
    if (info->fMask & MIIM_BITMAP) {
        item.bitmap = info->hbmpItem;
    }
    return Insert(menu, position, byPosition != FALSE, std::move(item));
}

BOOL GetMenuItemInfoW(HMENU menu, UINT position, BOOL byPosition, LPMENUITEMINFOW info) {
    MenuItem* item = FindItem(menu, position, byPosition != FALSE);
    if (!item || !info) {
        return FALSE;
    }
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) {
        info->fType = item->type;
    }
    if (info->fMask & MIIM_STATE) {
        info->fState = item->state;
    }
    if (info->fMask & MIIM_ID) {
        info->wID = item->id;
    }
    if (info->fMask & MIIM_SUBMENU) {
        info->hSubMenu = item->subMenu;
    }
    if (info->fMask & MIIM_DATA) {
        info->dwItemData = item->data;
    }
    // Text is cut to cch-1 characters plus a terminator, but cch is then set to the full length.
    // For example, "Save" with cch 3 gives "Sa" and cch 4; a call with cch 0 only reports the
    // length.
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        if (info->dwTypeData && info->cch > 0) {
            const size_t n = std::min<size_t>(item->text.size(), info->cch - 1);
            std::copy_n(item->text.data(), n, info->dwTypeData);
            info->dwTypeData[n] = L'\0';
        }
        info->cch = static_cast<UINT>(item->text.size());
    }
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT position, BOOL byPosition, LPCMENUITEMINFOW info) {
    MenuItem* item = FindItem(menu, position, byPosition != FALSE);
    if (!item || !info) {
        return FALSE;
    }
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) {
        item->type = info->fType;
    }
    if (info->fMask & MIIM_STATE) {
        item->state = info->fState;
    }
    if (info->fMask & MIIM_ID) {
        item->id = info->wID;
    }
    if (info->fMask & MIIM_SUBMENU) {
        item->subMenu = info->hSubMenu;
    }
    if (info->fMask & MIIM_DATA) {
        item->data = info->dwItemData;
    }
    if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && info->dwTypeData) {
        item->text = info->dwTypeData;
    }
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    Menu* owner = nullptr;
    MenuItem* item = FindItem(menu, position, (flags & MF_BYPOSITION) != 0, &owner);
    if (!item) {
        return FALSE;
    }
    // Unlike RemoveMenu, this also destroys the item's submenu.
    if (item->subMenu) {
        DestroyMenu(item->subMenu);
    }
    owner->items.erase(owner->items.begin() + (item - owner->items.data()));
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    Menu* owner = nullptr;
    MenuItem* item = FindItem(menu, position, (flags & MF_BYPOSITION) != 0, &owner);
    if (!item) {
        return FALSE;
    }
    // The submenu handle, if any, stays alive and remains the caller's to destroy.
    owner->items.erase(owner->items.begin() + (item - owner->items.data()));
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = FromMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuItem* item = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), true);
    // Returns -1 for popup items and for positions out of range.
    return item && !item->subMenu ? item->id : static_cast<UINT>(-1);
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuItem* item = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), true);
    return item ? item->subMenu : nullptr;
}

UINT GetMenuState(HMENU menu, UINT position, UINT flags) {
    MenuItem* item = FindItem(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!item) {
        return static_cast<UINT>(-1);
    }
    UINT state = item->state | (item->type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP));
    if (Menu* sub = FromMenu(item->subMenu)) {
        // For a popup item with a live submenu, the result is MF_POPUP, the low byte of the state,
        // and the submenu's item count shifted left by 8; for example, 3 items give 0x300 in that
        // part.
        state = MF_POPUP | (item->state & 0xFF) | (static_cast<UINT>(sub->items.size()) << 8);
    }
    return state;
}

int GetMenuStringW(HMENU menu, UINT position, LPWSTR buffer, int maxCount, UINT flags) {
    MenuItem* item = FindItem(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!item) {
        return 0;
    }
    // With no buffer or a non-positive count, only the full text length is returned.
    if (!buffer || maxCount <= 0) {
        return static_cast<int>(item->text.size());
    }
    const size_t n = std::min<size_t>(item->text.size(), static_cast<size_t>(maxCount - 1));
    std::copy_n(item->text.data(), n, buffer);
    buffer[n] = L'\0';
    return static_cast<int>(n);
}

DWORD CheckMenuItem(HMENU menu, UINT position, UINT check) {
    MenuItem* item = FindItem(menu, position, (check & MF_BYPOSITION) != 0);
    if (!item) {
        return static_cast<DWORD>(-1);
    }
    const DWORD old = item->state & MF_CHECKED;
    // Only the MF_CHECKED bit changes; the return value is the previous checked bit.
    item->state = (item->state & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT position, UINT enable) {
    MenuItem* item = FindItem(menu, position, (enable & MF_BYPOSITION) != 0);
    if (!item) {
        return -1;
    }
    const UINT old = item->state & MFS_GRAYED;
    // The gray and disabled bits are replaced by those given in enable, and the previous ones are
    // returned.
    item->state = (item->state & ~static_cast<UINT>(MFS_GRAYED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(old);
}

BOOL TrackPopupMenuEx(HMENU handle, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
    Menu* menu = FromMenu(handle);
    // Only one popup is tracked per thread; the call fails while another is active.
    if (!menu || !IsWindow(owner) || ActiveMenuWindow()) {
        return FALSE;
    }
    RegisterMenuClass();
    const bool notify = !(flags & TPM_NONOTIFY);
    if (notify) {
        SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
        SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), MAKELPARAM(0, FALSE));
    }
    // Checked again because the owner's WM_INITMENUPOPUP handler may have destroyed the menu.
    if (!(menu = FromMenu(handle))) {
        return FALSE;
    }
    Measure(owner, menu);
    const SIZE size = MenuSize(menu);
    // For x = 500 and width 120, TPM_RIGHTALIGN gives left 380 and TPM_CENTERALIGN gives 440.
    int left = x;
    if (flags & TPM_RIGHTALIGN) {
        left -= size.cx;
    } else if (flags & TPM_CENTERALIGN) {
        left -= size.cx / 2;
    }
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"#32768", L"",
                                  WS_POPUP | WS_BORDER, left, y, size.cx, size.cy, owner, nullptr, nullptr, nullptr);
    if (!window) {
        return FALSE;
    }
    auto state = std::make_unique<MenuWindowState>();
    state->menu = handle;
    state->owner = owner;
    MenuWindowState* s = state.get();
    // The window now owns the state; s stays valid only while the window exists.
    FromHandle(window)->state = std::move(state);
    Tracking& tracking = CurrentTracking();
    const Tracking saved = tracking;
    tracking.window = window;
    // From here on, every exit restores the previous tracking and destroys the popup window.
    struct End {
        Tracking& tracking;
        Tracking saved;
        HWND window;
        ~End() {
            tracking = saved;
            DestroyWindow(window);
        }
    } end{tracking, saved, window};
    ShowWindow(window, SW_SHOWNA);
    // The loop ends when an item is chosen, Escape is pressed, ChooseFromActiveMenu runs, or the
    // window is destroyed elsewhere.
    ModalLoop::run(nullptr, MSGF_MENU, [&] { return !IsWindow(window) || s->done; });
    // If the window was destroyed, s is gone and the result is 0.
    const UINT chosen = IsWindow(window) ? s->chosen : 0;
    platform::MenuRecord record;
    if (Menu* m = FromMenu(handle)) {
        CollectTexts(m, record.items);
    }
    record.chosen = chosen;
    {
        std::lock_guard lock(MenusMutex());
        Records().push_back(record);
    }
    if (notify && IsWindow(owner)) {
        SendMessageW(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(handle), 0);
        SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    if (flags & TPM_RETURNCMD) {
        // With TPM_RETURNCMD the command id is returned and WM_COMMAND is not posted.
        return static_cast<BOOL>(chosen);
    }
    if (chosen && notify && IsWindow(owner)) {
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    }
    return chosen != 0;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() { return ChooseFromActiveMenu(0) == MenuChoice::Chosen; }
