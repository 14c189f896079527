/*
 * Stores references to the feature services, string loader and product data; the generator owns
 * none, so each must outlive it.
 */
#include "handlers/uidatadrivenstringgenerator.h"

UIDataDrivenStringGenerator::UIDataDrivenStringGenerator(FeatureServices& services, ProductStringLoader& strings,
                                                         kvcore::ProductData& product)
    : services_(services), strings_(strings), product_(product) {}

UIDataDrivenStringGenerator::~UIDataDrivenStringGenerator() = default;
