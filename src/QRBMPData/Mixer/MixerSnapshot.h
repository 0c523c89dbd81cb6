#pragma once
// The snapshot slots of a device's virtual mixers ("MXSnap": who may load a slot and into which
// mixers) and the snapshot channel maps ("SnapshotChannel": for each mixer of the device, the
// channel a snapshot channel stands for).
#include <cstdint>
#include <string>

#include "QRBData/BVVector.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

// Child ID of a snapshot channel's map.
constexpr std::uint32_t SNAPSHOTCHANNEL_MAP_CHILD_ID = 2;

class IMixerSnapshot {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IMixerSnapshot() = default;
};

// A snapshot keeps no label: it is named by its type name and number.
class TMixerSnapshot : public TMPObject, public IMixerSnapshot {
 public:
  explicit TMixerSnapshot(Bo_ns::IBlockObject* parent);
  ~TMixerSnapshot() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMixerSnapshot"; }

  // "Values" with an empty "ObjectLabel", "AuthGroup" and "LoadableTo"; a label read is dropped.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"Snap"; }
  void InitAfterInsert() override {}

  IMPObject* AsMPO() override { return this; }
};

class TMixerSnapshotChannel : public TMPObject, public IMixerSnapshotChannel {
 public:
  explicit TMixerSnapshotChannel(Bo_ns::IBlockObject* parent);
  ~TMixerSnapshotChannel() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TMixerSnapshotChannel"; }

  // "Values" with the label, then the map as "&MixersChannelID" unless children are skipped.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  std::wstring GetTypeName() override { return L"MAP CH"; }

  virtual IMPObject* AsMPO() { return this; }
  // One entry per mixer number of the device: the channel in that mixer, 0 for none.
  virtual Bo_ns::TBVVector<std::uint16_t>& GetChannelMap() { return map_; }
  void SetMapSize(std::uint32_t size) override;
  // Every entry of the channel becomes 0 (undo "Update SnapshotChannels"); the map's size.
  std::uint32_t ClearChannel(std::uint16_t channel) override;
  // Whether an entry is neither 0 nor the channel.
  bool HasOtherChannel(std::uint16_t channel) override;
  // The mixer becomes the only one with an entry, the channel (undo "Update SnapshotChannels").
  void SetChannel(std::uint16_t channel, std::uint32_t mixerIndex) override;
  // The map gets one entry per mixer the device can have.
  void InitAfterInsert() override;

 private:
  Bo_ns::TBVVector<std::uint16_t> map_;
};

Bo_ns::IQRBClass* CreateMixerSnapshot(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);
Bo_ns::IQRBClass* CreateMixerSnapshotChannel(Bo_ns::IBlockObject* parent,
                                             Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
