#pragma once
// A logic function: several logic signals of a device combined by AND or OR into one signal of
// its own address, optionally in the interlock of a numbered logic bus.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

class TLogicProviderID;

// {FB485BBE-8DF3-4A04-9F1F-9F4201BCD54B}
inline constexpr Bo_ns::TQRBClassID CLSID_TLogicFct = Bo_ns::MakeClassID(
    0xFB485BBE, 0x8DF3, 0x4A04, {0x9F, 0x1F, 0x9F, 0x42, 0x01, 0xBC, 0xD5, 0x4B});

constexpr std::uint8_t LOGICFCT_INTERLOCK_ON = 0x40;
constexpr std::uint8_t LOGICFCT_AND = 0x80;

class TLogicFct : public TMPObject, public ILogicFct, public ILogicIDProviding {
 public:
  explicit TLogicFct(Bo_ns::IBlockObject* owner);
  ~TLogicFct() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TLogicFct"; }

  // ILogicFct
  IMPObject* AsMPO() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  Bo_ns::IBVBaseVector* GetSourceIDs() override { return &sources_; }
  bool SetSourceID(std::uint32_t index, std::uint32_t value) override;

  // ILogicIDProviding: the function's own address.
  std::uint32_t GetLogicProviderCount(std::uint8_t) override { return 1; }
  ILogicProviderID* GetLogicProvider(std::uint32_t, std::uint8_t) override;

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"LF"; }
  bool IsLogicRelated() override { return true; }
  // Sources, flags, bus and label of another function; never its address.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  void BeforeDelete() override;

  TLogicIDVector& Sources() { return sources_; }
  std::uint8_t GetFlags() const { return flags_; }

 private:
  TLogicIDVector sources_;
  std::unique_ptr<TLogicProviderID> block_;
  std::uint8_t flags_ = 0;
};

Bo_ns::IQRBClass* CreateLogicFct(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
