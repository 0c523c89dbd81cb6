#pragma once
// The pass that hands every value and object-valued property of a tree to its ID-localising
// hook, localising or only checking as its caller chose.
#include <cstdint>
#include <memory>

#include "QRBData/PassFilterBase.h"

namespace Bo_ns {

class IIDLocalize;

struct TBlockFilterIDLocalizerData {
  bool localize = false;
};

class TBlockFilterIDLocalizer : public PassFilterBase {
 public:
  TBlockFilterIDLocalizer(std::int32_t direction, bool localize);
  ~TBlockFilterIDLocalizer() override;

  std::int16_t DoIOValue(const wchar_t* name, IBlockValue* value, const void* key) override;
  std::int16_t DoIOProperty(IQRBProperty* property) override;
  bool StreamsPropertiesAsValues() const override { return false; }

 private:
  void Localize(IIDLocalize* target);
  std::unique_ptr<TBlockFilterIDLocalizerData> data_;
};

}  // namespace Bo_ns
