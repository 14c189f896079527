// The wrapper of a tree-view tab record: the tree-view controls of the node and the page shown
// for it.
#pragma once

#include "guidll/uicontainerdata.h"
#include "guidll/uitvcontroldata.h"

class UITvTabData {
public:
    explicit UITvTabData(const UITvTabRecord& record);
    virtual ~UITvTabData();
    UITvTabData(const UITvTabData&) = delete;
    UITvTabData& operator=(const UITvTabData&) = delete;

    const UITvTabRecord& getRecord() const { return *record_; }
    std::uint32_t getIdentifier() const { return record_->identifier; }
    CKString getTitle() const;
    const UIOwnedList<UITvControlData>& getControls() const { return controls_; }
    // The page of the node; null when the node has none.
    const UIContainerData* getPage() const { return page_.get(); }

private:
    const UITvTabRecord* record_;
    UIOwnedList<UITvControlData> controls_;
    std::unique_ptr<UIContainerData> page_;
};
