/*
 * Builds a mixer inside its device, reads and writes its description, and answers for its
 * channels, faders, logic signals, tree children and texts. The constructor walks up to the owning
 * device and points the redirectors at that device's lists, while timers, rules, groups and
 * plug-in defaults belong to the mixer itself. The item-ID provider may be impossible to make at
 * that moment, so GetItemIDProvider tries again on later calls until the project and the device's
 * provider exist. DoIOObject serves both directions and, after a read, repairs numbers, options
 * and old parameters. For a mixer read together with its device, AfterDeviceLoaded must follow to
 * finish the automix groups.
 */
#include "QRBMPData/Mixer/VirtualMixer.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Logic/MixerTimer.h"
#include "QRBMPData/Panel/KeyCarrierCollector.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Files before this version hold the old form of parameter 3 of function-10 plug-ins.
constexpr std::uint32_t kPluginParamVersion = 0x09000400;
constexpr std::uint32_t kConvertedFunction = 10;
constexpr std::int32_t kConvertedParam = 3;
constexpr std::uint8_t kMixerFctProviderType = 10;

// The search starts with the given object itself and stops at the nearest device, so an owner that
// is a device is its own answer. The result is null when the parent chain ends without one, and
// the helpers below pass that null on.
IBaseDevice* DeviceAbove(IBlockObject* owner) {
  for (IBlockObject* at = owner; at; at = at->GetParent())
    if (auto* device = dynamic_cast<IBaseDevice*>(at)) return device;
  return nullptr;
}

IBlockObject* AudioOf(IBlockObject* owner) {
  IBaseDevice* device = DeviceAbove(owner);
  IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? audio->AsBO() : nullptr;
}

IBlockObject* ConsoleNetsOf(IBlockObject* owner) {
  IBaseDevice* device = DeviceAbove(owner);
  return device ? static_cast<IBlockObject*>(device->GetConsoleNets()) : nullptr;
}

IBlockObject* AsBlock(IBOBaseVector* vector) {
  return vector ? dynamic_cast<IBlockObject*>(vector) : nullptr;
}

// The member pointer selects which list of the audio system is wanted, so one null-checked path
// serves fader channels, faders, buses and clean feeds. A missing device, audio system or list
// gives null.
IBlockObject* AudioVector(IBlockObject* owner, IBOBaseVector* (IAudio::*get)()) {
  IBaseDevice* device = DeviceAbove(owner);
  IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? AsBlock((audio->*get)()) : nullptr;
}

// The mixer's virtual keys: its device's carriers of its number; a mixer outside a device has
// a collector over nothing.
IBlockObject* MakeKeyCollector(IBlockObject* mixer) {
  IBaseDevice* device = DeviceAbove(mixer);
  TMPObjectVec* carriers = device ? device->GetVirtualKeys() : nullptr;
  return new TKeyCarrierCollector(mixer, carriers, 0);
}

}  // namespace

// The class-info argument is left untouched; the constructor sets the class info itself.
IQRBClass* CreateVirtualMixer(IBlockObject* parent, TQRBClassInfo*&) {
  return new TVirtualMixer(parent);
}

// The numbers given to the lists (2, 14 to 19 and 26) are passed again by DoIOObject for the same
// lists, so a number changed here must change there too. A mixer with no device above it still
// gets its redirectors, with null as their target.
TVirtualMixer::TVirtualMixer(IBlockObject* owner)
    : TMPXMLObject(owner, 255, 0, 2, L"TVirtualMixer"),
      defaults_(&CLSID_TDSPPlugin, this, 15, L"Vector", 0),
      timers_(&CLSID_TMixerTimer, this, 2, L"Timer", 0),
      pgmRules_(&CLSID_TPGMRoutingRule, this, 17, L"PGMRules", 0x80),
      combinedLogics_(&CLSID_TCombinedLogic, this, 19, L"COMBINEDLOGIC", 0),
      automixGroups_(&CLSID_TAutomixGroup, this, 26, L"AMXGroup", 0),
      audioSystem_(this, 20, AudioOf(owner)),
      consoleNets_(this, 21, ConsoleNetsOf(owner)),
      faderChs_(this, 22, AudioVector(owner, &IAudio::GetFaderChannels)),
      faders_(this, 23, AudioVector(owner, &IAudio::GetFaders)),
      sumBuses_(this, 24, AudioVector(owner, &IAudio::GetPgmBuses)),
      cleanFeeds_(this, 25, AudioVector(owner, &IAudio::GetCleanFeeds)),
      keyCollector_(MakeKeyCollector(this)),
      snapshotOptions_(this, 14, L"SnapshotOption", 0),
      userRestrictions_(this, 18, L"UserRestriction", 0),
      snapshotLogics_(&CLSID_TSnapshotLogic, this, 16, L"SnapshotLogic", 0x80) {
  CreateLogicProviders();
  // Called for its side effect: the provider is made now if project and parent provider are
  // already there. A null result is harmless here because nothing is stored and the next call
  // tries again.
  GetItemIDProvider();
  SetClassInfo(&CLSID_TVirtualMixer, TQRBVarParam());
  SetUniqueNamePrefix(L"MIXER");
  EnsureSnapshotOption();
  RegisterProperties();
  // Registration stores the types' defaults into the fields; a new mixer starts from its own.
  ResetOptionWords();
  // The providers were made in another order than their offsets, so this pass sorts them: index k
  // of the list holds offset k. For example, the third one made has offset 4 and lands at list
  // index 4, while list index 2 is the fourth one made.
  for (std::uint32_t k = 0; k < VMIXER_LOGIC_SUBPROVIDERS; ++k)
    for (auto& provider : subProviders_)
      if (provider && provider->GetOffset() == k) subProviderList_.push_back(provider.get());
}

void TVirtualMixer::CreateLogicProviders() {
  // The main provider comes first because each sub-provider below is made from its base reference.
  mainProvider_ = std::make_unique<TLogicProviderID>(this, kMixerFctProviderType,
                                                     VMIXER_LOGIC_LENGTH, 0, nullptr);
  static constexpr std::uint16_t kOrder[VMIXER_LOGIC_SUBPROVIDERS] = {0,  1,  4,  2,  3,  5,
                                                                      6,  7,  8,  9,  10, 11,
                                                                      12, 13, 14, 15, 16, 17};
  for (std::uint32_t i = 0; i < VMIXER_LOGIC_SUBPROVIDERS; ++i)
    subProviders_[i] = std::make_unique<TLogicProviderID>(this, kMixerFctProviderType,
                                                          mainProvider_->GetBaseRef(), kOrder[i]);
}

TVirtualMixer::~TVirtualMixer() {
  // The properties refer to members and providers: they go first.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  // The list only borrows its pointers from subProviders_, so each entry is used to find and free
  // its owner, in offset order. The list is cleared straight after, as its pointers then dangle,
  // and the main provider goes only once its sub-providers are gone.
  for (ILogicProviderID* provider : subProviderList_)
    for (auto& owned : subProviders_)
      if (owned.get() == provider) owned.reset();
  subProviderList_.clear();
  mainProvider_.reset();
  itemIDProvider_.reset();
  if (keyCollector_) {
    // The collector is held by a raw pointer and owned by the mixer. Its deletion is announced
    // while the object still exists, then it is deleted here.
    AnnounceDelete(keyCollector_);
    delete keyCollector_;
    keyCollector_ = nullptr;
  }
}

void TVirtualMixer::ResetOptionWords() {
  options_ = 0;
  options2_ = 0;
  faderWord_ = 0x0400;
  options4_ = 0;
  optionsPFL1_ = 0;
  optionsPFL2_ = 0;
  options5_ = 0;
  talkAttenuation_ = 0;
  // The write to element 0 below needs a vector that is not empty.
  EnsureSnapshotOption();
  snapshotOptions_[0] = 0;
}

// Adds a zero element only to an empty vector; existing option bits are kept, so it can be called
// at any time.
void TVirtualMixer::EnsureSnapshotOption() {
  const unsigned int none = 0;
  if (snapshotOptions_.Size() == 0) snapshotOptions_.Resize(1, &none);
}

// The position in this array is the index callers use, and its length must agree with
// GetMemberContainerCount. An index past the end gives null.
IMPRedirector* TVirtualMixer::GetMemberContainer(std::uint32_t index) {
  IMPRedirector* redirectors[] = {&audioSystem_, &consoleNets_, &faderChs_,
                                  &faders_,      &sumBuses_,    &cleanFeeds_};
  return index < std::size(redirectors) ? redirectors[index] : nullptr;
}

std::uint32_t TVirtualMixer::GetFaderChannelCount() {
  return static_cast<std::uint32_t>(faderChs_.GetCount());
}

IFaderCh* TVirtualMixer::GetFaderChannel(std::uint32_t index) {
  IBlockObject* element = faderChs_.GetByIndex(index);
  return element ? dynamic_cast<IFaderCh*>(element) : nullptr;
}

// The fader interface is cast across to the block object the redirector searches by. A null fader,
// or one that is no block object, gives -1.
std::int32_t TVirtualMixer::GetFaderIndex(IFader* fader) {
  auto* element = fader ? dynamic_cast<IBlockObject*>(fader) : nullptr;
  return element ? faders_.GetIndexOf(element) : -1;
}

IKeyCarrier* TVirtualMixer::GetKeyCarrier() {
  return keyCollector_ ? dynamic_cast<IKeyCarrier*>(keyCollector_) : nullptr;
}

IItemIDProvider* TVirtualMixer::GetItemIDProvider() {
  // Made once the mixer belongs to a project: a device's first mixer is made before that. Under
  // the device's provider, so that the mixers of two devices are told apart: a mixer read with
  // its device waits for the device's provider, made when the device's read ends. A provider
  // without that parent would answer the references of every device.
  if (itemIDProvider_) return itemIDProvider_.get();
  IMPProject* project = GetProject();
  if (!project) return nullptr;
  IBaseDevice* device = GetDevice();
  IItemIDProviding* providing = device ? device->AsItemIDProviding() : nullptr;
  IItemIDProvider* parent = providing ? providing->GetItemIDProvider() : nullptr;
  // Returning here without storing anything keeps the question open for a later call. Only a mixer
  // with no device at all gets a provider without a parent.
  if (device && !parent) return nullptr;
  IBlockObject* self = this;
  itemIDProvider_ = std::make_unique<TItemIDProvider>(
      self, parent, project->AsIR(), &IDSchemeMixer, dynamic_cast<IIDSpace*>(self->GetParent()));
  return itemIDProvider_.get();
}

std::uint32_t TVirtualMixer::GetLogicProviderCount(std::uint8_t flag) {
  return flag ? 1 : VMIXER_LOGIC_SUBPROVIDERS;
}

// With the flag set the index is ignored. Otherwise the index is the sub-provider's offset, since
// the constructor sorted the list by it, and one out of range gives null.
ILogicProviderID* TVirtualMixer::GetLogicProvider(std::uint32_t index, std::uint8_t flag) {
  if (flag) return mainProvider_.get();
  if (index >= VMIXER_LOGIC_SUBPROVIDERS || index >= subProviderList_.size()) return nullptr;
  return subProviderList_[index];
}

// ---- tree

unsigned TVirtualMixer::GetTreeChildCount() {
  // The count and the positions in GetTreeChild must be changed together, as both depend on the
  // same device kind.
  IBaseDevice* device = GetDevice();
  return device && device->GetDeviceKind() == DEVKIND_NET ? 4 : 5;
}

IBlockObject* TVirtualMixer::GetTreeChild(unsigned index) {
  IBaseDevice* device = GetDevice();
  if (device && device->GetDeviceKind() == DEVKIND_NET) {
    switch (index) {
      case 0: return &consoleNets_;
      case 1: return &faderChs_;
      case 2: return &faders_;
      case 3: return keyCollector_;
      default: return nullptr;
    }
  }
  // For other device kinds, or without a device, positions 0 and 1 give null, so a caller walking
  // the count must accept null children.
  switch (index) {
    case 2: return &faderChs_;
    case 3: return &faders_;
    case 4: return keyCollector_;
    default: return nullptr;
  }
}

// ---- block description

void TVirtualMixer::DoIOObject(TBlockFilter* filter) {
  // The settings go through a pointer of their own, so that filter is still at hand for the child
  // lists once EndIO has closed the values.
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  values->DoIOValue(L"ObjectLabel", GetLabel());
  // A name that is not registered is skipped without an error.
  auto property = [&](const wchar_t* name) {
    if (IQRBProperty* found = GetProperty(name, false)) values->DoIOProperty(found);
  };
  property(L"TalkSource1");
  property(L"TalkSource2");
  values->DoIOUInt8(L"TalkAttenuation", &talkAttenuation_);
  property(L"TalkbackMemberID");
  values->DoIOUInt8(L"Options", &options_);
  property(L"MixerFctsProviderID");
  values->DoIOUInt8(L"Options2", &options2_);
  // One pass serves reading and writing, so both directions meet the settings in the same order.
  for (const wchar_t* name : {L"AuthLogic1", L"AuthLogic2", L"SnapshotGroup", L"ExtendChOn",
                              L"DimTime2", L"DimTime1", L"FaderSpeed", L"OffAirOffMovesFaderDown",
                              L"AutoMixOn", L"OffAirIgnoreFSOn", L"SharedChannels", L"AutoDim",
                              L"DefaultDimLevel", L"LowestDimLevel", L"ACCSelector",
                              L"DefaultPalette"})
    property(name);
  values->DoIOUInt32(L"Options4", &options4_);
  values->DoIOUInt32(L"OptionsPFL1", &optionsPFL1_);
  values->DoIOUInt32(L"OptionsPFL2", &optionsPFL2_);
  property(L"DefaultFaderViewType");
  property(L"TalkSource3");
  property(L"TalkSource4");
  values->DoIOUInt32(L"Options5", &options5_);
  EndIO(values);

  // Each list is left out when the filter skips named children; the numbers match those given in
  // the constructor.
  auto list = [&](const wchar_t* name, IBlockObject* child, std::uint32_t id) {
    if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
    filter->DoIONamedBO(name, &child, id);
  };
  list(L"&SnapshotOptions", &snapshotOptions_, 14);
  list(L"&Timers", &timers_, 2);
  list(L"&Defaults", &defaults_, 15);
  list(L"&SnapshotLogics", &snapshotLogics_, 16);
  list(L"&PGMRoutingRules", &pgmRules_, 17);
  list(L"&UserRestricts", &userRestrictions_, 18);
  list(L"&CombinedLogics", &combinedLogics_, 19);
  list(L"&AMXGroups", &automixGroups_, 26);

  // The repairs wait until the settings and lists are in. With the numbering below, a third mixer
  // read as 0 has place 2 and becomes 2, unless the list already has an element with that ID; the
  // first one, at place 0, stays 0.
  if (filter->GetDirection() == BF_DIR_READ) {
    // A read mixer is known by the number it was read with. A form that keeps no block IDs
    // reads every mixer as 0: mixers are numbered by their place, so a later one takes its own.
    // The other forms keep the number they read; an undo reads a mixer back alone, outside its
    // list's lock, which must not be taken under the mixer's.
    if (GetID() == 0 && filter->GetFilterType() == BF_TYPE_JSON)
      if (auto* list = dynamic_cast<IBOBaseVector*>(GetParent()))
        if (const int place = list->GetIndexOf(this); place > 0 && !list->GetByID(place))
          SetID(static_cast<std::uint32_t>(place), 0);
    // GetItemIDProvider gives null without a project, so the project is looked up first.
    if (!GetProject()) ResolveProject();
    // A mixer read with its device waits for the device's provider (AfterDeviceLoaded); one
    // read back alone (an undo) has its provider and gives its new groups theirs now.
    if (IItemIDProvider* provider = GetItemIDProvider()) {
      provider->MarkIDAssigned();
      AssignReadAutomixGroups();
    }
    // The read may have left the options empty, and element 0 has to exist for their bits.
    EnsureSnapshotOption();
    if (filter->IsFileVersionLower(kPluginParamVersion)) ConvertOldPluginDefaults();
  }
}

// Finishes what DoIOObject had to leave while the device had no provider yet, and allows default
// units to be made again.
void TVirtualMixer::AfterDeviceLoaded() {
  unitsReading_ = false;
  AssignReadAutomixGroups();
}

// Asking a group for its provider is what gets it made; marking the ID as assigned then keeps the
// number that was read. Elements without a provider are passed over.
void TVirtualMixer::AssignReadAutomixGroups() {
  for (std::uint32_t g = 0; g < automixGroups_.Size(); ++g)
    if (auto* group = dynamic_cast<IItemIDProviding*>(automixGroups_.GetByIndex(g)))
      if (IItemIDProvider* provider = group->GetItemIDProvider()) provider->MarkIDAssigned();
}

void TVirtualMixer::ConvertOldPluginDefaults() {
  IDSPParamConversion& conversion = GetDSPParamConversion();
  for (std::uint32_t i = 0; i < defaults_.Size(); ++i) {
    auto* plugin = dynamic_cast<IDSPPlugin*>(defaults_.GetByIndex(i));
    if (!plugin || plugin->GetPluginID() != kConvertedFunction) continue;
    const std::int32_t old = plugin->GetParm(kConvertedParam);
    // The converted value overwrites the old one in the same slot, so a second run over the same
    // plug-in would convert a value already converted.
    plugin->SetParm(kConvertedParam,
                    conversion.ConvertOldParam(kConvertedFunction, kConvertedParam, old), false);
  }
}

void TVirtualMixer::InitDefaultPalette() {
  IMPProject* project = GetProject();
  IItemRegister* items = project ? project->AsIR() : nullptr;
  if (!items) return;
  // The order is the preference: ID 1 is tried first, and ID 0 only when 1 is not found.
  for (const std::uint32_t id : {1u, 0u})
    if (IItemIDProvider* palette = items->FindProviderByTypeName(L"MP5_PALETTE2", &id)) {
      SetPropertyObject(L"DefaultPalette", palette->AsClass());
      return;
    }
}

// ---- label and texts

bool TVirtualMixer::SnapshotGroupFollowsLabel() {
  auto* group = GetPropertyObjectAs<TBVarString2>(L"SnapshotGroup");
  const std::wstring label = GetLabel()->GetText();
  const std::wstring text = group ? group->GetText() : std::wstring();
  // Only as many characters as the shorter text has are compared. With the label "MIXER 1", the
  // group "MIX" gives n = 3 and is found, and "MIXER 12" gives n = 7 and is found as "MIXER 1".
  // "Studio" gives n = 6 and is not found, so that group counts as named independently.
  const std::size_t n = label.size() < text.size() ? label.size() : text.size();
  if (n == 0) return true;
  return label.find(text.substr(0, n)) != std::wstring::npos;
}

bool TVirtualMixer::SetLabel(const std::wstring& text) {
  IUndoManager* undo = GetProjectUndoManager();
  // The state is saved before either text changes, and the entry is discarded below if neither
  // text turns out to be different.
  if (undo) undo->SaveObject(this, L"Set", L"Label", text);
  bool changed = false;
  // This test compares the group with the old label, so it has to run before the label is set. A
  // group that follows the label takes the whole new text; one named independently stays as it is.
  if (SnapshotGroupFollowsLabel())
    if (auto* group = GetPropertyObjectAs<TBVarString2>(L"SnapshotGroup"))
      changed = group->SetText(text);
  const bool changed2 = GetLabel()->SetText(text);
  if (!changed && !changed2 && undo) undo->DiscardSaved();
  return changed || changed2;
}

std::wstring TVirtualMixer::GetDescription(IQRBClass* context) {
  static const wchar_t* const kTalkSources[] = {L"TalkSource1", L"TalkSource2", L"TalkSource3",
                                                L"TalkSource4"};
  // The talk source is recognised by the identity of its value object. Without this check, a null
  // context would match a talk source that has no value object.
  if (context)
    for (std::size_t i = 0; i < std::size(kTalkSources); ++i)
      if (GetPropertyObject(kTalkSources[i], false) == context)
        return L"Mixing Functions.Talk Source " + std::to_wstring(i + 1);
  return GetName();
}

std::wstring TVirtualMixer::GetDescriptionText(bool withPath) {
  if (!withPath) return GetName();
  IBaseDevice* device = GetDevice();
  IMPObject* object = device ? device->AsMPO() : nullptr;
  // Without a device the path part is empty and the text starts with the dot.
  return (object ? object->GetDescriptionText() : std::wstring()) + L"." + GetName();
}

bool TVirtualMixer::GetSearchProperties(TObjectsList& list) {
  // The names go in as one comma-separated entry, not as one entry each.
  list.Add(TListObject(
      L"TalkSource1, TalkSource2, TalkSource3, TalkSource4, ExtendChOn, AuthLogic1, AuthLogic2"));
  return true;
}

bool TVirtualMixer::DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) {
  Qrbinfo_ns::OPM_SetTaskTextPos(GetName(), 1);
  // The mixer's own limits and restrictions are brought up to date before its children are
  // updated.
  InitLimitsAndRestrictions();
  HWInfoUpdateChilds(oldVersion, newVersion);
  return true;
}

}  // namespace Mpd_ns
