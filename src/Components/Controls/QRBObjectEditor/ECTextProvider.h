#pragma once
// What a controller offers a text visualizer: one text per tag, so that one controller can
// serve several text controls (the tag is the control's "Tag" property). A controller hands it
// out through GetInterface for IID_IQRBECTextProvider.
#include <cstdint>
#include <string>

#include "Platform/Guid.h"
#include "QRBData/QrbClassBroker.h"

namespace Qrbobjedit {

inline constexpr Platform::Guid IID_IQRBECTextProvider = Bo_ns::MakeClassID(
    0x0BAA7C3E, 0xCF56, 0x4A11, {0xA3, 0x0E, 0xB9, 0xA7, 0x51, 0x62, 0x8A, 0x0B});

class IQRBECTextProvider {
 public:
  virtual std::wstring GetText(std::int32_t tag) = 0;
  virtual void SetText(const std::wstring& text, std::int32_t tag) = 0;

 protected:
  ~IQRBECTextProvider() = default;
};

}  // namespace Qrbobjedit
