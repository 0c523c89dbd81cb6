// The after-read step of a device and the validation of a mixing core's units: console units
// get a mixer, mounted units follow their console unit, units that belong to no mixer go
// unless the hardware database exempts their part type. Every repair is reported in the
// project's load report.
#include <set>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoRestoring.h"
#include "QRBMPData/DSP/FittingProcessor.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/DeviceAfterLoadTarget.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::int32_t kNotifyDeviceLoaded = 23;
// The after-load key of the wizard-data refresh: bits 31 and 0.
constexpr std::uint32_t kWizardRefreshVersion = 0x80000001u;
constexpr std::uint32_t kWebConfigLoaded = 32;
constexpr std::uint8_t kConsoleUnit = 5;
constexpr std::uint8_t kForeignUnit = 6;

const wchar_t* const kExemptRelations[] = {L"CORE_UNITS_VISIBLE", L"IO_UNITS",
                                           L"IGNORE_ON_VALIDATE"};

// What the validation reads of one unit.
struct TUnitState {
  std::uint32_t id = 0;
  std::uint32_t partType = 0;
  std::uint8_t kind = 0;
  std::uint8_t mixer = VMIXER_NONE;
  std::uint16_t childId = 0;
};

}  // namespace

void TBaseDevice::DropQueuedWizardRefresh(IMPProject* project) {
  if (project)
    project->RemoveAfterLoadProc(TALProcInfo{kWizardRefreshVersion,
                                             &TBaseDevice::RefreshWizardDataProc,
                                             afterLoadTarget_.get(), plsFixing});
}

void TBaseDevice::AfterRead(TBlockFilter*) {
  EnsureItemIDProvider();
  if (webConfig_) webConfig_->AfterLoad(kWebConfigLoaded, 0);
  DelFitter();
  IMPProject* project = GetProject();
  if (GetDeviceKind() == DEVKIND_NET) {
    if (project && GetPropertyUInt8(L"WizType", false) != 0)
      project->AddAfterLoadProc(TALProcInfo{kWizardRefreshVersion,
                                            &TBaseDevice::RefreshWizardDataProc, afterLoadTarget_.get(),
                                            plsFixing});
    BuildConsolesStep();
    // An undo puts back a state the device had in memory: its repairs (a console unit given the
    // first mixer) would make the undone project differ from the one before the edit.
    if (!Bo_ns::IsUndoRestoring()) ValidateUnits();
  }
  for (std::uint32_t i = 0; i < virtualMixers_.Size(); ++i)
    if (auto* mixer = dynamic_cast<IVirtualMixer*>(virtualMixers_.GetByIndex(i))) {
      // A read mixer's provider waits for the device's, made above; it keeps the read number.
      if (auto* providing = dynamic_cast<IItemIDProviding*>(mixer))
        if (IItemIDProvider* provider = providing->GetItemIDProvider()) provider->MarkIDAssigned();
      // Its automix groups follow in AfterDeviceLoaded.
      mixer->AfterDeviceLoaded();
    }
  LoadWizardLists();
  InitSnapshotChannelPositions();
  // The stored DSP fitting is passed over on read: a processor that holds nothing yet (a device
  // just made by an open, a paste or an import) prepares its constants and its DSPs from the
  // units just read, as it does after a read of its own block. A device read again in place (an
  // undo, a pass over the whole project) keeps the processor it had, with its last fitting.
  if (auto* processor = dynamic_cast<TFittingProcessor*>(fittingProcessor_);
      processor && !Bo_ns::IsUndoRestoring() && processor->GetDSPPluginMask() == 0 &&
      processor->GetDSPs()->Size() == 0)
    processor->PrepareDSPs();
  ResetFittingState();
  if (project) project->RelayProgress(kNotifyDeviceLoaded, static_cast<std::int32_t>(GetID()));
}

void TBaseDevice::BuildConsolesStep() {
  if (TConsoleNets* consoles = GetConsoleNets()) consoles->CreateDeviceConsoles(nullptr);
}

void TBaseDevice::ListMountedUnitsStep(IIOUnit* consoleUnit, TObjectsList& list) {
  TConsoleNets* consoles = GetConsoleNets();
  IConsoleNet* console = consoles ? consoles->FindConsole(consoleUnit) : nullptr;
  if (console) console->GetSubMountedUnits(consoleUnit, &list, false);
}

// UI units (kinds 1, 2, 14) with a mixer that hang on no mount port. Sub-units and components
// hang on their holder, not on a mount port: only top-level units are taken.
void TBaseDevice::RemoveUnmountedUIUnitsStep(std::wstring& report) {
  std::vector<std::uint32_t> doomed;
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i) {
    IBlockObject* element = ioUnits_.GetByIndex(i);
    auto* unit = element && IBlockObject::IsBlockObject(element, "TBaseDevice::ValidateUnits")
                     ? dynamic_cast<TIOUnit*>(element)
                     : nullptr;
    if (!unit || unit->HasReservedID() || !unit->IsTopLevel()) continue;
    const std::uint8_t kind = UnitKindOf(unit);
    if (kind != 1 && kind != 2 && kind != 14) continue;
    const std::uint8_t mixer = unit->GetMixerNumber();
    if (mixer == VMIXER_NONE || !GetVirtualMixer(mixer)) continue;
    TObjectsList mounts;
    if (ListConnectedPorts(unit, L"RESOURCE.MOUNT", &mounts) != 0) continue;
    // A wizard console's modules hang on ports of its core, not on a mount port: only a unit
    // cabled to nothing is left over.
    TObjectsList cables;
    if (ListConnectedPorts(unit, std::wstring(), &cables) != 0) continue;
    report += Platform::FormatW(
        L"Found none mounted UI-unit unit(%u) parttype(%u) virtualmixer(%u), Autodelete "
        L"unit.\r\n\n",
        unit->GetID(), unit->GetTypeID(), static_cast<unsigned>(mixer));
    doomed.push_back(unit->GetID());
  }
  for (const std::uint32_t id : doomed)
    if (ElementByID(ioUnits_, id)) ioUnits_.DeleteSubBO(id);
}

std::uint8_t TBaseDevice::UnitKindOf(IIOUnit* unit) {
  return unit ? static_cast<std::uint8_t>(unit->GetUnitKind()) : 0;
}

void TBaseDevice::ValidateUnits() {
  IMPProject* project = GetProject();
  std::wstring scratch;
  std::wstring& report = project ? project->GetLoadNote() : scratch;
  IVirtualMixer* first = virtualMixers_.Size() ? GetVirtualMixer(0) : nullptr;
  const std::uint8_t firstNumber = first ? first->GetMixerNumber() : VMIXER_NONE;

  auto stateOf = [this](IBlockObject* element, TUnitState& state) -> TIOUnit* {
    auto* unit = element && IBlockObject::IsBlockObject(element, "TBaseDevice::ValidateUnits")
                     ? dynamic_cast<TIOUnit*>(element)
                     : nullptr;
    if (!unit) return nullptr;
    state.id = unit->GetID();
    state.partType = unit->GetTypeID();
    state.kind = UnitKindOf(unit);
    state.mixer = unit->GetMixerNumber();
    state.childId = unit->GetChildId();
    return unit;
  };
  auto hasMixer = [this](const TUnitState& state) {
    return state.mixer != VMIXER_NONE && GetVirtualMixer(state.mixer) != nullptr;
  };

  // Pass 1: console units get a mixer, the units mounted on them take theirs.
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i) {
    TUnitState state;
    TIOUnit* unit = stateOf(ioUnits_.GetByIndex(i), state);
    if (!unit || state.kind != kConsoleUnit) continue;
    if (!hasMixer(state)) {
      unit->SetMixer(firstNumber);
      report += Platform::FormatW(
          L"Found unassigned console unit(%u) parttype(%u). Reassigned to virtualmixer(%u).\r\n",
          state.id, state.partType, static_cast<unsigned>(firstNumber));
    }
    TObjectsList mounted;
    ListMountedUnitsStep(unit, mounted);
    for (std::uint32_t k = 0; k < mounted.Count(); ++k)
      // The console lists its mounted units as model objects.
      if (auto* other = dynamic_cast<TIOUnit*>(mounted.GetItemConst(k).GetMPObject<IMPObject>()))
        other->SetMixer(unit->GetMixerNumber());
  }
  RemoveUnmountedUIUnitsStep(report);

  std::set<std::uint32_t> exempt;
  if (Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB()) {
    for (const wchar_t* keyword : kExemptRelations) {
      TObjectsList terms;
      database->ListKeyTerms(keyword, terms, nullptr);
      for (std::uint32_t k = 0; k < terms.Count(); ++k)
        exempt.insert(static_cast<std::uint32_t>(terms.GetItemConst(k).GetValue()));
    }
  }

  // Pass 2 takes the top-level units, pass 3 the child units still without a mixer.
  for (const bool topLevelOnly : {true, false}) {
    std::vector<TUnitState> doomed;
    for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i) {
      TUnitState state;
      if (!stateOf(ioUnits_.GetByIndex(i), state)) continue;
      if (exempt.count(state.partType) || state.kind == kForeignUnit || hasMixer(state)) continue;
      if (topLevelOnly && state.childId != 0) continue;
      doomed.push_back(state);
    }
    for (const TUnitState& state : doomed) {
      report += Platform::FormatW(
          L"Found unassigned unit(%u) parttype(%u) virtualmixer(%u), Autodelete unit.\r\n",
          state.id, state.partType, static_cast<unsigned>(state.mixer));
      // A unit may already have gone with the unit that held it.
      if (ElementByID(ioUnits_, state.id)) ioUnits_.DeleteSubBO(state.id);
    }
  }
}

}  // namespace Mpd_ns
