/*
 * Creates the control wrapper that matches a record's type, using a table of factory functions
 * indexed by type. Callers go through Create, and a type with no entry yields null. The base
 * constructor wraps the options, observers and simple features of every control. The menu,
 * list-view and tab wrappers then add their own sections, columns or pages.
 */
#include "guidll/uicontroldata.h"

#include <array>

namespace {

using Make = std::unique_ptr<UIControlData> (*)(const UIControlRecord&);

// Each instantiation is a plain function that fits the table's pointer type, and each call
// allocates a fresh wrapper over the record.
template <class T>
std::unique_ptr<UIControlData> make(const UIControlRecord& record) {
    return std::make_unique<T>(record);
}

// Control type -> wrapper; index 0 and anything past the end create nothing.
constexpr std::array<Make, UIControlTypes::kLargest + 1> kWrappers{
    nullptr,                             // 0
    make<UIComboControlData>,            // 1
    make<UIListControlData>,             // 2
    make<UIRadioControlData>,            // 3
    make<UIRadioPushControlData>,        // 4
    make<UIRadioImageControlData>,       // 5
    make<UICheckControlData>,            // 6
    make<UISpinControlData>,             // 7
    make<UISliderControlData>,           // 8
    make<UIEditControlData>,             // 9
    make<UISummaryControlData>,          // 10
    make<UIMenuControlData>,             // 11
    make<UITextControlData>,             // 12
    make<UIHyperlinkTextControlData>,    // 13
    make<UIButtonControlData>,           // 14
    make<UIBitmapButtonControlData>,     // 15
    make<UIOptionButtonControlData>,     // 16
    make<UIImageControlData>,            // 17
    make<UIListViewControlData>,         // 18
    make<UIGroupBoxControlData>,         // 19
    make<UIDimensionSpinControlData>,    // 20
    make<UIEditableListControlData>,     // 21
    make<UIJobNotesPrefControlData>,     // 22
    make<UINonDataModelListControlData>, // 23
    make<UIControlData>,                 // 24
    make<UIMRUControlData>,              // 25
    make<UITreeViewControlData>,         // 26
    make<UIImageControlData>,            // 27
    make<UIImageControlData>,            // 28
    make<UIImageControlData>,            // 29
    make<UIImageControlData>,            // 30
    make<UITabControlData>,              // 31
};

} // namespace

std::unique_ptr<UIControlData> UIControlData::Create(const UIControlRecord& record) {
    // The bounds check runs first so that an out-of-range type never indexes the 32-entry array;
    // type 32 and above return null, and so does type 0.
    if (record.type >= kWrappers.size() || kWrappers[record.type] == nullptr) {
        return nullptr;
    }
    // Types 27 to 30 share the image wrapper and type 24 gets the plain base, so getType on the
    // result is what still tells these apart.
    return kWrappers[record.type](record);
}

// The record is held by address, so it must outlive the wrapper; the three child lists are built
// from it once, here.
UIControlData::UIControlData(const UIControlRecord& record)
    : record_(&record), options_(UIWrapEach<UIOptionData>(record.options)),
      observers_(UIWrapEach<UIFeatureObserverData>(record.observers)),
      simpleFeatures_(UIWrapEach<UISimpleFeatureData>(record.simpleFeatures)) {}

UIControlData::~UIControlData() = default;

// The base lists are built first, then the sections are wrapped from the record's menu list.
UIMenuControlData::UIMenuControlData(const UIControlRecord& record)
    : UIControlData(record), sections_(UIWrapEach<UIMenuSectionData>(record.menu)) {}

UIListViewControlData::UIListViewControlData(const UIControlRecord& record)
    : UIControlData(record), columns_(UIWrapEach<UIListViewColumnData>(record.columns)) {}

UITabControlData::UITabControlData(const UIControlRecord& record)
    : UIControlData(record), tabs_(UIWrapEach<UITabData>(record.tabs)) {}
