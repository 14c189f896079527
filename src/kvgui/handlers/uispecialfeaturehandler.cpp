/*
 * Stores the driver handle and workflow given at construction, which the getters return unchanged;
 * the notification callback performs no action.
 */
#include "handlers/uispecialfeaturehandler.h"

UISpecialFeatureHandler::UISpecialFeatureHandler(void* driverHandle, Workflow workflow)
    : driverHandle_(driverHandle), workflow_(workflow) {}

UISpecialFeatureHandler::~UISpecialFeatureHandler() = default;

void UISpecialFeatureHandler::ProcessNotification(const INotification&, unsigned int) {}
