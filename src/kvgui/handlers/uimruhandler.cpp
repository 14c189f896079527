/*
 * Builds the most-recently-used handler; its notification callback does nothing with
 * notifications.
 */
#include "handlers/uimruhandler.h"

UIMRUHandler::UIMRUHandler() {}

UIMRUHandler::~UIMRUHandler() = default;

void UIMRUHandler::ProcessNotification(const INotification&, unsigned int) {}
