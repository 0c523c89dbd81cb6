// The virtual mixers of a device, the snapshot side that follows them, the channel setups
// derived from the snapshot positions, console deletion and the input-logic list.
#include "QRBData/BOVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::int32_t kUndefined = 0x7FFFFFFA;
// Setup numbers are 8-bit: an undefined or larger bound stops at the last of them.
constexpr std::int32_t kMaxSetups = 255;

std::int32_t SetupCount(TBaseDevice& device) {
  const std::int32_t count = device.GetConst(L"RESOURCE.MAX_CHANNEL_SETUPS");
  if (count == kUndefined || count <= 0) return 0;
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

}  // namespace

IBlockObject* TBaseDevice::ElementByID(TMPObjectVec& vector, std::uint32_t id) {
  return static_cast<IBOBaseVector&>(vector).GetByID(id);
}

IMPObject* TBaseDevice::NewElement(TMPObjectVec& vector) {
  TQRBClassBroker* broker = GetQRBClassBroker();
  const TQRBClassID* elementClass = vector.GetClassID();
  if (!broker || !elementClass || !broker->IsRegistered(elementClass)) return nullptr;
  return vector.InsertNewObject(-1);
}

// The consoles of a device are not built yet: no object is a console.
IBlockObject* TBaseDevice::ConsoleUnitOf(IBlockObject*) { return nullptr; }

std::int32_t TBaseDevice::GetMaxMixers() { return GetConst(L"RESOURCE.MAX_MIXERS"); }

IVirtualMixer* TBaseDevice::AddVirtualMixer() {
  if (IQRBUndoRecorder* undo = virtualMixers_.GetUndoManager())
    undo->SaveObject(&virtualMixers_, L"Add VMixer", L"", L"");
  IMPObject* made = NewElement(virtualMixers_);
  if (!made) return nullptr;
  // Mixers stay numbered by their position.
  made->AsBO()->SetID(0xFFFFFFFF, 0);
  made->AsBO()->SetID(virtualMixers_.Size() - 1, 0);
  RefreshSnapshotChannels();
  return dynamic_cast<IVirtualMixer*>(made);
}

void TBaseDevice::InitSnapshotChannelPositions() {
  IMPProject* project = GetProject();
  if (IGlobalData* global = project ? project->GetGlobalData() : nullptr)
    global->InitSnapshotTypes();
  if (!ElementByID(snapshotChannelPositions_, 1)) {
    if (project)
      if (IQRBUndoRecorder* undo = snapshotChannelPositions_.GetUndoManager())
        undo->SaveObject(&snapshotChannelPositions_, L"Init SnapshotChannelPos", L"", L"");
    if (IMPObject* made = NewElement(snapshotChannelPositions_)) {
      made->AsBO()->SetID(1, 0);
      if (auto* position = dynamic_cast<ISnapshotPosition*>(made)) position->Init();
    }
  }
  const std::int32_t setups = SetupCount(*this);
  for (std::int32_t s = 0; s < setups; ++s) RebuildChannelSetup(static_cast<std::uint8_t>(s));
  const std::int32_t maxSnapshots = GetConst(L"RESOURCE.MAX_MIXER_SNAPSHOTS");
  // An undefined limit never deletes stored snapshots.
  if (maxSnapshots >= 0 && maxSnapshots != kUndefined)
    while (mixerSnapshots_.Size() > static_cast<std::uint32_t>(maxSnapshots))
      mixerSnapshots_.Delete(-1);
  RefreshSnapshotChannels();
}

std::uint32_t TBaseDevice::RebuildChannelSetup(std::uint8_t setup) {
  std::vector<IBlockObject*>& list = channelSetups_[setup];
  list.clear();
  IBOBaseVector* types = SnapshotTypes(*this);
  if (!types) return 0;
  for (std::uint32_t i = 0; i < types->Size(); ++i) {
    IBlockObject* type = types->GetByIndex(i);
    if (!type) continue;
    auto* position =
        dynamic_cast<ISnapshotPosition*>(ElementByID(snapshotChannelPositions_, type->GetID()));
    if (position && position->IsInSetup(setup)) list.push_back(type);
  }
  return types->Size();
}

std::wstring TBaseDevice::GetChannelSetupText(std::uint8_t setup) {
  std::wstring text;
  for (IBlockObject* type : channelSetups_[setup]) {
    if (!text.empty()) text += L", ";
    text += SnapshotTypeText(type);
  }
  return text;
}

ISnapshotPosition* TBaseDevice::GetSnapshotChannelPos(std::uint32_t id) {
  IBlockObject* found = ElementByID(snapshotChannelPositions_, id);
  if (!found) {
    IMPObject* made = NewElement(snapshotChannelPositions_);
    if (!made) return nullptr;
    made->AsBO()->SetID(id, 0);
    found = made->AsBO();
  }
  return dynamic_cast<ISnapshotPosition*>(found);
}

bool TBaseDevice::ReleaseSnapshotChannelPos(std::uint32_t id) {
  IBlockObject* found = ElementByID(snapshotChannelPositions_, id);
  if (!found) return false;
  auto* position = dynamic_cast<ISnapshotPosition*>(found);
  if (position && position->IsInUse()) return true;
  const std::uint32_t before = snapshotChannelPositions_.Size();
  snapshotChannelPositions_.DeleteObject(found);
  return snapshotChannelPositions_.Size() < before;
}

void TBaseDevice::RefreshSnapshotChannels() {
  const auto mixers = static_cast<std::uint8_t>(virtualMixers_.Size());
  for (std::uint32_t i = 0; i < snapshotChannels_.Size(); ++i)
    if (auto* channel = dynamic_cast<IMixerSnapshotChannel*>(snapshotChannels_.GetByIndex(i)))
      channel->SetMixerCount(mixers);
}

void TBaseDevice::DeleteConsoleNet(IBlockObject* console) {
  // Removing the console unit removes the console with it.
  IBlockObject* unit = ConsoleUnitOf(console);
  if (!unit || !IBlockObject::IsBlockObject(unit, "TBaseDevice::DeleteConsoleNet")) return;
  if (IQRBUndoRecorder* undo = ioUnits_.GetUndoManager())
    undo->SaveObject(&ioUnits_, L"Delete ConsoleNet", L"", L"");
  ioUnits_.DeleteSubBO(unit->GetID());
}

std::uint32_t TBaseDevice::RebuildInputLogicList() {
  inputLogicIDs_.clear();
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(ioUnits_.GetByIndex(i));
    IBOBaseVector* gpis = unit ? unit->GetGPIs() : nullptr;
    for (std::uint32_t k = 0; gpis && k < gpis->Size(); ++k) {
      IBlockObject* element = gpis->GetByIndex(k);
      if (!dynamic_cast<IInputLogic*>(element)) continue;
      // An input without its provider block yet counts with the empty ID.
      auto* provider = dynamic_cast<ILogicProviderID*>(element);
      ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
      inputLogicIDs_.push_back(first ? first->GetValue() : 0);
    }
  }
  return static_cast<std::uint32_t>(inputLogicIDs_.size());
}

std::uint32_t TBaseDevice::GetInputLogicID(std::uint32_t index) {
  return index < inputLogicIDs_.size() ? inputLogicIDs_[index] : 0;
}

}  // namespace Mpd_ns
