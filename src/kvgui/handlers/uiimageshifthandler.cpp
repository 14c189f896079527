/*
 * Binds the image-shift handler to one FeatureServices by reference; its notification callback has
 * no effect.
 */
#include "handlers/uiimageshifthandler.h"

UIImageShiftHandler::UIImageShiftHandler(FeatureServices& services) : services_(services) {}

UIImageShiftHandler::~UIImageShiftHandler() = default;

void UIImageShiftHandler::ProcessNotification(const INotification&, unsigned int) {}
