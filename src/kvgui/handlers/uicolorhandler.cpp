/*
 * Keeps a reference to the product data, which must outlive the handler, and ignores
 * notifications.
 */
#include "handlers/uicolorhandler.h"

UIColorHandler::UIColorHandler(kvcore::ProductData& product) : product_(product) {}

UIColorHandler::~UIColorHandler() = default;

void UIColorHandler::ProcessNotification(const INotification&, unsigned int) {}
