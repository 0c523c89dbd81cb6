#pragma once
// An output routing: which audio signal feeds one output of the device's I/O channels and which
// mute logics silence it. Its block-object ID is the address of the output it serves.
#include <cstdint>
#include <string>

#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

class TOutputRouting : public TMPObject, public IOutputRouting {
 public:
  explicit TOutputRouting(Bo_ns::IBlockObject* parent);
  ~TOutputRouting() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TOutputRouting"; }

  // "Source" and "MuteLogics" straight into the block: no "Values" group, no lists.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"OUT"; }
  // The serving channel's text, with " L" or " R" on a two-channel channel; without a channel
  // "Unknown: " and the source value.
  std::wstring GetDescription(int flags) override;

  IMPObject* AsMPO() { return this; }

  // IOutputRouting
  std::uint32_t GetRoutedAudioID() override { return GetID(); }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  IAudioID* GetSource() override;
  std::uint8_t GetMuteLogics() override;
  void SetMuteLogics(std::uint8_t bits) override;
};

Bo_ns::IQRBClass* CreateOutputRouting(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
