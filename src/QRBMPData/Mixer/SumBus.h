#pragma once
// A sum bus: one output bus of a virtual mixer (program, aux, PFL or clean feed) in the audio
// system of its device. Its type comes from the list it lives in ("PgmBus" or "CleanFeed"), its
// signal from one audio-ID range of eight inputs, its settings from the property manager.
#include <cstdint>
#include <string>

#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Mpd_ns {

class ILogicID;

// Bits of the options byte; the others carry no setting and go back as they were read.
constexpr std::uint8_t SUMBUS_OPT_NO_FOLLOW_ONOFF = 0x10;
constexpr std::uint8_t SUMBUS_OPT_CF_OUTGAIN_OFF = 0x20;
constexpr std::uint8_t SUMBUS_OPT_LIMITER_ON = 0x40;

// Bus types; 99 is a bus in neither list of its audio system, or a retired one.
constexpr std::int32_t SUMBUS_TYPE_PROGRAM = 0;
constexpr std::int32_t SUMBUS_TYPE_AUX = 1;
constexpr std::int32_t SUMBUS_TYPE_PFL = 2;
constexpr std::int32_t SUMBUS_TYPE_CLEANFEED = 3;
constexpr std::int32_t SUMBUS_TYPE_NONE = 99;

class TSumBus : public TMPXMLObject,
                public TVirtualMixerVirtualChild,
                public TSignalProvidingObject,
                public ISumBus {
 public:
  explicit TSumBus(Bo_ns::IBlockObject* parent);
  ~TSumBus() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TSumBus"; }

  // "Values" with the sixteen fields, then "&APIDs" unless children are skipped; a read gives
  // the first range the bus's format and provider type.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return typeText_; }
  std::wstring GetDescription(int flags) override;
  std::wstring GetDescriptionText() override { return GetDescription(0); }
  // The description with ".Talk n Condition" when the logic ID is one of the talk conditions.
  std::wstring GetDescription(ILogicID* logicID);
  // Label, settings, talk conditions and master pot of another bus; not its mixer, its
  // clean-feed source or its ranges.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void InitAfterInsert() override {}
  // The range is released and the bus retired (type 99).
  void BeforeDelete() override;

  // ISumBus
  IMPObject* AsMPO() override { return this; }
  IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return this; }
  ISignalProvidingObject* AsSignalProvider() override { return this; }
  std::wstring GetSourceLabel() override;
  std::int32_t GetBusType() override;
  bool SetBusType(std::int32_t type) override;
  std::int32_t GetMaxBuses() override;
  std::uint32_t GetBusFormat() override;
  bool SetBusFormat(std::uint32_t format) override;
  // Whether the "BusFormat" type's filter takes the format for this bus, as the validation
  // asks it; a bus outside a device takes any.
  bool IsFormatAccepted(std::uint32_t format);
  bool UsesChannelAsCleanFeed(Bo_ns::IBlockObject* faderChannel) override;

  // The position in its list of the audio system; -1 for type 99.
  std::int32_t GetBusIndex();
  // IVirtualMixerVirtualChild: through "MixerID"; true when the property changed.
  bool SetMixerNumber(std::uint8_t number) override;
  // The first range takes the bus's provider type; without one a range of the bus's format and
  // type is made.
  void UpdateAudioProvider();
  void UpdateAudioIDProviders() override { UpdateAudioProvider(); }

  std::uint8_t GetOptions() const { return options_; }
  // The audio-ID provider type of the bus's signal for a bus type.
  static std::uint8_t ProviderTypeOf(std::int32_t busType);
  // "Program", "Aux", "PFL", "Clean Feed"; empty for other types.
  static const wchar_t* TypeNameOf(std::int32_t busType);

 protected:
  void RefreshTypeText();
  void DoIOProperty(Bo_ns::TBlockFilter* filter, const wchar_t* name);
  // The fader channel that "CFSource" names; null without one.
  IFaderCh* GetCFSourceChannel();

  std::uint8_t options_ = 0;
  // Set while a read restores the type the file does not carry: the range and the settings
  // that a change of type resets stay as read.
  bool restoringType_ = false;

 private:
  void RegisterProperties();
  void SetCleanFeedFlag(Bo_ns::IBlockObject* channel, bool on);
  static void CleanFeedGuard(void* self, Bo_ns::IQRBProperty* property,
                             const Bo_ns::TQRBPropertyData& oldValue,
                             Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void CFSourceChange(void* self, Bo_ns::IQRBProperty* property,
                             const Bo_ns::TQRBPropertyData& oldValue,
                             Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void BusFormatChange(void* self, Bo_ns::IQRBProperty* property,
                              const Bo_ns::TQRBPropertyData& oldValue,
                              Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void BusTypeChange(void* self, Bo_ns::IQRBProperty* property,
                            const Bo_ns::TQRBPropertyData& oldValue,
                            Bo_ns::TQRBPropertyData& newValue, int eventKind);

  std::wstring typeText_;
  // The channel "CFSource" named before the change under way.
  Bo_ns::IBlockObject* previousCFSource_ = nullptr;
};

Bo_ns::IQRBClass* CreateSumBus(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
