#pragma once
// TControlOptions: the named definition parameters of one property editor (group
// "CTRL_OPTIONS"), filled from the "Options" text of its GUI definition.
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"

namespace Qrbobjedit {

inline constexpr const wchar_t* kCtrlOptionsGroup = L"CTRL_OPTIONS";
inline constexpr std::uint16_t kCtrlOptionsGroupNumber = 1000;

class TControlOptions : public Bo_ns::TQRBPropertyManager, public Bo_ns::IQRBClass {
 public:
  TControlOptions();
  ~TControlOptions() override;

  // Declares a parameter in "CTRL_OPTIONS" (an existing one of that name is kept).
  Bo_ns::IQRBProperty* Declare(const wchar_t* name, Bo_ns::ttyp* type);
  bool IsDeclared(const wchar_t* name) { return HasProperty(name, false); }
  bool IsEmpty() { return CountProperties(kCtrlOptionsGroup) == 0; }
};

}  // namespace Qrbobjedit
