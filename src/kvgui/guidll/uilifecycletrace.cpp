/*
 * Keeps one process-wide sink in a function-local static made on first use, and passes each note
 * to it only while one is installed.
 */
#include "guidll/uilifecycletrace.h"

#include <utility>

namespace {

UILifecycleTrace::Sink& sink() {
    static UILifecycleTrace::Sink current;
    return current;
}

} // namespace

UILifecycleTrace::Sink UILifecycleTrace::SetSink(Sink next) { return std::exchange(sink(), std::move(next)); }

void UILifecycleTrace::Note(std::string_view className, bool created) {
    if (sink()) {
        sink()(className, created);
    }
}
