/*
 * Builds the line-weight adjustment handler; its notification callback returns at once, changing
 * neither form of the setting.
 */
#include "handlers/uilineweightadjustmenthandler.h"

UILineWeightAdjustmentHandler::UILineWeightAdjustmentHandler() {}

UILineWeightAdjustmentHandler::~UILineWeightAdjustmentHandler() = default;

void UILineWeightAdjustmentHandler::ProcessNotification(const INotification&, unsigned int) {}
