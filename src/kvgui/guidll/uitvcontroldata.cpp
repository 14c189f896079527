/*
 * Wraps a tree-view control record in the class for its type through a table of factory functions.
 * Types 2, 6, 8 and 9 share the combo class and types 3 and 7 share the spin class. Each wrapper
 * gathers the options of the record's extra control record when it is built.
 */
#include "guidll/uitvcontroldata.h"

#include <array>

namespace {

using Make = std::unique_ptr<UITvControlData> (*)(const UITvControlRecord&);

template <class T>
std::unique_ptr<UITvControlData> make(const UITvControlRecord& record) {
    return std::make_unique<T>(record);
}

// The table is indexed by record type, and entry 0 is null, so type 0 gets no wrapper.
constexpr std::array<Make, 10> kWrappers{
    nullptr,                     // 0
    make<UITvNodeControlData>,   // 1
    make<UITvComboControlData>,  // 2
    make<UITvSpinControlData>,   // 3
    make<UITvEditControlData>,   // 4
    make<UITvButtonControlData>, // 5
    make<UITvComboControlData>,  // 6
    make<UITvSpinControlData>,   // 7
    make<UITvComboControlData>,  // 8
    make<UITvComboControlData>,  // 9
};

// A record with no extra control record has no options.
UIOwnedList<UIOptionData> optionsOf(const UITvControlRecord& record) {
    if (record.extra == nullptr) {
        return {};
    }
    return UIWrapEach<UIOptionData>(record.extra->options);
}

} // namespace

// The bounds check comes before the lookup, so type 12, for example, answers null instead of
// reading past the table.
std::unique_ptr<UITvControlData> UITvControlData::Create(const UITvControlRecord& record) {
    if (record.type >= kWrappers.size() || kWrappers[record.type] == nullptr) {
        return nullptr;
    }
    return kWrappers[record.type](record);
}

UITvControlData::UITvControlData(const UITvControlRecord& record) : record_(&record), options_(optionsOf(record)) {}

UITvControlData::~UITvControlData() = default;

// Without an extra control record, the answer is a default-constructed id.
FeatureIdWithContext UITvControlData::getFeatureIdWithContext() const {
    if (record_->extra == nullptr) {
        return FeatureIdWithContext();
    }
    return MakeFeatureIdWithContext(record_->extra->path, record_->extra->feature);
}
