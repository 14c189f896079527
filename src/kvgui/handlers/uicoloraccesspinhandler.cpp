/*
 * Starts without feature services, and ProcessNotification reacts to no notification.
 */
#include "handlers/uicoloraccesspinhandler.h"

UIColorAccessPinHandler::UIColorAccessPinHandler() {}

UIColorAccessPinHandler::~UIColorAccessPinHandler() = default;

void UIColorAccessPinHandler::ProcessNotification(const INotification&, unsigned int) {}
