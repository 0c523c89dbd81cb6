#include "Components/QRBMPControls/QRBUnitsLink/UECFilterCompat.h"

#include <algorithm>

#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitslink_ns {

namespace {

std::uint16_t UECFltrUnitID(Mpd_ns::IIOUnit* unit) {
  Bo_ns::IBlockObject* object = unit ? unit->AsMPO()->AsBO() : nullptr;
  return object ? static_cast<std::uint16_t>(object->GetID()) : 0;
}

std::uint32_t UECFltrDeviceID(Mpd_ns::IIOUnit* unit) {
  Hwinfo_ns::IUnitPortManager* ports = unit ? unit->AsUnitPortManager() : nullptr;
  return ports ? static_cast<std::uint32_t>(ports->GetDeviceNumber()) : 0;
}

}  // namespace

TUECFilterCompat::TUECFilterCompat(TQRBUnitEditController* owner)
    : TUECAsyncTaskBase(owner, L"AT_UEC_FCP") {}

bool TUECFilterCompat::IsStopped() { return canceled_.load() || TQRBAsyncTaskBase::IsStopped(); }

void TUECFilterCompat::DoBeginTask() {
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
    view->SetCompatibleParts(result_);
    candidates_ = view->GetListedParts();
  }
}

void TUECFilterCompat::TaskRunLoop() {
  Qrbinfo_ns::TFunctionProf profile(L"TUECFilterCompat::TaskRunLoop", this, 0, true);
  auto& log = Qrbinfo_ns::InfoFormatter();
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  if (IsStopped()) {
    log.PrintMessage(0x404, L"%s", L"UECFltrCmpt::Loop canceled before start.");
  } else {
    for (const TPartIDModeID& candidate : candidates_) {
      if (std::find(result_.begin(), result_.end(), candidate) != result_.end()) continue;
      if (FFilterIOUnit) {
        bool passes = true;
        if (db) {
          const Hwinfo_ns::TConstValue status =
              db->GetPartConst(candidate.PartTypeID, candidate.ModeID, L"RESOURCE.ITEMSTATUS");
          if (status.HasValue())
            passes = (FItemStatusFilter & (1u << (static_cast<std::uint32_t>(status.Value) % 32u))) != 0;
        }
        if (passes && device_) {
          const std::wstring call = Platform::FormatW(
              L"Connectable(Unit(%hu), Part(%u), \"\", 0)", UECFltrUnitID(FFilterIOUnit), candidate.PartTypeID);
          profile.AddCheckpoint(call.c_str(), false);
          if (device_->IsConnectable(FFilterIOUnit, candidate.PartTypeID, std::wstring(), nullptr))
            result_.push_back(candidate);
        }
      } else {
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

}  // namespace Unitslink_ns
