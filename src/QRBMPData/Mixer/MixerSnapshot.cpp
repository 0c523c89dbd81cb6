/*
 * Holds two kinds of snapshot data: slots whose state is two properties, and maps that assign a
 * channel to each mixer index, with 0 for none. A map gets its size after insertion from the
 * device's mixer limit and can still grow when a channel is set past its end. Both calls that
 * change channels save an undo step before they touch the map.
 */
#include "QRBMPData/Mixer/MixerSnapshot.h"

#include <algorithm>
#include <iterator>

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateMixerSnapshot(IBlockObject* parent, TQRBClassInfo*&) {
  return new TMixerSnapshot(parent);
}

IQRBClass* CreateMixerSnapshotChannel(IBlockObject* parent, TQRBClassInfo*&) {
  return new TMixerSnapshotChannel(parent);
}

// ---- mixer snapshot

TMixerSnapshot::TMixerSnapshot(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TMixerSnapshot);
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  TQRBPropertyInfoTypesEx d[] = {
      {L"AuthGroup", ttyp(L"MP5_AUTHBITS", self, manager), tstorValue, taccReadWrite, &tpresPlain},
      {L"LoadableTo", ttyp(L"MP5_MIXERBITS", self, manager), tstorValue, taccReadWrite,
       &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TMixerSnapshot::~TMixerSnapshot() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TMixerSnapshot::DoIOObject(TBlockFilter* filter) {
  // Clearing first makes a write store an empty label; clearing again at the end drops whatever a
  // read brought in.
  GetLabel()->SetText(L"");
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  values->DoIOProperties(this);
  EndIO(values);
  GetLabel()->SetText(L"");
}

// ---- snapshot channel

TMixerSnapshotChannel::TMixerSnapshotChannel(IBlockObject* parent)
    : TMPObject(parent, 0, 0, 0),
      map_(this, SNAPSHOTCHANNEL_MAP_CHILD_ID, L"MixerSnapshotChannel", 0) {
  SetClassInfo(&CLSID_TMixerSnapshotChannel);
}

TMixerSnapshotChannel::~TMixerSnapshotChannel() { map_.ClearWithoutNotify(); }

void TMixerSnapshotChannel::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* map = &map_;
  filter->DoIONamedBO(L"&MixersChannelID", &map, SNAPSHOTCHANNEL_MAP_CHILD_ID);
}

void TMixerSnapshotChannel::SetMapSize(std::uint32_t size) {
  const std::uint16_t none = 0;
  map_.Resize(size, &none);
}

void TMixerSnapshotChannel::InitAfterInsert() {
  IBaseDevice* device = GetDevice();
  IMPObject* model = device ? device->AsMPO() : nullptr;
  // Without a device or its model the limit is 0 and the map gets no entries. A negative limit is
  // clamped before the cast, which would otherwise turn it into a huge size.
  const std::int32_t mixers = model ? model->GetConst(L"RESOURCE.MAX_MIXERS") : 0;
  // A mixer number is one byte: no device has more than 256 of them.
  SetMapSize(static_cast<std::uint32_t>(std::clamp(mixers, 0, 256)));
}

std::uint32_t TMixerSnapshotChannel::ClearChannel(std::uint16_t channel) {
  // Saved before the loop, so that the step holds the old entries; it is saved even when no entry
  // matches.
  if (IUndoManager* undo = GetProjectUndoManager())
    undo->SaveObject(&map_, L"Update SnapshotChannels", L"", L"");
  for (std::uint16_t& entry : map_)
    if (entry == channel) entry = 0;
  return map_.Size();
}

bool TMixerSnapshotChannel::HasOtherChannel(std::uint16_t channel) {
  // With entries 0, 3, 3 the answer is false for channel 3 and true for 4; an empty map gives
  // false.
  for (std::uint16_t entry : map_)
    if (entry != 0 && entry != channel) return true;
  return false;
}

void TMixerSnapshotChannel::SetChannel(std::uint16_t channel, std::uint32_t mixerIndex) {
  if (IUndoManager* undo = GetProjectUndoManager())
    undo->SaveObject(this, L"Update SnapshotChannels", L"", L"");
  // Zeroing first leaves the new entry as the only one: entries 5, 5 with channel 7 and index 3
  // become 0, 0, grow to four and end as 0, 0, 0, 7.
  for (std::uint16_t& entry : map_) entry = 0;
  SetMapSize(std::max(mixerIndex + 1, map_.Size()));
  map_[mixerIndex] = channel;
}

}  // namespace Mpd_ns
