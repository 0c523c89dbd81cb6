// What a device may do: limits and allowances read from its hardware constants on every call,
// the bus and processing lists of its core unit's part and the queries about talkback,
// cross-device references and audio-network parts.
#include <algorithm>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/RegisteredValues.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Global/GlobalDeviceUse.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/GlobalLabelIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/TalkbackKeyHolder.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTMasterFunctionUse.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The first four are compared with the provider type of a logic ID, the last one with that of a
// pot ID.
constexpr std::uint8_t kLogicTalkbackSource = 20;
constexpr std::uint8_t kLogicTalkbackDestination = 21;
constexpr std::uint8_t kLogicGlobalResourceSubscriber = 22;
constexpr std::uint8_t kLogicGlobalLogic = 24;
constexpr std::uint8_t kPotKindCrossDevice = 5;

// Stops at the first value that passes the test. A test that returns false each time turns the
// search into a walk over all values, which GetHighestGlobalLogicNumber makes use of. The values
// are copied first, so a registry that changes during a test does not upset the loop.
template <typename T, typename F>
bool AnyRegistered(IMPProject* project, int kind, F&& test) {
  TValueRegistry* registry = project ? project->GetValueRegistry(kind) : nullptr;
  if (!registry) return false;
  const std::vector<IRegisteredValue*> values(registry->begin(), registry->end());
  for (IRegisteredValue* value : values)
    if (auto* id = dynamic_cast<T*>(value); id && test(id)) return true;
  return false;
}

// Null if there is no project, no global data, or global data without this interface, so callers
// need to check only one pointer.
IGlobalDeviceUse* GlobalDeviceUse(IMPProject* project) {
  return dynamic_cast<IGlobalDeviceUse*>(project ? project->GetGlobalData() : nullptr);
}

// An empty list holds nothing. The bus checks below therefore answer no when the core unit or its
// part is not there.
bool LimitsListHolds(const TObjectsList& list, std::uint32_t value) {
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    if (static_cast<std::uint32_t>(list.GetItemConst(i).GetValue()) == value) return true;
  return false;
}

}  // namespace

// ---- limits and allowances (each constant is read anew)

bool TBaseDevice::AllowsTalkback() { return GetConst(L"RESOURCE.ALLOW_TALKBACK_CNW") != 0; }

bool TBaseDevice::AllowsTalkbackMatrix() {
  return GetConst(L"RESOURCE.ALLOW_TALKBACK_MATRIX_CNW") != 0;
}

bool TBaseDevice::AllowsResource() { return GetConst(L"RESOURCE.ALLOW_RESOURCE_CNW") != 0; }

bool TBaseDevice::AllowsAudioNetwork() {
  return GetConst(L"RESOURCE.ALLOW_AUDIO_NETWORK_ANW") != 0;
}

// The hardware must allow the exchange in any case. With checkSend the device's own
// SendLogicControl setting must be on as well, so a device can be allowed to exchange and still
// not to send.
bool TBaseDevice::AllowsLogicExchange(bool checkSend) {
  if (GetConst(L"RESOURCE.ALLOW_LOGIC_EXCHANGE_CNW") == 0) return false;
  return !checkSend || GetPropertyUInt8(L"SendLogicControl") != 0;
}

// Sending and receiving have separate limits in the hardware constants.
std::int32_t TBaseDevice::GetMaxDeviceGlobalLogics(bool send) {
  return GetConst(send ? L"RESOURCE.MAX_DEVICE_SEND_GLOBAL_LOGICS_CNW"
                       : L"RESOURCE.MAX_DEVICE_GLOBAL_LOGICS_CNW");
}

std::int32_t TBaseDevice::GetMaxDeviceGlobalResources() {
  return GetConst(L"RESOURCE.MAX_DEVICE_GLOBAL_RESOURCES_CNW");
}

std::int32_t TBaseDevice::GetMaxSuperOutputFunctions() {
  return GetConst(L"RESOURCE.MAX_SUPER_OUTPUT_FCTS_ENH");
}

std::int32_t TBaseDevice::GetMaxChannelSetups() { return GetConst(L"RESOURCE.MAX_CHANNEL_SETUPS"); }

// HWInfoUpdateHook reads the same constant to cut stored snapshots down, but ignores it there
// unless it is defined and above zero. Here it is handed on as read.
std::int32_t TBaseDevice::GetMaxMixerSnapshots() {
  return GetConst(L"RESOURCE.MAX_MIXER_SNAPSHOTS");
}

// ---- lists of the core unit's part

namespace {

// The entries of a define of the core unit's (unit 1) part; false without such a unit or part.
bool CoreDefineList(IBaseDevice* device, const wchar_t* name, TObjectsList& list) {
  // Cleared before anything can fail, so a false result leaves an empty list. The callers ignore
  // the result and depend on this.
  list.Clear();
  IIOUnit* core = device->GetIOUnit(1);
  Hwinfo_ns::IHWPartInfo* part = core ? core->GetPartInfo() : nullptr;
  Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
  if (!part || !database) return false;
  // The mode bits go into the query, so the entries can differ between modes of the same part.
  database->ListPartOptions(part, core->GetModeBits(), name, list);
  return true;
}

}  // namespace

bool TBaseDevice::IsBusTypeAllowed(std::uint32_t busType) {
  TObjectsList list(nullptr, L"ALLOW_BUS_TYPES_ENH");
  CoreDefineList(this, L"ALLOW_BUS_TYPES_ENH", list);
  return LimitsListHolds(list, busType);
}

bool TBaseDevice::IsBusFormatAllowed(std::uint32_t format, std::uint8_t busType) {
  // Bus type 3 does not ask the hardware: formats 0 and 1 are allowed, and format 2, for example,
  // is not. Types above 3 are refused outright, and types 0 to 2 are checked against the list of
  // the core unit's part.
  if (busType == 3) return format == 0 || format == 1;
  if (busType > 3) return false;
  TObjectsList list(nullptr, L"ALLOW_BUS_FORMATS_ENH");
  CoreDefineList(this, L"ALLOW_BUS_FORMATS_ENH", list);
  return LimitsListHolds(list, format);
}

// The caller's list is emptied first, and the number of entries is returned. Devices of a kind
// other than DEVKIND_NET get an empty list and 0, the same answer as for a null list.
std::uint32_t TBaseDevice::ListAllowedFixedProcessing(TObjectsList* list) {
  if (!list) return 0;
  list->Clear();
  if (GetDeviceKind() == DEVKIND_NET) CoreDefineList(this, L"ALLOW_FIXED_PROC_ENH", *list);
  return list->Count();
}

// Follows the same rules as ListAllowedFixedProcessing, with the define for faders.
std::uint32_t TBaseDevice::ListAllowedFaderProcessing(TObjectsList* list) {
  if (!list) return 0;
  list->Clear();
  if (GetDeviceKind() == DEVKIND_NET) CoreDefineList(this, L"ALLOW_FADER_PROC_ENH", *list);
  return list->Count();
}

std::uint32_t TBaseDevice::GetCoreTypeNumber() {
  IIOUnit* core = GetIOUnit(1);
  // 0 stands for a device that has no unit 1.
  return core ? core->GetTypeID() : 0;
}

// ---- use queries

bool TBaseDevice::IsMatrixDevice() {
  // The talkback system refers to its matrix device by a property; the device is the matrix if
  // that reference leads to this very object. Any missing link on the way there gives false.
  IMPProject* project = GetProject();
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  ITalkbackSystem* talkback = global ? global->GetTalkbackSystem() : nullptr;
  auto* object = dynamic_cast<IMPObject*>(talkback);
  return object &&
         object->GetReferencedObject(L"MatrixDeviceID") == static_cast<IBlockObject*>(this);
}

// Asks one possible user of talkback after another and stops at the first hit: the matrix role,
// the virtual mixers, the units, the keys and last the logic IDs. The project-wide searches come
// at the end, so they are often not needed.
bool TBaseDevice::IsTalkbackUsed() {
  if (IsMatrixDevice()) return true;
  for (std::uint32_t i = 0; i < virtualMixers_.Size(); ++i) {
    auto* mixer = dynamic_cast<IVirtualMixer*>(virtualMixers_.GetByIndex(i));
    if (mixer && mixer->AsPM()->GetPropertyUInt32(L"TalkbackMemberID") != 0) return true;
  }
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i)
    if (auto* holder = dynamic_cast<ITalkbackKeyHolder*>(ioUnits_.GetByIndex(i));
        holder && holder->HoldsTalkbackKey())
      return true;
  // A key of the device with a talkback function.
  if (IMPProject* project = GetProject())
    if (TMPObjectVec* keys = project->GetKeys())
      for (std::uint32_t i = 0; i < keys->Size(); ++i) {
        auto* key = dynamic_cast<IKey*>(keys->GetByIndex(i));
        IMPObject* object = key ? key->AsMPO() : nullptr;
        // The project's list holds the keys of all devices, so a key counts only if it belongs to
        // this one.
        if (object && object->GetDevice() == this && key->HasFunctionClass(L"TB")) return true;
      }
  const std::uint8_t number = static_cast<std::uint8_t>(GetID());
  // Looks at the device number an ID addresses, not at its holder. A talkback ID held by another
  // device therefore also counts as use of this one.
  return AnyRegistered<ILogicID>(GetProject(), 1, [number](ILogicID* id) {
    const std::uint8_t type = id->GetProviderType();
    return id->GetDeviceID() == number &&
           (type == kLogicTalkbackSource || type == kLogicTalkbackDestination);
  });
}

bool TBaseDevice::UsesAudioNetworkParts() {
  Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
  if (!database) return false;
  TObjectsList parts(nullptr, L"AUDIO_NETWORK_PARTS");
  // The database names the part types that count as audio-network parts, and a unit matches by its
  // type ID. A new part type thus needs an entry there and no change here.
  database->ListKeyTerms(L"AUDIO_NETWORK_PARTS", parts, nullptr);
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(ioUnits_.GetByIndex(i));
    if (unit && LimitsListHolds(parts, unit->GetTypeID())) return true;
  }
  return false;
}

namespace {

// Whether an ID's holder lies in the device.
bool HeldBy(IMPObject* holder, IBaseDevice* device) {
  return holder && holder->GetDevice() == device;
}

}  // namespace

// Tells whether references lead into the device (incoming) or out of it. If an object of device 65
// holds an ID that addresses device 64, this is incoming for 64 and outgoing for 65; a reference
// within one device is neither. IDs not yet assigned are skipped, because their number means
// nothing.
bool TBaseDevice::HasCrossDeviceReferences(bool incoming) {
  const std::uint8_t number = static_cast<std::uint8_t>(GetID());
  IMPProject* project = GetProject();
  IBaseDevice* self = this;
  // An ID that another device's object holds and that addresses this device counts as
  // incoming; one of this device's objects that addresses another device as outgoing.
  auto crosses = [&](std::uint8_t addressed, IBaseDevice* owner) {
    if (incoming) return owner != self && addressed == number;
    return owner == self && addressed != number;
  };
  if (AnyRegistered<ILogicID>(project, 1, [&](ILogicID* id) {
        if (!id->IsAssigned()) return false;
        IBaseDevice* owner = id->GetOwnerDevice();
        if (!incoming && !HeldBy(GetLogicIDOwner(id), self) && owner != self) return false;
        return crosses(id->GetDeviceID(), owner);
      }))
    return true;
  if (AnyRegistered<IAudioID>(project, 2, [&](IAudioID* id) {
        if (!id->IsAssigned()) return false;
        return crosses(id->GetDeviceID(), id->GetOwnerDevice());
      }))
    return true;
  return AnyRegistered<IPotID>(project, 3, [&](IPotID* id) {
    if (!id->IsAssigned()) return false;
    if (!incoming && id->GetProviderType() == kPotKindCrossDevice) return true;
    return false;
  });
}

// True on the first of three signs: a subscriber ID that addresses this device, a use in its TFT
// scheme, or its role as resource master in the global data.
bool TBaseDevice::UsesMasterFunctions() {
  const std::uint8_t number = static_cast<std::uint8_t>(GetID());
  if (AnyRegistered<ILogicID>(GetProject(), 1, [number](ILogicID* id) {
        return id->GetDeviceID() == number &&
               id->GetProviderType() == kLogicGlobalResourceSubscriber;
      }))
    return true;
  if (auto* scheme = dynamic_cast<ITFTMasterFunctionUse*>(GetTFTScheme());
      scheme && scheme->UsesMasterFunctions())
    return true;
  IGlobalDeviceUse* global = GlobalDeviceUse(GetProject());
  return global && global->IsResourceMaster(this);
}

std::uint32_t TBaseDevice::GetHighestGlobalLogicNumber(bool send) {
  // For sending, the global data knows the answer. Otherwise the number is worked out below from
  // the logic IDs that address this device.
  if (send) {
    IGlobalDeviceUse* global = GlobalDeviceUse(GetProject());
    return global ? global->GetHighestGlobalLogicID(this) : 0;
  }
  const std::uint8_t number = static_cast<std::uint8_t>(GetID());
  std::uint32_t highest = 0;
  // The test returns false every time on purpose, so that no ID is skipped. Only the low 16 bits
  // of a value are the number: 0x00050012 counts as 18. Without a matching ID the result stays 0.
  AnyRegistered<ILogicID>(GetProject(), 1, [&](ILogicID* id) {
    if (id->GetDeviceID() == number && id->GetProviderType() == kLogicGlobalLogic)
      highest = std::max<std::uint32_t>(highest, id->GetValue() & 0xFFFF);
    return false;
  });
  return highest;
}

std::uint32_t TBaseDevice::CountGlobalLabels() {
  // The project's global labels whose master device is this one.
  IMPProject* project = GetProject();
  IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  IBOBaseVector* labels = global ? global->GetGlobalLabels() : nullptr;
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; labels && i < labels->Size(); ++i) {
    auto* label = dynamic_cast<IGlobalLabel*>(labels->GetByIndex(i));
    IMPObject* object = label ? label->AsMPO() : nullptr;
    // Labels are counted by the device they resolve to, so one without a device is left out.
    if (object && object->GetDevice() == this) ++count;
  }
  return count;
}

}  // namespace Mpd_ns

namespace Mpd_ns {

// Only mode 1 is served; other modes return false and leave the list alone. Units are appended to
// what the list already holds, and the result says whether it has entries at the end.
bool TBaseDevice::ListUnitsByResource(std::int32_t mode, Bo_ns::TObjectsList* list,
                                      const std::wstring& resource) {
  if (mode != 1 || !list) return false;
  Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
  if (!database) return false;
  // The name is put into upper case once, before the loop, so callers may write it in any case.
  const std::wstring name = Platform::ToUpper(resource);
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i) {
    auto* unit = dynamic_cast<IIOUnit*>(ioUnits_.GetByIndex(i));
    if (!unit || !unit->AsMPO()) continue;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    unit->GetHWPartNumbers(first, second);
    const Hwinfo_ns::TConstValue value = database->GetPartConst(first, second, name);
    // A unit is listed only if its part defines the constant with a resolved value. The size of
    // the value does not matter: a constant of 0 still puts the unit in the list.
    if (value.State != Hwinfo_ns::CONST_STATE_RESOLVED || value.Value == Hwinfo_ns::HWI_UNDEFINED)
      continue;
    IBlockObject* object = unit->AsMPO()->AsBO();
    list->Add(TListObject(object, static_cast<std::int32_t>(object->GetID()), L""));
  }
  return list->Count() != 0;
}

}  // namespace Mpd_ns
