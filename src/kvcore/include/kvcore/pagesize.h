// One paper size: width and length (portrait), the units it is usually shown in, and whether it
// belongs to the US or the metric family.
#pragma once

#include "kvutil/ckstring.h"
#include "kvutil/dimension.h"

class PageSize {
public:
    enum Type { kUs = 0, kMetric = 1 };

    PageSize() = default;
    PageSize(CKString name, Dimension width, Dimension length, Type type)
        : name_(std::move(name)), width_(width), length_(length), type_(type) {}

    const Dimension& GetWidth() const { return width_; }
    const Dimension& GetLength() const { return length_; }
    const CKString& GetDisplayString() const { return name_; }
    Dimension::UnitsEnum GetDisplayUnits() const { return type_ == kUs ? Dimension::kInches : Dimension::kMillimeters; }
    Type GetType() const { return type_; }

private:
    CKString name_;
    Dimension width_;
    Dimension length_;
    Type type_ = kMetric;
};
