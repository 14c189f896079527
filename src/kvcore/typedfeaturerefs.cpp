// The typed references: each reads and writes its part of the setting's value record.
#include "engine.h"
#include "kindmask.h"
#include "kvcore/booleanfeatureref.h"
#include "kvcore/bytesfeatureref.h"
#include "kvcore/dimensionfeatureref.h"
#include "kvcore/integerfeatureref.h"
#include "kvcore/optionfeatureref.h"
#include "kvcore/rangefeatureref.h"
#include "kvcore/stringfeatureref.h"

#include <limits>

using kvcore::FeatureKind;
using kvcore::detail::fromMicrometres;
using kvcore::detail::kindBit;
using kvcore::detail::Scalar;
using kvcore::detail::Setting;
using kvcore::detail::toMicrometres;

namespace {

// Returns the capability node as the requested type, or null when it is another kind; in that case
// the node is destroyed when the parameter goes out of scope.
template <class Capability>
std::unique_ptr<Capability> capabilityAs(std::unique_ptr<CapabilitiesNode> node) {
    auto* typed = dynamic_cast<Capability*>(node.get());
    if (!typed) {
        return nullptr;
    }
    // Ownership moves from the base pointer to the typed one; releasing first keeps the node from
    // being freed twice.
    node.release();
    return std::unique_ptr<Capability>(typed);
}

// Starts the new value from the current record, so fields the caller doesn't set carry over. The
// flag can only be raised: an unspecified value with markSpecified false stays unspecified.
Scalar withMark(const Setting& setting, bool markSpecified) {
    Scalar value = setting.value;
    value.specified = value.specified || markSpecified;
    return value;
}

} // namespace

// ---- option

bool OptionFeatureRef::GetValue(ValueId& value) const {
    // A missing setting, or one of another kind, yields false and leaves value untouched; every
    // getter below does the same.
    const Setting* setting = Find();
    if (!setting || setting->def->kind != FeatureKind::Option) {
        return false;
    }
    // Turns the stored option number back into the ValueId that names it.
    value = GetEngine().tree().valueIdOf(*setting, static_cast<int>(setting->value.number));
    return true;
}

void OptionFeatureRef::SetValue(const ValueId& value, bool markSpecified, bool asDefault) {
    Setting& setting = Require(kindBit(FeatureKind::Option));
    // Built from the named option rather than the current record, so optionScalar's own specified
    // flag is the starting point.
    Scalar next = GetEngine().tree().optionScalar(setting, value);
    next.specified = next.specified || markSpecified;
    // next is captured by reference and moved only when the engine runs the write.
    GetEngine().change([&] { GetEngine().write(setting, std::move(next), asDefault); });
}

// Null when the feature's capabilities are not option capabilities.
std::unique_ptr<OptionCapability> OptionFeatureRef::GetOptionCapabilities() const {
    return capabilityAs<OptionCapability>(GetCapabilities());
}

// ---- integer

bool IntegerFeatureRef::GetValue(long long& value) const {
    const Setting* setting = Find();
    if (!setting || setting->def->kind != FeatureKind::Integer) {
        return false;
    }
    value = setting->value.number;
    return true;
}

bool IntegerFeatureRef::GetValue(int& value) const {
    long long wide = 0;
    // Narrows only values that fit: 3000000000 exceeds 2147483647, so the call returns false and
    // value keeps its old content.
    if (!GetValue(wide) || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return false;
    }
    value = static_cast<int>(wide);
    return true;
}

void IntegerFeatureRef::SetValue(long long value, bool markSpecified, bool asDefault) {
    Setting& setting = Require(kindBit(FeatureKind::Integer));
    // The integer, Boolean, string, bytes, range and dimension setters all follow this pattern:
    // check the kind, copy the record, change one part, then write inside change.
    Scalar next = withMark(setting, markSpecified);
    next.number = value;
    GetEngine().change([&] { GetEngine().write(setting, std::move(next), asDefault); });
}

std::unique_ptr<RangeCapability> IntegerFeatureRef::GetRangeCapabilities() const {
    return capabilityAs<RangeCapability>(GetCapabilities());
}

// ---- Boolean

bool BooleanFeatureRef::GetValue(bool& value) const {
    const Setting* setting = Find();
    if (!setting || setting->def->kind != FeatureKind::Boolean) {
        return false;
    }
    // Any nonzero number reads as true; writes store only 0 or 1.
    value = setting->value.number != 0;
    return true;
}

void BooleanFeatureRef::SetValue(bool value, bool markSpecified, bool asDefault) {
    Setting& setting = Require(kindBit(FeatureKind::Boolean));
    Scalar next = withMark(setting, markSpecified);
    next.number = value ? 1 : 0;
    GetEngine().change([&] { GetEngine().write(setting, std::move(next), asDefault); });
}

// ---- string

bool StringFeatureRef::GetValue(CKString& value) const {
    const Setting* setting = Find();
    if (!setting || setting->def->kind != FeatureKind::String) {
        return false;
    }
    value = CKString(setting->value.text);
    return true;
}

void StringFeatureRef::SetValue(const CKString& value, bool markSpecified, bool asDefault) {
    Setting& setting = Require(kindBit(FeatureKind::String));
    Scalar next = withMark(setting, markSpecified);
    // Only text changes; the other fields of the copied record keep their values.
    next.text = value.str();
    GetEngine().change([&] { GetEngine().write(setting, std::move(next), asDefault); });
}

std::unique_ptr<StringCapability> StringFeatureRef::GetStringCapabilities() const {
    return capabilityAs<StringCapability>(GetCapabilities());
}

// ---- bytes

bool BytesFeatureRef::GetValue(ByteBuffer& value) const {
    const Setting* setting = Find();
    if (!setting || setting->def->kind != FeatureKind::Bytes) {
        return false;
    }
    value = ByteBuffer(setting->value.bytes.data(), setting->value.bytes.size());
    return true;
}

void BytesFeatureRef::SetValue(const ByteBuffer& value, bool markSpecified, bool asDefault) {
    Setting& setting = Require(kindBit(FeatureKind::Bytes));
    Scalar next = withMark(setting, markSpecified);
    next.bytes.assign(value.bytes().begin(), value.bytes().end());
    GetEngine().change([&] { GetEngine().write(setting, std::move(next), asDefault); });
}

// Byte features report their limits through the string capability type.
std::unique_ptr<StringCapability> BytesFeatureRef::GetStringCapabilities() const {
    return capabilityAs<StringCapability>(GetCapabilities());
}

// ---- range

bool RangeFeatureRef::GetValue(long long& from, long long& to) const {
    const Setting* setting = Find();
    if (!setting || setting->def->kind != FeatureKind::Range) {
        return false;
    }
    // The range start is kept in number and its end in rangeEnd.
    from = setting->value.number;
    to = setting->value.rangeEnd;
    return true;
}

void RangeFeatureRef::SetValue(long long from, long long to, bool markSpecified, bool asDefault) {
    Setting& setting = Require(kindBit(FeatureKind::Range));
    Scalar next = withMark(setting, markSpecified);
    next.number = from;
    next.rangeEnd = to;
    GetEngine().change([&] { GetEngine().write(setting, std::move(next), asDefault); });
}

std::unique_ptr<RangeCapability> RangeFeatureRef::GetRangeCapabilities() const {
    return capabilityAs<RangeCapability>(GetCapabilities());
}

// ---- dimension

bool DimensionFeatureRef::GetValue(Dimension& value) const {
    const Setting* setting = Find();
    if (!setting || setting->def->kind != FeatureKind::Dimension) {
        return false;
    }
    // The stored micrometres are read back in the units that the feature's definition gives.
    value = fromMicrometres(setting->value.number, setting->def->dimensionUnits);
    return true;
}

void DimensionFeatureRef::SetValue(const Dimension& value, bool markSpecified, bool asDefault) {
    Setting& setting = Require(kindBit(FeatureKind::Dimension));
    Scalar next = withMark(setting, markSpecified);
    // Whatever units the caller's Dimension uses, the record holds whole micrometres.
    next.number = toMicrometres(value);
    GetEngine().change([&] { GetEngine().write(setting, std::move(next), asDefault); });
}

std::unique_ptr<RangeOfDimensionCapability> DimensionFeatureRef::GetRangeOfDimensionCapabilities() const {
    return capabilityAs<RangeOfDimensionCapability>(GetCapabilities());
}
