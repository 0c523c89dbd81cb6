#pragma once
// Bit-field properties of the member classes that keep the low bits of a value too wide for
// their field, as the stored formats expect, instead of refusing it.
namespace Bo_ns {
class IQRBProperty;
class TQRBPropertyData;
}  // namespace Bo_ns

namespace Hwinfo_ns {

// Before-change callback of a bit-field property: cuts the new value to the field's width.
void KeepLowBits(void* object, Bo_ns::IQRBProperty* property,
                 const Bo_ns::TQRBPropertyData& oldValue, Bo_ns::TQRBPropertyData& newValue,
                 int eventKind);

}  // namespace Hwinfo_ns
