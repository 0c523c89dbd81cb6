/*
 * Keeps a chain of DSP functions for one source signal, together with the parameter words of each
 * function, and publishes the two signal ranges of the chain. Setting a function's "Type" runs a
 * callback that looks the type up in the DSP function table with the device's plug-in mask and
 * refills the parameter words from it. On the chain, the callbacks of "Stereo" and "Source" keep
 * the range formats and the source's sub-channel in step with the stereo flag. Most of this
 * therefore depends on values being set through the properties and not by writing the members.
 * Both classes stream their values group first and their named children after it.
 */
#include "QRBMPData/DSP/FixedProc.h"

#include <algorithm>
#include <iterator>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBMPData/Audio/AudioClassIDs.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/DeviceItemID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/ValuePresentation.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The input range first, then the output range; both stereo until "Stereo" is cleared.
TAudioIDCreationInfo kFixedProcRanges[] = {
    {FIXEDPROC_PROVIDER_TYPE, AUDIOFMT_STEREO, 2, false},
    {FIXEDPROC_PROVIDER_TYPE, AUDIOFMT_STEREO, 2, true},
};

constexpr std::uint8_t kFixedProcStereoBit = 0x80;
// Given to params_ in the constructor and to the "&Params" child in DoIOObject; the two uses must
// agree.
constexpr std::uint32_t kFixedProcParamsChildID = 2;
// The quality field of an EQ's first word.
constexpr std::uint32_t kFixedProcEQQualityShift = 15;
// Bits 15 to 19. Five bits hold 0 to 31, which is more than the 30 entries of the table below, so
// UpgradeEQQuality limits its index.
constexpr std::uint32_t kFixedProcEQQualityMask = 0x1Fu << kFixedProcEQQualityShift;
// The "Gain" field of the loudness AGC's first word.
constexpr std::uint32_t kFixedProcAGCGainShift = 16;
constexpr std::uint32_t kFixedProcAGCGainMask = 0x3Fu << kFixedProcAGCGainShift;

// Indexed by the old quality minus one. The largest entry, 28, still fits the five-bit field, so a
// converted value cannot spill into neighbouring bits.
const std::uint32_t kFixedProcEQQualityTable[30] = {28, 18, 15, 13, 12, 11, 11, 11, 10, 10,
                                                    9,  8,  8,  7,  7,  6,  6,  6,  5,  5,
                                                    5,  5,  4,  4,  4,  4,  4,  4,  3,  3};

// The stream order of the "Values" group; "SpecialInfo" is computed and not stored.
const wchar_t* const kFixedProcValueNames[] = {L"Label",        L"Source",       L"Stereo",
                                               L"Save",         L"MixerID",      L"SnapshotType",
                                               L"SnapshotNr"};

// A named type of the register; the plain 8-bit number where the register does not hold it.
ttyp FixedProcNamedType(const wchar_t* name, IBlockObject* owner, IQRBPropertyManager* manager) {
  TQRBClassBroker* broker = FindQRBClassBroker();
  if (broker && broker->FindTypeDef(name)) return ttyp(name, owner, manager);
  return ttyp(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
}

IFittingProcessor* FixedProcFitter(IMPObject* object) {
  IBaseDevice* device = object ? object->GetDevice() : nullptr;
  return device ? device->GetFittingProcessor() : nullptr;
}

}  // namespace

// Old 5 reads index 4 and gives 12; old 31 is held at index 29 and gives 3. Zero needs its own
// case because 0 - 1 wraps to the largest unsigned number, which would be limited to index 29 and
// give 3 instead of 28.
std::uint32_t UpgradeEQQuality(std::uint32_t oldQuality) {
  const std::uint32_t at = oldQuality == 0 ? 0 : std::min<std::uint32_t>(oldQuality - 1, 29);
  return kFixedProcEQQualityTable[at];
}

IQRBClass* CreateFixedProc(IBlockObject* parent, TQRBClassInfo*&) {
  // Goes by way of TMPObject because the class has several bases; the cast fixes which of them the
  // returned pointer stands for.
  return static_cast<TMPObject*>(new TFixedProc(parent));
}

IQRBClass* CreateFixedProcFct(IBlockObject* parent, TQRBClassInfo*&) {
  return new TFixedProcFct(parent);
}

// ---- function

TFixedProcFct::TFixedProcFct(IBlockObject* parent)
    : TMPObject(parent, 0, 0, 2), params_(this, kFixedProcParamsChildID, L"Param", 0) {
  SetClassInfo(&CLSID_TFixedProcFct);
  const tacc typeAccess(1, 1, TQRBChangeCallback{},
                        TQRBChangeCallback{&TFixedProcFct::AfterTypeChange, this});
  const ttyp u8(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  // The property is stored in type_ itself, eight bits from bit 0, so GetType() and the instance
  // count read the property's present value.
  TQRBPropertyInfoTypesEx d(L"Type", u8, tstor(&type_, 0, 8), typeAccess, PresDSPPlugin);
  AddProperty(d, PROP_GROUP_FIXED_NAME);
  type_ = 0;
}

// The properties are removed here, while type_, which "Type" uses as its storage, still exists.
TFixedProcFct::~TFixedProcFct() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

bool TFixedProcFct::GetSearchProperties(TObjectsList& list) {
  list.Add(TListObject(L"Type"));
  return true;
}

// Set through the property so that AfterTypeChange can refresh the parameter words; writing type_
// alone would leave those of the former type.
void TFixedProcFct::ResetType() { SetPropertyUInt8(L"Type", 0); }

// In a chain with types 10, 47, 10 the last function gets 1 and the other two get 0. A function
// whose parent is not an object vector gets 0.
std::uint32_t TFixedProcFct::GetInstanceIndex() {
  auto* chain = dynamic_cast<TMPObjectVec*>(GetParent());
  std::uint32_t n = 0;
  for (std::uint32_t i = 0; chain && i < chain->Size(); ++i) {
    auto* other = dynamic_cast<TFixedProcFct*>(chain->GetByIndex(i));
    if (other == this) break;
    if (other && other->type_ == type_) ++n;
  }
  return n;
}

// The void pointer is the this that the constructor registered, so it must be cast back to exactly
// TFixedProcFct.
void TFixedProcFct::AfterTypeChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                    TQRBPropertyData&, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  static_cast<TFixedProcFct*>(self)->ApplyTypeDefaults();
}

// Replaces all parameter words with the table's defaults for type_, so words edited before are
// lost. Without a device they stay as they were.
void TFixedProcFct::ApplyTypeDefaults() {
  IBaseDevice* device = GetDevice();
  // Outside a device there is no plug-in mask to look the defaults up with.
  if (!device) return;
  IFittingProcessor* fitter = device->GetFittingProcessor();
  // Zero covers both a device without a fitting processor and a processor that has not read its
  // mask yet; both take the constant below.
  std::uint32_t mask = fitter ? fitter->GetDSPPluginMask() : 0;
  // A device not fitted since it was made or read: the mask its fitting will read.
  if (mask == 0 && device->AsMPO())
    mask = static_cast<std::uint32_t>(device->AsMPO()->GetConst(L"RESOURCE.DSP_PLUGIN_MASK"));
  const Dspfunctions_ns::TDSPFunction* function =
      Dspfunctions_ns::DSPFunctionsInfo().FindFunction(type_, mask);
  // Cleared before the test for a missing function, so that a type unknown to the table ends with
  // no words and not with those of the former type.
  params_.Clear();
  if (!function) return;
  const std::uint32_t instance = GetInstanceIndex();
  for (std::int32_t w = 0; w < function->ParamWords; ++w) {
    const std::uint32_t word = function->GetParamWord(instance, static_cast<std::uint32_t>(w));
    params_.Insert(params_.Size(), &word);
  }
  if (type_ == FIXEDPROC_LOUDNESS_AGC_FUNCTION && device->GetDeviceKind() == DEVKIND_NET &&
      params_.Size() != 0) {
    auto* values = dynamic_cast<IQRBPropertyManager*>(device->AsMPO());
    // "LevelR128" is a signed byte, so the mask cuts off the sign extension: -23 becomes
    // 0xFFFFFFE9 and then 0x29. Without it, the upper bits would overwrite the word above the gain
    // field. A device without the property gives 0.
    const std::uint32_t level =
        values && values->HasProperty(L"LevelR128", false)
            ? static_cast<std::uint32_t>(values->GetPropertyInt8(L"LevelR128")) & 0x3F
            : 0;
    std::uint32_t word = params_.GetValueAt(0);
    word = (word & ~kFixedProcAGCGainMask) | (level << kFixedProcAGCGainShift);
    // The word is exchanged by deleting and inserting at index 0, which leaves the following words
    // at their positions.
    params_.Delete(0);
    params_.Insert(0, &word);
  }
}

// The type has to be read before the parameters: a change of "Type" refills params_ with defaults,
// which would otherwise replace the stored words.
void TFixedProcFct::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  if (IQRBProperty* type = GetProperty(L"Type", false)) values->DoIOProperty(type);
  EndIO(values);
  if (!(filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN)) {
    IBlockObject* params = &params_;
    filter->DoIONamedBO(L"&Params", &params, kFixedProcParamsChildID);
  }
  // Converts only while reading an older file, since newer ones already hold the present scale. A
  // second conversion would corrupt the value: old 5 becomes 12, and 12 taken as old would become
  // 8.
  if (filter->GetDirection() == BF_DIR_READ && type_ == FIXEDPROC_EQ_FUNCTION &&
      params_.Size() != 0 && filter->IsFileVersionLower(FIXEDPROC_EQ_QUALITY_VERSION)) {
    std::uint32_t word = params_.GetValueAt(0);
    const std::uint32_t quality = (word & kFixedProcEQQualityMask) >> kFixedProcEQQualityShift;
    // Only the quality bits change: a field of 5 (0x28000) becomes 12 (0x60000), and the other
    // bits of the word are kept.
    word = (word & ~kFixedProcEQQualityMask) |
           (UpgradeEQQuality(quality) << kFixedProcEQQualityShift);
    params_.Delete(0);
    params_.Insert(0, &word);
  }
}

// ---- chain

TFixedProc::TFixedProc(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 2, L"TFixedProc"),
      TSignalProvidingObject(this, nullptr, 0),
      fcts_(&CLSID_TFixedProcFct, this, FIXEDPROC_FCTS_CHILD_ID, L"Fct", 2) {
  SetClassInfo(&CLSID_TFixedProc);
  SetUniqueNamePrefix(L"FIXEDPROC");
  // This may yield null while the chain has no project; GetItemIDProvider tries again on later
  // calls.
  provider_ = MakeDeviceItemIDProvider(this, &IDSchemeFixedProc);
  IBlockObject* bo = this;
  IQRBPropertyManager* manager = this;
  const tacc stereoAccess(1, 1, TQRBChangeCallback{},
                          TQRBChangeCallback{&TFixedProc::AfterStereoChange, this});
  const tacc sourceAccess(1, 1, TQRBChangeCallback{},
                          TQRBChangeCallback{&TFixedProc::AfterSourceChange, this});
  // Has a getter and an empty setter, so the value is worked out at each read and nothing is kept
  // for it.
  const tacc special(
      TQRBGetter{[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
                   out = TQRBPropertyData(
                       static_cast<std::uint32_t>(static_cast<TFixedProc*>(self)->GetSpecialInfo()));
                   return true;
                 },
                 this},
      TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
  const ttyp flag1(VT_UI1, std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{1});
  const ttyp flag0(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{1});
  const ttyp u8(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  TQRBPropertyInfoTypesEx d[] = {
      {L"Label", &TypeObjectLabel, tstor(static_cast<IQRBClass*>(GetLabel())), &taccReadWrite,
       &tpresPlain},
      {L"Source", AudioIDPropertyType(this, L"Source", 255), tstorValue, sourceAccess,
       PresAudioID},
      {L"Stereo", flag1, tstor(&flags_, 7, 1), stereoAccess, &tpresPlain},
      {L"Save", flag0, tstor(&flags_, 6, 1), taccReadWrite, &tpresPlain},
      {L"MixerID", ttyp(L"MP5_MIXER", bo, manager), tstorValue, taccReadWrite, &tpresPlain},
      {L"SnapshotType", ttyp(L"MP5_SNAPTYPE_CH", bo, manager), tstorValue, taccReadWrite,
       &tpresPlain},
      {L"SnapshotNr", FixedProcNamedType(L"MP5_CHSNAPNR", bo, manager), tstorValue, taccReadWrite, &tpresPlain},
      {L"SpecialInfo", u8, tstorValue, special, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  // Written directly, so the chain starts with the stereo bit clear in spite of the type's default
  // of 1. InitAfterInsert then sets "Stereo" through the property.
  flags_ = 0;
}

// The properties go first because "Stereo" and "Save" are stored in bits of flags_ and the
// callbacks point to this object.
TFixedProc::~TFixedProc() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  provider_.reset();
}

// provider_ keeps ownership; callers get a plain pointer and must expect null.
IItemIDProvider* TFixedProc::GetItemIDProvider() {
  if (!provider_) provider_ = MakeDeviceItemIDProvider(this, &IDSchemeFixedProc);
  return provider_.get();
}

// Null when the property holds no audio ID, which the callers here test for.
IAudioID* TFixedProc::GetSource() { return dynamic_cast<IAudioID*>(GetPropertyObject(L"Source")); }

std::uint32_t TFixedProc::CountFctsOfType(std::uint8_t functionID) {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < fcts_.Size(); ++i) {
    auto* fct = dynamic_cast<TFixedProcFct*>(fcts_.GetByIndex(i));
    if (fct && fct->GetType() == functionID) ++count;
  }
  return count;
}

// A function that the table does not know for this device's mask counts as excluded, while a
// missing hardware database excludes nothing. Otherwise the function is excluded as soon as the
// chain holds one of the types listed under its "ExclFixedProc" key.
bool TFixedProc::IsFctExcluded(std::uint32_t functionID) {
  const auto mask = static_cast<std::uint32_t>(GetConst(L"RESOURCE.DSP_PLUGIN_MASK"));
  const Dspfunctions_ns::TDSPFunction* function =
      Dspfunctions_ns::DSPFunctionsInfo().FindFunction(functionID, mask);
  if (!function) return true;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database) return false;
  TObjectsList excluding;
  database->ListKeyTerms(L"ExclFixedProc" + function->SectionName, excluding, nullptr);
  for (std::uint32_t i = 0; i < excluding.Count(); ++i)
    if (CountFctsOfType(static_cast<std::uint8_t>(excluding.GetItem(i).GetValue())) != 0)
      return true;
  return false;
}

void TFixedProc::CreateProviders(bool stereo) {
  // A local copy takes the format, so the table shared by all chains stays unchanged.
  TAudioIDCreationInfo ranges[std::size(kFixedProcRanges)];
  for (std::size_t i = 0; i < std::size(kFixedProcRanges); ++i) {
    ranges[i] = kFixedProcRanges[i];
    ranges[i].SetFormat(stereo ? AUDIOFMT_STEREO : AUDIOFMT_MONO);
  }
  // The former ranges are dropped first; otherwise each rebuild would add another pair.
  GetProviderList()->ClearProviders();
  GetProviderList()->Create(ranges, static_cast<std::uint32_t>(std::size(ranges)), nullptr);
}

void TFixedProc::UpdateAudioIDs() { CreateProviders(IsStereo()); }

// Changes the format of the existing ranges in place, unlike UpdateAudioIDs, which clears and
// creates them anew.
void TFixedProc::AfterStereoChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                   TQRBPropertyData& newValue, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* proc = static_cast<TFixedProc*>(self);
  const bool stereo = newValue.ToUInt32() == 1;
  for (std::uint32_t i = 0; i < proc->GetAudioIDProviderCount(); ++i)
    if (IAudioIDProvider* range = proc->GetAudioIDProvider(i))
      range->SetFormat(stereo ? AUDIOFMT_STEREO : AUDIOFMT_MONO);
  IAudioID* source = proc->GetSource();
  if (!source) return;
  source->SetPreferredSubChannel(proc->IsStereo() ? 0 : 0xFF);
  // A stereo source that stood on its second signal while the chain was mono moves back to the
  // first. AfterSourceChange applies the same rule, so the order in which "Stereo" and "Source"
  // are set does not matter. Switching to mono leaves the sub-channel alone.
  if (stereo && source->GetFormat() == AUDIOFMT_STEREO && source->GetSubChannel() != 0)
    source->SetSubChannel(0);
}

// A stereo chain takes a stereo source as a whole, on the pair's first signal.
void TFixedProc::AfterSourceChange(void* self, IQRBProperty*, const TQRBPropertyData&,
                                   TQRBPropertyData&, int eventKind) {
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  auto* proc = static_cast<TFixedProc*>(self);
  IAudioID* source = proc->GetSource();
  // The test for a non-zero sub-channel also ends the matter should SetSubChannel report another
  // source change.
  if (proc->IsStereo() && source && source->GetFormat() == AUDIOFMT_STEREO &&
      source->GetSubChannel() != 0)
    source->SetSubChannel(0);
}

// Bit 0x01 marks a stereo chain whose source object, of provider type 7 or 9, stands at an index
// that leaves 3 when divided by the minimal OF count; with a count of 8 these are 3, 11, 19 and so
// on. Bit 0x02 means snapshot number 0, and 0x04 a number that cannot be used, so these two never
// appear together.
std::uint8_t TFixedProc::GetSpecialInfo() {
  std::uint8_t bits = 0;
  IAudioID* source = GetSource();
  if (IsStereo() && source &&
      (source->GetProviderType() == 7 || source->GetProviderType() == 9)) {
    IFittingProcessor* fitter = FixedProcFitter(this);
    const std::int32_t modulo = fitter ? fitter->GetMinOFCount() : 0;
    auto* providing = dynamic_cast<IBlockObject*>(source->GetProviderObject());
    // Without the fitting's minimal OF count there is nothing to divide by: the bit stays clear.
    if (modulo > 0 && providing && providing->GetIndexInParent() >= 0 &&
        providing->GetIndexInParent() % modulo == 3)
      bits |= 0x01;
  }
  const std::uint32_t number = GetPropertyUInt32(L"SnapshotNr");
  if (number == 0) {
    bits |= 0x02;
  } else {
    // The type's record on this device, found by the type's ID, says which numbers it takes.
    auto* type = dynamic_cast<ISnapshotType*>(GetReferencedObject(L"SnapshotType"));
    IBaseDevice* device = GetDevice();
    TMPObjectVec* positions = device ? device->GetSnapshotChannelPositions() : nullptr;
    auto* position =
        type && positions
            ? dynamic_cast<ISnapshotPosition*>(
                  positions->TBOBaseVector::GetByID(type->AsMPO()->AsBO()->GetID()))
            : nullptr;
    // Numbers count from 1 but IsAllowed takes a byte from 0, so 256 is passed as 255. The limit
    // must be tested before the cast, because 257 would wrap to 0 and be taken for the first
    // number. A missing type, device or position record sets the bit as well.
    if (!position || number > 256 || !position->IsAllowed(static_cast<std::uint8_t>(number - 1)))
      bits |= 0x04;
  }
  return bits;
}

std::wstring TFixedProc::GetDescription(int) {
  // The index counts from 0 and the text from 1, so the first chain reads "FP 1" followed by its
  // label.
  return Platform::FormatW(L"%s %d %s", GetTypeName().c_str(), GetIndexInParent() + 1,
                           GetLabel()->GetText().c_str());
}

bool TFixedProc::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TFixedProc*>(source);
  if (!other || other == this) return false;
  // A source is taken over only within the same device; a chain copied from another device keeps
  // the source it had.
  if (GetDevice() == other->GetDevice()) {
    auto* to = GetSource();
    auto* from = other->GetSource();
    if (to && from) to->AssignFrom(from);
  }
  // Set after the source and through the property, so that AfterStereoChange can adjust the
  // sub-channel of the source just copied. The mixer and snapshot properties are not carried over.
  SetPropertyUInt8(L"Stereo", other->IsStereo() ? 1 : 0);
  SetPropertyUInt8(L"Save", (other->flags_ & 0x40) ? 1 : 0);
  GetLabel()->Assign(other->GetLabel());
  fcts_.CopyFrom(&other->fcts_);
  return true;
}

bool TFixedProc::GetSearchProperties(TObjectsList& list) {
  list.Add(TListObject(L"Source"));
  return true;
}

// The order of the names and the child IDs form the stored layout, so changing either affects
// files already written. With the skip flag set, only the values group is streamed.
void TFixedProc::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  for (const wchar_t* name : kFixedProcValueNames)
    if (IQRBProperty* property = GetProperty(name, false)) values->DoIOProperty(property);
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* fcts = &fcts_;
  filter->DoIONamedBO(L"&Fcts", &fcts, FIXEDPROC_FCTS_CHILD_ID);
  IBlockObject* ranges = GetProviderList();
  filter->DoIONamedBO(L"&APIDs", &ranges, AUDIOID_PROVIDERS_CHILD_ID);
}

void TFixedProc::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  // True is passed because the stereo flag is still clear here, so UpdateAudioIDs would make mono
  // ranges. The ranges must exist before "Stereo" is set, as its callback formats the ones it
  // finds.
  CreateProviders(true);
  SetPropertyUInt8(L"Stereo", 1);
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
}

// Withdraws the ranges and gives up the ID before the base class acts, the reverse of
// InitAfterInsert, where the base class goes first.
void TFixedProc::BeforeDelete() {
  GetProviderList()->ClearProviders();
  if (IItemIDProvider* provider = GetItemIDProvider()) provider->ResetID();
  TMPXMLObject::BeforeDelete();
}

}  // namespace Mpd_ns
