/*
 * Builds the LAN-fax confirmation-sheet handler, with a defaulted destructor and a notification
 * callback that performs no work.
 */
#include "handlers/uilanfaxconfirmationsheethandler.h"

UILANFaxConfirmationSheetHandler::UILANFaxConfirmationSheetHandler() {}

UILANFaxConfirmationSheetHandler::~UILANFaxConfirmationSheetHandler() = default;

void UILANFaxConfirmationSheetHandler::ProcessNotification(const INotification&, unsigned int) {}
