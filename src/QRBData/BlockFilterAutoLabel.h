#pragma once
// The pass that gives every object whose label is filled automatically its current name as
// stored label, before a configuration leaves the program.
#include <cstdint>

#include "QRBData/PassFilterBase.h"

namespace Bo_ns {

class TBVarString2;

class TBlockFilterAutoLabel : public PassFilterBase {
 public:
  explicit TBlockFilterAutoLabel(std::int32_t direction);
  ~TBlockFilterAutoLabel() override;

  std::int16_t DoIOValue(const wchar_t* name, IBlockValue* value, const void* key) override;
  std::int16_t DoIOProperty(IQRBProperty* property) override;
  bool StreamsPropertiesAsValues() const override { return false; }

  void UpdateAutoLabel(TBVarString2* string);
};

}  // namespace Bo_ns
