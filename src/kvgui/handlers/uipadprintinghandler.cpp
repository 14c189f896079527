/*
 * Builds the pad-printing handler; its notification callback makes no change for any notification.
 */
#include "handlers/uipadprintinghandler.h"

UIPadPrintingHandler::UIPadPrintingHandler() {}

UIPadPrintingHandler::~UIPadPrintingHandler() = default;

void UIPadPrintingHandler::ProcessNotification(const INotification&, unsigned int) {}
