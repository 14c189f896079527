/*
 * Starts with no feature services until UpdateCurrentSettings gives them, and ProcessNotification
 * ignores every notification.
 */
#include "handlers/uibooklettrimwidthcapabilitieshandler.h"

UIBookletTrimWidthCapabilitiesHandler::UIBookletTrimWidthCapabilitiesHandler() {}

UIBookletTrimWidthCapabilitiesHandler::~UIBookletTrimWidthCapabilitiesHandler() = default;

void UIBookletTrimWidthCapabilitiesHandler::ProcessNotification(const INotification&, unsigned int) {}
