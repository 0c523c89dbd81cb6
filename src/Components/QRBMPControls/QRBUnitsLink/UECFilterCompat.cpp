/*
 * Works out which listed parts suit the selected unit, and which modes that unit's part may switch
 * to. The part filter passes its data through candidates_ and result_: the begin step copies the
 * controller's state, the loop tests candidates against the hardware database and the device, and
 * the end step gives the result to the view. The loop works on the copied pointers, so the device
 * and unit must stay alive until the run has ended. Mode switching is a separate controller method
 * that runs at once in the caller: it first removes modes, then marks some of the remaining ones.
 */
#include "Components/QRBMPControls/QRBUnitsLink/UECFilterCompat.h"

#include <algorithm>
#include <deque>
#include <string>

#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Parts/HWSignal.h"
#include "HWDB/XMLParser/Store/HWQChannels.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitslink_ns {

namespace {

// Returns 0 for no unit as well as for a unit without a block object. The ID is cut to 16 bits,
// which matches the %hu fields it is printed with.
std::uint16_t UECFltrUnitID(Mpd_ns::IIOUnit* unit) {
  Bo_ns::IBlockObject* object = unit ? unit->AsMPO()->AsBO() : nullptr;
  return object ? static_cast<std::uint16_t>(object->GetID()) : 0;
}

std::uint32_t UECFltrDeviceID(Mpd_ns::IIOUnit* unit) {
  Hwinfo_ns::IUnitPortManager* ports = unit ? unit->AsUnitPortManager() : nullptr;
  return ports ? static_cast<std::uint32_t>(ports->GetDeviceNumber()) : 0;
}

}  // namespace

// An executor other than the lent one is ignored, so this lender cannot take the task away from an
// executor it never handed out.
void TUECExecutorLender::ReleaseExecutor(IQRBAsyncExec* executor) {
  if (!executor || executor != executor_) return;
  // Waits for a run under way, then forgets the task, which may go next.
  executor->Cancel();
  executor->SetTask(nullptr);
}

TUECFilterCompat::TUECFilterCompat(TQRBUnitEditController* owner)
    : TUECAsyncTaskBase(owner, L"AT_UEC_FCP") {}

// Either source ends a run: the task's own mark, set by CancelRun, or the state that the base
// class keeps. The mark is atomic because it can be set on one thread while the loop reads it on
// another.
bool TUECFilterCompat::IsStopped() { return canceled_.load() || TQRBAsyncTaskBase::IsStopped(); }

void TUECFilterCompat::DoBeginTask() {
  // A mark left by an earlier cancel must go here, or the loop would end before its first
  // candidate.
  canceled_.store(false);
  result_.clear();
  if (!owner_) {
    candidates_.clear();
    FFilterIOUnit = nullptr;
    device_ = nullptr;
    return;
  }
  FFilterIOUnit = owner_->GetSelectedUnit();
  device_ = FFilterIOUnit ? owner_->GetDevice() : nullptr;
  FItemStatusFilter = owner_->GetItemStatusMask();
  // With a view its listed parts are the candidates; a synchronous run without view keeps the
  // candidates it was given.
  if (TQRBPartsBrowseViewInterf* view = owner_->GetPartsBrowseView()) {
    // result_ has just been emptied, so the view drops the parts of the previous run before the
    // new ones are known.
    view->SetCompatibleParts(result_);
    candidates_ = view->GetListedParts();
  }
}

void TUECFilterCompat::TaskRunLoop() {
  // The profile keeps its checkpoints' names as pointers until it reports: they live here,
  // beyond it.
  std::deque<std::wstring> checkpoints;
  Qrbinfo_ns::TFunctionProf profile(L"TUECFilterCompat::TaskRunLoop", this, 0, true);
  auto& log = Qrbinfo_ns::InfoFormatter();
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  if (IsStopped()) {
    log.PrintMessage(0x404, L"%s", L"UECFltrCmpt::Loop canceled before start.");
  } else {
    for (const TPartIDModeID& candidate : candidates_) {
      // A candidate listed twice is kept once. One that failed before is not in result_, so its
      // repeat is tested again.
      if (std::find(result_.begin(), result_.end(), candidate) != result_.end()) continue;
      if (FFilterIOUnit) {
        bool passes = true;
        if (db) {
          const Hwinfo_ns::TConstValue status =
              db->GetPartConst(candidate.PartTypeID, candidate.ModeID, L"RESOURCE.ITEMSTATUS");
          // The status picks one bit of the mask: status 3 needs bit 3 (value 8), and status 35
          // wraps to the same bit. A part without a status, or a run without a database, passes
          // this test; with a mask of 0 every part that has a status fails.
          if (status.HasValue())
            passes = (FItemStatusFilter & (1u << (static_cast<std::uint32_t>(status.Value) % 32u))) != 0;
        }
        if (passes && device_) {
          // Adding at the end of a deque leaves the earlier strings where they are, so the
          // pointers already given to the profile stay valid. A growing vector could move them.
          checkpoints.push_back(Platform::FormatW(L"Connectable(Unit(%hu), Part(%u), \"\", 0)",
                                                  UECFltrUnitID(FFilterIOUnit), candidate.PartTypeID));
          profile.AddCheckpoint(checkpoints.back().c_str(), false);
          if (device_->IsConnectable(FFilterIOUnit, candidate.PartTypeID, std::wstring(), nullptr))
            result_.push_back(candidate);
        }
      } else {
        // With no unit selected it is enough that the constant exists; its value is not looked at.
        // Without a database nothing is kept.
        const Hwinfo_ns::TConstValue mount =
            db ? db->GetPartConst(candidate.PartTypeID, candidate.ModeID, L"RESOURCE.MOUNT")
               : Hwinfo_ns::TConstValue();
        if (mount.HasValue()) {
          result_.push_back(candidate);
          continue;
        }
      }
      if (IsStopped()) {
        log.PrintMessage(0x404, L"%s", L"UECFltrCmpt::Loop canceled.");
        break;
      }
    }
  }
  log.PrintMessage(0x404, L"UECFltrCmpt::Loop device(%u) unit(%hu) part/mode-filter count(%u)",
                   UECFltrDeviceID(FFilterIOUnit), UECFltrUnitID(FFilterIOUnit),
                   static_cast<std::uint32_t>(result_.size()));
}

void TUECFilterCompat::DoEndTask() {
  if (!owner_) return;
  if (TQRBPartsBrowseViewInterf* view = owner_->GetPartsBrowseView()) view->SetCompatibleParts(result_);
}

// ---- switchable modes

namespace {

constexpr std::int32_t kSwpmInvalid = 0x7FFFFFFF;

// Where the unit's channels must reach for the mode switch to keep what uses them: the number
// of the device link it serves, else the place of the audio ID its audio system keeps for it
// among its channels; -1 when neither says.
std::int32_t SwpmRequiredPosition(Mpd_ns::IIOUnit* unit, Mpd_ns::IBaseDevice* device) {
  auto* own = dynamic_cast<Mpd_ns::TIOUnit*>(unit);
  Mpd_ns::IMPProject* project = unit->AsMPO()->GetProject();
  // A device link decides before the audio ID does, and when the unit has links in both roles the
  // one where it is the source is used.
  if (Mpd_ns::TDeviceLinks* links = own ? Mpd_ns::TDeviceLinks::OfProject(project) : nullptr) {
    Mpd_ns::IDeviceLink* asSource = nullptr;
    Mpd_ns::IDeviceLink* asTarget = nullptr;
    if (links->GetLinksOfUnit(own, &asSource, &asTarget))
      return links->GetLinkPortIndex(asSource ? asSource : asTarget);
  }
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  const std::uint32_t audioID = audio ? audio->GetUnitAudioID(UECFltrUnitID(unit)) : 0;
  return audioID != 0 ? unit->FindChannelAudioID(audioID, Mpd_ns::TChannelFilter{}) : -1;
}

}  // namespace

// Fills the list with the modes of the unit's part, then narrows it in two passes. The first
// removes modes whose condition fails; the second applies to listed part types only and marks
// modes with too few channels, leaving them in the list.
std::int32_t TQRBUnitEditController::FilterSwitchableModes(Bo_ns::TObjectsList* modes) {
  Mpd_ns::IIOUnit* unit = GetSelectedUnit();
  if (!modes || !unit) return uer_Success;
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  if (!db || !part) return uer_Success;
  db->ListPartModes(part, *modes);
  Bo_ns::TObjectsList switchable(this, L"SWPM_Parts");
  db->ListKeyTerms(L"DEVICELINK_PARTTYPES_MODESWITCH", switchable, nullptr);
  const std::uint32_t present = unit->GetModeBits();
  auto* context = dynamic_cast<Bo_ns::IQRBClass*>(unit->AsMPO()->AsBO());
  for (auto it = modes->Begin(); it != modes->End();) {
    Hwinfo_ns::IHWInfo* info = it->GetHWInfo<Hwinfo_ns::IHWInfo>();
    Bo_ns::TQRBPropertyManager* mode = info ? info->GetPropertyManager() : nullptr;
    if (!mode) {
      ++it;
      continue;
    }
    const std::uint32_t filter = mode->GetPropertyUInt32(L"BitFilter");
    const std::uint32_t active = mode->GetPropertyUInt32(L"ActiveFctBlockBits");
    const std::wstring condition = mode->GetPropertyValueText(L"Condition", 0, std::wstring());
    // Only the bits under the filter count. With filter 0x0F, active 0x03 and present 0x13 both
    // sides give 0x03, so the mode stays without its condition being evaluated; with present 0x11
    // the sides are 0x03 and 0x01, and the condition decides.
    if ((active & filter) != (present & filter) && !condition.empty()) {
      const std::int32_t value = Hwinfo_ns::TStringParser::Evaluate(context, condition, std::wstring(), 0);
      if (value == 0 || value == kSwpmInvalid) {
        // Erase returns the entry after the removed one, so the loop must not step forward again.
        it = modes->Erase(it);
        continue;
      }
    }
    ++it;
  }
  if (!switchable.ContainsValue(static_cast<std::int32_t>(unit->GetTypeID()))) return uer_Success;
  const std::int32_t required = SwpmRequiredPosition(unit, GetDevice());
  if (required < 0) return uer_Success;
  for (std::uint32_t i = 0; i < modes->Count(); ++i) {
    Hwinfo_ns::IHWInfo* info = modes->GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
    Bo_ns::TQRBPropertyManager* mode = info ? info->GetPropertyManager() : nullptr;
    if (!mode) continue;
    Bo_ns::TObjectsList signals(this, L"PMSW_Sigs");
    db->ListSignals(part, mode->GetPropertyUInt32(L"ActiveFctBlockBits"), signals,
                    Hwinfo_ns::HWQ_DIR_FLAG_SET);
    // The channel test needs exactly one signal; a mode with none or several stays unmarked.
    if (signals.Count() != 1) continue;
    auto* signal = dynamic_cast<Hwinfo_ns::IHWSignal*>(signals.GetItem(0).GetHWInfo<Hwinfo_ns::IHWInfo>());
    Bo_ns::TObjectsList channels(this, L"PMSW_Chs");
    const std::int32_t n = signal ? db->ListSignalChannels(signal, channels, nullptr) : 0;
    // With n channels the highest position reached is 2n - 1. For a required position of 3, two
    // channels reach 3 and the mode stays free, while one channel reaches 1 and the mode is
    // marked.
    if (n < 1 || 2 * n - 1 < required) modes->GetItem(i).SetSubValue(1);
  }
  return uer_Success;
}

}  // namespace Unitslink_ns
