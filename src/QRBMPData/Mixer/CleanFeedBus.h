#pragma once
// A clean feed (N-1 bus): a sum bus of type 3 in the clean-feed list of its audio system, with a
// block of four logic addresses (prepare, talk, off, output select at base + 0 .. + 3) and one
// pot address for its level.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Panel/PanelIntf.h"

namespace Mpd_ns {

class TLogicProviderID;
class TPotProviderID;

// Provider types of the four signals and the kind of the pot.
constexpr std::uint8_t CFBUS_PREP_PROVIDER_TYPE = 14;
constexpr std::uint8_t CFBUS_TALK_PROVIDER_TYPE = 15;
constexpr std::uint8_t CFBUS_OFF_PROVIDER_TYPE = 16;
constexpr std::uint8_t CFBUS_OUTPUTSEL_PROVIDER_TYPE = 17;
constexpr std::uint8_t CFBUS_POT_KIND = 4;

class ICleanFeedBus {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual ISumBus* AsSumBus() = 0;
  virtual ILogicIDProviding* AsLogicProviding() = 0;
  virtual IPotIDProviding* AsPotProviding() = 0;

 protected:
  ~ICleanFeedBus() = default;
};

class TCleanFeedBus : public TSumBus,
                      public ICleanFeedBus,
                      public ILogicIDProviding,
                      public IPotIDProviding {
 public:
  explicit TCleanFeedBus(Bo_ns::IBlockObject* parent);
  ~TCleanFeedBus() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TCleanFeedBus"; }

  // "Values" with the base block and the pot address in place of "BusNumber" and "BusType",
  // then "&APIDs" unless children are skipped.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // The file carries no bus type: it is 3.
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  // Type 3, and the pot named after the bus.
  void InitAfterInsert() override;
  // Pot, the signals' and the pot's references, the range, then type 99.
  void BeforeDelete() override;
  bool IsLogicRelated() override { return true; }

  // ICleanFeedBus
  IMPObject* AsMPO() override { return this; }
  ISumBus* AsSumBus() override { return this; }
  ILogicIDProviding* AsLogicProviding() override { return this; }
  IPotIDProviding* AsPotProviding() override { return this; }

  // ILogicIDProviding: the base block when allocating, else prepare, talk, off, output select.
  std::uint32_t GetLogicProviderCount(std::uint8_t allocating) override { return allocating ? 1 : 4; }
  ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t allocating) override;

  // IPotIDProviding: the one pot provider.
  std::uint32_t GetPotProviderCount(std::uint8_t) override { return 1; }
  IPotProviderID* GetPotProviderID(std::uint8_t, std::uint32_t) override;

 private:
  std::unique_ptr<TLogicProviderID> baseProvider_;
  std::unique_ptr<TLogicProviderID> prepProvider_;
  std::unique_ptr<TLogicProviderID> talkProvider_;
  std::unique_ptr<TLogicProviderID> offProvider_;
  std::unique_ptr<TLogicProviderID> outputSelProvider_;
  std::unique_ptr<TPotProviderID> potProvider_;
};

Bo_ns::IQRBClass* CreateCleanFeedBus(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
