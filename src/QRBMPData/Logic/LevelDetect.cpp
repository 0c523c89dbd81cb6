/*
 * Builds a level detector from two logic signals on one base block, a vector of audio sources
 * sized by the format, and one flag byte that packs format, mode and the OldStereo bit. The
 * constructor declares the properties over that storage, and static callbacks then refuse or
 * follow up changes to Format and Mode. UpdateMCSources is the meeting point: a format change, a
 * read, a copy and an insertion lead there, so that the source properties match the vector again.
 * Streaming handles the flag byte whole, not through the Format and Mode properties, and therefore
 * rebuilds the sources itself after a read.
 */
#include "QRBMPData/Logic/LevelDetect.h"

#include <iterator>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/ValuePresentation.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint8_t kLevelProviderType = 13;
constexpr std::uint8_t kCorrelationProviderType = 11;
// Shared by the constructor of the source vector and the named child in DoIOObject; the two must
// agree.
constexpr std::uint32_t kSourcesChildID = 2;
// The format whose item ID is 1 in the "Audio Format" schema.
constexpr std::uint8_t kFirstAudioFormat = 1;
constexpr std::uint8_t kNewReleaseTime = 70;
constexpr std::uint8_t kModeMask = 0x60;
constexpr std::uint8_t kFormatMask = 0x03;
const wchar_t* const kSourcesGroup = L"MC_SOURCES";
// The run-time group of the sources, rebuilt whenever the format changes.
constexpr std::uint16_t kSourcesGroupNumber = 3;
// Indexed by source number when there is more than one source: stereo takes the first two names,
// surround the first six. The list must not become shorter than the largest count in
// SourceCountOf.
const wchar_t* const kChannelNames[] = {L"Left",          L"Right",          L"Center",
                                        L"LFE",           L"Left Surround",  L"Right Surround",
                                        L"Left center",   L"Right center"};
// Stream order of the "Values" group; "OldStereo" carries the whole flag byte.
const wchar_t* const kValueFields[] = {L"Label", L"BaseLogicProviderID", L"OldSource", L"Level",
                                       L"OldStereo", L"Hold", L"Correlation", L"Attack", L"Release"};

// Upper case, as the property manager keeps names.
const wchar_t* const kDeclaredNames[] = {
    L"LABEL", L"BASELOGICPROVIDERID", L"LEVELPROVIDERID", L"CORRELDETECTPROVIDERID", L"OLDSOURCE",
    L"LEVEL", L"OLDSTEREO", L"FORMAT", L"MODE", L"HOLD", L"CORRELATION", L"ATTACK", L"RELEASE"};

// The mask keeps the index inside the table for any byte: 6 & 3 is 2 and gives six sources. The
// value 3 fits the two format bits too and yields no sources.
std::uint32_t SourceCountOf(std::uint8_t format) {
  static const std::uint32_t counts[] = {1, 2, 6, 0};
  return counts[format & 3];
}

// Climbs from the owner itself to the nearest project above it. Without a project the result is
// null, and the source vector is built with no registry.
TValueRegistry* SourceRegistry(IBlockObject* parent) {
  for (IBlockObject* at = parent; at; at = at->GetParent())
    if (auto* project = dynamic_cast<IMPProject*>(at)) return project->GetValueRegistry(2);
  return nullptr;
}

}  // namespace

IQRBClass* CreateLevelDetect(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TLevelDetect(parent));
}

TLevelDetect::TLevelDetect(IBlockObject* owner)
    : TMPXMLObject(owner, 0, 0, BO_OPT_UNIQUE_NAMING, L"TLevelDetect"),
      sources_(this, kSourcesChildID, L"MCSource", SourceRegistry(owner)) {
  SetClassInfo(&CLSID_TLevelDetect);
  // The database's definition is the editor's: where it names a value of its own, the
  // detector's declared property stands in its place.
  for (std::uint32_t i = GetPropertyCount(); i-- > 0;) {
    // Counting down keeps a removal from shifting the entries still to be visited.
    IQRBProperty* defined = GetPropertyAt(i);
    const std::wstring name = defined ? Platform::ToUpper(defined->GetName()) : L"";
    // Source properties are matched by prefix because their number follows the format, for example
    // MCSOURCE_0 to MCSOURCE_5 for surround.
    bool declared = name.rfind(L"MCSOURCE_", 0) == 0;
    for (const wchar_t* own : kDeclaredNames) declared = declared || name == own;
    if (declared) RemoveProperty(defined);
  }
  auto* self = static_cast<IMPObject*>(this);
  // The base block spans two addresses. The level signal takes offset 0 and the correlation signal
  // offset 1 from its reference, so the base must be built first.
  base_ = std::make_unique<TLogicProviderID>(self, kLevelProviderType, std::uint16_t{2},
                                             std::uint8_t{0}, nullptr);
  level_ = std::make_unique<TLogicProviderID>(self, kLevelProviderType, base_->GetBaseRef(),
                                              std::uint16_t{0});
  correlation_ = std::make_unique<TLogicProviderID>(self, kCorrelationProviderType,
                                                    base_->GetBaseRef(), std::uint16_t{1});
  provider_ = MakeDeviceItemIDProvider(this, &IDSchemeLevelDetect);
  SetUniqueNamePrefix(L"LV");

  IBlockObject* bo = this;
  IQRBPropertyManager* manager = this;
  static const tacc readOnly(1, 0);
  // These two carry this object as callback context, so unlike readOnly they cannot be static and
  // shared between detectors.
  const tacc formatAccess(1, 1, TQRBChangeCallback{&TLevelDetect::BeforeFormatChange, this},
                          TQRBChangeCallback{&TLevelDetect::AfterFormatChange, this});
  const tacc modeAccess(1, 1, TQRBChangeCallback{},
                        TQRBChangeCallback{&TLevelDetect::AfterModeChange, this});
  const ttyp providerType(&CLSID_TLogicProviderID, TQRBVarParam());
  const ttyp u8(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  const ttyp u16(VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{65535});
  const ttyp u32(VT_UI4, std::uint32_t{0}, std::uint32_t{0}, std::uint32_t{0xFFFFFFFFu});
  const ttyp i8(VT_I1, std::int8_t{0}, std::int8_t{-128}, std::int8_t{127});
  // Three properties share flags_: Format has bits 0-1, Mode bits 5-6 and OldStereo bit 7, in step
  // with GetFormat and GetMode. A byte of 0x42 thus reads as mode 2 and format 2, surround in
  // loudness mode. The table also takes raw pointers to the three blocks, which must exist by now.
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"BaseLogicProviderID", providerType, tstor(static_cast<IQRBClass*>(base_.get())),
       readOnly, &tpresPlain},
      {L"LevelProviderID", providerType, tstor(static_cast<IQRBClass*>(level_.get())), readOnly,
       &tpresPlain},
      {L"CorrelDetectProviderID", providerType,
       tstor(static_cast<IQRBClass*>(correlation_.get())), readOnly, &tpresPlain},
      {L"OldSource", u32, tstorValue, taccReadWrite, &tpresPlain},
      {L"Level", u8, tstorValue, taccReadWrite, PresLevel},
      {L"OldStereo", u8, tstor(&flags_, 7, 1), taccReadWrite, &tpresPlain},
      {L"Format", ttyp(L"MP5_LV_FORMAT", bo, manager), tstor(&flags_, 0, 2), formatAccess,
       &tpresPlain},
      {L"Mode", ttyp(L"MP5_LV_MODE", bo, manager), tstor(&flags_, 5, 2), modeAccess,
       &tpresPlain},
      {L"Hold", u16, tstorValue, taccReadWrite, PresSeconds01},
      {L"Correlation", i8, tstorValue, taccReadWrite, PresTenths},
      {L"Attack", u8, tstorValue, taccReadWrite, PresMilliseconds},
      {L"Release", u8, tstorValue, taccReadWrite, PresSeconds001},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // Set directly and not through a property, so the cached values are refreshed afterwards.
  flags_ = 0;
  RefreshCachedValues();
}

TLevelDetect::~TLevelDetect() {
  // The run-time properties point into the sources and blocks, which go after them.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  // Both signals were built on the base block's reference, so they are released before it.
  correlation_.reset();
  level_.reset();
  base_.reset();
  provider_.reset();
}

IItemIDProvider* TLevelDetect::GetItemIDProvider() {
  // The constructor's attempt may have given null, as when the detector had no project yet; a
  // later call tries again.
  if (!provider_) provider_ = MakeDeviceItemIDProvider(this, &IDSchemeLevelDetect);
  return provider_.get();
}

ILogicProviderID* TLevelDetect::GetLevelBlock() { return level_.get(); }
ILogicProviderID* TLevelDetect::GetCorrelationBlock() { return correlation_.get(); }

ILogicProviderID* TLevelDetect::GetLogicProvider(std::uint32_t index, std::uint8_t base) {
  // A set base flag wins over the index, matching the count of 1 that GetLogicProviderCount
  // reports for it.
  if (base) return base_.get();
  if (index == 0) return level_.get();
  if (index == 1) return correlation_.get();
  return nullptr;
}

// Brings vector, labels and properties in line with the format held in flags_. It may be called
// repeatedly: the group is dropped and built anew each time, so no property is added twice.
void TLevelDetect::UpdateMCSources() {
  const std::uint32_t count = SourceCountOf(GetFormat());
  sources_.Resize(count, nullptr);
  for (std::uint32_t i = 0; i < count; ++i) {
    TAudioID* source = sources_.At(i);
    source->SetIDLabel(count == 1 ? L"Mono Source" : kChannelNames[i]);
    // The source's position doubles as its preferred sub-channel: in stereo, Left gets 0 and Right
    // gets 1.
    source->SetPreferredSubChannel(static_cast<std::uint8_t>(i));
  }
  RemoveGroup(kSourcesGroup);
  SetGroupNumber(kSourcesGroup, kSourcesGroupNumber);
  const ttyp sourceType(&CLSID_TAudioID, TQRBVarParam());
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::wstring name = Platform::FormatW(L"MCSOURCE_%d", static_cast<int>(i));
    // The property is bound to the address of the vector's element, so it has to be made again
    // whenever the vector is resized.
    TQRBPropertyInfoTypesEx d(name.c_str(), sourceType,
                              tstor(static_cast<IQRBClass*>(sources_.At(i))), taccReadWrite,
                              PresAudioID);
    AddProperty(d, kSourcesGroup);
  }
}

// Refuses a format by putting the old value into newValue, which the caller passes by reference.
// Asking for format 2 in mode 0 thus leaves the format as it was, while mono and stereo pass in
// any mode.
void TLevelDetect::BeforeFormatChange(void* self, IQRBProperty*, const TQRBPropertyData& oldValue,
                                      TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_BEFORE_CHANGE) return;
  auto* detect = static_cast<TLevelDetect*>(self);
  // Surround is measured only as loudness: the old format stays.
  if (newValue.ToUInt32() > LEVELDETECT_FORMAT_STEREO &&
      detect->GetMode() != LEVELDETECT_MODE_LOUDNESS)
    newValue = oldValue;
}

void TLevelDetect::AfterFormatChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                     TQRBPropertyData&, int eventKind) {
  // Waits for the after event because UpdateMCSources reads the format from flags_, which must
  // already hold the new value.
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  static_cast<TLevelDetect*>(self)->UpdateMCSources();
}

void TLevelDetect::AfterModeChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                   TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* detect = static_cast<TLevelDetect*>(self);
  // On entering loudness, Correlation is taken from the device's LevelR128 value, provided the
  // device is of the net kind and has that property. Otherwise Correlation keeps its value.
  if (newValue.ToUInt32() == LEVELDETECT_MODE_LOUDNESS) {
    IBaseDevice* device = detect->GetDevice();
    auto* values = device ? dynamic_cast<IQRBPropertyManager*>(device->AsMPO()) : nullptr;
    if (values && device->GetDeviceKind() == DEVKIND_NET && values->HasProperty(L"LevelR128", false))
      detect->SetPropertyInt8(L"Correlation", values->GetPropertyInt8(L"LevelR128"));
  } else {
    // Leaving loudness clears Correlation and turns any format but mono into format 1, so surround
    // (2) falls back to stereo. That assignment runs the format callbacks in turn, which accept 1
    // in any mode and rebuild the sources.
    detect->SetPropertyInt8(L"Correlation", 0);
    if (detect->GetFormat() != LEVELDETECT_FORMAT_MONO)
      detect->SetPropertyUInt32(L"Format", kFirstAudioFormat);
  }
  if (IItemIDProvider* provider = detect->GetItemIDProvider()) provider->ValidateReferences();
}

// Writes or reads the value fields as one section, then the sources as a named child. Format and
// Mode have no field of their own, since the OldStereo field carries them.
void TLevelDetect::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : kValueFields) {
    IQRBProperty* property = GetProperty(name, false);
    if (!property) continue;
    // The property covers bit 7 alone; going through it would lose the format and mode bits.
    if (std::wstring(name) == L"OldStereo") values->DoIOUInt8(name, &flags_);
    else values->DoIOProperty(property);
  }
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* sources = &sources_;
    filter->DoIONamedBO(L"&MCSources", &sources, kSourcesChildID);
  }
  if (filter->GetDirection() == BF_DIR_READ) {
    // The flag byte was filled directly, so the caches are stale and no format callback has sized
    // the sources.
    RefreshCachedValues();
    UpdateMCSources();
  }
}

std::wstring TLevelDetect::GetDescriptionOf(ILogicProviderID* block) {
  // A null or foreign block is described as the level signal. At list index 2 with the label
  // "Door" the texts are "LV 3 Door" and "LC 3 Door".
  const bool correlation = block && block == correlation_.get();
  std::wstring text = Platform::FormatW(L"%s %d", correlation ? L"LC" : L"LV",
                                        GetIndexInParent() + 1);
  const std::wstring label = GetLabel()->GetText();
  if (!label.empty()) text += Platform::FormatW(L" %s", label.c_str());
  return text;
}

std::wstring TLevelDetect::GetDescription(int) { return GetDescriptionOf(level_.get()); }

bool TLevelDetect::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TLevelDetect*>(source);
  // Another type, or the detector itself, is refused before anything is changed.
  if (!other || other == this) return false;
  GetLabel()->Assign(other->GetLabel());
  // Mode first: a surround format is taken only in the loudness mode.
  SetPropertyUInt32(L"Mode", other->GetMode());
  SetPropertyUInt32(L"Format", other->GetFormat());
  SetPropertyUInt8(L"Level", other->GetPropertyUInt8(L"Level"));
  SetPropertyUInt16(L"Hold", other->GetPropertyUInt16(L"Hold"));
  // Has to follow Mode, whose callback may overwrite Correlation with 0 or with the device's
  // value.
  SetPropertyInt8(L"Correlation", other->GetPropertyInt8(L"Correlation"));
  SetPropertyUInt8(L"Attack", other->GetPropertyUInt8(L"Attack"));
  SetPropertyUInt8(L"Release", other->GetPropertyUInt8(L"Release"));
  // Equal sizes are needed before the loop, which uses one index for both vectors.
  sources_.Resize(other->sources_.Size(), nullptr);
  // A source names a signal of its own device: between devices the own sources stay.
  if (GetDevice() == other->GetDevice())
    for (std::uint32_t i = 0; i < sources_.Size(); ++i)
      sources_.At(i)->AssignFrom(static_cast<IAudioID*>(other->sources_.At(i)));
  // Sets labels and sub-channels again by position and binds the properties to the elements as
  // they are now.
  UpdateMCSources();
  return true;
}

bool TLevelDetect::GetSearchProperties(TObjectsList& list) {
  for (const wchar_t* name : {L"Label", L"Level", L"Format", L"EBUMeter", L"Hold", L"Correlation",
                              L"Attack", L"Release"})
    list.Add(TListObject(name));
  return true;
}

void TLevelDetect::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  // The number is skipped when there is no provider, as for a detector outside a project.
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
  SetPropertyUInt32(L"Format", kFirstAudioFormat);
  SetPropertyUInt8(L"Release", kNewReleaseTime);
  // Called explicitly so that the sources are set up even if the Format assignment raised no
  // change event.
  UpdateMCSources();
}

void TLevelDetect::BeforeDelete() {
  // References to both signals are cleared while the blocks still exist, and the item ID is given
  // back before the base class does its part.
  level_->RemoveLogicIDs();
  correlation_->RemoveLogicIDs();
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->ResetID();
  TMPXMLObject::BeforeDelete();
}

}  // namespace Mpd_ns
