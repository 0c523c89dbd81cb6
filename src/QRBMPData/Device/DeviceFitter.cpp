/*
 * Holds a device's link to its hardware fitter as an item ID and turns it into the fitter object
 * by a lookup in the hardware database's register. A request for the fitter first tries that
 * lookup; if it finds nothing, the database creates a fitter and its ID is stored for the next
 * request. The methods call each other while holding fitterLock_, so one thread must be able to
 * take that lock again.
 */
#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ItemRegister.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/Device.h"

namespace Mpd_ns {

namespace {

const char* FitterLockSite() { return "TBaseDevice::CurrentFitter"; }

}  // namespace

Hwinfo_ns::IHWFitter* TBaseDevice::ResolveCurrentFitter() {
  Qrbutil_ns::TBAutoLock lock(fitterLock_, false, FitterLockSite());
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Bo_ns::TItemRegister* reg = database ? database->GetItemRegister() : nullptr;
  // Null means that no ID was ever set or that there is no register to search; GetCurrentFitter
  // answers both by trying to create a fitter.
  if (!currentFitter_ || !reg) return nullptr;
  // The fitters enter the database's register; the reference is looked up there rather than
  // linked into it, so that a device may outlive the database it once asked.
  const std::uint32_t id = currentFitter_->GetID();
  Bo_ns::IItemIDProvider* item = reg->FindProvider(currentFitter_->GetSchema(), nullptr, &id);
  Bo_ns::IBlockObject* owner = item ? item->GetOwner() : nullptr;
  return owner ? dynamic_cast<Hwinfo_ns::IHWFitter*>(owner) : nullptr;
}

void TBaseDevice::SetCurrentFitterID(std::uint32_t fitterID) {
  Qrbutil_ns::TBAutoLock lock(fitterLock_, true, FitterLockSite());
  if (!currentFitter_) {
    Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
    auto* definition =
        broker ? dynamic_cast<Bo_ns::IQRBItemIDDef*>(broker->FindTypeDef(L"HWI_HWFITTER"))
               : nullptr;
    // Without the type definition no reference can be built, so the ID is dropped and
    // currentFitter_ stays null.
    if (!definition) return;
    currentFitter_ = std::make_unique<Bo_ns::TItemID>(nullptr, nullptr, 0, definition, true);
  }
  currentFitter_->SetID(fitterID, false);
}

Hwinfo_ns::IHWFitter* TBaseDevice::GetCurrentFitter() {
  {
    Qrbutil_ns::TBAutoLock lock(fitterLock_, false, FitterLockSite());
    if (Hwinfo_ns::IHWFitter* fitter = ResolveCurrentFitter()) return fitter;
  }
  Qrbutil_ns::TBAutoLock lock(fitterLock_, true, FitterLockSite());
  // Another caller may have made the fitter between the two locks.
  if (Hwinfo_ns::IHWFitter* fitter = ResolveCurrentFitter()) return fitter;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWFitter* fitter = database ? database->CreateFitter(L"HWFtr_" + GetName()) : nullptr;
  Hwinfo_ns::IHWInfo* info = fitter ? fitter->GetInfo() : nullptr;
  Bo_ns::IBlockObject* block = info ? info->GetBlockObject() : nullptr;
  // A fitter without a block object has no ID to remember, so it is handed out but the reference
  // is left as it was.
  if (!block) return fitter;
  SetCurrentFitterID(block->GetID());
  return fitter;
}

void TBaseDevice::DelFitter() {
  Qrbutil_ns::TBAutoLock lock(fitterLock_, true, FitterLockSite());
  Hwinfo_ns::IHWFitter* fitter = ResolveCurrentFitter();
  Hwinfo_ns::IHWInfo* info = fitter ? fitter->GetInfo() : nullptr;
  Bo_ns::IBlockObject* block = info ? info->GetBlockObject() : nullptr;
  if (!block) return;
  if (Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB()) database->ReleaseFitter(block->GetID());
}

}  // namespace Mpd_ns
