/*
 * Binds the exceptions-and-inserts data source to product data held by reference, which must
 * outlive it; notifications change nothing here.
 */
#include "handlers/uiexceptionsandinsertsdatasource.h"

UIExceptionsAndInsertsDataSource::UIExceptionsAndInsertsDataSource(kvcore::ProductData& product) : product_(product) {}

UIExceptionsAndInsertsDataSource::~UIExceptionsAndInsertsDataSource() = default;

void UIExceptionsAndInsertsDataSource::ProcessNotification(const INotification&, unsigned int) {}
