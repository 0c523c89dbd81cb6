/*
 * Models a cable in a fitting run and the resources that pass through it. Setup binds the two ends
 * and creates capacity conditions from their port interfaces; EvaluateCapacities turns those into
 * usable limits, which Transport requires before it takes on a value. CheckResources finally
 * compares what is carried with the limits. Reset takes the run-time state back but keeps the ends
 * and the capacity conditions, so that the same object serves the next scenario. The ends are kept
 * informed through NoteCapacity and NoteCarried, and Reset withdraws both kinds of note.
 */
#include "HWDB/XMLParser/Fitter/HWFitConnect.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWResource.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWConfigPart.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

namespace {

constexpr std::uint32_t kConnectDebugMessage = 0x2005;

// Widened to 64 bits first, because the magnitude of the smallest 32-bit value does not fit into
// 32 bits.
std::int64_t Magnitude(std::int32_t value) { return std::llabs(static_cast<std::int64_t>(value)); }

// The ID that the configured part of an end gives; 0 without one.
std::uint32_t EndPartID(THWFitPart* end) {
  IHWConfigPart* part = end ? end->GetLiveConfigPart() : nullptr;
  return part ? part->GetID() : 0;
}

// An end as a result names it: fit-part ID in the high 16 bits, port in the low 16 bits.
std::uint32_t EndReference(THWFitPart* end, std::uint32_t port) {
  // Fit part 3 with port 2 gives 0x00030002. The part ID has to fit into 16 bits, since the shift
  // drops higher ones.
  return ((end ? end->GetID() : 0) << 16) | (port & 0xFFFFu);
}

}  // namespace

THWFitConnect::THWFitConnect(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0),
      THWInfoFitObj(this),
      capacityConditions_(&ClassID_THWFitCondition, this, 1, L"Vector"),
      transported_(&ClassID_THWFitCondition, this, 2, L"Vector") {
  SetClassInfo(&ClassID_THWFitConnect);
}

THWFitConnect::~THWFitConnect() = default;

std::wstring THWFitConnect::GetClassName() {
  return Platform::FormatW(L"%d -> %d", static_cast<std::int32_t>(endA_ ? endA_->GetID() : 0),
                           static_cast<std::int32_t>(endB_ ? endB_->GetID() : 0));
}

// Compares the fit parts by identity, whereas Matches and Equals go by the IDs of the configured
// parts.
bool THWFitConnect::HasEnd(IHWFitPart* part, std::uint32_t port) {
  if (!part) return false;
  return (endA_ && static_cast<IHWFitPart*>(endA_) == part && portA_ == port) ||
         (endB_ && static_cast<IHWFitPart*>(endB_) == part && portB_ == port);
}

bool THWFitConnect::Matches(const THWConfigConnect* connection) {
  if (!connection || !endA_ || !endB_) return false;
  IHWConfigPart* part0 = connection->GetPart(0);
  IHWConfigPart* part1 = connection->GetPart(1);
  if (!part0 || !part1) return false;
  const std::uint32_t a = EndPartID(endA_), b = EndPartID(endB_);
  const std::uint32_t id0 = part0->GetID(), id1 = part1->GetID();
  const std::uint32_t port0 = connection->GetPort(0), port1 = connection->GetPort(1);
  // A cable has no direction, so the ends are tried straight and crosswise, each port staying with
  // its part.
  return (a == id0 && b == id1 && portA_ == port0 && portB_ == port1) ||
         (b == id0 && a == id1 && portB_ == port0 && portA_ == port1);
}

namespace {

THWFitConnect::TMatchKey OrderedKey(std::uint32_t idA, std::uint32_t portA, std::uint32_t idB,
                                    std::uint32_t portB) {
  // Pairs compare by ID first and then by port, so a cable between two ports of one part is
  // ordered as well: (5, 4) and (5, 1) become {5, 1, 5, 4}.
  if (std::pair(idB, portB) < std::pair(idA, portA)) return {idB, portB, idA, portA};
  return {idA, portA, idB, portB};
}

}  // namespace

// Needs only the two ends; an end without a live configured part enters the key with ID 0.
bool THWFitConnect::GetMatchKey(TMatchKey& key) {
  if (!endA_ || !endB_) return false;
  key = OrderedKey(EndPartID(endA_), portA_, EndPartID(endB_), portB_);
  return true;
}

bool THWFitConnect::GetMatchKey(const THWConfigConnect* connection, TMatchKey& key) {
  IHWConfigPart* part0 = connection ? connection->GetPart(0) : nullptr;
  IHWConfigPart* part1 = connection ? connection->GetPart(1) : nullptr;
  if (!part0 || !part1) return false;
  key = OrderedKey(part0->GetID(), connection->GetPort(0), part1->GetID(), connection->GetPort(1));
  return true;
}

// Two separate objects are equal when they join the same configured parts at the same ports, in
// either orientation. While either connection lacks an end the answer is false, even when an
// object is compared with itself.
bool THWFitConnect::Equals(IHWFitConnect* other) {
  auto* connect = dynamic_cast<THWFitConnect*>(other);
  if (!connect || !endA_ || !endB_ || !connect->endA_ || !connect->endB_) return false;
  const std::uint32_t a = EndPartID(endA_), b = EndPartID(endB_);
  const std::uint32_t oa = EndPartID(connect->endA_), ob = EndPartID(connect->endB_);
  return (a == oa && b == ob && portA_ == connect->portA_ && portB_ == connect->portB_) ||
         (a == ob && b == oa && portA_ == connect->portB_ && portB_ == connect->portA_);
}

IHWFitPart* THWFitConnect::GetNearerEnd() {
  IHWConfigPart* a = endA_ ? endA_->GetLiveConfigPart() : nullptr;
  if (!a) return nullptr;
  IHWConfigPart* b = endB_ ? endB_->GetLiveConfigPart() : nullptr;
  if (!b) return endA_;
  // The strict comparison gives a tie to end A: data 2 and 2 choose A, while 4 at A and 2 at B
  // choose B.
  return b->GetFittingData() < a->GetFittingData() ? endB_ : endA_;
}

IHWInterface* THWFitConnect::GetEndInterface(int side) {
  THWFitPart* end = GetEnd(side);
  auto* info = end ? dynamic_cast<THWPartInfo*>(end->GetPartInfo()) : nullptr;
  // The mode is read from the end on every call, so the answer follows a change of the part's
  // mode.
  return info ? info->GetInterface(GetPort(side), end->GetMode()) : nullptr;
}

bool THWFitConnect::Setup(const THWConfigConnect& connection) {
  portA_ = connection.GetPort(0);
  portB_ = connection.GetPort(1);
  IHWFitter* fitter = GetActiveFitter();
  // Resource names by how many of the two interfaces declare them.
  std::map<std::wstring, int> declared;
  // Two passes are needed because a resource of side 0 can only be judged once side 1 has been
  // counted. The first pass finds the ends and counts the names; the second creates the
  // conditions.
  for (int pass = 0; pass < 2; ++pass) {
    for (int side = 0; side < 2; ++side) {
      if (pass == 0) {
        IHWConfigPart* part = connection.GetPart(side);
        auto* found = part && fitter ? dynamic_cast<THWFitPart*>(fitter->FindPart(part)) : nullptr;
        if (!found) return false;
        (side == 0 ? endA_ : endB_) = found;
      }
      THWFitPart* end = GetEnd(side);
      IHWInterface* interface = GetEndInterface(side);
      if (!interface) return false;
      // Runs in both passes. At side 0 of a first Setup, end B is still unset and Equals answers
      // false, so the repeated call relies on AddConnection passing over a connection equal to one
      // it holds.
      end->AddConnection(this);
      Bo_ns::IBOBaseVector* resources = interface->GetResources();
      const std::uint32_t count = resources ? resources->Size() : 0;
      for (std::uint32_t i = 0; i < count; ++i) {
        auto* resource = dynamic_cast<THWResource*>(resources->GetByIndex(i));
        if (!resource) continue;
        const std::wstring name = resource->GetPropertyText(L"Name", nullptr, L"");
        const auto id = static_cast<std::uint32_t>(resource->GetHash());
        if (pass == 0) {
          if (!fitter || !fitter->IsResourceIgnored(id)) ++declared[name];
          continue;
        }
        // A resource counted once is dropped, since the cable can only carry what both sides know.
        // Ignored resources were not counted, so they read 0 here and are dropped too. The name
        // "RESOURCE.*" is exempt and needs no partner.
        if (name != L"RESOURCE.*" && declared[name] < 2) continue;
        auto* condition = new THWFitCondition(
            &capacityConditions_, id,
            TConstValue{resource->GetPropertyInt32(L"Value"), HWFIT_STATE_CAPACITY},
            resource->GetPropertyText(L"Condition", nullptr, L""), nullptr);
        capacityConditions_.InsertElem(static_cast<std::uint32_t>(-1), condition, true);
      }
    }
  }
  return true;
}

void THWFitConnect::Reset() {
  // The ends must be told before the maps are cleared, because the maps supply the IDs to
  // withdraw.
  for (THWFitPart* end : {endA_, endB_}) {
    if (!end) continue;
    for (const auto& entry : transportedIndex_) end->ForgetCarried(entry.first, this);
    for (const auto& entry : capacities_) end->ForgetCapacity(entry.first, this);
  }
  for (std::uint32_t i = 0; i < capacityConditions_.Size(); ++i)
    if (auto* condition = dynamic_cast<THWFitCondition*>(capacityConditions_.GetByIndex(i)))
      condition->ResetEvaluation();
  // The index holds plain pointers to the elements of transported_, so it is emptied before them.
  transportedIndex_.clear();
  transported_.Clear();
  capacities_.clear();
}

void THWFitConnect::SetSwitchedOff(bool off) {
  if (!redundant_) return;
  // The level is tested first so that the end names are only put together when the message is
  // wanted.
  if (Qrbinfo_ns::InfoFormatter().GetMessageLevel() >= 5)
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        kConnectDebugMessage, L"Connection %d %s <-> %s Redundancy: %d", static_cast<std::int32_t>(GetID()),
        GetEndName(0, false).c_str(), GetEndName(1, false).c_str(), off ? 1 : 0);
  switchedOff_ = off;
}

std::int32_t THWFitConnect::EvaluateCapacities(THWFitPart* part) {
  std::int32_t updates = 0;
  for (std::uint32_t i = 0; i < capacityConditions_.Size(); ++i) {
    auto* condition = dynamic_cast<THWFitCondition*>(capacityConditions_.GetByIndex(i));
    // Skipping evaluated conditions makes repeated calls cheap and lets each condition count once
    // between two resets. Those still open are tried again with the context of the part given.
    if (!condition || condition->IsEvaluated()) continue;
    if (condition->Evaluate(part) == 0) continue;
    ++updates;
    const TConstValue& value = condition->GetValue();
    // The first value evaluated for a resource becomes its limit, and only then are the ends
    // notified. A later value matters only if it is smaller: with 10 held, 6 is merged in; with 6
    // held, 10 changes nothing. A held HWI_ANY_VALUE or HWI_UNDEFINED stays as it is.
    auto [it, added] = capacities_.try_emplace(condition->GetID(), value);
    if (added) {
      for (THWFitPart* end : {endA_, endB_})
        if (end) end->NoteCapacity(condition->GetID(), this);
      continue;
    }
    TConstValue& held = it->second;
    if (held.Value == HWI_ANY_VALUE || held.Value == HWI_UNDEFINED) continue;
    if (value.Value < held.Value) held.Merge(value);
  }
  return updates;
}

TConstValue THWFitConnect::GetCapacity(std::uint32_t id) {
  auto it = capacities_.find(id);
  return it == capacities_.end() ? TConstValue() : it->second;
}

THWFitCondition* THWFitConnect::FindTransported(std::uint32_t id) {
  auto it = transportedIndex_.find(id);
  return it == transportedIndex_.end() ? nullptr : it->second;
}

TConstValue THWFitConnect::GetTransported(std::uint32_t id, IHWInfo* source) {
  THWFitCondition* condition = FindTransported(id);
  // A part that names itself as the source gets nothing back of what it passed on, so its own
  // amount does not return to it as a supply from the other end.
  if (!condition || (source && condition->IsFrom(source))) return TConstValue();
  if (!condition->IsEvaluated()) return TConstValue{HWI_NO_VALUE, 0};
  const TConstValue& value = condition->GetValue();
  return value.CarriesValue() ? value : TConstValue();
}

// Refusals leave the connection unchanged. A value needs a usable capacity, so EvaluateCapacities
// must have entered one for this resource beforehand.
bool THWFitConnect::Transport(std::uint32_t id, const TConstValue& value, THWFitPart* source) {
  if (value.IsEmpty()) return false;
  const TConstValue capacity = GetCapacity(id);
  if (!FitIsCapacity(capacity)) return false;
  // A negative capacity accepts no positive value: 5 against -10 is refused, while -5 against 10
  // goes on.
  if (value.Value > 0 && capacity.Value < 0) return false;
  // One condition per resource: whoever passed it first, the connection holds no second.
  if (FindTransported(id)) return false;
  // With capacity 5, a surplus of 8 is carried as 5, but a need of -8 stays -8, and CheckResources
  // can then find 8 greater than 5. Values in the fixed state are not cut either.
  TConstValue carried = value;
  // A surplus is cut to what the cable carries; a need goes on whole, so that the check finds
  // the cable too small for it.
  if (value.State != HWFIT_STATE_FIXED && carried.Value > 0 &&
      Magnitude(capacity.Value) < Magnitude(carried.Value) && capacity.Value != HWI_UNDEFINED &&
      capacity.Value != HWI_ANY_VALUE)
    carried.Value = capacity.Value;
  auto* condition = new THWFitCondition(&transported_, id, carried, std::wstring(), source);
  transported_.InsertElem(static_cast<std::uint32_t>(-1), condition, true);
  transportedIndex_.emplace(id, condition);
  // The text is empty, so this sets the result at once; without it GetTransported would keep
  // answering that the value is not known yet.
  condition->Evaluate(source);
  for (THWFitPart* end : {endA_, endB_})
    if (end) end->NoteCarried(id, this);
  return true;
}

bool THWFitConnect::HasTransportedFrom(std::uint32_t id, IHWInfo* part) {
  THWFitCondition* condition = FindTransported(id);
  return condition && condition->GetValue().HasValue() && condition->IsFrom(part);
}

// Not the plain opposite of HasTransportedFrom: both answer false when nothing is carried or the
// condition has no value.
bool THWFitConnect::HasTransportedFromOther(std::uint32_t id, IHWInfo* part) {
  THWFitCondition* condition = FindTransported(id);
  return condition && condition->GetValue().HasValue() && !condition->IsFrom(part);
}

void THWFitConnect::CollectTransportedIDs(THWFitValueMap& ids) {
  for (const auto& [id, condition] : transportedIndex_) {
    if (!condition->GetValue().HasValue()) continue;
    // Only the state is passed on and the amount is blanked out, so the map tells which resources
    // occur, not how much of them.
    const TConstValue mark{HWI_UNDEFINED, condition->GetValue().State};
    auto [it, added] = ids.try_emplace(id, mark);
    if (!added) it->second.Merge(mark);
  }
}

void THWFitConnect::CollectTransportedValues(THWFitValueMap& values, IHWInfo* part) {
  for (const auto& [id, condition] : transportedIndex_) {
    if (!condition->GetValue().HasValue() || (part && condition->IsFrom(part))) continue;
    // The map may already hold entries from other connections, in which case the values add up.
    // Within this connection each ID occurs once.
    auto [it, added] = values.try_emplace(id, condition->GetValue());
    if (!added) it->second.Accumulate(condition->GetValue());
  }
}

// Reads the conditions rather than capacities_, so it works before any evaluation. Where both
// ports declare a resource, both values are accumulated instead of the smaller one being kept.
void THWFitConnect::CollectCapacities(THWFitValueMap& values) {
  for (std::uint32_t i = 0; i < capacityConditions_.Size(); ++i) {
    auto* condition = dynamic_cast<THWFitCondition*>(capacityConditions_.GetByIndex(i));
    if (!condition || !FitIsCapacity(condition->GetValue())) continue;
    auto [it, added] = values.try_emplace(condition->GetID(), condition->GetValue());
    if (!added) it->second.Accumulate(condition->GetValue());
  }
}

std::int32_t THWFitConnect::CheckResources(THWFitResults& results) {
  if (IsSwitchedOff()) return 0;
  THWFitValueMap carried;
  // The null part leaves no source out, so values from both ends are checked.
  CollectTransportedValues(carried, nullptr);
  std::int32_t findings = 0;
  for (const auto& [id, total] : carried) {
    auto capacity = capacities_.find(id);
    if (capacity != capacities_.end()) {
      THWFitCondition* condition = FindTransported(id);
      // An unlimited capacity cannot be exceeded, and equal magnitudes pass. A total of -8 against
      // a capacity of 5 gives a finding that reports -8.
      if (capacity->second.Value != HWI_ANY_VALUE && condition &&
          condition->GetValue().State == CONST_STATE_SET &&
          Magnitude(capacity->second.Value) < Magnitude(total.Value)) {
        results.emplace_back(HWFIT_RESULT_OVER_CAPACITY, EndReference(endA_, portA_),
                             EndReference(endB_, portB_), id, total.Value,
                             std::wstring(), GetRankingValue());
        ++findings;
      }
    } else {
      results.emplace_back(HWFIT_RESULT_NOT_CARRIED, GetID(), 0, id, 0, std::wstring(),
                           GetRankingValue());
      ++findings;
    }
  }
  return findings;
}

std::uint32_t THWFitConnect::GetRankingValue() {
  IHWFitPart* nearer = GetNearerEnd();
  // The cast holds because GetNearerEnd returns one of the two ends, which are stored as
  // THWFitPart, or null.
  IHWConfigPart* part = nearer ? static_cast<THWFitPart*>(nearer)->GetLiveConfigPart() : nullptr;
  return part ? part->GetFittingData() : 0;
}

std::wstring THWFitConnect::GetEndName(int side, bool withPart) {
  IHWInterface* interface = GetEndInterface(side);
  IHWInfo* info = interface ? interface->GetInfo() : nullptr;
  // A missing interface gives an empty name rather than an error; with the part requested, its
  // text and the "." still appear.
  const std::wstring name = info ? info->GetClassName() : std::wstring();
  THWFitPart* end = GetEnd(side);
  if (!withPart || !end) return name;
  return end->GetClassName() + L"." + name;
}

}  // namespace Hwinfo_ns
