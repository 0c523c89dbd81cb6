#pragma once
// A fader encoder of a unit or a device: the function and the bus that the encoder of a fader
// strip controls. Its ID is its number.
#include <cstdint>

#include "Platform/Guid.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

// Defined with the class IDs of the device, whose vectors make fader encoders.
extern const Platform::Guid CLSID_TFaderEncoder;

class TFaderEncoder : public TMPObject, public IFaderEncoder {
 public:
  explicit TFaderEncoder(Bo_ns::IBlockObject* parent);
  ~TFaderEncoder() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TFaderEncoder"; }
  std::wstring GetTypeName() override { return L"FADERENCODER"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  IMPObject* AsFaderEncoderMPO() override { return this; }

  // Takes the other encoder's values; false for null or itself.
  bool CopyFaderEncoder(IFaderEncoder* other);
};

Bo_ns::IQRBClass* CreateFaderEncoder(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
