// The root UI description of one showing: the tables picked by mode, product flavour (the value
// of option feature 285), workflow and explorer context, wrapped at once and read-only from then
// on. When no table fits, the description is empty (no tabs, no title) and still valid.
#pragma once

#include "guidll/uicontainerdata.h"
#include "guidll/uienums.h"
#include "guidll/uilifecycletrace.h"
#include "guidll/uitvtabdata.h"
#include "kvguiexport.h"
#include "kvutil/ckstring.h"

#include <string>

class KVGUI_EXPORT UIData {
public:
    UIData(UIMode mode, int flavour, Workflow workflow, Application::ExplorerContext context);
    // The given root description; null gives an empty description.
    explicit UIData(const UIRootRecord* root);
    virtual ~UIData();
    UIData(const UIData&) = delete;
    UIData& operator=(const UIData&) = delete;

    // The text of a title field: a string id is loaded from the string tables, a literal copied.
    static CKString LoadTitle(const UITitle& title);

    // Null for an empty description.
    const UIRootRecord* getRecord() const { return root_; }
    bool isEmpty() const { return root_ == nullptr; }
    const CKString& getTitle() const { return title_; }
    const UIOwnedList<UIContainerData>& getTabs() const { return tabs_; }
    const UIOwnedList<UIContainerData>& getOffTabs() const { return offTabs_; }
    const UIOwnedList<UITvTabData>& getTvTabs() const { return tvTabs_; }
    UIRecordList<UIPropertySheetRecord> getPropertySheetRecords() const;
    UIRecordList<UIContainerRecord> getPopupRecords() const;

    // The first pop-up dialog description with the id, newly wrapped for the caller; null when
    // there is none.
    std::unique_ptr<UIContainerData> findPopup(DialogId id) const;
    // Appends wrappers of the first property sheet with the id (its tabs, its off-tabs) to the
    // caller's lists; false, appending nothing, when there is none.
    bool findPropertySheet(DialogId id, UIOwnedList<UIContainerData>& tabs,
                           UIOwnedList<UIContainerData>& offTabs) const;
    const UIPropertySheetRecord* findPropertySheetRecord(DialogId id) const;

    // The description as an indented tree, for diagnostics (nothing the user sees).
    std::string dump() const;

private:
    UILifecycleNote note_{"UIData"};
    const UIRootRecord* root_;
    CKString title_;
    UIOwnedList<UIContainerData> tabs_;
    UIOwnedList<UIContainerData> offTabs_;
    UIOwnedList<UITvTabData> tvTabs_;
};
