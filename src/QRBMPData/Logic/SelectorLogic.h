#pragma once
// A selector logic of a device's logic container: it names a selector by its item ID and a left
// and a right audio source, and provides one logic signal of its own.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

class TLogicProviderID;

class ISelectorLogic {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual ILogicIDProviding* AsLogicIDProviding() = 0;

 protected:
  ~ISelectorLogic() = default;
};

class TSelectorLogic : public TMPObject, public ISelectorLogic, public ILogicIDProviding {
 public:
  explicit TSelectorLogic(Bo_ns::IBlockObject* parent);
  ~TSelectorLogic() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSelectorLogic"; }

  IMPObject* AsMPO() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  std::uint32_t GetLogicProviderCount(std::uint8_t) override { return 1; }
  ILogicProviderID* GetLogicProvider(std::uint32_t, std::uint8_t) override;

  // "Values" with its five properties in registration order.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // The short text of its provider type, with its blank.
  std::wstring GetTypeName() override { return L"SL "; }
  bool IsLogicRelated() override { return true; }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  // Left and Right only from a selector logic of the same device; label and selector always.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  // Names the first selector of the device's audio system, when it has one.
  void InitAfterInsert() override;
  void BeforeDelete() override;

 private:
  std::unique_ptr<TLogicProviderID> block_;
};

Bo_ns::IQRBClass* CreateSelectorLogic(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
