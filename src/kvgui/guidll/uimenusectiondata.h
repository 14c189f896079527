// One section of a popup menu's description: its items in order. Sections are separated by a
// separator when the menu is built.
#pragma once

#include "guidll/uiownedlist.h"

class UIMenuItemBaseData;

class UIMenuSectionData {
public:
    explicit UIMenuSectionData(const UIMenuSectionRecord& record);
    virtual ~UIMenuSectionData();
    UIMenuSectionData(const UIMenuSectionData&) = delete;
    UIMenuSectionData& operator=(const UIMenuSectionData&) = delete;

    std::uint32_t getLabelId() const { return record_->labelId; }
    const UIOwnedList<UIMenuItemBaseData>& getItems() const { return items_; }

private:
    const UIMenuSectionRecord* record_;
    UIOwnedList<UIMenuItemBaseData> items_;
};
