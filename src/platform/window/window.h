// The in-memory window: everything the window manager keeps per HWND.
#pragma once

#include "win32/commctrl.h"
#include "win32/user.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform::detail {

struct WindowClass {
    std::wstring name;
    WNDPROC proc = nullptr;
    UINT style = 0;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    ATOM atom = 0;
};

// Per-window state of a built-in control or a dialog; owned by the window.
struct WindowState {
    virtual ~WindowState() = default;
};

struct Subclass {
    SUBCLASSPROC proc;
    UINT_PTR id;
    DWORD_PTR refData;
};

struct Window {
    HWND handle() { return reinterpret_cast<HWND>(this); }

    const WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    Window* parent = nullptr;
    Window* owner = nullptr;
    std::vector<Window*> children; // z-order, topmost first; also the tab order
    UINT_PTR id = 0;
    HINSTANCE instance = nullptr;
    std::wstring text;
    RECT rect{}; // window rectangle in the parent's client coordinates (screen for top-level windows)
    LONG_PTR userData = 0;
    std::vector<unsigned char> extra;
    std::vector<std::pair<std::wstring, HANDLE>> properties;
    std::vector<Subclass> subclasses;
    size_t subclassDepth = 0; // position of DefSubclassProc in the chain while one runs
    HFONT font = nullptr;
    bool needsPaint = false;
    bool needsErase = false;
    bool destroyed = false;
    bool trackingLeave = false;
    std::thread::id thread;
    DWORD threadId = 0;            // as GetCurrentThreadId tells it
    unsigned long long serial = 0; // creation order
    std::unique_ptr<WindowState> state;
};

// Size of the non-client frame for a style: how far the client area sits inside the window.
RECT FrameInsets(DWORD style, DWORD exStyle);

// The window behind a handle, or null when the handle names no live window.
Window* FromHandle(HWND hwnd);

template <typename State>
State* StateOf(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    return w ? dynamic_cast<State*>(w->state.get()) : nullptr;
}

} // namespace platform::detail
