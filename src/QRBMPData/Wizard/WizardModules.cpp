// The wizard console's parts: its boxes, fader modules and ports, the optional modules and the
// queries over them. Changes go to the change operations; nothing here alters the project.
#include <cstdint>
#include <string>

#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Wizard/WizardData.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The position carries the meaning: entry i belongs to box i + 1. Name lookups, box numbers and
// the availability chain all rely on this order.
const wchar_t* const kWizardBoxTypes[] = {L"MultiIOModule_1_Type", L"MultiIOModule_2_Type",
                                          L"MultiIOModule_3_Type", L"MultiIOModule_4_Type",
                                          L"MultiIOModule_5_Type", L"MultiIOModule_6_Type"};
const wchar_t* const kWizardTFTPortType = L"TFTPort_MultiIOMod_Type";
const wchar_t* const kWizardNoBox = L"<Its NOT a multiIO-unit number>";

// A mode of 0 means the current one, so callers can ask about another mode without switching to
// it.
std::uint8_t WizardModeOr(std::uint8_t mode, std::uint8_t current) {
  return mode != 0 ? mode : current;
}

}  // namespace

// A property that cannot be read gives 0, the same as an empty box, so callers need not tell the
// two apart.
std::uint32_t TWizardData::TypeNumber(const wchar_t* name) {
  TQRBPropertyData value;
  return GetPropertyValue(name, value) ? ValueNumber(value) : 0;
}

// Without a core unit no unit sits at any port.
IIOUnit* TWizardData::GetUnitAtPort(std::uint32_t port) {
  IIOUnit* core = GetCoreUnit();
  // Port 0 is what the port getters here return without a device, so it is answered as an empty
  // port and the core is not asked.
  return core && port != 0 ? core->GetUnitAtPort(port) : nullptr;
}

std::uint32_t TWizardData::GetMaxMultiIOBoxes(std::uint8_t mode) {
  if (!OwnerDevice()) return 0;
  // With mode 0 and a current mode of 3 the key becomes WizMode3_ModIO_MAXNUMBER.
  const int m = WizardModeOr(mode, wizMode_);
  return static_cast<std::uint32_t>(
      GetWizardConst(Platform::FormatW(L"WizMode%d_ModIO_MAXNUMBER", m)));
}

std::uint32_t TWizardData::GetMaxFaderModules(std::uint8_t mode) {
  if (!OwnerDevice()) return 0;
  const int m = WizardModeOr(mode, wizMode_);
  return GetWizardMaxNumber(Platform::FormatW(L"WizMode%d_ModFader", m));
}

std::uint32_t TWizardData::GetFaderModulePort(std::uint32_t index) {
  if (!OwnerDevice()) return 0;
  // Unlike the box ports, this has no mode parameter: it answers for the current mode only.
  return GetWizardPort(
      Platform::FormatW(L"WizMode%d_ModFader_%d", static_cast<int>(wizMode_), static_cast<int>(index)));
}

std::uint32_t TWizardData::GetMultiIOPort(std::uint32_t box, std::uint8_t mode, bool internal) {
  if (!OwnerDevice()) return 0;
  const int m = WizardModeOr(mode, wizMode_);
  // Box 2 in mode 3 reads WizMode3_ModIO_2, or WizMode3_ModIO_Intern_2 for the internal port.
  return GetWizardPort(Platform::FormatW(internal ? L"WizMode%d_ModIO_Intern_%d" : L"WizMode%d_ModIO_%d",
                                         m, static_cast<int>(box)));
}

std::uint32_t TWizardData::GetMultiIOBoxNumberOfUnit(IIOUnit* unit) {
  // The slots hold block pointers, so the unit is cast to that type and compared by identity. The
  // result counts from one, which leaves 0 to mean that the unit is no box.
  IBlockObject* block = unit ? dynamic_cast<IBlockObject*>(unit) : nullptr;
  if (!block) return 0;
  for (std::size_t i = 0; i < multiIOBoxes_.size(); ++i)
    if (multiIOBoxes_[i] == block) return static_cast<std::uint32_t>(i + 1);
  return 0;
}

IIOUnit* TWizardData::GetMultiIOBox(std::uint32_t box) {
  // Box numbers start at one, so 0 must be caught before the subtraction below would turn it into
  // a huge index.
  if (box == 0 || box > multiIOBoxes_.size()) return nullptr;
  IBlockObject* block = multiIOBoxes_[box - 1];
  if (!block || !IBlockObject::IsBlockObject(block, "TWizardData::GetMultiIOBox")) return nullptr;
  return dynamic_cast<IIOUnit*>(block);
}

std::uint32_t TWizardData::GetMultiIOBoxCount() {
  // Counts filled slots, not the highest box number: with boxes 1 and 3 present the answer is 2.
  std::uint32_t count = 0;
  for (IBlockObject* block : multiIOBoxes_)
    if (block) ++count;
  return count;
}

bool TWizardData::GetMultiIOModulePart(std::uint32_t n, std::uint32_t& part) {
  part = 0;
  // The index starts at zero here, while GetMultiIOBox starts at one. An empty slot still returns
  // true, with part 0; false means the index lies beyond the slots.
  if (n >= multiIOBoxes_.size()) return false;
  if (IIOUnit* unit = GetMultiIOBox(n + 1)) part = unit->GetTypeID();
  return true;
}

std::uint32_t TWizardData::GetMultiIOBoxNumber(const std::wstring& propertyName) {
  if (!OwnerDevice() || !Database()) return 0;
  for (std::uint32_t i = 0; i < std::size(kWizardBoxTypes); ++i)
    if (WizardSameName(propertyName, kWizardBoxTypes[i])) return i + 1;
  if (!WizardSameName(propertyName, kWizardTFTPortType)) return 0;
  // The TFT port's property has no fixed box number. The unit found at that port decides, giving 0
  // if it is no box; an empty port counts as the last box of the mode.
  const std::uint32_t port =
      GetWizardPort(Platform::FormatW(L"WizMode%d_TFT", static_cast<int>(wizMode_)));
  if (IIOUnit* unit = GetUnitAtPort(port)) return GetMultiIOBoxNumberOfUnit(unit);
  return GetMaxMultiIOBoxes(0);
}

std::wstring TWizardData::GetMultiIOTypePropertyName(std::uint32_t box, std::uint8_t mode) {
  // Must come before the table lookup, or the last box would get its ordinary name. With six boxes
  // and controller 4163, box 6 gets the TFT name and box 5 stays MultiIOModule_5_Type.
  if (box == GetMaxMultiIOBoxes(mode) && IsDSPController4143Or4163()) return kWizardTFTPortType;
  if (box >= 1 && box <= std::size(kWizardBoxTypes)) return kWizardBoxTypes[box - 1];
  return kWizardNoBox;
}

bool TWizardData::IsMultiIOBoxAtLastFaderPort() {
  const std::uint32_t last = GetMaxFaderModules(0);
  return GetMultiIOBoxNumberOfUnit(GetUnitAtPort(GetFaderModulePort(last))) != 0;
}

// WizChangeFaderCount takes six faders off its limit for each box counted here.
std::uint32_t TWizardData::CountMultiIOBoxesAtFaderPorts() {
  std::uint32_t count = 0;
  const std::uint32_t modules = GetMaxFaderModules(0);
  for (std::uint32_t i = 1; i <= modules; ++i)
    if (GetMultiIOBoxNumberOfUnit(GetUnitAtPort(GetFaderModulePort(i))) != 0) ++count;
  return count;
}

std::uint32_t TWizardData::GetFreeMultiIOBoxNumber() {
  const std::uint32_t boxes = GetMaxMultiIOBoxes(0);
  for (std::uint32_t n = 1; n <= boxes; ++n) {
    const std::uint32_t port = GetMultiIOPort(n, 0, false);
    // Freedom is judged by the core port, not by the box slots, so a fader module sitting on a
    // shared port blocks that box too. A box without a port in this mode is skipped.
    if (port != 0 && !GetUnitAtPort(port)) return n;
  }
  return 0;
}

bool TWizardData::IsPartTypeInUse(std::uint32_t partType) {
  // The wizard's own values are asked before the units, so a type that is set counts as used even
  // while no unit of it exists.
  if (TypeNumber(L"FaderType") == partType) return true;
  for (const wchar_t* name : kWizardBoxTypes)
    if (TypeNumber(name) == partType) return true;
  if (TypeNumber(kWizardTFTPortType) == partType) return true;
  if (IIOUnit* core = GetCoreUnit(); core && core->GetTypeID() == partType) return true;
  IIOUnit* central = GetCentralModule();
  return central && central->GetTypeID() == partType;
}

std::uint32_t TWizardData::GetModeOfCoreType(std::uint32_t coreType) {
  const TObjectsList& modes = GetCoreTypeModeTerms();
  // The first entry with this type wins. A type not listed gives 0, which WizChangeCoreType takes
  // as a refusal.
  for (std::uint32_t i = 0; i < modes.Count(); ++i)
    if (static_cast<std::uint32_t>(modes.GetItemConst(i).GetValue()) == coreType)
      return static_cast<std::uint32_t>(modes.GetItemConst(i).GetSubValue());
  return 0;
}

bool TWizardData::IsDSPController4143() { return TypeNumber(L"DSPControllerType") == 4143; }

bool TWizardData::IsDSPController4143Or4163() {
  const std::uint32_t type = TypeNumber(L"DSPControllerType");
  return type == 4143 || type == 4163;
}

bool TWizardData::IsTFTPortUnused() { return GetPropertyUInt8(kWizardTFTPortType) == 0; }

std::uint32_t TWizardData::ClearTFTPortBoxType() {
  SetPropertyUInt8(kWizardTFTPortType, 0);
  return 0;
}

bool TWizardData::IsFaderModule(IIOUnit* unit) {
  // Null is no fader module, so IsBoxAvailable treats an empty port as free.
  IBlockObject* block = unit ? dynamic_cast<IBlockObject*>(unit) : nullptr;
  if (!block) return false;
  for (IBlockObject* module : faderModules_)
    if (module == block) return true;
  return false;
}

// Box 1 needs no box before it; boxes 4 and 5 sit on ports a fader module never takes.
bool TWizardData::IsBoxAvailable(std::uint32_t box) {
  if (wizMode_ == 0 || (wizardFlags_ & WIZ_FLAG_BLOCK_AVAILABILITY) != 0) return false;
  auto freeOfFaders = [&](std::uint32_t n) {
    return !IsFaderModule(GetUnitAtPort(GetMultiIOPort(n, 0, false)));
  };
  // Each box from the second on needs a type set for the one before it: box 3 stays unavailable
  // while box 2 has type 0, even if its port is free.
  switch (box) {
    case 1: return freeOfFaders(1);
    case 2: return TypeNumber(kWizardBoxTypes[0]) != 0 && freeOfFaders(2);
    case 3: return TypeNumber(kWizardBoxTypes[1]) != 0 && freeOfFaders(3);
    case 4: return TypeNumber(kWizardBoxTypes[2]) != 0;
    case 5: return TypeNumber(kWizardBoxTypes[3]) != 0;
    case 6: return TypeNumber(kWizardBoxTypes[4]) != 0 && freeOfFaders(6);
    default: return false;
  }
}

bool TWizardData::GetModuleSwitch(std::uint8_t selector, bool& on) {
  // The return value tells whether the selector is known, and the state goes into the second
  // argument, which an unknown selector leaves untouched.
  switch (selector) {
    case 1: on = GetMADIModule() != nullptr; return true;
    case 2: on = GetGigabitModule() != nullptr; return true;
    case 14: on = GetDanteModule() != nullptr; return true;
    case 18: on = GetUSB16Module() != nullptr; return true;
    case 20: on = GetAES67Module() != nullptr; return true;
    case 19: {
      IIOUnit* core = GetCoreUnit();
      // This option has no module getter; it counts as on when the core has a unit at this port,
      // and as off without a core.
      on = core && core->GetUnitAtPort(500) != nullptr;
      return true;
    }
    default: return false;
  }
}

bool TWizardData::SetModuleSwitch(std::uint8_t selector, bool on) {
  // Handled ahead of the comparison below, so this request is passed on even if the state is
  // already the wanted one.
  if (selector == 19) {
    if (suspended_ || !changes_) return false;
    return changes_->WizSetEmberOption(on);
  }
  bool present = false;
  // Asking for the state that already holds returns false, and so does an unknown selector. The
  // switch below is reached only for a real change.
  if (!GetModuleSwitch(selector, present) || present == on || !changes_) return false;
  switch (selector) {
    case 1: return changes_->WizSetMADIOption(on);
    case 2: return changes_->WizSetGigabitAudioOption(on);
    case 14: return changes_->WizSetDanteAudioOption(on);
    case 18: return changes_->WizSetUSB16AudioOption(on);
    case 20: return changes_->WizSetAES67AudioOption(on);
    default: return false;
  }
}

}  // namespace Mpd_ns
