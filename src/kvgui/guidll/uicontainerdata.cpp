/*
 * Wraps one container record, which it holds by address and never copies. The constructor wraps
 * its columns, both dialog-action lists and its simple features, and the getters read the title
 * and help topic straight from the record.
 */
#include "guidll/uicontainerdata.h"

#include "guidll/uidata.h"

UIContainerData::UIContainerData(const UIContainerRecord& record)
    : record_(&record), columns_(UIWrapEach<UIColumnData>(record.columns)),
      secondActions_(UIWrapEach<UIDialogActionData>(record.secondActions)),
      firstActions_(UIWrapEach<UIDialogActionData>(record.firstActions)),
      simpleFeatures_(UIWrapEach<UISimpleFeatureData>(record.simpleFeatures)) {}

UIContainerData::~UIContainerData() = default;

CKString UIContainerData::getTitle() const { return UIData::LoadTitle(record_->title); }

CKString UIContainerData::getHelpTopic() const {
    // A null help topic gives an empty string instead of a string built from a null pointer.
    return record_->helpTopic != nullptr ? CKString(record_->helpTopic) : CKString();
}
