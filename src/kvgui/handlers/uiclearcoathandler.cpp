/*
 * Starts without feature services, and every notification is ignored.
 */
#include "handlers/uiclearcoathandler.h"

UIClearCoatHandler::UIClearCoatHandler() {}

UIClearCoatHandler::~UIClearCoatHandler() = default;

void UIClearCoatHandler::ProcessNotification(const INotification&, unsigned int) {}
