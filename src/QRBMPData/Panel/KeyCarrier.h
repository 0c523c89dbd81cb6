#pragma once
// The base key carrier, from which the software carriers derive, and the key-carrier
// implementations that a unit owns: a plain unit carrier, or one built from a TFT view
// assistant of the hardware database. A unit carrier keeps its keys ("Keys" of the unit) and
// the length of the block of key addresses it holds for its unit.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

class IIOUnit;

extern const Bo_ns::TQRBClassID CLSID_TKeyCarrier;

// At most this many keys in a carrier.
constexpr std::uint32_t KEYCARRIER_MAX_KEYS = 128;
// Kinds of unit key carriers.
constexpr int KEYCARRIER_KIND_UNIT = 0;
constexpr int KEYCARRIER_KIND_ASSISTANT = 1;

class TKeyCarrier : public TMPXMLObject, public TVirtualMixerVirtualChild, public IKeyCarrier {
 public:
  TKeyCarrier(Bo_ns::IBlockObject* owner, std::uint8_t id, const std::wstring& xmlClassName,
              std::uint16_t options);
  ~TKeyCarrier() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TKeyCarrier"; }

  // IKeyCarrier
  void Release() override { delete this; }
  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  ILogicProviderID* GetKeysProviderID() override;
  IKey* GetKeyByID(std::uint32_t) override { return nullptr; }
  IKey* GetKeyByIndex(std::uint32_t) override { return nullptr; }
  std::int32_t GetIndexOfKey(IKey* key) override;
  std::int32_t GetMaxFaderLayers() override;
  std::uint8_t GetLogicKind() override;
  Bo_ns::IBOBaseVector* GetKeys() override { return &keys_; }
  const Bo_ns::IBOBaseVector* GetKeys() const override { return &keys_; }
  std::uint32_t GetPanelType() override;
  std::wstring GetKeyIDStr(IKey* key, bool flag) override;

  // IVirtualMixerVirtualChild: the mixer number goes through the carrier's "MixerID".
  bool SetMixerNumber(std::uint8_t number) override;

  std::wstring GetDescription(int flags) override;

 protected:
  // The description of the carrier's mixer and ".", where its device has more than one mixer.
  std::wstring MixerPrefix(int flags);

  TMPObjectVec keys_;
  std::unique_ptr<TLogicProviderID> keysProviderID_;
};

Bo_ns::IQRBClass* CreateKeyCarrier(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

// The key carrier of a hardware unit. Its block holds no values of its own, and not its keys
// either: its unit stores the key vector beside it, and an object's values go into a stream
// only once.
class TKeyCarrierUnit : public TMPObject, public IKeyCarrier, public IKeyCarrierImpl {
 public:
  TKeyCarrierUnit(Bo_ns::IBlockObject* owner, std::uint32_t childIndex);
  ~TKeyCarrierUnit() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TKeyCarrierUnit"; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  // IKeyCarrier
  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  IKey* GetKeyByID(std::uint32_t number) override;
  IKey* GetKeyByIndex(std::uint32_t index) override;
  std::int32_t GetIndexOfKey(IKey* key) override;
  std::uint32_t GetKeyCount() override { return keys_.Size(); }
  IKey* GetOrInsertKey(std::uint32_t number, bool force) override;
  bool CanDeleteKey(IKey* key) override { return GetIndexOfKey(key) >= 0; }
  bool DeleteKey(IKey*& key) override;
  // Recorded as "Insert UnitKey" when a key is made.
  IKey* InsertIndependentKey(std::uint32_t number) override;
  bool HasIndependentKeys() override { return keys_.Size() != 0; }
  bool DeleteIndependentKey(std::uint32_t number) override;
  bool KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) override;
  std::int32_t GetMaxFaderLayers() override;
  Bo_ns::IBOBaseVector* GetKeys() override { return &keys_; }
  const Bo_ns::IBOBaseVector* GetKeys() const override { return &keys_; }
  // The "ConfigLocked" bits of the unit's part for a key number (0 without definition).
  std::uint32_t GetKeyConfigLockState(std::uint32_t number) override;

  // IKeyCarrierImpl
  void Release() override { delete this; }
  IKeyCarrier* AsKeyCarrier() override { return this; }
  IIOUnit* GetIOUnit() override;
  const IIOUnit* GetIOUnit() const override;
  bool CanBeReplaced() override { return true; }
  std::uint32_t GetKeyNumber(IKey* key) override;
  void ClearKeys() override { keys_.Clear(); }
  // Takes copies of the other carrier's keys (their numbers and settings).
  void TakeOverFrom(IKeyCarrierImpl* previous) override;
  void Retire() override {}

  virtual int GetKind() { return KEYCARRIER_KIND_UNIT; }
  // Makes the keys that the carrier's definition names; nothing for a plain carrier.
  virtual void BuildFromDefinition() {}
  // The length of the unit's key-address block: 0 for a fader unit (kind 1, PFader up to 251),
  // the part's "KeyAddressCount" for a master (kind 2, PFader 255) and a kind-14 unit.
  void ResizeKeyBlock(int unitKind, std::uint8_t pFader);
  std::uint32_t GetKeyBlockLength() const { return keyBlockLength_; }

 private:
  TMPObjectVec keys_;
  std::uint32_t keyBlockLength_ = 0;
};

class TKeyCarrierAssistant : public TKeyCarrierUnit {
 public:
  TKeyCarrierAssistant(Bo_ns::IBlockObject* owner, std::uint32_t childIndex,
                       std::uint32_t assistantID);
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TKeyCarrierAssistant"; }
  int GetKind() override { return KEYCARRIER_KIND_ASSISTANT; }
  // One key per assisted key of the view assistant, numbered by the assisted key's ID.
  void BuildFromDefinition() override;
  std::uint32_t GetAssistantID() const { return assistantID_; }
  // The "ActiveView" text of the assistant's current view; empty while none is chosen.
  std::wstring GetActiveViewText() { return activeView_; }
  void SetActiveViewText(const std::wstring& text) { activeView_ = text; }

 private:
  std::uint32_t assistantID_;
  std::wstring activeView_;
};

}  // namespace Mpd_ns
