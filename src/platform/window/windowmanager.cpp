/*
 * Keeps the process-wide registry of window classes and live windows, where an HWND is the address
 * of its Window and counts only while it sits in the live set. create builds a Window, links it
 * under its parent and sends the creation messages. destroy sends WM_DESTROY and WM_NCDESTROY
 * depth-first and parks each Window in a per-thread graveyard, freed only once no window procedure
 * is running on that thread. send runs procedures on the thread that created the window and
 * forwards other calls through MessageQueue. Focus, activation, capture and dispatch depth are per
 * thread, and geometry maps parent-client rectangles to the screen through FrameInsets.
 */
#include "../window/windowmanager.h"

#include "../window/messagequeue.h"
#include "win32/kernel.h"

#include <algorithm>
#include <atomic>
#include <cwctype>

namespace platform::detail {

namespace {

// Input state belongs to the thread that owns the windows, as on Windows.
struct ThreadInput {
    // Per-thread input handles. They are cleared or moved by destroyTree and setActive, but not
    // checked for liveness on read.
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    // The number of window procedures running on this thread. While it is above zero, destroyed
    // windows wait in the graveyard, so no procedure runs on a freed Window.
    int dispatchDepth = 0;
    // Windows already out of the live set but not yet freed. Clearing the vector frees them.
    std::vector<std::unique_ptr<Window>> graveyard;
};

ThreadInput& Input() {
    // thread_local gives each thread its own input state, so focus set on one thread is invisible
    // to another.
    thread_local ThreadInput input;
    return input;
}

// Compares the whole name case-insensitively: "Button" matches "BUTTON" but not "Butt". b must not
// be null.
bool SameName(const std::wstring& a, LPCWSTR b) {
    size_t i = 0;
    for (; b[i] != L'\0'; ++i) {
        if (i >= a.size() || std::towlower(a[i]) != std::towlower(b[i])) {
            return false;
        }
    }
    return i == a.size();
}

constexpr int kCaptionHeight = 18;
constexpr int kDialogFrame = 3;
constexpr int kThickFrame = 4;
constexpr int kScrollBarSize = 16;
constexpr int kDefaultX = 100;
constexpr int kDefaultY = 100;
constexpr int kDefaultWidth = 400;
constexpr int kDefaultHeight = 300;
// Dialog windows get at least three LONG_PTR slots of extra bytes, 24 bytes with 8-byte pointers.
constexpr size_t kDialogExtraBytes = 3 * sizeof(LONG_PTR);

// The dialog class is recognised by the atom that registerSystemClasses gives it.
bool IsDialogClass(const WindowClass* wc) { return wc->atom == 0x8002; }

} // namespace

// A thick frame wins over a dialog frame, which wins over a plain border, and the edge styles add
// to it. WS_CAPTION | WS_VSCROLL with WS_EX_CLIENTEDGE gives 3 + 2 = 5, so the insets are {5, 23,
// 21, 5}.
RECT FrameInsets(DWORD style, DWORD exStyle) {
    RECT r{};
    int border = 0;
    if (style & WS_THICKFRAME) {
        border = kThickFrame;
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        border = kDialogFrame;
    } else if (style & WS_BORDER) {
        border = 1;
    }
    if (exStyle & WS_EX_CLIENTEDGE) {
        border += 2;
    }
    if (exStyle & WS_EX_STATICEDGE) {
        border += 1;
    }
    r.left = r.top = r.right = r.bottom = border;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        r.top += kCaptionHeight;
    }
    if (style & WS_VSCROLL) {
        r.right += kScrollBarSize;
    }
    if (style & WS_HSCROLL) {
        r.bottom += kScrollBarSize;
    }
    return r;
}

// Resolves through the singleton's live set, so a dead or made-up handle gives null.
Window* FromHandle(HWND hwnd) { return WindowManager::instance().find(hwnd); }

namespace {
// Set only while the constructor runs. registerBuiltIn, called from RegisterControlClasses during
// construction, reaches the manager through this pointer instead of re-entering the initialisation
// of the static in instance().
WindowManager* g_building = nullptr;
} // namespace

WindowManager& WindowManager::instance() {
    static WindowManager manager;
    return manager;
}

WindowManager::WindowManager() {
    g_building = this;
    registerSystemClasses();
    g_building = nullptr;
}

// Works only during construction; at any other time g_building is null.
void WindowManager::registerBuiltIn(const WindowClass& wc) { g_building->registerClass(wc); }

void WindowManager::registerSystemClasses() {
    WindowClass dialog;
    dialog.name = L"#32770";
    dialog.proc = DefDlgProcW;
    dialog.windowExtra = DLGWINDOWEXTRA;
    dialog.atom = 0x8002;
    dialog.style = CS_DBLCLKS | CS_SAVEBITS;
    // The dialog class is stored directly so it keeps its fixed atom instead of taking one from
    // nextAtom_.
    classes_.push_back(std::make_unique<WindowClass>(dialog));
    RegisterControlClasses();
}

const WindowClass* WindowManager::registerClass(const WindowClass& wc) {
    std::lock_guard lock(classMutex_);
    // An empty name, a null procedure or a name already registered (compared case-insensitively)
    // is refused.
    if (wc.name.empty() || !wc.proc || findClass(wc.name.c_str())) {
        return nullptr;
    }
    auto owned = std::make_unique<WindowClass>(wc);
    owned->atom = nextAtom_++;
    classes_.push_back(std::move(owned));
    return classes_.back().get();
}

bool WindowManager::unregisterClass(LPCWSTR name) {
    std::lock_guard lock(classMutex_);
    const WindowClass* wc = findClass(name);
    // Classes with atoms below 0xC000 cannot be removed, and the dialog class's 0x8002 is among
    // them.
    if (!wc || wc->atom < 0xC000) {
        return false;
    }
    {
        std::lock_guard liveLock(liveMutex_);
        // Refused while any live window on any thread still uses the class.
        for (Window* w : live_) {
            if (w->windowClass == wc) {
                return false; // still in use
            }
        }
    }
    std::erase_if(classes_, [&](const auto& c) { return c.get() == wc; });
    return true;
}

const WindowClass* WindowManager::findClass(LPCWSTR nameOrAtom) {
    if (!nameOrAtom) {
        return nullptr;
    }
    std::lock_guard lock(classMutex_);
    // An integer atom is matched by number and a string by case-insensitive name; the first match
    // wins.
    if (IS_INTRESOURCE(nameOrAtom)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
        for (const auto& c : classes_) {
            if (c->atom == atom) {
                return c.get();
            }
        }
        return nullptr;
    }
    for (const auto& c : classes_) {
        if (SameName(c->name, nameOrAtom)) {
            return c.get();
        }
    }
    return nullptr;
}

Window* WindowManager::find(HWND hwnd) {
    // The handle is only a Window address. It is accepted only when present in the live set, so a
    // stale handle is never dereferenced here.
    auto* w = reinterpret_cast<Window*>(hwnd);
    std::lock_guard lock(liveMutex_);
    return live_.count(w) ? w : nullptr;
}

bool WindowManager::isLive(HWND hwnd) { return find(hwnd) != nullptr; }

std::optional<std::thread::id> WindowManager::threadOf(HWND hwnd) {
    auto* w = reinterpret_cast<Window*>(hwnd);
    std::lock_guard lock(liveMutex_);
    if (!live_.count(w)) {
        return std::nullopt;
    }
    // The thread id is copied under the lock, so the result stays valid after the window dies.
    return w->thread;
}

HWND WindowManager::create(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, RECT rect, HWND parentOrOwner,
                           HMENU menu, HINSTANCE instance, LPVOID param) {
    const WindowClass* wc = findClass(className);
    if (!wc) {
        return nullptr;
    }
    Window* relative = find(parentOrOwner);
    // A child needs a live parent. For any other window a dead relative just means no owner.
    if ((style & WS_CHILD) && !relative) {
        return nullptr; // a child needs a parent
    }
    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->windowClass = wc;
    w->proc = wc->proc;
    // WS_VISIBLE is held back and applied through show once the creation messages have run.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = instance;
    w->thread = std::this_thread::get_id();
    w->threadId = GetCurrentThreadId();
    static std::atomic<unsigned long long> serial{0};
    w->serial = ++serial;
    // A negative class size counts as 0. The dialog class, and classes asking for at least
    // DLGWINDOWEXTRA, get at least kDialogExtraBytes.
    size_t extra = static_cast<size_t>(std::max(wc->windowExtra, 0));
    if (IsDialogClass(wc) || wc->windowExtra >= DLGWINDOWEXTRA) {
        extra = std::max(extra, kDialogExtraBytes);
    }
    w->extra.assign(extra, 0);
    if (style & WS_CHILD) {
        w->parent = relative;
        // For a child, the menu argument is its control id.
        w->id = reinterpret_cast<UINT_PTR>(menu);
        // Right-to-left layout is inherited unless the parent sets WS_EX_NOINHERITLAYOUT.
        if (relative->exStyle & WS_EX_LAYOUTRTL && !(relative->exStyle & WS_EX_NOINHERITLAYOUT)) {
            w->exStyle |= WS_EX_LAYOUTRTL;
        }
    } else if (relative) {
        // The owner is the top-level ancestor of the given window, never a child.
        while (relative->parent) {
            relative = relative->parent;
        }
        w->owner = relative;
    }
    // CW_USEDEFAULT as x places the window at (100, 100) whatever y is. As width, it gives 400 by
    // 300 whatever height is.
    if (rect.left == CW_USEDEFAULT) {
        rect.left = kDefaultX;
        rect.top = kDefaultY;
    }
    if (rect.right == CW_USEDEFAULT) {
        rect.right = kDefaultWidth;
        rect.bottom = kDefaultHeight;
    }
    // right and bottom hold the width and height here, and negatives become 0. {50, 60, 200, -5}
    // becomes {50, 60, 250, 60}.
    w->rect = RECT{rect.left, rect.top, rect.left + std::max(0, rect.right), rect.top + std::max(0, rect.bottom)};
    w->text = text && !IS_INTRESOURCE(text) ? text : L"";
    {
        std::lock_guard lock(liveMutex_);
        live_.insert(w);
    }
    if (w->parent) {
        w->parent->children.push_back(w);
    }
    // The Window is now owned through the live set. destroyTree later hands it to the graveyard,
    // which frees it.
    owned.release();
    HWND hwnd = w->handle();

    CREATESTRUCTW cs{
        param, instance,  menu,   parentOrOwner, rect.bottom, rect.right, rect.top, rect.left, static_cast<LONG>(style),
        text,  className, exStyle};
    // WM_NCCREATE returning 0 destroys the window. The isLive check skips that when the procedure
    // has already destroyed it.
    if (!send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) && isLive(hwnd)) {
        destroy(hwnd);
        return nullptr;
    }
    // WM_CREATE returning -1 aborts creation, and so does the window dying during WM_NCCREATE.
    if (!isLive(hwnd) || send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        destroy(hwnd);
        return nullptr;
    }
    if (!isLive(hwnd)) {
        return nullptr;
    }
    const RECT client = clientRect(w);
    // WM_SIZE carries the client size, and WM_MOVE carries the window's position in parent
    // coordinates.
    send(hwnd, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->rect.left), static_cast<WORD>(w->rect.top)));
    if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
        send(w->parent->handle(), WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(w->id)),
             reinterpret_cast<LPARAM>(hwnd));
    }
    if ((style & WS_VISIBLE) && isLive(hwnd)) {
        show(hwnd, SW_SHOW);
    }
    // Any procedure called above may destroy the window, so liveness is checked once more before
    // the handle is returned.
    return isLive(hwnd) ? hwnd : nullptr;
}

bool WindowManager::destroy(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->destroyed) {
        return false;
    }
    // Owned pop-ups go first, as on Windows.
    for (HWND top : topLevelWindows()) {
        Window* t = find(top);
        if (t && t->owner == w) {
            destroy(top);
        }
    }
    // Hiding here sends no WM_SHOWWINDOW and does not invalidate the parent.
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
    }
    destroyTree(w);
    // Memory is freed now only when no procedure is running on this thread. Otherwise the last
    // send to return does it.
    if (Input().dispatchDepth == 0) {
        flushGraveyard();
    }
    return true;
}

void WindowManager::destroyTree(Window* w) {
    HWND hwnd = w->handle();
    ThreadInput& in = Input();
    // Focus on the window or any descendant is dropped silently, with no WM_KILLFOCUS.
    if (in.focus && (in.focus == hwnd || IsChild(hwnd, in.focus))) {
        in.focus = nullptr;
    }
    if (in.capture == hwnd) {
        in.capture = nullptr;
    }
    // WM_DESTROY reaches a parent before its children. The flag set after it makes a re-entrant
    // destroy return false. Each child removes itself from the front of the list, and WM_NCDESTROY
    // comes after all children.
    send(hwnd, WM_DESTROY, 0, 0);
    w->destroyed = true;
    while (!w->children.empty()) {
        Window* child = w->children.front();
        destroyTree(child);
    }
    send(hwnd, WM_NCDESTROY, 0, 0);
    // Activation passes to the owner without any WM_ACTIVATE.
    if (in.active == hwnd) {
        in.active = w->owner ? w->owner->handle() : nullptr;
    }
    MessageQueue::current().forgetWindow(hwnd);
    {
        std::lock_guard lock(liveMutex_);
        live_.erase(w);
    }
    if (w->parent) {
        std::erase(w->parent->children, w);
    }
    // The Window stays allocated, so procedures still on the stack keep a valid pointer.
    in.graveyard.emplace_back(w);
}

void WindowManager::flushGraveyard() {
    // Destroying state may destroy further windows; keep going until nothing is left.
    ThreadInput& in = Input();
    while (!in.graveyard.empty()) {
        // The list is moved out first so windows destroyed by the freed state land in a fresh
        // list. Raising the depth keeps those destroys from re-entering this loop.
        auto dead = std::move(in.graveyard);
        in.graveyard.clear();
        ++in.dispatchDepth;
        dead.clear();
        --in.dispatchDepth;
    }
}

LRESULT WindowManager::send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = nullptr;
    std::thread::id owner;
    {
        std::lock_guard lock(liveMutex_);
        w = reinterpret_cast<Window*>(hwnd);
        if (!live_.count(w)) {
            return 0;
        }
        // Only the owner thread is needed outside the lock; the procedure call itself runs
        // unlocked.
        owner = w->thread;
    }
    if (owner != std::this_thread::get_id()) {
        // The owner runs its own windows' procedures, as on Windows.
        return MessageQueue::sendTo(owner, MSG{hwnd, msg, wParam, lParam, 0, {}});
    }
    if (!w->proc) {
        return 0;
    }
    ThreadInput& in = Input();
    ++in.dispatchDepth;
    // The destructor runs on both return and exception, and the outermost call frees whatever the
    // graveyard holds.
    struct Leave {
        ThreadInput& in;
        WindowManager& wm;
        ~Leave() {
            if (--in.dispatchDepth == 0 && !in.graveyard.empty()) {
                wm.flushGraveyard();
            }
        }
    } leave{in, *this};
    return w->proc(hwnd, msg, wParam, lParam);
}

std::vector<HWND> WindowManager::topLevelWindows() {
    std::vector<Window*> found;
    {
        std::lock_guard lock(liveMutex_);
        for (Window* w : live_) {
            // Only the calling thread's top-level windows are listed, sorted oldest first by
            // creation serial.
            if (!w->parent && w->thread == std::this_thread::get_id()) {
                found.push_back(w);
            }
        }
    }
    std::sort(found.begin(), found.end(), [](Window* a, Window* b) { return a->serial < b->serial; });
    std::vector<HWND> handles;
    for (Window* w : found) {
        handles.push_back(w->handle());
    }
    return handles;
}

HWND WindowManager::focus() const { return Input().focus; }

HWND WindowManager::setFocus(HWND hwnd) {
    ThreadInput& in = Input();
    HWND old = in.focus;
    if (hwnd && !isLive(hwnd)) {
        return nullptr;
    }
    // Refocusing the focused window sends nothing.
    if (hwnd == old) {
        return old;
    }
    // Focusing a window in an inactive root activates that root first, which may itself set focus.
    if (hwnd) {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        if (root != in.active) {
            setActive(root);
        }
    }
    // Focus is set before the messages. WM_SETFOCUS is sent only if the WM_KILLFOCUS handler did
    // not move focus again.
    in.focus = hwnd;
    if (old && isLive(old)) {
        send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (hwnd && in.focus == hwnd && isLive(hwnd)) {
        send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    // The old window is returned only if it is still live.
    return isLive(old) ? old : nullptr;
}

HWND WindowManager::active() const { return Input().active; }

HWND WindowManager::setActive(HWND hwnd) {
    ThreadInput& in = Input();
    HWND old = in.active;
    // Activating the active window or a dead one changes nothing and returns the current active
    // window.
    if (hwnd == old || (hwnd && !isLive(hwnd))) {
        return old;
    }
    in.active = hwnd;
    if (old && isLive(old)) {
        send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
        // Focus inside the window losing activation is dropped, with WM_KILLFOCUS naming the new
        // active window.
        if (in.focus && (in.focus == old || IsChild(old, in.focus))) {
            HWND lost = in.focus;
            in.focus = nullptr;
            send(lost, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        }
    }
    if (hwnd) {
        send(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
        // When nothing is focused after activation, the window itself takes focus, with 0 as the
        // previous focus.
        if (in.active == hwnd && !in.focus) {
            in.focus = hwnd;
            send(hwnd, WM_SETFOCUS, 0, 0);
        }
    }
    return isLive(old) ? old : nullptr;
}

HWND WindowManager::capture() const { return Input().capture; }

void WindowManager::setCapture(HWND hwnd) { Input().capture = hwnd; }

bool WindowManager::show(HWND hwnd, int command) {
    Window* w = find(hwnd);
    if (!w) {
        return false;
    }
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    // Every command except SW_HIDE shows, including minimise and maximise; the window's size is
    // never changed.
    const bool visible = command != SW_HIDE;
    if (visible != wasVisible) {
        send(hwnd, WM_SHOWWINDOW, visible, 0);
        // A procedure may destroy the window on WM_SHOWWINDOW, so the style is touched only if the
        // window survived.
        if (!isLive(hwnd)) {
            return wasVisible;
        }
        if (visible) {
            w->style |= WS_VISIBLE;
            // Showing invalidates the window and its descendants. Hiding invalidates only the
            // parent, the area the window covered.
            invalidate(hwnd, true, true);
        } else {
            w->style &= ~WS_VISIBLE;
            if (w->parent) {
                invalidate(w->parent->handle(), true, false);
            }
        }
    }
    // This runs even when the window was already visible, so showing again re-activates it unless
    // a no-activate command or style is used.
    if (visible && !w->parent && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
        command != SW_SHOWMINNOACTIVE && !(w->exStyle & WS_EX_NOACTIVATE)) {
        setActive(hwnd);
    }
    // Hiding the active top-level window hands activation to its owner, or to nothing.
    if (!visible && !w->parent && Input().active == hwnd) {
        setActive(w->owner ? w->owner->handle() : nullptr);
    }
    return wasVisible;
}

bool WindowManager::isVisible(HWND hwnd) {
    // Visible only when the window and every ancestor carry WS_VISIBLE; a dead handle is not
    // visible.
    for (Window* w = find(hwnd); w; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) {
            return false;
        }
        if (!w->parent) {
            return true;
        }
    }
    return false;
}

bool WindowManager::isEnabled(HWND hwnd) {
    Window* w = find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

bool WindowManager::enable(HWND hwnd, bool enable) {
    Window* w = find(hwnd);
    if (!w) {
        return false;
    }
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // An unchanged state sends nothing. The result is true when the window was disabled before.
    if (wasDisabled == !enable) {
        return wasDisabled;
    }
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window cannot keep focus, so focus is cleared with the usual WM_KILLFOCUS.
        if (Input().focus == hwnd) {
            setFocus(nullptr);
        }
    }
    send(hwnd, WM_ENABLE, enable, 0);
    invalidate(hwnd, true, false);
    return wasDisabled;
}

bool WindowManager::setPosition(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = find(hwnd);
    if (!w) {
        return false;
    }
    const RECT old = w->rect;
    RECT now = old;
    if (!(flags & SWP_NOMOVE)) {
        // A move keeps the size, and a resize keeps the new left and top. {10, 10, 110, 60} moved
        // to (20, 30) becomes {20, 30, 120, 80}.
        now = RECT{x, y, x + (old.right - old.left), y + (old.bottom - old.top)};
    }
    if (!(flags & SWP_NOSIZE)) {
        now.right = now.left + std::max(0, cx);
        now.bottom = now.top + std::max(0, cy);
    }
    w->rect = now;
    // For children, HWND_TOP and HWND_TOPMOST go to the front, a live sibling puts the window just
    // after it, and anything else puts it at the back.
    if (!(flags & SWP_NOZORDER) && w->parent) {
        auto& siblings = w->parent->children;
        std::erase(siblings, w);
        Window* after = find(insertAfter);
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
            siblings.insert(siblings.begin(), w);
        } else if (after && after->parent == w->parent) {
            siblings.insert(std::find(siblings.begin(), siblings.end(), after) + 1, w);
        } else {
            siblings.push_back(w);
        }
    }
    // A top-level window has no list to reorder; only its WS_EX_TOPMOST bit changes.
    if (!(flags & SWP_NOZORDER) && !w->parent && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
        w->exStyle = insertAfter == HWND_TOPMOST ? (w->exStyle | WS_EX_TOPMOST) : (w->exStyle & ~WS_EX_TOPMOST);
    }
    const bool moved = now.left != old.left || now.top != old.top;
    const bool sized =
        (now.right - now.left) != (old.right - old.left) || (now.bottom - now.top) != (old.bottom - old.top);
    // WM_WINDOWPOSCHANGED is sent even when nothing changed. WM_MOVE and WM_SIZE follow only for
    // real changes.
    WINDOWPOS pos{hwnd, insertAfter, now.left, now.top, now.right - now.left, now.bottom - now.top, flags};
    send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (moved && isLive(hwnd)) {
        send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(now.left), static_cast<WORD>(now.top)));
    }
    if (sized && isLive(hwnd)) {
        const RECT client = clientRect(w);
        send(hwnd, WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    // Showing or hiding comes after the geometry messages. With SWP_NOACTIVATE the window is shown
    // without activation.
    if (flags & SWP_SHOWWINDOW) {
        show(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    } else if (flags & SWP_HIDEWINDOW) {
        show(hwnd, SW_HIDE);
    }
    // Unless SWP_NOREDRAW is given, the window and its descendants are marked for repaint with
    // erase.
    if (!(flags & SWP_NOREDRAW) && isLive(hwnd)) {
        invalidate(hwnd, true, true);
    }
    return true;
}

void WindowManager::invalidate(HWND hwnd, bool erase, bool children) {
    Window* w = find(hwnd);
    if (!w) {
        return;
    }
    w->needsPaint = true;
    // A pending erase survives until painting clears it, even if a later invalidation asks for no
    // erase.
    w->needsErase = w->needsErase || erase;
    // The dirty mark goes to the calling thread's queue, not necessarily the one of the window's
    // thread.
    MessageQueue::current().markDirty(hwnd);
    if (children) {
        for (Window* child : w->children) {
            invalidate(child->handle(), erase, true);
        }
    }
}

// A top-level rect is already in screen coordinates. A child adds its parent's client origin, so a
// child at (10, 10) inside a parent whose client starts at (104, 122) sits at (114, 132).
POINT WindowManager::windowOriginOnScreen(Window* w) {
    POINT p{w->rect.left, w->rect.top};
    if (w->parent) {
        const POINT base = clientOriginOnScreen(w->parent);
        p.x += base.x;
        p.y += base.y;
    }
    return p;
}

POINT WindowManager::clientOriginOnScreen(Window* w) {
    POINT p = windowOriginOnScreen(w);
    const RECT insets = FrameInsets(w->style, w->exStyle);
    return POINT{p.x + insets.left, p.y + insets.top};
}

RECT WindowManager::clientRect(Window* w) {
    const RECT insets = FrameInsets(w->style, w->exStyle);
    const int width = (w->rect.right - w->rect.left) - insets.left - insets.right;
    const int height = (w->rect.bottom - w->rect.top) - insets.top - insets.bottom;
    // The client rect always starts at (0, 0). A frame larger than the window clamps the size to 0
    // rather than going negative.
    return RECT{0, 0, std::max(0, width), std::max(0, height)};
}

} // namespace platform::detail
