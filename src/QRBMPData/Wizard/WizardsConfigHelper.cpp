// The wizard configuration helper: the wizard picture of a device read from its units, the
// check of the file's wizard mode, the upgrade of pre-configured wizard projects and the
// validity of a wizard configuration.
#include "QRBMPData/Wizard/WizardsConfigHelper.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBInstaller/QRBInstaller.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kHelperLogInfo = 0x2005;
constexpr std::uint32_t kHelperLogTrace = 0x2006;
// The installer item whose number bounds the wizard version a pre-configuration upgrade takes.
constexpr std::uint32_t kHelperPreConfigItem = 100;
const wchar_t* const kHelperPowerInterface = L"KyconPowerIn";

Qrbinfo_ns::TQRBInfoFormatter& HelperLog() { return Qrbinfo_ns::InfoFormatter(); }

bool HelperAlive(IIOUnit* unit, const char* where) {
  auto* block = unit ? dynamic_cast<IBlockObject*>(unit) : nullptr;
  return block && IBlockObject::IsBlockObject(block, where);
}

IIOUnit* HelperLiveOrNull(IIOUnit* unit, const char* where) {
  return HelperAlive(unit, where) ? unit : nullptr;
}

IQRBPropertyManager* HelperPropertiesOf(IMPObject* object) {
  return object ? object->AsPM() : nullptr;
}

IQRBPropertyManager* HelperDeviceProperties(IBaseDevice* device) {
  return device ? HelperPropertiesOf(device->AsMPO()) : nullptr;
}

// The "ViewID" of element v of the view that the unit's "DefaultView" refers to; false without.
bool HelperContainerView(IIOUnit* unit, std::int32_t element, TQRBPropertyData& viewID) {
  // Follows the same path as SetUpperContainerView, but to read. viewID may be used only when the
  // result is true.
  ITFTView* view = unit ? unit->GetDefaultView() : nullptr;
  ITFTControl* control = view ? view->GetControl(static_cast<std::uint32_t>(element)) : nullptr;
  IQRBPropertyManager* properties = control ? HelperPropertiesOf(control->AsMPObject()) : nullptr;
  return properties && properties->HasProperty(L"ViewID", false) &&
         properties->GetPropertyValue(L"ViewID", viewID);
}

void HelperSetNumber(TWizardData* data, const wchar_t* name, std::uint32_t value) {
  WizSetQuietly(data, name, value);
}

}  // namespace

// ---- the vocabulary

std::wstring WizKey(std::uint32_t mode, const std::wstring& key) {
  // With mode 2, ModFader becomes WizMode2_ModFader, while WizMode1_DSPCtrl stays as it is.
  // WizFindCoreAndMode needs this to probe the keys of a mode that is not yet known.
  if (key.rfind(L"WizMode", 0) == 0) return key;
  return Platform::FormatW(L"WizMode%d_", static_cast<int>(mode)) + key;
}

// Finds a unit by its number in the device, held in the constant of the key plus _ID, such as
// WizMode1_CONSOLE_ID. A constant of 0 or less means no unit.
IIOUnit* WizUnitOfKey(TWizardData* data, std::uint32_t mode, const std::wstring& key) {
  IBaseDevice* device = WizDeviceOf(data);
  if (!device) return nullptr;
  const std::int32_t id = data->GetWizardConst(WizKey(mode, key) + L"_ID");
  if (id <= 0) return nullptr;
  return HelperLiveOrNull(device->GetIOUnit(static_cast<std::uint32_t>(id)), "WizUnitOfKey");
}

// Finds a unit by the core's port instead of by unit number, so the result depends on what is
// connected to this core. Port 0 means that the key has no port.
IIOUnit* WizUnitAtKeyPort(TWizardData* data, IIOUnit* core, std::uint32_t mode,
                          const std::wstring& key) {
  if (!data || !HelperAlive(core, "WizUnitAtKeyPort")) return nullptr;
  const std::uint32_t port = data->GetWizardPort(WizKey(mode, key));
  return port != 0 ? HelperLiveOrNull(core->GetUnitAtPort(port), "WizUnitAtKeyPort") : nullptr;
}

void WizSetQuietly(TWizardData* data, const std::wstring& name, std::uint32_t value) {
  if (!data) return;
  TQRBPropertyData silent(value);
  silent.SetFlag(PD_FLAG_SILENT, true);
  data->SetPropertyValue(name.c_str(), silent);
}

// The result tells only whether there was data, not the former state; a caller that must restore
// that reads IsSuspended first, as InitWizardGlobalConfig does.
bool WizSetCallbacksSuspended(TWizardData* data, bool flag) {
  if (!data) return false;
  data->SetSuspended(flag);
  return true;
}

std::uint32_t WizModeOfCoreType(TWizardData* data, std::uint32_t type) {
  return data ? data->GetModeOfCoreType(type) : 0;
}

std::uint32_t WizMaxMultiIOBoxes(TWizardData* data) {
  return data ? data->GetMaxMultiIOBoxes(0) : 0;
}

// Tries the unit of mode 1, then that of mode 2, but the mode returned follows from the type of
// the unit found, not from the key. It also stores the core, or null, and its type in the data, so
// even a mere check changes them.
std::uint32_t WizFindCoreAndMode(TWizardData* data) {
  if (!data) return 0;
  IIOUnit* core = WizUnitOfKey(data, 1, L"WizMode1_DSPCtrl");
  if (!core) core = WizUnitOfKey(data, 2, L"WizMode2_DSPCtrl");
  const std::uint32_t type = core ? core->GetTypeID() : 0;
  const std::uint32_t mode = core ? WizModeOfCoreType(data, type) : 0;
  data->SetCoreUnit(core);
  // Reading the core is no core-type change: the value goes in without its events.
  HelperSetNumber(data, L"DSPControllerType", type);
  return mode;
}

// ---- the helper's own operations

void TWizardsConfigHelper::LeaveWizardMode() {
  HelperLog().PrintMessage(kHelperLogInfo, L"Wizard: Leave WizardMode!");
  auto* block = device_ ? dynamic_cast<IBlockObject*>(device_) : nullptr;
  if (block) IBlockObject::IsBlockObject(block, "TWizardsConfigHelper::LeaveWizardMode");
}

bool TWizardsConfigHelper::CanUpdateWizardProject(std::uint32_t, std::uint32_t) { return true; }

// More than a check: when the mode found equals the one given, it runs the upgrade and returns its
// result. Modes other than 1 and 2 are refused even if they match, such as 0 for a device without
// a core.
bool TWizardsConfigHelper::CheckWizardMode(std::uint32_t version, std::uint32_t mode) {
  if (!data_) return false;
  const std::uint32_t found = WizFindCoreAndMode(data_);
  if (found != mode) return false;
  if (mode == 1 || mode == 2) return UpdatePreConfig(version);
  return false;
}

namespace {

std::uint32_t HelperInstallerNumber() {
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  if (!app) return 0;
  Qrbapp::IQRBAppService* service = app->GetService(Qrbapp::IID_IQRBInstaller, false);
  auto* installer = dynamic_cast<Inst_ns::IQRBInstaller*>(service);
  std::uint32_t number = 0;
  // A failed call may have written to the number, so it goes back to 0, which UpdatePreConfig
  // takes as no bound.
  if (installer && !installer->GetItemVersion(kHelperPreConfigItem, number)) number = 0;
  // installer is a cast of the service and must not be used after this release.
  if (service) app->ReleaseService(service, Qrbapp::IID_IQRBInstaller);
  return number;
}

// Entry 3 of the "ACI" list of unit 65535 takes the label "ON" when it is the pre-configured
// "ACC" entry; anything else is left as it is.
void HelperRelabelPreConfigEntry(IBaseDevice* device) {
  auto* unit = device ? dynamic_cast<TIOUnit*>(device->GetIOUnit(65535)) : nullptr;
  if (!unit) return;
  auto* entry = dynamic_cast<IMPObject*>(unit->GetACIPots().GetByID(3));
  IQRBPropertyManager* properties = HelperPropertiesOf(entry);
  if (!properties || !properties->HasProperty(L"Name", false) ||
      !properties->HasProperty(L"Value", false))
    return;
  // Name and value must both fit, -0x6c00 being -27648, so an entry that has been changed keeps
  // its label.
  if (properties->GetPropertyText(L"Name", nullptr, L"") != L"ACC" ||
      properties->GetPropertyInt16(L"Value") != -0x6c00)
    return;
  entry->AsEO()->SetLabel(L"ON");
}

}  // namespace

bool TWizardsConfigHelper::UpdatePreConfig(std::uint32_t version) {
  const std::uint32_t number = HelperInstallerNumber();
  HelperLog().PrintMessage(kHelperLogTrace, L"Wizard: Update CA preConfig!");
  // With an installer number of 4, version 5 is refused and version 4 goes on; with 0 the bound is
  // not applied.
  if (number != 0 && version > number) return false;
  IQRBPropertyManager* device = HelperDeviceProperties(device_);
  auto setVersion = [&](std::uint8_t value) {
    if (device) device->SetPropertyUInt8(L"WizardsConfigVersion", value);
    return device != nullptr;
  };
  // The steps test the version passed in, not the one just written: version 1 goes through them
  // all and ends at 5, version 4 takes only the last, and version 5 or higher changes nothing and
  // succeeds. Without device properties the first step due fails and the rest are skipped.
  bool ok = true;
  // Steps 1 and 3 change nothing of the project; they only move the version on.
  if (ok && version < 3) ok = setVersion(3);
  if (ok && version < 3) {
    HelperRelabelPreConfigEntry(device_);
    ok = setVersion(3);
  }
  if (ok && version < 5) ok = setVersion(5);
  HelperLog().PrintMessage(kHelperLogInfo, L"Wizard: Updating of Wizardproject %s!",
                           ok ? L"done..." : L"failure!!!!!");
  return ok;
}

void TWizardsConfigHelper::DeInitWizardGlobalConfig() {
  HelperLog().PrintMessage(kHelperLogTrace, L"Wizard: DeInitWizardGlobalConfig.");
  if (data_) data_->Reset();
}

namespace {

// Whether a term list of the database names the unit's part type.
bool ListsTypeOf(const TObjectsList& terms, IIOUnit* unit) {
  // The unit must not be null. An empty list matches nothing, so without a database no unit is
  // accepted.
  for (std::uint32_t i = 0; i < terms.Count(); ++i)
    if (static_cast<std::uint32_t>(terms.GetItemConst(i).GetValue()) == unit->GetTypeID())
      return true;
  return false;
}

}  // namespace

// Takes the units at the port keys ModFader_1 up to the mode's maximum that have a fader and a
// listed type. Gaps close up: modules 1 and 3 become entries 0 and 1. data_ must be set, which
// InitWizardGlobalConfig ensures.
void TWizardsConfigHelper::CollectFaderModules(std::uint32_t mode, IIOUnit* core) {
  // Cleared before the mode test, so other modes end with an empty list.
  data_->SetFaderModules({});
  if (mode != 1 && mode != 2) return;
  const std::uint32_t max = data_->GetWizardMaxNumber(WizKey(mode, L"ModFader"));
  TObjectsList allowed;
  if (database_) database_->ListKeyTerms(WizKey(mode, L"ModFader"), allowed, nullptr);
  std::vector<IIOUnit*> modules;
  for (std::uint32_t n = 1; n <= max; ++n) {
    IIOUnit* unit =
        WizUnitAtKeyPort(data_, core, mode, Platform::FormatW(L"ModFader_%d", static_cast<int>(n)));
    IQRBPropertyManager* properties = unit ? HelperPropertiesOf(unit->AsMPO()) : nullptr;
    if (!properties || !properties->GetPropertyBool(L"HasFader")) continue;
    if (!ListsTypeOf(allowed, unit)) continue;
    HelperLog().PrintMessage(kHelperLogTrace, L"Wizard: Found FaderModule Unit %d.",
                             static_cast<int>(unit->GetTypeID()));
    modules.push_back(unit);
  }
  data_->SetFaderModules(modules);
}

void TWizardsConfigHelper::CollectMultiIOBoxes(std::uint32_t mode, IIOUnit* core) {
  data_->SetMultiIOBoxes({});
  const std::uint32_t max = WizMaxMultiIOBoxes(data_);
  TObjectsList allowed;
  if (database_) database_->ListKeyTerms(WizKey(mode, L"ModIO"), allowed, nullptr);
  std::vector<IIOUnit*> boxes;
  for (std::uint32_t n = 1; n <= max; ++n) {
    IIOUnit* unit =
        WizUnitAtKeyPort(data_, core, mode, Platform::FormatW(L"ModIO_%d", static_cast<int>(n)));
    if (!unit) continue;
    if (!ListsTypeOf(allowed, unit)) continue;
    HelperLog().PrintMessage(kHelperLogTrace, L"Wizard: Found MultiIOBox Unit %d.",
                             static_cast<int>(unit->GetTypeID()));
    // The list is indexed by box number: a free box number keeps its place empty.
    boxes.resize(n - 1, nullptr);
    // Boxes 1 and 3 give the list unit, null, unit. The resize never shortens it, since at most n
    // - 1 entries exist when box n is reached, and free numbers after the last box add no place.
    boxes.push_back(unit);
    // Only boxes 1 to 6 have their type written to a property; higher ones still enter the list.
    if (n <= 6)
      HelperSetNumber(data_, Platform::FormatW(L"MultiIOModule_%d_Type", static_cast<int>(n)).c_str(),
                      unit->GetTypeID());
  }
  data_->SetMultiIOBoxes(boxes);
}

// Rebuilds the wizard data from the device's units. The core and the mode come first, since the
// keys and ports used afterwards depend on them. Without data there is nothing to do, and the
// result is true.
bool TWizardsConfigHelper::InitWizardGlobalConfig() {
  HelperLog().PrintMessage(kHelperLogTrace, L"Wizard: InitWizardGlobalConfig.");
  if (!data_) return true;
  // Put back at the end, so data that the caller had already suspended stays suspended.
  const bool suspended = data_->IsSuspended();
  WizSetCallbacksSuspended(data_, true);
  DeInitWizardGlobalConfig();
  // 2, 3: the core and the mode.
  const std::uint32_t mode = WizFindCoreAndMode(data_);
  IIOUnit* core = data_->GetCoreUnit();
  HelperSetNumber(data_, L"WizMode", mode);
  HelperLog().PrintMessage(kHelperLogTrace, L"Wizard: Found PACore Unit %d.",
                           static_cast<int>(core ? core->GetTypeID() : 0));
  const bool full = mode == 1 || mode == 2;
  // 4, 5, 6: the console, the fader modules and the faders they bring.
  data_->SetConsoleUnit(WizUnitOfKey(data_, mode, L"CONSOLE"));
  CollectFaderModules(mode, core);
  HelperSetNumber(data_, L"FaderType", 8953);
  const std::vector<IBlockObject*>& modules = data_->GetFaderModules();
  std::uint32_t faders = 0;
  // The first module's strip count is used for all modules. With 4 strips and 2 modules the
  // product is 8, and the fixed 4 makes a FaderCount of 12.
  if (!modules.empty()) {
    auto* first = dynamic_cast<IIOUnit*>(modules.front());
    Hwinfo_ns::IHWPartInfo* part = first ? first->GetPartInfo() : nullptr;
    faders = part ? part->GetStripCount() : 0;
  }
  const auto product = static_cast<std::uint8_t>(faders * modules.size());
  // Without modules the count is still 4 and passes the test in IsConfigValid, which therefore
  // looks for a first module separately.
  HelperSetNumber(data_, L"FaderCount", 4u + product);
  // 7: the upper containers of the first two fader modules.
  for (std::size_t k = 0; k < 2 && k < modules.size(); ++k) {
    TQRBPropertyData view;
    const std::wstring container =
        Platform::FormatW(L"WIZARD_UPPER_CONTAINER_FADER_%d", static_cast<int>(k + 1));
    // The index is the place in the closed-up list, not the port. A container without a ViewID
    // leaves the property unwritten.
    if (HelperContainerView(dynamic_cast<IIOUnit*>(modules[k]), data_->GetWizardConst(container),
                            view))
      HelperSetNumber(data_, k == 0 ? L"ViewCentralModF1" : L"ViewCentralModF2",
                      TWizardData::ValueNumber(view));
  }
  // 8: the fader-strip views in scheme order.
  ITFTScheme* scheme = device_ ? device_->GetTFTScheme() : nullptr;
  IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  const auto faderViewType = static_cast<std::uint8_t>(data_->GetWizardConst(L"VIEWTYPE_FADERS"));
  TObjectsList faderViews(nullptr, L"WizFaderStripViews");
  // Scheme order matters: MoveFaderDefaultView records the chosen default by moving it to the
  // place of the first fader-strip view.
  for (std::uint32_t i = 0; views && i < views->Size(); ++i) {
    auto* view = dynamic_cast<ITFTView*>(views->GetByIndex(i));
    if (view && view->GetViewType() == faderViewType)
      faderViews.Add(TListObject(static_cast<std::int32_t>(views->GetByIndex(i)->GetID()), L"", 0));
  }
  if (faderViews.Count() != 0)
    // Its event acts after the change only, which the suspended data does not start.
    data_->SetPropertyUInt32(L"ViewFaderDefault",
                             static_cast<std::uint32_t>(faderViews.GetItemConst(0).GetValue()));
  // 9: the multi-I/O boxes.
  CollectMultiIOBoxes(mode, core);
  // 10: the power modules, in the core's port order.
  std::vector<IIOUnit*> power;
  // The ports are sorted because the vector need not hold them in order. IsConfigValid takes the
  // front entry as the power supply, so that is the live unit on the lowest matching port.
  if (core) {
    IBOBaseVector* connections = core->GetConnections();
    std::vector<std::uint32_t> ports;
    for (std::uint32_t i = 0; connections && i < connections->Size(); ++i)
      if (IBlockObject* connection = connections->GetByIndex(i)) ports.push_back(connection->GetID());
    std::sort(ports.begin(), ports.end());
    for (std::uint32_t port : ports) {
      // The port's interface name decides, not the type of the unit on it.
      if (core->GetInterfaceName(port) != kHelperPowerInterface) continue;
      IIOUnit* unit = HelperLiveOrNull(core->GetUnitAtPort(port), "InitWizardGlobalConfig");
      if (!unit) continue;
      HelperLog().PrintMessage(kHelperLogTrace, L"Wizard: Found PowerModule Unit %d.",
                               static_cast<int>(unit->GetTypeID()));
      power.push_back(unit);
    }
  }
  data_->SetFurtherUnits(power);
  // 11, 12: the central module, DSP, network and desk.
  if (full) {
    data_->SetCentralModule(WizUnitAtKeyPort(data_, core, mode, L"ModCentral"));
    data_->SetDSPUnit(WizUnitAtKeyPort(data_, core, mode, L"DSP1"));
    data_->SetDanteUnit(WizUnitAtKeyPort(data_, core, mode, L"DanteUltimo"));
    IIOUnit* desk = WizUnitOfKey(data_, mode, L"Desk");
    data_->SetDeskUnit(desk);
    HelperLog().PrintMessage(kHelperLogTrace, L"Wizard: Found Desk Unit %d.",
                             static_cast<int>(desk ? desk->GetTypeID() : 0));
  }
  if (IIOUnit* central = data_->GetCentralModule()) {
    HelperLog().PrintMessage(kHelperLogTrace, L"Wizard: Found CentralModule Unit %d.",
                             static_cast<int>(central->GetTypeID()));
    TQRBPropertyData view;
    if (HelperContainerView(central, data_->GetWizardConst(L"WIZARD_UPPER_CONTAINER_CENTRAL"), view))
      HelperSetNumber(data_, L"ViewCentralModC", TWizardData::ValueNumber(view));
  }
  // 13: the option modules.
  auto option = [&](const wchar_t* key, const wchar_t* log, bool typed) -> IIOUnit* {
    IIOUnit* unit = WizUnitAtKeyPort(data_, core, mode, key);
    if (!unit) return nullptr;
    // With typed set, the constant under the plain key is the expected part type, so another unit
    // on the same port is not taken for this option.
    if (typed &&
        unit->GetTypeID() != static_cast<std::uint32_t>(data_->GetWizardConst(WizKey(mode, key))))
      return nullptr;
    if (log)
      HelperLog().PrintMessage(kHelperLogTrace, log, static_cast<int>(unit->GetTypeID()));
    return unit;
  };
  data_->SetMADIModule(option(L"SubMod_MADI", L"Wizard: Found MADI Submodule Unit %d.", false));
  data_->SetGigabitModule(
      option(L"GigabitAudioModulePort", L"Wizard: Found Gigabit Audio Module %d.", false));
  data_->SetDanteModule(option(L"DanteAudioModule", L"Wizard: Found Dante Audio Module %d.", true));
  data_->SetAES67Module(option(L"AES67AudioModule", nullptr, true));
  data_->SetUSB16Module(
      option(L"USB16ChsAudioModule", L"Wizard: Found USB16Chs Audio Module %d.", false));
  // 14, 15.
  if (full) ReadWizardValues(mode);
  // Comes after ReadWizardValues, so that its writes also meet suspended data. A new return above
  // this line would have to restore the state too.
  WizSetCallbacksSuspended(data_, suspended);
  return true;
}

bool TWizardsConfigHelper::IsUnitOfListedType(const std::wstring& keyword, IIOUnit* unit) {
  if (!HelperAlive(unit, "TWizardsConfigHelper::IsUnitOfListedType") || !database_ || !data_)
    return false;
  // InitWizardGlobalConfig must have set WizMode before, since the keyword is completed with it.
  const std::uint32_t mode = data_->GetPropertyUInt32(L"WizMode");
  TObjectsList terms;
  database_->ListKeyTerms(WizKey(mode, keyword), terms, nullptr);
  return ListsTypeOf(terms, unit);
}

// Compares the data with the device and the database without searching the ports again, so the
// data must be initialised first. Data of another class, or none, is invalid.
bool TWizardsConfigHelper::IsConfigValid(IWizardData* given) {
  auto* data = dynamic_cast<TWizardData*>(given);
  bool valid = data != nullptr;
  if (valid) {
    const std::uint32_t mode = data->GetPropertyUInt32(L"WizMode");
    IIOUnit* core = data->GetCoreUnit();
    IIOUnit* desk = data->GetDeskUnit();
    IIOUnit* central = data->GetCentralModule();
    const std::vector<IBlockObject*>& faders = data->GetFaderModules();
    const std::vector<IBlockObject*>& power = data->GetFurtherUnits();
    auto* firstFader = faders.empty() ? nullptr : dynamic_cast<IIOUnit*>(faders.front());
    auto* firstPower = power.empty() ? nullptr : dynamic_cast<IIOUnit*>(power.front());
    valid = mode != 0 && data->GetPropertyUInt32(L"FaderCount") > 3 &&
            data->GetPropertyUInt32(L"FaderType") != 0 && core && desk && central && firstFader &&
            firstPower;
    // The core must also be the unit the device has under the key's ID. In modes other than 1 and
    // 2 this completes the check.
    valid = valid && WizUnitOfKey(data, mode, L"DSPCtrl") == core &&
            IsUnitOfListedType(L"DSPCtrl", core);
    if (valid && (mode == 1 || mode == 2)) {
      // The front fader module has to be the ModFader_1 unit, so a list that starts with another
      // module, because the first port was free, is not valid. The desk is checked by type only.
      valid = IsUnitOfListedType(L"Desk", desk) && WizUnitOfKey(data, mode, L"ModCentral") == central &&
              IsUnitOfListedType(L"ModCentral", central) &&
              WizUnitOfKey(data, mode, L"ModFader_1") == firstFader &&
              IsUnitOfListedType(L"ModFader", firstFader) &&
              WizUnitOfKey(data, mode, L"PowerSupply") == firstPower &&
              IsUnitOfListedType(L"PowerSupply", firstPower);
    }
  }
  HelperLog().PrintMessage(kHelperLogInfo, valid ? L"Wizard: Config is VALID!"
                                                 : L"Wizard: Config is NOT VALID!");
  return valid;
}

// The accepted module with the lowest number, which need not be number 1.
IIOUnit* TWizardsConfigHelper::GetFirstFaderModule() {
  if (!data_ || data_->GetFaderModules().empty()) return nullptr;
  return dynamic_cast<IIOUnit*>(data_->GetFaderModules().front());
}

IIOUnit* TWizardsConfigHelper::GetDeskUnit() { return data_ ? data_->GetDeskUnit() : nullptr; }

// Presence means a live unit, not just a stored pointer, as the unit may be gone since the data
// was initialised.
bool TWizardsConfigHelper::HasMADISubModule() {
  return data_ && HelperAlive(data_->GetMADIModule(), "TWizardsConfigHelper::HasMADISubModule");
}

// This module was stored without a type check, so any live unit on its port counts.
bool TWizardsConfigHelper::HasGigabitAudioModule() {
  return data_ &&
         HelperAlive(data_->GetGigabitModule(), "TWizardsConfigHelper::HasGigabitAudioModule");
}

// Works on the device passed in, not on device_.
void TWizardsConfigHelper::UpdateChannelAssignment(IBaseDevice* device) {
  WizUpdateChannelAssignment(device);
}

}  // namespace Mpd_ns
