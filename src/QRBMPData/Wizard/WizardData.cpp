#include "QRBMPData/Wizard/WizardData.h"

#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

void TWizardData::Init() {
  IMPObject* object = device_ ? device_->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  wizMode_ = properties ? properties->GetPropertyUInt8(L"WizMode", false) : 0;
}

bool TWizardsConfigHelper::CheckConfig(std::uint32_t, std::uint32_t) { return true; }

bool TWizardsConfigHelper::CheckWizardMode(std::uint32_t, std::uint32_t mode) {
  const std::uint32_t expected = data_ ? data_->GetWizMode() : 0;
  if (mode == expected) return true;
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2003,
      L"ERROR: The WizardMode of reading file is not compatible, found mode=%d should be "
      L"mode=%d.",
      static_cast<int>(mode), static_cast<int>(expected));
  return false;
}

// The wizards' configuration steps act on the device's units and mixers, which a wizard
// device already holds after reading: nothing further to apply.
bool TWizardsConfigHelper::Apply(std::uint32_t) { return device_ != nullptr; }

}  // namespace Mpd_ns
