/*
 * Runs nested message loops for modal windows on the calling thread and drives the scripted user
 * while those loops are idle. Each pass takes a non-timer message first; failing that it runs the
 * next ready script step, then takes a due timer, then waits. An armed script that makes no
 * progress within its idle timeout fails the loop with a dump of the window tree. A thread-local
 * depth and filter code follow the nesting, so deliver routes injected input with the code of the
 * innermost loop.
 */
#include "../window/modalloop.h"

#include "../window/messagequeue.h"
#include "../window/script.h"
#include "../window/windowmanager.h"
#include "platform/automation.h"

#include <chrono>

namespace platform::detail {

namespace {

// The nesting depth and message-filter code of the innermost running loop; MSGF_DIALOGBOX applies
// outside any loop.
struct LoopState {
    int depth = 0;
    int filterCode = MSGF_DIALOGBOX;
};

LoopState& State() {
    thread_local LoopState state;
    return state;
}

using Clock = std::chrono::steady_clock;
constexpr auto kUnarmedWait = std::chrono::milliseconds(100);

bool IsDialogWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    // A dialog is a window with room for at least three LONG_PTR extra slots and a nonzero
    // DWLP_DLGPROC; the size is checked before that slot is read.
    return w && w->extra.size() >= 3 * sizeof(LONG_PTR) && GetWindowLongPtrW(hwnd, DWLP_DLGPROC) != 0;
}

void Handle(HWND modal, int filterCode, MSG& msg) {
    // Filter hooks come first, then the dialog manager, then translate and dispatch; either of the
    // first two can swallow the message.
    if (CallMsgFilterW(&msg, filterCode)) {
        return;
    }
    // IsWindow guards against the modal window having been destroyed by an earlier message.
    if (modal && IsWindow(modal) && IsDialogMessageW(modal, &msg)) {
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

// Runs the next step; a failing step ends every loop of the thread with its message.
bool RunStep(Script& script) {
    try {
        return script.runNextIfReady();
    } catch (const AutomationError& e) {
        if (!script.failed()) {
            script.fail(e.what());
        }
        throw;
    }
}

// script.fail always throws, which lets this function be noreturn.
[[noreturn]] void FailIdle(Script& script, const char* waiter) {
    std::string message =
        std::string(waiter) + " waited " + std::to_string(script.idleTimeout().count()) + " ms for the user: ";
    message +=
        script.empty() ? "no scripted step is left" : "the next step '" + script.nextStepName() + "' cannot run here";
    message += "\nwindows:\n" + DumpWindowTree();
    script.fail(message);
}

} // namespace

int ModalLoop::depth() { return State().depth; }

void ModalLoop::run(HWND window, int filterCode, const std::function<bool()>& done) {
    LoopState& state = State();
    struct Nest {
        LoopState& state;
        int savedCode;
        // Runs even when the loop leaves by an exception, restoring the depth and the outer loop's
        // filter code.
        ~Nest() {
            --state.depth;
            state.filterCode = savedCode;
        }
    } nest{state, state.filterCode};
    ++state.depth;
    state.filterCode = filterCode;

    MessageQueue& queue = MessageQueue::current();
    Script& script = Script::current();
    auto lastProgress = Clock::now();
    while (!done()) {
        if (script.failed()) {
            throw AutomationError(script.failure());
        }
        // Timers are excluded here and taken only after the script step, so a busy periodic timer
        // cannot hold back the steps.
        if (auto msg = queue.take(nullptr, 0, 0, true, false)) {
            if (msg->message == WM_QUIT) {
                // The quit is posted again so the enclosing loop also sees it and ends.
                queue.postQuit(static_cast<int>(msg->wParam)); // for the outer loop
                return;
            }
            // Paint does not count as progress, so a window that keeps repainting cannot hold off
            // the idle timeout.
            if (msg->message != WM_PAINT) {
                lastProgress = Clock::now();
            }
            Handle(window, filterCode, *msg);
            continue;
        }
        if (RunStep(script)) {
            lastProgress = Clock::now();
            continue;
        }
        if (auto timer = queue.take(nullptr, WM_TIMER, WM_TIMER, true)) {
            Handle(window, filterCode, *timer);
        }
        // An unarmed loop waits in 100 ms slices without limit and never fails for being idle.
        if (!script.armed()) {
            queue.waitUntil(Clock::now() + kUnarmedWait);
            continue;
        }
        // For example, with progress at time t and a 3000 ms timeout, the loop fails on the first
        // pass at or after t plus 3000 ms.
        const auto deadline = lastProgress + script.idleTimeout();
        if (Clock::now() >= deadline) {
            FailIdle(script, "a modal loop");
        }
        queue.waitUntil(deadline);
    }
}

MSG ModalLoop::next(HWND filter, UINT min, UINT max, const char* waiter) {
    MessageQueue& queue = MessageQueue::current();
    Script& script = Script::current();
    auto lastProgress = Clock::now();
    for (;;) {
        if (script.failed()) {
            throw AutomationError(script.failure());
        }
        if (auto msg = queue.take(filter, min, max, true, false)) {
            return *msg;
        }
        if (RunStep(script)) {
            lastProgress = Clock::now();
            continue;
        }
        // Unlike run, timers here are matched against the caller's window filter and range.
        if (auto timer = queue.take(filter, min, max, true)) {
            return *timer;
        }
        if (!script.armed()) {
            queue.waitUntil(Clock::now() + kUnarmedWait);
            continue;
        }
        const auto deadline = lastProgress + script.idleTimeout();
        if (Clock::now() >= deadline) {
            FailIdle(script, waiter);
        }
        queue.waitUntil(deadline);
    }
}

void ModalLoop::deliver(MSG msg) {
    const int code = State().filterCode;
    // The message goes through the root's dialog manager only when the root is a dialog.
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    Handle(IsDialogWindow(root) ? root : nullptr, code, msg);
    // Characters made from the key go to the same place before the next input.
    MessageQueue& queue = MessageQueue::current();
    // Drains every WM_CHAR now in the queue, each routed by its own root window.
    while (auto ch = queue.take(nullptr, WM_CHAR, WM_CHAR, true)) {
        HWND chRoot = GetAncestor(ch->hwnd, GA_ROOT);
        Handle(IsDialogWindow(chRoot) ? chRoot : nullptr, code, *ch);
    }
}

} // namespace platform::detail
