/*
 * Carries out the mixer-related operations of a device on vectors that the device owns, reached
 * through device_ on each call. Snapshot types from the project's global data are matched by ID
 * with the device's snapshot positions, and the matches allowed in a setup are cached per setup in
 * channelSetups_. That cache does not follow later changes, so a setup has to be rebuilt after its
 * types or positions change. Edits to mixers, bus names and consoles hand the affected vector to
 * the undo recorder first, when there is one. The device's own methods at the end just forward to
 * this part.
 */
#include "QRBMPData/Device/DeviceMixers.h"

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "Platform/Format.h"
#include "QRBData/BOVector.h"
#include "QRBData/BVVector.h"
#include "QRBData/IBString.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Bo_ns {
template class TBVBaseVector<TIBString<std::uint32_t, 16>>;
template class TBVVector<TIBString<std::uint32_t, 16>>;
}  // namespace Bo_ns

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Setup numbers are 8-bit: an undefined or larger bound stops at the last of them.
constexpr std::int32_t kMaxSetups = 255;

using TBusName = TIBString<std::uint32_t, 16>;

// The result is always 0 to 255. A constant of 300 gives 255, so the setups run from 0 to 254 and
// the loop that casts its counter to 8 bits never wraps.
std::int32_t SetupCount(TBaseDevice& device) {
  const std::int32_t count = device.GetConst(L"RESOURCE.MAX_CHANNEL_SETUPS");
  if (count == Hwinfo_ns::HWI_UNDEFINED || count <= 0) return 0;
  return count > kMaxSetups ? kMaxSetups : count;
}

IBOBaseVector* SnapshotTypes(TBaseDevice& device) {
  IMPProject* project = device.GetProject();
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? global->GetSnapshotTypes() : nullptr;
}

std::wstring SnapshotTypeText(IBlockObject* type) {
  auto* object = dynamic_cast<IMPObject*>(type);
  return object ? object->GetDescription(0) : std::wstring();
}

// The bare name of a bus entry (its text form is "0x<number> <name>").
std::wstring BusName(TBusName& entry) {
  const std::wstring text = entry.GetText();
  // The cut is at the first space only, so a name may contain spaces itself: "0x00000003 Choir
  // Left" gives "Choir Left". Text without a space has no name and gives an empty string.
  const std::size_t space = text.find(L' ');
  return space == std::wstring::npos ? std::wstring() : text.substr(space + 1);
}

// Number and name go in together through the text form that BusName takes apart again; bus 3 named
// "Choir" is set as "0x00000003 Choir".
TBusName MakeBusName(std::uint32_t bus, const std::wstring& name) {
  TBusName entry;
  entry.SetText(Platform::FormatW(L"0x%08X %s", bus, name.c_str()));
  return entry;
}

// The element with that ID, made at the end of the vector when there is none.
IBlockObject* ElementMadeByID(TMPObjectVec& vector, std::uint32_t id) {
  // Searching first keeps a second element with the same ID from being made. A miss changes the
  // device's data, so code that only wants to look should call ElementByID itself.
  if (IBlockObject* found = TBaseDevice::ElementByID(vector, id)) return found;
  IMPObject* made = TBaseDevice::NewElement(vector);
  if (!made) return nullptr;
  made->AsBO()->SetID(id, 0);
  return made->AsBO();
}

}  // namespace

// ---- mixers

IVirtualMixer* TDeviceMixers::GetVirtualMixer(std::uint8_t number) {
  return dynamic_cast<IVirtualMixer*>(device_.GetVirtualMixers()->GetByID(number));
}

std::int32_t TDeviceMixers::GetMaxMixers() { return device_.GetConst(L"RESOURCE.MAX_MIXERS"); }

// The vector is saved before the new element is made, so that undo returns to the state without
// it. A null result means no element could be made, and then no numbering or refresh takes place.
IVirtualMixer* TDeviceMixers::AddVirtualMixer() {
  TMPObjectVec& mixers = *device_.GetVirtualMixers();
  if (IQRBUndoRecorder* undo = mixers.GetUndoManager())
    undo->SaveObject(&mixers, L"Add VMixer", L"", L"");
  IMPObject* made = TBaseDevice::NewElement(mixers);
  if (!made) return nullptr;
  // Mixers stay numbered by their position.
  made->AsBO()->SetID(0xFFFFFFFF, 0);
  // The size already includes the new mixer, so numbers start at 0: the third mixer gets ID 2,
  // which is the number GetVirtualMixer looks for.
  made->AsBO()->SetID(mixers.Size() - 1, 0);
  // The mixer count has just grown, and snapshot channel maps that are now too short must follow
  // it.
  RefreshSnapshotChannels();
  return dynamic_cast<IVirtualMixer*>(made);
}

// ---- snapshot positions and channel setups

void TDeviceMixers::InitSnapshotChannelPositions() {
  IMPProject* project = device_.GetProject();
  if (IGlobalData* global = project ? project->GetGlobalData() : nullptr)
    global->InitSnapshotTypes();
  TMPObjectVec& positions = *device_.GetSnapshotChannelPositions();
  if (!TBaseDevice::ElementByID(positions, 1)) {
    if (project)
      if (IQRBUndoRecorder* undo = positions.GetUndoManager())
        undo->SaveObject(&positions, L"Init SnapshotChannelPos", L"", L"");
    if (IMPObject* made = TBaseDevice::NewElement(positions)) {
      made->AsBO()->SetID(1, 0);
      // A fresh first position is allowed everywhere, so the type with ID 1 takes part in each
      // setup rebuilt below. An existing position keeps its own settings.
      if (auto* position = dynamic_cast<ISnapshotPosition*>(made)) position->AllowAll();
    }
  }
  const std::int32_t setups = SetupCount(device_);
  for (std::int32_t s = 0; s < setups; ++s) RebuildChannelSetup(static_cast<std::uint8_t>(s));
  const std::int32_t maxSnapshots = device_.GetConst(L"RESOURCE.MAX_MIXER_SNAPSHOTS");
  // An undefined limit never deletes stored snapshots.
  TMPObjectVec& snapshots = *device_.GetMixerSnapshots();
  // The undefined value is tested separately from the sign. A limit of 0 is a real limit and
  // removes all stored snapshots; with five stored and a limit of 3, two are deleted.
  if (maxSnapshots >= 0 && maxSnapshots != Hwinfo_ns::HWI_UNDEFINED)
    while (snapshots.Size() > static_cast<std::uint32_t>(maxSnapshots)) snapshots.Delete(-1);
  RefreshSnapshotChannels();
}

// The list holds plain pointers to the global data's snapshot types and does not own them. The old
// content is cleared before the types are looked up, so without global data the setup ends up
// empty rather than stale.
std::uint32_t TDeviceMixers::RebuildChannelSetup(std::uint8_t setup) {
  std::vector<IBlockObject*>& list = channelSetups_[setup];
  list.clear();
  IBOBaseVector* types = SnapshotTypes(device_);
  if (!types) return 0;
  TMPObjectVec& positions = *device_.GetSnapshotChannelPositions();
  for (std::uint32_t i = 0; i < types->Size(); ++i) {
    IBlockObject* type = types->GetByIndex(i);
    if (!type) continue;
    // The plain search is used here instead of GetSnapshotChannelPos, which would create a
    // position for each type that lacks one. A type without a position is left out.
    auto* position =
        dynamic_cast<ISnapshotPosition*>(TBaseDevice::ElementByID(positions, type->GetID()));
    if (position && position->IsAllowed(setup)) list.push_back(type);
  }
  // This is the number of types looked at, not the length of the list: with four types of which
  // two are allowed, the result is 4.
  return types->Size();
}

std::wstring TDeviceMixers::GetChannelSetupText(std::uint8_t setup) {
  std::wstring text;
  // A setup that was never rebuilt gets an empty entry in the map here and gives an empty text.
  for (IBlockObject* type : channelSetups_[setup]) {
    if (!text.empty()) text += L", ";
    text += SnapshotTypeText(type);
  }
  return text;
}

ISnapshotPosition* TDeviceMixers::GetSnapshotChannelPos(std::uint32_t id) {
  return dynamic_cast<ISnapshotPosition*>(
      ElementMadeByID(*device_.GetSnapshotChannelPositions(), id));
}

bool TDeviceMixers::ReleaseSnapshotChannelPos(std::uint32_t id) {
  TMPObjectVec& positions = *device_.GetSnapshotChannelPositions();
  IBlockObject* found = TBaseDevice::ElementByID(positions, id);
  // An unknown ID gives false, while a position that is still allowed in some setup is kept and
  // gives true. True therefore does not prove that the position was deleted.
  if (!found) return false;
  auto* position = dynamic_cast<ISnapshotPosition*>(found);
  if (position && position->IsAnyAllowed()) return true;
  const std::uint32_t before = positions.Size();
  positions.DeleteObject(found);
  // Success is read from the vector having become shorter.
  return positions.Size() < before;
}

void TDeviceMixers::RefreshSnapshotChannels() {
  const auto mixers = static_cast<std::uint8_t>(device_.GetVirtualMixers()->Size());
  TMPObjectVec& channels = *device_.GetSnapshotChannels();
  // A map keeps the entries it was made or read with (insertion sizes it for every mixer the
  // device can have): only a map shorter than the device's mixers grows, with empty entries.
  for (std::uint32_t i = 0; i < channels.Size(); ++i) {
    IBlockObject* element = channels.GetByIndex(i);
    auto* channel = dynamic_cast<IMixerSnapshotChannel*>(element);
    if (!channel) continue;
    auto* map = dynamic_cast<TMixerSnapshotChannel*>(element);
    // With four mixers a map of eight entries is left alone and one of two is set to four. A
    // channel of another class does not show its map here, so it is given the count on each call.
    if (!map || map->GetChannelMap().Size() < mixers) channel->SetMapSize(mixers);
  }
}

// ---- encoder buses and fader encoders

std::wstring TDeviceMixers::GetEncoderBusText(std::uint32_t bus) {
  if (bus == 0) return L"(not selected)";
  // An entry that exists but carries no name returns an empty text; the numbered fallback is only
  // for a bus without an entry.
  for (TBusName& entry : *device_.GetEncoderBusNames())
    if (entry.GetID() == bus) return BusName(entry);
  return Platform::FormatW(L"Encoder bus %d", static_cast<int>(bus));
}

bool TDeviceMixers::SetEncoderBusName(std::uint32_t bus, const std::wstring& name) {
  auto* names = device_.GetEncoderBusNames();
  if (IQRBUndoRecorder* undo = device_.GetUndoManager())
    undo->SaveObject(names, L"Edit Encoder Bus Name", L"", L"");
  for (auto it = names->begin(); it != names->end(); ++it) {
    if (it->GetID() != bus) continue;
    // The function returns right after the deletion, so the iterator is not used again once its
    // entry is gone.
    if (name.empty()) names->Delete(it);
    else *it = MakeBusName(bus, name);
    return true;
  }
  // An empty name for a bus without an entry changes nothing, yet the call still returns true, as
  // it does on each path.
  if (!name.empty()) {
    const TBusName entry = MakeBusName(bus, name);
    names->Insert(names->Size(), &entry);
  }
  return true;
}

IFaderEncoder* TDeviceMixers::GetFaderEncoder(std::uint32_t id) {
  // ID 0 is refused before the lookup, which would otherwise create an element with that ID.
  if (id == 0) return nullptr;
  return dynamic_cast<IFaderEncoder*>(ElementMadeByID(*device_.GetFaderEncoders(), id));
}

// ---- consoles

IBlockObject* TDeviceMixers::ConsoleUnitOf(IBlockObject* console) {
  // Each step of the chain may come back null, and a console without a unit ends in null just like
  // an object that is no console.
  auto* net = dynamic_cast<IConsoleNet*>(console);
  IIOUnit* unit = net ? net->GetConsoleUnit() : nullptr;
  IMPObject* object = unit ? unit->AsMPO() : nullptr;
  return object ? object->AsBO() : nullptr;
}

void TDeviceMixers::DeleteConsoleNet(IBlockObject* console) {
  // Removing the console unit removes the console with it.
  IBlockObject* unit = ConsoleUnitOf(console);
  if (!unit || !IBlockObject::IsBlockObject(unit, "TBaseDevice::DeleteConsoleNet")) return;
  TMPObjectVec& units = *device_.GetIOUnits();
  if (IQRBUndoRecorder* undo = units.GetUndoManager())
    undo->SaveObject(&units, L"Delete ConsoleNet", L"", L"");
  // The unit is removed by its ID from the device's unit vector, not through the console pointer.
  // Callers should treat that pointer as dead afterwards.
  units.DeleteSubBO(unit->GetID());
}

// ---- the device's mixer operations

IVirtualMixer* TBaseDevice::GetVirtualMixer(std::uint8_t number) {
  // The forwarding methods use mixers_ without a null test, so the part has to exist before any of
  // them is called.
  return mixers_->GetVirtualMixer(number);
}
std::int32_t TBaseDevice::GetMaxMixers() { return mixers_->GetMaxMixers(); }
IVirtualMixer* TBaseDevice::AddVirtualMixer() { return mixers_->AddVirtualMixer(); }
void TBaseDevice::InitSnapshotChannelPositions() { mixers_->InitSnapshotChannelPositions(); }
std::uint32_t TBaseDevice::RebuildChannelSetup(std::uint8_t setup) {
  return mixers_->RebuildChannelSetup(setup);
}
std::wstring TBaseDevice::GetChannelSetupText(std::uint8_t setup) {
  return mixers_->GetChannelSetupText(setup);
}
const std::vector<IBlockObject*>& TBaseDevice::GetChannelSetup(std::uint8_t setup) {
  // The reference points into the part's own map, so its contents change with the next
  // RebuildChannelSetup for the same setup. Copy the list to keep a fixed state.
  return mixers_->GetChannelSetup(setup);
}
ISnapshotPosition* TBaseDevice::GetSnapshotChannelPos(std::uint32_t id) {
  return mixers_->GetSnapshotChannelPos(id);
}
bool TBaseDevice::ReleaseSnapshotChannelPos(std::uint32_t id) {
  return mixers_->ReleaseSnapshotChannelPos(id);
}
void TBaseDevice::RefreshSnapshotChannels() { mixers_->RefreshSnapshotChannels(); }
std::wstring TBaseDevice::GetEncoderBusText(std::uint32_t bus) {
  return mixers_->GetEncoderBusText(bus);
}
bool TBaseDevice::SetEncoderBusName(std::uint32_t bus, const std::wstring& name) {
  return mixers_->SetEncoderBusName(bus, name);
}
IFaderEncoder* TBaseDevice::GetFaderEncoder(std::uint32_t id) {
  return mixers_->GetFaderEncoder(id);
}
void TBaseDevice::DeleteConsoleNet(IBlockObject* console) { mixers_->DeleteConsoleNet(console); }

}  // namespace Mpd_ns
