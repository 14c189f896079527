// The message loop of every modal window: dialog boxes, property sheets, menus, message boxes.
#pragma once

#include "win32/user.h"

#include <functional>

namespace platform::detail {

class ModalLoop {
public:
    // Pumps the calling thread's messages until `done` answers true. Messages pass the message-filter
    // hooks with `filterCode` and the dialog manager of `window`. When the queue is idle the next
    // scripted step runs; with none for the idle timeout the loop fails with the window tree.
    static void run(HWND window, int filterCode, const std::function<bool()>& done);

    // Waits for one message like GetMessageW, failing the same way when nothing comes.
    static MSG next(HWND filter, UINT min, UINT max, const char* waiter);

    static int depth();

    // Delivers one input message the way a loop would: hooks, dialog manager, dispatch.
    static void deliver(MSG msg);
};

} // namespace platform::detail
