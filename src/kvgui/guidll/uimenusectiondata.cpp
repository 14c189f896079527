/*
 * Wraps each item record of the section in order through UIAppendChild, with Create choosing each
 * item's subclass.
 */
#include "guidll/uimenusectiondata.h"

#include "guidll/uimenuitemdata.h"

UIMenuSectionData::UIMenuSectionData(const UIMenuSectionRecord& record) : record_(&record) {
    for (const UIMenuItemRecord& item : record.items) {
        UIAppendChild(items_, [&item] { return UIMenuItemBaseData::Create(item); });
    }
}

UIMenuSectionData::~UIMenuSectionData() = default;
