// The console criteria, the interchange filtering of candidate console types, the console type
// change and the automatic console type switching, and the prefilter of a console group.
#include <deque>
#include <string>

#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbconsoleeditctrlr_ns {

using Mpd_ns::IIOUnit;
using namespace Unitslink_ns;

namespace {

constexpr std::uint32_t kCecCritLog = 0x2005;
constexpr std::int32_t kCecCritUndefined = 0x7fffffff;
constexpr std::int32_t kCecCritStatusDefault = 3;
constexpr const wchar_t* kCecCritMount = L"RESOURCE.MOUNT";
constexpr const wchar_t* kCecCritStatus = L"RESOURCE.ITEMSTATUS";
constexpr const wchar_t* kCecCritNoGroup = L"CONSOLEGROUP.CG_NONE";

Hwinfo_ns::IHWInterface* CecCritInterface(const Bo_ns::TListObject& item) {
  return dynamic_cast<Hwinfo_ns::IHWInterface*>(item.GetHWInfo<Hwinfo_ns::IHWInfo>());
}

Hwinfo_ns::IHWInfoDB* CecCritDB(IIOUnit* unit) {
  Hwinfo_ns::IHWInfoDB* db = unit ? unit->AsMPO()->GetHWInfoDB() : nullptr;
  return db ? db : Mpd_ns::GetModelHWInfoDB();
}

std::int32_t CecCritStatus(Hwinfo_ns::IHWInfoDB* db, std::uint32_t partType, std::uint32_t modeBits) {
  const Hwinfo_ns::TConstValue value = db->GetPartConst(partType, modeBits, kCecCritStatus);
  if (!value.HasValue() || value.Value == kCecCritUndefined) return kCecCritStatusDefault;
  return value.Value;
}

std::uint32_t CecCritModeID(IIOUnit* unit) {
  Hwinfo_ns::IHWPartMode* mode = unit ? unit->GetPartMode() : nullptr;
  Hwinfo_ns::IHWInfo* info = mode ? mode->GetHWInfo() : nullptr;
  return info && info->GetBlockObject() ? info->GetBlockObject()->GetID() : 0;
}

std::uint32_t CecCritShift(std::int32_t status) {
  // 1 shifted by 32 or more is undefined: the status counts modulo 32.
  return 1u << (static_cast<std::uint32_t>(status) % 32u);
}

}  // namespace

// ---- the group and criterion records

TConsoleGroup::TConsoleGroup(std::int32_t kind) : Consoles(nullptr, L"CONSGRP_CONS"), Kind(kind) {}

TConsoleGroup::TConsoleGroup(const TConsoleGroup& other)
    : Consoles(nullptr, L"CONSGRP_CONS"), Kind(other.Kind) {
  for (std::uint32_t i = 0; i < other.Consoles.Count(); ++i) Consoles.Add(other.Consoles.GetItemConst(i));
}

TConsoleGroup& TConsoleGroup::operator=(const TConsoleGroup& other) {
  if (this == &other) return *this;
  Consoles.Clear();
  for (std::uint32_t i = 0; i < other.Consoles.Count(); ++i) Consoles.Add(other.Consoles.GetItemConst(i));
  Kind = other.Kind;
  return *this;
}

TConsoleGroup::~TConsoleGroup() = default;

std::wstring TConsoleCriterion::GetText(Hwinfo_ns::IUnitPortManager* context,
                                        Hwinfo_ns::IUnitPortManager* partner) const {
  const std::wstring type = Object ? Object->GetPortType(context, partner) : std::wstring();
  switch (Type) {
    case cctHasPortType: return Platform::FormatW(L"PortType(%s)", type.c_str());
    case cctHasPortIDType: return Platform::FormatW(L"PortIDType(%d, %s)", Value, type.c_str());
    case cctGaps: return L"Gaps";
    case cctItemStatus: return L"ItemStatus";
    case cctNPortsFree:
      return Platform::FormatW(L"NPortsFree from IdxOf(%d) to IdxOf(%d)+%d of Type %s", Value, Value,
                               Count, Text.c_str());
    default: return std::wstring();
  }
}

// ---- criteria and interchange types

bool TQRBConsoleEditCtrlr::BuildCriterionList(IIOUnit* unit, Hwinfo_ns::IHWPartInfo* newPart,
                                              TConsoleCriterionList& criteria,
                                              const Bo_ns::TObjectsList& mountIFs) {
  Bo_ns::TObjectsList interfaces(nullptr, L"COEC_BLDCRLST_IFS");
  std::uint32_t portTypes = 0, portIDTypes = 0;
  if (unit) {
    for (std::uint32_t i = 0; i < mountIFs.Count(); ++i) {
      const auto port = static_cast<std::uint32_t>(mountIFs.GetItemConst(i).GetValue());
      IIOUnit* module = unit->GetUnitAtPort(port);
      if (!module || module == unit) continue;
      TConsoleCriterion criterion;
      criterion.Type = cctHasPortIDType;
      criterion.Value = static_cast<std::int32_t>(port);
      criterion.Object = module->GetInterfaceAtPort(module->GetPortOf(unit));
      criteria.push_back(criterion);
      ++portIDTypes;
    }
    TConsoleCriterion status;
    status.Type = cctItemStatus;
    if (Hwinfo_ns::IHWInfoDB* db = CecCritDB(unit))
      status.Value = CecCritStatus(db, unit->GetTypeID(), unit->GetModeBits());
    criteria.push_back(status);
  }
  if (newPart) {
    if (Hwinfo_ns::IHWInfoDB* db = CecCritDB(unit))
      db->ListInterfaces(newPart, newPart->GetDefaultModeBits(), kCecCritMount, interfaces, nullptr);
    for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
      TConsoleCriterion criterion;
      criterion.Type = cctHasPortType;
      criterion.Object = CecCritInterface(interfaces.GetItemConst(i));
      criteria.push_back(criterion);
      ++portTypes;
    }
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kCecCritLog, L"CEC::BuildCriterionList done count-cctHasPortType = %u, count-cctHasPortIDType = %u",
      portTypes, portIDTypes);
  return true;
}

bool TQRBConsoleEditCtrlr::FilterInterchangeTypes(IIOUnit* unit, const TConsoleCriterionList& criteria,
                                                  Bo_ns::TObjectsList& result, std::uint32_t itemStatusMask,
                                                  bool returnFirst, IQRBAsyncExec* cancelSource,
                                                  const Bo_ns::TObjectsList& prefilter) {
  // The profile keeps its checkpoints' names as pointers until it reports.
  std::deque<std::wstring> checkpoints;
  Qrbinfo_ns::TFunctionProf profile(L"FilterInterchangeTypes", nullptr, 0, true);
  result.Clear();
  Hwinfo_ns::IHWInfoDB* db = CecCritDB(unit);
  // The interfaces are compared as the database types them: in the console's context a module's
  // interface would take the type the console gives its own port of that number.
  Hwinfo_ns::IUnitPortManager* context = nullptr;
  auto cancelled = [cancelSource] { return cancelSource && cancelSource->IsStopped(); };
  bool taken = false;
  for (std::uint32_t e = 0; e < prefilter.Count() && !taken && !cancelled() && unit && db; ++e) {
    const Bo_ns::TListObject& entry = prefilter.GetItemConst(e);
    Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(static_cast<std::uint32_t>(entry.GetValue()));
    if (!part) continue;
    Hwinfo_ns::IHWPartMode* mode = db->GetPartMode(part, static_cast<std::uint32_t>(entry.GetSubValue()));
    Hwinfo_ns::IHWInfo* modeInfo = mode ? mode->GetHWInfo() : nullptr;
    const std::uint32_t bits = modeInfo ? modeInfo->GetPropertyManager()->GetPropertyUInt32(L"ActiveFctBlockBits")
                                        : part->GetDefaultModeBits();
    Bo_ns::TObjectsList interfaces(nullptr, L"COEC_FLTIC_IFS");
    db->ListInterfaces(part, bits, kCecCritMount, interfaces, nullptr);
    checkpoints.push_back(Platform::FormatW(L"ListInterfaces(Part(%u), %u, \"%s\")", part->GetTypeID(), bits,
                                            kCecCritMount));
    profile.AddCheckpoint(checkpoints.back().c_str(), false);
    bool acceptable = true, portTypeSeen = false, portTypeMet = false;
    for (auto it = criteria.begin(); it != criteria.end() && acceptable && !cancelled(); ++it) {
      switch (it->Type) {
        case cctHasPortType:
          portTypeSeen = true;
          for (std::uint32_t i = 0; i < interfaces.Count() && !portTypeMet; ++i) {
            Hwinfo_ns::IHWInterface* candidate = CecCritInterface(interfaces.GetItemConst(i));
            const auto port = static_cast<std::uint32_t>(interfaces.GetItemConst(i).GetValue());
            const bool free = !unit->GetInterfaceAtPort(port) || !unit->GetUnitAtPort(port) ||
                              unit->GetUnitAtPort(port) == unit;
            if (free && candidate && it->Object && it->Object->CanConnectTo(candidate, context, 0))
              portTypeMet = true;
          }
          break;
        case cctHasPortIDType: {
          bool found = false;
          for (std::uint32_t i = 0; i < interfaces.Count() && !found; ++i) {
            if (interfaces.GetItemConst(i).GetValue() != it->Value) continue;
            Hwinfo_ns::IHWInterface* candidate = CecCritInterface(interfaces.GetItemConst(i));
            found = candidate && it->Object && it->Object->CanConnectTo(candidate, context, 0);
          }
          acceptable = found;
          break;
        }
        case cctItemStatus: {
          const std::int32_t own = CecCritStatus(db, part->GetTypeID(), bits);
          const std::int32_t console = CecCritStatus(db, unit->GetTypeID(), unit->GetModeBits());
          acceptable = (CecCritShift(own) & (CecCritShift(console) | itemStatusMask)) != 0;
          break;
        }
        default: break;
      }
    }
    if (acceptable && (!portTypeSeen || portTypeMet)) {
      result.Add(Bo_ns::TListObject(part->GetHWInfo(), static_cast<std::int32_t>(part->GetTypeID()), L"",
                                    entry.GetSubValue()));
      if (returnFirst) taken = true;
      profile.AddCheckpoint(L"Filtered an interchang type", false);
    }
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kCecCritLog,
      L"CEC::FilterInterchangeTypes done count = %u, crit-size = %u, prefilter-size = %u, return-first = \"%s\"",
      result.Count(), static_cast<std::uint32_t>(criteria.size()), prefilter.Count(),
      returnFirst ? L"yes" : L"no");
  return result.Count() != 0;
}

Bo_ns::TListObject TQRBConsoleEditCtrlr::SelectInterchangeType(bool anyType) {
  if (FConsoleUnit) {
    Hwinfo_ns::IHWPartInfo* part = FConsoleUnit->GetPartInfo();
    const Bo_ns::TListObject current(part ? part->GetHWInfo() : nullptr,
                                     static_cast<std::int32_t>(FConsoleUnit->GetTypeID()), L"",
                                     static_cast<std::int32_t>(CecCritModeID(FConsoleUnit)));
    if (!anyType && static_cast<std::int32_t>(FConsoleUnit->GetTypeID()) != FSPDummy)
      for (std::uint32_t i = 0; i < InterchangeTypes.Count(); ++i) {
        const Bo_ns::TListObject& type = InterchangeTypes.GetItemConst(i);
        if (type.GetValue() == current.GetValue() && type.GetSubValue() == current.GetSubValue() &&
            type.GetObjectPointer() == current.GetObjectPointer())
          return current;
      }
  }
  for (std::uint32_t i = 0; i < InterchangeTypes.Count(); ++i) {
    const Bo_ns::TListObject& type = InterchangeTypes.GetItemConst(i);
    if (anyType || type.GetValue() != FSPDummy) return type;
  }
  return Bo_ns::TListObject();
}

bool TQRBConsoleEditCtrlr::SetConsoleType(const Bo_ns::TListObject& type, bool updateViews) {
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  bool set = false;
  const auto typeID = static_cast<std::uint32_t>(type.GetValue());
  auto modeID = static_cast<std::uint32_t>(type.GetSubValue());
  const bool same = FConsoleUnit && FConsoleUnit->GetTypeID() == typeID && CecCritModeID(FConsoleUnit) == modeID;
  if (FConsoleUnit && !FChangingType && !same) {
    FChangingType = true;
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        kCecCritLog, L"CHanging console type of unit %s from %d to %d", FConsoleUnit->GetUnitName().c_str(),
        static_cast<std::int32_t>(FConsoleUnit->GetTypeID()), type.GetValue());
    Hwinfo_ns::IHWInfoDB* db = CecCritDB(FConsoleUnit);
    // A type the database does not know is refused before the console's data is reset: its
    // mount interfaces, groups and interchange types stay.
    if (db && db->GetPartInfo(typeID)) {
      ResetConsoleData();
      std::deque<std::wstring> checkpoints;
      Qrbinfo_ns::TFunctionProf profile(L"TQRBConsoleEditCtrlr::SetConsoleType", this, 0, true);
      FUpdatesSuspended = true;
      if (OnChangeConsoleType)
        set = OnChangeConsoleType(this, FConsoleUnit, static_cast<std::int32_t>(typeID), &modeID);
      else set = FConsoleUnit->SetTypeID(typeID, &modeID, nullptr, nullptr);
      FUpdatesSuspended = false;
      if (set) {
        UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
        profile.AddCheckpoint(L"UpdateMountInterfaces(FConsoleUnit, FConsMntIFs)", false);
        UpdateAvailableConsoles(false);
        profile.AddCheckpoint(L"UpdateAvailableConsoles(false)", false);
        if (OnEditStop) {
          Record(uet_ChangeConsoleType, uer_Success);
          OnEditStop(this);
          profile.AddCheckpoint(L"OnEditStop(this)", false);
        }
        if (updateViews) UpdateViews();
      } else {
        UpdateMountInterfaces(FConsoleUnit, FConsMntIFs);
      }
    }
    FChangingType = false;
  }
  if (undo) undo->EndEdit(L"Change console type.");
  return set;
}

bool TQRBConsoleEditCtrlr::SwitchConsolePartType(Hwinfo_ns::IHWPartInfo* newPart) {
  std::deque<std::wstring> checkpoints;
  Qrbinfo_ns::TFunctionProf profile(L"TQRBConsoleEditCtrlr::SwitchConsolePartType", this, 0, true);
  TConsoleCriterionList criteria;
  BuildCriterionList(FConsoleUnit, newPart, criteria, FConsMntIFs);
  profile.AddCheckpoint(L"BuildCriterionList(FConsoleUnit, newPart, criteria, FConsMntIFs)", false);
  auto& log = Qrbinfo_ns::InfoFormatter();
  bool found = false;
  const bool dummy = FConsoleUnit && static_cast<std::int32_t>(FConsoleUnit->GetTypeID()) == FSPDummy;
  if (FACTSEnabled && (!newPart || !dummy)) {
    found = FilterInterchangeTypes(FConsoleUnit, criteria, InterchangeTypes, GetItemStatusMask(), true,
                                   FCancelSource, FPrefilter);
    profile.AddCheckpoint(
        L"FilterInterchangeTypes(FConsoleUnit, criteria, InterchangeTypes, FItemStatusFilter, true, FCancelSource, FPrefilter)",
        false);
    log.PrintMessage(kCecCritLog,
                     L"CEC::SwitchConsolePartType - FilterInterchangeTypes(auto ON) done count = %u, crit-size = %u, "
                     L"prefilter-size = %u",
                     InterchangeTypes.Count(), static_cast<std::uint32_t>(criteria.size()), FAutoPrefilter.Count());
  } else {
    found = FilterInterchangeTypes(FConsoleUnit, criteria, InterchangeTypes, GetItemStatusMask(), false,
                                   FCancelSource, FPrefilter);
    profile.AddCheckpoint(
        L"FilterInterchangeTypes(FConsoleUnit, criteria, InterchangeTypes, FItemStatusFilter, false, FCancelSource, FPrefilter)",
        false);
    log.PrintMessage(kCecCritLog,
                     L"CEC::SwitchConsolePartType - FilterInterchangeTypes(auto OFF) done count = %u, crit-size = %u, "
                     L"prefilter-size = %u",
                     InterchangeTypes.Count(), static_cast<std::uint32_t>(criteria.size()), FPrefilter.Count());
  }
  if (!found) return false;
  const Bo_ns::TListObject type = SelectInterchangeType(false);
  profile.AddCheckpoint(L"SelectInterchangeType(false)", false);
  if (type.GetValue() == 0) return found;
  const bool set = SetConsoleType(type, true);
  profile.AddCheckpoint(L"SetConsoleType(type, true)", false);
  return set;
}

bool TQRBConsoleEditCtrlr::SwitchConsoleGroupType() {
  if (!FConsoleUnit) return false;
  TConsoleCriterionList criteria;
  BuildCriterionList(FConsoleUnit, nullptr, criteria, FConsMntIFs);
  const bool found = FilterInterchangeTypes(FConsoleUnit, criteria, InterchangeTypes, GetItemStatusMask(), false,
                                            FCancelSource, FPrefilter);
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kCecCritLog,
      L"CEC::SwitchConsoleGroupType - FilterInterchangeTypes done count = %u, crit-size = %u, prefilter-size = %u",
      InterchangeTypes.Count(), static_cast<std::uint32_t>(criteria.size()), FPrefilter.Count());
  if (found) {
    bool modules = false;
    for (const TConsoleCriterion& criterion : criteria)
      if (criterion.Type == cctHasPortType || criterion.Type == cctHasPortIDType) modules = true;
    const Bo_ns::TListObject type = SelectInterchangeType(!modules);
    if (type.GetValue() != 0) SetConsoleType(type, true);
  }
  return found;
}

bool TQRBConsoleEditCtrlr::SetPrefilter(const std::wstring& groupKey, bool noSwitch) {
  if (groupKey == FPrefilterName) return false;
  FPrefilterName = groupKey;
  Hwinfo_ns::IHWInfoDB* db = CecCritDB(FConsoleUnit);
  ApplyPrefilterTreeRoot();
  FPrefilter.Clear();
  if (FACTSEnabled && groupKey != kCecCritNoGroup) {
    for (std::uint32_t i = 0; i < FAutoPrefilter.Count(); ++i) FPrefilter.Add(FAutoPrefilter.GetItemConst(i));
  } else if (db) {
    db->ListKeyTerms(groupKey, FPrefilter, nullptr);
  }
  if (!noSwitch && SwitchConsoleGroupType()) UpdateAvailableConsoles(false);
  return true;
}

bool TQRBConsoleEditCtrlr::ApplyPrefilterTreeRoot() {
  TQRBPartsBrowseViewInterf* view = GetPartsBrowseView();
  Hwinfo_ns::IHWInfoDB* db = CecCritDB(FConsoleUnit);
  if (!view || !db) return false;
  const std::size_t dot = FPrefilterName.rfind(L'.');
  const std::wstring suffix = dot == std::wstring::npos ? FPrefilterName : FPrefilterName.substr(dot + 1);
  Bo_ns::TObjectsList roots(this, L"COEC_STPRFTR_HWTRRT");
  db->ListKeyTerms(L"HWTREE_ROOT_" + suffix, roots, nullptr);
  FNeedsPartsUpdate = true;
  if (roots.Count() == 0) return false;
  view->SetTreeRoot(roots.GetItemConst(0).GetCaption());
  return true;
}

}  // namespace Qrbconsoleeditctrlr_ns
