/*
 * Reference to a list-of-values setting: it counts, creates, deletes and reorders items, and
 * builds references to single items by putting an item index into this list's path. Each change
 * first requires the list-of-values kind, then runs its engine work inside GetEngine().change.
 */
#include "kvcore/listofvaluesref.h"

#include "engine.h"
#include "kindmask.h"

using kvcore::FeatureKind;
using kvcore::detail::kindBit;
using kvcore::detail::Setting;

namespace {
// Kind mask that Require checks the setting against.
constexpr int kListKind = kindBit(FeatureKind::ListOfValues);
}

// Returns 0 both when the setting is not found and when it is not a list of values.
int ListOfValuesRef::GetNumItems() const {
    const Setting* setting = Find();
    return setting && setting->def->kind == FeatureKind::ListOfValues ? static_cast<int>(setting->items.size()) : 0;
}

// Copies this list's path and sets the item index on it, so index 2 addresses the third item; the
// index is not checked against the item count.
FeatureIdWithContext ListOfValuesRef::ItemPath(int index) const {
    FeatureIdWithContext path = GetFeatureIdWithContext();
    path.SetItem(ListOfValuesItemId(index));
    return path;
}

ListOfFeaturesRef ListOfValuesRef::GetItem(int index) const {
    return {&GetEngine(), GetSettingsInstanceId(), ItemPath(index)};
}

OptionFeatureRef ListOfValuesRef::GetOptionFeature(int index) const {
    return {&GetEngine(), GetSettingsInstanceId(), ItemPath(index)};
}

StringFeatureRef ListOfValuesRef::GetStringFeature(int index) const {
    return {&GetEngine(), GetSettingsInstanceId(), ItemPath(index)};
}

int ListOfValuesRef::CreateItem() {
    Setting& list = Require(kListKind);
    int index = 0;
    GetEngine().change([&] { index = GetEngine().createItem(list); });
    return index;
}

// Creates an item and returns a reference at the index createItem reported.
OptionFeatureRef ListOfValuesRef::CreateOptionFeature() { return GetOptionFeature(CreateItem()); }

StringFeatureRef ListOfValuesRef::CreateStringFeature() { return GetStringFeature(CreateItem()); }

void ListOfValuesRef::DeleteItem(int index) {
    Setting& list = Require(kListKind);
    GetEngine().change([&] { GetEngine().deleteItem(list, index); });
}

void ListOfValuesRef::SwapItems(int first, int second) {
    Setting& list = Require(kListKind);
    GetEngine().change([&] { GetEngine().swapItems(list, first, second); });
}
