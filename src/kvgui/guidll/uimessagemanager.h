// Routes window messages to their handlers. Three lists, each offered in order until a handler
// answers true: the tab managers (pages), the off-tab handlers and the pop-up dialogs.
#pragma once

#include "guidll/uilifecycletrace.h"
#include "guidll/uimessagehandler.h"

#include <vector>

class UIMessageManager {
public:
    enum List { TabManagers = 0, OffTabs = 1, Popups = 2 };

    UIMessageManager();
    virtual ~UIMessageManager();
    UIMessageManager(const UIMessageManager&) = delete;
    UIMessageManager& operator=(const UIMessageManager&) = delete;

    // A handler is listed once; adding it again changes nothing.
    void add(List list, UIMessageHandler* handler);
    void remove(List list, UIMessageHandler* handler);
    const std::vector<UIMessageHandler*>& handlers(List list) const { return lists_[list]; }

    // Offers the message to the list's handlers in order; true when one took it.
    bool offer(List list, _UIWindowsMessage& message) const;

private:
    UILifecycleNote note_{"UIMessageManager"};
    std::vector<UIMessageHandler*> lists_[3];
};
