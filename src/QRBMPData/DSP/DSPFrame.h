#pragma once
// The DSP frame of a device: the clock and synchronisation settings of its card cage and its
// power-supply setting bytes. The choices of the two sync sources come from the hardware parts of
// the units in the device's controller domain. Classes: IDSPFrame, TDSPFrame.
#include <cstdint>
#include <string>

#include "QRBData/TreeObject.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TObjectsList;
}

namespace Mpd_ns {

class IDSPFrame {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::TTreeObject* AsTreeObject() = 0;
  // The sync-source choices for the list key ("SYNC_SOURCE0", "SYNC_SOURCE1"); false when the
  // device lists no units of its controller domain.
  virtual bool GetSyncSourceList(const std::wstring& key, Bo_ns::TObjectsList* list) = 0;

 protected:
  ~IDSPFrame() = default;
};

// The frame of a new device: PowerSupply 1 in its upper four bits.
constexpr std::uint8_t DSPFRAME_DEFAULT_POWER_SUPPLY = 0x10;

class TDSPFrame : public TMPObject, public Bo_ns::TTreeObject, public IDSPFrame {
 public:
  TDSPFrame(Bo_ns::IBlockObject* owner, std::uint32_t id);
  ~TDSPFrame() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDSPFrame"; }

  // IDSPFrame
  IMPObject* AsMPO() override { return this; }
  Bo_ns::TTreeObject* AsTreeObject() override { return this; }
  bool GetSyncSourceList(const std::wstring& key, Bo_ns::TObjectsList* list) override;

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetDescription(int) override { return L"DSP Frame I/O"; }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

  std::int32_t GetFrameType() const { return frameType_; }
  std::uint8_t GetSyncOptions() const { return syncOptions_; }
  std::uint8_t GetPowerSupply() const { return powerSupply_; }

 private:
  std::int32_t frameType_ = 0;
  std::uint8_t syncOptions_ = 0;
  std::uint8_t syncSlot1_ = 0;
  std::int32_t syncSource1_ = 0;
  std::uint8_t syncSlot2_ = 0;
  std::int32_t syncSource2_ = 0;
  std::uint8_t powerSupply_ = 0;
  std::uint8_t powerSupplyExtra_ = 0;
  std::uint8_t syncOptions2_ = 0;
};

Bo_ns::IQRBClass* CreateDSPFrame(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
