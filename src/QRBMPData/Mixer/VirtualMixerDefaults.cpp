// What a mixer inserted by editing starts with, the limits that every hardware update brings up
// to date, and the removal of the mixer's members from its device before the mixer goes.
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBData/UndoRestoring.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

namespace {

constexpr std::uint32_t kAnyoneGroup = 15;
constexpr std::uint32_t kAutomixGroups = 3;
constexpr std::uint8_t kFaderSpeed = 7;
constexpr std::uint32_t kSnapshotsPerMixer = 6;
constexpr std::uint32_t kMinLoadableHigh = 20;
// Function in the high byte, variant in the low byte.
constexpr std::uint16_t kDefaultPlugins[] = {0x0A01, 0x0A02, 0x0A03, 0x0A04, 0x1501, 0x1502};
// A warning: the removal goes on without what it could not delete.
constexpr std::uint32_t kLeftoverMessage = 0x103;

struct TDimDefault {
  const wchar_t* define;
  std::uint32_t fallback;
  const wchar_t* type;
  const wchar_t* property;
};
constexpr TDimDefault kDimDefaults[] = {
    {L"$LUMI_LEVEL.LUM_DIMMED", 2, L"MP5_DIM_LEVEL_DEFAULT", L"DefaultDimLevel"},
    {L"$LUMI_LEVEL.LUM_OFF", 0, L"MP5_DIM_LEVEL", L"LowestDimLevel"},
    {L"$DIM_TIME.DT_60MIN", 60, L"MP5_DIM_TIME_START", L"DimTime1"},
    {L"$DIM_TIME.DT_1MIN", 1, L"MP5_DIM_TIME_LEVEL", L"DimTime2"},
};

// Whether a constant is a usable size: undefined and negative ones leave their list alone.
bool IsListSize(std::int32_t value) { return value != Hwinfo_ns::HWI_UNDEFINED && value >= 0; }

Bo_ns::IItemIDBits* BitsOf(IMPObject* object, const wchar_t* name) {
  if (!object || !object->AsPM()->GetProperty(name, false)) return nullptr;
  Bo_ns::IQRBClass* value = object->AsPM()->GetPropertyObject(name, false);
  return value ? dynamic_cast<Bo_ns::IItemIDBits*>(value) : nullptr;
}

// The members of one mixer number, each with the part that carries its number, in one walk of
// the view.
std::vector<IVirtualMixerVirtualChild*> MembersOf(IMPRedirector* redirector) {
  std::vector<IVirtualMixerVirtualChild*> members;
  if (!redirector) return members;
  Bo_ns::TObjectsList shown;
  redirector->FillList(&shown);
  for (std::uint32_t i = 0; i < shown.Count(); ++i) {
    Bo_ns::IQRBEditObject* element = shown.GetItem(i).GetObject<Bo_ns::IQRBEditObject>();
    if (auto* child = element ? dynamic_cast<IVirtualMixerVirtualChild*>(element) : nullptr)
      members.push_back(child);
  }
  return members;
}

// Each mixer of the list other than the one given, with its number and the members it shows.
using TMembersByMixer =
    std::map<TVirtualMixer*, std::pair<std::uint8_t, std::vector<IVirtualMixerVirtualChild*>>>;

TMembersByMixer OtherMixersMembers(Bo_ns::IBOBaseVector* mixers, const TVirtualMixer* self) {
  TMembersByMixer before;
  for (std::uint32_t i = 0; mixers && i < mixers->Size(); ++i) {
    auto* other = dynamic_cast<TVirtualMixer*>(mixers->GetByIndex(i));
    if (!other || other == self) continue;
    auto& [number, members] = before[other];
    number = other->GetMixerNumber();
    for (IMPRedirector* redirector : {other->GetFaderChannels(), other->GetFaders(),
                                      other->GetSumBuses(), other->GetCleanFeeds(),
                                      other->GetConsoleNets()}) {
      const auto shown = MembersOf(redirector);
      members.insert(members.end(), shown.begin(), shown.end());
    }
  }
  return before;
}

// A mixer whose number changed gives its new number to the members it showed before that still
// carry another. The renumbering's references miss the members of a mixer that an undo brought
// back: the register links no reference to a provider made after it.
void TakeMembersAlong(const TMembersByMixer& before) {
  for (const auto& [mixer, kept] : before) {
    const std::uint8_t number = mixer->GetMixerNumber();
    if (number == kept.first) continue;
    for (IVirtualMixerVirtualChild* member : kept.second) {
      if (member->GetMixerNumber() != number) member->SetMixerNumber(number);
      // A console's unit carries the number the console is rebuilt from.
      if (auto* console = dynamic_cast<IConsoleNet*>(member))
        if (IIOUnit* unit = console->GetConsoleUnit())
          if (IVirtualMixerVirtualChild* child = unit->AsVirtualMixerChild())
            child->SetMixerNumber(number);
    }
  }
}

// The consoles are rebuilt from their units, but an undo that brings a unit back leaves its
// console with the number it had: the unit's number holds.
void TakeConsoleNumbersFromUnits(IBaseDevice* device) {
  TConsoleNets* consoles = device ? device->GetConsoleNets() : nullptr;
  for (std::uint32_t i = 0; consoles && i < consoles->Size(); ++i) {
    auto* console = dynamic_cast<IConsoleNet*>(consoles->GetByIndex(i));
    IIOUnit* unit = console ? console->GetConsoleUnit() : nullptr;
    IVirtualMixerVirtualChild* child = unit ? unit->AsVirtualMixerChild() : nullptr;
    IVirtualMixerVirtualChild* own = console->AsVirtualMixerChild();
    if (child && own && own->GetMixerNumber() != child->GetMixerNumber())
      own->SetMixerNumber(child->GetMixerNumber());
  }
}

}  // namespace

void TVirtualMixer::InitAfterInsert() {
  // An undo puts a mixer back as it was recorded; its members come back with their own lists.
  if (Bo_ns::IsUndoRestoring()) return;
  // A mixer made while its device was joining the project takes its provider now.
  if (!GetProject()) ResolveProject();
  // Every mixer inserted into a device's list gets the defaults, the one the device is made
  // with included; a mixer outside a project's device list keeps the values of a new object.
  auto* mixers = dynamic_cast<Bo_ns::IBOBaseVector*>(GetParent());
  if (!GetProject() || !mixers) {
    if (Bo_ns::IItemIDProvider* provider = GetItemIDProvider()) provider->AssignNewID();
    InitDefaultPalette();
    return;
  }
  InitNewMixerDefaults();
}

void TVirtualMixer::InitNewMixerDefaults() {
  NumberNewMixer();
  InitLimitsAndRestrictions();
  for (const wchar_t* option :
       {L"ssopChParamMixer", L"ssopChAssignMixer", L"ssopBusRouteMixer", L"ssopChParamCh"})
    if (GetProperty(option, false)) SetPropertyUInt8(option, 1);
  SetPropertyUInt8(L"FaderSpeed", kFaderSpeed);
  InitSnapshotLoadableTo();
  InitDimDefaults();
  InitDefaultPalette();
  InitDefaultBuses();
  SetLabel(Platform::FormatW(L"Mixer %d", static_cast<int>(GetMixerNumber()) + 1));
  InitDefaultPlugins();
  if (IBaseDevice* device = GetDevice()) {
    // A channel map shorter than the device's mixers grows: the edit gives the maps back.
    TMPObjectVec* maps = device->GetSnapshotChannels();
    Bo_ns::IUndoManager* undo = GetProject() ? GetProjectUndoManager() : nullptr;
    if (undo && maps && maps->Size() != 0)
      undo->SaveObject(maps, L"Update SnapshotChannels", L"", L"");
    device->RefreshSnapshotChannels();
  }
}

void TVirtualMixer::NumberNewMixer() {
  Bo_ns::IItemIDProvider* provider = GetItemIDProvider();
  if (!provider) return;
  // The schema numbers the device's mixers by their place. A mixer whose number that changes
  // takes its members along, so that no member changes its mixer.
  auto* mixers = dynamic_cast<Bo_ns::IBOBaseVector*>(GetParent());
  const TMembersByMixer before = OtherMixersMembers(mixers, this);
  // The references to a mixer move before the renumbering, while each ID still names one
  // mixer. Numbers only close gaps, so in ascending order no move lands on references that
  // another mixer has yet to move.
  std::map<std::uint32_t, std::pair<Bo_ns::IItemIDProvider*, std::uint32_t>> moving;
  for (std::uint32_t i = 0; mixers && i < mixers->Size(); ++i) {
    auto* other = dynamic_cast<TVirtualMixer*>(mixers->GetByIndex(i));
    Bo_ns::IItemIDProvider* item = other && other != this ? other->GetItemIDProvider() : nullptr;
    if (item && item->GetID() != i) moving.emplace(item->GetID(), std::make_pair(item, i));
  }
  // The snapshots' loadable sets are the references the device holds.
  if (IBaseDevice* device = moving.empty() ? nullptr : GetDevice())
    SaveSnapshotsUndo(device->GetMixerSnapshots());
  for (auto& [old, move] : moving) move.first->MoveReferences(move.second);
  provider->AssignNewID();
  TakeMembersAlong(before);
}

void TVirtualMixer::InitLimitsAndRestrictions() {
  if (Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB()) {
    Bo_ns::TObjectsList terms;
    terms.SetName(L"VM_INIT_L");
    database->ListKeyTerms(L"CommonRestrictions", terms, nullptr);
    const std::uint32_t old = userRestrictions_.Size();
    if (old < terms.Count()) {
      const unsigned short none = 0;
      userRestrictions_.Resize(terms.Count(), &none);
      for (std::uint32_t i = old; i < terms.Count(); ++i) {
        std::int32_t group = kAnyoneGroup;
        SetRestriction(static_cast<std::uint32_t>(terms.GetItem(i).GetValue()), group, true);
      }
    }
  }
  if (const std::int32_t timers = GetConst(L"MAX_MIXER_TIMERS"); IsListSize(timers)) {
    timers_.Resize(static_cast<std::uint32_t>(timers));
    timers_.RecalcIDs(0);
  }
  automixGroups_.Resize(kAutomixGroups);
  if (const std::int32_t logics = GetConst(L"MAX_COMBINED_LOGICS"); IsListSize(logics)) {
    const std::uint32_t old = combinedLogics_.Size();
    combinedLogics_.Resize(static_cast<std::uint32_t>(logics));
    combinedLogics_.RecalcIDs(0);
    for (std::uint32_t i = old; i < combinedLogics_.Size(); ++i)
      if (auto* logic = dynamic_cast<Bo_ns::IQRBEditObject*>(combinedLogics_.GetByIndex(i)))
        logic->SetLabel(Platform::FormatW(L"Combined Logic %d", static_cast<int>(i + 1)));
  }
}

void TVirtualMixer::InitSnapshotLoadableTo() {
  IBaseDevice* device = GetDevice();
  TMPObjectVec* snapshots = device ? device->GetMixerSnapshots() : nullptr;
  Bo_ns::IItemIDProvider* item = GetItemIDProvider();
  if (!snapshots || !item) return;
  const std::uint32_t m = GetMixerNumber();
  const std::uint32_t low = kSnapshotsPerMixer * m;
  const std::uint32_t v = m > 0 ? (m + 1) * kSnapshotsPerMixer : snapshots->Size();
  const std::uint32_t high = v > kMinLoadableHigh ? v : kMinLoadableHigh;
  const std::uint32_t id = item->GetID();
  bool saved = false;
  for (std::uint32_t i = 0; i < snapshots->Size(); ++i) {
    auto* snapshot = dynamic_cast<IMPObject*>(snapshots->GetByIndex(i));
    const std::uint32_t s = snapshot ? snapshot->AsBO()->GetID() : 0;
    if (s <= low || s > high) continue;
    Bo_ns::IItemIDBits* bits = BitsOf(snapshot, L"LoadableTo");
    if (!bits || bits->TestBit(&id)) continue;
    // The snapshots are the device's: the edit that inserts the mixer gives them back.
    if (!saved) SaveSnapshotsUndo(snapshots);
    saved = true;
    bits->SetBit(&id);
  }
}

void TVirtualMixer::InitDimDefaults() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  IMPProject* project = GetProject();
  Bo_ns::IItemRegister* items = project ? project->AsIR() : nullptr;
  for (const TDimDefault& entry : kDimDefaults) {
    std::uint32_t value = entry.fallback;
    if (database) {
      const Hwinfo_ns::TConstValue define = database->GetDefineByName(entry.define);
      if (define.HasValue() && define.Value != Hwinfo_ns::HWI_UNDEFINED)
        value = static_cast<std::uint32_t>(define.Value);
    }
    Bo_ns::IItemIDProvider* found =
        items ? items->FindProviderByTypeName(entry.type, &value) : nullptr;
    if (found) SetPropertyObject(entry.property, found->AsClass());
    else SetPropertyUInt32(entry.property, value);
  }
}

void TVirtualMixer::InitDefaultBuses() {
  auto bus = [this](std::int32_t type, std::uint32_t number) {
    ISumBus* made = InsertBus();
    if (!made) return;
    IMPObject* object = made->AsMPO();
    // The PFL bus takes its number first: its change of type sets the number anew.
    if (type == SUMBUS_TYPE_PFL) object->AsPM()->SetPropertyUInt32(L"BusNumber", number);
    made->SetBusType(type);
    object->AsPM()->SetPropertyUInt32(L"BusNumber", number);
  };
  bus(SUMBUS_TYPE_PFL, 0);
  bus(SUMBUS_TYPE_PROGRAM, 0);
  bus(SUMBUS_TYPE_PROGRAM, 1);
}

void TVirtualMixer::InitDefaultPlugins() {
  IBaseDevice* device = GetDevice();
  if (!device) return;
  Bo_ns::TObjectsList modules;
  device->ListDSPModules(&modules);
  std::uint32_t mask = 0;
  for (std::uint32_t i = 0; i < modules.Count() && mask == 0; ++i) {
    Bo_ns::IBlockObject* block = modules.GetItem(i).GetBlockObject();
    auto* unit = block ? dynamic_cast<IMPObject*>(block) : nullptr;
    if (!unit) continue;
    const std::int32_t value = GetConst(L"RESOURCE.DSP_PLUGIN_MASK", unit);
    if (value != Hwinfo_ns::HWI_UNDEFINED) mask = static_cast<std::uint32_t>(value);
  }
  if (mask == 0) return;
  const Dspfunctions_ns::TDSPFunctionsInfo& table = Dspfunctions_ns::DSPFunctionsInfo();
  for (const std::uint16_t entry : kDefaultPlugins) {
    const std::uint16_t function = entry >> 8;
    const std::uint8_t variant = entry & 0xFF;
    auto* plugin = dynamic_cast<IDSPPlugin*>(defaults_.InsertNew(-1));
    if (!plugin) continue;
    plugin->InitPlugin(function, variant);
    const Dspfunctions_ns::TDSPFunction* cost = table.FindFunction(function, mask);
    for (std::int32_t i = 0; cost && i < cost->ParamWords; ++i)
      plugin->SetParamLong(static_cast<std::uint32_t>(i),
                           cost->GetParamWord(variant - 1u, static_cast<std::uint32_t>(i)));
  }
}

void TVirtualMixer::SaveSnapshotsUndo(TMPObjectVec* snapshots) {
  Bo_ns::IUndoManager* undo = GetProject() ? GetProjectUndoManager() : nullptr;
  if (undo && snapshots && snapshots->Size() != 0)
    undo->SaveObject(snapshots, L"Set", L"LoadableTo", L"");
}

// ---- removal

void TVirtualMixer::BeforeDelete() {
  // The members of a mixer that an undo takes out come back with their own lists; a device
  // that is going takes its lists with it.
  IBaseDevice* device = GetDevice();
  IAudio* audio = device ? device->GetAudio() : nullptr;
  if (!Bo_ns::IsUndoRestoring() && audio && audio == GetAudioSystem()) RemoveMembers(audio);
  TMPXMLObject::BeforeDelete();
}

void TVirtualMixer::RemoveMembers(IAudio* audio) {
  Bo_ns::IUndoManager* undo = GetProject() ? GetProjectUndoManager() : nullptr;
  // The members' deletions clear the users of hundreds of logic blocks: one walk of the
  // project's logic IDs serves them all.
  TLogicUsersIndex logicUsers(GetProject());
  // Each member shown when its loop starts is deleted once, found by one walk of the view; one
  // whose deletion is refused stays, and is logged below.
  auto shownMembers = [](IMPRedirector& shown) {
    std::vector<Bo_ns::IBlockObject*> members;
    for (IVirtualMixerVirtualChild* child : MembersOf(&shown))
      if (auto* block = dynamic_cast<Bo_ns::IBlockObject*>(child)) members.push_back(block);
    return members;
  };
  auto deleteFromList = [&](IMPRedirector& shown, Bo_ns::IBOBaseVector* list) {
    if (!list) return;
    // The list's undo entry brings the deleted members back.
    if (undo) undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(list), L"Delete VMixer", L"", L"");
    for (Bo_ns::IBlockObject* element : shownMembers(shown))
      if (list->GetIndexOf(element) >= 0) list->DeleteObject(element);
  };
  // The list is renumbered once, after its last deletion.
  auto deleteBuses = [&](IMPRedirector& shown, Bo_ns::IBOBaseVector* list, bool cleanFeed) {
    if (!list) return;
    bool deleted = false;
    for (Bo_ns::IBlockObject* bus : shownMembers(shown))
      if (list->GetIndexOf(bus) >= 0 && DeleteBusElement(list, bus, cleanFeed)) deleted = true;
    if (deleted) list->RecalcIDs(0);
  };
  // Repeats a deletion while a round lowers the count: a refused deletion ends the loop.
  auto drain = [](const auto& count, const auto& remove) {
    for (auto before = count(); before > 0;) {
      remove();
      const auto now = count();
      if (now >= before) break;
      before = now;
    }
  };
  TakeConsoleNumbersFromUnits(GetDevice());
  drain([this] { return consoleNets_.GetCount(); }, [this] { DeleteConsole(0); });
  deleteFromList(faderChs_, audio->GetFaderChannels());
  deleteBuses(sumBuses_, audio->GetPgmBuses(), false);
  deleteBuses(cleanFeeds_, audio->GetCleanFeeds(), true);
  deleteFromList(faders_, audio->GetFaders());
  for (ILogicProviderID* provider : subProviderList_)
    if (provider) provider->RemoveLogicIDs();
  if (IKeyCarrier* keys = GetKeyCarrier())
    drain([keys] { return keys->GetKeyCount(); }, [keys] {
      if (IKey* key = keys->GetKeyByIndex(0)) keys->DeleteKey(key);
    });
  // The mixer's item is referred to from the device's snapshots, which the removal edits too.
  if (IBaseDevice* device = GetDevice()) SaveSnapshotsUndo(device->GetMixerSnapshots());
  // The numbers of the later mixers close up behind this one as its references go; each of
  // them takes its members to its new number.
  if (Bo_ns::IItemIDProvider* item = GetItemIDProvider()) {
    const TMembersByMixer later =
        OtherMixersMembers(dynamic_cast<Bo_ns::IBOBaseVector*>(GetParent()), this);
    item->UpdateReferences(nullptr);
    TakeMembersAlong(later);
  }
  for (IMPRedirector* left : {static_cast<IMPRedirector*>(&consoleNets_),
                              static_cast<IMPRedirector*>(&faderChs_),
                              static_cast<IMPRedirector*>(&sumBuses_),
                              static_cast<IMPRedirector*>(&cleanFeeds_),
                              static_cast<IMPRedirector*>(&faders_)})
    if (left->GetCount() > 0)
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          kLeftoverMessage, L"%s: %d members left after its removal", GetName().c_str(),
          static_cast<int>(left->GetCount()));
}

}  // namespace Mpd_ns
