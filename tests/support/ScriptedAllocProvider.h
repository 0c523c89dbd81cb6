#pragma once
// An allocation provider that answers the two free-block questions as the test sets them and
// hands every other question to a real provider: for the refusals of the controllers' adds.
//   QrbTest::ScriptedAllocProvider provider(device->AsMPO()->GetAllocProvider());
//   provider.logicFree = false;
#include "QRBMPData/Device/BaseDeviceIntf.h"

namespace QrbTest {

class ScriptedAllocProvider final : public Mpd_ns::IAllocProvider {
 public:
  explicit ScriptedAllocProvider(Mpd_ns::IAllocProvider* real) : real_(*real) {}
  bool CanAllocLogicBlocks(std::uint16_t length, std::uint32_t blocks) override {
    ++logicAsked;
    lastLogicLength = length;
    return logicFree && real_.CanAllocLogicBlocks(length, blocks);
  }
  bool CanAllocPotBlocks(std::uint16_t length, std::uint32_t blocks) override {
    ++potAsked;
    return potFree && real_.CanAllocPotBlocks(length, blocks);
  }
  Mpd_ns::TLogicProviderIDs& GetLogicAllocList() override { return real_.GetLogicAllocList(); }
  Mpd_ns::TLogicProviderIDs& GetLogicProviderIDs() override { return real_.GetLogicProviderIDs(); }
  Mpd_ns::ILogicProviderID* FindLogicProvider(std::uint16_t address) override {
    return real_.FindLogicProvider(address);
  }
  void LogicAddressesChanged() override { real_.LogicAddressesChanged(); }
  bool GetShiftLogicBases() override { return real_.GetShiftLogicBases(); }
  void SetShiftLogicBases(bool shift) override { real_.SetShiftLogicBases(shift); }
  Mpd_ns::TPotProviderIDs& GetPotProviderIDs() override { return real_.GetPotProviderIDs(); }
  Mpd_ns::TPotProviderIDs& GetPotAllocList() override { return real_.GetPotAllocList(); }
  bool GetShiftPotBases() override { return real_.GetShiftPotBases(); }
  void SetShiftPotBases(bool shift) override { real_.SetShiftPotBases(shift); }
  void FixPotOverlaps() override { real_.FixPotOverlaps(); }
  std::int32_t GetMaxLogicAddress() override { return real_.GetMaxLogicAddress(); }
  std::int32_t GetMaxPotAddress() override { return real_.GetMaxPotAddress(); }
  void DumpProviders(const std::wstring& prefix, Bo_ns::TBlockFilterRefExport& filter) override {
    real_.DumpProviders(prefix, filter);
  }

  bool logicFree = true;
  bool potFree = true;
  int logicAsked = 0;
  int potAsked = 0;
  // The block length of the last logic question.
  std::uint16_t lastLogicLength = 0;

 private:
  Mpd_ns::IAllocProvider& real_;
};

}  // namespace QrbTest
