// One value of an option feature: its number, the text shown for it and its symbolic name.
// Value ids handed out by the data model carry all three; a value id built from a number alone
// has no text until one is attached. A value id built from text alone (number 0) names the value
// whose display string equals the text, or a user-defined value when the feature accepts them.
#pragma once

#include "kvcore/datamodelids.h"
#include "kvutil/ckstring.h"

#include <string>

class ValueId {
public:
    ValueId() = default;
    ValueId(int value) : value_(value) {} // NOLINT: values are numbers first
    ValueId(int value, CKString displayString, std::string name = {})
        : value_(value), displayString_(std::move(displayString)), name_(std::move(name)) {}
    static ValueId FromDisplayString(CKString displayString) { return ValueId(0, std::move(displayString)); }

    DataModelIds::tagValueEnum GetValueEnum() const { return static_cast<DataModelIds::tagValueEnum>(value_); }
    const CKString& GetDisplayString() const { return displayString_; }

    // The value as the product files spell it: its symbolic name, or its number when it has none.
    CKString GetAsCpssString() const;

    // Attaches another text to this value (for example a tray named after what it holds); the
    // text travels with the id into SetValue.
    void ChangeAssociatedDisplayString(const CKString& displayString) { displayString_ = displayString; }

    bool IsNoValue() const { return value_ == DataModelIds::kNoValue; }

    // Two ids are the same value when their numbers match; texts may differ.
    friend bool operator==(const ValueId& a, const ValueId& b) { return a.value_ == b.value_; }

private:
    int value_ = DataModelIds::kNoValue;
    CKString displayString_;
    std::string name_;
};
