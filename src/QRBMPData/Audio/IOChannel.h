#pragma once
// An I/O channel: one input or output of a unit's hardware part, or one channel of a stream the
// unit carries. The channel keeps the user's settings (label, dither, AES, headroom ...); what
// the hardware says about it is read from the part's signal and channel in the database.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class IQRBProperty;
class TBlockFilter;
class TObjectsList;
class TQRBPropertyInfoTypesEx;
class TQRBPropertyData;
class TQRBVarParam;
}  // namespace Bo_ns

namespace Hwinfo_ns {
class IHWInfo;
}  // namespace Hwinfo_ns

namespace Mpd_ns {

// {C3E556BA-06F5-49B8-85BD-89FF20684E65}
inline constexpr Bo_ns::TQRBClassID CLSID_TIOChannel = Bo_ns::MakeClassID(
    0xC3E556BA, 0x06F5, 0x49B8, {0x85, 0xBD, 0x89, 0xFF, 0x20, 0x68, 0x4E, 0x65});

// The I/O type of a channel sent as an AES67 stream announced under its label, and of one that
// receives such a stream.
constexpr std::uint32_t IOTYPE_STREAM_OUT = 37;
constexpr std::uint32_t IOTYPE_STREAM_IN = 36;

// Project change notice of a channel about to be deleted.
constexpr std::uint32_t NOTIFY_CHANNEL_DELETED = 10;

class TIOChannel : public TMPObject, public TSignalProvidingObject, public IMPChannel {
 public:
  explicit TIOChannel(Bo_ns::IBlockObject* parent);
  ~TIOChannel() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TIOChannel"; }

  // TMPObject
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  Bo_ns::IBlockObject* GetIDProviderFor(IAudioAddr* range) override;
  std::wstring GetTypeName() override;
  std::wstring GetDescription(int flags) override;
  std::wstring GetDescriptionText(bool withPath);
  std::wstring GetDescriptionText() override { return GetDescriptionText(false); }
  std::wstring GetHWLabel(bool withPath);
  std::wstring GetHWLabel() override { return GetHWLabel(false); }
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  void BeforeDelete() override;

  // IMPChannel
  TAudioID GetAudioID(std::uint32_t subChannel) override;
  ISignalProvidingObject* AsSignalProvidingObject() override { return this; }
  IMPObject* AsMPO() override { return this; }
  Hwinfo_ns::IHWSignal* GetSignalInfo() override;
  Hwinfo_ns::IHWChannel* GetChannelInfo(bool second) override;
  bool IsHidden() override;
  bool HasUnitProvider() override;
  void InitPropsByHWCh(Hwinfo_ns::IHWChannel* channel) override;
  bool SetLabel(const std::wstring& text, bool propagate) override;
  bool SetLabel(const std::wstring& text) override { return SetLabel(text, false); }
  std::int32_t GetIOType() override;
  std::uint32_t GetSubChannelAudioIDValue(std::uint32_t subChannel) override;
  IOutputRouting* GetSubChannelOutputRouting(std::uint32_t subChannel, std::int32_t base) override;
  IAES67StreamConfig* GetSubChannelAES67Config(std::uint32_t subChannel,
                                               std::int32_t base) override;
  bool HasOutputRouting() override;
  bool SetSubChannelSource(IAudioID* source, std::uint32_t subChannel) override;
  bool SetMuteLogic(std::uint8_t index, std::uint8_t on) override;
  std::uint8_t GetMuteLogics(bool& hasSource) override;
  void MoveOutputRoutings(std::uint32_t oldBase, std::uint32_t newBase) override;
  bool GetChannelSettings(TChannelSettings* settings) override;
  bool ApplyChannelSettings(TChannelSettings* settings) override;
  void CopyPropertiesFrom(IMPChannel* channel) override;
  bool CopySettingsTo(IMPChannel*& channel) override;

  // A copy of the "Source" of the sub-channel's output routing; empty without routing.
  TAudioID GetSubChannelSource(std::uint32_t subChannel);

  // ISignalProvidingObject: the channel has one range, whatever provider index is asked.
  IAudioID* GetAudioID(std::uint32_t provider, std::uint32_t index) override;

  // The block-object ID of the part's signal that the channel belongs to; 0 when none.
  std::uint32_t GetSignalID();
  // Channels sent as AES67 streams need labels of their own within the unit.
  bool IsLabelUnique(const std::wstring& text);

  std::uint16_t GetData() const { return data_; }
  std::uint16_t GetData2() const { return data2_; }
  // While its unit makes it, a new channel takes its starting values straight into its fields:
  // nothing has shown or recorded its properties yet, so its property table stays unmade (a
  // unit has many channels). Set by the unit around the making only.
  void SetBeingMade(bool on) { beingMade_ = on; }
  bool TakesFieldsDirectly() const { return beingMade_ && !MadeOnDemand(); }
  // A field that is a property of its own without actions ("Dither", "Headroom", "MaxLevel"
  // and so on), by name; false for another name or a value the field cannot hold.
  bool SetPlainField(const wchar_t* name, std::int32_t value);
  bool PlainFieldHolds(const wchar_t* name, std::int32_t value) const;
  bool GetPlainField(const wchar_t* name, std::int32_t& value) const;
  // The channel's single range; null until the unit gave it one.
  IAudioIDProvider* GetChannelProvider();
  // The descriptions of the channel's properties made for this channel alone, in their order:
  // what the channel registers, bound to itself, from the descriptions its class keeps.
  void MakeDescriptions(std::vector<Bo_ns::TQRBPropertyInfoTypesEx>& out);

 protected:
  bool DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) override;

 private:
  void RegisterProperties();
  void ClearCaches();
  IIOUnit* Unit();
  // The unit's description text with its path.
  std::wstring UnitText();
  Hwinfo_ns::IHWChannel* FindChannelInfo(bool second);
  void PropagateLabel(const std::wstring& oldLabel, const std::wstring& newLabel, bool propagate);

  static void BeforeLabelChange(void* self, Bo_ns::IQRBProperty* property,
                                const Bo_ns::TQRBPropertyData& oldValue,
                                Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterLabelChange(void* self, Bo_ns::IQRBProperty* property,
                               const Bo_ns::TQRBPropertyData& oldValue,
                               Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static bool GetPortLabelValue(void* self, Bo_ns::TQRBPropertyData& out,
                                const Bo_ns::TQRBVarParam& params);
  static bool GetHWLabelValue(void* self, Bo_ns::TQRBPropertyData& out,
                              const Bo_ns::TQRBVarParam& params);
  static bool GetFormatText(void* self, Bo_ns::TQRBPropertyData& out,
                            const Bo_ns::TQRBVarParam& params);
  static bool GetHWChannelNumber(void* self, Bo_ns::TQRBPropertyData& out,
                                 const Bo_ns::TQRBVarParam& params);
  static bool GetAudioFormatValue(void* self, Bo_ns::TQRBPropertyData& out,
                                  const Bo_ns::TQRBVarParam& params);
  static bool GetSourceText(void* self, Bo_ns::TQRBPropertyData& out,
                            const Bo_ns::TQRBVarParam& params);
  static bool GetSubscription(void* self, Bo_ns::TQRBPropertyData& out,
                              const Bo_ns::TQRBVarParam& params);
  static bool SetSubscription(void* self, const Bo_ns::TQRBPropertyData& in,
                              const Bo_ns::TQRBVarParam& params);
  // The "Source" text of sub-channel 0's AES67 stream configuration; empty without one.
  std::wstring SubscriptionText();
  // The channel linked to this one through a device link; null when none.
  IMPChannel* DeviceLinkedChannel();

  std::uint16_t data_ = 0;
  std::uint16_t data2_ = 0;
  bool beingMade_ = false;
  std::atomic<Hwinfo_ns::IHWChannel*> channelInfo0_{nullptr};
  std::atomic<Hwinfo_ns::IHWChannel*> channelInfo1_{nullptr};
  std::atomic<Hwinfo_ns::IHWSignal*> signalInfo_{nullptr};
};

// While a unit rebuilds its channels the database stands still, so each signal's hardware
// channel spans, and the signal of each kind of channel range, are read once for the whole
// rebuild rather than once per channel looked up.
// Only lookups on the thread that opened the scope use it; scopes nest.
class TChannelSpanScope {
 public:
  TChannelSpanScope();
  ~TChannelSpanScope();
  TChannelSpanScope(const TChannelSpanScope&) = delete;
  TChannelSpanScope& operator=(const TChannelSpanScope&) = delete;

 private:
  bool owner_ = false;
};

Bo_ns::IQRBClass* CreateIOChannel(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

// The hardware channels of a signal in the database's order, as its unfiltered listing holds
// them, read from the signal's own channel list: the listing formats a caption for each, which
// the walks over a unit's channels do not read.
std::vector<Hwinfo_ns::IHWInfo*> SignalChannelsOf(Hwinfo_ns::IHWInfoDB* database,
                                                  Hwinfo_ns::IHWSignal* signal);

}  // namespace Mpd_ns
