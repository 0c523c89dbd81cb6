/*
 * Takes configured parts and their connections as fit parts and fit connections, then repeats an
 * evaluation over them until nothing changes and gathers what does not fit. DoFit drives a run:
 * CountScenarios builds the redundant pairs, FitScenario switches one connection of each pair off
 * and fills the shared result list, and ReportResults passes the findings on. Parts and
 * connections therefore have to be added before DoFit, and the pairs counted before a scenario
 * runs. The remaining methods look up parts, connections and resource values, which after a
 * fitting reflect the scenario that ran last.
 */
#include "HWDB/XMLParser/Fitter/HWFitter.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

#include "HWDB/XMLParser/Fitter/HWFitConnect.h"
#include "HWDB/XMLParser/Fitter/HWFitPart.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/Crc32.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Hwinfo_ns {

namespace {

constexpr std::size_t kMaxFitterName = 127;
constexpr std::uint32_t kFitterInfo = 0x8000004;
constexpr std::uint32_t kFitterDebug = 0x8000005;
constexpr std::int32_t kFitEventBegin = 3;
constexpr std::int32_t kFitEventEnd = 4;

// The lock guards the argument list; both accessors below hold it for their whole access.
struct TFitterArgumentStore {
  std::mutex lock;
  std::vector<std::wstring> arguments;
};

// A function-local static is built on first use, so the store is ready even when another static
// initializer asks for it.
TFitterArgumentStore& FitterArgumentStore() {
  static TFitterArgumentStore store;
  return store;
}

bool FitterDebugOn() { return Qrbinfo_ns::InfoFormatter().GetMessageLevel() >= 5; }

// The CRC-32 of a caption's UTF-16 code units as they stand.
std::uint32_t CaptionCrc(const std::wstring& caption) {
  // The code units are hashed without case folding, so two captions that differ only in case give
  // different IDs.
  const std::string bytes = Platform::ToUtf16LE(caption);
  return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

// Returns a snapshot of the elements that are of type T, in list order, and skips the others. A
// later sort of the list does not reorder a snapshot already taken.
template <class T>
std::vector<T*> FitterElementsOf(THWDBObjectVector& list) {
  std::vector<T*> all;
  for (std::uint32_t i = 0; i < list.Size(); ++i)
    if (auto* element = dynamic_cast<T*>(list.GetByIndex(i))) all.push_back(element);
  return all;
}

// Reorders the parts vector; the ID index is by ID, so only the order changes.
template <class Less>
void SortFitParts(THWDBObjectVector& parts, Less less) {
  // The sort is stable so that parts that compare equal keep the order of the previous sort.
  std::stable_sort(parts.Begin(), parts.End(), [&less](Bo_ns::IBlockObject* a, Bo_ns::IBlockObject* b) {
    auto* pa = dynamic_cast<THWFitPart*>(a);
    auto* pb = dynamic_cast<THWFitPart*>(b);
    // Elements that are no fit parts go behind all fit parts and count as equal among themselves,
    // which keeps the comparison a valid ordering for the sort.
    if (!pa || !pb) return pa != nullptr && pb == nullptr;
    return less(*pa, *pb);
  });
}

}  // namespace

// Affects only fitters built afterwards, because a fitter reads the arguments once, in its
// constructor.
void SetFitterArguments(std::vector<std::wstring> arguments) {
  TFitterArgumentStore& store = FitterArgumentStore();
  std::lock_guard<std::mutex> guard(store.lock);
  store.arguments = std::move(arguments);
}

// Hands out a copy, so the caller can walk the list without holding the lock.
std::vector<std::wstring> GetFitterArguments() {
  TFitterArgumentStore& store = FitterArgumentStore();
  std::lock_guard<std::mutex> guard(store.lock);
  return store.arguments;
}

THWFitter::THWFitter(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0),
      fitParts_(&ClassID_THWFitPart, this, 1, L"HWFitPart"),
      fitConnections_(&ClassID_THWFitConnect, this, 2, L"HWFiterConnect") {
  // The position of a part type in this list is its rank. Without a database the list stays empty
  // and GetErrorRank answers -1 for every type.
  if (IHWInfoDB* db = GetHWDB()) {
    Bo_ns::TObjectsList ranking;
    db->ListKeyTerms(L"FIT_ERROR_RANK", ranking, nullptr);
    for (std::uint32_t i = 0; i < ranking.Count(); ++i)
      errorRanking_.push_back(ranking.GetItemConst(i).GetValue());
  }
  ReadArguments();
}

// Switches are recognised in any case: "-resfilter=abc" sets the resource filter to the caption
// "ABC". An argument that matches none of the switches is ignored.
void THWFitter::ReadArguments() {
  Bo_ns::TObjectsList units, resources;
  static const std::wstring kUnitSwitch = L"-UNITFILTER=";
  static const std::wstring kResourceSwitch = L"-RESFILTER=";
  for (const std::wstring& argument : GetFitterArguments()) {
    // The value is upper-cased along with the switch, so resource captions from the arguments are
    // hashed in upper case.
    const std::wstring upper = Platform::ToUpper(argument);
    if (upper.starts_with(kUnitSwitch)) units.FromCommaText(upper.substr(kUnitSwitch.size()));
    else if (upper.starts_with(kResourceSwitch))
      resources.FromCommaText(upper.substr(kResourceSwitch.size()));
    else if (upper.starts_with(L"-ANIMATEFIT")) animate_ = true;
  }
  // With neither list filled the filters stay empty, and an empty filter logs everything.
  if (units.Count() != 0 || resources.Count() != 0) SetLogFilter(&resources, &units);
}

// The first match wins. With the ranking 7, 3, 9 the type 3 has rank 1, and a type that is not
// listed has -1.
std::int32_t THWFitter::GetErrorRank(std::int32_t partType) {
  for (std::size_t i = 0; i < errorRanking_.size(); ++i)
    if (errorRanking_[i] == partType) return static_cast<std::int32_t>(i);
  return -1;
}

bool THWFitter::IsUnitLogged(std::uint32_t partID) {
  return logUnits_.empty() ||
         std::find(logUnits_.begin(), logUnits_.end(), partID) != logUnits_.end();
}

bool THWFitter::IsResourceLogged(std::uint32_t id) {
  return logResources_.empty() ||
         std::find(logResources_.begin(), logResources_.end(), id) != logResources_.end();
}

// The two lists treat null differently: null resources empty the resource filter, while null units
// leave the unit filter as it was.
void THWFitter::SetLogFilter(const Bo_ns::TObjectsList* resources,
                             const Bo_ns::TObjectsList* units) {
  logResources_.clear();
  if (resources)
    for (std::uint32_t i = 0; i < resources->Count(); ++i)
      logResources_.push_back(CaptionCrc(resources->GetItemConst(i).GetCaption()));
  if (units) {
    logUnits_.clear();
    for (std::uint32_t i = 0; i < units->Count(); ++i)
      logUnits_.push_back(static_cast<std::uint32_t>(units->GetItemConst(i).GetValue()));
  }
}

THWFitter::~THWFitter() = default;

// Does nothing without a register or item definition, or when the fitter already has its item, so
// a repeated call keeps the first registration.
void THWFitter::RegisterItem(Bo_ns::IItemRegister* reg) {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  auto* definition =
      broker ? dynamic_cast<Bo_ns::IQRBItemIDDef*>(broker->FindTypeDef(L"HWI_HWFITTER")) : nullptr;
  if (!reg || !definition || item_) return;
  item_ = std::make_unique<Bo_ns::TItemIDProvider>(this, nullptr, reg, definition->GetSchema(),
                                                   nullptr);
  item_->MarkIDAssigned();
}

void THWFitter::UnregisterItem() { item_.reset(); }

Bo_ns::IItemIDProvider* THWFitter::GetItemIDProvider() { return item_.get(); }

TConstValue THWFitter::GetResourceValue(std::uint32_t unitID, const std::wstring& name,
                                        std::uint32_t flags) {
  return GetPartResource(unitID, name, flags);
}

TConstValue THWFitter::GetPartResource(std::uint32_t partID, const std::wstring& name,
                                       std::uint32_t flags) {
  THWFitPart* part = GetFitPart(partID);
  IHWInfoDB* db = GetHWDB();
  if (!part || !db) return TConstValue();
  return part->GetDefine(db->GetStringHash(name), flags);
}

TConstValue THWFitter::GetPortResource(std::uint32_t partID, std::uint32_t port,
                                       const std::wstring& name) {
  THWFitPart* part = GetFitPart(partID);
  THWFitConnect* connect = part ? part->FindConnection(port) : nullptr;
  IHWInfoDB* db = GetHWDB();
  if (!connect || !db) return TConstValue();
  return connect->GetCapacity(db->GetStringHash(name));
}

TConstValue THWFitter::GetGlobalConst(std::uint32_t nameID) { return GetDefine(nameID); }

// A part that does not have the resource at all answers false. Switched-off connections are passed
// over, so the answer can differ from one scenario to the next.
bool THWFitter::IsResourceLocal(std::uint32_t partID, const std::wstring& name) {
  THWFitPart* part = GetFitPart(partID);
  IHWInfoDB* db = GetHWDB();
  if (!part || !db) return false;
  const std::uint32_t id = db->GetStringHash(name);
  THWFitValueMap ids;
  part->CollectResourceIDs(ids);
  if (ids.find(id) == ids.end()) return false;
  for (THWFitConnect* connect : part->GetConnections())
    if (!connect->IsSwitchedOff() && connect->HasTransportedFrom(id, part)) return false;
  return true;
}

bool THWFitter::ProvidesResource(std::uint32_t partID, const std::wstring& name) {
  THWFitPart* part = GetFitPart(partID);
  IHWInfoDB* db = GetHWDB();
  if (!part || !db) return false;
  const std::uint32_t id = db->GetStringHash(name);
  // A condition counts only when its value has state 1 and is not negative; zero still counts as
  // provided.
  for (THWFitCondition* condition : part->GetConditions())
    if (condition->GetID() == id && condition->GetValue().State == 1 &&
        condition->GetValue().Value >= 0)
      return true;
  return false;
}

// A root without an info object is treated like null: both the cached root and its block object
// are cleared.
void THWFitter::SetDSRoot(IHWInfoRoot* root) {
  IHWInfo* info = root ? root->GetHWInfo() : nullptr;
  SetCachedRoot(info ? root : nullptr, info ? info->GetBlockObject() : nullptr);
}

void THWFitter::SetName(const std::wstring& name) {
  name_ = Platform::CutToUtf16Units(name, kMaxFitterName);
}

bool THWFitter::SetEventHandler(THWFittingCallback callback, void* data) {
  // Function and data are compared together, so the same callback with other data replaces the
  // stored pair.
  if (callback == callback_ && data == callbackData_) return false;
  callback_ = callback;
  callbackData_ = data;
  return true;
}

void THWFitter::AddPart(IHWConfigPart* part) {
  if (!part) return;
  auto* fitPart = new THWFitPart(&fitParts_);
  fitParts_.InsertElem(static_cast<std::uint32_t>(-1), fitPart, true);
  fitPart->SetConfigPart(part);
  // The maps are extended only when they covered every part before this insertion, for example 4
  // indexed and 5 now held. Otherwise they are left behind, and IndexParts rebuilds them at the
  // next lookup.
  if (indexedParts_ + 1 == fitParts_.Size()) {
    partsByConfig_.emplace(part, fitPart);
    partsByID_.emplace(fitPart->GetID(), fitPart);
    indexedParts_ = fitParts_.Size();
  }
}

// A record that yields no match key cannot be compared with the held connections and is always
// added.
void THWFitter::AddConnection(const THWConnectRecord& record) {
  // A wiring comes from both of its ends: seen from the other end it is the same connection.
  if (keyedConnections_ != fitConnections_.Size()) {
    connectionKeys_.clear();
    for (std::uint32_t i = 0; i < fitConnections_.Size(); ++i) {
      THWFitConnect::TMatchKey key;
      if (auto* held = dynamic_cast<THWFitConnect*>(fitConnections_.GetByIndex(i));
          held && held->GetMatchKey(key))
        connectionKeys_.insert(key);
    }
    // The size is the only sign of a change made elsewhere, so it has to be stored after each
    // rebuild and each insertion.
    keyedConnections_ = fitConnections_.Size();
  }
  THWFitConnect::TMatchKey key;
  const bool keyed = THWFitConnect::GetMatchKey(&record, key);
  if (keyed && connectionKeys_.count(key)) return;
  auto* connect = new THWFitConnect(&fitConnections_);
  fitConnections_.InsertElem(static_cast<std::uint32_t>(-1), connect, true);
  connect->Setup(record);
  // The ID is the list size after the insertion, so the first connection gets 1. The redundant
  // groups refer to connections by this ID.
  connect->SetID(fitConnections_.Size(), 0);
  // The key is read back from the connection after Setup, the same way the rebuild above reads it,
  // so both paths fill the set alike.
  THWFitConnect::TMatchKey held;
  if (connect->GetMatchKey(held)) connectionKeys_.insert(held);
  keyedConnections_ = fitConnections_.Size();
}

// Rebuilds both maps when the list size differs from the indexed one. A sort needs no rebuild,
// because the maps hold pointers and not positions. emplace keeps the first part of a duplicate
// key.
void THWFitter::IndexParts() {
  if (indexedParts_ == fitParts_.Size()) return;
  partsByConfig_.clear();
  partsByID_.clear();
  for (std::uint32_t i = 0; i < fitParts_.Size(); ++i)
    if (auto* fitPart = dynamic_cast<THWFitPart*>(fitParts_.GetByIndex(i))) {
      if (IHWConfigPart* config = fitPart->GetConfigPart()) partsByConfig_.emplace(config, fitPart);
      partsByID_.emplace(fitPart->GetID(), fitPart);
    }
  indexedParts_ = fitParts_.Size();
}

IHWFitPart* THWFitter::FindPart(IHWConfigPart* part) {
  if (!part) return nullptr;
  IndexParts();
  const auto found = partsByConfig_.find(part);
  // The hit is checked again because a part can be bound differently since it was indexed without
  // the list size changing.
  if (found != partsByConfig_.end() && found->second->IsBoundTo(part)) return found->second;
  for (std::uint32_t i = 0; i < fitParts_.Size(); ++i)
    if (auto* fitPart = dynamic_cast<THWFitPart*>(fitParts_.GetByIndex(i)))
      if (fitPart->IsBoundTo(part)) return fitPart;
  return nullptr;
}

THWFitPart* THWFitter::GetFitPart(std::uint32_t id) {
  IndexParts();
  // The index answers a part that still has the ID; any other question takes the full pass.
  if (const auto found = partsByID_.find(id);
      found != partsByID_.end() && found->second->GetID() == id)
    return found->second;
  for (std::uint32_t i = 0; i < fitParts_.Size(); ++i)
    if (auto* fitPart = dynamic_cast<THWFitPart*>(fitParts_.GetByIndex(i)))
      if (fitPart->GetID() == id) return fitPart;
  return nullptr;
}

THWFitConnect* THWFitter::GetFitConnection(std::uint32_t id) {
  for (std::uint32_t i = 0; i < fitConnections_.Size(); ++i)
    if (auto* connect = dynamic_cast<THWFitConnect*>(fitConnections_.GetByIndex(i)))
      if (connect->GetID() == id) return connect;
  return nullptr;
}

// The order is that of the fit parts, which a fitting sorts, so after DoFit it need not be the
// order in which the parts were added.
std::vector<IHWConfigPart*> THWFitter::GetParts() {
  std::vector<IHWConfigPart*> parts;
  for (std::uint32_t i = 0; i < fitParts_.Size(); ++i)
    if (auto* fitPart = dynamic_cast<THWFitPart*>(fitParts_.GetByIndex(i)))
      parts.push_back(fitPart->GetConfigPart());
  return parts;
}

std::vector<THWConnectRecord> THWFitter::GetConnections() {
  std::vector<THWConnectRecord> records;
  for (std::uint32_t i = 0; i < fitConnections_.Size(); ++i) {
    auto* connect = dynamic_cast<THWFitConnect*>(fitConnections_.GetByIndex(i));
    if (!connect) continue;
    THWFitPart* a = connect->GetEnd(0);
    THWFitPart* b = connect->GetEnd(1);
    records.push_back({a ? a->GetConfigPart() : nullptr, connect->GetPort(0),
                       b ? b->GetConfigPart() : nullptr, connect->GetPort(1)});
  }
  return records;
}

// Report lines go out as information, every other kind as an error; results of kind none are
// skipped.
void THWFitter::ReportResults(const THWFitResults& results) {
  for (const TIOUnitFitResult& result : results) {
    if (result.Kind == HWFIT_RESULT_NONE) continue;
    std::wstring text;
    GetMessageText(text, &result, true);
    if (result.Kind == HWFIT_RESULT_REPORT) Qrbinfo_ns::OPM_AddInfo(text);
    else Qrbinfo_ns::OPM_AddError(text);
  }
}

// Answers HWFIT_STATE_FITTED only when no group is over-full and every scenario run fits. The
// callback, if set, gets the begin event with -1 and the end event with the answer.
std::int32_t THWFitter::DoFit(bool withScenarios) {
  Qrbinfo_ns::TQRBFI trace(L"THWFitter::DoFit");
  if (callback_) callback_(callbackData_, kFitEventBegin, -1);
  results_.clear();
  // CountScenarios appends to this list without emptying it, so it has to be cleared first, or
  // findings of an earlier fitting would fail this one.
  groupResults_.clear();
  const std::int32_t count = CountScenarios();
  // An over-full group fails the fitting in every scenario; its findings come first.
  bool allFit = groupResults_.empty();
  THWFitResults collected;
  Qrbinfo_ns::TOPMRunable task;
  task.Start(L"Checking hardware definition", 0);
  ReportResults(groupResults_);
  if (withScenarios && count > 0) {
    for (std::int32_t scenario = 0; scenario < count; ++scenario) {
      Qrbinfo_ns::TOPMRunable step;
      step.Start(Platform::FormatW(L"Redundancy scenario %d/%d", scenario + 1, count), 1);
      // FitScenario judges by whether the list is empty and does not clear it, so leftovers of the
      // previous scenario would make this one fail.
      results_.clear();
      const bool ok = FitScenario(scenario);
      ReportResults(results_);
      step.Finish(ok);
      // Only failing scenarios are kept; they accumulate in scenario order, as the next turn
      // clears the list.
      if (!ok) collected.insert(collected.end(), results_.begin(), results_.end());
      allFit = allFit && ok;
    }
  } else {
    results_.clear();
    const bool ok = FitScenario(HWFIT_NO_SCENARIO);
    ReportResults(results_);
    collected = results_;
    allFit = allFit && ok;
  }
  // The final list starts with the group findings, followed by those of the scenarios.
  results_ = groupResults_;
  results_.insert(results_.end(), collected.begin(), collected.end());
  task.Finish(allFit);
  const std::int32_t answer = allFit ? HWFIT_STATE_FITTED : HWFIT_STATE_FAILED;
  if (callback_) callback_(callbackData_, kFitEventEnd, answer);
  return answer;
}

std::uint32_t THWFitter::SwitchedIndex(std::int32_t scenario, std::size_t position) {
  // The bit of the pair's position picks the member that is off. Scenario 5 (binary 101) switches
  // off index 1 in pairs 0 and 2 and index 0 in pair 1. Pair 8 uses bit 0 again and so always
  // switches with pair 0. The unsigned cast turns -1 into all ones, giving index 1 for every pair.
  return (static_cast<std::uint32_t>(scenario) >> (position % 8)) & 1u;
}

std::int32_t THWFitter::CountScenarios() {
  groups_.clear();
  IHWInfoDB* db = GetHWDB();
  auto connections = FitterElementsOf<THWFitConnect>(fitConnections_);
  for (THWFitConnect* connect : connections) {
    // Both ends are looked at, so a connection with a grouped port at each end joins two groups.
    for (int side = 0; side < 2; ++side) {
      THWFitPart* end = connect->GetEnd(side);
      IHWInterface* interface = connect->GetEndInterface(side);
      IHWInfo* info = interface ? interface->GetInfo() : nullptr;
      Bo_ns::TQRBPropertyManager* pm = info ? info->GetPropertyManager() : nullptr;
      const std::uint32_t group = pm ? pm->GetPropertyUInt32(L"Group") : 0;
      if (!end || group == 0) continue;
      // The part ID sits in the upper 16 bits and the group number in the lower 16: part 5 with
      // group 2 gives 0x00050002. The log lines below split it the same way.
      const std::uint32_t key = (end->GetID() << 16) | (group & 0xFFFFu);
      std::vector<std::uint32_t>& members = groups_[key];
      members.push_back(connect->GetID());
      // Tested at each new member, so a group of four gives two findings, one for the third and
      // one for the fourth.
      if (members.size() >= 3)
        groupResults_.emplace_back(HWFIT_RESULT_REDUNDANCY, end->GetID(), 0, 0, 0,
                                   L"Too much redundancy ports", end->GetCoreDistance());
    }
  }
  // Only groups of exactly two remain, since the scenario code indexes members 0 and 1. A single
  // connection has no alternative to switch to.
  for (auto it = groups_.begin(); it != groups_.end();) {
    if (it->second.size() != 2) it = groups_.erase(it);
    else ++it;
  }
  for (const auto& [key, members] : groups_)
    for (std::uint32_t id : members)
      if (THWFitConnect* connect = GetFitConnection(id)) connect->SetRedundant(key);
  // Without a database the answer is 0 even when pairs exist. The pairs stay in groups_, so the
  // run without scenarios still switches index 1 of each off.
  if (groups_.empty() || !db) return 0;
  Qrbinfo_ns::TQRBInfoFormatter& log = Qrbinfo_ns::InfoFormatter();
  log.PrintMessage(kFitterInfo, L"Several Power scenarios will be checked. Use MsgLevel5 for detailed output");
  std::uint32_t counter = 0;
  for (const auto& [key, members] : groups_)
    for (std::uint32_t id : members) {
      log.PrintMessage(kFitterDebug, L"Scene%03d Part %u Group %u ConID %08X", counter,
                       key >> 16, key & 0xFFFFu, id);
      ++counter;
    }
  // Every combination of the pairs' switches while they fit in 8 bits, else 256 of them.
  const std::size_t n = groups_.size();
  // Three pairs give 8 scenarios and seven give 128; from eight pairs on it is 256.
  return n < 8 ? (1 << n) : HWFIT_MAX_SCENARIOS;
}

// Expects groups_ from CountScenarios and an empty results_. It works in three stages: reset with
// the scenario's switches, evaluate until stable, then check and describe the outcome.
bool THWFitter::FitScenario(std::int32_t scenario) {
  scenario_ = scenario;
  Qrbinfo_ns::TQRBInfoFormatter& log = Qrbinfo_ns::InfoFormatter();
  std::set<std::uint32_t> off;
  std::size_t k = 0;
  // k follows the key order of the map. The report further down counts the same way, so groups_
  // must not change in between.
  for (const auto& [key, members] : groups_) off.insert(members[SwitchedIndex(scenario, k++)]);
  auto connections = FitterElementsOf<THWFitConnect>(fitConnections_);
  // All switches are set before anything is reset, so no part or connection starts the scenario
  // with a switch of the previous one.
  for (THWFitConnect* connect : connections)
    connect->SetSwitchedOff(off.count(connect->GetID()) != 0);
  for (THWFitConnect* connect : connections) connect->Reset();
  for (THWFitPart* part : FitterElementsOf<THWFitPart>(fitParts_)) part->Reset();
  // Less complex parts are evaluated first in every round.
  SortFitParts(fitParts_, [](THWFitPart& a, THWFitPart& b) {
    return a.GetComplexity() < b.GetComplexity();
  });
  auto parts = FitterElementsOf<THWFitPart>(fitParts_);
  std::int32_t round = 0;
  // Each round evaluates every part and adds up the changes; the loop ends after the first round
  // without any. It relies on Evaluate returning 0 once a part has settled.
  for (std::int32_t updates = 1; updates != 0; ++round) {
    if (animate_) WriteChart(true, round);
    updates = 0;
    for (THWFitPart* part : parts) updates += part->Evaluate();
    log.PrintMessage(kFitterDebug, L"Fitting Round %d got %d Updates", round, updates);
  }
  // Draws the settled state. If the third round brings no update, charts 0 to 2 were written
  // before the rounds and this one has index 3.
  if (animate_) WriteChart(true, round);
  // Findings are gathered in rank order. The cast turns rank -1 into the largest value, so
  // unranked parts come last, and parts of equal rank stay sorted by complexity.
  SortFitParts(fitParts_, [](THWFitPart& a, THWFitPart& b) {
    return static_cast<std::uint32_t>(a.GetErrorRank()) <
           static_cast<std::uint32_t>(b.GetErrorRank());
  });
  // The earlier snapshot still has the complexity order, so it is taken again after the sort.
  parts = FitterElementsOf<THWFitPart>(fitParts_);
  for (THWFitPart* part : parts) {
    // The limit is tested between parts, so a single part can still carry the count beyond it.
    if (results_.size() > HWFIT_RESULT_LIMIT) break;
    part->CheckResources(results_);
  }
  for (THWFitConnect* connect : connections) {
    if (results_.size() > HWFIT_RESULT_LIMIT) break;
    if (!connect->IsSwitchedOff()) connect->CheckResources(results_);
  }
  // Settled before the report lines are added, so only real findings decide whether the scenario
  // fits.
  const bool failed = !results_.empty();
  if (scenario != HWFIT_NO_SCENARIO) {
    if (failed && !groups_.empty())
      results_.emplace_back(HWFIT_RESULT_REPORT, 0, 0, 0, 0,
                            L"The redundancy scenario was computed as the following:", 0);
    k = 0;
    for (const auto& [key, members] : groups_) {
      // k advances before the check for missing connections, so a skipped pair does not shift the
      // bits of those after it.
      const std::uint32_t index = SwitchedIndex(scenario, k++);
      THWFitConnect* unused = GetFitConnection(members[index]);
      THWFitConnect* used = GetFitConnection(members[1 - index]);
      if (!unused || !used) continue;
      const std::wstring line = Platform::FormatW(
          L"Connection %s<->%s used instead %s<->%s", used->GetEndName(0, true).c_str(),
          used->GetEndName(1, true).c_str(), unused->GetEndName(0, true).c_str(),
          unused->GetEndName(1, true).c_str());
      if (FitterDebugOn()) log.PrintMessage(kFitterDebug, L"%s", line.c_str());
      if (failed) results_.emplace_back(HWFIT_RESULT_REPORT, 0, 0, 0, 0, line, 0);
    }
  }
  return !failed;
}

bool THWFitter::IsResourceIgnored(std::uint32_t id) {
  for (std::uint32_t ignored : ignored_)
    if (ignored == id) return true;
  return false;
}

// Replaces the whole list. Captions are hashed as given, without the upper-casing that the
// argument filters get.
void THWFitter::SetIgnoredResources(const Bo_ns::TObjectsList& list) {
  ignored_.clear();
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    ignored_.push_back(CaptionCrc(list.GetItemConst(i).GetCaption()));
  }
}

}  // namespace Hwinfo_ns
