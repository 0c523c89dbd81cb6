// A unit built again from its part: the pipeline after a type or mode change, the database
// update, and the part defaults with the keep lists of an exchange.
#include <atomic>
#include <exception>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::int32_t kUndefinedPartConst = 0x7FFFFFFA;

std::atomic<TIOUnit::TInitStepObserver> initStepObserver{nullptr};

// Part classes of the fader and strip units.
bool IsFaderClass(std::uint32_t partClass) {
  return partClass == 1 || partClass == 2 || partClass == 14;
}

// The database keeps its terms upper-cased: a property name matches in any case.
bool IsKept(TObjectsList& list, const wchar_t* name) {
  const std::wstring wanted = Platform::ToUpper(name);
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    if (Platform::ToUpper(list.GetItem(i).GetCaption()) == wanted) return true;
  return false;
}

// ---- the steps, each through the operation of the unit that owns it; the ones whose
// operations the unit model does not carry yet stay empty.

std::uint32_t UnitKindOf(TIOUnit& unit) { return unit.GetUnitKind(); }
void StepInitDefaultLabel(TIOUnit& unit) { unit.InitDefaultLabel(); }
void StepSetMixer(TIOUnit& unit, std::uint8_t mixer) { unit.SetMixer(mixer); }
// Key carrier, encoders, displays and keys from the part.
void StepRefreshKeyCarrier(TIOUnit& unit) { unit.RefreshKeyCarrier(); }
void StepInitEncoders(TIOUnit& unit, Hwinfo_ns::IHWPartInfo* part, bool rename) {
  unit.InitEncoders(part, rename);
}
void StepInitDisplays(TIOUnit& unit, Hwinfo_ns::IHWPartInfo* part) { unit.InitDisplays(part); }
void StepInitKeys(TIOUnit& unit) { unit.InitKeys(); }
void StepInitInterfaces(TIOUnit& unit) { unit.InitInterfaces(); }
void StepInitSubUnits(TIOUnit& unit, Hwinfo_ns::IHWPartInfo* part) { unit.InitSubUnits(part); }
void StepInitComponents(TIOUnit& unit, Hwinfo_ns::IHWPartInfo* part) { unit.InitComponents(part); }
void StepInitRelatedParts(TIOUnit& unit, Hwinfo_ns::IHWPartInfo* part,
                          const TPrevTypeInfo& previous) {
  unit.InitRelatedParts(part, &previous);
}
void StepRemoveRelatedUnits(TIOUnit& unit, const TPrevTypeInfo& previous) {
  unit.RemoveRelatedParts(previous);
}
// Channels and audio-ID providers from the part's signals; the signature of those signals.
void StepInitAudio(TIOUnit&, Hwinfo_ns::IHWPartInfo*, const TPrevTypeInfo&) {}
bool SignalsChanged(TIOUnit&) { return true; }
// GPIO logic from the part, and the user's logic labels across a database update.
void StepInitLogic(TIOUnit& unit, Hwinfo_ns::IHWPartInfo* part, const TPrevTypeInfo& previous) {
  unit.InitLogic(part, previous);
}
// The labels are compared against the data set the project was built with.
void StepKeepChangedLogicLabels(TIOUnit& unit, std::uint32_t currentVersion, std::uint32_t) {
  Hwinfo_ns::IHWInfoDB* database = unit.GetHWInfoDB();
  unit.KeepChangedLogicLabels(database ? database->GetDataSet(currentVersion) : nullptr);
}
void StepAutoConnectPorts(TIOUnit& unit) { unit.AutoConnectPorts(); }
// The TFT group of the part.
void StepAssignTFTGroup(TIOUnit& unit, Hwinfo_ns::IHWPartInfo* part) { unit.AssignTFTGroup(part); }
// The consoles follow a change of the unit's kind.
void StepUnitKindChanged(TIOUnit& unit, std::uint32_t partClass, std::uint32_t previousClass) {
  IBaseDevice* device = unit.GetDevice();
  TConsoleNets* consoles = device ? device->GetConsoleNets() : nullptr;
  if (consoles)
    consoles->UnitKindChanged(&unit, static_cast<std::int32_t>(partClass),
                              static_cast<std::int32_t>(previousClass));
}
void StepReportFunctionBlockChecks(TIOUnit& unit, std::uint32_t newVersion,
                                   std::uint32_t currentVersion) {
  unit.ReportFunctionBlockChecks(static_cast<std::int32_t>(newVersion),
                                 static_cast<std::int32_t>(currentVersion), 1);
}

}  // namespace

void TIOUnit::SetInitStepObserver(TInitStepObserver observer) { initStepObserver = observer; }

void TIOUnit::NoteInitStep(const wchar_t* step) {
  if (TInitStepObserver observer = initStepObserver.load()) observer(this, step);
}

void TIOUnit::RestrictModeBits(Hwinfo_ns::IHWPartInfo* part) {
  if (!part) return;
  const std::uint32_t bits = modeBits_ & part->GetFctBlockBits();
  if (bits == modeBits_) return;
  modeBits_ = bits;
  RefreshCachedValues();
}

void TIOUnit::InitPropertyWords(Hwinfo_ns::IHWPartInfo* part) {
  if (!part) return;
  const std::uint32_t zero = 0;
  propertyWords_.Resize(part->GetMaxDataDWords(), &zero);
}

bool TIOUnit::InitFromPart(const TPrevTypeInfo& previous) {
  // A step that changes the type or mode again would rebuild a unit that is half built.
  if (busy_) return false;
  NoteInitStep(L"CheckExchangeResources");
  if (!HasReservedID() && UnitKindOf(*this) != 7 && !CheckExchangeResources(previous)) {
    typeID_ = previous.typeID;
    modeBits_ = previous.modeBits;
    RefreshCachedValues();
    return false;
  }
  busy_ = true;
  IBaseDevice* device = GetDevice();
  // Every way out clears the busy flag, lets the fitting run again and shows the messages.
  struct Guard {
    TIOUnit& unit;
    IBaseDevice* device;
    const TPrevTypeInfo& previous;
    bool fitting = false;
    ~Guard() {
      unit.busy_ = false;
      if (fitting && device) device->EndFittingUpdate();
      unit.NoteInitStep(L"ShowExchangeMessages");
      try {
        unit.ShowExchangeMessages(previous);
      } catch (const std::exception& error) {
        Qrbinfo_ns::InfoFormatter().PrintMessage(0x2003, L"TIOUnit::InitFromPart - %S",
                                                 error.what());
      }
    }
  } guard{*this, device, previous};
  NoteInitStep(L"BeginFittingUpdate");
  if (device) {
    device->BeginFittingUpdate();
    guard.fitting = true;
  }
  return RunInitFromPart(previous);
}

bool TIOUnit::RunInitFromPart(const TPrevTypeInfo& previous) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  NoteInitStep(L"HWInfoUpdateChilds");
  HWInfoUpdateChilds(0, 0);
  Hwinfo_ns::IHWPartInfo* previousPart =
      database && previous.typeID != 0 ? database->GetPartInfo(previous.typeID) : nullptr;
  if (!part) return false;

  NoteInitStep(L"ReleaseIncompatibles");
  ReleaseIncompatibles(previous);
  StepRemoveRelatedUnits(*this, previous);
  NoteInitStep(L"RestrictModeBits");
  RestrictModeBits(part);
  NoteInitStep(L"RefreshXMLProperties");
  SetClassDefName(Platform::FormatW(L"PartType.%d", static_cast<int>(typeID_)));
  ReloadClassDef();
  NoteInitStep(L"InitDefaultLabel");
  StepInitDefaultLabel(*this);
  NoteInitStep(L"InitPropertiesFromPart");
  InitPropertiesFromPart(previous);
  const std::uint8_t mixer = mixer_;

  const std::uint32_t partClass = part->GetClass();
  const std::uint32_t previousClass = previousPart ? previousPart->GetClass() : 0;
  if (IsFaderClass(partClass) &&
      (previous.typeID == 0 || (previousPart && previousClass != partClass))) {
    NoteInitStep(L"DetachFromMixer");
    if (HasReservedID()) SetPropertyUInt8(L"PFader", PFADER_FROM_MOUNT);
    StepSetMixer(*this, MIXER_NONE);
  } else {
    NoteInitStep(L"RefreshKeyCarrier");
    StepRefreshKeyCarrier(*this);
    NoteInitStep(L"InitEncoders");
    StepInitEncoders(*this, part, true);
    NoteInitStep(L"InitDisplays");
    StepInitDisplays(*this, part);
  }
  NoteInitStep(L"SetMixer");
  StepSetMixer(*this, mixer);
  NoteInitStep(L"RefreshKeyCarrier");
  StepRefreshKeyCarrier(*this);
  NoteInitStep(L"InitKeys");
  StepInitKeys(*this);
  NoteInitStep(L"InitInterfaces");
  StepInitInterfaces(*this);
  NoteInitStep(L"InitSubUnits");
  StepInitSubUnits(*this, part);
  NoteInitStep(L"InitComponents");
  StepInitComponents(*this, part);
  NoteInitStep(L"InitAudio");
  StepInitAudio(*this, part, previous);
  NoteInitStep(L"InitLogic");
  StepInitLogic(*this, part, previous);
  NoteInitStep(L"InitRelatedParts");
  StepInitRelatedParts(*this, part, previous);
  NoteInitStep(L"AutoConnectPorts");
  StepAutoConnectPorts(*this);
  NoteInitStep(L"SwitchDeviceLinkMode");
  SwitchDeviceLinkMode(previous);
  NoteInitStep(L"InitPropertyWords");
  InitPropertyWords(part);
  NoteInitStep(L"ResetFittingState");
  if (IBaseDevice* device = GetDevice()) device->ResetFittingState();
  NoteInitStep(L"UnitKindChanged");
  StepUnitKindChanged(*this, partClass, previousClass);
  NoteInitStep(L"InitDefaultAssistant");
  InitDefaultAssistant();
  return true;
}

bool TIOUnit::UpdateFromHWInfo(std::uint32_t currentVersion, std::uint32_t newVersion) {
  const TPrevTypeInfo previous{typeID_, modeBits_, 0xFFFFFFFF};
  struct Busy {
    bool& flag;
    ~Busy() { flag = false; }
  } busy{busy_};
  busy_ = true;
  if (childId_ != 0) return true;
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  if (!part) return true;

  NoteInitStep(L"RestrictModeBits");
  RestrictModeBits(part);
  NoteInitStep(L"InitDefaultLabel");
  StepInitDefaultLabel(*this);
  NoteInitStep(L"RefreshXMLProperties");
  SetClassDefName(Platform::FormatW(L"PartType.%d", static_cast<int>(typeID_)));
  ReloadClassDef();
  NoteInitStep(L"InitPropertiesFromPart");
  InitPropertiesFromPart(previous);
  Qrbinfo_ns::OPM_SetTaskTextPos(GetDescriptionText(true), -1);
  NoteInitStep(L"KeepChangedLogicLabels");
  StepKeepChangedLogicLabels(*this, currentVersion, newVersion);
  NoteInitStep(L"InitEncoders");
  StepInitEncoders(*this, part, false);
  NoteInitStep(L"InitKeys");
  StepInitKeys(*this);
  // Units made in the first pass take part in the mapping and connections of the second.
  for (int pass = 0; pass < 2; ++pass) {
    NoteInitStep(L"InitInterfaces");
    StepInitInterfaces(*this);
    NoteInitStep(L"InitSubUnits");
    StepInitSubUnits(*this, part);
    NoteInitStep(L"InitComponents");
    StepInitComponents(*this, part);
    NoteInitStep(L"InitRelatedParts");
    StepInitRelatedParts(*this, part, previous);
  }
  if (SignalsChanged(*this)) {
    NoteInitStep(L"InitAudio");
    StepInitAudio(*this, part, previous);
  }
  NoteInitStep(L"InitLogic");
  StepInitLogic(*this, part, previous);
  NoteInitStep(L"AutoConnectPorts");
  StepAutoConnectPorts(*this);

  switch (typeID_) {
    case 6947: {
      Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
      TObjectsList modes;
      if (database) database->ListPartModes(part, modes);
      if (modes.Count() == 0 && modeBits_ < 2) {
        NoteInitStep(L"DefaultModeBits");
        modeBits_ = part->GetDefaultModeBits();
        RefreshCachedValues();
      }
      break;
    }
    case 3586:
      NoteInitStep(L"ApplyPartMaxLevels");
      ApplyPartMaxLevels();
      break;
    case 5343:
      NoteInitStep(L"PurgeChannels");
      PurgeChannels();
      break;
    default: break;
  }
  NoteInitStep(L"HWInfoUpdateChilds");
  HWInfoUpdateChilds(currentVersion, newVersion);
  NoteInitStep(L"ReportFunctionBlockChecks");
  StepReportFunctionBlockChecks(*this, newVersion, currentVersion);
  return true;
}

void TIOUnit::InitPropertiesFromPart(const TPrevTypeInfo& previous) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  TObjectsList keep;
  if (database && part)
    database->ListPartOptions(
        part, modeBits_,
        Platform::FormatW(L"EXCHANGE_%04d_KEEP_PROPS", static_cast<int>(previous.typeID)), keep);
  RefreshCachedValues();
  auto fromResource = [&](const wchar_t* resource, const wchar_t* property) {
    const std::int32_t value = GetConst(resource, nullptr, kUndefinedPartConst, 0);
    if (value == kUndefinedPartConst || IsKept(keep, property)) return;
    SetPropertyInt32(property, value);
  };
  fromResource(L"RESOURCE.MaxLevelIn", L"MaxLevelIn");
  fromResource(L"RESOURCE.MaxLevelOut", L"MaxLevelOut");
  if (typeID_ != previous.typeID) {
    if (HasReservedID()) fromResource(L"RESOURCE.DefaultEncoderBus", L"FaderEncoderBus");
    const std::int32_t location = GetConst(L"RESOURCE.LocationID", nullptr, kUndefinedPartConst, 0);
    if (location != kUndefinedPartConst && !IsKept(keep, L"LocationID"))
      SetPropertyUInt32(L"LocationID", static_cast<std::uint32_t>(location));
    // A default unit of a mixer always hangs on its mount, whatever the part says.
    const std::int32_t pFader = HasReservedID()
                                    ? PFADER_FROM_MOUNT
                                    : GetConst(L"RESOURCE.PFader", nullptr, kUndefinedPartConst, 0);
    if (pFader != kUndefinedPartConst && !IsKept(keep, L"PFader"))
      SetPropertyUInt8(L"PFader", static_cast<std::uint8_t>(pFader));
    StepAssignTFTGroup(*this, part);
  }
  // Each option is a pair "from~to" of child or component IDs.
  TObjectsList options;
  if (database && part)
    database->ListPartOptions(part, modeBits_,
                              Platform::FormatW(L"EXCHANGE_%04d_COMPONENTS_USERCONNECTION",
                                                static_cast<int>(previous.typeID)),
                              options);
  GetUserConnectionOptions().clear();
  for (std::uint32_t i = 0; i < options.Count(); ++i)
    GetUserConnectionOptions().emplace_back(
        static_cast<std::uint32_t>(options.GetItem(i).GetValue()),
        static_cast<std::uint32_t>(options.GetItem(i).GetSubValue()));
  RefreshCachedValues();
}

}  // namespace Mpd_ns
