#pragma once
// What a controller offers a text-editor visualizer: texts by kind (0 the edited text, others
// the controller's own) and the edited text set back, while loading without marking it changed.
// A controller hands it out through GetInterface for IID_IQRBEC_Text.
#include <cstdint>
#include <string>

#include "Platform/Guid.h"
#include "QRBData/QrbClassBroker.h"

namespace Qrbobjedit {

inline constexpr Platform::Guid IID_IQRBEC_Text = Bo_ns::MakeClassID(
    0x5E0C4A91, 0x2B7D, 0x4F63, {0x9A, 0x18, 0x3C, 0x6E, 0xD2, 0x40, 0x7B, 0x95});

class IQRBEC_Text {
 public:
  virtual std::wstring GetText(std::int32_t kind) = 0;
  // Answers whether the text now counts as modified.
  virtual bool SetText(const std::wstring& text, bool loading) = 0;

 protected:
  ~IQRBEC_Text() = default;
};

}  // namespace Qrbobjedit
