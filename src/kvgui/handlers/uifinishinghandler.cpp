/*
 * Binds the finishing handler to its product data reference; its notification callback does
 * nothing.
 */
#include "handlers/uifinishinghandler.h"

UIFinishingHandler::UIFinishingHandler(kvcore::ProductData& product) : product_(product) {}

UIFinishingHandler::~UIFinishingHandler() = default;

void UIFinishingHandler::ProcessNotification(const INotification&, unsigned int) {}
