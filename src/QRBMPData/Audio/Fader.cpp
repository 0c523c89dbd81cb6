/*
 * Keeps a fader strip's layers in step with the fader channels they show and with the signals
 * those layers provide. SetLayerChannel gives a channel one place at a time: it takes the channel
 * off its previous fader before putting it on the new layer, then informs the device's wizard
 * helper. A change of the fader's ID runs in two halves that share rememberedSignals_:
 * InvalidateID or BeforeIDChange copies the layers' first signals, and AfterIDChange tells the
 * device which old signal became which new one.
 */
#include "QRBMPData/Audio/Fader.h"

#include <iterator>

#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Mixer/Layer.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

ILayer* FaderLayerOf(IBlockObject* element) {
  return element ? dynamic_cast<ILayer*>(element) : nullptr;
}

// Reads the layer's insert source through its property table; a layer without a property manager,
// or without a usable "InsertSource" object, gives null.
IAudioID* FaderLayerInsertSource(IBlockObject* layer) {
  auto* pm = layer ? dynamic_cast<IQRBPropertyManager*>(layer) : nullptr;
  return pm ? dynamic_cast<IAudioID*>(pm->GetPropertyObject(L"InsertSource")) : nullptr;
}

}  // namespace

IQRBClass* CreateFader(IBlockObject* parent, TQRBClassInfo*&) { return new TFader(parent); }

TFader::TFader(IBlockObject* parent)
    : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING),
      TSignalProvidingObject(this, nullptr, 0),
      layers_(&CLSID_TLayer, this, FADER_LAYERS_CHILD_ID, L"LAYER", 0) {
  SetClassInfo(&CLSID_TFader);
  SetUniqueNamePrefix(L"FADER");
  IBlockObject* self = this;
  TQRBPropertyInfoTypesEx d[] = {
      {L"MixerID", ttyp(L"MP5_MIXER", self, this), tstor(&mixerID_, 0, 8), taccReadWrite,
       &tpresPlain},
  };
  AddProperties(d, static_cast<int>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // Set after AddProperties, because registering a property writes its default into the bound
  // field and would overwrite a value given earlier.
  mixerID_ = VMIXER_NONE;
}

// The "MixerID" property is bound to mixerID_, so the properties are removed here while that field
// still exists.
TFader::~TFader() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  itemIDProvider_.reset();
  rememberedSignals_.clear();
}

// Made on first use. A null answer is not final: the next call tries again, so a fader gets its
// provider once it belongs to a project.
IItemIDProvider* TFader::GetItemIDProvider() {
  if (!itemIDProvider_) itemIDProvider_ = MakeDeviceItemIDProvider(this, &IDSchemePFader);
  return itemIDProvider_.get();
}

bool TFader::SetMixerNumber(std::uint8_t number) {
  return SetPropertyUInt8(L"MixerID", number) == PROP_SET_CHANGED;
}

void TFader::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  if (IQRBProperty* mixer = GetProperty(L"MixerID", false)) values->DoIOProperty(mixer);
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* layers = &layers_;
  filter->DoIONamedBO(L"&Layers", &layers, FADER_LAYERS_CHILD_ID);
}

std::wstring TFader::GetDescription(IQRBClass* context) {
  std::wstring text = GetName();
  if (!context) return text;
  for (std::uint32_t i = 0; i < layers_.Size(); ++i) {
    IBlockObject* layer = LayerVector()->GetByIndex(i);
    if (!layer) continue;
    // The letter comes from the layer's ID and not from its place in the vector: a layer with ID 1
    // gives 'A' + 1, that is "B", even when it is the first element.
    const wchar_t letter = static_cast<wchar_t>(L'A' + layer->GetID());
    IAudioID* insert = FaderLayerInsertSource(layer);
    if (insert && insert->AsClass() == context)
      text += Platform::FormatW(L" %c Fixed Insert", letter);
    if (dynamic_cast<IQRBClass*>(layer) == context) text += Platform::FormatW(L" %c", letter);
  }
  return text;
}

IFaderCh* TFader::GetFaderChannel(std::uint8_t layerID) {
  auto* layer = dynamic_cast<IMPObject*>(LayerVector()->GetByID(layerID));
  IBlockObject* channel = layer ? layer->GetReferencedObject(L"FaderChID") : nullptr;
  return channel ? dynamic_cast<IFaderCh*>(channel) : nullptr;
}

// On false the caller's list is left as it was. On success its old content is dropped, even when
// the layer's chain is empty. An ID above 255 is refused before the look-up.
bool TFader::GetLayerDSPPluginIDs(std::uint32_t layerID, std::vector<std::uint8_t>& ids) {
  auto* layer = layerID <= 0xFF ? dynamic_cast<TLayer*>(LayerVector()->GetByID(layerID)) : nullptr;
  if (!layer) return false;
  ids.clear();
  Qrbdspinfo_ns::TDSPPluginIDs& chain = layer->Chain();
  for (std::uint32_t i = 0; i < chain.Size(); ++i)
    ids.push_back(static_cast<std::uint8_t>(chain.GetValueAt(i)));
  return true;
}

// A null channel empties the layer; otherwise the channel moves here, and templateLayer, when
// given, supplies the plug-in chain. Undo records are taken before the layer list is changed.
bool TFader::SetLayerChannel(std::uint8_t layerID, IFaderCh* channel, ILayer* templateLayer) {
  bool changed = false;
  IMPProject* project = GetProject();
  IUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  if (!channel) {
    if (IBlockObject* layer = LayerVector()->GetByID(layerID)) {
      if (undo) undo->SaveObject(this, L"Delete Layer", L"", L"");
      LayerVector()->DeleteObject(layer);
    }
    changed = true;
  } else {
    // The channel leaves its present layer first. The nested call passes a null channel, so it
    // goes no deeper than one level.
    std::uint8_t shownOn = 0;
    if (IFader* shown = channel->FindFader(shownOn))
      changed = shown->SetLayerChannel(shownOn, nullptr, nullptr);
    // Looked up after the removal above: if the channel was already on this very layer, that layer
    // has just been deleted and a new one is inserted below.
    IBlockObject* layer = LayerVector()->GetByID(layerID);
    if (!layer) {
      if (undo) undo->SaveObject(this, L"Insert Layer", L"", L"");
      layer = LayerVector()->InsertNew(-1);
      if (layer) layer->SetID(layerID, 0);
    }
    if (layer && TBlockObject::IsBlockObject(layer, "TFader::SetLayerChannel")) {
      ILayer* target = FaderLayerOf(layer);
      IBVBaseVector* chain = target ? target->GetDSPPlugins() : nullptr;
      IBVBaseVector* model = templateLayer ? templateLayer->GetDSPPlugins() : nullptr;
      auto* chainBlock = chain ? dynamic_cast<IBlockObject*>(chain) : nullptr;
      auto* modelBlock = model ? dynamic_cast<IBlockObject*>(model) : nullptr;
      if (chainBlock && modelBlock && chainBlock != modelBlock) chainBlock->CopyFrom(modelBlock, nullptr);
      IItemIDProviding* providing = channel->AsItemIDProviding();
      IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
      auto* pm = dynamic_cast<IQRBPropertyManager*>(layer);
      if (provider && pm && pm->SetPropertyUInt32(L"FaderChID", provider->GetID()) != 0)
        changed = true;
    }
  }
  if (changed) UpdateWizardAssignment();
  return changed;
}

// Does nothing unless the device has a "WizMode" property with a value other than 0.
void TFader::UpdateWizardAssignment() {
  IBaseDevice* device = GetDevice();
  IMPObject* object = device ? device->AsMPO() : nullptr;
  IQRBPropertyManager* pm = object ? object->AsPM() : nullptr;
  if (!pm || !pm->HasProperty(L"WizMode", false) || pm->GetPropertyUInt8(L"WizMode") == 0) return;
  if (IWizardConfigHelper* helper = device->GetWizardConfigHelper())
    helper->UpdateChannelAssignment(device);
}

void TFader::InitAfterInsert() {
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
}

void TFader::BeforeDelete() {
  GetProviderList()->ClearProviders();
  layers_.Clear();
  // The references are redirected while the fader can still supply its provider, before the base
  // class does its part of the deletion.
  if (IItemIDProvider* provider = GetItemIDProvider()) {
    const std::uint32_t deleted = FADER_DELETED_REFERENCE_ID;
    provider->UpdateReferences(&deleted);
  }
  rememberedSignals_.clear();
  TMPObject::BeforeDelete();
}

// Keeps copies rather than pointers, since the layers' own signals take new values when the
// fader's ID changes. A layer without a signal is entered with an empty audio ID.
void TFader::RememberLayerSignals() {
  rememberedSignals_.clear();
  const std::uint32_t count = layers_.Size();
  for (std::uint32_t id = 0; id < count; ++id) {
    auto* layer = dynamic_cast<ISignalProvidingObject*>(LayerVector()->GetByID(id));
    if (!layer) continue;
    IAudioID* first = layer->GetAudioIDProviderCount() != 0 ? layer->GetAudioID(0, 0) : nullptr;
    rememberedSignals_[id] =
        first ? std::make_unique<TAudioID>(first) : std::make_unique<TAudioID>(0u, AUDIOID_OPT_QUIET);
  }
}

void TFader::InvalidateID() {
  // With the ID already invalid, the copies taken earlier stay; taking them again would replace
  // the old signals with ones read after the invalidation.
  if (IsIDValid()) RememberLayerSignals();
  TMPObject::InvalidateID();
}

void TFader::BeforeIDChange(std::uint32_t, std::uint32_t*) { RememberLayerSignals(); }

void TFader::AfterIDChange(std::uint32_t, std::uint32_t) {
  if (rememberedSignals_.empty()) return;
  // The list is taken first: the updates may change IDs again.
  auto remembered = std::move(rememberedSignals_);
  // A moved-from map has no guaranteed content. Clearing it makes sure that a nested call returns
  // at the emptiness check above.
  rememberedSignals_.clear();
  IBaseDevice* device = GetDevice();
  for (auto& [id, before] : remembered) {
    // Without an old signal there are no users to carry over; the same holds below for a layer
    // that has no signal now.
    if (!before || before->GetProviderType() == 0 || !device) continue;
    auto* layer = dynamic_cast<ISignalProvidingObject*>(LayerVector()->GetByID(id));
    IAudioID* now = layer && layer->GetAudioIDProviderCount() != 0 ? layer->GetAudioID(0, 0) : nullptr;
    if (!now || now->GetProviderType() == 0) continue;
    // The device gets a copy, so the new value stays fixed while the update runs.
    TAudioID current(now);
    device->UpdateAudioID(before.get(), &current);
  }
}

}  // namespace Mpd_ns
