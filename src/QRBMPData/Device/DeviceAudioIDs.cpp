// Repair of the project's audio IDs when audio signals of a device disappear, move or are
// replaced; every change is saved into the current undo step first.
#include <vector>

#include "Platform/Format.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/RegisteredValues.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Copied: a changed value may register anew while the walk runs.
std::vector<IAudioID*> RegisteredAudioIDs(IMPProject* project) {
  // Without a project or its registry the list comes back empty, so the callers' loops simply do
  // nothing.
  std::vector<IAudioID*> ids;
  TValueRegistry* registry = project ? project->GetValueRegistry(2) : nullptr;
  if (!registry) return ids;
  for (IRegisteredValue* value : *registry)
    if (auto* id = Qrbutil_ns::InterfaceCast<IAudioID>(value)) ids.push_back(id);
  return ids;
}

// Saves the object that owns the ID, not the ID alone, and must run before the ID is changed,
// since the undo step has to hold the old value. Without an undo manager or an owner nothing is
// saved and the caller's change still goes ahead.
void SaveForUndo(IMPProject* project, IAudioID* id, const wchar_t* caption) {
  TUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  IBlockObject* holder = id->AsRegisteredValue()->GetOwner();
  if (undo && holder) undo->SaveObject(holder, caption, L"", L"");
}

}  // namespace

void TBaseDevice::RemoveAudioID(IAudioID* removed) {
  if (!removed) return;
  IMPProject* project = GetProject();
  for (IAudioID* id : RegisteredAudioIDs(project)) {
    if (!id->IsAssigned() || !id->IsSameAddress(removed)) continue;
    // A card channel of a mono range goes only with exactly its own value.
    if (id->GetProviderType() == AUDIO_PROVIDER_CARD_IO && id->GetFormat() == 0 &&
        id->GetValue() != removed->GetValue())
      continue;
    SaveForUndo(project, id, L"Remove AudioID");
    id->Clear();
  }
}

void TBaseDevice::RenumberAudioID(IAudioID* firstRemoved, std::uint32_t count) {
  if (!firstRemoved || count == 0) return;
  IMPProject* project = GetProject();
  // The range and the type are read before the walk, because firstRemoved may itself be a
  // registered ID that the loop clears.
  const std::uint32_t lo = firstRemoved->GetAddress();
  const std::uint32_t hi = lo + count - 1;
  const std::uint8_t type = firstRemoved->GetProviderType();
  const auto device = static_cast<std::uint8_t>(GetID());
  for (IAudioID* id : RegisteredAudioIDs(project)) {
    if (id->GetDeviceID() != device || id->GetProviderType() != type) continue;
    const std::uint32_t address = id->GetAddress();
    if (address < lo) continue;
    SaveForUndo(project, id, L"Renumber AudioID");
    // With lo = 10 and count = 4, hi is 13: addresses 10 to 13 are cleared, 14 becomes 10 and 20
    // becomes 16. Addresses below 10 were skipped above.
    if (address <= hi) id->Clear();
    else id->SetAddress(static_cast<std::uint16_t>(address - count));
  }
}

void TBaseDevice::UpdateAudioID(IAudioID* oldID, IAudioID* newID) {
  if (!oldID || !newID || oldID->GetValue() == newID->GetValue()) return;
  IMPProject* project = GetProject();
  for (IAudioID* id : RegisteredAudioIDs(project)) {
    if (id == newID || !id->IsSameSignal(oldID)) continue;
    // Read before AssignFrom, which overwrites the ID with the new signal. The test after it uses
    // the new format, so an ID that stood on sub-channel 1 stays there when the new format is not
    // 0.
    const bool firstSubChannel = id->GetSubChannel() == 1;
    SaveForUndo(project, id, L"Update AudioID");
    id->AssignFrom(newID);
    if (id->GetFormat() != 0 && firstSubChannel) id->SetSubChannel(1);
  }
}

bool TBaseDevice::IsOutputRoutingAddress(std::uint32_t address) {
  for (IAudioIDProvider* provider : providerRegister_) {
    // A routing ID is an output sub-channel address of a unit's range on this device.
    if (!provider || !provider->GetDevice() || !provider->IsOutput() ||
        provider->GetProviderType() != AUDIO_PROVIDER_CARD_IO)
      continue;
    const std::uint32_t start = provider->GetStartAddress();
    // The range is half open: start 100 with count 8 accepts 100 to 107 and refuses 108, and a
    // count of 0 accepts nothing.
    if (start <= address && start + provider->GetCount() > address) return true;
  }
  return false;
}

void TBaseDevice::RemoveInvalidOutputRoutings() {
  IBOBaseVector* routings = audio_ ? audio_->GetOutputRoutings() : nullptr;
  if (!routings) return;
  int removed = 0;
  for (std::uint32_t i = 0; i < routings->Size();) {
    auto* routing = dynamic_cast<IOutputRouting*>(routings->GetByIndex(i));
    // An element that is no IOutputRouting fails this test as well and is deleted with the invalid
    // ones.
    if (routing && IsOutputRoutingAddress(routing->GetRoutedAudioID())) {
      ++i;
      continue;
    }
    // The index stays where it is after a deletion, because the next element moves into the freed
    // place.
    routings->Delete(static_cast<int>(i));
    ++removed;
  }
  IMPProject* project = GetProject();
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  // The project gets one summary message with the total, and none when every routing was valid.
  if (removed > 0 && extra)
    extra->AddResultInfo(1, 1,
                         Platform::FormatW(L"Device %s Removed %d invalid OutputRoutings",
                                           GetName().c_str(), removed));
}

}  // namespace Mpd_ns
