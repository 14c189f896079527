// Subclassing with reference data: a chain of procedures in front of the window's own.
#include "../window/window.h"
#include "win32/commctrl.h"

#include <algorithm>

using platform::detail::FromHandle;
using platform::detail::Window;

namespace {

// Property under which the window's procedure from before the first subclass is kept.
constexpr wchar_t kOriginalProc[] = L"#SubclassOriginalProc";

// Sets subclassDepth to the running index so that DefSubclassProc, called from inside the
// subclass, knows which entry comes next.
LRESULT CallSubclass(Window* w, size_t index, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const size_t saved = w->subclassDepth;
    w->subclassDepth = index;
    struct Restore {
        HWND hwnd;
        size_t saved;
        // The window is looked up again because the procedure may destroy it; a window that is
        // gone is left alone.
        ~Restore() {
            if (Window* alive = FromHandle(hwnd)) {
                alive->subclassDepth = saved;
            }
        }
    } restore{hwnd, saved};
    // A copy, so the call still works if the procedure adds or removes subclasses.
    const platform::detail::Subclass sub = w->subclasses[index];
    return sub.proc(hwnd, msg, wParam, lParam, sub.id, sub.refData);
}

LRESULT CALLBACK MasterProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return 0;
    }
    if (w->subclasses.empty()) {
        auto original = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOriginalProc));
        return CallWindowProcW(original, hwnd, msg, wParam, lParam);
    }
    // The newest subclass runs first.
    return CallSubclass(w, w->subclasses.size() - 1, hwnd, msg, wParam, lParam);
}

} // namespace

BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData) {
    Window* w = FromHandle(hwnd);
    if (!w || !proc) {
        return FALSE;
    }
    for (auto& sub : w->subclasses) {
        // The same procedure and id only updates refData and keeps its place in the chain.
        if (sub.proc == proc && sub.id == id) {
            sub.refData = refData;
            return TRUE;
        }
    }
    // MasterProc is installed once, and the original procedure is saved only that first time.
    if (w->proc != MasterProc) {
        SetPropW(hwnd, kOriginalProc, reinterpret_cast<HANDLE>(w->proc));
        w->proc = MasterProc;
    }
    w->subclasses.push_back({proc, id, refData});
    return TRUE;
}

BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return FALSE;
    }
    auto it = std::find_if(w->subclasses.begin(), w->subclasses.end(),
                           [&](const auto& s) { return s.proc == proc && s.id == id; });
    if (it == w->subclasses.end()) {
        return FALSE;
    }
    // MasterProc stays installed; once the list is empty it calls the saved original procedure.
    w->subclasses.erase(it);
    return TRUE;
}

LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return 0;
    }
    // Depth 0 means the oldest subclass is running, so the original comes next; a depth past the
    // list's end, after removals, also falls back to the original.
    if (w->subclassDepth == 0 || w->subclassDepth > w->subclasses.size()) {
        auto original = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOriginalProc));
        return CallWindowProcW(original, hwnd, msg, wParam, lParam);
    }
    return CallSubclass(w, w->subclassDepth - 1, hwnd, msg, wParam, lParam);
}
