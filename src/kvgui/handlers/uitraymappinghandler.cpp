/*
 * Stores the driver handle that getDriverHandle returns later; the notification callback takes no
 * action for any notification.
 */
#include "handlers/uitraymappinghandler.h"

UITrayMappingHandler::UITrayMappingHandler(void* driverHandle) : driverHandle_(driverHandle) {}

UITrayMappingHandler::~UITrayMappingHandler() = default;

void UITrayMappingHandler::ProcessNotification(const INotification&, unsigned int) {}
