// The window and message functions of the API, over the window manager.
#include "../window/messagequeue.h"
#include "../window/modalloop.h"
#include "../window/windowmanager.h"
#include "platform/detail/paint.h"
#include "win32/commctrl.h"
#include "win32/kernel.h"
#include "win32/user.h"

#include <algorithm>
#include <cstring>

namespace platform::detail {
// The graphics side supplies these; until it is linked, painting hands out no DC.
HDC AcquirePaintDC(HWND hwnd, int clientWidth, int clientHeight) __attribute__((weak));
// Being weak, each symbol's address is null when no definition is linked. That is why PaintDC and
// ReleaseDCToGraphics test the address before calling.
void ReleasePaintDC(HWND hwnd, HDC dc) __attribute__((weak));
} // namespace platform::detail

using platform::detail::FromHandle;
using platform::detail::MessageQueue;
using platform::detail::Window;
using platform::detail::WindowClass;
using platform::detail::WindowManager;

namespace {

// All window state lives in the one process-wide WindowManager, and every API function below
// reaches it through this accessor.
WindowManager& Wm() { return WindowManager::instance(); }

// Copies at most maxCount - 1 characters plus a terminator and returns the count without the
// terminator. "Hello" into 4 slots gives "Hel" and returns 3. A null buffer or a non-positive size
// writes nothing.
int CopyText(const std::wstring& text, LPWSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) {
        return 0;
    }
    const int n = std::min(static_cast<int>(text.size()), maxCount - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = L'\0';
    return n;
}

// An integer atom becomes "#" followed by its decimal value. MAKEINTATOM(5) and the string "#5"
// therefore name the same property.
std::wstring PropertyKey(LPCWSTR name) {
    if (IS_INTRESOURCE(name)) {
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    }
    return name;
}

// The DC is sized to the window's client area. It is null for a dead handle and when no graphics
// side is linked.
HDC PaintDC(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || !platform::detail::AcquirePaintDC) {
        return nullptr;
    }
    const RECT client = Wm().clientRect(w);
    return platform::detail::AcquirePaintDC(hwnd, client.right, client.bottom);
}

void ReleaseDCToGraphics(HWND hwnd, HDC dc) {
    if (dc && platform::detail::ReleasePaintDC) {
        platform::detail::ReleasePaintDC(hwnd, dc);
    }
}

} // namespace

// ---- Classes ----

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
    // Classes can be registered only by string name; an integer-atom name is refused with atom 0.
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName)) {
        return 0;
    }
    WindowClass c;
    c.name = wc->lpszClassName;
    c.proc = wc->lpfnWndProc;
    c.style = wc->style;
    c.classExtra = wc->cbClsExtra;
    c.windowExtra = wc->cbWndExtra;
    c.instance = wc->hInstance;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    // registerClass returns null for an empty name, a missing procedure or a name already in use
    // (compared case-insensitively). Each of these yields atom 0.
    const WindowClass* registered = Wm().registerClass(c);
    return registered ? registered->atom : 0;
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc) {
        return 0;
    }
    // Converts to the extended form and hands it on. The icon and menu name are carried across,
    // but RegisterClassExW keeps neither.
    WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                   wc->cbWndExtra,      wc->hInstance,    wc->hIcon,         wc->hCursor,
                   wc->hbrBackground,   wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassExW(&ex);
}

// The instance is ignored, so a class name is unique across the whole process.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) { return Wm().unregisterClass(className); }

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* wc) {
    // The instance is ignored here too. The lpszClassName handed back points into the registered
    // class and stays valid only while the class is registered.
    const WindowClass* c = Wm().findClass(className);
    if (!c || !wc) {
        return FALSE;
    }
    *wc =
        WNDCLASSEXW{sizeof(WNDCLASSEXW), c->style,      c->proc, c->classExtra,   c->windowExtra, c->instance, nullptr,
                    c->cursor,           c->background, nullptr, c->name.c_str(), nullptr};
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount) {
    Window* w = FromHandle(hwnd);
    // Reports the name of the class the window was created from, truncated as in CopyText.
    return w ? CopyText(w->windowClass->name, buffer, maxCount) : 0;
}

// ---- Windows ----

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    // The RECT carries x, y, width and height, not right and bottom. WindowManager::create reads
    // its last two fields as a size.
    return Wm().create(exStyle, className, windowName, style, RECT{x, y, width, height}, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) { return Wm().destroy(hwnd); }
BOOL IsWindow(HWND hwnd) { return Wm().isLive(hwnd); }
BOOL ShowWindow(HWND hwnd, int command) { return Wm().show(hwnd, command); }
BOOL IsWindowVisible(HWND hwnd) { return Wm().isVisible(hwnd); }
// Any nonzero BOOL enables. The result is whether the window was disabled before the call.
BOOL EnableWindow(HWND hwnd, BOOL enable) { return Wm().enable(hwnd, enable != FALSE); }
BOOL IsWindowEnabled(HWND hwnd) { return Wm().isEnabled(hwnd); }

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // MoveWindow never changes the z-order or activation. A FALSE repaint adds SWP_NOREDRAW, so
    // nothing is invalidated.
    return Wm().setPosition(hwnd, nullptr, x, y, width, height,
                            SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return Wm().setPosition(hwnd, insertAfter, x, y, cx, cy, flags);
}

// Only the z-order can change here. setPosition reorders child windows only, so for a top-level
// window this just sends WM_WINDOWPOSCHANGED and invalidates.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = FromHandle(hwnd);
    if (!w || !rect) {
        return FALSE;
    }
    // The stored rect is in the parent's client coordinates. The screen rect keeps its size and
    // takes the origin computed through every ancestor.
    const POINT origin = Wm().windowOriginOnScreen(w);
    *rect =
        RECT{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left), origin.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = FromHandle(hwnd);
    if (!w || !rect) {
        return FALSE;
    }
    *rect = Wm().clientRect(w);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = FromHandle(hwnd);
    if (!w || !point) {
        return FALSE;
    }
    // The client origin is the window origin pushed in by the frame insets. A point (0, 0) in a
    // captioned, thick-framed top-level window at (100, 100) becomes (104, 122).
    const POINT origin = Wm().clientOriginOnScreen(w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = FromHandle(hwnd);
    if (!w || !point) {
        return FALSE;
    }
    const POINT origin = Wm().clientOriginOnScreen(w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// A null or dead handle stands for the screen, with origin (0, 0). Mapping from a client at (110,
// 130) to one at (100, 100) adds (10, 30) to each point.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT origin{0, 0};
    POINT target{0, 0};
    if (Window* w = FromHandle(from)) {
        origin = Wm().clientOriginOnScreen(w);
    }
    if (Window* w = FromHandle(to)) {
        target = Wm().clientOriginOnScreen(w);
    }
    const int dx = origin.x - target.x;
    const int dy = origin.y - target.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Returns the offsets packed with dx in the low word and dy in the high word, each truncated
    // to 16 bits.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Grows a client rectangle by the frame insets; the menu flag is ignored. With WS_CAPTION |
// WS_THICKFRAME, {0, 0, 400, 300} becomes {-4, -22, 404, 304}.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect) {
        return FALSE;
    }
    const RECT insets = platform::detail::FrameInsets(style, exStyle);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

namespace {

// Children are stored topmost first, so the first visible child containing the point wins, and the
// search recurses into it. Only the child's own WS_VISIBLE bit is tested, and the handle must name
// a live window.
HWND DeepestAt(HWND hwnd, POINT screen) {
    Window* w = FromHandle(hwnd);
    for (Window* child : w->children) {
        RECT r;
        GetWindowRect(child->handle(), &r);
        if ((child->style & WS_VISIBLE) && PtInRect(&r, screen)) {
            return DeepestAt(child->handle(), screen);
        }
    }
    return hwnd;
}

} // namespace

HWND WindowFromPoint(POINT point) {
    auto tops = Wm().topLevelWindows();
    // topLevelWindows lists this thread's windows oldest first. Walking it backwards tests the
    // newest window first, treating it as topmost.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        RECT r;
        GetWindowRect(*it, &r);
        if (IsWindowVisible(*it) && PtInRect(&r, point)) {
            return DeepestAt(*it, point);
        }
    }
    return nullptr;
}

// ---- Text ----

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    // The text goes through WM_SETTEXT, so the window procedure decides what is stored. A null
    // text is sent as an empty string.
    return IsWindow(hwnd) && SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L""));
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
    if (!IsWindow(hwnd) || !buffer || maxCount <= 0) {
        return 0;
    }
    // The buffer is terminated first, so a procedure that writes nothing still leaves an empty
    // string.
    buffer[0] = L'\0';
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

// A dead handle yields 0, because send returns 0 for handles not in the live set.
int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

// ---- Relations ----

HWND GetParent(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return nullptr;
    }
    // A child reports its parent. A top-level window reports its owner, so an owned pop-up answers
    // with the window that owns it.
    if (w->style & WS_CHILD) {
        return w->parent ? w->parent->handle() : nullptr;
    }
    return w->owner ? w->owner->handle() : nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
    Window* w = FromHandle(child);
    Window* p = FromHandle(newParent);
    if (!w || (newParent && !p)) {
        return nullptr;
    }
    // The old parent is returned. The window joins the end of the new parent's children, the
    // bottom of the z-order and last in tab order. Attaching sets WS_CHILD and clears WS_POPUP,
    // and detaching only clears WS_CHILD.
    HWND old = w->parent ? w->parent->handle() : nullptr;
    if (w->parent) {
        std::erase(w->parent->children, w);
    }
    w->parent = p;
    if (p) {
        p->children.push_back(w);
        w->style = (w->style & ~WS_POPUP) | WS_CHILD;
    } else {
        w->style &= ~WS_CHILD;
    }
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return nullptr;
    }
    if (relation == GW_CHILD) {
        // The front of the child list is the topmost child.
        return w->children.empty() ? nullptr : w->children.front()->handle();
    }
    if (relation == GW_OWNER) {
        return w->owner ? w->owner->handle() : nullptr;
    }
    // Siblings of a child come from its parent's list. Top-level windows use this thread's
    // windows, ordered newest first.
    if (w->parent) {
        const auto& siblings = w->parent->children;
        auto it = std::find(siblings.begin(), siblings.end(), w);
        switch (relation) {
        case GW_HWNDFIRST: return siblings.front()->handle();
        case GW_HWNDLAST: return siblings.back()->handle();
        case GW_HWNDNEXT: return (it + 1) < siblings.end() ? (*(it + 1))->handle() : nullptr;
        case GW_HWNDPREV: return it > siblings.begin() ? (*(it - 1))->handle() : nullptr;
        default: return nullptr;
        }
    }
    auto tops = Wm().topLevelWindows();
    std::reverse(tops.begin(), tops.end()); // the newest top-level window is on top
    auto it = std::find(tops.begin(), tops.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return tops.front();
    case GW_HWNDLAST: return tops.back();
    case GW_HWNDNEXT: return (it + 1) < tops.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it > tops.begin() ? *(it - 1) : nullptr;
    default: return nullptr;
    }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return nullptr;
    }
    // GA_PARENT returns only the immediate parent. Every other flag climbs to the top-level
    // ancestor, and GA_ROOTOWNER then also follows the owner chain to its end.
    if (flags == GA_PARENT) {
        return w->parent ? w->parent->handle() : nullptr;
    }
    while (w->parent) {
        w = w->parent;
    }
    if (flags == GA_ROOTOWNER) {
        while (w->owner) {
            w = w->owner;
        }
    }
    return w->handle();
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = FromHandle(parent);
    // Walks up the parent chain, so any descendant at any depth counts. A window is not its own
    // child, and a null or dead parent gives FALSE.
    for (Window* w = FromHandle(hwnd); w && p; w = w->parent) {
        if (w->parent == p) {
            return TRUE;
        }
    }
    return FALSE;
}

namespace {

// Handles are copied first because the callback may create or destroy windows, which changes the
// child vector. Each one is re-checked before use. The walk is depth-first and topmost first, and
// a FALSE from the callback stops the whole walk.
bool EnumDescendants(Window* w, WNDENUMPROC callback, LPARAM lParam) {
    std::vector<HWND> children;
    for (Window* c : w->children) {
        children.push_back(c->handle());
    }
    for (HWND child : children) {
        Window* c = FromHandle(child);
        if (!c) {
            continue;
        }
        if (!callback(child, lParam) || !EnumDescendants(c, callback, lParam)) {
            return false;
        }
    }
    return true;
}

} // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    Window* w = FromHandle(parent);
    if (!w || !callback) {
        return FALSE;
    }
    // Returns TRUE even when the callback stopped the walk early.
    EnumDescendants(w, callback, lParam);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = FromHandle(dialog);
    if (!w) {
        return nullptr;
    }
    // Only direct children are searched. The first match in z-order wins, with ids compared after
    // truncation to int.
    for (Window* c : w->children) {
        if (static_cast<int>(c->id) == id) {
            return c->handle();
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w ? static_cast<int>(w->id) : 0;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return 0;
    }
    if (processId) {
        *processId = GetCurrentProcessId();
    }
    // The thread id is the one recorded when the window was created. The process id is always the
    // current process.
    return w->threadId;
}

// ---- Window data ----

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return 0;
    }
    // Named indices are handled first. Any other index is a byte offset into the window's extra
    // bytes and must leave room for a whole LONG_PTR. With 24 extra bytes and an 8-byte LONG_PTR,
    // offsets 0 to 16 are valid.
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: break;
    }
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
        return 0;
    }
    LONG_PTR value;
    // memcpy is used because the offset need not be aligned for a LONG_PTR.
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return 0;
    }
    // The old value is read before any change, so every successful set returns what was there
    // before.
    const LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(value); return old;
    case GWLP_USERDATA: w->userData = value; return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
        // Only show and hide change WS_VISIBLE. Setting a style without that bit on a visible
        // window keeps it visible, and setting it on a hidden one leaves it hidden.
        const DWORD keepVisible = index == GWL_STYLE ? (w->style & WS_VISIBLE) : 0;
        const DWORD newValue =
            index == GWL_STYLE ? ((static_cast<DWORD>(value) & ~WS_VISIBLE) | keepVisible) : static_cast<DWORD>(value);
        field = newValue;
        return old;
    }
    case GWLP_HWNDPARENT: {
        // This index sets the owner, not the parent. A null or dead handle clears the owner.
        Window* owner = FromHandle(reinterpret_cast<HWND>(value));
        w->owner = owner;
        return old;
    }
    default: break;
    }
    // An out-of-range offset writes nothing and returns 0.
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
        return 0;
    }
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    // Styles are zero-extended through DWORD so a high bit does not sign-extend into the LONG_PTR.
    // Other indices keep the sign of the LONG.
    return static_cast<LONG>(SetWindowLongPtrW(
        hwnd, index,
        static_cast<LONG_PTR>(index == GWL_STYLE || index == GWL_EXSTYLE ? static_cast<DWORD>(value) : value)));
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
    Window* w = FromHandle(hwnd);
    if (!w || !name) {
        return FALSE;
    }
    const std::wstring key = PropertyKey(name);
    // Properties are a linear list with names compared exactly, so case matters. Setting an
    // existing name replaces its handle rather than adding a second entry.
    for (auto& [k, v] : w->properties) {
        if (k == key) {
            v = data;
            return TRUE;
        }
    }
    w->properties.emplace_back(key, data);
    return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
    Window* w = FromHandle(hwnd);
    if (!w || !name) {
        return nullptr;
    }
    const std::wstring key = PropertyKey(name);
    for (auto& [k, v] : w->properties) {
        if (k == key) {
            return v;
        }
    }
    return nullptr;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
    Window* w = FromHandle(hwnd);
    if (!w || !name) {
        return nullptr;
    }
    const std::wstring key = PropertyKey(name);
    for (auto it = w->properties.begin(); it != w->properties.end(); ++it) {
        if (it->first == key) {
            HANDLE data = it->second;
            // The stored handle goes back to the caller. The list holds no ownership of what the
            // handle refers to.
            w->properties.erase(it);
            return data;
        }
    }
    return nullptr;
}

// ---- Messages ----

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null procedure yields 0 instead of a call.
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return Wm().send(hwnd, msg, wParam, lParam); }

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const MSG m{hwnd, msg, wParam, lParam, 0, {}};
    // A null window posts a thread message to the calling thread's own queue.
    if (!hwnd) {
        MessageQueue::current().post(m);
        return TRUE;
    }
    // The message goes to the queue of the thread that created the window. A dead window, or a
    // postTo that fails, gives FALSE.
    const auto thread = Wm().threadOf(hwnd);
    return thread && MessageQueue::postTo(*thread, m);
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    *msg = platform::detail::ModalLoop::next(hwnd, filterMin, filterMax, "GetMessageW");
    return msg->message != WM_QUIT;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    // Only PM_REMOVE is honoured: with it the message leaves the queue, and without it the message
    // stays.
    auto m = MessageQueue::current().take(hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
    if (!m) {
        return FALSE;
    }
    *msg = *m;
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) {
        return FALSE;
    }
    // Only Enter, Escape, Backspace, Tab, Space, letters and digits produce characters. Letters
    // are lowercase unless Shift is down, so 'A' becomes 'a'. Digits ignore Shift. The WM_CHAR is
    // posted, so it arrives after the key-down is dispatched.
    const auto vk = static_cast<UINT>(msg->wParam);
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    wchar_t ch = 0;
    if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB || vk == VK_SPACE) {
        ch = static_cast<wchar_t>(vk);
    } else if (vk >= 'A' && vk <= 'Z') {
        ch = static_cast<wchar_t>(shift ? vk : vk + ('a' - 'A'));
    } else if (vk >= '0' && vk <= '9') {
        ch = static_cast<wchar_t>(vk);
    }
    if (!ch) {
        return FALSE;
    }
    return PostMessageW(msg->hwnd, WM_CHAR, static_cast<WPARAM>(ch), msg->lParam);
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) {
        return 0;
    }
    // A WM_TIMER carrying a callback in lParam calls that callback instead of the window
    // procedure, with the message time as the fourth argument.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    const LRESULT result = SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A procedure that never validates would be asked to paint forever.
        if (Window* w = FromHandle(msg->hwnd)) {
            w->needsPaint = false;
            w->needsErase = false;
        }
    }
    return result;
}

void PostQuitMessage(int exitCode) { MessageQueue::current().postQuit(exitCode); }

// ---- Painting ----

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL erase) {
    // A null window invalidates all of this thread's top-level windows and their descendants. The
    // rectangle is ignored everywhere, so the whole window is always dirtied.
    if (!hwnd) {
        for (HWND top : Wm().topLevelWindows()) {
            Wm().invalidate(top, erase, true);
        }
        return TRUE;
    }
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    Wm().invalidate(hwnd, erase != FALSE, false);
    return TRUE;
}

// The rectangle is ignored, so the whole window becomes valid and any pending erase is dropped.
BOOL ValidateRect(HWND hwnd, const RECT*) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return FALSE;
    }
    w->needsPaint = false;
    w->needsErase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return FALSE;
    }
    if (rect) {
        *rect = w->needsPaint ? Wm().clientRect(w) : RECT{};
    }
    return w->needsPaint;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return FALSE;
    }
    // Paints synchronously, through the normal dispatch, only when a paint is pending and the
    // window and all its ancestors are visible.
    if (w->needsPaint && IsWindowVisible(hwnd)) {
        const MSG paint{hwnd, WM_PAINT, 0, 0, 0, {}};
        DispatchMessageW(&paint);
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT*, HRGN, UINT flags) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    // The steps run as invalidate, then validate, then update. So RDW_INVALIDATE | RDW_VALIDATE
    // leaves the window valid, and RDW_UPDATENOW then paints nothing.
    if (flags & RDW_INVALIDATE) {
        Wm().invalidate(hwnd, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
    }
    if (flags & RDW_VALIDATE) {
        ValidateRect(hwnd, nullptr);
    }
    if (flags & RDW_UPDATENOW) {
        UpdateWindow(hwnd);
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = FromHandle(hwnd);
    if (!w || !paint) {
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    // The erase flag is read before the flags are cleared. Clearing them before WM_ERASEBKGND
    // keeps any invalidation made during painting for the next pass.
    const bool erase = w->needsErase;
    w->needsPaint = false;
    w->needsErase = false;
    paint->hdc = PaintDC(hwnd);
    paint->rcPaint = Wm().clientRect(w);
    if (erase) {
        // fErase stays set when WM_ERASEBKGND returned 0, meaning the background still needs
        // erasing. The DC may be null when no graphics side is linked.
        paint->fErase = !SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
    }
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint) {
        // EndPaint only gives the DC back; the paint flags were already cleared in BeginPaint.
        ReleaseDCToGraphics(hwnd, paint->hdc);
    }
    return TRUE;
}

HDC GetDC(HWND hwnd) { return PaintDC(hwnd); }

int ReleaseDC(HWND hwnd, HDC dc) {
    ReleaseDCToGraphics(hwnd, dc);
    // Always reports 1, whether or not a DC was released.
    return 1;
}

// ---- Focus and activation ----

HWND SetFocus(HWND hwnd) { return Wm().setFocus(hwnd); }
HWND GetFocus() { return Wm().focus(); }
HWND SetActiveWindow(HWND hwnd) { return Wm().setActive(hwnd); }
HWND GetActiveWindow() { return Wm().active(); }

BOOL SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    // The foreground window is simply this thread's active window, so the root of the given window
    // is activated.
    Wm().setActive(GetAncestor(hwnd, GA_ROOT));
    return TRUE;
}

HWND GetForegroundWindow() { return Wm().active(); }

HWND SetCapture(HWND hwnd) {
    HWND old = Wm().capture();
    // Capture is only recorded, with no message to the previous holder and no check that the
    // handle is live.
    Wm().setCapture(hwnd);
    return old;
}

BOOL ReleaseCapture() {
    HWND old = Wm().capture();
    Wm().setCapture(nullptr);
    if (old) {
        // The holder is told after capture is already cleared, so GetCapture inside its handler
        // returns null.
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() { return Wm().capture(); }

// ---- Timers ----

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    // A null window makes a thread timer. The timer lives on the calling thread's queue, even for
    // a window created by another thread.
    if (hwnd && !IsWindow(hwnd)) {
        return 0;
    }
    return MessageQueue::current().setTimer(hwnd, id, elapseMs, proc);
}

// Looks only in the calling thread's queue, so a timer set from another thread is not found.
BOOL KillTimer(HWND hwnd, UINT_PTR id) { return MessageQueue::current().killTimer(hwnd, id); }
