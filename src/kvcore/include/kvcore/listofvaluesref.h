// A list-of-values setting: numbered items, each either a set of features (GetItem) or one plain
// option or string value (GetOptionFeature / GetStringFeature of the item).
#pragma once

#include "kvcore/listoffeaturesref.h"

class ListOfValuesRef : public FeatureRef {
public:
    using FeatureRef::FeatureRef;

    int GetNumItems() const; // 0 when absent
    ListOfFeaturesRef GetItem(int index) const;
    OptionFeatureRef GetOptionFeature(int index) const;
    StringFeatureRef GetStringFeature(int index) const;

    // Each appends one item with the product's defaults and answers its index (or reference).
    int CreateItem();
    OptionFeatureRef CreateOptionFeature();
    StringFeatureRef CreateStringFeature();

    // Out-of-range indexes throw ExceptionInvalidArgument.
    void DeleteItem(int index);
    void SwapItems(int first, int second);

private:
    FeatureIdWithContext ItemPath(int index) const;
};
