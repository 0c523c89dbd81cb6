#include "QRBMPData/Project/MPObjectFilters.h"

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
#include "services/IQRBApp.h"

namespace Mpd_ns {

using Bo_ns::IBlockObject;
using Bo_ns::IItemIDProvider;
using Bo_ns::IQRBClass;
using Bo_ns::TObjectIDResult;
using Bo_ns::TObjectIDSchema;

namespace {

constexpr std::uint32_t kNoValue = 0x7FFFFFFF;
constexpr std::uint32_t kSelfContainer = 0xFFFEFFFE;
constexpr std::uint32_t kNoViewType = 255;

void LoadFromDatabase(const std::wstring& name, std::set<std::uint32_t>& values) {
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  if (!db || name.empty()) return;
  Bo_ns::TObjectsList list;
  db->ListKeyTerms(name, list, nullptr);
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    values.insert(static_cast<std::uint32_t>(list.GetItem(i).GetValue()));
}

TNamedListLoader& Loader() {
  static TNamedListLoader loader = &LoadFromDatabase;
  return loader;
}

template <typename T, typename S>
T* As(S* object) {
  return object ? dynamic_cast<T*>(object) : nullptr;
}

std::uint32_t Value(IItemIDProvider* candidate) { return candidate ? candidate->GetID() : 0; }
IBlockObject* Object(IItemIDProvider* candidate) {
  return candidate ? candidate->GetOwner() : nullptr;
}

bool IsBase(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema* schema) {
  return Bo_ns::TObjectIDFilter::IsNoneEntry(context, candidate, schema);
}

IBaseDevice* DeviceOf(IMPObject* object) { return object ? object->GetDevice() : nullptr; }

Bo_ns::IQRBPropertyManager* PM(IQRBClass* object) { return As<Bo_ns::IQRBPropertyManager>(object); }
Bo_ns::IQRBPropertyManager* PM(IBlockObject* object) {
  return As<Bo_ns::IQRBPropertyManager>(object);
}

// A property's number, when the object has the property.
template <typename O>
bool ReadNumber(O* object, const wchar_t* name, std::uint32_t& value) {
  Bo_ns::IQRBPropertyManager* pm = PM(object);
  if (!pm || !pm->HasProperty(name, false)) return false;
  Bo_ns::TQRBPropertyData data;
  if (!pm->GetPropertyValue(name, data)) return false;
  if (data.GetType() == Bo_ns::VT_USERDEFINED) {
    auto* reference = As<Bo_ns::IItemIDRefBase>(data.GetObject());
    if (!reference) return false;
    value = reference->GetID();
    return true;
  }
  value = data.ToUInt32();
  return true;
}

// The "FunctionID" of a key context; false when the context is no key.
bool KeyFunctionID(IQRBClass* context, std::uint32_t& function) {
  if (!As<IKey>(context)) return false;
  function = 0;
  ReadNumber(context, L"FunctionID", function);
  return true;
}

// A constant of the object's device, asked through the object so that its device answers.
std::int32_t DeviceConst(IMPObject* object, const wchar_t* name) {
  if (!DeviceOf(object)) return static_cast<std::int32_t>(kNoValue);
  return object->GetConst(name, nullptr, static_cast<std::int32_t>(kNoValue), 0);
}

void OldProjectStatus(IQRBClass* context, TObjectIDResult* result) {
  if (!result || result->value != 0) return;
  auto* object = As<IMPObject>(context);
  IMPProject* project = object ? object->GetProject() : nullptr;
  if (!project) return;
  std::uint32_t version = project->GetFileVersion() & ~0x40u;
  if (version != 0 && version < FILTER_OLD_PROJECT_VERSION)
    result->status = FILTER_STATUS_OLD_PROJECT;
}

IBlockObject* ParentOf(IBlockObject* object) {
  if (auto* model = As<IMPObject>(object)) return model->GetLogicalParent();
  return object->GetParent();
}

struct MixerSide {
  IVirtualMixerVirtualChild* child = nullptr;
  IVirtualMixer* mixer = nullptr;
};

MixerSide FindMixerSide(IBlockObject* object) {
  MixerSide side;
  for (int depth = 0; object && depth < Bo_ns::BF_MAX_DEPTH && !(side.child && side.mixer);
       ++depth) {
    if (!side.child) side.child = As<IVirtualMixerVirtualChild>(object);
    if (!side.mixer) side.mixer = As<IVirtualMixer>(object);
    object = ParentOf(object);
  }
  return side;
}

IBlockObject* AsBlock(IQRBClass* object) { return As<IBlockObject>(object); }

bool DeveloperMode() {
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  return app && app->GetQRBMode() > 0;
}

bool HasIntention(IBlockObject* object, std::uint32_t intention) {
  std::uint32_t value = 0;
  return ReadNumber(object, L"Intention", value) && value == intention;
}

// The intention of a view's container type; views without one count as central (1).
std::uint32_t ViewIntention(ITFTView* view) {
  IMPObject* type = view ? view->GetContainerTypeObject() : nullptr;
  std::uint32_t value = 1;
  if (type) ReadNumber(type->AsBO(), L"Intention", value);
  return value;
}

ITFTView* ViewOf(IItemIDProvider* candidate) { return As<ITFTView>(Object(candidate)); }

void LogInclude(const wchar_t* where, std::uint32_t value, IItemIDProvider* candidate,
                bool result) {
  std::wstring text = candidate ? candidate->GetIDText(nullptr) : std::wstring();
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"%s View %d %s Include %d", where, value,
                                           text.c_str(), result ? 1 : 0);
}

bool InEncoderTypes(IBlockObject* object, std::initializer_list<std::uint8_t> types) {
  auto* encoder = As<IEncoder>(object);
  if (!encoder) return false;
  for (std::uint8_t t : types)
    if (encoder->GetEncoderType() == t) return true;
  return false;
}

std::uint32_t ItemFilterMask() {
  auto* base = As<IQRBMPAppBase>(GetProcessQRBApp());
  Bo_ns::IQRBPropertyManager* config = base ? base->GetConfigObject() : nullptr;
  return config ? config->GetPropertyUInt32(L"ItemFilter") : 0;
}

}  // namespace

bool TNamedValueList::Contains(std::uint32_t value) {
  if (!loaded_) {
    values_.clear();
    if (Loader()) Loader()(name_, values_);
    loaded_ = true;
  }
  return values_.count(value) != 0;
}

TNamedListLoader SetNamedListLoader(TNamedListLoader loader) {
  TNamedListLoader before = Loader();
  Loader() = loader ? loader : &LoadFromDatabase;
  return before;
}

bool SameDevice(IQRBClass* context, IBlockObject* candidate) {
  IBaseDevice* a = DeviceOf(As<IMPObject>(context));
  IBaseDevice* b = DeviceOf(As<IMPObject>(candidate));
  return a && b && a == b;
}

bool SameMixer(IQRBClass* context, IBlockObject* candidate) {
  if (!SameDevice(context, candidate)) return false;
  MixerSide c = FindMixerSide(AsBlock(context));
  MixerSide v = FindMixerSide(candidate);
  if (c.child && v.child && c.child->GetVirtualMixerNumber() == v.child->GetVirtualMixerNumber())
    return true;
  if (c.mixer && c.mixer == v.mixer) return true;
  if (v.mixer && c.child && v.mixer->GetMixerNumber() == c.child->GetVirtualMixerNumber())
    return true;
  return c.mixer && v.child && c.mixer->GetMixerNumber() == v.child->GetVirtualMixerNumber();
}

// ---- devices and buses

bool TDeviceObjFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                               TObjectIDSchema* schema, TObjectIDResult*) {
  return IsBase(context, candidate, schema) || SameDevice(context, Object(candidate));
}
std::wstring TDeviceObjFilter::GetDescription() {
  return L"Filtering objects of different devices.";
}

bool TMixerObjFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                              TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  std::uint32_t function = 0;
  if (Value(candidate) == 250) return KeyFunctionID(context, function) && function == 2310;
  return SameMixer(context, Object(candidate));
}
std::wstring TMixerObjFilter::GetDescription() { return L"Filtering objects of different mixers."; }

bool TMixerSelect::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema* schema,
                           TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  if (Value(candidate) == 250) {
    std::uint32_t function = 0;
    if (KeyFunctionID(context, function)) return function == 2310;
    auto* control = As<ITFTControl>(context);
    return control && control->GetControlType() == 31;
  }
  return SameDevice(context, Object(candidate));
}
std::wstring TMixerSelect::GetDescription() { return L"Filtering mixer IDs"; }

namespace {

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
  if (!device || !device->AsMPO()) return false;
  std::int32_t limit =
      device->AsMPO()->GetConst(L"Resource.MAX_DEVICE_GLOBAL_LABELS", nullptr, 0, 0);
  return limit > 0 && device->CountGlobalLabels() < static_cast<std::uint32_t>(limit);
}
std::wstring TDevicesGlobalLabelCapable::GetDescription() {
  return L"Filtering devices which are capable to act as Clone Draft.";
}

bool TFilterSubscriberOwner::Include(IQRBClass* context, IItemIDProvider* candidate,
                                     TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  std::uint32_t owner = 0;
  if (!ReadNumber(context, L"GlobalResID", owner) && As<IGlobalResource>(context))
    owner = AsBlock(context) ? AsBlock(context)->GetID() : 0;
  if (owner == 0) return false;
  // A subscriber belongs to the global resource above it.
  IBlockObject* object = Object(candidate);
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
  return (bus->GetBusType() == 3) == (v == 3);
}
std::wstring TFilterBusType::GetDescription() {
  return L"Filtering buses where Object and reference are both of CF or both of (AUX or PGM or "
         L"PFL)";
}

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

bool TFilterVCAAll::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                            TObjectIDResult*) {
  if (Value(candidate) != 255) return true;
  std::uint32_t function = 0;
  return !KeyFunctionID(context, function) || function == 8973;
}
std::wstring TFilterVCAAll::GetDescription() { return L"Filtering VCA All"; }

bool TAMXGroupFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                              TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return false;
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
  return channel && side.child && side.child->GetVirtualMixerNumber() == channel->GetMixerNumber();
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
  if (ReadNumber(context, L"CFSource", source) && source == Value(candidate)) return true;
  return SameMixer(context, object) && !bus->UsesChannelAsCleanFeed(object);
}
std::wstring TFaderChsCFCapable::GetDescription() {
  return L"Filtering fader channels for those of being capable to act as cleanfeed.";
}

bool TFaderSelect::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                           TObjectIDResult* result) {
  if (Value(candidate) < 252 && SameDevice(context, Object(candidate))) return true;
  OldProjectStatus(context, result);
  return false;
}
std::wstring TFaderSelect::GetDescription() {
  return L"Filtering PFader Values for those of specifiing a real PFader";
}

bool TFilterActOn::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                           TObjectIDResult* result) {
  if (!As<IKey>(context) && !As<ITFTControl>(context)) return true;
  std::uint32_t v = Value(candidate);
  if (v == 1 || v > 2) return true;
  IBaseDevice* device = DeviceOf(As<IMPObject>(context));
  IAudio* audio = device ? device->GetAudio() : nullptr;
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
  return Value(candidate) <= 1 || detect->GetMode() == 2;
}
std::wstring TFilterLVFormat::GetDescription() { return L"Filtering bus format types."; }

bool TFilterCombinedLogicNr::Include(IQRBClass* context, IItemIDProvider* candidate,
                                     TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) {
    std::uint32_t function = 0;
    return !KeyFunctionID(context, function) || function == 8970;
  }
  auto* object = As<IMPObject>(Object(candidate));
  if (!object) return false;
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
  return proc && SameDevice(context, Object(candidate)) &&
         (proc->GetFixedProcType() == 22 || proc->GetFixedProcType() == 23);
}
std::wstring TFilterDSPDelay::GetDescription() { return L"Filtering FixedProc of type Delay."; }

bool TFilterEncoderOverbridge::Include(IQRBClass* context, IItemIDProvider* candidate,
                                       TObjectIDSchema*, TObjectIDResult*) {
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
  bool accepted = !schema || Value(candidate) != schema->noneID;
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
  if (!PM(object)) return false;
  auto* key = As<IKey>(context);
  if (key && key->GetKeyKind() == 11) return true;
  bool fader = As<ITFTControl>(context) || (key && key->GetKeyKind() == 8);
  return HasIntention(object, fader ? 0 : 1);
}
std::wstring TFilterFontTypes::GetDescription() { return L"Filtering font types."; }

// ---- TFT views, container types and elements

bool TFilterTFTControlTypes::Include(IQRBClass* context, IItemIDProvider* candidate,
                                     TObjectIDSchema*, TObjectIDResult*) {
  if (!As<ITFTView>(context)) return true;
  Bo_ns::IQRBPropertyManager* pm = PM(Object(candidate));
  if (!pm || !pm->HasProperty(L"ViewTypes", false)) return true;
  std::wstring condition = pm->GetPropertyText(L"ViewTypes", nullptr, 0);
  if (condition.empty()) return true;
  return Hwinfo_ns::TStringParser::Evaluate(context, condition, std::wstring(), 0) == 1;
}
std::wstring TFilterTFTControlTypes::GetDescription() {
  return L"Filtering tft control types for those of being allowed for the view context.";
}

bool TFilterFaderTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                   TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  if (!SameDevice(context, Object(candidate))) return false;
  ITFTView* view = ViewOf(candidate);
  return !view || ViewIntention(view) == 0;
}
std::wstring TFilterFaderTFTViews::GetDescription() {
  return L"Filtering tft views for fader views.";
}

bool TFilterFaderChDfltTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                         TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  auto* child = As<IVirtualMixerVirtualChild>(context);
  ITFTView* view = ViewOf(candidate);
  if (!child || !view || !SameDevice(context, Object(candidate)) || ViewIntention(view) != 0)
    return false;
  IBaseDevice* device = DeviceOf(As<IMPObject>(context));
  IVirtualMixer* mixer = device ? device->GetVirtualMixer(child->GetVirtualMixerNumber()) : nullptr;
  Bo_ns::IQRBPropertyManager* pm = mixer ? mixer->AsPM() : nullptr;
  if (pm && pm->HasProperty(L"DefaultFaderViewType", false)) {
    std::uint32_t type = pm->GetPropertyUInt32(L"DefaultFaderViewType");
    if (type != 0 && type != kNoViewType) return view->GetContainerType() == type;
  }
  return true;
}
std::wstring TFilterFaderChDfltTFTViews::GetDescription() {
  return L"Filtering tft views for fader views used as channel default views.";
}

namespace {

bool MasterViewRule(IQRBClass* context, IItemIDProvider* candidate) {
  ITFTView* view = ViewOf(candidate);
  return SameDevice(context, Object(candidate)) && view &&
         view->GetContainerType() == kNoViewType && (DeveloperMode() || !view->IsAssistantView());
}

}  // namespace

bool TFilterMasterTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                    TObjectIDSchema* schema, TObjectIDResult*) {
  bool result = IsBase(context, candidate, schema) || MasterViewRule(context, candidate);
  LogInclude(L"TFilterMasterTFTViews::Include", Value(candidate), candidate, result);
  return result;
}
std::wstring TFilterMasterTFTViews::GetDescription() {
  return L"Filtering tft views for master views.";
}

bool TFilterMasterDfltTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                        TObjectIDSchema* schema, TObjectIDResult* status) {
  auto* unit = As<IIOUnit>(context);
  if (unit && unit->GetTFTAssistant())
    return MPObjectFilters().assistantTFTViews.Include(context, candidate, schema, status);
  bool result = IsBase(context, candidate, schema);
  if (!result && MasterViewRule(context, candidate)) {
    std::uint32_t wizType = 0;
    IBaseDevice* device = DeviceOf(As<IMPObject>(context));
    if (device) ReadNumber(device->AsMPO()->AsBO(), L"WizType", wizType);
    result = wizType == 0 || list_.Contains(Value(candidate));
  }
  LogInclude(L"TFilterMasterDfltTFTViews::Include", Value(candidate), candidate, result);
  return result;
}
std::wstring TFilterMasterDfltTFTViews::GetDescription() {
  return L"Filtering tft views for master default views. Do extra view filtering for wizard "
         L"devices";
}

bool TFilterContainerTFTViews::GetContainerType(std::uint32_t& type) {
  if (!typeResolved_) {
    typeResolved_ = true;
    Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
    if (!containerTypeName_.empty() && db) {
      Hwinfo_ns::TConstValue value = db->GetDefineByName(containerTypeName_);
      hasType_ = value.HasValue();
      type_ = static_cast<std::uint32_t>(value.Value);
    }
  }
  type = type_;
  return hasType_;
}

bool TFilterContainerTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                       TObjectIDSchema* schema, TObjectIDResult*) {
  std::uint32_t v = Value(candidate);
  bool result = false;
  if (IsBase(context, candidate, schema)) {
    result = !blockList_.Contains(v);
  } else {
    ITFTView* view = ViewOf(candidate);
    if (view && SameDevice(context, Object(candidate)) && !blockList_.Contains(v)) {
      std::uint32_t type = 0;
      if (!GetContainerType(type)) ReadNumber(context, L"ContainerTypeID", type);
      result = view->GetContainerType() == type;
    }
  }
  LogInclude(L"TFilterContainerTFTViews::Include", v, candidate, result);
  return result;
}
std::wstring TFilterContainerTFTViews::GetDescription() {
  return L"Filtering tft views for the container type of a TFT container element.";
}

bool TFilterKeyFuncMasterShowTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                               TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  ITFTView* view = ViewOf(candidate);
  if (!view || !SameDevice(context, Object(candidate))) return false;
  auto* object = As<IMPObject>(context);
  IBlockObject* referenced = object ? object->GetReferencedObject(L"ViewContainer") : nullptr;
  std::uint32_t wanted = kNoViewType;
  std::uint32_t reference = 0;
  if (ReadNumber(context, L"ViewContainer", reference) && reference == kSelfContainer) {
    std::uint32_t function = 0;
    auto* control = As<ITFTControl>(AsBlock(context) ? AsBlock(context)->GetParent() : nullptr);
    if (KeyFunctionID(context, function) && function == 1 && control && control->GetView())
      wanted = control->GetView()->GetContainerType();
  } else if (As<ITFTControl>(referenced)) {
    ReadNumber(referenced, L"ContainerTypeID", wanted);
  }
  return view->GetContainerType() == wanted;
}
std::wstring TFilterKeyFuncMasterShowTFTViews::GetDescription() {
  return L"Filtering tft views for the \"Show View\" central key function (0xa001).";
}

bool TFilterKeyFuncTFTContainerElem::Include(IQRBClass* context, IItemIDProvider* candidate,
                                             TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  std::uint32_t v = Value(candidate);
  if (v != kSelfContainer && !SameDevice(context, Object(candidate))) return false;
  std::uint32_t intention = 0;
  if (ReadNumber(Object(candidate), L"ContainerTypeIntention", intention) && intention == 1)
    return true;
  std::uint32_t viewType = kNoViewType;
  return v == kSelfContainer && ReadNumber(context, L"viewtype", viewType) &&
         viewType != kNoViewType;
}
std::wstring TFilterKeyFuncTFTContainerElem::GetDescription() {
  return L"Filtering tft container elements for the \"Show View\" central key function (0xa001) "
         L"in a key-carrier context.";
}

bool TFilterContainerTFTViewTypes::Include(IQRBClass* context, IItemIDProvider* candidate,
                                           TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  return SameDevice(context, Object(candidate)) && Value(candidate) != kNoViewType;
}
std::wstring TFilterContainerTFTViewTypes::GetDescription() {
  return L"Filtering tft container types for the a TFT container element.";
}

bool TFilterAssistantTFTViews::Include(IQRBClass* context, IItemIDProvider* candidate,
                                       TObjectIDSchema* schema, TObjectIDResult*) {
  bool result = false;
  auto* unit = As<IIOUnit>(context);
  IBlockObject* assistant = unit ? unit->GetTFTAssistant() : nullptr;
  if (assistant) {
    if (IsBase(context, candidate, schema)) {
      result = assistant->GetID() == 0;
    } else if (SameDevice(context, Object(candidate)) && ViewOf(candidate)) {
      for (IBlockObject* p = Object(candidate)->GetParent(); p && !result; p = p->GetParent())
        result = p == assistant;
    }
  } else {
    result = IsBase(context, candidate, schema) || SameDevice(context, Object(candidate));
  }
  LogInclude(L"TFilterAssistantTFTViews::Include", Value(candidate), candidate, result);
  return result;
}
std::wstring TFilterAssistantTFTViews::GetDescription() {
  return L"Filtering tft views for those of related to the assistant";
}

bool TFilterAssistantTFTEncControls::Include(IQRBClass*, IItemIDProvider* candidate,
                                             TObjectIDSchema*, TObjectIDResult*) {
  return list_.Contains(Value(candidate));
}
std::wstring TFilterAssistantTFTEncControls::GetDescription() {
  return L"Filtering tft controls for those usable as TFT assistant encoder control";
}

bool TFilterFaderTFTViewTypes::Include(IQRBClass* context, IItemIDProvider* candidate,
                                       TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  return SameDevice(context, Object(candidate)) && HasIntention(Object(candidate), 0);
}
std::wstring TFilterFaderTFTViewTypes::GetDescription() {
  return L"Filtering tft container types, include fader intended types only.";
}

bool TFilterCentralTFTViewTypes::Include(IQRBClass* context, IItemIDProvider* candidate,
                                         TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  return SameDevice(context, Object(candidate)) && HasIntention(Object(candidate), 1);
}
std::wstring TFilterCentralTFTViewTypes::GetDescription() {
  return L"Filtering tft container types, include central intended types only.";
}

bool TFilterTFTPreviews::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                                 TObjectIDResult*) {
  std::uint32_t applies = 0;
  if (!ReadNumber(Object(candidate), L"IntentionApplTo", applies)) return true;
  std::uint32_t intention = 0;
  if (auto* view = As<ITFTView>(context)) {
    intention = ViewIntention(view);
  } else if (!ReadNumber(context, L"Intention", intention)) {
    return false;
  }
  return (applies == 0 && intention == 0) || (applies == 255 && intention == 1);
}
std::wstring TFilterTFTPreviews::GetDescription() {
  return L"Filtering tft views for master views.";
}

bool TFilterTFTViewGroups::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                                   TObjectIDResult*) {
  std::uint32_t v = Value(candidate);
  bool key = As<IKey>(context) != nullptr;
  if (v == 255) return !key;
  if (v == 254) return key;
  return true;
}
std::wstring TFilterTFTViewGroups::GetDescription() {
  return L"Filtering tft views for master views.";
}

bool TFilterTFTViewGroupsPreview::Include(IQRBClass*, IItemIDProvider* candidate, TObjectIDSchema*,
                                          TObjectIDResult*) {
  return Value(candidate) <= 30 || Value(candidate) == 255;
}
std::wstring TFilterTFTViewGroupsPreview::GetDescription() {
  return L"Filtering tft views for master views.";
}

bool TFilterTFTViewGroupBits::Include(IQRBClass*, IItemIDProvider* candidate, TObjectIDSchema*,
                                      TObjectIDResult*) {
  return Value(candidate) < 30;
}
std::wstring TFilterTFTViewGroupBits::GetDescription() {
  return L"Filtering tft views for master views.";
}

bool TFilterTFTViewStrips::Include(IQRBClass* context, IItemIDProvider* candidate, TObjectIDSchema*,
                                   TObjectIDResult*) {
  if (Value(candidate) == 4) return true;
  return As<IIOUnit>(context) &&
         DeviceConst(As<IMPObject>(context), L"RESOURCE.ENABLE_VARIABLE_TFT_FADER_STRIPS") == 1;
}
std::wstring TFilterTFTViewStrips::GetDescription() {
  return L"Filter number of Filterstrips by device core type.";
}

bool TFilterTFTElemType::Include(IQRBClass* context, IItemIDProvider* candidate,
                                 TObjectIDSchema* schema, TObjectIDResult*) {
  if (IsBase(context, candidate, schema)) return true;
  auto* control = As<ITFTControl>(Object(candidate));
  if (!control || !SameDevice(context, Object(candidate))) return false;
  ITFTView* view = nullptr;
  if (auto* own = As<ITFTControl>(context)) {
    view = own->GetView();
  } else {
    for (IBlockObject* p = AsBlock(context); p && !view; p = p->GetParent()) view = As<ITFTView>(p);
  }
  return view && control->GetView() == view && elementTypes_.count(control->GetControlType());
}
std::wstring TFilterTFTElemType::GetDescription() {
  return Platform::FormatW(L"Filtering TFT elements for those of having element type-count %d",
                           static_cast<int>(elementTypes_.size()));
}

// ---- colour codes

TColorCodeFilter::~TColorCodeFilter() {
  for (TNamedValueList* list : lists_) delete list;
}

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
  if (As<ITFTControl>(block) || As<IFaderCh>(block) || As<IWizardData>(block)) return true;
  if (auto* bo = As<Bo_ns::TBlockObject>(block);
      bo && bo->GetClassName() == L"TKeyCarrierAssistantPage")
    return true;
  std::uint32_t v = Value(candidate);
  if (auto* key = As<IKey>(block)) {
    if (key->AllowsUserdefColors()) return true;
    std::wstring list = key->GetColorListName();
    return ListFor(list.empty() ? L"KEY_COLORS" : list + L".SupportedColors").Contains(v);
  }
  IMPProject* project = object->GetProject();
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  ITalkbackSystem* talkback = global ? global->GetTalkbackSystem() : nullptr;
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
  return As<IWizardData>(context) != nullptr;
}
std::wstring TWizardProxyObjFilter::GetDescription() { return L"Filter for Wizard Config Data."; }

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

bool TWizardModePartsFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                                     TObjectIDSchema*, TObjectIDResult*) {
  auto* wizard = As<IWizardData>(context);
  if (!wizard) return false;
  std::uint8_t mode = wizard->GetWizMode();
  if (mode == 0 || mode > lists_.size()) return false;
  std::uint32_t v = Value(candidate);
  // An empty name stands for the empty list "OL_PROVFLTR_EMPTY".
  TNamedValueList& list = lists_[mode - 1u];
  if (list.GetName().empty() || !list.Contains(v)) return false;
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  if (!db || !db->GetPartInfo(v)) return true;
  Hwinfo_ns::TConstValue status = db->GetPartConst(v, 0, L"RESOURCE.ITEMSTATUS");
  if (!status.HasValue()) return true;
  if (ItemFilterMask() & (1u << (static_cast<std::uint32_t>(status.Value) & 31))) return true;
  return wizard->AcceptsPart(v);
}
std::wstring TWizardModePartsFilter::GetDescription() {
  return L"Filter wizard parts by xml defined partlist, related to a wizard mode.";
}

bool TWizardMultiIOModFilter::Include(IQRBClass* context, IItemIDProvider* candidate,
                                      TObjectIDSchema* schema, TObjectIDResult* result) {
  if (!TWizardModePartsFilter::Include(context, candidate, schema, result)) return false;
  auto* wizard = As<IWizardData>(context);
  std::uint32_t part = 0;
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

TMPObjectFilters& MPObjectFilters() {
  static TMPObjectFilters filters;
  return filters;
}

void ResetWizardFilterLists() {
  TMPObjectFilters& f = MPObjectFilters();
  f.wizFaderParts.ResetLists();
  f.wizCVParts.ResetLists();
  f.wizDSPCtrlParts.ResetLists();
  for (TWizardMultiIOModFilter& filter : f.wizMultiIO) filter.ResetLists();
}

}  // namespace Mpd_ns
