/*
 * Builds the job-accounting prompt handler; its notification callback returns without reading the
 * notification or parameter.
 */
#include "handlers/uijobaccountingprompthandler.h"

UIJobAccountingPromptHandler::UIJobAccountingPromptHandler() {}

UIJobAccountingPromptHandler::~UIJobAccountingPromptHandler() = default;

void UIJobAccountingPromptHandler::ProcessNotification(const INotification&, unsigned int) {}
