#pragma once
// The base key carrier, from which the software carriers derive, and the key-carrier
// implementations that a unit owns: a plain unit carrier, or one built from a TFT view
// assistant of the hardware database. A unit carrier keeps its unit's own keys and the block of
// key addresses it holds for its unit.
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

// The key carrier of a hardware unit. A fader unit of a virtual mixer shares the keys of its
// reference unit (the mixer's default unit of its type) strip position by strip position and
// holds only the keys made independent. Its block holds no values of its own, and not its keys
// either: its unit stores the key vector and the keys block beside it.
class TKeyCarrierUnit : public TMPObject, public IKeyCarrier, public IKeyCarrierImpl {
 public:
  TKeyCarrierUnit(Bo_ns::IBlockObject* owner, std::uint32_t childIndex, std::uint16_t options,
                  const std::wstring& xmlText);
  ~TKeyCarrierUnit() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TKeyCarrierUnit"; }
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  // IKeyCarrier
  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  ILogicProviderID* GetKeysProviderID() override;
  std::int32_t GetKeyAddressOffset() override;
  void UpdateKeysProvider() override;
  IKey* GetKeyByID(std::uint32_t number) override;
  IKey* GetKeyByIndex(std::uint32_t index) override;
  std::int32_t GetIndexOfKey(IKey* key) override;
  std::uint32_t GetKeyCount() override { return keys_.Size(); }
  IKey* GetOrInsertKey(std::uint32_t number, bool force) override;
  void DeleteKey() override {}
  bool CanDeleteKey(IKey* key) override;
  bool DeleteKey(IKey*& key) override;
  bool IsIndependentKey(IKey* key) override;
  // The own copy of the shared key with that number; null when none may be made.
  IKey* InsertIndependentKey(std::uint32_t number) override;
  bool HasIndependentKeys() override { return keys_.Size() != 0; }
  bool DeleteIndependentKey(std::uint32_t number) override;
  // Answers without making or deleting a key: a missing key answers as a new key of that
  // number would.
  bool KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) override;
  bool SharesStripKeys() override;
  std::int32_t GetMaxFaderLayers() override;
  std::uint8_t GetLogicKind() override;
  Bo_ns::IBOBaseVector* GetKeys() override { return &keys_; }
  const Bo_ns::IBOBaseVector* GetKeys() const override { return &keys_; }
  std::uint32_t GetPanelType() override;
  std::wstring GetKeyIDStr(IKey* key, bool flag) override;
  // The "ConfigLocked" bits of the unit's part for a key number (0 without definition).
  std::uint32_t GetKeyConfigLockState(std::uint32_t number) override;

  // IKeyCarrierImpl
  void Release() override { delete this; }
  IKeyCarrier* AsKeyCarrier() override { return this; }
  IIOUnit* GetIOUnit() override;
  const IIOUnit* GetIOUnit() const override;
  // A unit that asks for plain unit keys again keeps this carrier.
  bool CanBeReplaced() override { return false; }
  std::uint32_t GetKeyNumber(IKey* key) override;
  void ClearKeys() override { keys_.Clear(); }
  // Takes over the previous carrier's keys block and keys; the previous carrier is left with
  // no keys and a block moved out of the way.
  void TakeOverFrom(IKeyCarrierImpl* previous) override;
  void Retire() override {}

  virtual int GetKind() { return KEYCARRIER_KIND_UNIT; }
  TLogicProviderID* GetKeysBlock() { return keysProviderID_.get(); }

 protected:
  // A new own key with that number at the end of the key vector, recorded under the label;
  // null when the vector is full.
  IKey* AppendOwnKey(std::uint32_t number, const wchar_t* undoLabel);
  IKey* FindOwnKey(std::uint32_t number);
  IVirtualMixer* GetMixer();

  TMPObjectVec keys_;
  std::unique_ptr<TLogicProviderID> keysProviderID_;

 private:
  struct TKeyDefinition {
    bool independent = false;
    std::uint32_t mapped = 0;
  };
  TKeyDefinition ReadKeyDefinition(std::uint32_t number);
  std::uint32_t FoldedNumber(std::uint32_t number);
  bool IsDefaultUnit();
  IKeyCarrier* GetReferenceCarrier();
  std::uint8_t GetPFader();
};


}  // namespace Mpd_ns
