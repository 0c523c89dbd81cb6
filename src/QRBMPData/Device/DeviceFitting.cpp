/*
 * Runs the hardware fitting of a device: it hands the units and their port connections to a fitter
 * of the hardware database, keeps the outcome as a state and answers later questions, such as
 * messages and resource clouds, from that fitter. A run starts only from FITSTATE_NONE, so a
 * finished one must be reset before it can be repeated. While updates are suspended, requests are
 * only counted, and the end of the last suspension asks for one fitting. The fitter is kept by ID
 * and looked up under fitterLock_. The TBaseDevice methods at the end forward to the object in
 * fitting_.
 */
#include "QRBMPData/Device/DeviceFitting.h"

#include <exception>
#include <stdexcept>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ItemID.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ItemRegister.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitNetwork.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

Qrbinfo_ns::TQRBInfoFormatter& FittingLog() { return Qrbinfo_ns::InfoFormatter(); }

const char* FitterLockSite() { return "TBaseDevice::CurrentFitter"; }

constexpr std::uint32_t kMasterUnit = 1;
constexpr std::uint32_t kNoShortestPath = 255;
// Deeper than any real sub-unit tree: a broken file's loop of sub-units stops here.
constexpr std::uint32_t kMaxCloudDepth = 64;

// IsBlockObject is asked before the cast, because dynamic_cast already reads the object and needs
// a live one. Callers get null for an empty place, a dead object or another class, and skip it.
TIOUnit* LiveUnitAt(TMPObjectVec& units, std::uint32_t index) {
  IBlockObject* object = units.GetByIndex(index);
  return object && IBlockObject::IsBlockObject(object, "TBaseDevice::DoUpdateHWFitting")
             ? dynamic_cast<TIOUnit*>(object)
             : nullptr;
}

// Returns 0 when there is no fitter or no block object behind it; RunFitting relies on 0 meaning
// that there is nothing to release.
std::uint32_t FitterIDOf(Hwinfo_ns::IHWFitter* fitter) {
  Hwinfo_ns::IHWInfo* info = fitter ? fitter->GetInfo() : nullptr;
  IBlockObject* block = info ? info->GetBlockObject() : nullptr;
  return block ? block->GetID() : 0;
}

bool CarriesValue(const Hwinfo_ns::TConstValue& value) {
  return value.State == Hwinfo_ns::CONST_STATE_SET ||
         value.State == Hwinfo_ns::CONST_STATE_RESOLVED;
}
bool IsEmpty(const Hwinfo_ns::TConstValue& value) {
  return value.State == Hwinfo_ns::CONST_STATE_EMPTY;
}
// Both parts must match: the undefined value in another state does not count as the mark.
bool IsUndefinedMark(const Hwinfo_ns::TConstValue& value) {
  return value.Value == Hwinfo_ns::HWI_UNDEFINED && value.State == 3;
}

// The IDs were stored as signed values and are cast back here, so large unsigned IDs still compare
// equal.
bool CloudHolds(const TObjectsList& cloud, std::uint32_t unitID) {
  for (std::uint32_t i = 0; i < cloud.Count(); ++i)
    if (static_cast<std::uint32_t>(cloud.GetItemConst(i).GetValue()) == unitID) return true;
  return false;
}

}  // namespace

TDeviceFitting::TDeviceFitting(TBaseDevice& device) : device_(device) {}

TDeviceFitting::~TDeviceFitting() = default;

// ---- state and suspension

void TDeviceFitting::ResetFittingState() {
  // A run in progress keeps its state, so a reset from inside a notification before the fit cannot
  // open the way for a second, nested run.
  if (state_ == FITSTATE_FAILED || state_ == FITSTATE_FITTED) state_ = FITSTATE_NONE;
}

std::int32_t TDeviceFitting::BeginFittingUpdate() { return ++suspension_; }

std::int32_t TDeviceFitting::EndFittingUpdate() {
  // An end without a matching begin is ignored, so the counter never drops below zero.
  if (suspension_ == 0) return 0;
  // Suspensions nest: after two begins and three deferred requests, the first end returns 1 and
  // does nothing more, and the second reaches 0 and asks for a single fitting.
  if (--suspension_ == 0 && pending_ != 0) device_.UpdateHWFitting(false);
  return suspension_;
}

// The handler hears of the phase first, then the live units in list order. After a failed run the
// fitter may be null, so a handler must be ready for that.
void TDeviceFitting::NotifyFitting(Hwinfo_ns::IHWFitter* fitter, std::int32_t phase,
                                   std::int32_t state) {
  if (handler_) handler_(handlerObject_, fitter, phase, state);
  TMPObjectVec& units = *device_.GetIOUnits();
  for (std::uint32_t i = 0; i < units.Size(); ++i)
    if (TIOUnit* unit = LiveUnitAt(units, i)) unit->ApplyConcentratorRule(phase, state);
}

bool TDeviceFitting::SetFittingHandler(TFittingHandler handler, void* object) {
  // False tells the caller that the same handler and object were already set.
  if (handler == handler_ && object == handlerObject_) return false;
  handler_ = handler;
  handlerObject_ = object;
  return true;
}

// ---- the fitting run

std::int32_t TDeviceFitting::RunFitting(bool flag) {
  if (suspension_ != 0) {
    ++pending_;
    return FITSTATE_DEFERRED;
  }
  // A finished result is returned again without work, and a request made from a notification
  // during the run gets FITSTATE_RUNNING back instead of starting another.
  if (state_ != FITSTATE_NONE) return state_;
  state_ = FITSTATE_RUNNING;
  TMPObjectVec& ioUnits = *device_.GetIOUnits();
  Hwinfo_ns::IHWInfoDB* database = device_.GetHWInfoDB();
  Hwinfo_ns::IHWFitter* fitter = nullptr;
  std::uint32_t fitterID = 0;
  bool switched = false;
  try {
    fitter = database ? database->CreateFitter(L"HWFtr_" + device_.GetName()) : nullptr;
    // Thrown so that a missing fitter takes the same way out as any other failure: logged, state
    // set to failed, listeners told.
    if (!fitter) throw std::runtime_error("the hardware database made no fitter");
    // Kept apart from the pointer, because the clean-up after an exception releases the fitter by
    // this number.
    fitterID = FitterIDOf(fitter);
    NotifyFitting(fitter, FITPHASE_BEFORE, state_);
    // Remembered before the reference moves to the new fitter; afterwards the old one could no
    // longer be found through it.
    const std::uint32_t previousID = CurrentFitterID();
    TObjectsList ignored;
    database->ListKeyTerms(L"IGNORE_RESOURCES", ignored, nullptr);
    fitter->SetIgnoredResources(ignored);
    {
      // The unit list stays locked over both walks, so parts and connections come from the same
      // set of units. The block ends before DoFit, which runs without this lock.
      Qrbutil_ns::TBAutoLock unitsLock(ioUnits.GetLockObject(), false,
                                       QRB_LOCK_SITE("TBaseDevice::DoUpdateHWFitting"));
      // Each unit's distance from the core unit over the controller connections.
      TUnitNeighbors neighbors;
      // Restricts the neighbour search to connections of this one resource; other links do not
      // shorten a distance.
      const std::set<std::uint32_t> controllerConnect{
          Hwinfo_ns::HWTextCRC(L"RESOURCE.CONTROLLER_CONNECT")};
      TIOUnitNwCalc::GetUnitNeighbors(&device_, neighbors, &controllerConnect);
      TUnitDistances distances;
      TIOUnitNwCalc::SearchDistances(kMasterUnit, neighbors, distances);
      // The fitter asks each part for the unit that holds it; no sub-unit list changes here.
      const THWConfigUnitIndex holders(&static_cast<IBOBaseVector&>(ioUnits));
      for (std::uint32_t i = 0; i < ioUnits.Size(); ++i) {
        TIOUnit* unit = LiveUnitAt(ioUnits, i);
        if (!unit || unit->HasReservedID()) continue;
        std::uint32_t count = 0;
        if (unit->GetID() != kMasterUnit) {
          count = TIOUnitNwCalc::ShortestPathOf(kMasterUnit, unit->GetID(), distances);
          // A unit that cannot be reached gets 0 rather than 255, the same count as the master
          // unit itself.
          if (count == kNoShortestPath) count = 0;
        }
        // The count is set on the unit before the unit is handed to the fitter as a part.
        unit->SetFittingData(count);
        fitter->AddPart(unit);
      }
      // Every connection from both of its ends; the fitter keeps one of each.
      const TUnitsByID byID(static_cast<IBOBaseVector&>(ioUnits));
      for (std::uint32_t i = 0; i < ioUnits.Size(); ++i) {
        TIOUnit* unit = LiveUnitAt(ioUnits, i);
        if (!unit || unit->HasReservedID()) continue;
        auto* connects = dynamic_cast<TMPObjectVec*>(unit->GetConnections());
        if (!connects) continue;
        Qrbutil_ns::TBAutoLock connectsLock(connects->GetLockObject(), false,
                                            QRB_LOCK_SITE("TBaseDevice::DoUpdateHWFitting"));
        for (std::uint32_t j = 0; j < connects->Size(); ++j) {
          auto* connect = dynamic_cast<TIOUnitPortConnect*>(connects->GetByIndex(j));
          if (!connect) continue;
          const TUnitItemIdent remote = connect->GetRemoteIdent();
          TIOUnit* peer = byID.Find(remote.unit);
          // A connection to a unit that is gone, or to a default unit, is not the fitter's.
          if (!peer || peer->HasReservedID()) continue;
          // A cable from unit 1 port 3 to unit 5 port 2 is added as 1, 3, 5, 2 and, when unit 5 is
          // walked, as 5, 2, 1, 3.
          fitter->AddConnection({unit, connect->GetID(), peer, remote.port});
        }
      }
    }
    // A fit that merely fails does not throw: its fitter still becomes the current one below, so
    // its messages can be read.
    state_ = fitter->DoFit(flag) == FITSTATE_FITTED ? FITSTATE_FITTED : FITSTATE_FAILED;
    SetCurrentFitterID(fitterID);
    // From here on the device points at the new fitter, so an exception in a later step must not
    // release it.
    switched = true;
    // The old fitter goes only after the reference has left it, and not when both numbers are
    // equal, since that would release the fitter now in use.
    if (previousID != 0 && previousID != fitterID) database->ReleaseFitter(previousID);
    NotifyFitting(fitter, FITPHASE_AFTER, state_);
    pending_ = 0;
    return state_;
  } catch (const std::exception& error) {
    FittingLog().PrintMessage(0x2003, L"TBaseDevice::DoUpdateHWFitting - %s: %s", device_.GetName().c_str(),
                              Platform::FromUtf8(error.what()).c_str());
  } catch (...) {
    FittingLog().PrintMessage(0x2003, L"TBaseDevice::DoUpdateHWFitting - %s: fitting failed",
                              device_.GetName().c_str());
  }
  // A failed run leaves only its state: the new fitter goes unless the device points at it,
  // and the units hear of the end as after any fitting.
  state_ = FITSTATE_FAILED;
  if (fitter && !switched && database && fitterID != 0) {
    database->ReleaseFitter(fitterID);
    // Cleared so that the notification below does not pass on a fitter that has just been
    // released.
    fitter = nullptr;
  }
  try {
    // If the exception came from the notification after the fit, listeners hear that phase a
    // second time, now as failed. The inner try keeps a handler that throws again from leaving the
    // run.
    NotifyFitting(fitter, FITPHASE_AFTER, FITSTATE_FAILED);
  } catch (...) {
    FittingLog().PrintMessage(0x2003, L"TBaseDevice::DoUpdateHWFitting - %s: notification failed",
                              device_.GetName().c_str());
  }
  pending_ = 0;
  return FITSTATE_FAILED;
}

// With a null list the messages go into a local one, so they are still passed to OPM_AddInfo. A
// given list is cleared first and stays empty when there is no fitter.
void TDeviceFitting::GetHWFittingMessages(TObjectsList* list) {
  TObjectsList local;
  TObjectsList& messages = list ? *list : local;
  messages.Clear();
  Hwinfo_ns::IHWFitter* fitter = GetCurrentFitter();
  if (!fitter) return;
  fitter->GetMessages(messages);
  for (std::uint32_t i = 0; i < messages.Count(); ++i)
    Qrbinfo_ns::OPM_AddInfo(messages.GetItemConst(i).GetCaption());
}

// ---- the current-fitter reference

std::uint32_t TDeviceFitting::CurrentFitterID() { return FitterIDOf(ResolveCurrentFitter()); }

Hwinfo_ns::IHWFitter* TDeviceFitting::ResolveCurrentFitter() {
  Qrbutil_ns::TBAutoLock lock(fitterLock_, false, FitterLockSite());
  Hwinfo_ns::IHWInfoDB* database = device_.GetHWInfoDB();
  Bo_ns::TItemRegister* reg = database ? database->GetItemRegister() : nullptr;
  if (!currentFitter_ || !reg) return nullptr;
  // The fitters enter the database's register; the reference is looked up there rather than
  // linked into it, so that a device may outlive the database it once asked.
  const std::uint32_t id = currentFitter_->GetID();
  Bo_ns::IItemIDProvider* item = reg->FindProvider(currentFitter_->GetSchema(), nullptr, &id);
  Bo_ns::IBlockObject* owner = item ? item->GetOwner() : nullptr;
  return Qrbutil_ns::InterfaceCast<Hwinfo_ns::IHWFitter>(owner);
}

// The reference object is built on first use from the broker's type definition; later calls only
// change its number. Without the definition nothing is stored.
void TDeviceFitting::SetCurrentFitterID(std::uint32_t fitterID) {
  Qrbutil_ns::TBAutoLock lock(fitterLock_, true, FitterLockSite());
  if (!currentFitter_) {
    Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
    auto* definition =
        broker ? dynamic_cast<Bo_ns::IQRBItemIDDef*>(broker->FindTypeDef(L"HWI_HWFITTER"))
               : nullptr;
    if (!definition) return;
    currentFitter_ = std::make_unique<Bo_ns::TItemID>(nullptr, nullptr, 0, definition, true);
  }
  currentFitter_->SetID(fitterID, false);
}

Hwinfo_ns::IHWFitter* TDeviceFitting::GetCurrentFitter() {
  {
    // This lock sits in its own block so that it is released before the second one, taken for
    // changing the reference, is requested. The calls inside take fitterLock_ again on the same
    // thread, so the lock must allow that.
    Qrbutil_ns::TBAutoLock lock(fitterLock_, false, FitterLockSite());
    if (Hwinfo_ns::IHWFitter* fitter = ResolveCurrentFitter()) return fitter;
  }
  Qrbutil_ns::TBAutoLock lock(fitterLock_, true, FitterLockSite());
  // Another caller may have made the fitter between the two locks.
  if (Hwinfo_ns::IHWFitter* fitter = ResolveCurrentFitter()) return fitter;
  Hwinfo_ns::IHWInfoDB* database = device_.GetHWInfoDB();
  Hwinfo_ns::IHWFitter* fitter =
      database ? database->CreateFitter(L"HWFtr_" + device_.GetName()) : nullptr;
  Hwinfo_ns::IHWInfo* info = fitter ? fitter->GetInfo() : nullptr;
  Bo_ns::IBlockObject* block = info ? info->GetBlockObject() : nullptr;
  // Without a block object there is no ID to store; the fitter is returned but not remembered.
  if (!block) return fitter;
  SetCurrentFitterID(block->GetID());
  return fitter;
}

void TDeviceFitting::DelFitter() {
  Qrbutil_ns::TBAutoLock lock(fitterLock_, true, FitterLockSite());
  Hwinfo_ns::IHWFitter* fitter = ResolveCurrentFitter();
  Hwinfo_ns::IHWInfo* info = fitter ? fitter->GetInfo() : nullptr;
  Bo_ns::IBlockObject* block = info ? info->GetBlockObject() : nullptr;
  // When nothing resolves there is nothing to release, and the reference keeps its number.
  if (!block) return;
  if (Hwinfo_ns::IHWInfoDB* database = device_.GetHWInfoDB())
    database->ReleaseFitter(block->GetID());
  // The reference lets go of the number too: a later fitter of another device may take it.
  SetCurrentFitterID(0);
}

// ---- resource clouds

std::uint32_t TDeviceFitting::GetResourceCloud(std::uint32_t unitID, TObjectsList* cloud,
                                               const std::wstring& resource,
                                               bool withoutFitting) {
  // The given list is not cleared: units already in it count as visited and are included in the
  // returned number. If the fitting is required and does not succeed, the result is 0 and the list
  // is untouched.
  if (!cloud) return 0;
  const std::wstring name = Platform::ToUpper(resource);
  if (!withoutFitting && device_.UpdateHWFitting(false) != FITSTATE_FITTED) return 0;
  return CollectResourceCloud(unitID, *cloud, name, 0);
}

// Walks depth first from the unit over its connections and sub-units, with the cloud itself as the
// record of visited units. In a ring of units 1, 2 and 3 the walk adds each once and stops when
// the link from 3 leads back to 1.
std::uint32_t TDeviceFitting::CollectResourceCloud(std::uint32_t unitID, TObjectsList& cloud,
                                                   const std::wstring& name, std::uint32_t depth) {
  if (depth > kMaxCloudDepth || CloudHolds(cloud, unitID)) return 0;
  auto* unit = dynamic_cast<TIOUnit*>(
      static_cast<IBOBaseVector&>(*device_.GetIOUnits()).GetByID(unitID));
  Hwinfo_ns::IHWFitter* fitter = unit ? GetCurrentFitter() : nullptr;
  // The unit itself must carry a set or resolved value; otherwise it is not added and nothing
  // behind it is reached through it.
  if (!fitter || !CarriesValue(fitter->GetPartResource(unitID, name, 0))) return 0;
  // Added before its links are followed, since two connected units would otherwise call each other
  // until the depth limit.
  cloud.Add(TListObject(static_cast<std::int32_t>(unitID), unit->GetName()));
  // The connections are read first and followed after: the list is not held while other units
  // are visited.
  std::vector<std::pair<std::uint32_t, TUnitItemIdent>> links;
  {
    auto* connects = dynamic_cast<TMPObjectVec*>(unit->GetConnections());
    Qrbutil_ns::TBAutoLock lock(connects ? connects->GetLockObject() : nullptr, false,
                                QRB_LOCK_SITE("TBaseDevice::GetResourceCloud"));
    for (std::uint32_t i = 0; connects && i < connects->Size(); ++i)
      if (auto* connect = dynamic_cast<TIOUnitPortConnect*>(connects->GetByIndex(i)))
        links.emplace_back(connect->GetID(), connect->GetRemoteIdent());
  }
  for (const auto& [port, remote] : links) {
    const Hwinfo_ns::TConstValue local = fitter->GetPortResource(unitID, port, name);
    const Hwinfo_ns::TConstValue far = fitter->GetPortResource(remote.unit, remote.port, name);
    // Either end can break the link: an empty value or the undefined mark on one port is enough.
    // Other states pass, a looser test than the one for the unit itself.
    if (IsEmpty(local) || IsEmpty(far) || IsUndefinedMark(local) || IsUndefinedMark(far)) continue;
    CollectResourceCloud(remote.unit, cloud, name, depth + 1);
  }
  std::vector<std::uint32_t> subUnits;
  for (std::uint32_t i = 0; i < unit->GetSubUnitList().Size(); ++i)
    subUnits.push_back(unit->GetSubUnitList().GetValueAt(i));
  // Sub-units need no port check; each is still tested for its own value at the start of its call.
  // The results of the nested calls are ignored, because the shared list holds the outcome.
  for (std::uint32_t id : subUnits) CollectResourceCloud(id, cloud, name, depth + 1);
  // Only the outermost call logs, once the whole cloud is known.
  if (depth == 0) {
    std::wstring members;
    for (std::uint32_t i = 0; i < cloud.Count(); ++i) {
      if (i != 0) members += L", ";
      members += cloud.GetItemConst(i).GetCaption();
    }
    FittingLog().PrintMessage(0x2005, L"Resource Cloud: Center= %d, Cloud =%s",
                              static_cast<int>(unitID), members.c_str());
  }
  return cloud.Count();
}


// ---- the device's fitting operations

std::int32_t TBaseDevice::GetFittingState() { return fitting_->GetFittingState(); }

// Returns the device itself so that a further call can be chained to the reset.
IBaseDevice* TBaseDevice::ResetFittingState() {
  fitting_->ResetFittingState();
  return this;
}

bool TBaseDevice::SetFittingHandler(TFittingHandler handler, void* object) {
  return fitting_->SetFittingHandler(handler, object);
}

// Returns the state of the run, an earlier result, or FITSTATE_DEFERRED while updates are
// suspended.
std::int32_t TBaseDevice::DoUpdateHWFitting(bool flag) { return fitting_->RunFitting(flag); }

std::int32_t TBaseDevice::BeginFittingUpdate() { return fitting_->BeginFittingUpdate(); }

std::int32_t TBaseDevice::EndFittingUpdate() { return fitting_->EndFittingUpdate(); }

void TBaseDevice::GetHWFittingMessages(TObjectsList* list) { fitting_->GetHWFittingMessages(list); }

void TBaseDevice::NotifyFitting(Hwinfo_ns::IHWFitter* fitter, std::int32_t phase,
                                std::int32_t state) {
  fitting_->NotifyFitting(fitter, phase, state);
}

std::uint32_t TBaseDevice::GetResourceCloud(std::uint32_t unitID, TObjectsList* cloud,
                                            const std::wstring& resource, bool withoutFitting) {
  return fitting_->GetResourceCloud(unitID, cloud, resource, withoutFitting);
}

// May create a fitter when none resolves, unlike ResolveCurrentFitter, which only looks it up.
Hwinfo_ns::IHWFitter* TBaseDevice::GetCurrentFitter() { return fitting_->GetCurrentFitter(); }

Hwinfo_ns::IHWFitter* TBaseDevice::ResolveCurrentFitter() {
  return fitting_->ResolveCurrentFitter();
}

void TBaseDevice::SetCurrentFitterID(std::uint32_t fitterID) {
  fitting_->SetCurrentFitterID(fitterID);
}

void TBaseDevice::DelFitter() { fitting_->DelFitter(); }

}  // namespace Mpd_ns
