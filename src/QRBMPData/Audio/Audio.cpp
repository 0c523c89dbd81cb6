/*
 * Holds a device's audio lists, streams them in one fixed order and puts them right after a load.
 * The constructor builds every list; DoIOObject writes or reads them and, on a read, queues two
 * procedures with the project, which later run RepairPots and then RemoveLayersWithoutFaderCh. The
 * project keeps a bare pointer to the system until then, so the system remembers that project and
 * withdraws the procedures before it goes. Most changes to the lists save the list with the undo
 * manager first, and two detached scratch objects are made on demand and owned here.
 */
#include "QRBMPData/Audio/Audio.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "QRBData/BOVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The system's own signals, each at the fixed start of its provider type.
TAudioIDCreationInfo kAudioSystemRanges[AUDIO_RANGE_COUNT] = {
    {10, AUDIOFMT_RANGE, 16, false},
    {19, AUDIOFMT_RANGE, 8, false},
    {11, AUDIOFMT_RANGE, 64, false},
    {12, AUDIOFMT_RANGE, 64, false},
};

// The types interleave: 16 and 18 are the two sides of balance 1, 17 and 19 those of balance 2.
// BalancePotName tells the pairs apart by the same numbers, so both places change together.
constexpr std::uint8_t kBalance1Left = 16;
constexpr std::uint8_t kBalance1Right = 18;
constexpr std::uint8_t kBalance2Left = 17;
constexpr std::uint8_t kBalance2Right = 19;
// The audio system keeps at most this many soft pots.
constexpr std::uint32_t kAudioSoftPotLimit = 128;

// The pot repair runs first; the removal of layers without a channel after it.
constexpr std::uint32_t kRepairPotsOrderKey = 0x10000;
constexpr std::uint32_t kRemoveLayersOrderKey = 0x9000a00;

// Blocks that older files hold between the lists and that no object takes.
constexpr std::uint32_t kDroppedBlocks[] = {5, 17, 20};

// A detached object of the class, owned by the caller; null while the class is not registered.
IBlockObject* MakeDetachedAudioObject(const TQRBClassID* classID, std::uint32_t id) {
  // Checking the registration first lets a missing class end in null before the broker is asked to
  // create anything.
  TQRBClassBroker* broker = GetQRBClassBroker();
  if (!broker || !broker->IsRegistered(classID)) return nullptr;
  TQRBClassInfo* info = nullptr;
  IQRBClass* made = broker->Create(classID, nullptr, info, false);
  auto* object = dynamic_cast<IBlockObject*>(made);
  // An object of the wrong kind has no parent that would delete it, so it is freed here before the
  // failure is reported.
  if (!object) {
    delete made;
    return nullptr;
  }
  object->SetID(id, 1);
  return object;
}

// Null passes through, so a failed GetByID can go straight into a dynamic_cast and come out as
// null.
IBlockObject* AsBlock(IMPObject* object) { return object ? object->AsBO() : nullptr; }

}  // namespace

IQRBClass* CreateAudio(IBlockObject* parent, TQRBClassInfo*&) { return new TAudio(parent, 0); }

// Each list is built with the same number that DoIOObject passes for it, such as 7 for the pots
// and 22 for the soft pots. A new list needs a number unused in both places, and not 5, 17 or 20,
// which a read skips.
TAudio::TAudio(IBlockObject* owner, std::uint32_t id)
    : TMPObject(owner, id, 0, 0),
      TSignalProvidingObject(this, nullptr, 0),
      balance1Left_(this, kBalance1Left, 1, 1, nullptr),
      balance1Right_(this, kBalance1Right, 1, 1, nullptr),
      balance2Left_(this, kBalance2Left, 1, 1, nullptr),
      balance2Right_(this, kBalance2Right, 1, 1, nullptr),
      selSourceLists_(&CLSID_TSelSourceList, this, 2, L"SelList", 0x80),
      muteLogics_(&CLSID_TMuteLogic, this, 3, L"MuteLogic", 0),
      inputPools_(&CLSID_TInputPool, this, 4, L"InputPool", 0x80),
      pots_(&CLSID_TPot, this, 7, L"Pot", 0),
      softPots_(&CLSID_TSoftPot, this, 22, L"SoftPot", 0x80),
      faders_(&CLSID_TFader, this, 8, L"Fader", 0),
      faderChs_(&CLSID_TFaderCh, this, 9, L"FaderCh", 0x80),
      pgmBuses_(&CLSID_TSumBus, this, 10, L"PgmBus", 0),
      cleanFeeds_(&CLSID_TCleanFeedBus, this, 12, L"CleanFeed", 0),
      outputFcts_(&CLSID_TOutputFct, this, 13, L"OF", 0),
      superOutputFcts_(&CLSID_TSuperOutputFct, this, 14, L"SuperOutputFct", 0),
      switchInserts_(&CLSID_TSwitchInsert, this, 16, L"SwitchInsert", 0),
      outputRoutings_(&CLSID_TOutputRouting, this, 18, L"OutputRouting", 0),
      fixedProcs_(&CLSID_TFixedProc, this, 19, L"FixedProc", 0),
      selectors_(&CLSID_TSelector, this, 21, L"Selector", 0x80),
      downmixes_(&CLSID_TDownmix, this, 23, L"Downmix", 0x80),
      aes67Configs_(&CLSID_TAES67StreamConfig, this, 24, L"AES67StreamConfig", 0) {
  // Placed once the system is whole: a range asks its holder for the device's root range.
  GetProviderList()->Create(kAudioSystemRanges, AUDIO_RANGE_COUNT, nullptr);
  softPots_.SetElementLimit(kAudioSoftPotLimit);
  SetClassInfo(&CLSID_TAudio, TQRBVarParam());
  ClearValues();
}

// Withdrawing the procedures again covers a system destroyed without BeforeDelete; after
// BeforeDelete the stored project is null and the call does nothing. The scratch objects have no
// parent, so this is where they are freed.
TAudio::~TAudio() {
  RemoveAfterReadProcedures();
  delete scratchRouting_;
  scratchRouting_ = nullptr;
  delete scratchAES67Config_;
  scratchAES67Config_ = nullptr;
}

// The null past index 3 is what ends the loops in BeforeDelete and CreateBalancePots.
TPotProviderID* TAudio::GetBalancePotProvider(std::uint32_t index) {
  TPotProviderID* providers[] = {&balance1Left_, &balance1Right_, &balance2Left_, &balance2Right_};
  return index < std::size(providers) ? providers[index] : nullptr;
}

// The scratch ID is answered with one shared object, made on the first request, so what one caller
// sets in it is still there for the next. If it could not be made, the next request tries again.
IOutputRouting* TAudio::GetOutputRouting(std::uint32_t id) {
  if (id != AUDIO_SCRATCH_ID) return dynamic_cast<IOutputRouting*>(AsBlock(outputRoutings_.GetByID(id)));
  if (!scratchRouting_) scratchRouting_ = MakeDetachedAudioObject(&CLSID_TOutputRouting, id);
  return scratchRouting_ ? dynamic_cast<IOutputRouting*>(scratchRouting_) : nullptr;
}

// Works like GetOutputRouting: the scratch ID never reaches the list, and any other ID is looked
// up there and gives null when absent.
IAES67StreamConfig* TAudio::GetAES67StreamConfig(std::uint32_t id) {
  if (id != AUDIO_SCRATCH_ID)
    return dynamic_cast<IAES67StreamConfig*>(AsBlock(aes67Configs_.GetByID(id)));
  if (!scratchAES67Config_)
    scratchAES67Config_ = MakeDetachedAudioObject(&CLSID_TAES67StreamConfig, id);
  return scratchAES67Config_ ? dynamic_cast<IAES67StreamConfig*>(scratchAES67Config_) : nullptr;
}

// The indices must run from 0 without gaps up to the count of 4 that GetTreeChildCount reports.
IBlockObject* TAudio::GetTreeChild(unsigned index) {
  switch (index) {
    case 0: return &outputFcts_;
    case 1: return &superOutputFcts_;
    case 2: return &fixedProcs_;
    case 3: return &downmixes_;
    default: return nullptr;
  }
}

void TAudio::BeforeDelete() {
  // The providers are taken out of the pot IDs while the system is still whole, before the base
  // class starts its own part of the deletion.
  for (std::uint32_t i = 0; TPotProviderID* provider = GetBalancePotProvider(i); ++i)
    provider->RemoveFromPotIDs();
  RemoveAfterReadProcedures();
  TMPObject::BeforeDelete();
}

void TAudio::QueueAfterReadProcedures() {
  IMPProject* project = GetProject();
  if (!project) return;
  // A system moved to another project leaves nothing queued with the first one.
  if (afterReadProject_ && afterReadProject_ != project) RemoveAfterReadProcedures();
  // Once per system and procedure: a read again (an undo, a copy) before they ran queues nothing.
  TALProcTarget* self = this;
  project->AddAfterLoadProcOnce(kRepairPotsOrderKey, &TAudio::RepairPotsProc, self);
  project->AddAfterLoadProcOnce(kRemoveLayersOrderKey, &TAudio::RemoveLayersWithoutFaderChProc,
                                self);
  // Kept because the removal must reach the project that holds the entries, and GetProject may
  // answer another one, or none, by then.
  afterReadProject_ = project;
}

void TAudio::RemoveAfterReadProcedures() {
  IMPProject* project = afterReadProject_;
  // Cleared before the entries are taken out, so a second call returns at once.
  afterReadProject_ = nullptr;
  if (!project) return;
  // Taking out one that already ran, or that the project cleared, changes nothing.
  TALProcTarget* self = this;
  // The entry is described by the same key, function and target that QueueAfterReadProcedures
  // queued; a change on one side needs the same change on the other.
  project->RemoveAfterLoadProc(
      TALProcInfo{kRepairPotsOrderKey, &TAudio::RepairPotsProc, self, plsFixing});
  project->RemoveAfterLoadProc(TALProcInfo{kRemoveLayersOrderKey,
                                           &TAudio::RemoveLayersWithoutFaderChProc, self,
                                           plsFixing});
}

// The project knows its targets only as TALProcTarget, so the cast leads back to the system, and a
// target of another class is ignored.
void TAudio::RepairPotsProc(TALProcTarget* target) {
  if (auto* audio = dynamic_cast<TAudio*>(target)) audio->RepairPots();
}

void TAudio::RemoveLayersWithoutFaderChProc(TALProcTarget* target) {
  auto* audio = dynamic_cast<TAudio*>(target);
  if (!audio) return;
  // The repair ran before, under its lower key: nothing of this read is left queued.
  audio->afterReadProject_ = nullptr;
  audio->RemoveLayersWithoutFaderCh();
}

void TAudio::RemoveLayersWithoutFaderCh() {
  // A layer counts as left over when its channel ID equals the scheme's "none" value; the channel
  // list itself is not searched.
  const std::uint32_t unassigned = IDSchemeFaderChannel.noneID;
  Bo_ns::IUndoManager* undo = GetProjectUndoManager();
  // Runs once for each deleted channel, over every fader of the device: the casts are the ones
  // learnt once per class.
  for (std::uint32_t i = 0; i < faders_.Size(); ++i) {
    auto* fader = Qrbutil_ns::InterfaceCast<IFader>(faders_.GetByIndex(i));
    IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
    // One undo save per fader is enough, since it is taken before the first deletion and so holds
    // all of the fader's layers.
    bool saved = false;
    // The index moves on only past a layer that stays, because a deletion shifts the next one into
    // its place. With channels none, 5, none: index 0 is deleted, 5 is then seen at 0 and kept,
    // and the last is deleted at 1.
    for (std::uint32_t k = 0; layers && k < layers->Size();) {
      IBlockObject* element = layers->GetByIndex(k);
      auto* layer = Qrbutil_ns::InterfaceCast<ILayer>(element);
      if (!layer || layer->GetFaderChannelID() != unassigned) {
        ++k;
        continue;
      }
      // The strip as it stands brings the layer back on undo.
      if (undo && !saved) undo->SaveObject(fader->AsMPO()->AsBO(), L"Delete Layer", L"", L"");
      saved = true;
      layers->DeleteObject(element);
    }
  }
}

void TAudio::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  // The values use their own copy of the pointer, so the lists below go through the caller's
  // filter whatever BeginIO and EndIO do with the copy.
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"Bal1LPotProviderID", &balance1Left_);
  values->DoIOValue(L"Bal1RPotProviderID", &balance1Right_);
  values->DoIOValue(L"Bal2LPotProviderID", &balance2Left_);
  values->DoIOValue(L"Bal2RPotProviderID", &balance2Right_);
  EndIO(values);

  const bool reading = filter->GetDirection() == BF_DIR_READ;
  // The lists' elements ask the device's units while they stream (a bus's filter, a pot's
  // provider): the unit list's lock comes first.
  Qrbutil_ns::TBAutoLock unitsLock(DeviceUnitListLock(this), false,
                                   QRB_LOCK_SITE("TAudio::DoIOObject"));
  // DoIONamedBO receives the address of the lambda's parameter, not of a member, so the list
  // objects stay the ones the constructor made.
  auto list = [&](const wchar_t* name, IBlockObject* vector, std::uint32_t id) {
    if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
    filter->DoIONamedBO(name, &vector, id);
  };
  // Skips a block only when reading and only when it is the very next one, so newer files without
  // it lose nothing. The call must therefore stand exactly where older files hold the block.
  auto drop = [&](std::uint32_t id) {
    if (!reading || (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) return;
    if (filter->GetResult() == BF_OK && filter->PeekBlockID() == id) filter->SkipBlock(id, true);
  };
  // Blocks are written and read in this order, which is not purely numeric: soft pots (22) come
  // after the selectors (21), then the provider list, then 23 and 24. Moving a line would part the
  // reader from existing files.
  list(L"&SelSourceLists", &selSourceLists_, 2);
  list(L"&MuteLogics", &muteLogics_, 3);
  list(L"&InputPools", &inputPools_, 4);
  drop(kDroppedBlocks[0]);
  list(L"&Pots", &pots_, 7);
  list(L"&Faders", &faders_, 8);
  list(L"&FaderChs", &faderChs_, 9);
  list(L"&PgmBuses", &pgmBuses_, 10);
  list(L"&CleanFeeds", &cleanFeeds_, 12);
  list(L"&OutputFcts", &outputFcts_, 13);
  list(L"&SuperOutputFcts", &superOutputFcts_, 14);
  list(L"&SwitchInserts", &switchInserts_, 16);
  drop(kDroppedBlocks[1]);
  list(L"&OutputRoutings", &outputRoutings_, 18);
  list(L"&FixedProcs", &fixedProcs_, 19);
  drop(kDroppedBlocks[2]);
  list(L"&Selectors", &selectors_, 21);
  list(L"&SoftPots", &softPots_, 22);
  list(L"&APIDs", GetProviderList(), AUDIOID_PROVIDERS_CHILD_ID);
  list(L"&Downmixes", &downmixes_, 23);
  list(L"&AES67StreamConfigs", &aes67Configs_, 24);
  // The repairs are queued and not run here, because they look across lists and at providers that
  // may not be complete until the load has ended.
  if (reading) QueueAfterReadProcedures();
}

// Hands the layer of the given channel to the layers of all other channels with the same mixer
// number and the same "Pool" value. A channel that sits on no fader has no layer and changes
// nothing; others without a layer are passed over.
void TAudio::UpdatePoolProcessings(IFaderCh* channel) {
  auto layerOf = [](IFaderCh* of) -> ILayer* {
    std::uint8_t layerID = 0;
    // FindFader also fills in layerID, which is why the layer can be looked up only after this
    // call.
    IFader* fader = of ? of->FindFader(layerID) : nullptr;
    Bo_ns::IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
    Bo_ns::IBlockObject* layer = layers ? layers->GetByID(layerID) : nullptr;
    return layer ? dynamic_cast<ILayer*>(layer) : nullptr;
  };
  auto poolOf = [](IFaderCh* of) -> std::uint8_t {
    IMPObject* object = of ? of->AsMPO() : nullptr;
    Bo_ns::IQRBPropertyManager* pm = object ? object->AsPM() : nullptr;
    return pm ? pm->GetPropertyUInt8(L"Pool") : 0;
  };
  ILayer* source = layerOf(channel);
  if (!source) return;
  const std::uint8_t mixer = channel->GetMixerNumber();
  const std::uint8_t pool = poolOf(channel);
  for (std::uint32_t i = 0; i < faderChs_.Size(); ++i) {
    auto* other = dynamic_cast<IFaderCh*>(faderChs_.GetByIndex(i));
    if (!other || other == channel || other->GetMixerNumber() != mixer || poolOf(other) != pool)
      continue;
    if (ILayer* layer = layerOf(other)) layer->UpdatePoolProcessings(source);
  }
}

IFaderCh* TAudio::AddFaderCh(std::int32_t index) {
  const std::int32_t limit = GetConst(L"RESOURCE.MAX_FADER_CHS");
  // A negative limit means no limit. With a limit of 2 and two channels present the result is
  // null, and no undo save has been made yet.
  if (limit >= 0 && faderChs_.Size() >= static_cast<std::uint32_t>(limit)) return nullptr;
  if (Bo_ns::IUndoManager* undo = GetProjectUndoManager())
    undo->SaveObject(&faderChs_, L"Insert", L"", L"");
  Bo_ns::IBlockObject* made = faderChs_.InsertNew(index);
  return made ? dynamic_cast<IFaderCh*>(made) : nullptr;
}

bool TAudio::DeleteFaderCh(std::uint32_t id) {
  // The cast picks the base class's GetByID, which answers a block object as DeleteObject needs
  // it; the list's own version answers a model object.
  Bo_ns::IBlockObject* channel = static_cast<Bo_ns::IBOBaseVector&>(faderChs_).GetByID(id);
  if (!channel) return false;
  // Saved only once the channel is known to exist, so a failed delete leaves no undo step.
  if (Bo_ns::IUndoManager* undo = GetProjectUndoManager())
    undo->SaveObject(&faderChs_, L"Delete", L"", L"");
  faderChs_.DeleteObject(channel);
  // A device built by a wizard rebuilds its channel assignment.
  IBaseDevice* device = GetDevice();
  IMPObject* object = device ? device->AsMPO() : nullptr;
  // The property is looked for before its value is read, as not every device has one. This runs
  // after the deletion so that the helper works from the shortened list.
  if (object && object->AsPM()->GetProperty(L"WizMode", false) &&
      object->AsPM()->GetPropertyUInt8(L"WizMode") != 0)
    if (IWizardConfigHelper* helper = device->GetWizardConfigHelper())
      helper->UpdateChannelAssignment(device);
  return true;
}

namespace {

// Warning severity in the pot category.
constexpr std::uint32_t kPotRepairLogLevel = 0x2003;
// Pot kinds whose level runs from -101 to 10.
constexpr std::uint8_t kLevelPotKinds[] = {3, 25};
constexpr std::int8_t kLevelPotMin = -101;
constexpr std::int8_t kLevelPotMax = 10;

const wchar_t* BalancePotName(std::uint8_t type) {
  return (type == 16 || type == 18) ? L"Balance 1" : L"Balance 2";
}

IEncoder* EncoderOf(IMPObject* object) {
  return object ? dynamic_cast<IEncoder*>(object) : nullptr;
}

}  // namespace

// Adds one pot per balance provider without looking for existing ones, so a second call would add
// four more under the same IDs.
void TAudio::CreateBalancePots() {
  for (std::uint32_t i = 0; TPotProviderID* provider = GetBalancePotProvider(i); ++i) {
    IEncoder* pot = AddPot();
    IMPObject* object = pot ? pot->AsMPObject() : nullptr;
    if (!object) continue;
    // The provider's first address becomes the pot's ID; GetPotByID with that address then finds
    // the pot.
    object->AsBO()->SetID(provider->GetFirstAddress(), 0);
    if (auto* model = dynamic_cast<TMPObject*>(object)) model->SetLabel(BalancePotName(provider->GetType()));
  }
}

IEncoder* TAudio::GetPotByID(std::uint32_t id) { return EncoderOf(pots_.GetByID(id)); }

IEncoder* TAudio::AddPot() {
  if (IUndoManager* undo = GetProjectUndoManager()) undo->SaveObject(&pots_, L"Insert Pot", L"", L"");
  IBlockObject* made = pots_.InsertNew(-1);
  return made ? dynamic_cast<IEncoder*>(made) : nullptr;
}

// Unlike AddPot, neither this nor DeleteSoftPot saves the list for undo; a caller that wants the
// step undone has to do so itself.
IEncoder* TAudio::AddSoftPot() {
  IBlockObject* made = softPots_.InsertNew(-1);
  return made ? dynamic_cast<IEncoder*>(made) : nullptr;
}

bool TAudio::DeleteSoftPot(std::uint32_t id) {
  IMPObject* softPot = softPots_.GetByID(id);
  if (!softPot) return false;
  softPots_.DeleteObject(softPot->AsBO());
  return true;
}

// Pots come first because a soft pot is kept only while its pot exists: when pot 40 is deleted for
// lack of a provider, the soft pots based on it go in the same run. Both loops advance only past
// an element that stays.
void TAudio::RepairPots() {
  auto& log = Qrbinfo_ns::InfoFormatter();
  for (std::uint32_t i = 0; i < pots_.Size();) {
    IMPObject* object = ModelAt(pots_, i);
    IEncoder* pot = EncoderOf(object);
    // An element that is no encoder can't be judged here and is left in place.
    if (!pot) {
      ++i;
      continue;
    }
    const std::uint32_t id = object->AsBO()->GetID();
    if (id == 0) {
      // The label is logged instead of the ID, which is 0 and would not tell the pots apart.
      log.PrintMessage(kPotRepairLogLevel, L"Pot %s had no ID. Deleted.",
                       object->GetLabel()->GetText().c_str());
      pots_.DeleteObject(object->AsBO());
      continue;
    }
    if (!pot->GetPotProvider()) {
      log.PrintMessage(kPotRepairLogLevel, L"Pot %d had no provider. Deleted.", static_cast<int>(id));
      pots_.DeleteObject(object->AsBO());
      continue;
    }
    // The encoder type is the pot's "Type"; a pot of a class without one answers its kind.
    const std::uint32_t kind = object->AsPM()->HasProperty(L"Type", false)
                                   ? object->AsPM()->GetPropertyUInt32(L"Type")
                                   : pot->GetPotKind();
    for (std::uint8_t level : kLevelPotKinds)
      if (kind == level) {
        // The range stored in the file is overwritten for kinds 3 and 25, whatever it was; other
        // kinds keep theirs.
        object->AsPM()->SetPropertyInt32(L"Min", kLevelPotMin);
        object->AsPM()->SetPropertyInt32(L"Max", kLevelPotMax);
      }
    ++i;
  }
  for (std::uint32_t i = 0; i < softPots_.Size();) {
    IMPObject* object = ModelAt(softPots_, i);
    IEncoder* softPot = EncoderOf(object);
    IPotProviderID* provider = softPot ? softPot->GetPotProvider() : nullptr;
    const std::uint16_t* base = provider ? provider->GetBasePointer() : nullptr;
    // The base pointer holds the ID of the pot behind the soft pot. No provider, no base or no pot
    // with that ID all lead to deletion.
    if (!softPot || (base && pots_.GetByID(*base))) {
      ++i;
      continue;
    }
    log.PrintMessage(kPotRepairLogLevel, L"SoftPot %d had no provider. Deleted.",
                     static_cast<int>(object->AsBO()->GetID()));
    softPots_.DeleteObject(object->AsBO());
  }
}

}  // namespace Mpd_ns
