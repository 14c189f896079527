// Keeps every window and window class, and the per-thread input state (focus, activation, capture).
#pragma once

#include "../window/window.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform::detail {

class WindowManager {
public:
    static WindowManager& instance();

    const WindowClass* registerClass(const WindowClass& wc);
    // Registers a standard class while the manager itself is being built.
    static void registerBuiltIn(const WindowClass& wc);
    bool unregisterClass(LPCWSTR name);
    const WindowClass* findClass(LPCWSTR nameOrAtom);

    HWND create(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, RECT rect, HWND parentOrOwner, HMENU menu,
                HINSTANCE instance, LPVOID param);
    bool destroy(HWND hwnd);
    Window* find(HWND hwnd);
    bool isLive(HWND hwnd);
    // The owning thread, read under the lock so another thread may ask while the owner destroys.
    std::optional<std::thread::id> threadOf(HWND hwnd);

    // Calls the window procedure; frees destroyed windows once no procedure is running any more.
    LRESULT send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // Top-level windows of the calling thread in creation order.
    std::vector<HWND> topLevelWindows();

    HWND focus() const;
    HWND setFocus(HWND hwnd);
    HWND active() const;
    HWND setActive(HWND hwnd);
    HWND capture() const;
    void setCapture(HWND hwnd);

    bool show(HWND hwnd, int command);
    bool isVisible(HWND hwnd);
    bool isEnabled(HWND hwnd);
    bool enable(HWND hwnd, bool enable);
    bool setPosition(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    void invalidate(HWND hwnd, bool erase, bool children);

    POINT clientOriginOnScreen(Window* w);
    POINT windowOriginOnScreen(Window* w);
    RECT clientRect(Window* w);

private:
    WindowManager();
    void registerSystemClasses();
    void destroyTree(Window* w);
    void flushGraveyard();

    std::recursive_mutex classMutex_;
    std::vector<std::unique_ptr<WindowClass>> classes_;
    ATOM nextAtom_ = 0xC000;

    std::mutex liveMutex_;
    std::unordered_set<Window*> live_;
};

// Registers the standard control classes; defined beside the controls.
void RegisterControlClasses();

} // namespace platform::detail
