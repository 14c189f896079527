// The window message as it is offered to message handlers, until one of them answers true.
#pragma once

#include "win32/api.h"

#include <cstdint>

struct _UIWindowsMessage {
    // Where the message came from.
    enum Source : std::uint32_t { FromPage = 0, FromOffTab = 1, FromPopup = 2 };

    std::uint32_t source = FromPage;
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;   // written by the handler that answers
    bool handled = false; // set by a handler that wrote a result
};
