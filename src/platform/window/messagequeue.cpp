/*
 * Implements a per-thread message queue that holds posted messages, messages sent from other
 * threads, a pending quit code, timers and windows waiting for paint. Each queue registers itself
 * by thread id in a process-wide map when it is built, so postTo and sendTo can reach it from
 * other threads under the registry mutex. take first runs any sent messages, then looks at posted
 * messages, with WM_QUIT once none of them match, then paint, then due timers. waitUntil sleeps
 * until something is posted, sent or quit, or until the next timer is due. posted_, sent_ and
 * quitCode_ are guarded by mutex_, while timers and dirty windows are touched without it.
 */
#include "../window/messagequeue.h"

#include "../window/window.h"

#include <algorithm>
#include <unordered_map>

namespace platform::detail {

namespace {

// A null filter accepts every window. A range of 0 and 0 accepts every message; any other range is
// inclusive at both ends.
bool Matches(const MSG& msg, HWND filter, UINT min, UINT max) {
    if (filter && msg.hwnd != filter) {
        return false;
    }
    if (min == 0 && max == 0) {
        return true;
    }
    return msg.message >= min && msg.message <= max;
}

bool InRange(UINT message, UINT min, UINT max) { return (min == 0 && max == 0) || (message >= min && message <= max); }

// Steady-clock milliseconds truncated to 32 bits for MSG::time, so the value wraps.
DWORD TickNow() {
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<std::thread::id, MessageQueue*>& Registry() {
    static std::unordered_map<std::thread::id, MessageQueue*> queues;
    return queues;
}

} // namespace

// The entry is keyed by the constructing thread, so a queue must be built on the thread it serves,
// as current() does.
MessageQueue::MessageQueue() {
    std::lock_guard lock(RegistryMutex());
    Registry()[std::this_thread::get_id()] = this;
}

MessageQueue::~MessageQueue() {
    std::lock_guard lock(RegistryMutex());
    Registry().erase(std::this_thread::get_id());
}

// The registry lock stays held while posting, so the target queue cannot unregister and be
// destroyed mid-post.
bool MessageQueue::postTo(std::thread::id thread, const MSG& msg) {
    std::lock_guard lock(RegistryMutex());
    auto it = Registry().find(thread);
    if (it == Registry().end()) {
        return false;
    }
    it->second->post(msg);
    return true;
}

LRESULT MessageQueue::sendTo(std::thread::id thread, const MSG& msg) {
    // The promise is shared, so it stays alive for whichever side still holds it.
    auto reply = std::make_shared<std::promise<LRESULT>>();
    std::future<LRESULT> answer = reply->get_future();
    {
        std::lock_guard lock(RegistryMutex());
        auto it = Registry().find(thread);
        if (it == Registry().end()) {
            return 0;
        }
        MessageQueue* target = it->second;
        {
            std::lock_guard queueLock(target->mutex_);
            target->sent_.push_back(Sent{msg, reply});
        }
        // Wakes the owner if it is sleeping in waitUntil.
        target->wake_.notify_all();
    }
    reply.reset(); // a queue that dies with the message unanswered breaks the promise
    MessageQueue& own = current();
    // Polls every 2 ms and meanwhile runs what other threads send to this thread, so two threads
    // sending to each other keep making progress.
    while (answer.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
        own.dispatchSent();
    }
    try {
        return answer.get();
    } catch (const std::future_error&) {
        return 0;
    }
}

void MessageQueue::dispatchSent() {
    // Each message is popped under the lock but run without it, so a handler can post or send to
    // this queue again.
    for (;;) {
        Sent next;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty()) {
                return;
            }
            next = std::move(sent_.front());
            sent_.pop_front();
        }
        try {
            // An exception thrown by the handler is passed to the waiting sender instead of
            // leaving this loop.
            next.reply->set_value(SendMessageW(next.msg.hwnd, next.msg.message, next.msg.wParam, next.msg.lParam));
        } catch (...) {
            next.reply->set_exception(std::current_exception());
        }
    }
}

MessageQueue& MessageQueue::current() {
    // thread_local: each thread gets its own queue on first use, and the queue unregisters itself
    // when the thread exits.
    thread_local MessageQueue queue;
    return queue;
}

void MessageQueue::post(const MSG& msg) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(msg);
        // The time stamp is always overwritten with the posting time.
        posted_.back().time = TickNow();
    }
    wake_.notify_all();
}

void MessageQueue::postQuit(int exitCode) {
    {
        std::lock_guard lock(mutex_);
        // Only the latest exit code is kept; a second postQuit replaces the first.
        quitCode_ = exitCode;
    }
    wake_.notify_all();
}

// Sent messages run before anything else is looked at. Passing withTimers as false lets a caller
// decide for itself when to take timers.
std::optional<MSG> MessageQueue::take(HWND filter, UINT min, UINT max, bool remove, bool withTimers) {
    dispatchSent();
    if (auto msg = takePosted(filter, min, max, remove)) {
        return msg;
    }
    if (auto msg = takePaint(filter, min, max)) {
        return msg;
    }
    if (!withTimers) {
        return std::nullopt;
    }
    return takeTimer(filter, min, max, remove);
}

std::optional<MSG> MessageQueue::takePosted(HWND filter, UINT min, UINT max, bool remove) {
    std::lock_guard lock(mutex_);
    // Returns the first matching message in posting order; without remove, the message stays in
    // place for a later take.
    auto it = std::find_if(posted_.begin(), posted_.end(), [&](const MSG& m) { return Matches(m, filter, min, max); });
    if (it != posted_.end()) {
        MSG msg = *it;
        if (remove) {
            posted_.erase(it);
        }
        return msg;
    }
    // WM_QUIT is produced only when no posted message matches, and never for a window filter.
    // Because quitCode_ is an optional, an exit code of 0 still counts as a pending quit.
    if (quitCode_ && !filter && InRange(WM_QUIT, min, max)) {
        MSG msg{nullptr, WM_QUIT, static_cast<WPARAM>(*quitCode_), 0, TickNow(), {}};
        if (remove) {
            quitCode_.reset();
        }
        return msg;
    }
    return std::nullopt;
}

std::optional<MSG> MessageQueue::takePaint(HWND filter, UINT min, UINT max) {
    if (!InRange(WM_PAINT, min, max)) {
        return std::nullopt;
    }
    // Windows that are gone or no longer need paint are dropped first. A hidden dirty window stays
    // listed but is not returned.
    std::erase_if(dirty_, [](HWND h) {
        Window* w = FromHandle(h);
        return !w || !w->needsPaint;
    });
    for (HWND h : dirty_) {
        if ((!filter || h == filter) && IsWindowVisible(h)) {
            // The window is not removed from dirty_, so WM_PAINT keeps coming until its needsPaint
            // flag is cleared.
            return MSG{h, WM_PAINT, 0, 0, TickNow(), {}};
        }
    }
    return std::nullopt;
}

std::optional<MSG> MessageQueue::takeTimer(HWND filter, UINT min, UINT max, bool remove) {
    if (!InRange(WM_TIMER, min, max)) {
        return std::nullopt;
    }
    const auto now = Clock::now();
    for (Timer& t : timers_) {
        // The first due timer in insertion order wins. With remove, the next due time is counted
        // from now, so missed periods are not made up; without remove, the same timer comes again.
        if (t.due <= now && (!filter || t.hwnd == filter)) {
            if (remove) {
                t.due = now + std::chrono::milliseconds(t.interval);
            }
            // lParam carries the timer procedure.
            return MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), TickNow(), {}};
        }
    }
    return std::nullopt;
}

std::optional<MessageQueue::Clock::time_point> MessageQueue::nextTimerDue() const {
    std::optional<Clock::time_point> next;
    for (const Timer& t : timers_) {
        if (!next || t.due < *next) {
            next = t.due;
        }
    }
    return next;
}

void MessageQueue::waitUntil(Clock::time_point deadline) {
    // A timer due before the deadline shortens the wait; if that timer is already due, the wait
    // returns at once.
    if (auto due = nextTimerDue(); due && *due < deadline) {
        deadline = *due;
    }
    std::unique_lock lock(mutex_);
    // The predicate returns at once when work is already waiting and guards against spurious
    // wakeups. Timers, paint and the registry do not notify, so they end the wait only through the
    // deadline.
    wake_.wait_until(lock, deadline, [&] { return !posted_.empty() || !sent_.empty() || quitCode_.has_value(); });
}

UINT_PTR MessageQueue::setTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    // Windows clamps tiny periods; 10 ms keeps a zero period from spinning the loop.
    const UINT interval = std::max<UINT>(elapseMs, 10);
    if (!hwnd) {
        // A thread timer ignores the id passed in and gets the next counter value, the first being
        // 0x7FF1.
        id = ++nextTimerId_;
    }
    const auto due = Clock::now() + std::chrono::milliseconds(interval);
    for (Timer& t : timers_) {
        // The same window and id replaces the timer's period, procedure and due time.
        if (t.hwnd == hwnd && t.id == id) {
            t = Timer{hwnd, id, interval, proc, due};
            // Resetting a window timer returns 1. A new window timer returns its id, or 1 when the
            // id is 0; for example, id 5 returns 5 the first time and 1 on reset. A thread timer
            // returns its generated id.
            return hwnd ? 1 : id;
        }
    }
    timers_.push_back(Timer{hwnd, id, interval, proc, due});
    return hwnd ? (id ? id : 1) : id;
}

bool MessageQueue::killTimer(HWND hwnd, UINT_PTR id) {
    return std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

void MessageQueue::forgetWindow(HWND hwnd) {
    // Timers and dirty_ are changed without the mutex; posted_ and sent_ are changed under it.
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
    std::erase(dirty_, hwnd);
    std::lock_guard lock(mutex_);
    std::erase_if(posted_, [&](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(sent_, [&](const Sent& s) {
        if (s.msg.hwnd != hwnd) {
            return false;
        }
        // Pending senders for this window get 0 instead of waiting for a reply that never comes.
        s.reply->set_value(0);
        return true;
    });
}

void MessageQueue::markDirty(HWND hwnd) {
    // Each window is listed once, however often it is marked.
    if (std::find(dirty_.begin(), dirty_.end(), hwnd) == dirty_.end()) {
        dirty_.push_back(hwnd);
    }
}

} // namespace platform::detail
