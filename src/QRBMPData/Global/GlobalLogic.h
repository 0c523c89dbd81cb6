#pragma once
// Global logic: a logic signal of the whole installation, named and driven by its "Source".
// Global logic n owns the address base + n - 1 of the global data node's global-logic block.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

class TLogicProviderID;

// {C0D9AD24-0E03-4F00-B84E-0F884E5F529F}
inline constexpr Bo_ns::TQRBClassID CLSID_TGlobalLogicBase = Bo_ns::MakeClassID(
    0xC0D9AD24, 0x0E03, 0x4F00, {0xB8, 0x4E, 0x0F, 0x88, 0x4E, 0x5F, 0x52, 0x9F});

// Files older than this store the label in the 16-character "OldLabel".
constexpr std::uint32_t GLOBAL_VERSION_OBJECT_LABEL = 0x09006400;

// The editor's form: label and source, no address of its own.
class TGlobalLogicBase : public TMPObject, public IGlobalLogicBase {
 public:
  explicit TGlobalLogicBase(Bo_ns::IBlockObject* owner);
  ~TGlobalLogicBase() override;
  TGlobalLogicBase(const TGlobalLogicBase&) = delete;
  TGlobalLogicBase& operator=(const TGlobalLogicBase&) = delete;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TGlobalLogicBase"; }

  IMPObject* AsMPO() override { return this; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
  std::wstring GetTypeName() override { return L"GL"; }
  // No candidate, another global logic, a device's own system range, or a device that may not
  // send this many global logics: refused.
  bool AcceptsLogicSource(ILogicID* reference, ILogicID* source) override;
  bool CanBeTagged() override { return false; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  TLogicID* GetSource() { return source_.get(); }

 private:
  std::unique_ptr<TLogicID> source_;
};

class TGlobalLogic : public TGlobalLogicBase, public IGlobalLogic, public ILogicIDProviding {
 public:
  explicit TGlobalLogic(Bo_ns::IBlockObject* owner);
  ~TGlobalLogic() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TGlobalLogic"; }

  IMPObject* AsMPO() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  std::uint32_t GetLogicProviderCount(std::uint8_t) override { return 1; }
  ILogicProviderID* GetLogicProvider(std::uint32_t, std::uint8_t) override;

  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool CanBeTagged() override { return TMPObject::CanBeTagged(); }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  void BeforeIDChange(std::uint32_t oldID, std::uint32_t* newID) override;
  void BeforeDelete() override;

 private:
  void FollowID(std::uint32_t id);

  // The base word a global logic outside a project stands on.
  std::uint16_t noBase_ = 0;
  std::unique_ptr<TLogicProviderID> block_;
};

// The JSON form carries no block IDs; the global objects, whose number is their identity, store
// theirs there as "ID" and take it back on reading.
void StreamGlobalObjectID(Bo_ns::TBlockFilter* filter, Bo_ns::IBlockObject* object);

Bo_ns::IQRBClass* CreateGlobalLogicBase(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateGlobalLogic(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
