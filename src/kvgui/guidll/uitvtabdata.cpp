/*
 * Wraps each tree-view control through UITvControlData::Create, and the node's page when the
 * record has one. A bad_alloc while building the page leaves page_ null, so getPage answers null.
 * The title is loaded anew on each call.
 */
#include "guidll/uitvtabdata.h"

#include "guidll/uidata.h"

UITvTabData::UITvTabData(const UITvTabRecord& record) : record_(&record) {
    for (const UITvControlRecord& control : record.controls) {
        UIAppendChild(controls_, [&control] { return UITvControlData::Create(control); });
    }
    if (record.page != nullptr) {
        try {
            page_ = std::make_unique<UIContainerData>(*record.page);
        } catch (const std::bad_alloc&) {
        }
    }
}

UITvTabData::~UITvTabData() = default;

CKString UITvTabData::getTitle() const { return UIData::LoadTitle(record_->title); }
