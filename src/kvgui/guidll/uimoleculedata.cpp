/*
 * Builds a molecule's wrapper tree once, at construction: control wrappers first, then either the
 * one nested container or one wrapper per child record, as the kind table decides. Only the
 * record's address is kept, so the record must outlive the wrapper.
 */
#include "guidll/uimoleculedata.h"

#include "guidll/uicontainerdata.h"
#include "guidll/uimoleculekinds.h"

UIMoleculeData::UIMoleculeData(const UIMoleculeRecord& record) : record_(&record) {
    if (UIMoleculeKinds::IsBranchKind(record.kind)) {
        return;
    }
    for (const UIControlRecord& control : record.controls) {
        UIAppendChild(controls_, [&control] { return UIControlData::Create(control); });
    }
    if (UIMoleculeKinds::HasNestedContainer(record.kind)) {
        if (record.container != nullptr) {
            try {
                // On an allocation failure container_ stays null, just as when the record has no
                // container; the constructor still completes.
                container_ = std::make_unique<UIContainerData>(*record.container);
            } catch (const std::bad_alloc&) {
            }
        }
        return;
    }
    children_ = UIWrapEach<UIMoleculeData>(record.children);
}

UIMoleculeData::~UIMoleculeData() = default;

const UIControlData* UIMoleculeData::findControl(std::uint32_t type) const {
    for (const auto& control : controls_) {
        if (control->getType() == type) {
            return control.get();
        }
    }
    return nullptr;
}
