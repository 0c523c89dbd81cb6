// The unit as the fitter and the checks see it: its channel balance and weight, the logic IDs
// of its 48 V power, and the findings of its part's function blocks.
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Parts/FunctionBlockChecker.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

std::uint32_t SubtreeCount(IBlockObject* object) {
  std::uint32_t count = 0;
  TBoPtrQueue* children = object ? object->GetChildList() : nullptr;
  if (!children) return 0;
  for (IBlockObject* child : *children) {
    if (!child) continue;
    if (auto* model = dynamic_cast<TMPObject*>(child)) count += model->GetSubtreeWeight();
    else count += SubtreeCount(child);
  }
  return count;
}

}  // namespace

// ---- fitter answers

std::int32_t TIOUnit::GetChannelBalance(std::uint32_t direction) {
  if (typeID_ == 403 || typeID_ == 404) return direction == 0 ? 32 : 0;
  return -AudioBuilder().CountProvidedAudioIDs(this, direction);
}

std::uint32_t TIOUnit::GetSubtreeWeight() {
  if (childId_ != 0) return 0;
  return 1 + SubtreeCount(this);
}

bool TIOUnit::Get48VLogicIDs(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  IBaseDevice* device = GetDevice();
  if (!device || device->UpdateHWFitting(false) != FITSTATE_FITTED) return false;
  Hwinfo_ns::IHWFitter* fitter = device->GetCurrentFitter();
  if (!fitter) return false;
  const std::wstring name = L"RESOURCE.POWER48V";
  b = fitter->GetLogicID(GetID(), name, Hwinfo_ns::HWFIT_LOGIC_48V_STATE);
  TObjectsList cloud;
  device->GetResourceCloud(GetID(), &cloud, name, false);
  bool haveA = false;
  bool haveC = false;
  for (std::uint32_t i = 0; i < cloud.Count() && !(haveA && haveC); ++i) {
    const auto unit = static_cast<std::uint32_t>(cloud.GetItem(i).GetValue());
    if (!haveC && fitter->Test48VFirst(unit, name)) {
      c = fitter->GetLogicID(unit, name, Hwinfo_ns::HWFIT_LOGIC_48V_SUPPLY);
      haveC = true;
    }
    if (!haveA && fitter->Test48VSecond(unit, name)) {
      a = fitter->GetLogicID(unit, name, Hwinfo_ns::HWFIT_LOGIC_48V_SWITCH);
      haveA = true;
    }
  }
  return haveA && haveC;
}

// ---- checks

std::vector<Hwinfo_ns::TFunctionBlockFinding> TIOUnit::RunFunctionBlockChecks(std::int32_t a,
                                                                              std::int32_t b,
                                                                              std::int32_t c) {
  std::vector<Hwinfo_ns::TFunctionBlockFinding> findings;
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  if (HasReservedID() || !part) return findings;
  Hwinfo_ns::IFunctionBlockChecker& checker = Hwinfo_ns::FunctionBlockCheckerOf(GetHWInfoDB());
  const std::wstring name = GetName();
  for (std::uint32_t bit = 0; bit < 32; ++bit) {
    if ((modeBits_ & (1u << bit)) == 0) continue;
    for (Hwinfo_ns::TFunctionBlockFinding& finding :
         checker.RunFunctionBlockChecks(part, bit, a, b, c)) {
      finding.text = Platform::FormatW(finding.text.c_str(), name.c_str());
      findings.push_back(std::move(finding));
    }
  }
  return findings;
}

void TIOUnit::ReportFunctionBlockChecks(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::vector<Hwinfo_ns::TFunctionBlockFinding> findings = RunFunctionBlockChecks(a, b, c);
  if (findings.empty()) return;
  IMPProject* project = GetProject();
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  if (!extra) return;
  for (const Hwinfo_ns::TFunctionBlockFinding& finding : findings)
    extra->AddResultInfo(finding.level, finding.kind, finding.text);
}

std::uint32_t TIOUnit::ListFunctionBlockChecks(std::int32_t a, std::int32_t b, std::int32_t c,
                                               TObjectsList* list) {
  const std::vector<Hwinfo_ns::TFunctionBlockFinding> findings = RunFunctionBlockChecks(a, b, c);
  if (list)
    for (const Hwinfo_ns::TFunctionBlockFinding& finding : findings)
      list->Add(TListObject(static_cast<std::int32_t>(GetID()), finding.text, finding.value));
  return static_cast<std::uint32_t>(findings.size());
}

}  // namespace Mpd_ns
