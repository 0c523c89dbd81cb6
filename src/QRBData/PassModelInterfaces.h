#pragma once
// What the ID-localizer and auto-label passes ask of the values and model objects they meet.
// Model objects give their name, label and logic-relation flag through IQRBEditObject.
#include <cstdint>

namespace Bo_ns {

// A value or object that can localise the IDs it stores. Model objects answer the first
// operation with 0 and forward LocalizeID to their class's hook; ID values localise both ways.
class IIDLocalize {
 public:
  virtual std::int32_t CheckLocalizeID(std::int32_t argument) = 0;
  virtual std::int32_t LocalizeID(std::int32_t argument) = 0;

 protected:
  ~IIDLocalize() = default;
};

}  // namespace Bo_ns
