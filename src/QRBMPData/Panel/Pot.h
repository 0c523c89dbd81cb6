#pragma once
// The pot: the model object of one encoder of a device, kept in the audio system's "Pot" list
// under its encoder address, so that the pot provider owning that address finds, renames and
// deletes it. Its property set is the hardware database's class of its pot type. Beside it the
// external pot information: what kind of pot a pot ID names and which fader channel or layer
// stands behind it, written for the device beside each pot control.
#include <cstdint>
#include <string>

#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

// {A808BC96-A2AA-4CCD-B51B-B3AE5CCB96F0}
inline constexpr Bo_ns::TQRBClassID CLSID_TExtPotInfo = Bo_ns::MakeClassID(
    0xA808BC96, 0xA2AA, 0x4CCD, {0xB5, 0x1B, 0xB3, 0xAE, 0x5C, 0xCB, 0x96, 0xF0});

// The class of a pot without "Type", and the database key of the pot types' classes.
inline constexpr const wchar_t* POT_CLASS_NONE = L"EncoderType.etNone";
inline constexpr const wchar_t* POT_TYPE_KEY = L"EncoderType";

class TPot : public TMPXMLObject, public IEncoder {
 public:
  explicit TPot(Bo_ns::IBlockObject* parent);
  ~TPot() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TPot"; }

  // IEncoder
  std::wstring GetEncoderText(std::uint8_t flag) override;
  IMPObject* AsMPObject() override { return this; }
  std::uint16_t GetProviderOffset() override;
  IPotProviderID* GetPotProvider() override;
  std::uint32_t GetLocalNumber(std::uint32_t type) override;
  IMPObject* GetProvidingObject(bool resolve) override;
  std::uint8_t GetPotKind() override;

  std::wstring GetTypeName() override { return shortName_; }
  std::wstring GetName() override { return GetEncoderText(0); }
  // A left balance pot labels its right-hand partner (the pot of the next ID) first.
  bool SetLabel(const std::wstring& text) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return true; }
  std::wstring GetXMLClassName() override { return L"Type"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void Reload() override;

  void UpdateTypeFromProvider();
  // "Type" takes the pot-type entry of the kind; channel, clean-feed, module, ACI, software
  // and layer pots take the level range of their kind.
  void SetPotType(std::uint8_t kind);
  void UpdateClassFromType();

 private:
  std::wstring shortName_;
};

// What a pot ID names, for the device: the kind, and for a channel pot the fader channel, for
// a layer pot the channel's mixer and the mixer's number for the layer. Only channel and layer
// pots carry values in the stream.
class TExtPotInfo : public TMPObject {
 public:
  // Without a pot ID every value is 0.
  TExtPotInfo(Bo_ns::IBlockObject* owner, IPotID* pot = nullptr, std::uint32_t id = 0);
  ~TExtPotInfo() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TExtPotInfo"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  std::uint8_t GetKind() const { return static_cast<std::uint8_t>(kind_); }
  std::uint16_t GetChannelID() const { return channelID_; }
  std::uint16_t GetLFaderID() const { return lfaderID_; }
  std::uint8_t GetMixerID() const { return mixerID_; }

 private:
  void TakeFrom(IPotID* pot);

  std::uint32_t kind_ = 0;
  std::uint16_t channelID_ = 0;
  std::uint16_t lfaderID_ = 0;
  std::uint8_t mixerID_ = 0;
};

Bo_ns::IQRBClass* CreatePot(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);
Bo_ns::IQRBClass* CreateExtPotInfo(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
