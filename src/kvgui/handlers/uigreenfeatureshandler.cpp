/*
 * Builds the green-features handler; notifications reaching it leave its state and settings
 * unchanged.
 */
#include "handlers/uigreenfeatureshandler.h"

UIGreenFeaturesHandler::UIGreenFeaturesHandler() {}

UIGreenFeaturesHandler::~UIGreenFeaturesHandler() = default;

void UIGreenFeaturesHandler::ProcessNotification(const INotification&, unsigned int) {}
