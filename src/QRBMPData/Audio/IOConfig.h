#pragma once
// The I/O configuration of a network device: the answers of the I/O overview (which units carry
// audio or logic of a direction, which send AES67 streams, which are always shown, and the
// signals of their ports), computed on every call from the device's units and their parts.
#include <cstdint>
#include <vector>

#include "QRBData/QrbClassBroker.h"
#include "QRBData/TreeObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

class IIOUnit;

// Filter bits of IIOConfig::ListUnits.
constexpr std::uint32_t IOCFG_AUDIO = 0x1;
constexpr std::uint32_t IOCFG_LOGIC = 0x2;
constexpr std::uint32_t IOCFG_AES67_TX = 0x10;
constexpr std::uint32_t IOCFG_SHOW_ALWAYS = 0x4000;
constexpr std::uint32_t IOCFG_INPUTS = 0x40000000;
constexpr std::uint32_t IOCFG_OUTPUTS = 0x80000000;

class TIOConfig : public TMPObject, public Bo_ns::TTreeObject, public IIOConfig {
 public:
  explicit TIOConfig(Bo_ns::IBlockObject* parent);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TIOConfig"; }

  // It keeps nothing of its own: every answer comes from the device's units.
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  std::wstring GetDescriptionText() override { return L"I/O Overview"; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  std::uint32_t ListUnits(std::uint32_t filter, Bo_ns::TObjectsList& list,
                          std::uint8_t countOnly) override;
  std::uint32_t CountSignalPorts(const TUnitItemIdent& ident, std::uint32_t filter,
                                 Bo_ns::TObjectsList& list, std::uint8_t flag) override;
  std::uint32_t ListPortSignals(const TUnitItemIdent& ident, std::uint32_t filter,
                                Bo_ns::TObjectsList& list) override;
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBlockObject* AsBO() override { return this; }

  // The device's units in their stored order: the order's IDs that name a unit, then the units
  // that the order leaves out, in vector order.
  std::vector<IIOUnit*> UnitsInOrder();

 private:
  bool Matches(IIOUnit* unit, std::uint32_t filter, const Bo_ns::TObjectsList& alwaysVisible);
  IBaseDevice* device_ = nullptr;
};

Bo_ns::IQRBClass* CreateIOConfig(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
