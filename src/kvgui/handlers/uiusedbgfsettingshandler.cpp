/*
 * Constructor, defaulted destructor and notification callback of UIUsedBGFSettingsHandler; the
 * callback does nothing with notifications.
 */
#include "handlers/uiusedbgfsettingshandler.h"

UIUsedBGFSettingsHandler::UIUsedBGFSettingsHandler() {}

UIUsedBGFSettingsHandler::~UIUsedBGFSettingsHandler() = default;

void UIUsedBGFSettingsHandler::ProcessNotification(const INotification&, unsigned int) {}
