#pragma once
// A clock logic: a time switch whose own logic signal is active from a start time on chosen
// week days until a stop time on chosen week days. Each word holds the second of the day in
// bits 0-16 and the days Mon..Sun in bits 17-23.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

class TLogicProviderID;

// {E70FBFC7-6C40-4A63-9CE0-F9AACCBF39D6}
inline constexpr Bo_ns::TQRBClassID CLSID_TClockLogic = Bo_ns::MakeClassID(
    0xE70FBFC7, 0x6C40, 0x4A63, {0x9C, 0xE0, 0xF9, 0xAA, 0xCC, 0xBF, 0x39, 0xD6});

class IClockLogic {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual ILogicIDProviding* AsLogicIDProviding() = 0;

 protected:
  ~IClockLogic() = default;
};

class TClockLogic : public TMPObject, public IClockLogic, public ILogicIDProviding {
 public:
  explicit TClockLogic(Bo_ns::IBlockObject* owner);
  ~TClockLogic() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TClockLogic"; }

  IMPObject* AsMPO() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  std::uint32_t GetLogicProviderCount(std::uint8_t) override { return 1; }
  ILogicProviderID* GetLogicProvider(std::uint32_t, std::uint8_t) override;

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"CL"; }
  bool IsLogicRelated() override { return true; }
  // Label, start and stop words of another clock logic; never its address.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void BeforeDelete() override;

  std::uint32_t GetStartWord() const { return start_; }
  std::uint32_t GetStopWord() const { return stop_; }

 private:
  std::unique_ptr<TLogicProviderID> block_;
  std::uint32_t start_ = 0;
  std::uint32_t stop_ = 0;
};

Bo_ns::IQRBClass* CreateClockLogic(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
