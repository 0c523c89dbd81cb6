// A unit built again from its part: the pipeline after a type or mode change, the database
// update, and the part defaults with the keep lists of an exchange.
#include <atomic>
#include <exception>
#include <initializer_list>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/UnitExchange.h"
#include "QRBMPData/IOUnit/UnitUpdateStep.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Given to GetConst as the default, so that a part without the constant can be told from one that
// sets it to 0.
constexpr std::int32_t kUndefinedPartConst = 0x7FFFFFFA;
// The types whose database update repairs something of their own: a part whose unit falls
// back to its default modes and one that takes its part's maximum levels.
constexpr std::uint32_t kTypeWithDefaultModes = 6947;
constexpr std::uint32_t kTypeWithPartMaxLevels = 3586;

// One observer serves all units. It is atomic because it may be replaced while a unit is being
// built.
std::atomic<TIOUnit::TInitStepObserver> initStepObserver{nullptr};

// Part classes of the fader and strip units.
bool IsFaderClass(std::uint32_t partClass) {
  return partClass == 1 || partClass == 2 || partClass == 14;
}

// The database keeps its terms upper-cased: a property name matches in any case.
bool IsKept(TObjectsList& list, const wchar_t* name) {
  // Both sides are upper-cased, so a database term MAXLEVELIN matches the property MaxLevelIn.
  const std::wstring wanted = Platform::ToUpper(name);
  for (std::uint32_t i = 0; i < list.Count(); ++i)
    if (Platform::ToUpper(list.GetItem(i).GetCaption()) == wanted) return true;
  return false;
}

// ---- the steps, each through the operation of the unit or of the system that owns it.

std::uint32_t UnitKindOf(TIOUnit& unit) { return unit.GetUnitKind(); }
void StepInitDefaultLabel(TIOUnit& unit) { unit.InitDefaultLabel(); }
void StepSetMixer(TIOUnit& unit, std::uint8_t mixer) { unit.SetMixer(mixer); }
// Key carrier, encoders, displays and keys from the part.
void StepRefreshKeyCarrier(TIOUnit& unit) { unit.UpdateKeysProvider(); }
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
// Channels and audio-ID providers from the part's signals, built by the device's audio system.
void StepInitAudio(TIOUnit& unit, Hwinfo_ns::IHWPartInfo* part, const TPrevTypeInfo& previous) {
  unit.AudioBuilder().InitAudio(&unit, part, previous);
}
// Lets the database update leave the audio alone when the part's signals are the same.
// InitFromPart builds it without asking.
bool SignalsChanged(TIOUnit& unit) { return unit.AudioBuilder().SignalsChanged(&unit); }
// GPIO logic from the part, and the user's logic labels across a database update.
void StepInitLogic(TIOUnit& unit, Hwinfo_ns::IHWPartInfo* part, const TPrevTypeInfo& previous) {
  unit.InitLogic(part, previous);
}
// The labels are compared against the data set the project was built with.
void StepKeepChangedLogicLabels(TIOUnit& unit, std::uint32_t currentVersion, std::uint32_t) {
  // currentVersion is the version before the update. Without a database a null data set is passed,
  // and KeepChangedLogicLabels then stores nothing.
  Hwinfo_ns::IHWInfoDB* database = unit.GetHWInfoDB();
  unit.KeepChangedLogicLabels(database ? database->GetDataSet(currentVersion) : nullptr);
}
void StepAutoConnectPorts(TIOUnit& unit) { unit.AutoConnectPorts(); }
// The TFT group of the part.
void StepAssignTFTGroup(TIOUnit& unit, Hwinfo_ns::IHWPartInfo* part) { unit.AssignTFTGroup(part); }
// The consoles follow a change of the unit's kind.
void StepUnitKindChanged(TIOUnit& unit, std::uint32_t partClass, std::uint32_t previousClass) {
  if (IBaseDevice* device = unit.GetDevice())
    device->UnitKindChanged(&unit, static_cast<std::int32_t>(partClass),
                            static_cast<std::int32_t>(previousClass));
}
void StepReportFunctionBlockChecks(TIOUnit& unit, std::uint32_t newVersion,
                                   std::uint32_t currentVersion) {
  unit.ReportFunctionBlockChecks(static_cast<std::int32_t>(newVersion),
                                 static_cast<std::int32_t>(currentVersion), 1);
}

}  // namespace

void TIOUnit::HWInfoUpdateHook(std::uint32_t phase, std::uint32_t currentVersion,
                               std::uint32_t newVersion, TUnitUpdateMap& shared) {
  UnitUpdateStepOf(GetDevice()).HWInfoUpdateHook(this, phase, currentVersion, newVersion, shared);
}

// Replaces the observer for every unit; null turns the reports off.
void TIOUnit::SetInitStepObserver(TInitStepObserver observer) { initStepObserver = observer; }

void TIOUnit::NoteInitStep(const wchar_t* step) {
  // The pointer is loaded once into a local, so a change by another thread between the test and
  // the call can't lead to a call through null.
  if (TInitStepObserver observer = initStepObserver.load()) observer(this, step);
}

// Removes the mode bits the part doesn't offer: 0x7 with a part offering 0x5 becomes 0x5. It never
// adds bits. The cached values are refreshed only if something was removed.
void TIOUnit::RestrictModeBits(Hwinfo_ns::IHWPartInfo* part) {
  if (!part) return;
  const std::uint32_t bits = modeBits_ & part->GetFctBlockBits();
  if (bits == modeBits_) return;
  modeBits_ = bits;
  RefreshCachedValues();
}

void TIOUnit::InitPropertyWords(Hwinfo_ns::IHWPartInfo* part) {
  // Without a part the number of words is unknown, so they are left as they are.
  if (!part) return;
  const std::uint32_t zero = 0;
  propertyWords_.Resize(part->GetMaxDataDWords(), &zero);
}

// Expects typeID_ and modeBits_ to hold the new values already, with the old ones in previous.
// False means that a build is running, that the resource check refused the exchange, or that the
// new type has no part.
bool TIOUnit::InitFromPart(const TPrevTypeInfo& previous) {
  // A step that changes the type or mode again would rebuild a unit that is half built.
  if (busy_) return false;
  NoteInitStep(L"CheckExchangeResources");
  // Units with a reserved ID and units of kind 7 are exchanged without the resource check.
  if (!HasReservedID() && UnitKindOf(*this) != 7 && !CheckExchangeResources(previous)) {
    // The new type is already set at this point, so a refusal has to put back type and mode and
    // refresh what was cached from them. The unit isn't busy yet and the guard doesn't exist, so
    // no messages are shown on this way out.
    typeID_ = previous.typeID;
    modeBits_ = previous.modeBits;
    RefreshCachedValues();
    return false;
  }
  // Set only after the check, so a refused exchange never leaves the unit marked as busy.
  busy_ = true;
  IBaseDevice* device = GetDevice();
  // Every way out clears the busy flag, lets the fitting run again and shows the messages.
  struct Guard {
    TIOUnit& unit;
    IBaseDevice* device;
    const TPrevTypeInfo& previous;
    // Becomes true only after BeginFittingUpdate has returned, so EndFittingUpdate is never called
    // without its counterpart.
    bool fitting = false;
    // Runs after the result of RunInitFromPart is known, and also if a step throws. The busy flag
    // goes first, so the unit accepts a new exchange before the messages appear.
    ~Guard() {
      unit.busy_ = false;
      if (fitting && device) device->EndFittingUpdate();
      unit.NoteInitStep(L"ShowExchangeMessages");
      // An exception that leaves a destructor ends the program, so a failure to show the messages
      // is caught and only logged.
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

// What the steps of both pipelines work with.
struct TIOUnit::TInitContext {
  // Stays null if the database doesn't know the type. Both pipelines stop on that before the steps
  // that need a part.
  Hwinfo_ns::IHWPartInfo* part = nullptr;
  // Only a reference, so the caller's object must outlive the context.
  const TPrevTypeInfo& previous;
  // The database versions of an update; 0 for a type or mode change.
  std::uint32_t currentVersion = 0;
  std::uint32_t newVersion = 0;
  std::uint32_t partClass = 0;
  // 0 if there was no previous type or its part isn't found.
  std::uint32_t previousClass = 0;
  // The mixer the unit had after its part's properties were set.
  std::uint8_t mixer = MIXER_NONE;
  // A type change names the encoders again; a database update keeps their names.
  bool renameEncoders = true;
};

// The order of the values has no meaning. The order of work is given by the lists passed to
// RunInitSteps, and a new value also needs an entry in its table.
enum class TIOUnit::TInitStep : std::uint8_t {
  HWInfoUpdateChilds,
  ReleaseIncompatibles,
  RestrictModeBits,
  RefreshXMLProperties,
  InitDefaultLabel,
  InitPropertiesFromPart,
  DetachFromMixer,
  RefreshKeyCarrier,
  InitEncoders,
  InitDisplays,
  SetMixer,
  InitKeys,
  InitInterfaces,
  InitSubUnits,
  InitComponents,
  InitAudio,
  InitLogic,
  InitRelatedParts,
  AutoConnectPorts,
  SwitchDeviceLinkMode,
  InitPropertyWords,
  ResetFittingState,
  UnitKindChanged,
  InitDefaultAssistant,
  KeepChangedLogicLabels,
  DefaultModeBits,
  ApplyPartMaxLevels,
  PurgeChannels,
  ReportFunctionBlockChecks,
};

// Runs the given steps in the order of the list, each found by its value in one table. Both
// pipelines use it, so a step does the same work and reports the same name in either. An exception
// from a step leaves the remaining ones undone.
void TIOUnit::RunInitSteps(TInitContext& context, std::initializer_list<TInitStep> steps) {
  using Run = void (*)(TIOUnit&, TInitContext&);
  struct Entry {
    TInitStep step;
    const wchar_t* name;
    Run run;
  };
  using S = TInitStep;
  // The lambdas capture nothing, which lets them convert to plain function pointers. What a step
  // needs therefore has to come through the unit or the context.
  static const Entry kSteps[] = {
      {S::HWInfoUpdateChilds, L"HWInfoUpdateChilds",
       [](TIOUnit& u, TInitContext& c) { u.HWInfoUpdateChilds(c.currentVersion, c.newVersion); }},
      {S::ReleaseIncompatibles, L"ReleaseIncompatibles",
       [](TIOUnit& u, TInitContext& c) {
         u.ReleaseIncompatibles(c.previous);
         StepRemoveRelatedUnits(u, c.previous);
       }},
      {S::RestrictModeBits, L"RestrictModeBits",
       [](TIOUnit& u, TInitContext& c) { u.RestrictModeBits(c.part); }},
      {S::RefreshXMLProperties, L"RefreshXMLProperties",
       [](TIOUnit& u, TInitContext&) {
         // The definition's name follows the type, so type 42 uses PartType.42. It must be set
         // before the reload, which would otherwise work with the old name.
         u.SetClassDefName(Platform::FormatW(L"PartType.%d", static_cast<int>(u.typeID_)));
         u.ReloadClassDef();
       }},
      {S::InitDefaultLabel, L"InitDefaultLabel",
       [](TIOUnit& u, TInitContext&) { StepInitDefaultLabel(u); }},
      {S::InitPropertiesFromPart, L"InitPropertiesFromPart",
       [](TIOUnit& u, TInitContext& c) { u.InitPropertiesFromPart(c.previous); }},
      {S::DetachFromMixer, L"DetachFromMixer",
       [](TIOUnit& u, TInitContext&) {
         // Clears the mixer for now. RunInitFromPart has saved the number in the context, and the
         // later SetMixer step puts it back.
         if (u.HasReservedID()) u.SetPropertyUInt8(L"PFader", PFADER_FROM_MOUNT);
         StepSetMixer(u, MIXER_NONE);
       }},
      {S::RefreshKeyCarrier, L"RefreshKeyCarrier",
       [](TIOUnit& u, TInitContext&) { StepRefreshKeyCarrier(u); }},
      {S::InitEncoders, L"InitEncoders",
       [](TIOUnit& u, TInitContext& c) { StepInitEncoders(u, c.part, c.renameEncoders); }},
      {S::InitDisplays, L"InitDisplays",
       [](TIOUnit& u, TInitContext& c) { StepInitDisplays(u, c.part); }},
      {S::SetMixer, L"SetMixer", [](TIOUnit& u, TInitContext& c) { StepSetMixer(u, c.mixer); }},
      {S::InitKeys, L"InitKeys", [](TIOUnit& u, TInitContext&) { StepInitKeys(u); }},
      {S::InitInterfaces, L"InitInterfaces",
       [](TIOUnit& u, TInitContext&) { StepInitInterfaces(u); }},
      {S::InitSubUnits, L"InitSubUnits",
       [](TIOUnit& u, TInitContext& c) { StepInitSubUnits(u, c.part); }},
      {S::InitComponents, L"InitComponents",
       [](TIOUnit& u, TInitContext& c) { StepInitComponents(u, c.part); }},
      {S::InitAudio, L"InitAudio",
       [](TIOUnit& u, TInitContext& c) { StepInitAudio(u, c.part, c.previous); }},
      {S::InitLogic, L"InitLogic",
       [](TIOUnit& u, TInitContext& c) { StepInitLogic(u, c.part, c.previous); }},
      {S::InitRelatedParts, L"InitRelatedParts",
       [](TIOUnit& u, TInitContext& c) { StepInitRelatedParts(u, c.part, c.previous); }},
      {S::AutoConnectPorts, L"AutoConnectPorts",
       [](TIOUnit& u, TInitContext&) { StepAutoConnectPorts(u); }},
      {S::SwitchDeviceLinkMode, L"SwitchDeviceLinkMode",
       [](TIOUnit& u, TInitContext& c) { u.SwitchDeviceLinkMode(c.previous); }},
      {S::InitPropertyWords, L"InitPropertyWords",
       [](TIOUnit& u, TInitContext& c) { u.InitPropertyWords(c.part); }},
      {S::ResetFittingState, L"ResetFittingState",
       [](TIOUnit& u, TInitContext&) {
         if (IBaseDevice* device = u.GetDevice()) device->ResetFittingState();
       }},
      {S::UnitKindChanged, L"UnitKindChanged",
       [](TIOUnit& u, TInitContext& c) { StepUnitKindChanged(u, c.partClass, c.previousClass); }},
      {S::InitDefaultAssistant, L"InitDefaultAssistant",
       [](TIOUnit& u, TInitContext&) { u.InitDefaultAssistant(); }},
      {S::KeepChangedLogicLabels, L"KeepChangedLogicLabels",
       [](TIOUnit& u, TInitContext& c) {
         StepKeepChangedLogicLabels(u, c.currentVersion, c.newVersion);
       }},
      {S::DefaultModeBits, L"DefaultModeBits",
       [](TIOUnit& u, TInitContext& c) {
         // Uses the part without a test, so this step may only run after the pipeline has checked
         // it for null.
         u.modeBits_ = c.part->GetDefaultModeBits();
         u.RefreshCachedValues();
       }},
      {S::ApplyPartMaxLevels, L"ApplyPartMaxLevels",
       [](TIOUnit& u, TInitContext&) { u.ApplyPartMaxLevels(); }},
      {S::PurgeChannels, L"PurgeChannels", [](TIOUnit& u, TInitContext&) { u.PurgeChannels(); }},
      {S::ReportFunctionBlockChecks, L"ReportFunctionBlockChecks",
       [](TIOUnit& u, TInitContext& c) {
         StepReportFunctionBlockChecks(u, c.newVersion, c.currentVersion);
       }},
  };
  for (TInitStep step : steps)
    for (const Entry& entry : kSteps)
      if (entry.step == step) {
        // The name is reported before the step runs, so the observer also learns of a step that
        // then fails.
        NoteInitStep(entry.name);
        entry.run(*this, context);
        // Leaves only the search in the table; the outer loop goes on with the next step. A value
        // without an entry is passed over silently.
        break;
      }
}

// The pipeline after a type or mode change. Its order matters: the properties come before the
// mixer is saved, and the mixer is set again before keys, sub units, audio and logic are made.
bool TIOUnit::RunInitFromPart(const TPrevTypeInfo& previous) {
  using S = TInitStep;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  TInitContext context{GetPartInfo(), previous};
  // The children are handled first and even if the unit has no part. Both versions are 0 here, as
  // this is no database update.
  RunInitSteps(context, {S::HWInfoUpdateChilds});
  Hwinfo_ns::IHWPartInfo* previousPart =
      database && previous.typeID != 0 ? database->GetPartInfo(previous.typeID) : nullptr;
  // Type and mode are not put back here, unlike after a refused resource check.
  if (!context.part) return false;

  // The mode bits are restricted first because InitPropertiesFromPart uses them to look up which
  // properties the exchange keeps.
  RunInitSteps(context, {S::ReleaseIncompatibles, S::RestrictModeBits, S::RefreshXMLProperties,
                         S::InitDefaultLabel, S::InitPropertiesFromPart});
  // Has to be read before DetachFromMixer, which sets the mixer to none. SetMixer restores this
  // value.
  context.mixer = mixer_;
  context.partClass = context.part->GetClass();
  context.previousClass = previousPart ? previousPart->GetClass() : 0;
  // A fader or strip unit is detached if it is new or comes from another class: from class 1 to 2
  // it is, from 1 to 1 it is not. If the previous type is set but its part isn't found, the
  // classes can't be compared and the unit goes the other way.
  if (IsFaderClass(context.partClass) &&
      (previous.typeID == 0 || (previousPart && context.previousClass != context.partClass)))
    RunInitSteps(context, {S::DetachFromMixer});
  else
    RunInitSteps(context, {S::RefreshKeyCarrier, S::InitEncoders, S::InitDisplays});
  // On the way without a detach the key carrier is refreshed a second time, now with the mixer
  // set. The kind change is reported near the end, when sub units, audio and logic of the new part
  // exist.
  RunInitSteps(context, {S::SetMixer, S::RefreshKeyCarrier, S::InitKeys, S::InitInterfaces,
                         S::InitSubUnits, S::InitComponents, S::InitAudio, S::InitLogic,
                         S::InitRelatedParts, S::AutoConnectPorts, S::SwitchDeviceLinkMode,
                         S::InitPropertyWords, S::ResetFittingState, S::UnitKindChanged,
                         S::InitDefaultAssistant});
  return true;
}

// The pipeline for a new database version, where the type stays. It returns true in every case,
// also if there was nothing to do.
bool TIOUnit::UpdateFromHWInfo(std::uint32_t currentVersion, std::uint32_t newVersion) {
  using S = TInitStep;
  // Names the unit's own type as the previous one. InitPropertiesFromPart therefore skips its part
  // for new types, and the keep and reinit lists are those of the type against itself: type 42
  // reads EXCHANGE_0042_KEEP_PROPS. The mode bits are copied before RestrictModeBits can change
  // them.
  const TPrevTypeInfo previous{typeID_, modeBits_, 0xFFFFFFFF};
  // Clears the flag on every return and on an exception. While it is set, InitFromPart refuses to
  // start, so a step can't trigger a rebuild in the middle of the update.
  struct Busy {
    bool& flag;
    ~Busy() { flag = false; }
  } busy{busy_};
  busy_ = true;
  // A unit with a child ID is left unchanged by this method.
  if (childId_ != 0) return true;
  TInitContext context{GetPartInfo(), previous, currentVersion, newVersion};
  context.renameEncoders = false;
  if (!context.part) return true;

  RunInitSteps(context, {S::RestrictModeBits, S::InitDefaultLabel, S::RefreshXMLProperties,
                         S::InitPropertiesFromPart});
  Qrbinfo_ns::OPM_SetTaskTextPos(GetDescriptionText(true), -1);
  // The labels must be kept before InitLogic runs further down, because InitLogic sets them anew
  // and uses up the kept list.
  RunInitSteps(context, {S::KeepChangedLogicLabels, S::InitEncoders, S::InitKeys});
  // Units made in the first pass take part in the mapping and connections of the second.
  for (int pass = 0; pass < 2; ++pass)
    RunInitSteps(context,
                 {S::InitInterfaces, S::InitSubUnits, S::InitComponents, S::InitRelatedParts});
  // The audio is rebuilt only if the part's signals differ, so otherwise channels and providers
  // stay as they are.
  if (SignalsChanged(*this)) RunInitSteps(context, {S::InitAudio});
  RunInitSteps(context, {S::InitLogic, S::AutoConnectPorts});

  switch (typeID_) {
    case kTypeWithDefaultModes: {
      Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
      TObjectsList modes;
      if (database) database->ListPartModes(context.part, modes);
      // The default is applied only if no modes are listed for the part and the unit's bits are 0
      // or 1. A missing database counts as no modes. Larger values are left alone.
      if (modes.Count() == 0 && modeBits_ < 2) RunInitSteps(context, {S::DefaultModeBits});
      break;
    }
    case kTypeWithPartMaxLevels: RunInitSteps(context, {S::ApplyPartMaxLevels}); break;
    case UNIT_TYPE_CHECKED_CHANNELS: RunInitSteps(context, {S::PurgeChannels}); break;
    default: break;
  }
  // Here the children follow after their parent is finished, while a type change handles them
  // first. The function block checks come last and so see the updated unit.
  RunInitSteps(context, {S::HWInfoUpdateChilds, S::ReportFunctionBlockChecks});
  return true;
}

// Copies the part's constants into the unit's properties, except those that the part's keep list
// for the previous type names. The maximum levels are taken on every call, the other values only
// if the type really changed.
void TIOUnit::InitPropertiesFromPart(const TPrevTypeInfo& previous) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  TObjectsList keep;
  if (database && part)
    database->ListPartOptions(
        part, modeBits_,
        Platform::FormatW(L"EXCHANGE_%04d_KEEP_PROPS", static_cast<int>(previous.typeID)), keep);
  RefreshCachedValues();
  // Leaves the property untouched if the part doesn't define the constant or the exchange keeps
  // the property. A defined 0 is written like any other value.
  auto fromResource = [&](const wchar_t* resource, const wchar_t* property) {
    const std::int32_t value = GetConst(resource, nullptr, kUndefinedPartConst, 0);
    if (value == kUndefinedPartConst || IsKept(keep, property)) return;
    SetPropertyInt32(property, value);
  };
  fromResource(L"RESOURCE.MaxLevelIn", L"MaxLevelIn");
  fromResource(L"RESOURCE.MaxLevelOut", L"MaxLevelOut");
  // A mode change or a database update ends up outside this block, so location, fader settings and
  // TFT group survive it.
  if (typeID_ != previous.typeID) {
    if (HasReservedID()) fromResource(L"RESOURCE.DefaultEncoderBus", L"FaderEncoderBus");
    // Written out because this property is unsigned, while fromResource sets signed values.
    const std::int32_t location = GetConst(L"RESOURCE.LocationID", nullptr, kUndefinedPartConst, 0);
    if (location != kUndefinedPartConst && !IsKept(keep, L"LocationID"))
      SetPropertyUInt32(L"LocationID", static_cast<std::uint32_t>(location));
    // A default unit of a mixer always hangs on its mount, whatever the part says.
    const std::int32_t pFader = HasReservedID()
                                    ? PFADER_FROM_MOUNT
                                    : GetConst(L"RESOURCE.PFader", nullptr, kUndefinedPartConst, 0);
    // The undefined value is tested at full width, before the cast cuts it to 8 bits. The keep
    // list also applies to the mount value of a reserved unit.
    if (pFader != kUndefinedPartConst && !IsKept(keep, L"PFader"))
      SetPropertyUInt8(L"PFader", static_cast<std::uint8_t>(pFader));
    StepAssignTFTGroup(*this, part);
  }
  exchange_->TakeUserConnectionOptions(previous);
  // A second refresh, since the properties behind the cached values may have been set after the
  // first one.
  RefreshCachedValues();
}

}  // namespace Mpd_ns
