// The wizard's multi-I/O boxes and audio option modules: added, re-typed and removed at their
// core ports, given input channels, and every unit reconnected after a core type change.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kBoxesLogWarning = 0x2003;
constexpr std::uint32_t kBoxesLogInfo = 0x2005;
constexpr std::uint32_t kBoxesLogTrace = 0x2006;
// The core type written to "DSPControllerType" when a box number exceeds what the current core can
// take.
constexpr std::uint32_t kBoxesBigCore = 4143;
constexpr std::uint32_t kBoxesSmallCore = 4163;
constexpr int kBoxesAnswerYes = 6;
constexpr std::uint32_t kBoxesEmberType = 222;
// Used in both directions: the Ember unit is connected to this core port, and switching the option
// off finds the unit again by looking at the same port.
constexpr std::uint32_t kBoxesEmberPort = 500;
constexpr std::uint32_t kBoxesEmberInterfaceClass = 254;
// Audio channels of every port, inputs only.
constexpr std::uint32_t kBoxesChannelFilter = 0x40000001;

Qrbinfo_ns::TQRBInfoFormatter& BoxesLog() { return Qrbinfo_ns::InfoFormatter(); }

// IsBlockObject comes before the cast because dynamic_cast reads the object behind the pointer. A
// block that is no I/O unit gives null, like a null block, so callers test one value.
IIOUnit* BoxesUnit(IBlockObject* block) {
  return block && IBlockObject::IsBlockObject(block, "WizardBoxes")
             ? dynamic_cast<IIOUnit*>(block)
             : nullptr;
}

// The unit goes back to its IBlockObject side first, since the check in BoxesUnit takes that type.
bool BoxesAlive(IIOUnit* unit) {
  return unit && BoxesUnit(dynamic_cast<IBlockObject*>(unit)) != nullptr;
}

std::uint32_t BoxesUnitID(IIOUnit* unit) { return unit ? unit->AsMPO()->AsBO()->GetID() : 0; }

// Fills a role number into a key pattern: "ModIO_%d" with 3 gives "ModIO_3". The cast matches the
// %d of the patterns.
std::wstring BoxesKey(const wchar_t* format, std::uint32_t n) {
  return Platform::FormatW(format, static_cast<int>(n));
}

void BoxesSetLabel(IIOUnit* unit, const std::wstring& label) {
  if (unit) unit->AsMPO()->AsEO()->SetLabel(label);
}

// Slot 1 from source 0, as a device without its interlink box synchronises.
void BoxesResetSync(IBaseDevice* device) {
  IMPObject* frame = device ? device->GetDSPFrame() : nullptr;
  if (!frame) return;
  frame->AsPM()->SetPropertyUInt8(L"SyncSlot1", 1);
  frame->AsPM()->SetPropertyInt32(L"SyncSource1", 0);
}

// The sync follows an interlink box that goes away or changes from a recorded interlink port.
void BoxesResetSyncForBox(TWizardData* data, IIOUnit* box) {
  // Must run while the box still has its old type and its connection: both GetTypeID and GetPortOf
  // are read here. Callers therefore call it before DeleteIOUnit or SetTypeID.
  IBaseDevice* device = WizDeviceOf(data);
  IIOUnit* core = data->GetCoreUnit();
  if (!core || !WizIsInterlinkEthType(device, box->GetTypeID())) return;
  // Collecting first brings the port list up to date with the boxes now connected, so the box's
  // own port can be found in it below.
  if (WizCollectInterlinkPorts(data) == 0) return;
  const std::vector<std::uint32_t>& ports = data->GetPortList();
  if (std::find(ports.begin(), ports.end(), core->GetPortOf(box)) != ports.end())
    BoxesResetSync(device);
}

// Keeps the positions: box n is at index n - 1, and an empty slot or a block that is no unit any
// more stays as null. Dropping the nulls would renumber the boxes behind them.
std::vector<IIOUnit*> BoxesList(TWizardData* data) {
  std::vector<IIOUnit*> boxes;
  for (IBlockObject* block : data->GetMultiIOBoxes()) boxes.push_back(BoxesUnit(block));
  return boxes;
}

// The property name depends on the mode as well as the number. A name that this wizard object does
// not have is passed over without an error.
void BoxesSetType(TWizardData* data, std::uint32_t n, std::uint8_t mode, std::uint32_t type) {
  const std::wstring name = data->GetMultiIOTypePropertyName(n, mode);
  if (data->HasProperty(name.c_str(), false)) WizSetQuietly(data, name, type);
}

// The type value of box n itself, "MultiIOModule_<n>_Type", whatever port the box sits at: it
// is the value a reopened project gives the box.
void BoxesSetOwnType(TWizardData* data, std::uint32_t n, std::uint32_t type) {
  const std::wstring name = Platform::FormatW(L"MultiIOModule_%u_Type", n);
  if (data->HasProperty(name.c_str(), false)) WizSetQuietly(data, name, type);
}

// Each step from the part to its properties may be missing; the answer is then an empty name.
std::wstring BoxesPartName(IIOUnit* unit) {
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  Hwinfo_ns::IHWInfo* info = part ? part->GetHWInfo() : nullptr;
  IQRBPropertyManager* properties = info ? info->GetPropertyManager() : nullptr;
  return properties ? properties->GetPropertyText(L"Name", nullptr, L"") : std::wstring();
}

// One row describes one option module, so that BoxesSetOption can serve four options with the same
// steps. The keys are completed with the wizard mode when they are looked up, and the member
// pointers choose which role of TWizardData is read and written.
struct TBoxesOption {
  const wchar_t* log;
  const wchar_t* typeKey;
  // Null: over any compatible interface.
  const wchar_t* portKey;
  // Null: the name of the module's part.
  const wchar_t* label;
  // The pair must name the same role: switching on stores the unit through set, and switching off
  // finds it through get.
  IIOUnit* (TWizardData::*get)();
  void (TWizardData::*set)(IIOUnit*);
};

const TBoxesOption kBoxesGigabit = {L"Wizard: Change Gigabit Audio Option to %d",
                                    L"GigabitAudioModule", L"GigabitAudioModulePort",
                                    L"Gigabit Audio", &TWizardData::GetGigabitModule,
                                    &TWizardData::SetGigabitModule};
// One key serves twice here: GetWizardConst reads the part type under it and GetWizardPort the
// core port.
const TBoxesOption kBoxesMADI = {L"Wizard: Change MADI Option to %d", L"SubMod_MADI",
                                 L"SubMod_MADI", L"MADI", &TWizardData::GetMADIModule,
                                 &TWizardData::SetMADIModule};
const TBoxesOption kBoxesDante = {L"Wizard: Change Dante Audio Option to %d",
                                  L"DanteAudioModule", nullptr, L"Dante Audio",
                                  &TWizardData::GetDanteModule, &TWizardData::SetDanteModule};
const TBoxesOption kBoxesAES67 = {L"Wizard: Change AES67 Audio Option to %d",
                                  L"AES67AudioModule", nullptr, nullptr,
                                  &TWizardData::GetAES67Module, &TWizardData::SetAES67Module};

// Switches one option module on or off and answers whether that was done. Switching on inserts the
// unit, connects it to the core and only then stores it as a role, so a failure leaves the role as
// it was. Switching off without a stored module answers false.
bool BoxesSetOption(TWizardData* data, const TBoxesOption& option, bool on) {
  BoxesLog().PrintMessage(kBoxesLogInfo, option.log, on ? 1 : 0);
  IBaseDevice* device = WizDeviceOf(data);
  IIOUnit* core = data ? data->GetCoreUnit() : nullptr;
  if (!core || !device || !GetModelHWInfoDB()) return false;
  const std::uint8_t mode = data->GetWizMode();
  if (!on) {
    IIOUnit* unit = (data->*option.get)();
    if (!unit) return false;
    // The unit's ID is read from the live unit, so the deletion comes before the role is cleared.
    device->DeleteIOUnit(BoxesUnitID(unit));
    (data->*option.set)(nullptr);
    WizUpdateDSPFitting(device);
    WizCleanSweeper(device);
    return true;
  }
  // The part type is looked up under the current mode, so the same option may stand for different
  // parts on different cores.
  const auto type = static_cast<std::uint32_t>(data->GetWizardConst(WizKey(mode, option.typeKey)));
  IIOUnit* unit = WizInsertUnit(device, type);
  if (!BoxesAlive(unit)) return false;
  // With a port key the module goes to that one core port; without one, as for Dante and AES67,
  // the device is asked to connect the two parts with no interface named.
  const bool connected =
      option.portKey
          ? WizConnectPartToPort(core, data->GetWizardPort(WizKey(mode, option.portKey)), unit)
          : device->ConnectPartsInterfaces(unit, core, L"", false) != 0;
  // A module that found no connection is taken out again, so that no loose unit stays in the
  // device.
  if (!connected) {
    device->DeleteIOUnit(BoxesUnitID(unit));
    return false;
  }
  (data->*option.set)(unit);
  // The label is set before the channels are added to the pool. AES67 has no fixed label and takes
  // the name of its part.
  BoxesSetLabel(unit, option.label ? std::wstring(option.label) : BoxesPartName(unit));
  WizAddChannelsToInputPool(unit);
  return true;
}

}  // namespace

// Type 0 is refused before the comparison, so a constant that reads as 0 cannot match a unit
// without a type.
bool WizIsInterlinkEthType(IBaseDevice* device, std::uint32_t partType) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  if (!object || partType == 0) return false;
  return static_cast<std::uint32_t>(object->GetConst(L"$PARTTYPE.INTERLINK_ETH")) == partType;
}

// The type does not influence the label: box 3 is "Box-3" whatever part it is. The "xx" only
// stands in when formatting gives no text.
std::wstring WizBoxLabel(std::uint32_t, std::uint32_t n) {
  const std::wstring number = Platform::FormatW(L"%u", n);
  return L"Box-" + (number.empty() ? std::wstring(L"xx") : number);
}

// Adds to the list kept in the wizard data and never empties it, so a port recorded earlier stays
// known after its box has gone. The answer is the length of the whole list, not the number of
// ports added by this call.
std::uint32_t WizCollectInterlinkPorts(TWizardData* data) {
  if (!data) return 0;
  std::vector<std::uint32_t>& ports = data->GetPortList();
  IBaseDevice* device = WizDeviceOf(data);
  IIOUnit* core = data->GetCoreUnit();
  const std::uint8_t mode = data->GetWizMode();
  const std::uint32_t max = data->GetMaxMultiIOBoxes(0);
  for (std::uint32_t n = 1; core && n <= max; ++n) {
    // Port 0 counts as no port for this box number and is not looked up at the core.
    const std::uint32_t port = data->GetWizardPort(WizKey(mode, BoxesKey(L"ModIO_%d", n)));
    IIOUnit* unit = port != 0 ? BoxesUnit(dynamic_cast<IBlockObject*>(core->GetUnitAtPort(port)))
                              : nullptr;
    // The search of the list keeps each port single when the function runs repeatedly.
    if (unit && WizIsInterlinkEthType(device, unit->GetTypeID()) &&
        std::find(ports.begin(), ports.end(), port) == ports.end())
      ports.push_back(port);
  }
  return static_cast<std::uint32_t>(ports.size());
}

// Inserts a unit, connects it and enters it as box n. Numbers start at 1 because the slot is n -
// 1, so 0 is refused before anything is inserted.
bool WizAddMultiIOBox(TWizardData* data, std::uint32_t type, std::uint32_t n) {
  BoxesLog().PrintMessage(kBoxesLogTrace, L"Wizard: Add new Multi IOBox with type %d.",
                          static_cast<int>(type));
  IBaseDevice* device = WizDeviceOf(data);
  if (!device || n == 0) return false;
  const std::wstring key = WizKey(data->GetWizMode(), BoxesKey(L"ModIO_%d", n));
  // The key serves twice: "ModIO_<n>" leads to the port, and with "_ID" appended to a constant
  // that is handed to the insertion.
  IIOUnit* unit = WizInsertUnit(device, type, data->GetWizardConst(key + L"_ID"));
  if (!unit) return false;
  WizUpdateDSPFitting(device);
  WizConnectPartToPort(data->GetCoreUnit(), data->GetWizardPort(key), unit);
  std::vector<IIOUnit*> boxes = BoxesList(data);
  // The list grows to reach the slot: adding box 3 to a list of one makes three entries, with slot
  // 2 null. A list that is already long enough keeps its length.
  if (boxes.size() < n) boxes.resize(n, nullptr);
  boxes[n - 1] = unit;
  data->SetMultiIOBoxes(boxes);
  // The type is read back from the unit rather than taken from the argument, so the property shows
  // what the unit really has.
  BoxesSetOwnType(data, n, unit->GetTypeID());
  BoxesSetLabel(unit, WizBoxLabel(type, n));
  WizAddChannelsToInputPool(unit);
  return true;
}

// Empties the slot and keeps the list's length, so the boxes behind it keep their numbers. The
// slot and the type value are cleared even when no unit is found there; the answer is then false.
bool WizRemoveMultiIOBox(TWizardData* data, std::uint32_t n) {
  BoxesLog().PrintMessage(kBoxesLogTrace, L"Wizard: Remove Multi IOBox Nr %d.", static_cast<int>(n));
  if (!data || n == 0 || n > data->GetMultiIOBoxes().size()) return false;
  std::vector<IIOUnit*> boxes = BoxesList(data);
  IIOUnit* unit = boxes[n - 1];
  boxes[n - 1] = nullptr;
  data->SetMultiIOBoxes(boxes);
  BoxesSetOwnType(data, n, 0);
  IBaseDevice* device = WizDeviceOf(data);
  if (!unit || !device) return false;
  // The sync is handled while the box is still connected, because its port decides whether the
  // sync is reset.
  BoxesResetSyncForBox(data, unit);
  device->DeleteIOUnit(BoxesUnitID(unit));
  WizUpdateDSPFitting(device);
  WizCleanSweeper(device);
  return true;
}

// Brings box n to the wanted type. A box of another type is changed in place, a missing box is
// added, and type 0 removes an existing box. The answer is false when nothing had to change, for
// instance type 0 for an empty slot.
bool WizUpdateMultiIOBox(TWizardData* data, std::uint32_t n, std::uint32_t type,
                         std::uint32_t mode) {
  BoxesLog().PrintMessage(kBoxesLogTrace, L"Wizard: Update Multi IOBox Nr %d to type Q7-%d.",
                          static_cast<int>(n), static_cast<int>(type));
  IBaseDevice* device = WizDeviceOf(data);
  if (!device) return false;
  // A number above the core's limit needs the bigger core. Mode 2 refuses, mode 0 asks the user
  // first, and other modes change the core type without asking.
  if (n > data->GetMaxMultiIOBoxes(0)) {
    if (mode == 2) return false;
    if (mode == 0 && WizShowMessage(WIZ_MSG_ASK_CORE_4143, L"YN") != kBoxesAnswerYes) return false;
    data->SetPropertyUInt32(L"DSPControllerType", kBoxesBigCore);
  }
  IIOUnit* box = data->GetMultiIOBox(n);
  if (type != 0 && box) {
    if (box->GetTypeID() == type) return false;
    // The reset looks at the old type, so it must come before SetTypeID.
    BoxesResetSyncForBox(data, box);
    WizAssignFixedProcChannel(device);
    box->SetTypeID(type);
    WizCleanSweeper(device);
    // The new type may have other inputs, so the channels are listed again after the change.
    WizAddChannelsToInputPool(box);
    BoxesSetLabel(box, WizBoxLabel(type, n));
    return true;
  }
  if (type != 0) {
    // WizAddMultiIOBox does the whole insertion; the channel assignment is then updated whether or
    // not it succeeded.
    const bool added = WizAddMultiIOBox(data, type, n);
    WizUpdateChannelAssignment(device);
    return added;
  }
  return box ? WizRemoveMultiIOBox(data, n) : false;
}

// Connects a unit to the port that the key has for the core's present type. An occupied port is
// left alone: the unit is not connected, a warning is logged and the answer is false.
bool WizReconnectUnit(TWizardData* data, IIOUnit* unit, const std::wstring& key) {
  IIOUnit* core = data ? data->GetCoreUnit() : nullptr;
  if (!core || !unit) return false;
  // The mode comes from the core unit itself, not from the wizard's stored mode, so the ports suit
  // a core whose type has just changed.
  const std::uint32_t mode = data->GetModeOfCoreType(core->GetTypeID());
  const std::uint32_t port = data->GetWizardPort(WizKey(mode, key));
  const int type = static_cast<int>(unit->GetTypeID());
  if (!core->GetUnitAtPort(port)) {
    BoxesLog().PrintMessage(kBoxesLogTrace, L"Wizard: Reconnect Unitype %d to Core port %d.", type,
                            static_cast<int>(port));
    return WizConnectPartToPort(core, port, unit);
  }
  BoxesLog().PrintMessage(kBoxesLogWarning,
                          L"Wizard: NO Reconnect Unitype %d to Core port %d. Port still connected!",
                          type, static_cast<int>(port));
  return false;
}

// Releases all connections of the core and connects the known units again by the port table of its
// present type. The answer is true when the counted connections all succeeded; the first group of
// units is tried without counting.
bool WizReconnectAllCorePorts(TWizardData* data) {
  BoxesLog().PrintMessage(kBoxesLogTrace, L"Wizard: Start reconnecting all ports of PA Core");
  IIOUnit* core = data ? data->GetCoreUnit() : nullptr;
  IBaseDevice* device = WizDeviceOf(data);
  if (!core || !device) return false;
  const auto mode = static_cast<std::uint8_t>(data->GetModeOfCoreType(core->GetTypeID()));
  // The internal box of the small core keeps its port: it is no wizard role of its own.
  IIOUnit* internal = nullptr;
  std::uint32_t internalPort = 0;
  // The internal box is reached only through its port, so it must be found before RemoveConnects
  // cuts the connections.
  if (core->GetTypeID() == kBoxesSmallCore) {
    internalPort = data->GetMultiIOPort(1, mode, true);
    internal = internalPort != 0 ? BoxesUnit(dynamic_cast<IBlockObject*>(core->GetUnitAtPort(internalPort)))
                                 : nullptr;
  }
  core->RemoveConnects();
  // A unit from this group that finds no port does not turn the result to false.
  const std::pair<IIOUnit*, const wchar_t*> uncounted[] = {
      {data->GetCentralModule(), L"ModCentral"},
      {data->GetDanteUnit(), L"DanteUltimo"},
      {data->GetDSPUnit(), L"DSP1"},
      {data->GetDanteModule(), L"DanteAudioModule"},
      {data->GetUSB16Module(), L"USB16ChsAudioModule"}};
  for (const auto& [unit, key] : uncounted)
    if (unit) WizReconnectUnit(data, unit, key);
  bool result = true;
  // The connection stands left of "&& result" so that it is tried even after an earlier failure.
  // Written the other way round, the first failure would skip all units that follow.
  for (IBlockObject* block : data->GetFurtherUnits())
    if (IIOUnit* power = BoxesUnit(block))
      result = device->ConnectPartsInterfaces(power, core, L"", false) != 0 && result;
  std::uint32_t i = 0;
  for (IBlockObject* block : data->GetFaderModules()) {
    // The number goes up for an empty slot too, so module 3 keeps the key "ModFader_3" when slot 2
    // is empty.
    ++i;
    if (IIOUnit* module = BoxesUnit(block))
      result = WizReconnectUnit(data, module, BoxesKey(L"ModFader_%d", i)) && result;
  }
  const std::uint32_t max = data->GetMaxMultiIOBoxes(mode);
  const std::uint32_t existing = data->GetMultiIOBoxCount();
  const std::vector<IIOUnit*> boxes = BoxesList(data);
  // Counts the boxes that exist, while n counts slots: boxes in slots 1 and 3 give k = 1 and 2.
  std::uint32_t k = 0;
  for (std::uint32_t n = 1; n <= boxes.size(); ++n) {
    IIOUnit* box = boxes[n - 1];
    if (!box) continue;
    ++k;
    if (result) result = WizReconnectUnit(data, box, BoxesKey(L"ModIO_%d", n));
    // The last box has a second chance at the highest box port of this core type. With max 4 and a
    // last box in slot 6, it is tried under "ModIO_4", and the type property of box 4 then takes
    // its type.
    if (!result && k == existing) {
      result = WizReconnectUnit(data, box, BoxesKey(L"ModIO_%d", max));
      if (result) BoxesSetType(data, max, mode, box->GetTypeID());
    }
  }
  if (IIOUnit* madi = data->GetMADIModule())
    result = WizConnectPartToPort(core, data->GetWizardPort(WizKey(mode, L"SubMod_MADI")), madi) &&
             result;
  if (IIOUnit* gigabit = data->GetGigabitModule())
    result = WizConnectPartToPort(core, data->GetWizardPort(WizKey(mode, L"GigabitAudioModulePort")),
                                  gigabit) &&
             result;
  if (IIOUnit* aes67 = data->GetAES67Module())
    result = device->ConnectPartsInterfaces(aes67, core, L"", false) != 0 && result;
  // Goes back to the port number read before the release, since no role in the wizard data leads
  // to this box.
  if (internal) result = WizConnectPartToPort(core, internalPort, internal) && result;
  return result;
}

bool WizSetGigabitAudioOption(TWizardData* data, bool on) {
  return BoxesSetOption(data, kBoxesGigabit, on);
}

bool WizSetMADIOption(TWizardData* data, bool on) { return BoxesSetOption(data, kBoxesMADI, on); }

bool WizSetDanteAudioOption(TWizardData* data, bool on) {
  return BoxesSetOption(data, kBoxesDante, on);
}

bool WizSetAES67AudioOption(TWizardData* data, bool on) {
  return BoxesSetOption(data, kBoxesAES67, on);
}

// Works through the core's "USBSupport" property instead of inserting a unit: after switching on,
// the module is expected at its key port. Answers false when the property already has the wanted
// value.
bool WizSetUSB16AudioOption(TWizardData* data, bool on) {
  BoxesLog().PrintMessage(kBoxesLogInfo, L"Wizard: Change USB 16 Channel Audio Option to %d",
                          on ? 1 : 0);
  IBaseDevice* device = WizDeviceOf(data);
  IIOUnit* core = data ? data->GetCoreUnit() : nullptr;
  IQRBPropertyManager* properties = core ? core->AsMPO()->AsPM() : nullptr;
  if (!device || !properties || !properties->HasProperty(L"USBSupport", false) || !GetModelHWInfoDB())
    return false;
  if (properties->GetPropertyUInt32(L"USBSupport") == (on ? 1u : 0u)) return false;
  if (!on) {
    properties->SetPropertyUInt8(L"USBSupport", 0);
    // Only the role is cleared; no unit is deleted by this function itself.
    data->SetUSB16Module(nullptr);
    WizCleanSweeper(device);
    return true;
  }
  properties->SetPropertyUInt8(L"USBSupport", 1);
  IIOUnit* unit = WizUnitAtKeyPort(data, core, data->GetWizMode(), L"USB16ChsAudioModule");
  data->SetUSB16Module(unit);
  if (unit) {
    WizAddChannelsToInputPool(unit);
    return true;
  }
  // No unit appeared at the port, so the property goes back to 0 and agrees with the missing
  // module.
  properties->SetPropertyUInt8(L"USBSupport", 0);
  return false;
}

// The wizard data has no role for this unit. Switching off therefore looks it up at its core port.
bool WizSetEmberOption(TWizardData* data, bool on) {
  IBaseDevice* device = WizDeviceOf(data);
  IIOUnit* core = data ? data->GetCoreUnit() : nullptr;
  if (!device || !core) return false;
  if (!on) {
    IIOUnit* unit = BoxesUnit(dynamic_cast<IBlockObject*>(core->GetUnitAtPort(kBoxesEmberPort)));
    return unit && device->DeleteIOUnit(BoxesUnitID(unit));
  }
  IIOUnit* unit = WizInsertUnit(device, kBoxesEmberType);
  if (!unit) return false;
  // The unit's own connection logic takes the interface class in place of a port of its own.
  const bool connected = unit->ConnectPart(kBoxesEmberInterfaceClass, core, kBoxesEmberPort, false);
  BoxesSetLabel(unit, L"Ember");
  // Deletion comes last, because the label is written to the unit just before and must not reach a
  // deleted one.
  if (!connected) device->DeleteIOUnit(BoxesUnitID(unit));
  return connected;
}

// Gives each listed input channel of the unit a fader channel of its own in pool 1, with the
// channel as source and its label. Answers how many were made: 16 inputs with room for 10 more
// fader channels give 10. Without an audio object the answer is 0.
std::uint32_t WizAddChannelsToInputPool(IIOUnit* unit) {
  IMPObject* object = unit ? unit->AsMPO() : nullptr;
  IBaseDevice* device = object ? object->GetDevice() : nullptr;
  if (!device) return 0;
  BoxesLog().PrintMessage(kBoxesLogInfo, L"Wizard: Add all Channels of Unit %d to InputPool 1",
                          static_cast<int>(unit->GetTypeID()));
  TObjectsList signals;
  unit->ListPortSignals(0, kBoxesChannelFilter, signals, 2);
  IAudio* audio = device->GetAudio();
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; audio && i < signals.Count(); ++i) {
    auto* channelObject = signals.GetItem(i).GetMPObject();
    auto* channel = channelObject ? dynamic_cast<IMPChannel*>(channelObject) : nullptr;
    // Entries that are no channel, or no block any more, are passed over and do not use up a fader
    // channel.
    if (!channel || !IBlockObject::IsBlockObject(channelObject->AsBO(), "WizAddChannelsToInputPool"))
      continue;
    IFaderCh* fader = audio->AddFaderCh(-1);
    // The device's fader channels are all taken: what was added so far stays.
    if (!fader || !fader->AsMPO()) break;
    if (IVirtualMixerVirtualChild* child = fader->AsVirtualMixerVirtualChild())
      child->SetMixerNumber(0);
    IQRBPropertyManager* properties = fader->AsMPO()->AsPM();
    properties->SetPropertyUInt8(L"Pool", 1);
    // The ID lives in a local variable because AssignFrom is given its address.
    TAudioID source = channel->GetAudioID(0);
    if (auto* shown = dynamic_cast<IAudioID*>(properties->GetPropertyObject(L"Source")))
      shown->AssignFrom(&source);
    fader->AsMPO()->AsEO()->SetLabel(channelObject->AsEO()->GetLabel()->GetText());
    ++count;
  }
  // Runs once after the loop, also when it ended early, so the assignment covers the channels that
  // were added.
  WizUpdateChannelAssignment(device);
  return count;
}

// ---- the helper's share

bool TWizardsConfigHelper::WizUpdateMultiIOBox(std::uint32_t box, std::uint32_t partType) {
  // The last argument 0 makes the free function ask the user before it changes to the bigger core.
  // The namespace prefix is needed in these members: the member of the same name would hide the
  // free function.
  return Mpd_ns::WizUpdateMultiIOBox(data_, box, partType, 0);
}

bool TWizardsConfigHelper::WizSetMADIOption(bool on) { return Mpd_ns::WizSetMADIOption(data_, on); }

bool TWizardsConfigHelper::WizSetGigabitAudioOption(bool on) {
  return Mpd_ns::WizSetGigabitAudioOption(data_, on);
}

bool TWizardsConfigHelper::WizSetDanteAudioOption(bool on) {
  return Mpd_ns::WizSetDanteAudioOption(data_, on);
}

bool TWizardsConfigHelper::WizSetUSB16AudioOption(bool on) {
  return Mpd_ns::WizSetUSB16AudioOption(data_, on);
}

bool TWizardsConfigHelper::WizSetAES67AudioOption(bool on) {
  return Mpd_ns::WizSetAES67AudioOption(data_, on);
}

bool TWizardsConfigHelper::WizSetEmberOption(bool on) {
  return Mpd_ns::WizSetEmberOption(data_, on);
}

}  // namespace Mpd_ns
