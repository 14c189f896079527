// The wrapper of a molecule record: its controls, its child molecules and, for kinds 2, 3, 76 and
// 79, its nested container. A branch (kind 4) builds nothing below itself; the branch molecule
// reads its choices from the record.
#pragma once

#include "guidll/uicontroldata.h"

class UIContainerData;

class UIMoleculeData {
public:
    explicit UIMoleculeData(const UIMoleculeRecord& record);
    virtual ~UIMoleculeData();
    UIMoleculeData(const UIMoleculeData&) = delete;
    UIMoleculeData& operator=(const UIMoleculeData&) = delete;

    const UIMoleculeRecord& getRecord() const { return *record_; }
    std::uint32_t getKind() const { return record_->kind; }
    std::uint32_t getPlacement() const { return record_->placement; }
    std::int32_t getGapOrIndent() const { return record_->gapOrIndent; }
    std::int32_t getSpaceAfter() const { return record_->spaceAfter; }
    std::int32_t getSpaceBefore() const { return record_->spaceBefore; }
    std::uint8_t getFlags(int index) const { return record_->flags[index & 1]; }
    bool hasFlag(UIMoleculeFlags flag) const { return (record_->flags[0] & flag) != 0; }
    std::uint32_t getDisplayMode() const { return record_->displayMode; }
    bool hasInitialFocus() const { return record_->initialFocus != 0; }

    const UIOwnedList<UIControlData>& getControls() const { return controls_; }
    const UIOwnedList<UIMoleculeData>& getChildren() const { return children_; }
    // The nested container of kinds 2, 3, 76 and 79; null otherwise.
    const UIContainerData* getContainer() const { return container_.get(); }
    // The first control of the type, or null.
    const UIControlData* findControl(std::uint32_t type) const;

private:
    const UIMoleculeRecord* record_;
    UIOwnedList<UIControlData> controls_;
    UIOwnedList<UIMoleculeData> children_;
    std::unique_ptr<UIContainerData> container_;
};
