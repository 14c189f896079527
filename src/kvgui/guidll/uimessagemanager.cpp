#include "guidll/uimessagemanager.h"

#include <algorithm>

UIMessageManager::UIMessageManager() = default;
UIMessageManager::~UIMessageManager() = default;

void UIMessageManager::add(List list, UIMessageHandler* handler) {
    if (handler == nullptr || std::ranges::find(lists_[list], handler) != lists_[list].end()) {
        return;
    }
    lists_[list].push_back(handler);
}

void UIMessageManager::remove(List list, UIMessageHandler* handler) { std::erase(lists_[list], handler); }

bool UIMessageManager::offer(List list, _UIWindowsMessage& message) const {
    // A handler may remove itself while it handles the message (a pop-up that ends): walk a copy.
    const std::vector<UIMessageHandler*> handlers = lists_[list];
    for (UIMessageHandler* handler : handlers) {
        if (handler->handleMessage(message)) {
            return true;
        }
    }
    return false;
}
