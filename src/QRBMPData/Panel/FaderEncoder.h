#pragma once
// The encoder of a fader strip, in a device's or a unit's "FaderEncoder" vector: its function,
// number and hidden layer come from the database's class of fader encoders. Its ID is its
// number.
#include <cstdint>
#include <string>

#include "Platform/Guid.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

// Defined with the class IDs of the device, whose vectors make fader encoders.
extern const Platform::Guid CLSID_TFaderEncoder;

class TFaderEncoder : public TMPXMLObject, public IFaderEncoder {
 public:
  explicit TFaderEncoder(Bo_ns::IBlockObject* parent);
  ~TFaderEncoder() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TFaderEncoder"; }
  std::wstring GetTypeName() override { return L"FaderEncoder"; }
  std::wstring GetName() override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }
  // Takes the other encoder's "Function", "Number" and "HiddenLayer".
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
  void InitAfterInsert() override {}

  // IFaderEncoder
  IMPObject* AsMPObject() override { return this; }
  std::uint32_t GetFunction() override;
  std::uint16_t GetHiddenLayer() override;
  std::uint16_t GetNumber() override;

  // The encoder's vector belongs to a unit, not to a device.
  bool IsIndependent();
};

Bo_ns::IQRBClass* CreateFaderEncoder(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
