// MessageOnlyWindow: where a device query reports that it has finished. The query runs on a
// worker thread, so it never touches the window: it only posts the message to it.
#pragma once

#include "win32/api.h"

class MessageOnlyWindow {
public:
    void SetNotifyWindow(HWND window, UINT message) {
        window_ = window;
        message_ = message;
    }

protected:
    MessageOnlyWindow() = default;
    ~MessageOnlyWindow() = default;
    // Posts the message (wParam 0, lParam the given value) when a window was set.
    void notifyFinished(LPARAM value) const {
        if (window_ != nullptr) {
            PostMessageW(window_, message_, 0, value);
        }
    }

private:
    HWND window_ = nullptr;
    UINT message_ = 0;
};
