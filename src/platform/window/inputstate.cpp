/*
 * Keeps one process-wide simulated input state behind a single mutex: registered hot keys, a
 * 256-entry key-down table, the pointer position and the window under the pointer. Hot keys are
 * matched by their modifiers and key. setHover and trackLeave work together through each window's
 * trackingLeave flag, so a tracked window gets one posted WM_MOUSELEAVE when the pointer leaves
 * it.
 */
#include "../window/inputstate.h"

#include "../window/window.h"

#include <algorithm>

namespace platform::detail {

InputState& InputState::instance() {
    // Function-local static, so all threads share one instance, built on first use.
    static InputState state;
    return state;
}

bool InputState::registerHotKey(const HotKey& hotKey) {
    std::lock_guard lock(mutex_);
    // MOD_NOREPEAT is stripped before storing and comparing, so findHotKey has to be asked without
    // it.
    const UINT modifiers = hotKey.modifiers & ~MOD_NOREPEAT;
    for (const HotKey& h : hotKeys_) {
        // Refuses a combination already registered by any window, and also a reused hwnd and id
        // pair even with a different key.
        if ((h.modifiers == modifiers && h.key == hotKey.key) || (h.hwnd == hotKey.hwnd && h.id == hotKey.id)) {
            return false; // taken
        }
    }
    hotKeys_.push_back(HotKey{hotKey.hwnd, hotKey.id, modifiers, hotKey.key});
    return true;
}

bool InputState::unregisterHotKey(HWND hwnd, int id) {
    std::lock_guard lock(mutex_);
    return std::erase_if(hotKeys_, [&](const HotKey& h) { return h.hwnd == hwnd && h.id == id; }) > 0;
}

std::optional<InputState::HotKey> InputState::findHotKey(UINT modifiers, UINT key) {
    std::lock_guard lock(mutex_);
    for (const HotKey& h : hotKeys_) {
        if (h.modifiers == modifiers && h.key == key) {
            return h;
        }
    }
    return std::nullopt;
}

void InputState::setKeyDown(int key, bool down) {
    std::lock_guard lock(mutex_);
    // Key codes are masked to 0..255; for example 0x141 lands on the same slot as 0x41.
    keys_[key & 0xFF] = down;
}

bool InputState::isKeyDown(int key) {
    std::lock_guard lock(mutex_);
    return keys_[key & 0xFF];
}

POINT InputState::cursor() {
    std::lock_guard lock(mutex_);
    return cursor_;
}

void InputState::setCursor(POINT p) {
    std::lock_guard lock(mutex_);
    cursor_ = p;
}

HWND InputState::hover() {
    std::lock_guard lock(mutex_);
    return hover_;
}

void InputState::setHover(HWND hwnd) {
    HWND old;
    {
        // The old hover window is swapped under the lock, and the leave message is posted only
        // after the lock is released.
        std::lock_guard lock(mutex_);
        old = hover_;
        hover_ = hwnd;
    }
    if (old == hwnd) {
        return;
    }
    // Only the window being left gets WM_MOUSELEAVE, and only if it asked for tracking; the flag
    // is cleared first, so a later move does not repeat the message.
    if (Window* w = FromHandle(old); w && w->trackingLeave) {
        w->trackingLeave = false;
        PostMessageW(old, WM_MOUSELEAVE, 0, 0);
    }
}

void InputState::trackLeave(HWND hwnd, bool on) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return;
    }
    w->trackingLeave = on;
    // hover() takes the mutex itself, which is why no lock is held here.
    if (on && hover() != hwnd) {
        // The pointer is already elsewhere: Windows reports the leave at once.
        w->trackingLeave = false;
        PostMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    }
}

} // namespace platform::detail
