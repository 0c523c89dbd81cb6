/*
 * Decides, one candidate at a time, whether an ID property of the context object may hold it,
 * judging by number, owning device, mixer or a list from the hardware database. An Include call
 * typically lets through the entry that IsBase recognises, then casts context and candidate to the
 * interfaces its rule needs. SameDevice and SameMixer carry the ownership rules that many filters
 * share. Rules based on a named list go through TNamedValueList, which fills itself from the
 * installed loader and keeps the values until Reset. MPObjectFilters returns one shared set of
 * filter objects, so a cached list serves all its callers.
 */
#include "QRBMPData/Project/MPObjectFilters.h"

#include "QRBMPData/Project/MPObjectFilterHelpers.h"

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/IQRBApp.h"

namespace Mpd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IItemIDProvider;
using Bo_ns::IQRBClass;
using Bo_ns::TObjectIDResult;
using Bo_ns::TObjectIDSchema;

using namespace object_filters;


// The first call, and the first after Reset, asks the loader for the values; later calls only
// search the set. loaded_ is set even when there is no loader or it delivers nothing, so an empty
// list rejects every value and is not asked for again until Reset.
bool TNamedValueList::Contains(std::uint32_t value) {
  if (!loaded_) {
    // Reset only clears the flag, so the values of the earlier load are still here and would mix
    // with the new ones.
    values_.clear();
    if (Loader()) Loader()(name_, values_);
    loaded_ = true;
  }
  return values_.count(value) != 0;
}

// Exchanges the loader for all lists at once, since Loader() is shared. The answer lets a caller
// put the earlier loader back afterwards.
TNamedListLoader SetNamedListLoader(TNamedListLoader loader) {
  TNamedListLoader before = Loader();
  Loader() = loader ? loader : &LoadFromDatabase;
  return before;
}

// Two objects without a device do not count as being on the same one: both devices must exist, and
// they are compared by identity, not by number.
bool SameDevice(IQRBClass* context, IBlockObject* candidate) {
  IBaseDevice* a = DeviceOf(As<IMPObject>(context));
  IBaseDevice* b = DeviceOf(As<IMPObject>(candidate));
  return a && b && a == b;
}

// Compares the two sides in four pairings of mixer and child, because each may be found as a mixer
// or as an object that carries a mixer number. For example, a context child with number 2 matches
// a candidate child with number 2 and also the mixer numbered 2 on the same device.
bool SameMixer(IQRBClass* context, IBlockObject* candidate) {
  // The device test has to come first: the tests below accept equal mixer numbers, which say
  // nothing about the device they belong to.
  if (!SameDevice(context, candidate)) return false;
  MixerSide c = FindMixerSide(AsBlock(context));
  MixerSide v = FindMixerSide(candidate);
  if (c.child && v.child && c.child->GetMixerNumber() == v.child->GetMixerNumber())
    return true;
  if (c.mixer && c.mixer == v.mixer) return true;
  if (v.mixer && c.child && v.mixer->GetMixerNumber() == c.child->GetMixerNumber())
    return true;
  return c.mixer && v.child && c.mixer->GetMixerNumber() == v.child->GetMixerNumber();
}

// ---- devices and buses

bool TDeviceObjFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                               TObjectIDSchema* schema, TObjectIDResult*) {
  // The entry that IsBase recognises needs no device, so it is accepted before the devices are
  // compared.
  return IsBase(context, candidate, schema) || SameDevice(context, Object(candidate));
}
std::wstring TDeviceObjFilter::GetDescription() {
  return L"Filtering objects of different devices.";
}

bool TMixerObjFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                              TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  std::uint32_t function = 0;
  // The key function alone decides on value 250: function 2310 passes, another function or none
  // fails. The return comes before SameMixer, so the candidate needs no mixer for this value.
  if (Value(candidate) == 250) return KeyFunctionID(context, function) && function == 2310;
  return SameMixer(context, Object(candidate));
}
std::wstring TMixerObjFilter::GetDescription() { return L"Filtering objects of different mixers."; }

bool TMixerSelect::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema* schema,
                           TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  if (Value(candidate) == 250) {
    std::uint32_t function = 0;
    // If the context has a key function, that function decides; only without one does the TFT
    // control type count, where 31 passes.
    if (KeyFunctionID(context, function)) return function == 2310;
    auto* control = As<ITFTControl>(context);
    return control && control->GetControlType() == 31;
  }
  // Only the device is compared, so the mixers of the whole device can be chosen, not just the one
  // the context belongs to.
  return SameDevice(context, Object(candidate));
}
std::wstring TMixerSelect::GetDescription() { return L"Filtering mixer IDs"; }

namespace {

// Gives the capability filters the candidate as a device, or null when it is no device or its kind
// is 4, which they answer with false. The clone draft and global label filters cast for themselves
// and do not apply this exclusion.
IBaseDevice* CandidateDevice(IItemIDProvider* candidate) {
  auto* device = As<IBaseDevice>(Object(candidate));
  return device && device->GetDeviceKind() != 4 ? device : nullptr;
}

}  // namespace

bool TDevicesTalkMatrixCapable::Include(IQRBClass* context, IItemIDProvider* candidate,
                                        TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  IBaseDevice* device = CandidateDevice(candidate);
  return device && device->AllowsTalkbackMatrix();
}
std::wstring TDevicesTalkMatrixCapable::GetDescription() {
  return L"Filtering devices which are capable to act as Talkback Matrix Controller.";
}

bool TDevicesGlobalResMasterCapable::Include(IQRBClass* context, IItemIDProvider* candidate,
                                             TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  IBaseDevice* device = CandidateDevice(candidate);
  return device && device->AllowsResource();
}
std::wstring TDevicesGlobalResMasterCapable::GetDescription() {
  return L"Filtering devices which are capable to act as Global resource controller.";
}

bool TDevicesGlobalLabelEmberSrc::Include(IQRBClass* context, IItemIDProvider* candidate,
                                          TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  IBaseDevice* device = CandidateDevice(candidate);
  // A single unit of type 7999 is enough for the device to qualify.
  return device && device->CountUnitsOfType(7999, VMIXER_NONE) > 0;
}
std::wstring TDevicesGlobalLabelEmberSrc::GetDescription() {
  return L"Filtering devices which are capable to act as controller for Global labels with "
         L"Ember-source.";
}

bool TDevicesCloneDraftCapable::Include(IQRBClass* context, IItemIDProvider* candidate,
                                        TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  auto* device = As<IBaseDevice>(Object(candidate));
  return device && device->GetDeviceKind() == DEVKIND_NET;
}
std::wstring TDevicesCloneDraftCapable::GetDescription() {
  return L"Filtering devices which are capable to act as Clone Draft.";
}

bool TDevicesGlobalLabelCapable::Include(IQRBClass* context, IItemIDProvider* candidate,
                                         TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  auto* device = As<IBaseDevice>(Object(candidate));
  // The limit is read through AsMPO(), so a device that gives none cannot be judged and is
  // rejected.
  if (!device || !device->AsMPO()) return false;
  std::int32_t limit =
      device->AsMPO()->GetConst(L"Resource.MAX_DEVICE_GLOBAL_LABELS", nullptr, 0, 0);
  // The test for a positive limit must come before the cast: a limit of -1 would become 4294967295
  // and admit nearly any count. With a limit of 2, a device with one label passes and one with two
  // does not.
  return limit > 0 && device->CountGlobalLabels() < static_cast<std::uint32_t>(limit);
}
std::wstring TDevicesGlobalLabelCapable::GetDescription() {
  return L"Filtering devices which are capable to act as Clone Draft.";
}

// Finds the ID of the global resource the context stands for, then accepts a candidate whose
// nearest global resource, searched from the candidate itself upwards, has that ID.
bool TFilterSubscriberOwner::Include(IQRBClass* context, IItemIDProvider* candidate,
                                     TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  std::uint32_t owner = 0;
  // "GlobalResID" wins where it can be read; the context's own ID is used only when it cannot and
  // the context is itself a global resource. A property that reads 0 therefore ends in rejection
  // even on a global resource.
  if (!ReadNumber(context, L"GlobalResID", owner) && As<IGlobalResource>(context))
    owner = AsBlock(context) ? AsBlock(context)->GetID() : 0;
  if (owner == 0) return false;
  // A subscriber belongs to the global resource above it.
  IBlockObject* object = Object(candidate);
  // The depth limit ends the walk even if the parent links form a loop. The first global resource
  // met decides, so a match further up is not looked for.
  for (int depth = 0; object && depth < Bo_ns::BF_MAX_DEPTH; ++depth, object = object->GetParent())
    if (As<IGlobalResource>(object)) return object->GetID() == owner;
  return false;
}
std::wstring TFilterSubscriberOwner::GetDescription() {
  return L"Filtering global resource subscribers.";
}

namespace {

// The sum bus of the context with its device; false when the context is none.
bool BusContext(IQRBClass* context, ISumBus*& bus, IBaseDevice*& device) {
  // Both outputs are written even when the answer is false, and either may then be null, so
  // callers can leave them uninitialised but may use them only after true.
  bus = As<ISumBus>(context);
  device = DeviceOf(As<IMPObject>(context));
  return bus && device;
}

}  // namespace

bool TBusSignalTypesAllowed::Include(IQRBClass* context, IItemIDProvider* candidate,
                                     TObjectIDSchema*, TObjectIDResult*) {
  ISumBus* bus;
  IBaseDevice* device;
  if (!BusContext(context, bus, device)) return false;
  std::uint32_t current = 0;
  // The type the bus already has passes without asking the device, so an existing value stays in
  // the list even where the device would not allow it.
  if (ReadNumber(context, L"SignalType", current) && current == Value(candidate)) return true;
  return device->IsBusTypeAllowed(Value(candidate));
}
std::wstring TBusSignalTypesAllowed::GetDescription() {
  return L"Filtering bus signal types for those of being allowed for the device and the bus type.";
}

bool TFilterBusType::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                             TObjectIDResult*) {
  auto* bus = As<ISumBus>(context);
  std::uint32_t v = Value(candidate);
  if (!bus || v == 99) return false;
  // Both sides are reduced to "is 3" or "is not 3": a bus of type 3 takes only value 3, while a
  // bus of type 0 takes 1 or 2 as well as 0. Value 99 was refused above for both.
  return (bus->GetBusType() == 3) == (v == 3);
}
std::wstring TFilterBusType::GetDescription() {
  return L"Filtering buses where Object and reference are both of CF or both of (AUX or PGM or "
         L"PFL)";
}

// Numbers start at 0, so a limit of 8 admits 0 to 7. For a sum bus the bus type chooses the
// constant that holds the limit; keys, TFT controls and the encoder function set use the one for
// bus types 0 and 1, and other contexts get nothing.
bool TFilterBusNr::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                           TObjectIDResult*) {
  auto* object = As<IMPObject>(context);
  const wchar_t* limitName = nullptr;
  if (auto* bus = As<ISumBus>(context)) {
    switch (bus->GetBusType()) {
      case 0:
      case 1: limitName = L"RESOURCE.MAX_BUSES"; break;
      case 2: limitName = L"RESOURCE.MAX_PFL_BUSES"; break;
      case 3: limitName = L"RESOURCE.MAX_CLEANFEEDS"; break;
      default: return false;
    }
  } else {
    auto* xml = As<TMPXMLObject>(context);
    bool encoderSet = xml && xml->GetClassDefName(false) == L"CLASS_MP5_ENCFCTNSET";
    if (!As<IKey>(context) && !As<ITFTControl>(context) && !encoderSet) return false;
    limitName = L"RESOURCE.MAX_BUSES";
  }
  std::int32_t limit = DeviceConst(object, limitName);
  // The mark for a missing value is tested by itself, so the rule does not depend on its sign
  // after conversion. The test for a positive limit also keeps the cast below from turning a
  // negative limit into a huge one.
  if (limit == static_cast<std::int32_t>(kNoValue) || limit <= 0) return false;
  return Value(candidate) < static_cast<std::uint32_t>(limit);
}
std::wstring TFilterBusNr::GetDescription() { return L"Filtering for valid bus numbers."; }

bool TFilterBusFormat::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                               TObjectIDResult*) {
  ISumBus* bus;
  IBaseDevice* device;
  return BusContext(context, bus, device) &&
         device->IsBusFormatAllowed(Value(candidate), bus->GetBusType());
}
std::wstring TFilterBusFormat::GetDescription() { return L"Filtering bus format types."; }

// Tries stereo, mono and 5.1 surround in this order and takes the first that the device allows for
// this type of bus, so the order of the loop is the preference. A reference whose owner is no sum
// bus on a device gets the default of the base class.
std::uint32_t TFilterBusFormat::GetDefault(Bo_ns::IItemIDRefBase* reference) {
  auto* value = As<Bo_ns::TItemIDRefBase>(reference);
  ISumBus* bus;
  IBaseDevice* device;
  if (value && BusContext(value->GetOwnerClass(), bus, device)) {
    const std::int32_t type = bus->GetBusType();
    const auto busType = static_cast<std::uint8_t>(type);
    // busType is already narrowed to eight bits, so the range is checked on the full value: 259
    // would otherwise pass as type 3.
    if (type >= 0 && type <= 3) {
      for (std::uint32_t format : {AUDIOFMT_STEREO, AUDIOFMT_MONO, AUDIOFMT_SURROUND51})
        if (device->IsBusFormatAllowed(format, busType)) return format;
    }
  }
  // Also reached by a bus for which the device allows none of the three formats.
  return TObjectIDFilter::GetDefault(reference);
}

bool TFilterVCAAll::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                            TObjectIDResult*) {
  // Only 255 is restricted. It passes for a context without a key function and for function 8973,
  // and fails for any other function.
  if (Value(candidate) != 255) return true;
  std::uint32_t function = 0;
  return !KeyFunctionID(context, function) || function == 8973;
}
std::wstring TFilterVCAAll::GetDescription() { return L"Filtering VCA All"; }

bool TAMXGroupFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                              TObjectIDSchema* schema, TObjectIDResult*) {
  // The entry that IsBase recognises is refused here, the reverse of TMixerObjFilter.
  if (IsBase(context, candidate, schema)) return false;
  // A key bound to the mixer its "MixerID" names takes that mixer's groups, whichever mixer
  // holds the key.
  auto* values = As<Bo_ns::IQRBPropertyManager>(context);
  // HasProperty is asked first, so a context without "AMXGROUP" falls through to the same-mixer
  // rule, as does one whose reference has no parent provider.
  auto* group = values && values->HasProperty(L"AMXGROUP", false)
                    ? As<Bo_ns::IItemIDRefBase>(values->GetPropertyObject(L"AMXGROUP"))
                    : nullptr;
  // Once a parent provider is found the answer is final: the candidate must come from that very
  // provider object.
  if (IItemIDProvider* mixer = group ? group->GetParentProvider() : nullptr)
    return candidate && candidate->GetParentProvider() == mixer;
  return SameMixer(context, Object(candidate));
}
std::wstring TAMXGroupFilter::GetDescription() { return L"Filtering Automix Groups"; }

// ---- fader channels, logic and DSP

bool TFaderChsOfDevice::Include(IQRBClass* context, IItemIDProvider* candidate,
                                TObjectIDSchema* schema, TObjectIDResult*) {
  return IsBase(context, candidate, schema) || SameDevice(context, Object(candidate));
}
std::wstring TFaderChsOfDevice::GetDescription() {
  return L"Filtering fader channels for those of being member of the same device as the context "
         L"object.";
}

bool TFaderChsOfMixer::Include(IQRBClass* context, IItemIDProvider* candidate,
                               TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  auto* channel = As<IFaderCh>(Object(candidate));
  MixerSide side = FindMixerSide(AsBlock(context));
  // The context has to offer a child side with a mixer number; a context for which only the mixer
  // side is found gets no channels.
  return channel && side.child && side.child->GetMixerNumber() == channel->GetMixerNumber();
}
std::wstring TFaderChsOfMixer::GetDescription() {
  return L"Filtering fader channels for those of being member of the same mixer as the context "
         L"object.";
}

bool TFaderChsCFCapable::Include(IQRBClass* context, IItemIDProvider* candidate,
                                 TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  IBlockObject* object = Object(candidate);
  auto* bus = As<ISumBus>(context);
  if (!As<IFaderCh>(object) || !bus) return false;
  std::uint32_t source = 0;
  // The source already chosen passes before the tests for mixer and use, so a bus keeps its own
  // channel in the list even if that channel counts as being in use.
  if (ReadNumber(context, L"CFSource", source) && source == Value(candidate)) return true;
  return SameMixer(context, object) && !bus->UsesChannelAsCleanFeed(object);
}
std::wstring TFaderChsCFCapable::GetDescription() {
  return L"Filtering fader channels for those of being capable to act as cleanfeed.";
}

bool TFaderSelect::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                           TObjectIDResult* result) {
  // Values from 252 up never pass, whatever device they come with. They and the faders of other
  // devices go on to OldProjectStatus, which receives the result before the rejection.
  if (Value(candidate) < 252 && SameDevice(context, Object(candidate))) return true;
  OldProjectStatus(context, result);
  return false;
}
std::wstring TFaderSelect::GetDescription() {
  return L"Filtering PFader Values for those of specifiing a real PFader";
}

// Restricts keys and TFT controls only; other contexts accept everything. Value 0 needs at least
// one fader on the device and value 2 at least one fader channel, while 1 and values above 2 need
// nothing.
bool TFilterActOn::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                           TObjectIDResult* result) {
  if (!As<IKey>(context) && !As<ITFTControl>(context)) return true;
  std::uint32_t v = Value(candidate);
  if (v == 1 || v > 2) return true;
  IBaseDevice* device = DeviceOf(As<IMPObject>(context));
  IAudio* audio = device ? device->GetAudio() : nullptr;
  // After the tests above v can only be 0 or 2, so anything but 0 means fader channels here. A
  // context without device or audio part leaves vector null and is rejected like an empty vector.
  Bo_ns::IBOBaseVector* vector =
      audio ? (v == 0 ? audio->GetFaders() : audio->GetFaderChannels()) : nullptr;
  if (vector && vector->Size() > 0) return true;
  OldProjectStatus(context, result);
  return false;
}
std::wstring TFilterActOn::GetDescription() {
  return L"Filtering ActOn options (Keys/TFT elements)";
}

bool TLevelDetectFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                                 TObjectIDSchema* schema, TObjectIDResult*) {
  return IsBase(context, candidate, schema) || SameDevice(context, Object(candidate));
}
std::wstring TLevelDetectFilter::GetDescription() {
  return L"Filtering level detects for those of NOT being of type loudness.";
}

bool TLoudnessFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                              TObjectIDSchema* schema, TObjectIDResult*) {
  return IsBase(context, candidate, schema) || SameDevice(context, Object(candidate));
}
std::wstring TLoudnessFilter::GetDescription() {
  return L"Filtering level detects for those OF BEING of type loudness.";
}

bool TFilterLVFormat::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                              TObjectIDResult*) {
  auto* detect = As<ILevelDetect>(context);
  if (!detect) return false;
  // Values 0 and 1 fit any level detect; higher ones need mode 2.
  return Value(candidate) <= 1 || detect->GetMode() == 2;
}
std::wstring TFilterLVFormat::GetDescription() { return L"Filtering bus format types."; }

bool TFilterCombinedLogicNr::Include(IQRBClass* context, IItemIDProvider* candidate,
                                     TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) {
    std::uint32_t function = 0;
    // The base entry is open to contexts without a key function and to function 8970; a key with
    // another function has to name a number.
    return !KeyFunctionID(context, function) || function == 8970;
  }
  auto* object = As<IMPObject>(Object(candidate));
  if (!object) return false;
  // The limit is read from the candidate's object, so candidates of different objects can have
  // different limits. With a limit of 4, numbers 0 to 3 pass.
  std::int32_t limit = object->GetConst(L"MAX_COMBINED_LOGICS");
  return limit > 0 && Value(candidate) < static_cast<std::uint32_t>(limit);
}
std::wstring TFilterCombinedLogicNr::GetDescription() {
  return L"Filtering Combined Logic Number.";
}

bool TFilterDSPMenu::Include(IQRBClass*, IItemIDProvider* candidate, TObjectIDSchema*,
                             TObjectIDResult*) {
  return list_.Contains(Value(candidate));
}
std::wstring TFilterDSPMenu::GetDescription() {
  return L"Filtering DSP menus for those of being listet in constructor provided 'ListName'";
}

bool TFilterDSPDeviceNr::Include(IQRBClass*, IItemIDProvider* candidate, TObjectIDSchema*,
                                 TObjectIDResult*) {
  return Value(candidate) == 0;
}
std::wstring TFilterDSPDeviceNr::GetDescription() { return L"Filtering DSP Device number."; }

bool TFilterDSPVarNr::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                              TObjectIDResult*) {
  auto* xml = As<TMPXMLObject>(context);
  if (!xml) return false;
  std::uint32_t v = Value(candidate);
  if (v <= 1) return true;
  // 255 is open to one XML class only, whereas 0 and 1 have already passed for every XML object.
  return v == 255 && xml->GetClassDefName(false) == L"KeyFunction.OOVarLPHP";
}
std::wstring TFilterDSPVarNr::GetDescription() { return L"Filtering DSP VarFilter number."; }

bool TFilterDSPEQNr::Include(IQRBClass*, IItemIDProvider* candidate, TObjectIDSchema*,
                             TObjectIDResult*) {
  return Value(candidate) < 4;
}
std::wstring TFilterDSPEQNr::GetDescription() { return L"Filtering DSP EQ number."; }

bool TFilterDSPDelay::Include(IQRBClass* context, IItemIDProvider* candidate,
                              TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  auto* proc = As<IFixedProc>(Object(candidate));
  // One function of type 22 or one of type 23 is enough.
  return proc && SameDevice(context, Object(candidate)) &&
         (proc->CountFctsOfType(22) != 0 || proc->CountFctsOfType(23) != 0);
}
std::wstring TFilterDSPDelay::GetDescription() { return L"Filtering FixedProc of type Delay."; }

bool TFilterEncoderOverbridge::Include(IQRBClass* context, IItemIDProvider* candidate,
                                       TObjectIDSchema*, TObjectIDResult*) {
  // There is no IsBase test here or in TFilterEncoderMain, so the base entry must satisfy both
  // conditions like any other candidate.
  return SameDevice(context, Object(candidate)) && InEncoderTypes(Object(candidate), {21});
}
std::wstring TFilterEncoderOverbridge::GetDescription() {
  return L"Filtering potentiometers for those of being ptOBEncoder.";
}

bool TFilterEncoderMain::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                                 TObjectIDResult*) {
  return SameDevice(context, Object(candidate)) && InEncoderTypes(Object(candidate), {20, 23});
}
std::wstring TFilterEncoderMain::GetDescription() {
  return L"Filtering potentiometers for main encoders (ACI, Module, Soft).";
}

bool TFilterPotentiometer::Include(IQRBClass* context, IItemIDProvider* candidate,
                                   TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  return SameDevice(context, Object(candidate)) &&
         InEncoderTypes(Object(candidate), {1, 2, 3, 6, 25});
}
std::wstring TFilterPotentiometer::GetDescription() {
  return L"Filtering potentiometers for types of potentiometers (not IG).";
}

bool TPaletteFilter::Include(IQRBClass*, IItemIDProvider* candidate, TObjectIDSchema* schema,
                             TObjectIDResult* result) {
  // Without a schema there is no none ID to compare with, so everything is accepted.
  bool accepted = !schema || Value(candidate) != schema->noneID;
  // The caller may pass no result; where there is one, both outcomes are recorded.
  if (result) result->status = accepted ? 1 : FILTER_STATUS_REJECTED;
  return accepted;
}
std::wstring TPaletteFilter::GetDescription() { return L"Filter Color palettes"; }

bool TFilterPNGResource::Include(IQRBClass* context, IItemIDProvider* candidate,
                                 TObjectIDSchema* schema, TObjectIDResult*) {
  return IsBase(context, candidate, schema) || Value(candidate) != 1000;
}
std::wstring TFilterPNGResource::GetDescription() { return L"Filter non-PNGs"; }

bool TFilterFontTypes::Include(IQRBClass* context, IItemIDProvider* candidate,
                               TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  IBlockObject* object = Object(candidate);
  // This test stands before the key type, so a candidate that fails it is refused even for keys of
  // type 11.
  if (!PM(object)) return false;
  auto* key = As<IKey>(context);
  if (key && key->GetKeyType() == 11) return true;
  // TFT controls and keys of type 8 need a font with intention 0; the remaining contexts, keys or
  // not, need intention 1.
  bool fader = As<ITFTControl>(context) || (key && key->GetKeyType() == 8);
  return HasIntention(object, fader ? 0 : 1);
}
std::wstring TFilterFontTypes::GetDescription() { return L"Filtering font types."; }

// ---- colour codes

TColorCodeFilter::~TColorCodeFilter() {
  // The filter owns the lists that ListFor made, and as it cannot be copied each is deleted once.
  for (TNamedValueList* list : lists_) delete list;
}

// Makes a list on the first request for its name and finds it again later, so its values are
// cached across calls. The lists are held by pointer: a returned reference stays valid when the
// vector grows.
TNamedValueList& TColorCodeFilter::ListFor(const std::wstring& name) {
  for (TNamedValueList* list : lists_)
    if (list->GetName() == name) return *list;
  lists_.push_back(new TNamedValueList(name));
  return *lists_.back();
}

bool TColorCodeFilter::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                               TObjectIDResult*) {
  auto* object = As<IMPObject>(context);
  if (!object) return false;
  IBlockObject* block = object->AsBO();
  // These contexts may use any colour code, so they are settled before a list is looked up and
  // loaded.
  if (As<ITFTControl>(block) || As<IFaderCh>(block) || As<IWizardData>(block)) return true;
  // The page is recognised by its class name as text, so renaming that class would end its
  // exemption without a compile error.
  if (auto* bo = As<Bo_ns::TBlockObject>(block);
      bo && bo->GetClassName() == L"TKeyCarrierAssistantPage")
    return true;
  std::uint32_t v = Value(candidate);
  if (auto* key = As<IKey>(block)) {
    if (key->AllowsUserdefColors()) return true;
    // A key's own list name gets ".SupportedColors" appended, so "Panel" would look up
    // "Panel.SupportedColors"; a key that names no list falls back to "KEY_COLORS".
    std::wstring list = key->GetColorListName();
    return ListFor(list.empty() ? L"KEY_COLORS" : list + L".SupportedColors").Contains(v);
  }
  // Any step of this chain may be missing, which only means that the block is not treated as the
  // talkback system.
  IMPProject* project = object->GetProject();
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  ITalkbackSystem* talkback = global ? global->GetTalkbackSystem() : nullptr;
  // talkback must be tested first: for a block that is no talkback system the cast gives null, and
  // two nulls would compare equal.
  bool isTalkback = talkback && As<ITalkbackSystem>(block) == talkback;
  return ListFor(isTalkback ? L"KEY_TB_COLORS" : L"COLOR_CODES").Contains(v);
}
std::wstring TColorCodeFilter::GetDescription() {
  return L"Filtering color codes by config element.";
}

std::uint32_t TColorCodeFilter::GetDefault(Bo_ns::IItemIDRefBase* reference) {
  auto* value = As<Bo_ns::TItemIDRefBase>(reference);
  if (value && As<ITFTControl>(value->GetOwnerClass())) {
    Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
    // Without a database, or without this define in it, the base class supplies the default.
    if (db) {
      Hwinfo_ns::TConstValue yellow = db->GetDefineByName(L"$KeyColorCode.kcYellow");
      if (yellow.HasValue()) return static_cast<std::uint32_t>(yellow.Value);
    }
  }
  return TObjectIDFilter::GetDefault(reference);
}

// ---- wizard data

bool TWizardProxyObjFilter::Include(IQRBClass* context, IItemIDProvider*, TObjectIDSchema*,
                                    TObjectIDResult*) {
  // Only the context counts: for wizard data each candidate passes.
  return As<IWizardData>(context) != nullptr;
}
std::wstring TWizardProxyObjFilter::GetDescription() { return L"Filter for Wizard Config Data."; }

// Splits at each ";" and keeps empty pieces, because the position is the wizard mode: ";;A" gives
// unnamed lists for modes 1 and 2 and list A for mode 3.
TWizardModePartsFilter::TWizardModePartsFilter(const wchar_t* listNames) {
  std::wstring names = listNames;
  std::size_t start = 0;
  while (true) {
    std::size_t end = names.find(L';', start);
    lists_.emplace_back(names.substr(start, end == std::wstring::npos ? end : end - start));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
}

void TWizardModePartsFilter::ResetLists() {
  for (TNamedValueList& list : lists_) list.Reset();
}

// A part must be in the list of the current mode and then pass its item status. Parts the database
// does not know, and parts without a status, are accepted on the strength of the list alone.
bool TWizardModePartsFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                                     TObjectIDSchema*, TObjectIDResult*) {
  auto* wizard = As<IWizardData>(context);
  if (!wizard) return false;
  std::uint8_t mode = wizard->GetWizMode();
  // Modes count from 1 and the lists from 0, so mode 3 uses lists_[2]. Mode 0 and modes beyond the
  // last list offer nothing; without this test the index below would leave the vector.
  if (mode == 0 || mode > lists_.size()) return false;
  std::uint32_t v = Value(candidate);
  // An empty name stands for the empty list "OL_PROVFLTR_EMPTY".
  TNamedValueList& list = lists_[mode - 1u];
  // An unnamed list is turned away before Contains, so the loader is never asked for an empty name
  // here.
  if (list.GetName().empty() || !list.Contains(v)) return false;
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  if (!db || !db->GetPartInfo(v)) return true;
  Hwinfo_ns::TConstValue status = db->GetPartConst(v, 0, L"RESOURCE.ITEMSTATUS");
  if (!status.HasValue()) return true;
  // The status is a bit number in the mask: status 3 tests the bit of value 8. The & 31 keeps the
  // shift within 32 bits, so 35 tests the same bit as 3.
  if (ItemFilterMask() & (1u << (static_cast<std::uint32_t>(status.Value) & 31))) return true;
  // A part whose status the mask leaves out can still be accepted by the wizard itself.
  return wizard->AcceptsPart(v);
}
std::wstring TWizardModePartsFilter::GetDescription() {
  return L"Filter wizard parts by xml defined partlist, related to a wizard mode.";
}

bool TWizardMultiIOModFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                                      TObjectIDSchema* schema, TObjectIDResult* result) {
  // Success here also proves that the context is a wizard, so the cast below is used without a
  // null test.
  if (!TWizardModePartsFilter::Include(context, candidate, schema, result)) return false;
  auto* wizard = As<IWizardData>(context);
  std::uint32_t part = 0;
  // A filled module may take another part only while the one after it is empty: with modules 2 and
  // 3 filled, the filter for 2 refuses every part but 0. Zero, an unfilled module and a module_ at
  // or past the count skip this rule.
  if (module_ < wizard->GetMultiIOModuleCount() && Value(candidate) != 0 &&
      wizard->GetMultiIOModulePart(module_, part) && part != 0) {
    std::uint32_t next = 0;
    return !wizard->GetMultiIOModulePart(module_ + 1, next) || next == 0;
  }
  return true;
}
std::wstring TWizardMultiIOModFilter::GetDescription() {
  return L"Filter wizard parts for a MultiIO-module, related to MultiIO-module number of; from "
         L"xml defined partlist, related to a wizard mode.";
}

bool TWizardFaderNumberFilter::Include(IQRBClass*, IItemIDProvider* candidate, TObjectIDSchema*,
                                       TObjectIDResult*) {
  return Value(candidate) != 0;
}
std::wstring TWizardFaderNumberFilter::GetDescription() { return L"Filter wizard fader numbers."; }

// Built on the first call and shared from then on; C++ constructs a local static once even if
// several threads arrive together.
TMPObjectFilters& MPObjectFilters() {
  static TMPObjectFilters filters;
  return filters;
}

// Covers the wizard part lists only; colour and DSP menu lists keep their values. Nothing is
// loaded here, as each list loads at its next Contains. It is needed when those database lists
// change, since a loaded list is not compared with the database again.
void ResetWizardFilterLists() {
  TMPObjectFilters& f = MPObjectFilters();
  f.wizFaderParts.ResetLists();
  f.wizCVParts.ResetLists();
  f.wizDSPCtrlParts.ResetLists();
  for (TWizardMultiIOModFilter& filter : f.wizMultiIO) filter.ResetLists();
}

}  // namespace Mpd_ns
