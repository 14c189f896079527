/*
 * Wraps a column record, building one molecule wrapper per molecule record.
 */
#include "guidll/uicolumndata.h"

UIColumnData::UIColumnData(const UIColumnRecord& record)
    : record_(&record), molecules_(UIWrapEach<UIMoleculeData>(record.molecules)) {}

UIColumnData::~UIColumnData() = default;
