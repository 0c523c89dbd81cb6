#pragma once
// The settings of one channel carried across a rebuild of its unit: its label, the value of its
// source audio ID, its two data words and its mute-logic bits. Never written to files.
#include <cstdint>
#include <string>

#include "QRBData/VarString2.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

class TChannelSettings : public TMPObject {
 public:
  TChannelSettings();
  // A copy without parent.
  TChannelSettings(const TChannelSettings& other);
  TChannelSettings& operator=(const TChannelSettings&) = delete;
  ~TChannelSettings() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TChannelSettings"; }

  Bo_ns::IQRBClass* Clone() override { return new TChannelSettings(*this); }
  // From another channel-settings record: its text and numbers; anything else changes nothing.
  bool AssignFrom(Bo_ns::IQRBEditObject* other) override;
  // Nothing of it is written or read.
  void DoIOObject(Bo_ns::TBlockFilter*) override {}

  Bo_ns::TBVarString2& Label() { return label_; }
  std::uint32_t source = 0;
  std::uint16_t data = 0;
  std::uint16_t data2 = 0;
  std::uint8_t muteBits = 0;

 private:
  Bo_ns::TBVarString2 label_;
};

}  // namespace Mpd_ns
