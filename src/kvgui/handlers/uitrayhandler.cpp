/*
 * Binds the tray handler to its product data reference; its notification callback takes no action.
 */
#include "handlers/uitrayhandler.h"

UITrayHandler::UITrayHandler(kvcore::ProductData& product) : product_(product) {}

UITrayHandler::~UITrayHandler() = default;

void UITrayHandler::ProcessNotification(const INotification&, unsigned int) {}
