// Diagnostics of the objects a showing owns (the data source, the handlers, the tab manager ...):
// with a sink installed, each notes its creation and destruction by class name, so the order of
// both can be looked at. Without a sink nothing happens. UI thread only.
#pragma once

#include <functional>
#include <string_view>

class UILifecycleTrace {
public:
    using Sink = std::function<void(std::string_view className, bool created)>;

    // Installs the sink (an empty one removes it); answers the previous one.
    static Sink SetSink(Sink sink);
    static void Note(std::string_view className, bool created);
};

// A member that notes its owner's creation and destruction. Declared first among the owner's
// members, it is made before the owner's body runs and destroyed after the owner's destructor.
class UILifecycleNote {
public:
    explicit UILifecycleNote(const char* className) : className_(className) {
        UILifecycleTrace::Note(className_, true);
    }
    ~UILifecycleNote() { UILifecycleTrace::Note(className_, false); }
    UILifecycleNote(const UILifecycleNote&) = delete;
    UILifecycleNote& operator=(const UILifecycleNote&) = delete;

private:
    const char* className_;
};
