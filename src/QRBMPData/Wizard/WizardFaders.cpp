// The wizard's core type, fader-module type and fader count turned into project changes: units
// inserted, deleted, re-typed, relabelled and reconnected, the wizard values kept in step.
#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kFadersLogTrace = 0x2006;
constexpr std::uint32_t kFadersNewModuleType = 8953;
constexpr std::uint32_t kFadersCoreChangeFlag = 0x2;
constexpr std::uint32_t kFadersSmallCore = 4163;

Qrbinfo_ns::TQRBInfoFormatter& FadersLog() { return Qrbinfo_ns::InfoFormatter(); }

// Null is sorted out before IsBlockObject is asked, so an empty slot in the module list is simply
// not alive.
bool FadersAlive(IBlockObject* block) {
  return block && IBlockObject::IsBlockObject(block, "WizardFaders");
}

// Gives null for an empty slot, a block that fails the check and a block that is no IO unit.
// Callers therefore need one null test, not three.
IIOUnit* FadersUnit(IBlockObject* block) {
  return FadersAlive(block) ? dynamic_cast<IIOUnit*>(block) : nullptr;
}

// Zero covers a null unit and a unit without part info. FadersAddModules takes zero as a failure,
// FadersRemoveModules as a module that contributes nothing.
std::uint32_t FadersStrips(IIOUnit* unit) {
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  return part ? part->GetStripCount() : 0;
}

// Slots that hold no usable unit stay in the result as null. Dropping them would shift the later
// modules, and the position plus one is the module number used for labels and keys.
std::vector<IIOUnit*> FadersModules(TWizardData* data) {
  std::vector<IIOUnit*> modules;
  for (IBlockObject* block : data->GetFaderModules()) modules.push_back(FadersUnit(block));
  return modules;
}

std::uint32_t FadersUnitID(IIOUnit* unit) { return unit ? unit->AsMPO()->AsBO()->GetID() : 0; }

std::wstring FadersModuleLabel(std::size_t n) {
  return L"FaderModule-" + std::to_wstring(n);
}

// Adds modules until the count is reached; false when a module could not be made or adds no
// faders, and then the modules this call made are gone again.
bool FadersAddModules(TWizardData* data, IBaseDevice* device, IIOUnit* core, std::uint8_t mode,
                      std::uint32_t count, std::uint32_t& faders) {
  std::vector<IIOUnit*> modules = FadersModules(data);
  // Marks where this call's own modules begin; the rollback at the end pops back to this size and
  // leaves older modules alone.
  const std::size_t before = modules.size();
  const std::uint32_t oldFaders = faders;
  bool ok = true;
  // The test is for reaching the count, not for hitting it. With 4 faders, a count of 12 and
  // modules of six strips, the total goes 4, 10, 16 and the loop ends at 16. The caller sees that
  // total through the reference.
  while (faders < count) {
    // Module numbers start at one: with two modules present the next is 3, and ModFader_3 then
    // names both its unit ID constant and its core port.
    const std::uint32_t n = static_cast<std::uint32_t>(modules.size() + 1);
    const std::wstring key = WizKey(mode, Platform::FormatW(L"ModFader_%d", static_cast<int>(n)));
    IIOUnit* unit = WizInsertUnit(device, kFadersNewModuleType, data->GetWizardConst(key + L"_ID"));
    const std::uint32_t strips = FadersStrips(unit);
    // The new unit is not in the list yet, so the rollback below would miss it. It has to be
    // deleted here; a null unit only ends the loop.
    if (!unit || strips == 0) {
      // A part without faders would never reach the count.
      if (unit) device->DeleteIOUnit(FadersUnitID(unit));
      ok = false;
      break;
    }
    if (IVirtualMixerVirtualChild* child = unit->AsVirtualMixerChild()) child->SetMixerNumber(0);
    faders = static_cast<std::uint8_t>(faders + strips);
    // Count and module list are both stored before fitting and connecting, so the wizard values
    // already include this unit when those steps run.
    WizSetQuietly(data, L"FaderCount", faders);
    modules.push_back(unit);
    data->SetFaderModules(modules);
    unit->AsMPO()->AsEO()->SetLabel(FadersModuleLabel(n));
    WizUpdateDSPFitting(device);
    WizConnectPartToPort(core, data->GetWizardPort(key), unit);
    // A view the device does not have would be a reference to nothing.
    const auto master = static_cast<std::uint32_t>(
        data->GetWizardConst(Platform::FormatW(L"MASTERVIEW_FADERMOD_%u", n)));
    if (device->GetTFTView(master)) unit->AsMPO()->AsPM()->SetPropertyUInt32(L"DefaultView", master);
    // The view number comes from a container element inside the module's own default view. The
    // result is -1 if the view, the element or its ViewID is missing.
    const std::int32_t view = WizViewIDOfElement(
        unit->GetDefaultView(),
        static_cast<std::uint32_t>(
            data->GetWizardConst(Platform::FormatW(L"WIZARD_UPPER_CONTAINER_FADER_%u", n))));
    const std::wstring viewValue = Platform::FormatW(L"ViewCentralModF%u", n);
    // Both -1 and 0 are passed over, and the value is written only where the wizard data already
    // has such a property.
    if (view > 0 && data->HasProperty(viewValue.c_str(), false)) data->SetPropertyInt32(viewValue, view);
  }
  if (ok) return true;
  // Undoes the additions newest first. List and count are put back only after the units are
  // deleted, and the fitting is then updated once for the restored set.
  while (modules.size() > before) {
    device->DeleteIOUnit(FadersUnitID(modules.back()));
    modules.pop_back();
  }
  data->SetFaderModules(modules);
  faders = oldFaders;
  WizSetQuietly(data, L"FaderCount", faders);
  WizUpdateDSPFitting(device);
  return false;
}

// Removes modules from the end until the count is reached; refused before anything is deleted
// when the modules cannot bring the count down that far.
bool FadersRemoveModules(TWizardData* data, IBaseDevice* device, std::uint32_t count,
                         std::uint32_t& faders) {
  std::vector<IIOUnit*> modules = FadersModules(data);
  // A dry run on a copy of the count, so a refusal leaves project and wizard values untouched.
  // With 16 faders and two six-strip modules, a count of 4 passes (16, 10, 4), while a count of 2
  // runs out of modules at 4 and is refused.
  std::uint32_t left = faders;
  for (std::size_t n = modules.size(); left > count; --n) {
    if (n == 0) return false;
    left = static_cast<std::uint8_t>(left - FadersStrips(modules[n - 1]));
  }
  // Repeats the arithmetic of the dry run, now with effect. The total may end below the count:
  // from 16 with six-strip modules, a count of 12 gives 10.
  while (faders > count && !modules.empty()) {
    IIOUnit* last = modules.back();
    // The strips must be read while the unit still exists, and the list is shortened before the
    // deletion so that it does not hold a deleted unit.
    faders = static_cast<std::uint8_t>(faders - FadersStrips(last));
    WizSetQuietly(data, L"FaderCount", faders);
    modules.pop_back();
    data->SetFaderModules(modules);
    if (last) device->DeleteIOUnit(FadersUnitID(last));
    WizUpdateDSPFitting(device);
  }
  return true;
}

}  // namespace

// The texts are those of the project manager's message table.
int WizShowMessage(std::uint32_t code, const wchar_t* letters) {
  return Qrbinfo_ns::InfoFormatter().ShowMessageID(code, letters);
}

IBaseDevice* WizDeviceOf(TWizardData* data) { return data ? data->OwnerDevice() : nullptr; }

IIOUnit* WizInsertUnit(IBaseDevice* device, std::uint32_t partType, std::int32_t requestedID) {
  if (!device) return nullptr;
  // The unit ID of the role's key lets a later reading find the unit in its role.
  const bool free = requestedID > 0 && !device->GetIOUnit(static_cast<std::uint32_t>(requestedID));
  // A wanted ID that is zero, negative or already held by a unit of this device is replaced by 0,
  // so an ID in use is not requested a second time.
  return device->InsertIOUnit(partType, free ? static_cast<std::uint32_t>(requestedID) : 0, 0,
                              0xFFFFFFFF);
}

void WizUpdateDSPFitting(IBaseDevice* device) {
  if (IFittingProcessor* fitting = device ? device->GetFittingProcessor() : nullptr)
    fitting->UpdateFitting(false);
}

bool WizConnectPartToPort(IIOUnit* core, std::uint32_t port, IIOUnit* unit) {
  // An occupied core port is refused, not taken over. Whoever wants to move a unit must free the
  // port first. Port 0 stands for no port.
  if (!core || !unit || port == 0 || core->GetUnitAtPort(port)) return false;
  const std::uint32_t unitPort =
      unit->FindCompatibleFreePort(core->AsMPO()->AsBO()->GetID(), port);
  return unitPort != 0 && core->ConnectPart(port, unit, unitPort, false);
}

// The result is either a ViewID from 0 to 255 or -1. Each step is checked before the next, and an
// element that is not a container gives -1 even if it has a ViewID.
std::int32_t WizViewIDOfElement(ITFTView* view, std::uint32_t element) {
  ITFTControl* control = view ? view->GetControl(element) : nullptr;
  IMPObject* object = control ? control->AsMPObject() : nullptr;
  IQRBPropertyManager* properties = object ? object->AsPM() : nullptr;
  if (!properties || !properties->HasProperty(L"ElemType", false)) return -1;
  if (properties->GetPropertyUInt8(L"ElemType") != TFT_ELEM_CONTAINER) return -1;
  return properties->HasProperty(L"ViewID", false) ? properties->GetPropertyUInt8(L"ViewID") : -1;
}

bool WizChangeWizardMode(TWizardData* data, std::uint8_t mode) {
  if (!data) return false;
  FadersLog().PrintMessage(kFadersLogTrace, L"Wizard: Change Wizardmode to %d.",
                           static_cast<int>(mode));
  // Both limits are checked before anything is written, so a refusal leaves the old mode in place
  // everywhere.
  const std::uint32_t maxF = data->GetMaxFaderModules(mode);
  const auto modules = static_cast<std::uint32_t>(data->GetFaderModules().size());
  if (modules > maxF) {
    WizShowMessage(WIZ_MSG_FADERS_FOR_CORE, L"");
    return false;
  }
  // The last fader port stays free for a box only while a module does not need it.
  const std::uint32_t free = maxF != 0 && maxF == modules ? maxF - 1 : maxF;
  // With four fader ports and four modules only three boxes pass; with four ports and three
  // modules four boxes do. A mode without fader ports admits no box.
  if (data->GetMultiIOBoxCount() > free) {
    WizShowMessage(WIZ_MSG_BOXES_FOR_CORE, L"");
    return false;
  }
  // The mode is held twice, in the wizard data and on the device. Whoever changes one must change
  // the other, as the restore in WizChangeCoreType does.
  data->SetPropertyUInt8(L"WizMode", mode);
  if (IBaseDevice* device = WizDeviceOf(data)) device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", mode);
  return true;
}

bool WizChangeCoreType(TWizardData* data, std::uint32_t type) {
  // Having nothing to change counts as success, here and for a core that already has the type;
  // false is kept for changes that could not be made.
  if (!data || data->GetWizMode() == 0) return true;
  FadersLog().PrintMessage(kFadersLogTrace, L"Wizard: Change PA Core type to Q7-%d.",
                           static_cast<int>(type));
  IIOUnit* core = data->GetCoreUnit();
  IBaseDevice* device = WizDeviceOf(data);
  if (!core || !device) return false;
  if (core->GetTypeID() == type) return true;
  const std::uint8_t oldMode = data->GetWizMode();
  const auto newMode = static_cast<std::uint8_t>(data->GetModeOfCoreType(type));
  // A type without a wizard mode would leave the wizard: it is no wizard core.
  if (newMode == 0) return false;
  // The flag spans the mode change and the re-typing. Each way out from here must clear it, which
  // is why it is reset before both failure returns.
  data->ChangeWizardFlags(kFadersCoreChangeFlag, true);
  // The mode goes first because it can be refused for too many modules or boxes, and at this point
  // the core still has its old type.
  if (newMode != oldMode && !WizChangeWizardMode(data, newMode)) {
    data->ChangeWizardFlags(kFadersCoreChangeFlag, false);
    return false;
  }
  const bool retyped = core->SetTypeID(type);
  data->ChangeWizardFlags(kFadersCoreChangeFlag, false);
  if (!retyped) {
    // The core keeps its type, so the device keeps its mode too.
    if (newMode != oldMode) {
      data->SetPropertyUInt8(L"WizMode", oldMode);
      device->AsMPO()->AsPM()->SetPropertyUInt8(L"WizMode", oldMode);
    }
    return false;
  }
  // The follow-up work starts only once type and mode have both been changed, because a failure
  // above returns with the old pair in place.
  device->UpdateHWFitting(false);
  WizReconnectAllCorePorts(data);
  WizApplyShowViewKeys(data);
  WizApplyCoreStateLogics(data);
  WizUpdateChannelAssignment(device);
  WizCleanSweeper(device);
  return true;
}

bool WizChangeFaderModuleType(TWizardData* data, std::uint32_t type) {
  if (!data) return false;
  FadersLog().PrintMessage(kFadersLogTrace, L"Wizard: Change CA Fadermodule type to Q7-%d.",
                           static_cast<int>(type));
  const std::vector<IBlockObject*>& modules = data->GetFaderModules();
  IIOUnit* last = modules.empty() ? nullptr : FadersUnit(modules.back());
  // The default unit of the last module is re-typed before the modules themselves. Without any
  // module there is none to reach, and the call fails before FaderType is written.
  IIOUnit* shared = last ? last->GetDefaultUnit(true) : nullptr;
  if (!shared) return false;
  if (shared->GetTypeID() != type) shared->SetTypeID(type);
  if (IVirtualMixerVirtualChild* child = shared->AsVirtualMixerChild()) child->SetMixerNumber(0);
  std::size_t n = 0;
  for (IBlockObject* block : modules) {
    // Counted before the null test, so an unusable slot still uses up its number and the labels
    // keep matching the list positions.
    ++n;
    IIOUnit* module = FadersUnit(block);
    if (!module) continue;
    if (module->GetTypeID() != type) module->SetTypeID(type);
    module->AsMPO()->AsEO()->SetLabel(FadersModuleLabel(n));
  }
  data->SetPropertyUInt32(L"FaderType", type);
  return true;
}

bool WizChangeFaderCount(TWizardData* data, std::uint32_t count) {
  if (!data) return false;
  FadersLog().PrintMessage(kFadersLogTrace, L"Wizard: Change Fadercount to %d.",
                           static_cast<int>(count));
  std::uint32_t faders = data->GetPropertyUInt32(L"FaderCount");
  // An unchanged count returns false without a message; false here does not by itself mean a
  // refusal.
  if (count == faders) return false;
  // Each box at a fader port costs six faders. Four module ports with one box there give (4 - 1) *
  // 6 + 4 = 22. The signed 64-bit type lets the result go negative, as with no ports and one box:
  // -2 refuses every count, where unsigned arithmetic would wrap to a huge limit.
  const std::int64_t limit =
      (static_cast<std::int64_t>(data->GetMaxFaderModules(0)) -
       static_cast<std::int64_t>(data->CountMultiIOBoxesAtFaderPorts())) * 6 + 4;
  const bool boxesFull = data->GetMultiIOBoxCount() >= data->GetMaxMultiIOBoxes(0);
  if (static_cast<std::int64_t>(count) > limit || (boxesFull && count == 16)) {
    WizShowMessage(WIZ_MSG_FADER_COUNT, L"");
    return false;
  }
  IBaseDevice* device = WizDeviceOf(data);
  IIOUnit* core = data->GetCoreUnit();
  if (!device || !core) return false;
  const bool done = count > faders
                        ? FadersAddModules(data, device, core, data->GetWizMode(), count, faders)
                        : FadersRemoveModules(data, device, count, faders);
  if (!done) {
    WizShowMessage(WIZ_MSG_FADER_COUNT, L"");
    return false;
  }
  if (IIOUnit* desk = data->GetDeskUnit()) {
    // The desk is detached before it may be re-typed. WizReconnectModulesToDesk below puts the
    // connections back, so no return may be added in between.
    desk->RemoveConnects();
    // The frame is chosen by the total reached, not by the count asked for: a request for 12 that
    // ended at 16 looks up FaderFrame_16.
    const auto frame = static_cast<std::uint32_t>(data->GetWizardConst(WizKey(
        data->GetWizMode(), Platform::FormatW(L"FaderFrame_%u", static_cast<std::uint8_t>(faders)))));
    // A count the database names no frame for keeps the desk's part.
    if (frame != 0 && desk->GetTypeID() != frame) desk->SetTypeID(frame);
  }
  WizReconnectModulesToDesk(data);
  WizUpdateChannelAssignment(device);
  return true;
}

void WizReconnectModulesToDesk(TWizardData* data) {
  IIOUnit* desk = data ? data->GetDeskUnit() : nullptr;
  if (!desk) return;
  // The order matters, since each unit takes an interface that is then no longer free for the
  // next: the central module chooses first, then the fader modules in list order.
  if (IIOUnit* central = data->GetCentralModule()) WizReconnectToDesk(central, 255, desk);
  for (IBlockObject* block : data->GetFaderModules())
    if (IIOUnit* module = FadersUnit(block)) WizReconnectToDesk(module, 255, desk);
}

// Interface class 255 admits any of the desk's interfaces that the unit has a compatible free
// port for.
bool WizReconnectToDesk(IIOUnit* unit, std::uint32_t, IIOUnit* desk) {
  FadersLog().PrintMessage(kFadersLogTrace, L"Wizard: Reconnect Centralmodule to Console.");
  if (!unit || !desk) return false;
  // Comes before the search so that the port the unit held until now counts as free again.
  desk->DisconnectUnit(unit);
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = desk->GetPartInfo();
  if (!database || !part) return false;
  TObjectsList interfaces;
  database->ListInterfaces(part, desk->GetModeBits(), interfaces, desk->AsUnitPortManager());
  const std::uint32_t deskID = FadersUnitID(desk);
  std::uint32_t chosen = 0;
  // There is no early exit, so the last match wins. If ports 10, 11 and 12 are listed, 11 is
  // occupied and the others fit, 12 is chosen.
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    const auto port = static_cast<std::uint32_t>(interfaces.GetItem(i).GetValue());
    if (!desk->GetUnitAtPort(port) && unit->FindCompatibleFreePort(deskID, port) != 0)
      chosen = port;
  }
  if (chosen == 0) return false;
  // The loop kept only the desk's port, so the unit's matching port is looked up again; nothing
  // was connected in between.
  return desk->ConnectPart(chosen, unit, unit->FindCompatibleFreePort(deskID, chosen), false);
}

// ---- the helper's share

void TWizardsConfigHelper::SetFaderSetup(std::uint32_t faderModuleType, std::uint32_t faderCount) {
  if (!data_) return;
  if (faderCount == 4) {
    WizChangeFaderModuleType(data_, faderModuleType);
    data_->SetPropertyInt32(L"FaderCount", 4);
    // Removes boxes from the highest number down until one is left, reading the count afresh each
    // time. With boxes 1, 3 and 5 present, 5 and 3 go and 1 stays. The unsigned counter stops at 0
    // before it could wrap.
    for (std::uint32_t n = data_->GetMaxMultiIOBoxes(0); n >= 1 && data_->GetMultiIOBoxCount() >= 2;
         --n)
      if (data_->GetMultiIOBox(n)) WizRemoveMultiIOBox(data_, n);
    data_->SetPropertyUInt8(L"SetDSPType_UseDefaultMode", 1);
    data_->SetPropertyUInt32(L"DSPControllerType", kFadersSmallCore);
    return;
  }
  data_->SetPropertyUInt32(L"FaderCount", faderCount);
  WizChangeFaderModuleType(data_, faderModuleType);
  // From 16 faders on, box 2 is updated with the part type of box 1; without a box 1 nothing
  // happens.
  if (faderCount >= 16)
    if (IIOUnit* first = data_->GetMultiIOBox(1))
      Mpd_ns::WizUpdateMultiIOBox(data_, 2, first->GetTypeID(), 0);
}

bool TWizardsConfigHelper::WizChangeFaderCount(std::uint32_t count) {
  // The namespace must be spelled out: inside the class the plain name finds this one-argument
  // member and hides the free function.
  return Mpd_ns::WizChangeFaderCount(data_, count);
}

bool TWizardsConfigHelper::WizChangeCoreType(std::uint32_t coreType) {
  return Mpd_ns::WizChangeCoreType(data_, coreType);
}

}  // namespace Mpd_ns
