/*
 * Builds the miscellaneous handler; notifications leave the remembered paper size and type at
 * 5001.
 */
#include "handlers/uimischandler.h"

UIMiscHandler::UIMiscHandler() {}

UIMiscHandler::~UIMiscHandler() = default;

void UIMiscHandler::ProcessNotification(const INotification&, unsigned int) {}
