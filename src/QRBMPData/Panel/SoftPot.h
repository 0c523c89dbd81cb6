#pragma once
// A software pot of a device's audio system: it owns one software pot address, makes the pot
// that stands for it and, while that pot exists, shows the pot's label and level range as its
// own "Label", "Min", "Max" and "Default".
#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

class TPotProviderID;

// At most this many soft pots in a device.
constexpr std::uint32_t SOFTPOT_MAX_COUNT = 128;

class TSoftPot : public TMPXMLObject, public IEncoder, public IPotIDProviding {
 public:
  explicit TSoftPot(Bo_ns::IBlockObject* parent);
  ~TSoftPot() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSoftPot"; }
  // Only the static values of its class: the pot's level properties are linked in instead.
  bool GetInitMode() override { return false; }

  // IEncoder: the soft pot's pot answers for it.
  std::wstring GetEncoderText(std::uint8_t flag) override;
  IMPObject* AsMPObject() override { return this; }
  std::uint16_t GetProviderOffset() override { return 0; }
  IPotProviderID* GetPotProvider() override;
  std::uint32_t GetLocalNumber(std::uint32_t) override { return 0; }
  IMPObject* GetProvidingObject(bool) override { return nullptr; }
  std::uint8_t GetPotKind() override { return 6; }

  // IPotIDProviding
  std::uint32_t GetPotProviderCount(std::uint8_t) override { return 1; }
  IPotProviderID* GetPotProviderID(std::uint8_t, std::uint32_t) override;

  std::wstring GetTypeName() override { return L"Soft Pot."; }
  std::wstring GetName() override { return GetEncoderText(0); }
  // Labels the pot; false without one.
  bool SetLabel(const std::wstring& text) override;
  // "PotProviderID", "MixerID" and "Store" straight into the block.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  // Takes the provider's address as its ID and makes its pot, labelled "Soft Pot.".
  void InitAfterInsert() override;
  // Unlinks, clears the pot IDs that name it and deletes its pot.
  void BeforeDelete() override;

  // The pot that stands for the soft pot's address; null when there is none.
  IEncoder* GetPot();
  void LinkToPot(IEncoder* pot);
  void UnlinkPot();
  bool IsLinked();

 private:
  // The ID follows the provider's first address, unless the provider found none.
  void FollowFirstAddress();
  // A pot read before its soft pot keeps the address stored for it: read with the pot-shift
  // flag, the soft pot takes it to its shifted address.
  void FollowShiftedPot();

  std::unique_ptr<TPotProviderID> provider_;
};

Bo_ns::IQRBClass* CreateSoftPot(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
