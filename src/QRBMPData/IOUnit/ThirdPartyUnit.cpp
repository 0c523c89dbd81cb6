/*
 * Builds and edits the channel model of a unit described by two audio ranges, one for inputs and
 * one for outputs. CreateAudioRanges sets up the ranges first. SetChannel then places a channel on
 * one address of a range, and GetChannel, GetChannelCount and DeleteChannel find channels by
 * looking at the direction of each channel's own range. All channels share one list, so an index
 * counts only the channels of the direction asked for. The editing methods save the object they
 * change to the undo recorder before they touch it.
 */
#include "QRBMPData/IOUnit/ThirdPartyUnit.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Limits the text of assignedUnit_. The property is registered with ttypString127, so the two have
// to change together.
constexpr std::uint16_t kAssignedUnitLength = 127;
// Child ID of the channel list. The constructor and DoIOObject must use the same value.
constexpr std::uint32_t kThirdPartyChannelsChild = 2;
// Added to the ID of output channels so that it differs from that of an input channel with the
// same address.
constexpr std::uint32_t kOutputChannelID = 32768;

// A channel is judged by its first provider only. A null channel or one without signals gives
// null, which callers treat as belonging to neither direction.
IAudioIDProvider* ThirdPartyRangeOf(IMPChannel* channel) {
  ISignalProvidingObject* signals = channel ? channel->AsSignalProvidingObject() : nullptr;
  return signals ? signals->GetAudioIDProvider(0) : nullptr;
}

// Must run before the change, while the object still holds its old state. Without an undo manager
// nothing is recorded and the caller's change goes ahead.
void SaveThirdPartyUndo(TMPObject* owner, IBlockObject* object, const wchar_t* label) {
  IQRBUndoRecorder* undo = owner ? owner->GetUndoManager() : nullptr;
  if (undo && object) undo->SaveObject(object, label, L"", L"");
}

}  // namespace

IQRBClass* CreateThirdPartyUnit(IBlockObject* parent, TQRBClassInfo*&) {
  return new TThirdPartyUnit(parent);
}

TThirdPartyUnit::TThirdPartyUnit(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"TThirdPartyUnit"),
      TSignalProvidingObject(this, nullptr, 0),
      channels_(&CLSID_TIOChannel, this, kThirdPartyChannelsChild, L"Channel", 0),
      assignedUnit_(this, kAssignedUnitLength, L"", 0, nullptr) {
  // The properties refer to the label and to assignedUnit_ by pointer, so they are views of these
  // objects and not separate storage.
  SetClassInfo(&CLSID_TThirdPartyUnit, TQRBVarParam());
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(TMPObject::GetLabel())),
       &taccReadWrite, &tpresPlain},
      {L"AssignedUnit", &ttypString127, tstor(static_cast<IQRBClass*>(&assignedUnit_)),
       &taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<int>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

// The properties are removed in the destructor body because assignedUnit_, to which one of them
// points, is destroyed right after it. Taking index 0 each time avoids skipping entries as the
// list shrinks.
TThirdPartyUnit::~TThirdPartyUnit() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

// Made on first use. Without a project nothing is stored, so a later call tries again once the
// unit belongs to one.
IItemIDProvider* TThirdPartyUnit::GetItemIDProvider() {
  if (!itemIDs_) {
    IMPProject* project = GetProject();
    if (!project) return nullptr;
    itemIDs_ = std::make_unique<TItemIDProvider>(static_cast<IBlockObject*>(this), nullptr,
                                                 project->AsIR(), &IDSchemeThirdPartyUnit,
                                                 nullptr);
  }
  return itemIDs_.get();
}

// Returns 0 when there is no project to number in.
std::uint32_t TThirdPartyUnit::NewItemID() {
  IItemIDProvider* provider = GetItemIDProvider();
  if (!provider) return 0;
  provider->AssignNewID();
  return provider->GetID();
}

void TThirdPartyUnit::ClearRanges() {
  SaveThirdPartyUndo(this, GetProviderList(), L"Clear audio ranges");
  GetProviderList()->ClearProviders();
  // Tests the member instead of calling GetItemIDProvider, so that no provider is made just to be
  // reset.
  if (itemIDs_) itemIDs_->ResetID();
}

void TThirdPartyUnit::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOProperties(this);
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  DoIOOwnedBO(filter, L"&APIDs", GetProviderList(), AUDIOID_PROVIDERS_CHILD_ID);
  DoIOOwnedBO(filter, L"&Channels", &channels_, kThirdPartyChannelsChild);
}

// Without a device the path form still begins with the full stop, as in ".Name".
std::wstring TThirdPartyUnit::GetDescriptionText(bool withPath) {
  const std::wstring own = TMPObject::GetDescriptionText();
  if (!withPath) return own;
  IBaseDevice* device = GetDevice();
  IMPObject* model = device ? device->AsMPO() : nullptr;
  return (model ? model->GetDescriptionText() : std::wstring()) + L"." + own;
}

void TThirdPartyUnit::CreateAudioRanges(std::uint16_t inputs, std::uint16_t outputs) {
  // Inputs come first because SetChannel uses the direction, 0 or 1, as the index of the range.
  TAudioIDCreationInfo table[] = {
      TAudioIDCreationInfo(AUDIO_PROVIDER_CARD_IO, AUDIOFMT_RANGE, inputs, false),
      TAudioIDCreationInfo(AUDIO_PROVIDER_CARD_IO, AUDIOFMT_RANGE, outputs, true),
  };
  SaveThirdPartyUndo(this, GetProviderList(), L"Create audio ranges");
  GetProviderList()->Create(table, 2, GetDevice());
}

bool TThirdPartyUnit::SetAssignedUnit(const std::wstring& text) {
  SaveThirdPartyUndo(this, this, L"Set assigned unit");
  return assignedUnit_.SetText(text);
}

// Walks the whole list and counts only matches. With input, output, input in the list, index 1 of
// direction 0 skips the second entry and returns the third.
IMPChannel* TThirdPartyUnit::GetChannel(std::uint32_t index, std::uint32_t direction) {
  std::uint32_t n = 0;
  for (std::uint32_t i = 0; i < channels_.Size(); ++i) {
    auto* channel = dynamic_cast<IMPChannel*>(channels_.GetByIndex(i));
    IAudioIDProvider* range = ThirdPartyRangeOf(channel);
    if (!range || range->IsOutput() != (direction != 0)) continue;
    if (n++ == index) return channel;
  }
  return nullptr;
}

std::uint32_t TThirdPartyUnit::GetChannelCount(std::uint32_t direction) {
  std::uint32_t n = 0;
  for (std::uint32_t i = 0; i < channels_.Size(); ++i) {
    IAudioIDProvider* range =
        ThirdPartyRangeOf(dynamic_cast<IMPChannel*>(channels_.GetByIndex(i)));
    if (range && range->IsOutput() == (direction != 0)) ++n;
  }
  return n;
}

IMPChannel* TThirdPartyUnit::SetChannel(std::uint32_t index, std::uint32_t direction,
                                        const std::wstring& name) {
  // Without the range of the direction, or past its end, the address would lie in another
  // range: nothing is made.
  IAudioIDProvider* range = GetAudioIDProvider(direction);
  if (!range || range->IsOutput() != (direction != 0) || index >= range->GetCount())
    return nullptr;
  SaveThirdPartyUndo(this, &channels_, L"Set channel");
  IMPChannel* channel = GetChannel(index, direction);
  if (!channel) {
    const int position = index < channels_.Size() ? static_cast<int>(index) : -1;
    channel = dynamic_cast<IMPChannel*>(channels_.InsertNew(position));
  }
  if (!channel) return nullptr;
  // One address of the range: the range's own count would reach past its end.
  TAudioIDCreationInfo info(range->GetProviderType(), range->GetFormat(), 1, range->IsOutput(),
                            range->GetStartAddress() + index, index, true);
  // An output range starting at 100 gives index 3 the ID 100 + 3 + 32768 = 32871; the same place
  // in an input range gives 103.
  const std::uint32_t id =
      range->GetStartAddress() + index + (range->IsOutput() ? kOutputChannelID : 0);
  channel->AsMPO()->AsBO()->SetID(id, 0);
  ISignalProvidingObject* signals = channel->AsSignalProvidingObject();
  IAudioIDProviders* providers = signals ? signals->GetAudioIDProviders() : nullptr;
  // Create serves a channel that has no provider yet. One that already has a provider gets the
  // same single entry through Update.
  if (providers) {
    if (signals->GetAudioIDProviderCount() == 0)
      providers->Create(&info, 1, GetDevice());
    else
      providers->Update(&info, 1, GetDevice());
  }
  channel->SetLabel(name, false);
  return channel;
}

// Returns 1 when a channel was deleted and 0 when none matched. Later channels of the direction
// then answer to an index one lower, since GetChannel counts positions.
std::int32_t TThirdPartyUnit::DeleteChannel(std::uint32_t index, std::uint32_t direction) {
  IMPChannel* channel = GetChannel(index, direction);
  if (!channel) return 0;
  SaveThirdPartyUndo(this, &channels_, L"Delete channel");
  channels_.DeleteObject(channel->AsMPO()->AsBO());
  return 1;
}

}  // namespace Mpd_ns
