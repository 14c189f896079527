// One thread's message queue: posted messages, quit request, timers and windows waiting for paint.
#pragma once

#include "win32/user.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform::detail {

class MessageQueue {
public:
    using Clock = std::chrono::steady_clock;

    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // The queue of the calling thread, created on first use.
    static MessageQueue& current();
    // Posts to the queue of `thread`; false when that thread has no queue (it never used windows).
    static bool postTo(std::thread::id thread, const MSG& msg);
    // Sends to a window of another thread: the owner runs it when it next looks at its queue, and
    // the sender, while it waits, runs what is sent to it. 0 when the owner's queue is gone.
    static LRESULT sendTo(std::thread::id thread, const MSG& msg);
    // Owner thread: runs the messages other threads sent.
    void dispatchSent();

    // Thread-safe: called from any thread.
    void post(const MSG& msg);
    void postQuit(int exitCode);

    // Owner thread only. Takes the next message in the order posted, paint, timer; nullopt when idle.
    std::optional<MSG> take(HWND filter, UINT min, UINT max, bool remove, bool withTimers = true);
    // Waits until something is posted or a timer falls due, at most until `deadline`.
    void waitUntil(Clock::time_point deadline);

    UINT_PTR setTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
    bool killTimer(HWND hwnd, UINT_PTR id);
    void forgetWindow(HWND hwnd);
    void markDirty(HWND hwnd);

private:
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT interval;
        TIMERPROC proc;
        Clock::time_point due;
    };

    std::optional<MSG> takePosted(HWND filter, UINT min, UINT max, bool remove);
    std::optional<MSG> takePaint(HWND filter, UINT min, UINT max);
    std::optional<MSG> takeTimer(HWND filter, UINT min, UINT max, bool remove);
    std::optional<Clock::time_point> nextTimerDue() const;

    std::mutex mutex_;
    std::condition_variable wake_;
    struct Sent {
        MSG msg;
        std::shared_ptr<std::promise<LRESULT>> reply;
    };

    std::deque<MSG> posted_;
    std::deque<Sent> sent_;
    std::optional<int> quitCode_;
    std::vector<Timer> timers_;
    std::vector<HWND> dirty_;
    UINT_PTR nextTimerId_ = 0x7FF0;
};

} // namespace platform::detail
