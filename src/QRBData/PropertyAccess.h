#pragma once
// The typed getters' common form: read a property by name and convert it, never failing; a
// missing property gives 0x7FFFFFFF converted to the requested type.
#include <type_traits>

#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"

namespace Bo_ns {

template <typename T>
T ConvertPropertyDataTo(const TQRBPropertyData& data) {
  if constexpr (std::is_same_v<T, bool>) return data.ToBool();
  else if constexpr (std::is_same_v<T, std::uint8_t>) return data.ToUInt8();
  else if constexpr (std::is_same_v<T, std::int8_t>) return data.ToInt8();
  else if constexpr (std::is_same_v<T, std::uint16_t>) return data.ToUInt16();
  else if constexpr (std::is_same_v<T, std::int16_t>) return data.ToInt16();
  else if constexpr (std::is_same_v<T, std::uint32_t>) return data.ToUInt32();
  else if constexpr (std::is_same_v<T, std::int32_t>) return data.ToInt32();
  else if constexpr (std::is_same_v<T, double>) return data.ToDouble();
  else if constexpr (std::is_same_v<T, IQRBClass*>) return data.GetObject();
  else return dynamic_cast<T>(data.GetObject());  // one model class: null for another class
}

template <typename T>
T TQRBPropertyManager::GetPropertyAs(const wchar_t* name, bool strict) {
  TQRBPropertyData data;
  if (strict) data.SetFlag(PD_FLAG_TYPE_LOCK, true);
  if (GetPropertyValue(name, data)) return ConvertPropertyDataTo<T>(data);
  if constexpr (std::is_pointer_v<T>) {
    return nullptr;
  } else if constexpr (std::is_same_v<T, double>) {
    TQRBPropertyData missing;
    missing.SetRawValue(0x7FFFFFFF);
    missing.SetType(VT_I4);
    return missing.ToDouble();
  } else {
    return ConvertPropertyDataTo<T>(TQRBPropertyData(std::int32_t{0x7FFFFFFF}));
  }
}

}  // namespace Bo_ns
