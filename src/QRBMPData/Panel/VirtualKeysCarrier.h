#pragma once
// A software key of a virtual mixer in a carrier of its own: one key, numbered 1, pressed by the
// carrier's trigger logic, with the access group allowed to use it and a one-address block for
// the key's own signal. The device keeps these carriers in its vector "VIRTUALKEY".
#include <cstdint>
#include <string>

#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/KeyCarrier.h"

namespace Mpd_ns {

class TVirtualKeysCarrier : public TKeyCarrier,
                            public IVirtualKeysCarrier,
                            public ILogicIDProviding {
 public:
  explicit TVirtualKeysCarrier(Bo_ns::IBlockObject* owner);
  ~TVirtualKeysCarrier() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TVirtualKeysCarrier"; }

  // IVirtualKeysCarrier
  IKeyCarrier* AsKeyCarrier() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }

  // ILogicIDProviding: the keys block is the one provider.
  std::uint32_t GetLogicProviderCount(std::uint8_t) override { return 1; }
  ILogicProviderID* GetLogicProvider(std::uint32_t, std::uint8_t) override;

  // IKeyCarrier
  void UpdateKeysProvider() override;
  IKey* GetKeyByID(std::uint32_t number) override;
  IKey* GetKeyByIndex(std::uint32_t index) override;
  std::uint32_t GetKeyCount() override { return keys_.Size(); }
  // The key with the number; a carrier without key makes key 1, whatever number is asked for.
  IKey* GetOrInsertKey(std::uint32_t number, bool force) override;
  void DeleteKey() override {}
  bool CanDeleteKey(IKey*) override { return true; }
  bool DeleteKey(IKey*& key) override;
  bool IsIndependentKey(IKey*) override { return true; }
  bool HasIndependentKeys() override { return false; }
  // Answered by the key that exists: the question makes no key and no undo step.
  bool KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) override;
  bool SharesStripKeys() override { return false; }

  // Null when the carrier already has its key; recorded as "Insert VKey".
  virtual IKey* InsertKey();
  virtual IKey* AddKey() { return InsertKey(); }
  virtual bool DeleteOnlyKey();

  std::wstring GetTypeName() override { return L"VK"; }
  std::wstring GetName() override;
  std::wstring GetDescription(int flags) override;
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

 private:
  void KeepOneKey();
};

Bo_ns::IQRBClass* CreateVirtualKeysCarrier(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
