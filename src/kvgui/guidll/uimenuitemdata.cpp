/*
 * Builds menu-item wrappers from description records and answers the base getters straight from
 * the record. Create chooses the subclass from the record's item class. The base constructor also
 * wraps the item's submenu when the record has one, so a tree of records becomes a tree of owned
 * wrappers reached through getSubMenu.
 */
#include "guidll/uimenuitemdata.h"

#include "guidll/uimenusectiondata.h"

// An item class that matches none of the four cases gives null instead of a wrapper.
std::unique_ptr<UIMenuItemBaseData> UIMenuItemBaseData::Create(const UIMenuItemRecord& record) {
    switch (record.itemClass) {
    case UIMenuItemPlain: return std::make_unique<UIMenuItemData>(record);
    case UIMenuItemHeader: return std::make_unique<UIMenuItemHeaderData>(record);
    case UIMenuItemDynamic: return std::make_unique<UIDynamicMenuItemData>(record);
    case UIMenuItemPaperTray: return std::make_unique<UIMenuItemPaperTrayData>(record);
    default: return nullptr;
    }
}

UIMenuItemBaseData::UIMenuItemBaseData(const UIMenuItemRecord& record) : record_(&record) {
    // A null submenu pointer leaves subMenu_ null, and getSubMenu then answers null.
    if (record.subMenu != nullptr) {
        subMenu_ = std::make_unique<UIMenuSectionData>(*record.subMenu);
    }
}

UIMenuItemBaseData::~UIMenuItemBaseData() = default;

std::uint32_t UIMenuItemBaseData::getKind() const { return record_->kind; }
std::int32_t UIMenuItemBaseData::getFeature() const { return record_->feature; }
FeatureIdWithContext UIMenuItemBaseData::getFeatureIdWithContext() const {
    return MakeFeatureIdWithContext(record_->path, record_->feature);
}
std::uint32_t UIMenuItemBaseData::getValue() const { return record_->value; }
std::uint32_t UIMenuItemBaseData::getLabelId() const { return record_->labelId; }
std::uint32_t UIMenuItemBaseData::getFlags() const { return record_->flags; }
// Each separator test checks its own flag bit, so an item can have a separator on both sides.
bool UIMenuItemBaseData::hasSeparatorBefore() const { return (record_->flags & UIMenuSeparatorBefore) != 0; }
bool UIMenuItemBaseData::hasSeparatorAfter() const { return (record_->flags & UIMenuSeparatorAfter) != 0; }
std::uint32_t UIMenuItemBaseData::getAction() const { return record_->action; }
std::uint32_t UIMenuItemBaseData::getDialogId() const { return record_->dialogId; }
std::uint32_t UIMenuItemBaseData::getEventId() const { return record_->eventId; }
std::uint32_t UIMenuItemBaseData::getImageId() const { return record_->imageId; }
std::int32_t UIMenuItemBaseData::getTrayFeature() const { return record_->trayFeature; }
const UIMenuSectionData* UIMenuItemBaseData::getSubMenu() const { return subMenu_.get(); }
// Only the dynamic subclass overrides this to answer true.
bool UIMenuItemBaseData::isDynamic() const { return false; }
