/*
 * Trims a number in place before it is stored in a bit field narrower than 32 bits.
 */
#include "HWDB/XMLParser/Parts/HWBitFields.h"

#include <cstdint>

#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"

namespace Hwinfo_ns {

void KeepLowBits(void*, Bo_ns::IQRBProperty* property, const Bo_ns::TQRBPropertyData&,
                 Bo_ns::TQRBPropertyData& newValue, int) {
  // A field's width is the same for every object of a shared description.
  Bo_ns::TQRBPropertyBase* base = property ? property->AsPropertyBase() : nullptr;
  const Bo_ns::tstor* storage =
      base ? base->Described().GetStorage()
           : (property ? property->GetDescription().GetStorage() : nullptr);
  // A shift by 32 is undefined in C++, and a full-width field has nothing to cut anyway.
  if (!storage || storage->GetWidth() == 0 || storage->GetWidth() >= 32) return;
  const std::uint16_t type = newValue.GetType();
  // These kinds hold no plain number to mask and pass unchanged.
  if (type == Bo_ns::VT_EMPTY || type == Bo_ns::VT_LPWSTR || type == Bo_ns::VT_USERDEFINED) return;
  // Width 3 gives the mask 7, so a new value of 9 is stored as 1.
  const std::uint32_t mask = (1u << storage->GetWidth()) - 1;
  newValue = Bo_ns::TQRBPropertyData(newValue.ToUInt32() & mask);
}

}  // namespace Hwinfo_ns
