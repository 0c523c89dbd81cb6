#pragma once
// A DSP chip of a device's DSP module, as the fitting builds it: a process block with the chip's
// capacity whose sub-processes are the blocks placed on it, and the channel figures of its
// module. DSPs exist only while a device is fitted and are never read back. Classes: IDSP, TDSP.
#include <cstdint>

#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/IOUnit/DSPModule.h"

namespace Mpd_ns {

// {BE1BAF25-3C19-4C44-B0F3-39EBB95EB6DA}
inline constexpr Bo_ns::TQRBClassID CLSID_TDSP = Bo_ns::MakeClassID(
    0xBE1BAF25, 0x3C19, 0x4C44, {0xB0, 0xF3, 0x39, 0xEB, 0xB9, 0x5E, 0xB6, 0xDA});

// The process type a DSP asks for; the built-in cost table has no entry for it.
constexpr std::uint32_t DSP_PROCESS_TYPE = 0x1011;

class IDSP {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual IDSPProcessBlock* AsProcessBlock() = 0;
  virtual void InitResources(const TDSPResource& capacity) = 0;
  virtual void AddProcessBlock(IDSPProcessBlock* block) = 0;
  virtual TDSPModuleChannels GetModuleChannelCapacity() = 0;
  virtual TDSPModuleChannels GetModuleChannelsUsed() = 0;
  virtual TDSPModuleChannels GetModuleChannelsFree() = 0;
  virtual double GetFreeFigure() = 0;

 protected:
  ~IDSP() = default;
};

class TDSP : public TDSPProcessBlock, public IDSP {
 public:
  explicit TDSP(Bo_ns::IBlockObject* owner);

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDSP"; }
  // Writes the channels used and the placed blocks; reads nothing.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // IDSP
  IMPObject* AsMPO() override { return this; }
  IDSPProcessBlock* AsProcessBlock() override { return this; }
  void InitResources(const TDSPResource& capacity) override;
  void AddProcessBlock(IDSPProcessBlock* block) override;
  // The module's figures; a DSP whose module is not found has none (both 0).
  TDSPModuleChannels GetModuleChannelCapacity() override;
  TDSPModuleChannels GetModuleChannelsUsed() override;
  TDSPModuleChannels GetModuleChannelsFree() override;
  double GetFreeFigure() override;
};

Bo_ns::IQRBClass* CreateDSP(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
