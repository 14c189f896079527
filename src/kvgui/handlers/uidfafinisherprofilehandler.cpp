/*
 * Constructor, defaulted destructor and notification callback for the finisher-profile handler;
 * the callback takes no action on any notification.
 */
#include "handlers/uidfafinisherprofilehandler.h"

UIDFAFinisherProfileHandler::UIDFAFinisherProfileHandler() {}

UIDFAFinisherProfileHandler::~UIDFAFinisherProfileHandler() = default;

void UIDFAFinisherProfileHandler::ProcessNotification(const INotification&, unsigned int) {}
