/*
 * Builds the delayed-printing handler; its notification callback ignores every notification it
 * receives.
 */
#include "handlers/uidelayhandler.h"

UIDelayHandler::UIDelayHandler() {}

UIDelayHandler::~UIDelayHandler() = default;

void UIDelayHandler::ProcessNotification(const INotification&, unsigned int) {}
