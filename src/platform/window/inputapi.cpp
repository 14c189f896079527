// Keyboard, pointer, hot keys, mouse tracking and message-filter hooks.
#include "../window/inputstate.h"
#include "win32/commctrl.h"
#include "win32/user.h"

#include <algorithm>
#include <memory>
#include <vector>

using platform::detail::InputState;

namespace {

// An installed hook: the kind it serves and its procedure; its address is also its HHOOK handle.
struct Hook {
    int kind;
    HOOKPROC proc;
};

// Hooks belong to the thread that installed them; the newest is called first.
std::vector<std::unique_ptr<Hook>>& Hooks() {
    // thread_local, so hooks installed on one thread are never called on another.
    thread_local std::vector<std::unique_ptr<Hook>> hooks;
    return hooks;
}

// Calls only the first hook of `kind` at or after `index`; that hook must call CallNextHookEx to
// reach later ones. Returns 0 when none match.
LRESULT CallHookFrom(size_t index, int kind, int code, WPARAM wParam, LPARAM lParam) {
    auto& hooks = Hooks();
    for (size_t i = index; i < hooks.size(); ++i) {
        if (hooks[i]->kind == kind) {
            return hooks[i]->proc(code, wParam, lParam);
        }
    }
    return 0;
}

} // namespace

HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE, DWORD) {
    if (!proc) {
        return nullptr;
    }
    auto& hooks = Hooks();
    // Inserting at the front keeps the newest-first order that CallHookFrom and CallNextHookEx
    // walk.
    hooks.insert(hooks.begin(), std::make_unique<Hook>(Hook{kind, proc}));
    return reinterpret_cast<HHOOK>(hooks.front().get());
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    // Searches only the calling thread's hooks; an unknown handle gives FALSE.
    return std::erase_if(Hooks(), [&](const auto& h) { return reinterpret_cast<HHOOK>(h.get()) == hook; }) > 0;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    auto& hooks = Hooks();
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (reinterpret_cast<HHOOK>(hooks[i].get()) == hook) {
            // Continues the chain after the given hook, with that hook's kind; an unknown handle
            // returns 0.
            return CallHookFrom(i + 1, hooks[i]->kind, code, wParam, lParam);
        }
    }
    return 0;
}

BOOL CallMsgFilterW(LPMSG msg, int code) {
    // A nonzero answer from the first message-filter hook tells the caller the message was
    // handled.
    return CallHookFrom(0, WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) != 0;
}

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey) {
    return InputState::instance().registerHotKey({hwnd, id, modifiers, virtualKey});
}

BOOL UnregisterHotKey(HWND hwnd, int id) { return InputState::instance().unregisterHotKey(hwnd, id); }

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    if (!track || track->cbSize < sizeof(TRACKMOUSEEVENT)) {
        return FALSE;
    }
    // TME_QUERY reports success without filling in the structure.
    if (track->dwFlags & TME_QUERY) {
        return TRUE;
    }
    if (track->dwFlags & TME_LEAVE) {
        // Only leave tracking is kept; TME_CANCEL turns it off, and without TME_LEAVE other flags
        // change nothing.
        InputState::instance().trackLeave(track->hwndTrack, !(track->dwFlags & TME_CANCEL));
    }
    return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT track) { return TrackMouseEvent(track); }

SHORT GetKeyState(int virtualKey) {
    // Only the down bit is reported; the toggle bit is never set.
    return InputState::instance().isKeyDown(virtualKey) ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

BOOL GetCursorPos(LPPOINT point) {
    if (!point) {
        return FALSE;
    }
    *point = InputState::instance().cursor();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    InputState::instance().setCursor(POINT{x, y});
    return TRUE;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
    // System cursors are identified by their resource number; nothing is drawn headless.
    return reinterpret_cast<HCURSOR>(const_cast<LPWSTR>(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
    // Per-thread and only remembered; the previous cursor is returned, null on the first call.
    thread_local HCURSOR current = nullptr;
    HCURSOR old = current;
    current = cursor;
    return old;
}
