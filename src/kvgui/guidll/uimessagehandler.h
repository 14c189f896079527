// The base of everything that receives window messages: tab managers, tabs, molecules, controls.
#pragma once

#include "guidll/uiwindowsmessage.h"

class UIMessageHandler {
public:
    virtual ~UIMessageHandler() = default;
    // True when the handler took the message (it may have written a result).
    virtual bool handleMessage(_UIWindowsMessage& message) = 0;
    // Diagnostics; writes nothing the user sees.
    virtual void dump() const {}

protected:
    UIMessageHandler() = default;
    UIMessageHandler(const UIMessageHandler&) = default;
    UIMessageHandler& operator=(const UIMessageHandler&) = default;
};
