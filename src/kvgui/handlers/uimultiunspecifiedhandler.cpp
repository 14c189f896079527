/*
 * Binds the multi-unspecified handler to one FeatureServices by reference, which must outlive it;
 * notifications take no action.
 */
#include "handlers/uimultiunspecifiedhandler.h"

UIMultiUnspecifiedHandler::UIMultiUnspecifiedHandler(FeatureServices& services) : services_(services) {}

UIMultiUnspecifiedHandler::~UIMultiUnspecifiedHandler() = default;

void UIMultiUnspecifiedHandler::ProcessNotification(const INotification&, unsigned int) {}
