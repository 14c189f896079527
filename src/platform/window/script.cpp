/*
 * Keeps each thread's queue of scripted user steps and its failure state, and describes the window
 * tree for failure messages. Steps run strictly in order, and only when their ready predicate, if
 * any, answers true, so a step that is not ready holds back every later step. fail records the
 * message, drops the remaining steps and throws; the modal loops keep rethrowing that failure
 * until resetFailure is called.
 */
#include "../window/script.h"

#include "../window/windowmanager.h"
#include "platform/automation.h"

#include <sstream>
#include <unistd.h>

namespace platform::detail {

Script& Script::current() {
    thread_local Script script;
    return script;
}

void Script::push(Step step) { steps_.push_back(std::move(step)); }

void Script::clear() { steps_.clear(); }

std::string Script::nextStepName() const { return steps_.empty() ? std::string() : steps_.front().name; }

bool Script::runNextIfReady() {
    if (steps_.empty() || (steps_.front().ready && !steps_.front().ready())) {
        return false;
    }
    // The step is moved out and popped before its action runs, so the action can push or clear
    // steps, and a throwing action is still removed.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step.action();
    return true;
}

bool Script::armed() const {
    if (armed_ >= 0) {
        return armed_ == 1;
    }
    // Worker threads may wait for their windows to be closed; the main thread is the user's.
    return gettid() == getpid();
}

void Script::fail(const std::string& message) {
    failure_ = message;
    // Remaining steps are dropped so that no later step runs after a failure.
    steps_.clear();
    throw AutomationError(message);
}

namespace {

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        // Anything outside printable ASCII becomes '?', which keeps one window per line.
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return out;
}

void DumpWindow(std::ostringstream& out, HWND hwnd, int depth) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        return;
    }
    // Each line holds two spaces of indent per depth, the class name, the id, the quoted text, any
    // flags, then left,top and widthxheight.
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << Narrow(w->windowClass->name) << " id=" << w->id << " \""
        << Narrow(w->text) << "\"";
    if (!(w->style & WS_VISIBLE)) {
        out << " hidden";
    }
    if (w->style & WS_DISABLED) {
        out << " disabled";
    }
    out << " [" << w->rect.left << "," << w->rect.top << " " << (w->rect.right - w->rect.left) << "x"
        << (w->rect.bottom - w->rect.top) << "]\n";
    for (Window* child : w->children) {
        DumpWindow(out, child->handle(), depth + 1);
    }
}

} // namespace

std::string DumpWindowTree() {
    std::ostringstream out;
    for (HWND top : WindowManager::instance().topLevelWindows()) {
        DumpWindow(out, top, 0);
    }
    return out.str();
}

} // namespace platform::detail
