#pragma once
// A logic delay: a pulse on its own logic address some time after its source becomes active,
// held for the impulse length, optionally ended when the source falls. Both times count in
// tenths of a second.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

class TLogicProviderID;

// {B9054D7D-D70A-4488-BF0C-EABDF4160539}
inline constexpr Bo_ns::TQRBClassID CLSID_TLogicDelay = Bo_ns::MakeClassID(
    0xB9054D7D, 0xD70A, 0x4488, {0xBF, 0x0C, 0xEA, 0xBD, 0xF4, 0x16, 0x05, 0x39});

class ILogicDelay {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual ILogicIDProviding* AsLogicIDProviding() = 0;

 protected:
  ~ILogicDelay() = default;
};

class TLogicDelay : public TMPObject, public ILogicDelay, public ILogicIDProviding {
 public:
  explicit TLogicDelay(Bo_ns::IBlockObject* owner);
  ~TLogicDelay() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TLogicDelay"; }

  IMPObject* AsMPO() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  std::uint32_t GetLogicProviderCount(std::uint8_t) override { return 1; }
  ILogicProviderID* GetLogicProvider(std::uint32_t, std::uint8_t) override;

  // Six named values straight into the object's block: no "Values" group, no lists.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"LD"; }
  bool IsLogicRelated() override { return true; }
  // Source, label, flags and both times of another delay; never its address.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void BeforeDelete() override;

 private:
  std::uint8_t flags_ = 0;
  std::unique_ptr<TLogicProviderID> block_;
};

Bo_ns::IQRBClass* CreateLogicDelay(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
