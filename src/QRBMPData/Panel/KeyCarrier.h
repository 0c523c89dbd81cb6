#pragma once
// Panel keys and the carriers that hold them for a unit: a plain unit carrier, or one built
// from a TFT view assistant of the hardware database. A carrier keeps its keys ("Keys") and
// the length of the block of key addresses it holds for its owner.
#include <cstdint>
#include <string>

#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Mpd_ns {

class IIOUnit;

// The class of the project's and the carriers' keys.
extern const Bo_ns::TQRBClassID CLSID_TKey;

// Function codes a key holds; others are refused.
constexpr std::uint32_t KEY_FUNCTION_MAX = 0x7FFF;
// Kinds of key carriers.
constexpr int KEYCARRIER_KIND_UNIT = 0;
constexpr int KEYCARRIER_KIND_ASSISTANT = 1;

class TKey : public TMPObject, public IKey {
 public:
  explicit TKey(Bo_ns::IBlockObject* parent);
  ~TKey() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TKey"; }
  std::wstring GetTypeName() override { return L"KEY"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  // IKey
  std::uint16_t GetFunctionCode() override;
  std::uint8_t GetHWKeyType() override { return 0; }
  std::uint8_t GetCarrierKind() override;
  std::uint8_t GetKeyKind() override { return 0; }
  std::wstring GetColorListName() override { return std::wstring(); }
  bool AllowsUserdefColors() override { return false; }

  // False when the key cannot hold the function; the key is unchanged then.
  bool SetFunction(std::uint32_t function);
  std::uint32_t GetKeyNumber() { return GetID(); }
  // Keys sort by number.
  static bool Less(IKey* a, IKey* b);
};

// What a carrier offers beside IKeyCarrier.
class IKeyCarrierImpl {
 public:
  virtual int GetKind() = 0;
  // Takes copies of the other carrier's keys (their numbers and settings).
  virtual void TakeOverKeys(IKeyCarrierImpl* other) = 0;
  // Makes the keys that the carrier's definition names; nothing for a plain carrier.
  virtual void BuildFromDefinition() = 0;
  virtual Bo_ns::IBOBaseVector* GetKeyVector() = 0;

 protected:
  ~IKeyCarrierImpl() = default;
};

class TKeyCarrier : public TMPObject, public IKeyCarrier, public IKeyCarrierImpl {
 public:
  // Made by the owner with (owner, child index, value, owner's class name).
  TKeyCarrier(Bo_ns::IBlockObject* owner, std::uint32_t childIndex, std::uint32_t value,
              const wchar_t* ownerName);
  ~TKeyCarrier() override;
  // The carrier's block holds no values of its own, and not its keys either: its owner stores
  // the key vector beside it, and an object's values go into a stream only once.
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  // IKeyCarrier
  Bo_ns::IBOBaseVector* GetKeys() override;
  IKey* GetKeyByID(std::uint32_t number) override;
  // Recorded as "Insert UnitKey" when a key is made.
  IKey* InsertIndependentKey(std::uint32_t number) override;
  bool DeleteIndependentKey(std::uint32_t number) override;
  std::uint32_t CountKeys() override;
  void RefreshKeyCarrier() override;

  // IKeyCarrierImpl
  void TakeOverKeys(IKeyCarrierImpl* other) override;
  void BuildFromDefinition() override {}
  Bo_ns::IBOBaseVector* GetKeyVector() override { return GetKeys(); }

  // The "ConfigLocked" bits of the owner's part for a key number (0 without definition).
  std::uint32_t GetConfigLocked(std::uint32_t number);
  // The length of the owner's key-address block: 0 for a fader unit (kind 1, PFader up to 251),
  // the part's "KeyAddressCount" for a master (kind 2, PFader 255) and a kind-14 unit.
  void ResizeKeyBlock(int unitKind, std::uint8_t pFader);
  std::uint32_t GetKeyBlockLength() const { return keyBlockLength_; }
  // Deletes every key.
  void ClearKeys();
  IIOUnit* GetOwnerUnit();

 private:
  TMPObjectVec keys_;
  std::uint32_t keyBlockLength_ = 0;
  std::wstring ownerName_;
};

class TKeyCarrierUnit : public TKeyCarrier {
 public:
  TKeyCarrierUnit(Bo_ns::IBlockObject* owner, std::uint32_t childIndex, std::uint32_t value,
                  const wchar_t* ownerName)
      : TKeyCarrier(owner, childIndex, value, ownerName) {}
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TKeyCarrierUnit"; }
  int GetKind() override { return KEYCARRIER_KIND_UNIT; }
};

class TKeyCarrierAssistant : public TKeyCarrier {
 public:
  TKeyCarrierAssistant(Bo_ns::IBlockObject* owner, std::uint32_t childIndex, std::uint32_t value,
                       const wchar_t* ownerName, std::uint32_t assistantID);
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

Bo_ns::IQRBClass* CreateKey(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
