/*
 * Stores the given product data in product_; the notification callback takes no action, whatever
 * notification or parameter arrives.
 */
#include "handlers/uinaturallanguagecolorhandler.h"

UINaturalLanguageColorHandler::UINaturalLanguageColorHandler(kvcore::ProductData& product) : product_(product) {}

UINaturalLanguageColorHandler::~UINaturalLanguageColorHandler() = default;

void UINaturalLanguageColorHandler::ProcessNotification(const INotification&, unsigned int) {}
