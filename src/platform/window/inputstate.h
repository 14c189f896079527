// What the simulated mouse and keyboard hold: hot keys, keys down, the pointer and the hover window.
#pragma once

#include "win32/user.h"

#include <mutex>
#include <optional>
#include <vector>

namespace platform::detail {

class InputState {
public:
    static InputState& instance();

    struct HotKey {
        HWND hwnd;
        int id;
        UINT modifiers;
        UINT key;
    };
    bool registerHotKey(const HotKey& hotKey);
    bool unregisterHotKey(HWND hwnd, int id);
    std::optional<HotKey> findHotKey(UINT modifiers, UINT key);

    void setKeyDown(int key, bool down);
    bool isKeyDown(int key);

    POINT cursor();
    void setCursor(POINT p);

    // The window under the pointer; moving away from a tracked window tells it WM_MOUSELEAVE.
    HWND hover();
    void setHover(HWND hwnd);
    void trackLeave(HWND hwnd, bool on);

private:
    std::mutex mutex_;
    std::vector<HotKey> hotKeys_;
    bool keys_[256] = {};
    POINT cursor_{};
    HWND hover_ = nullptr;
};

} // namespace platform::detail
