#pragma once
// The stream settings of one input sub-channel that receives an AES67 stream, above all its
// subscription ("Source"). Its ID is the sub-channel's address.
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

class TAES67StreamConfig : public TMPXMLObject, public IAES67StreamConfig {
 public:
  explicit TAES67StreamConfig(Bo_ns::IBlockObject* parent);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TAES67StreamConfig"; }

  IMPObject* AsMPO() override { return this; }
  // A stream may come from any device.
  bool AcceptsSource(IAudioID*, IAudioID*, TIDSourceInfo*) override { return true; }
};

Bo_ns::IQRBClass* CreateAES67StreamConfig(Bo_ns::IBlockObject* parent,
                                          Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
