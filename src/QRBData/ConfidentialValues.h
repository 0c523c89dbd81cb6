#pragma once
// A property owner whose named values are secrets (PINs, tokens, check values of passwords):
// the property layer writes such a value neither to the log nor into the caption of an undo
// record.
#include <string>

#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

class IConfidentialValues {
 public:
  virtual bool IsConfidentialValue(const std::wstring& propertyName) = 0;

 protected:
  ~IConfidentialValues() = default;
};

// Whether the owner keeps the named value secret; false for any other owner.
template <class Owner>
bool IsConfidentialValue(Owner* owner, const std::wstring& propertyName) {
  auto* confidential = Qrbutil_ns::InterfaceCast<IConfidentialValues>(owner);
  return confidential && confidential->IsConfidentialValue(propertyName);
}

}  // namespace Bo_ns
