// The scripted user's pending steps, taken one at a time when a message loop is idle.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>

namespace platform::detail {

class Script {
public:
    struct Step {
        std::string name;
        std::function<bool()> ready; // empty: always ready
        std::function<void()> action;
    };

    // The script of the calling thread.
    static Script& current();

    void push(Step step);
    void clear();
    bool empty() const { return steps_.empty(); }
    std::string nextStepName() const;

    // Runs the next step if it is ready; true when a step ran.
    bool runNextIfReady();

    // Whether idle loops on this thread fail after the idle timeout (on by default on the main thread).
    bool armed() const;
    void arm(bool on) { armed_ = on ? 1 : 0; }
    std::chrono::milliseconds idleTimeout() const { return idleTimeout_; }
    void setIdleTimeout(std::chrono::milliseconds timeout) { idleTimeout_ = timeout; }

    // Once a loop has failed, every loop on the thread ends with the same failure so nothing waits.
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    [[noreturn]] void fail(const std::string& message);
    void resetFailure() { failure_.clear(); }

private:
    std::deque<Step> steps_;
    int armed_ = -1; // -1: decided by thread
    std::chrono::milliseconds idleTimeout_{3000};
    std::string failure_;
};

// Describes every window of the calling thread, one per line, indented by depth.
std::string DumpWindowTree();

} // namespace platform::detail
