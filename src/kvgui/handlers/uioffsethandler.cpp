/*
 * Builds the offset-stacking handler; its notification callback leaves every notification without
 * effect.
 */
#include "handlers/uioffsethandler.h"

UIOffsetHandler::UIOffsetHandler() {}

UIOffsetHandler::~UIOffsetHandler() = default;

void UIOffsetHandler::ProcessNotification(const INotification&, unsigned int) {}
