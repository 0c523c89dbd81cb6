/*
 * Carries one configured part through resource fitting. SetConfigPart has to come before Reset,
 * because Reset builds conditions only for a bound part, from the element lists cached at binding.
 * Evaluate then works out conditions and capacities and offers the results to the connections, and
 * CheckResources reports what is still negative or forbidden. All of these steps read values
 * through GetDefine, which combines fitter-wide constants, the part's own conditions, values
 * carried by connections and properties. Two indexes by resource ID, which connections fill
 * through the Note calls, narrow each look-up to the connections concerned.
 */
#include "HWDB/XMLParser/Fitter/HWFitPart.h"

#include <algorithm>

#include "HWDB/XMLParser/Fitter/HWFitConnect.h"
#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWResource.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWConfigPart.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"
#include "QRBUtil/SyncObject.h"

namespace Hwinfo_ns {

namespace {

constexpr std::uint32_t kPartDebugLevel = 5;
constexpr std::uint32_t kPartDebugMessage = 0x2005;
constexpr std::uint32_t kHWPartTypeCore = 12;
constexpr std::uint32_t kElementTypes[3] = {HWMT_RESOURCE, HWMT_RULE, HWMT_CONST};
// Runs parallel to kElementTypes: Reset gives elements of type i the state at i, so both arrays
// must keep the same order.
constexpr std::int32_t kElementStates[3] = {CONST_STATE_SET, HWFIT_STATE_RULE, HWFIT_STATE_FIXED};
constexpr std::int32_t kKnownCountChanged = 10000000;

bool PartDebugLogging() { return Qrbinfo_ns::InfoFormatter().GetMessageLevel() >= kPartDebugLevel; }

// Whether the flags let an amount in: with neither sign flag every valid amount is admitted.
bool AdmittedByFlags(const TConstValue& value, std::uint32_t flags) {
  if (value.Value == HWI_NO_VALUE) return false;
  const bool negative = (flags & HWFIT_DEFINE_NEGATIVE) != 0;
  const bool positive = (flags & HWFIT_DEFINE_POSITIVE) != 0;
  if (!negative && !positive) return true;
  if (value.Value < 0) return negative;
  if (value.Value > 0) return positive;
  // Zero passes under either sign flag.
  return true;
}

}  // namespace

// ---- THWInfoFitObj

IHWFitter* THWInfoFitObj::GetActiveFitter() {
  // The lock covers both the test of the cached pair and its replacement, so fitter_ and
  // fitterObject_ change together.
  Qrbutil_ns::TBAutoLock lock(owner_, true, QRB_LOCK_SITE("THWInfoFitObj::GetActiveFitter"));
  // The liveness test takes the stored block object pointer, so fitter_ itself is not touched
  // before the test has passed.
  if (fitter_ && Bo_ns::IBlockObject::IsBlockObject(fitterObject_, "THWInfoFitObj::GetActiveFitter"))
    return fitter_;
  // Both are cleared before the search, so that a search without a hit returns null and not the
  // stale fitter.
  fitter_ = nullptr;
  fitterObject_ = nullptr;
  for (Bo_ns::IBlockObject* p = owner_->GetParent(); p; p = p->GetParent()) {
    if (auto* fitter = dynamic_cast<IHWFitter*>(p)) {
      fitter_ = fitter;
      fitterObject_ = p;
      break;
    }
  }
  return fitter_;
}

// ---- THWFitPart

THWFitPart::THWFitPart(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0),
      THWInfoFitObj(this),
      conditions_(&ClassID_THWFitCondition, this, 1, L"HWFitCondition") {
  SetClassInfo(&ClassID_THWFitPart);
  Bo_ns::TQRBPropertyInfoTypesEx distance(L"CORE_DISTANCE", &Bo_ns::ttypInt32, &Bo_ns::tstorValue,
                                           &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  AddProperties(&distance, 1, Bo_ns::PROP_GROUP_FIXED_NAME);
}

THWFitPart::~THWFitPart() = default;

IHWConfigPart* THWFitPart::GetLiveConfigPart() {
  if (!config_) return nullptr;
  // The test is skipped when the interface cast gave no block object; config_ is then returned as
  // it stands.
  if (configObject_ && !Bo_ns::IBlockObject::IsBlockObject(configObject_, "THWFitPart")) return nullptr;
  return config_;
}

std::wstring THWFitPart::GetClassName() {
  if (!config_) return L"NULL";
  IHWConfigPart* part = GetLiveConfigPart();
  return part ? part->GetDescriptionText() : std::wstring();
}

std::wstring THWFitPart::GetChartText() {
  // Only a part that was set and is gone gives an empty text. One that never had a configured part
  // is still formatted, for example "7 NULL (D=0)" for ID 7.
  if (config_ && !GetLiveConfigPart()) return std::wstring();
  return Platform::FormatW(L"%d %s (D=%d)", static_cast<std::int32_t>(GetID()),
                           GetClassName().c_str(), static_cast<std::int32_t>(coreDistance_));
}

IHWPartInfo* THWFitPart::GetPartInfo() { return partInfo_; }

// Ignores null, other implementations of the interface, a connection already held and one equal to
// a held connection that is switched on. An equal connection that is switched off does not block
// the new one.
void THWFitPart::AddConnection(IHWFitConnect* connection) {
  auto* connect = dynamic_cast<THWFitConnect*>(connection);
  if (!connect) return;
  for (THWFitConnect* held : connections_)
    if (held == connect || (!held->IsSwitchedOff() && held->Equals(connect))) return;
  // The position is the index the connection is about to get in connections_. Nothing is removed
  // from that vector, so the stored positions stay valid.
  position_.emplace(connect, connections_.size());
  connections_.push_back(connect);
}

// A connection must have been added with AddConnection first; one without a position is ignored.
// Noting the same connection twice under one ID has no effect.
void THWFitPart::Note(TConnectIndex& index, std::uint32_t id, THWFitConnect* connect) {
  auto found = position_.find(connect);
  if (found == position_.end()) return;
  std::vector<THWFitConnect*>& list = index[id];
  if (std::find(list.begin(), list.end(), connect) != list.end()) return;
  // Inserts by position, not by time of arrival: if the connections at positions 2 and 0 are noted
  // in that order, the list still reads 0, 2. GetDefine depends on this, as it stops at the first
  // fixed value it meets.
  auto at = std::upper_bound(list.begin(), list.end(), found->second,
                             [this](std::size_t position, THWFitConnect* held) {
                               // Each listed connection passed the position check above, so this
                               // look-up finds its entry and does not create one.
                               return position < position_[held];
                             });
  list.insert(at, connect);
}

void THWFitPart::Forget(TConnectIndex& index, std::uint32_t id, THWFitConnect* connect) {
  auto it = index.find(id);
  if (it == index.end()) return;
  std::erase(it->second, connect);
  if (it->second.empty()) index.erase(it);
}

// Returns a reference into the index, or to a shared empty list for an unknown ID. Noting or
// forgetting a connection under the same ID while a caller walks the list would invalidate that
// walk.
const std::vector<THWFitConnect*>& THWFitPart::At(const TConnectIndex& index,
                                                   std::uint32_t id) const {
  static const std::vector<THWFitConnect*> none;
  auto it = index.find(id);
  return it == index.end() ? none : it->second;
}

void THWFitPart::NoteCarried(std::uint32_t id, THWFitConnect* connect) {
  Note(carriedBy_, id, connect);
}
void THWFitPart::NoteCapacity(std::uint32_t id, THWFitConnect* connect) {
  Note(capacityAt_, id, connect);
}
void THWFitPart::ForgetCarried(std::uint32_t id, THWFitConnect* connect) {
  Forget(carriedBy_, id, connect);
}
void THWFitPart::ForgetCapacity(std::uint32_t id, THWFitConnect* connect) {
  Forget(capacityAt_, id, connect);
}

void THWFitPart::SetConfigPart(IHWConfigPart* part) {
  // Set before the port check, so a part without port bookkeeping is still known to IsBoundTo and
  // GetClassName, although Reset builds no conditions for it.
  config_ = part;
  configObject_ = Qrbutil_ns::InterfaceCast<Bo_ns::IBlockObject>(part);
  auto* ports = Qrbutil_ns::InterfaceCast<IUnitPortManager>(part);
  if (!ports) return;
  bound_ = true;
  SetID(part->GetID(), 0);
  unitID_ = part->GetHWConfigUnitID();
  // The mode bits must be read before the element lists are fetched below, because they select the
  // lists.
  mode_ = ports->GetModeBits();
  IHWInfoDB* db = GetHWDB();
  IHWPartInfo* info = db ? db->GetPartInfo(ports->GetTypeID()) : nullptr;
  partInfo_ = info ? Qrbutil_ns::InterfaceCast<THWPartInfo>(info->GetHWInfo()) : nullptr;
  core_ = partInfo_ && partInfo_->GetClass() == kHWPartTypeCore;
  coreDistance_ = part->GetFittingData();
  SetPropertyInt32(L"CORE_DISTANCE", static_cast<std::int32_t>(coreDistance_));
  for (int i = 0; i < 3; ++i)
    elements_[i] = partInfo_ ? &partInfo_->GetFitElements(kElementTypes[i], mode_) : nullptr;
  IHWFitter* fitter = GetActiveFitter();
  errorRank_ = fitter && partInfo_
                   ? fitter->GetErrorRank(static_cast<std::int32_t>(partInfo_->GetTypeID()))
                   : -1;
}

THWFitCondition* THWFitPart::FindCondition(std::uint32_t id) {
  // The conditions' list indexes them by their IDs; it holds nothing but conditions.
  return static_cast<THWFitCondition*>(conditions_.GetByID(id));
}

void THWFitPart::AddCondition(std::uint32_t id, const TConstValue& value,
                              const std::wstring& text) {
  if (THWFitCondition* held = FindCondition(id)) {
    // A repeated resource adds its value; the first element's expression stays.
    held->Add(value);
    return;
  }
  auto* condition = new THWFitCondition(&conditions_, id, value, text, nullptr);
  conditions_.InsertElem(static_cast<std::uint32_t>(-1), condition, true);
  // Keeps the order of entry, which sets the order of evaluation and decides which rule
  // CheckResources reports first.
  conditionOrder_.push_back(condition);
}

bool THWFitPart::IsLogged() {
  IHWFitter* fitter = GetActiveFitter();
  // Without a fitter there is no filter, so the part counts as logged.
  return !fitter || fitter->IsUnitLogged(GetID());
}

// The connections themselves stay, but both indexes are emptied. Connections have to note their
// capacities and carried values after this call, or GetDefine and PassOn will not find them.
void THWFitPart::Reset() {
  carriedBy_.clear();
  capacityAt_.clear();
  conditionOrder_.clear();
  conditions_.Clear();
  IHWFitter* fitter = GetActiveFitter();
  if (bound_) {
    // Resources come first, then rules, then constants. If an ID occurs more than once, the first
    // element creates the condition and later ones only add to it.
    for (int i = 0; i < 3; ++i) {
      if (!elements_[i]) continue;
      for (const THWFitElement& element : *elements_[i]) {
        if (fitter && fitter->IsResourceIgnored(element.id)) continue;
        AddCondition(element.id, {element.value, kElementStates[i]}, element.condition);
      }
    }
    // The channel balances come after the definition's elements, so a balance whose ID the
    // definition already uses is added to that condition.
    if (IHWConfigPart* part = GetLiveConfigPart()) {
      const std::uint32_t balances[2] = {HWFIT_ID_DAIN, HWFIT_ID_DAOUT};
      for (std::uint32_t direction = 0; direction < 2; ++direction) {
        if (fitter && fitter->IsResourceIgnored(balances[direction])) continue;
        AddCondition(balances[direction],
                     {part->GetChannelBalance(direction), CONST_STATE_SET}, std::wstring());
      }
    }
  }
  // Packs the measures into one number, modulo 2^32. With 2 connections, distance 1, 3 conditions
  // and ID 5 it is 0x02000000 + 0x10000000 + 30000 + 65530 = 0x1201752A. If all else is equal, the
  // lower ID gives the higher value.
  complexity_ = (static_cast<std::uint32_t>(connections_.size()) << 24) + (coreDistance_ << 28) +
                static_cast<std::uint32_t>(conditionOrder_.size()) * 10000u +
                (0xFFFFu - GetID());
  if (PartDebugLogging() && IsLogged())
    Qrbinfo_ns::InfoFormatter().PrintMessage(kPartDebugMessage, L"%s PartComplexity Part %s = %08x",
                                             L"THWFitPart::Reset", GetClassName().c_str(),
                                             complexity_);
}

TConstValue THWFitPart::GetDefine(std::uint32_t id, std::uint32_t flags) {
  const std::int32_t fallback =
      (flags & HWFIT_DEFINE_NO_DEFAULT) ? HWI_NO_VALUE : HWI_UNDEFINED;
  // Only a fixed define from the fitter's info ends the look-up here; any other result is dropped.
  // HWFIT_DEFINE_LOCAL skips this step and the property look-up at the end.
  if (!(flags & HWFIT_DEFINE_LOCAL)) {
    TConstValue define{fallback, 0};
    IHWFitter* fitter = GetActiveFitter();
    IHWInfo* info = fitter ? fitter->GetInfo() : nullptr;
    if (info) define.Merge(info->GetDefineByID(id));
    if (define.State == HWFIT_STATE_FIXED) return define;
  }
  TConstValue value{fallback, 0};
  static const std::uint32_t objectID = HWNameID(L"OBJECTID");
  if (id == objectID) {
    IHWConfigPart* part = GetLiveConfigPart();
    return part ? TConstValue{static_cast<std::int32_t>(part->GetID()), HWFIT_STATE_FIXED}
                : TConstValue();
  }
  if (THWFitCondition* own = FindCondition(id)) {
    // An own condition that is not yet evaluated hides whatever the connections carry, so callers
    // do not work with a partial value.
    if (!own->IsEvaluated()) return TConstValue{HWI_NO_VALUE, 0};
    const TConstValue& ownValue = own->GetValue();
    if (ownValue.State == HWFIT_STATE_FIXED) {
      value.Merge(ownValue);
      // A fixed condition with an undefined value does not end the look-up; a connection may still
      // supply the value.
      if (ownValue.Value != HWI_UNDEFINED) return value;
    } else if (ownValue.State == CONST_STATE_SET && AdmittedByFlags(ownValue, flags)) {
      value.Merge(ownValue);
    }
  }
  // Only a connection that carries the resource can give it.
  for (THWFitConnect* connect : At(carriedBy_, id)) {
    if (connect->IsSwitchedOff()) continue;
    const TConstValue carried = connect->GetTransported(id, this);
    if (carried.IsEmpty()) continue;
    // The first usable value is merged, also in place of a fixed but undefined one. After that,
    // only two values in the set state are accumulated.
    if (value.IsEmpty() || (value.Value == HWI_UNDEFINED && value.State == HWFIT_STATE_FIXED)) {
      if (AdmittedByFlags(carried, flags)) value.Merge(carried);
    } else if (value.State == CONST_STATE_SET && carried.State == CONST_STATE_SET) {
      if (AdmittedByFlags(carried, flags)) value.Accumulate(carried);
    }
    if (value.State == HWFIT_STATE_FIXED) break;
  }
  // Last resort: a property of the configured part named like the resource. It is returned as
  // fixed, so PassOn would offer it to all carriers and not look for a single one.
  if (value.IsEmpty() && !(flags & HWFIT_DEFINE_LOCAL)) {
    IHWConfigPart* part = GetLiveConfigPart();
    auto* properties = dynamic_cast<Bo_ns::IQRBPropertyManager*>(part);
    IHWInfoDB* db = properties ? GetHWDB() : nullptr;
    if (db) {
      const std::wstring name = db->GetHashString(id);
      if (properties->HasProperty(name.c_str(), false))
        return TConstValue{properties->GetPropertyInt32(name), HWFIT_STATE_FIXED};
    }
  }
  return value;
}

// Gathers IDs and states only; the values are placeholders. Callers that need an amount ask
// GetDefine for each ID.
void THWFitPart::CollectResourceIDs(THWFitValueMap& ids) {
  auto enter = [&ids](std::uint32_t id, std::int32_t state) {
    auto [it, added] = ids.try_emplace(id, TConstValue{HWI_UNDEFINED, state});
    if (!added) it->second.Merge(TConstValue{HWI_UNDEFINED, state});
  };
  for (THWFitCondition* condition : conditionOrder_)
    if (condition->GetValue().HasValue()) enter(condition->GetID(), condition->GetValue().State);
  for (THWFitConnect* connect : connections_) {
    if (connect->IsSwitchedOff()) continue;
    THWFitValueMap carried;
    connect->CollectTransportedIDs(carried);
    for (const auto& [id, v] : carried) enter(id, v.State);
  }
}

void THWFitPart::CollectResources(THWFitValueMap& values) {
  auto enter = [&values](std::uint32_t id, const TConstValue& value) {
    auto [it, added] = values.try_emplace(id, value);
    if (!added) it->second.Accumulate(value);
  };
  for (THWFitCondition* condition : conditionOrder_)
    if (condition->GetValue().HasValue())
      enter(condition->GetID(), GetDefine(condition->GetID(), HWFIT_DEFINE_NO_DEFAULT));
  for (THWFitConnect* connect : connections_) {
    if (connect->IsSwitchedOff()) continue;
    THWFitValueMap carried;
    connect->CollectTransportedValues(carried, this);
    for (const auto& [id, v] : carried) enter(id, v);
  }
}

std::int32_t THWFitPart::UpdateKnownResources() {
  THWFitValueMap ids;
  CollectResourceIDs(ids);
  std::int32_t passed = 0;
  // The IDs were collected before anything is passed on, so the loop runs over a fixed set even
  // though Transport may change what the connections hold.
  for (const auto& entry : ids)
    if (PassOn(entry.first, GetDefine(entry.first, HWFIT_DEFINE_NO_DEFAULT)) == 1) ++passed;
  const auto known = static_cast<std::uint32_t>(ids.size());
  const bool changed = known != knownCount_;
  knownCount_ = known;
  // A changed number of known resources makes the result nonzero even if nothing was passed on.
  // Three resources passed on together with a change give 10000003.
  return passed + (changed ? kKnownCountChanged : 0);
}

// The order matters: GetDefine gives no value for a condition that is not evaluated, and PassOn
// looks at capacities, so both are worked out before resources are passed on.
std::int32_t THWFitPart::Evaluate() {
  const bool logged = PartDebugLogging() && IsLogged();
  if (logged)
    Qrbinfo_ns::InfoFormatter().PrintMessage(kPartDebugMessage, L"Evaluating Part: %s (ID=%d)",
                                             GetClassName().c_str(),
                                             static_cast<std::int32_t>(GetID()));
  std::int32_t local = 0;
  // This is a single pass. A condition that needs a later one gets no value for it yet and, while
  // it remains unevaluated, is tried again at the next call.
  for (THWFitCondition* condition : conditionOrder_)
    if (condition->GetValue().HasValue() && !condition->IsEvaluated())
      local += condition->Evaluate(this);
  std::int32_t connected = 0;
  for (THWFitConnect* connect : connections_)
    if (!connect->IsSwitchedOff()) connected += connect->EvaluateCapacities(this);
  local += UpdateKnownResources();
  if (PartDebugLogging())
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        kPartDebugMessage, L"Done Part: %s (%d Local, %d Conn %d Resources Known)",
        GetClassName().c_str(), local, connected, static_cast<std::int32_t>(knownCount_));
  return local + connected;
}

std::int32_t THWFitPart::PassOn(std::uint32_t id, const TConstValue& value) {
  // A connection without a capacity for the resource takes nothing of it.
  const std::vector<THWFitConnect*>& carriers = At(capacityAt_, id);
  // A fixed value is a constant, not an amount to be used up, so each switched-on carrier gets it.
  // The result is 0 all the same, so these transfers do not count as updates.
  if (value.State == HWFIT_STATE_FIXED && value.Value != HWI_UNDEFINED) {
    for (THWFitConnect* connect : carriers)
      if (!connect->IsSwitchedOff()) connect->Transport(id, value, this);
    return 0;
  }
  if (value.State != CONST_STATE_SET) return 0;
  // An amount may leave over one connection only. A second candidate makes the choice ambiguous,
  // and then nothing is transported.
  THWFitConnect* candidate = nullptr;
  for (THWFitConnect* connect : carriers) {
    if (connect->IsSwitchedOff()) continue;
    const TConstValue capacity = connect->GetCapacity(id);
    if (capacity.State != HWFIT_STATE_CAPACITY) continue;
    // A positive amount does not go where the capacity is negative: 50 against -100 is skipped,
    // while 50 against 0 and -50 against -100 both qualify.
    if (!(value.Value <= 0 || capacity.Value >= 0)) continue;
    // Excludes a connection that already brought this resource from its other end, so an amount is
    // not sent back where it came from. In a chain this leaves the onward connection as the
    // candidate.
    if (connect->HasTransportedFromOther(id, this)) continue;
    if (candidate) return 2;
    candidate = connect;
  }
  if (!candidate) return 0;
  return candidate->Transport(id, value, this) ? 1 : 0;
}

// Searches the carried index, so a transfer is seen only if the connection noted it at this part,
// the sending end, too.
bool THWFitPart::HasPassedOn(std::uint32_t id) {
  for (THWFitConnect* connect : At(carriedBy_, id))
    if (!connect->IsSwitchedOff() && connect->HasTransportedFrom(id, this)) return true;
  return false;
}

THWFitConnect* THWFitPart::FindConnection(std::uint32_t port) {
  for (THWFitConnect* connect : connections_)
    if (!connect->IsSwitchedOff() && connect->HasEnd(this, port)) return connect;
  return nullptr;
}

std::int32_t THWFitPart::CheckResources(THWFitResults& results) {
  std::int32_t findings = 0;
  for (THWFitCondition* condition : conditionOrder_) {
    if (condition->GetValue().State != HWFIT_STATE_RULE) continue;
    // Rules are evaluated afresh here, whether or not an earlier round already did so, because the
    // values they read may have changed since.
    condition->Evaluate(this);
    const std::int32_t result = condition->GetResult();
    // A rule that cannot be decided is a finding of its own and ends the search, just like a rule
    // that holds.
    if (result == HWI_NO_VALUE) {
      results.emplace_back(HWFIT_RESULT_UNEVALUATED, GetID(), 0, 0, 0,
                           L"Bedingung konnte nicht ausgewertet werden: " + condition->GetText(),
                           coreDistance_);
      ++findings;
      break;
    }
    // Rules describe forbidden states: a nonzero result means the rule holds, zero means the part
    // passes it.
    if (result != 0) {
      results.emplace_back(HWFIT_RESULT_CONDITION, GetID(), 0, condition->GetID(),
                           condition->GetValue().Value, std::wstring(), coreDistance_);
      ++findings;
      break;
    }
  }
  THWFitValueMap ids;
  CollectResourceIDs(ids);
  for (const auto& entry : ids) {
    const TConstValue value = GetDefine(entry.first, HWFIT_DEFINE_NO_DEFAULT);
    // A need that was passed on is left to the part that received it. A value of -30 is therefore
    // reported only if no switched-on connection took it from here.
    if (value.HasValue() && value.Value < 0 && !HasPassedOn(entry.first)) {
      // The finding refers to the configured unit, or to the part's own ID when the unit ID is 0.
      results.emplace_back(HWFIT_RESULT_SHORTAGE, unitID_ ? unitID_ : GetID(), 0, entry.first,
                           value.Value, std::wstring(), coreDistance_);
      ++findings;
      break;
    }
  }
  return findings;
}

}  // namespace Hwinfo_ns
