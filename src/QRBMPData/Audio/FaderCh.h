#pragma once
// A fader channel: one input channel of a device's mixing. It holds the audio IDs of its signals,
// the logic IDs that drive it and its option bytes; it provides a block of four logic addresses
// (fader start, PFL, fader function 1 and 2), one pot address, and the item ID ("Fader Channel",
// 1 to 250) by which layers, clean-feed buses and snapshot maps name it.
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class TLogicProviderID;
class TPotProviderID;

// The run-time property group of the multichannel sources.
constexpr std::uint32_t FADERCH_GROUP_MC_SOURCES = 2;
// Child ID of the multichannel-source list.
constexpr std::uint32_t FADERCH_MC_SOURCES_CHILD_ID = 2;

// Bits of the option bytes.
constexpr std::uint8_t FADERCH_OPT_AUTOON = 0x01;
constexpr std::uint8_t FADERCH_OPT_PAGEBREAK = 0x02;
constexpr std::uint8_t FADERCH_OPT_MULTICHANNEL = 0x04;
constexpr std::uint8_t FADERCH_OPT_CLEANFEED = 0x08;
constexpr std::uint8_t FADERCH_OPT_STEREO = 0x10;
constexpr std::uint8_t FADERCH_OPT_AUTOOFF = 0x40;
constexpr std::uint8_t FADERCH_OPT_HASALTSOURCE = 0x80;

class TFaderCh : public TMPXMLObject,
                 public TVirtualMixerVirtualChild,
                 public IFaderCh,
                 public Bo_ns::IItemIDProviding,
                 public ILogicIDProviding,
                 public IPotIDProviding {
 public:
  explicit TFaderCh(Bo_ns::IBlockObject* parent);
  ~TFaderCh() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TFaderCh"; }

  // "Values" with the forty fields, then the multichannel sources unless children are skipped;
  // a read sets the source's preferred sub-channel from "Stereo".
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"CH"; }
  bool IsLogicRelated() override { return true; }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  // A new item ID, the ready signal, the lamp sources, the channel pot and the snapshot type.
  void InitAfterInsert() override;
  // Clean feed, snapshot-channel map, logic and pot references, item references, empty layers.
  void BeforeDelete() override;
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  bool AcceptsSource(IAudioID* reference, IAudioID* source, TIDSourceInfo* info) override;
  // The settings of another fader channel; anything else changes nothing.
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  // Through the "Label" property, so that the pot and the clean feed follow.
  bool SetLabel(const std::wstring& text) override;

  // IFaderCh
  std::uint8_t GetMixerNumber() override { return mixerID_; }
  bool SetMixerNumber(std::uint8_t number) override;
  std::uint32_t GetFaderChID() override { return GetID(); }
  std::wstring GetFaderChName() override;
  std::uint32_t GetBlockLogicID(std::uint32_t block) override;
  std::uint32_t GetSourceAudioID() override { return source_.GetValue(); }
  IMPObject* AsMPO() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  IPotIDProviding* AsPotIDProviding() override { return this; }
  IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() override { return this; }
  Bo_ns::IBVBaseVector* GetMCSources() override;
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  IFader* FindFader(std::uint8_t& layerID) override;
  bool LayersAllowRemoval() override;
  bool SetCleanFeed(bool on, bool deleteBus) override;

  // IItemIDProviding: null while the channel belongs to no project.
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;

  // ILogicIDProviding: the base block with the flag, else 0 fader start, 1 PFL, 2 fader
  // function, 3 fader function 2.
  std::uint32_t GetLogicProviderCount(std::uint8_t flag) override { return flag ? 1 : 4; }
  ILogicProviderID* GetLogicProvider(std::uint32_t kind, std::uint8_t flag) override;

  // IPotIDProviding: the channel pot without the flag.
  std::uint32_t GetPotProviderCount(std::uint8_t) override { return 1; }
  IPotProviderID* GetPotProviderID(std::uint8_t flag, std::uint32_t index) override;

  TAudioID& Source() { return source_; }
  TAudioIDVector& MCSources() { return mcSources_; }
  TLogicID& PreAmpControl() { return preAmpControl_; }
  TLogicID& DefaultOnStart() { return defaultOnStart_; }
  std::uint8_t GetOptions() const { return options_; }
  std::uint32_t GetAMXOptions() const { return amxOptions_; }

  // Builds the "MC_SOURCES" group again over the current list.
  void RebuildSourceProperties();
  // 0 or 6 sources, each with its preferred sub-channel and surround channel name.
  void ResizeMCSources(std::uint32_t count);
  // The clean-feed bus of the device whose "CFSource" names the channel; null without one.
  Bo_ns::IBlockObject* GetCleanFeedBus();
  // "RoutingRule", "CombinedLogic" and "AMXGroup" resolve in the channel's mixer.
  void BindMixerReferences();
  // The status bits of the fader-channel lists.
  std::uint8_t GetSpecialInfo();

 private:
  void RegisterProperties();
  void CreateCleanFeed();
  void DeleteCleanFeed();
  void ReleaseCleanFeed();
  void AfterLabelText();
  void RecordInSnapshotMap(std::uint8_t number);
  static void OnLabel(void* self, Bo_ns::IQRBProperty* property, const Bo_ns::TQRBPropertyData& oldValue,
                      Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void OnDefaultView(void* self, Bo_ns::IQRBProperty* property,
                            const Bo_ns::TQRBPropertyData& oldValue, Bo_ns::TQRBPropertyData& newValue,
                            int eventKind);
  static void OnMultiChannel(void* self, Bo_ns::IQRBProperty* property,
                             const Bo_ns::TQRBPropertyData& oldValue,
                             Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void OnHasAltSource(void* self, Bo_ns::IQRBProperty* property,
                             const Bo_ns::TQRBPropertyData& oldValue,
                             Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void OnCleanFeed(void* self, Bo_ns::IQRBProperty* property,
                          const Bo_ns::TQRBPropertyData& oldValue, Bo_ns::TQRBPropertyData& newValue,
                          int eventKind);
  static void OnStereo(void* self, Bo_ns::IQRBProperty* property, const Bo_ns::TQRBPropertyData& oldValue,
                       Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void OnSource(void* self, Bo_ns::IQRBProperty* property, const Bo_ns::TQRBPropertyData& oldValue,
                       Bo_ns::TQRBPropertyData& newValue, int eventKind);

  // Set while the channel works on its own clean-feed bus: the bus's source change tells the
  // channel's switch back, and that must not start the work a second time.
  bool cleanFeedWork_ = false;

  std::unique_ptr<Bo_ns::TItemIDProvider> itemIDProvider_;
  std::unique_ptr<TLogicProviderID> baseProvider_;
  std::unique_ptr<TLogicProviderID> faderStartProvider_;
  std::unique_ptr<TLogicProviderID> pflProvider_;
  std::unique_ptr<TLogicProviderID> faderFctProvider_;
  std::unique_ptr<TLogicProviderID> faderFct2Provider_;
  std::unique_ptr<TPotProviderID> channelPotProvider_;
  TLogicID defaultOnStart_;
  TAudioID source_;
  TAudioID remoteSource_;
  TAudioID monitorLeft_;
  TAudioID monitorRight_;
  TLogicID lampSource_;
  TLogicID readySignal_;
  TLogicID muteCondition_;
  TLogicID channelOn_;
  TLogicID channelOff_;
  TLogicID voiceOn_;
  TLogicID voiceOff_;
  TLogicID preAmpControl_;
  TLogicID onStart_;
  std::uint8_t logicFcts_ = 0;
  std::uint8_t faderStart_ = 0;
  std::uint8_t globalResourceID_ = 0;
  TLogicID lampSource2_;
  TLogicID lampSource1_2_;
  TLogicID lampSource2_2_;
  TAudioIDVector mcSources_;
  std::uint8_t options_ = 0;
  std::uint8_t options2_ = 0;
  std::uint8_t defaultAnalogGain_ = 0;
  std::uint32_t amxOptions_ = 0;
};

// The text of a column (0 to 40) of the fader-channel lists; empty for another column or an
// object that is no fader channel.
std::wstring GetFaderChColumnText(std::uint32_t column, Bo_ns::IQRBClass* object);

Bo_ns::IQRBClass* CreateFaderCh(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
