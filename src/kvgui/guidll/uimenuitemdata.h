// The menu-item wrappers: what popup menus read to build their entries. Every getter is virtual
// so that each kind of item answers for itself (a header has no value, a dynamic item stands for
// every value of its feature, a paper-tray item names its tray feature).
#pragma once

#include "guidll/uifeaturepath.h"

#include <memory>

class UIMenuSectionData;

class UIMenuItemBaseData {
public:
    // The wrapper of the record's item class; null for an unknown class.
    static std::unique_ptr<UIMenuItemBaseData> Create(const UIMenuItemRecord& record);

    virtual ~UIMenuItemBaseData();
    UIMenuItemBaseData(const UIMenuItemBaseData&) = delete;
    UIMenuItemBaseData& operator=(const UIMenuItemBaseData&) = delete;

    virtual UIMenuItemClass getItemClass() const = 0;
    virtual std::uint32_t getKind() const;
    virtual std::int32_t getFeature() const;
    virtual FeatureIdWithContext getFeatureIdWithContext() const;
    virtual std::uint32_t getValue() const;
    virtual std::uint32_t getLabelId() const;
    virtual std::uint32_t getFlags() const;
    virtual bool hasSeparatorBefore() const;
    virtual bool hasSeparatorAfter() const;
    virtual std::uint32_t getAction() const;
    virtual std::uint32_t getDialogId() const;
    virtual std::uint32_t getEventId() const;
    virtual std::uint32_t getImageId() const;
    virtual std::int32_t getTrayFeature() const;
    virtual const UIMenuSectionData* getSubMenu() const;
    virtual bool isDynamic() const;

    const UIMenuItemRecord& getRecord() const { return *record_; }

protected:
    explicit UIMenuItemBaseData(const UIMenuItemRecord& record);

private:
    const UIMenuItemRecord* record_;
    std::unique_ptr<UIMenuSectionData> subMenu_;
};

// An entry for one value, an action or a toggle.
class UIMenuItemData : public UIMenuItemBaseData {
public:
    explicit UIMenuItemData(const UIMenuItemRecord& record) : UIMenuItemBaseData(record) {}
    UIMenuItemClass getItemClass() const override { return UIMenuItemPlain; }
};

// A caption line that cannot be chosen: it has no value and no action.
class UIMenuItemHeaderData : public UIMenuItemBaseData {
public:
    explicit UIMenuItemHeaderData(const UIMenuItemRecord& record) : UIMenuItemBaseData(record) {}
    UIMenuItemClass getItemClass() const override { return UIMenuItemHeader; }
    std::uint32_t getValue() const override { return 0; }
    std::uint32_t getAction() const override { return UIActionNone; }
};

// Stands for every value the feature's capability offers.
class UIDynamicMenuItemData : public UIMenuItemBaseData {
public:
    explicit UIDynamicMenuItemData(const UIMenuItemRecord& record) : UIMenuItemBaseData(record) {}
    UIMenuItemClass getItemClass() const override { return UIMenuItemDynamic; }
    bool isDynamic() const override { return true; }
};

// An entry for one tray, chosen through the tray feature.
class UIMenuItemPaperTrayData : public UIMenuItemBaseData {
public:
    explicit UIMenuItemPaperTrayData(const UIMenuItemRecord& record) : UIMenuItemBaseData(record) {}
    UIMenuItemClass getItemClass() const override { return UIMenuItemPaperTray; }
};
