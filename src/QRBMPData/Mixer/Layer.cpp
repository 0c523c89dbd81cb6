/*
 * Connects one layer of a fader to a fader channel and keeps the layer's chain of DSP plug-ins,
 * its insert source and its pot. Property callbacks react when the channel or the insert source
 * changes. Editing the chain by index saves an undo state, changes the chain and then asks the
 * audio system to bring the channel's pool into line. InitAfterInsert creates the audio range
 * before the insert source that points at it, and BeforeDelete takes these ties apart again.
 */
#include "QRBMPData/Mixer/Layer.h"

#include <iterator>
#include <utility>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBDSPData/DSPFunctionsInfoIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/ValuePresentation.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The layer's own signals: one stereo pair of "PreFader" inputs.
TAudioIDCreationInfo kLayerRange(LAYER_PREFADER_PROVIDER_TYPE, AUDIOFMT_STEREO, 2, false);

// The ID type of the "Pool" schema, whose global provider serves channels in no pool.
constexpr std::uint32_t kLayerNoPoolIDType = 91;

// Works on any block object, so the pool search can use it on layers of other faders. It gives
// null for a null layer, for an object that is no model object and for an unset channel reference.
IFaderCh* LayerChannelOf(IBlockObject* layer) {
  auto* object = layer ? dynamic_cast<IMPObject*>(layer) : nullptr;
  IBlockObject* channel = object ? object->GetReferencedObject(L"FaderChID") : nullptr;
  return channel ? dynamic_cast<IFaderCh*>(channel) : nullptr;
}

IItemIDProvider* LayerPoolProviderOf(IFaderCh* channel) {
  IMPObject* object = channel ? channel->AsMPO() : nullptr;
  return object ? object->GetReferencedProvider(L"Pool") : nullptr;
}

// The number known to the owning virtual mixer comes first, then the channel's own, and
// VMIXER_NONE if there is no channel.
std::uint8_t LayerMixerOf(IFaderCh* channel) {
  IVirtualMixerVirtualChild* child = channel ? channel->AsVirtualMixerVirtualChild() : nullptr;
  return child ? child->GetMixerNumber() : channel ? channel->GetMixerNumber() : VMIXER_NONE;
}

// An index that names an element of a chain of that size (-1 the last one).
bool LayerNamesElement(std::int32_t index, std::uint32_t size) {
  // With three elements, -1 to 2 are accepted and 3 is not; an empty chain refuses even -1.
  return size != 0 && (index == -1 || (index >= 0 && static_cast<std::uint32_t>(index) < size));
}

// The layer this thread is constructing. Its properties are made under its property lock, and
// the audio IDs among them name their owner as they attach; the fader's list, an outer lock,
// cannot hold a layer its vector has not inserted yet, so that name needs no look into it.
thread_local const TLayer* t_constructing = nullptr;

}  // namespace

IQRBClass* CreateLayer(IBlockObject* parent, TQRBClassInfo*&) { return new TLayer(parent); }

TLayer::TLayer(IBlockObject* parent)
    : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING),
      TSignalProvidingObject(this, nullptr, 0),
      chain_(this, LAYER_CHAIN_CHILD_ID, L"DSPFct", 0) {
  SetClassInfo(&CLSID_TLayer);
  IMPObject* self = this;
  // One block of three addresses: with a base of 40, fader start is 40, PFL 41 and the fader
  // function 42. The three providers read the base through the shared pointer, so it must outlive
  // them.
  baseProvider_ =
      std::make_unique<TLogicProviderID>(self, LAYER_FADERSTART_PROVIDER_TYPE, 3, 0, nullptr);
  std::uint16_t* base = baseProvider_->GetBaseRef();
  faderStartProvider_ =
      std::make_unique<TLogicProviderID>(self, LAYER_FADERSTART_PROVIDER_TYPE, base, 0);
  pflProvider_ = std::make_unique<TLogicProviderID>(self, LAYER_PFL_PROVIDER_TYPE, base, 1);
  faderFctProvider_ = std::make_unique<TLogicProviderID>(self, LAYER_FADERFCT_PROVIDER_TYPE, base, 2);
  potProvider_ = std::make_unique<TPotProviderID>(self, LAYER_POT_KIND, 0, 1, nullptr);
  SetUniqueNamePrefix(L"LAYER");
  // Sets the marker for the time the properties are made and puts the previous value back on
  // leaving, also when an exception is thrown. Layers constructed inside one another on the same
  // thread therefore keep their markers apart.
  struct Constructing {
    explicit Constructing(const TLayer* layer) : outer(std::exchange(t_constructing, layer)) {}
    ~Constructing() { t_constructing = outer; }
    const TLayer* outer;
  } constructing(this);
  RegisterProperties();
}

TLayer::~TLayer() {
  // The properties point into the providers, which go before the property manager.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  // The chain is emptied without notifications because the layer is already being destroyed and
  // must not react to them.
  chain_.ClearWithoutNotify();
  potProvider_.reset();
  faderFctProvider_.reset();
  pflProvider_.reset();
  faderStartProvider_.reset();
  baseProvider_.reset();
}

void TLayer::RegisterProperties() {
  IBlockObject* self = this;
  IQRBPropertyManager* manager = this;
  IMPProject* project = GetProject();
  const tacc readOnly(1, 0);
  const ttyp logicProviderType(&CLSID_TLogicProviderID, TQRBVarParam());
  const ttyp potProviderType(&CLSID_TPotProviderID, TQRBVarParam());
  const ttyp insertType(&CLSID_TAudioID,
                        TQRBVarParam(TQRBPropertyData(static_cast<void*>(
                                         project ? project->GetValueRegistry(2) : nullptr)),
                                     TQRBPropertyData(std::wstring(L"Source")),
                                     TQRBPropertyData(0)));
  // The callbacks are static functions that get the layer back through this pointer, so they are
  // tied to this one object for as long as the properties exist.
  const tacc channelAccess(1, 1, TQRBChangeCallback{},
                           TQRBChangeCallback{&TLayer::AfterFaderChChange, this});
  const tacc insertAccess(1, 1, TQRBChangeCallback{},
                          TQRBChangeCallback{&TLayer::AfterInsertSourceChange, this});
  auto provider = [](auto& owned) { return tstor(static_cast<IQRBClass*>(owned.get())); };
  TQRBPropertyInfoTypesEx d[] = {
      {L"BaseLogicProviderID", logicProviderType, provider(baseProvider_), readOnly, &tpresPlain},
      {L"FS_ProviderID", logicProviderType, provider(faderStartProvider_), readOnly, &tpresPlain},
      {L"PFLProviderID", logicProviderType, provider(pflProvider_), readOnly, &tpresPlain},
      {L"FaderFctProviderID", logicProviderType, provider(faderFctProvider_), readOnly,
       &tpresPlain},
      {L"FaderChID", ttyp(L"MP5_FADERCHS_VM", self, manager), tstorValue, channelAccess,
       &tpresPlain},
      {L"InsertSource", insertType, tstorValue, insertAccess, const_cast<tpres*>(&PresAudioID)},
      {L"PotProviderID", potProviderType, provider(potProvider_), readOnly, &tpresPlain},
  };
  AddProperties(d, static_cast<int>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // The reference is looked up once, after the properties exist, and kept as a borrowed pointer;
  // the property still owns it.
  auto* reference = dynamic_cast<IItemID*>(GetPropertyObject(L"FaderChID"));
  faderChRef_ = reference ? reference->AsRefBase() : nullptr;
}

// 0 also stands for a missing reference, so the result alone cannot tell that from a channel with
// ID 0.
std::uint32_t TLayer::GetFaderChannelID() { return faderChRef_ ? faderChRef_->GetID() : 0; }

// Does nothing without an undo manager or an object, so callers need not check for either. It has
// to run before the change, since it records the state as it is at the call.
void TLayer::SaveUndo(IBlockObject* object, const wchar_t* label) {
  if (IUndoManager* undo = GetProjectUndoManager())
    if (object) undo->SaveObject(object, label, L"", L"");
}

IAudioID* TLayer::GetInsertSource() {
  return dynamic_cast<IAudioID*>(GetPropertyObject(L"InsertSource"));
}

IFaderCh* TLayer::GetFaderChannel() { return LayerChannelOf(this); }

IFader* TLayer::GetFader() {
  // The layer sits in a vector that belongs to the fader, so the fader is two levels up.
  IBlockObject* vector = TMPObject::GetParent();
  IBlockObject* owner = vector ? vector->GetParent() : nullptr;
  return owner ? dynamic_cast<IFader*>(owner) : nullptr;
}

std::uint8_t TLayer::GetMixerNumber() {
  IFader* fader = GetFader();
  return fader ? fader->GetMixerNumber() : VMIXER_NONE;
}

IVirtualMixer* TLayer::GetVirtualMixer() {
  IFader* fader = GetFader();
  IVirtualMixerVirtualChild* child = fader ? fader->AsVirtualMixerVirtualChild() : nullptr;
  return child ? child->GetVirtualMixer() : nullptr;
}

ILogicProviderID* TLayer::GetLogicProvider(std::uint32_t index, std::uint8_t allocating) {
  // While allocating, the block of three is handled as a whole through its base provider and the
  // index does not matter.
  if (allocating) return baseProvider_.get();
  switch (index) {
    case 0: return faderStartProvider_.get();
    case 1: return pflProvider_.get();
    case 2: return faderFctProvider_.get();
    default: return nullptr;
  }
}

IPotProviderID* TLayer::GetPotProviderID(std::uint8_t, std::uint32_t) { return potProvider_.get(); }

// ---- texts

std::wstring TLayer::GetDescription(int) {
  IFader* fader = GetFader();
  if (!fader) return std::wstring();
  // During construction the fader gets no context, because its list does not hold this layer yet
  // and searching it could mean taking the outer lock out of order.
  IQRBClass* context = t_constructing == this ? nullptr : static_cast<IQRBClass*>(this);
  // The layer's ID becomes a letter after the fader's text: a fader described as F3 with a layer
  // of ID 1 gives F3B.
  return Platform::FormatW(L"%s%c", fader->GetDescription(context).c_str(),
                           static_cast<wchar_t>(L'A' + GetID()));
}

// A label set by the user wins; the generated description only fills in for an empty one.
std::wstring TLayer::GetName() {
  const std::wstring label = GetLabel()->GetText();
  return label.empty() ? GetDescription(0) : label;
}

bool TLayer::GetSearchProperties(TObjectsList& list) {
  list.FromCommaText(L"FaderChID, InsertSource");
  return true;
}

// ---- block description

void TLayer::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  // Only the base of the logic block is streamed, as the three signal addresses are worked out
  // from it. A property that is not found is skipped.
  for (const wchar_t* name : {L"BaseLogicProviderID", L"FaderChID", L"InsertSource", L"PotProviderID"})
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* chain = &chain_;
    filter->DoIONamedBO(L"DSPFcts", &chain, LAYER_CHAIN_CHILD_ID);
  }
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* list = GetProviderList();
    filter->DoIONamedBO(L"&APIDs", &list, AUDIOID_PROVIDERS_CHILD_ID);
  }
  // The address range is not part of the streamed values, so a layer read from a file has it set
  // here, as a new one does in InitAfterInsert.
  if (filter->GetDirection() == BF_DIR_READ) potProvider_->SetAddrRange(1);
}

// ---- life

void TLayer::ResetInsertSource() {
  // Without a first range or a first signal the insert source stays as it was.
  IAudioIDProvider* range = GetProviderList()->GetProvider(0);
  IAudioID* first = range ? range->GetAudioID(0) : nullptr;
  if (IAudioID* insert = GetInsertSource(); insert && first) insert->AssignFrom(first);
}

void TLayer::InitAfterInsert() {
  // The range has to exist first, since ResetInsertSource points the insert source at its first
  // signal.
  GetProviderList()->Create(&kLayerRange, 1, GetDevice());
  ResetInsertSource();
  // The pot gets its one address before the encoder that uses it is created.
  potProvider_->SetAddrRange(1);
  potProvider_->CreateEncoder(GetDescription(0), false);
}

void TLayer::BeforeDelete() {
  // The insert source is the layer's own first signal as a rule: clearing it here keeps the
  // release of the ranges from recording the layer that its fader's undo state already holds.
  if (IAudioID* insert = GetInsertSource()) insert->Clear();
  faderStartProvider_->RemoveLogicIDs();
  pflProvider_->RemoveLogicIDs();
  faderFctProvider_->RemoveLogicIDs();
  GetProviderList()->ClearProviders();
  // Takes back the range of 1 that InitAfterInsert or a read had set.
  potProvider_->SetAddrRange(0);
  TMPObject::BeforeDelete();
}

// The ID decides the letter in the description, so the pot's label has to follow it. The insert
// source is reset only when the layer has ranges to point it at.
void TLayer::AfterIDChange(std::uint32_t, std::uint32_t) {
  if (GetProviderList()->Size() != 0) {
    ResetInsertSource();
    UpdateFaderPotLabel();
  }
  UpdateFaderPotLabel();
}

void TLayer::UpdateFaderPotLabel() {
  IEncoder* pot = potProvider_->GetEncoder();
  IMPObject* object = pot ? pot->AsMPObject() : nullptr;
  // A pot without an encoder has no label to update, and no undo state is saved for it.
  if (!object) return;
  SaveUndo(object->AsBO(), L"Update Fader Pot. Label");
  if (IQRBEditObject* edit = object->AsEO()) edit->SetLabel(GetDescription(0));
}

// ---- the chain

std::uint32_t TLayer::CountDSPPlugin(std::uint32_t id) {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < chain_.Size(); ++i)
    if (chain_.GetValueAt(i) == id) ++count;
  return count;
}

// Appends without calling SaveUndo or SynchronisePool, unlike InsertDSPPlugin; callers that need
// either must see to it themselves.
IQRBEditObject* TLayer::AddDSPPlugin(std::uint8_t id) {
  const Qrbdspinfo_ns::TDSPPluginID value(&id);
  Qrbdspinfo_ns::TDSPPluginID* added = chain_.Insert(static_cast<std::uint32_t>(-1), &value);
  return added ? static_cast<IQRBEditObject*>(added) : nullptr;
}

// Removes only the first match and returns at once, which also means the loop never goes on over a
// chain that has just become shorter.
bool TLayer::RemoveDSPPluginByID(std::uint8_t id) {
  for (std::uint32_t i = 0; i < chain_.Size(); ++i) {
    if (chain_.GetValueAt(i) != id) continue;
    chain_.Delete(static_cast<int>(i));
    return true;
  }
  return false;
}

// Makes this chain a copy of the other layer's. Only the chain is saved for undo, and
// SynchronisePool is not called, so the copy starts no new pool update from here.
void TLayer::UpdatePoolProcessings(ILayer* other) {
  auto* source = other ? dynamic_cast<TLayer*>(other) : nullptr;
  if (!source) return;
  SaveUndo(&chain_, L"UpdatePoolProcessings");
  chain_.CopyFrom(&source->chain_);
}

bool TLayer::InsertDSPPlugin(std::int32_t index, std::uint8_t id) {
  // An index outside the chain (-1 appends) would leave the chain as it was.
  if (index != -1 && (index < 0 || static_cast<std::uint32_t>(index) > chain_.Size())) return false;
  SaveUndo(this, L"Insert DSP Plugin");
  const Qrbdspinfo_ns::TDSPPluginID value(&id);
  chain_.Insert(static_cast<std::uint32_t>(index), &value);
  // Runs after the change, so that the pool is updated from the new chain and not from the old
  // one.
  SynchronisePool();
  return true;
}

bool TLayer::RemoveDSPPlugin(std::int32_t index) {
  if (!LayerNamesElement(index, chain_.Size())) return false;
  SaveUndo(this, L"Remove DSP Plugin");
  // An index of -1 removes the last plug-in, which LayerNamesElement allows if the chain is not
  // empty.
  chain_.Delete(index);
  SynchronisePool();
  return true;
}

bool TLayer::SortDSPPlugins(std::int32_t from, std::int32_t to) {
  const std::uint32_t size = chain_.Size();
  // Both positions must name existing elements; -1 has no special meaning here. The sign is tested
  // first, as a negative number would turn into a huge one in the cast.
  if (from < 0 || to < 0 || static_cast<std::uint32_t>(from) >= size ||
      static_cast<std::uint32_t>(to) >= size)
    return false;
  SaveUndo(this, L"Sort DSP Plugins");
  chain_.Move(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to), 1);
  SynchronisePool();
  return true;
}

// Tells whether the plug-in may not be added to the chain as it is now. A plug-in without a
// section name under the device's mask is excluded outright; one with a name is excluded when the
// chain already holds a plug-in that the hardware data lists against it.
bool TLayer::IsDSPPluginExcluded(std::uint8_t id) {
  IBaseDevice* device = GetDevice();
  IMPObject* object = device ? device->AsMPO() : nullptr;
  const std::int32_t mask = object ? object->GetConst(L"RESOURCE.DSP_PLUGIN_MASK") : 0;
  std::wstring section;
  if (!Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionSectionName(
          id, static_cast<std::uint32_t>(mask), section))
    return true;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  // Without hardware data no exclusions are known, so the plug-in is allowed.
  if (!database) return false;
  TObjectsList terms;
  // The section name completes the key, and each listed value is a plug-in ID. If the list holds 5
  // and 9 and the chain contains 9, the result is true.
  database->ListKeyTerms(L"ExclFaderProc" + section, terms, nullptr);
  for (std::uint32_t i = 0; i < terms.Count(); ++i)
    if (CountDSPPlugin(static_cast<std::uint32_t>(terms.GetItem(i).GetValue())) != 0) return true;
  return false;
}

// ---- pools

bool TLayer::ChannelPool(IFaderCh* channel, IItemIDProvider*& pool) {
  // The provider is handed out even when the result is false, so callers must go by the result and
  // not by the pointer.
  pool = LayerPoolProviderOf(channel);
  if (!pool) return false;
  IMPProject* project = GetProject();
  IIDProviderCollection* global = project ? project->GetIDProviderCollection() : nullptr;
  // A channel in no pool refers to the global provider, so that one does not count as a pool. If
  // there is no collection to compare with, any provider counts.
  return !global || pool != global->GetStaticProvider(kLayerNoPoolIDType);
}

// Passes this layer's own channel to the audio system after a change of the chain. A channel
// outside a pool shares its processing with no other, so there is nothing to do.
void TLayer::SynchronisePool() {
  IFaderCh* channel = GetFaderChannel();
  IItemIDProvider* pool = nullptr;
  if (!channel || !ChannelPool(channel, pool)) return;
  IBaseDevice* device = GetDevice();
  if (IAudio* audio = device ? device->GetAudio() : nullptr) audio->UpdatePoolProcessings(channel);
}

void TLayer::AfterFaderChChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                TQRBPropertyData&, int eventKind) {
  // Other event kinds are ignored, so the channel reference already has its new value when it is
  // read below.
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* layer = static_cast<TLayer*>(self);
  IFaderCh* channel = layer->GetFaderChannel();
  // A layer without a channel keeps no plug-ins.
  if (!channel) {
    layer->chain_.Clear();
    return;
  }
  IItemIDProvider* pool = nullptr;
  // A channel in no pool leaves the chain as it is.
  if (!layer->ChannelPool(channel, pool)) return;
  IVirtualMixerVirtualChild* child = channel->AsVirtualMixerVirtualChild();
  IVirtualMixer* mixer = child ? child->GetVirtualMixer() : nullptr;
  IMPRedirector* faders = mixer ? mixer->GetFaders() : nullptr;
  IBaseDevice* device = layer->GetDevice();
  IAudio* audio = device ? device->GetAudio() : nullptr;
  if (!faders || !audio) return;
  const std::uint8_t number = LayerMixerOf(channel);
  // Looks through all layers of the channel's mixer for a different channel with the same mixer
  // number and pool. The update is then started with that channel, not with the new one as
  // SynchronisePool would do.
  for (std::int32_t i = 0; i < faders->GetCount(); ++i) {
    auto* fader = dynamic_cast<IFader*>(faders->GetItem(i));
    IBOBaseVector* layers = fader ? fader->GetLayers() : nullptr;
    for (std::uint32_t k = 0; layers && k < layers->Size(); ++k) {
      IFaderCh* other = LayerChannelOf(layers->GetByIndex(k));
      if (!other || other == channel || LayerMixerOf(other) != number ||
          LayerPoolProviderOf(other) != pool)
        continue;
      audio->UpdatePoolProcessings(other);
      // One member of the pool is enough, as the update is asked for the channel's pool and not
      // for each layer. If none is found, the chain stays unchanged.
      return;
    }
  }
}

void TLayer::AfterInsertSourceChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                     TQRBPropertyData&, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  IAudioID* insert = static_cast<TLayer*>(self)->GetInsertSource();
  // Keeps the insert source on the first sub-channel: choosing sub-channel 1 puts it back to 0.
  // The test for a value other than 0 also ends the matter if setting it raises the event again.
  if (insert && !insert->IsEmpty() && insert->GetSubChannel() != 0) insert->SetSubChannel(0);
}

}  // namespace Mpd_ns
