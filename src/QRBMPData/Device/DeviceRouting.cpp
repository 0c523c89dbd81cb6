// The routing tables of a device: after a successful fitting, every block of audio IDs that a
// unit provides is routed over the unit network to the master unit along the path whose
// narrowest link has the least capacity that still suffices; every unit on it records the hop.
#include <algorithm>
#include <map>
#include <utility>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/DeviceUnits.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitNetwork.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using Hwinfo_ns::TConstValue;

namespace {

// RoutingLog shares the program-wide formatter; it creates no log of its own.
Qrbinfo_ns::TQRBInfoFormatter& RoutingLog() { return Qrbinfo_ns::InfoFormatter(); }

// The starting value for a running minimum in FilterResourceRoutes. A path with a single node has
// no link to lower it, so it keeps this amount and passes for any requirement up to it.
constexpr std::int32_t kAnyAmount = 0x7FFFFFFE;

// The units by ID while a device rebuilds its routing tables on this thread, so that each
// path's units are found without a pass over the list; null outside a rebuild.
struct TRoutingUnits {
  // The list that byID was built from. RoutingUnit compares its address, so the index is never
  // used for another device's list.
  Bo_ns::IBOBaseVector* list;
  const TUnitsByID* byID;
};
// Thread-local, so a lookup on another thread does not see this rebuild's index and goes to the
// list itself.
thread_local TRoutingUnits routingUnits{nullptr, nullptr};

// Sets the index for the lifetime of the scope and puts back the previous one on every way out, so
// nested scopes unwind correctly. Copying is deleted because a second destructor would restore
// outer_ again.
class TRoutingUnitsScope {
 public:
  TRoutingUnitsScope(Bo_ns::IBOBaseVector& list, const TUnitsByID& byID) : outer_(routingUnits) {
    // Only addresses are stored: the list and the index must outlive the scope.
    // UpdateRoutingTables therefore declares byID before unitsScope, as locals are destroyed in
    // reverse order.
    routingUnits = {&list, &byID};
  }
  ~TRoutingUnitsScope() { routingUnits = outer_; }
  TRoutingUnitsScope(const TRoutingUnitsScope&) = delete;
  TRoutingUnitsScope& operator=(const TRoutingUnitsScope&) = delete;

 private:
  TRoutingUnits outer_;
};

// Gives the unit with this ID, from the index when it belongs to this very list and otherwise
// through the list's own lookup. Callers must handle null, which an element of another class also
// yields.
TIOUnit* RoutingUnit(Bo_ns::IBOBaseVector& list, std::uint32_t id) {
  if (routingUnits.list == &list) return routingUnits.byID->Find(id);
  return dynamic_cast<TIOUnit*>(list.GetByID(id));
}

// ---- what the units and the fitter answer; empty where a unit carries none.

void ClearUnitRouting(TIOUnit& unit) { unit.ClearRouting(); }
std::uint32_t AddUnitRoutingAddr(TIOUnit& unit, IAudioIDProvider* provider, std::uint32_t address,
                                 std::uint32_t port) {
  return unit.AddRoutingAddr(provider, address, port);
}
// The returned address is the one the next unit towards the master receives the signal on;
// RouteAlongPath chains the hops through it.
std::uint32_t AddUnitRouting(TIOUnit& unit, IAudioIDProvider* provider, std::uint32_t address,
                             std::uint32_t in, std::uint32_t out) {
  return unit.AddRouting(provider, address, in, out);
}
std::uint32_t PortOf(TIOUnit& unit, TIOUnit& other) { return unit.GetPortOf(&other); }
std::uint32_t KindOf(TIOUnit& unit) { return unit.GetUnitKind(); }
// The unit's audio-ID providers in order, from its signal-providing part.
std::vector<IAudioIDProvider*> ProvidersOf(TIOUnit& unit) {
  // Null providers are dropped, so a position here can differ from the unit's own provider index.
  // A unit without a signal-providing part gives an empty list, and UpdateRoutingTables then skips
  // it.
  std::vector<IAudioIDProvider*> providers;
  if (auto* providing = dynamic_cast<ISignalProvidingObject*>(&unit))
    for (std::uint32_t i = 0; i < providing->GetAudioIDProviderCount(); ++i)
      if (IAudioIDProvider* provider = providing->GetAudioIDProvider(i))
        providers.push_back(provider);
  return providers;
}
TConstValue PortResource(Hwinfo_ns::IHWFitter* fitter, std::uint32_t partID, std::uint32_t port,
                         const std::wstring& name) {
  // Without a fitter the result is a default constant, which FilterResourceRoutes tests for as an
  // empty amount.
  return fitter ? fitter->GetPortResource(partID, port, name) : TConstValue();
}

// A text of the database with its "%s" places filled in order; nothing else of it is read as a
// format, so a database text cannot ask for arguments that are not there.
std::wstring FillText(const std::wstring& text, std::initializer_list<std::wstring> values) {
  // With the values M and U, "%s to %s, 50%%" becomes "M to U, 50%". A "%s" beyond the last value
  // stays as written, and surplus values are ignored. Inserted values are not scanned again, so a
  // unit name containing "%s" takes no further value.
  std::wstring result;
  auto next = values.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L's' && next != values.end()) {
      result += *next++;
      ++i;
    } else if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'%') {
      result += L'%';
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

// Without an object or a database the key itself serves as the text; it has no places to fill, so
// the names passed to FillText do not appear.
std::wstring DatabaseText(IMPObject* object, const wchar_t* key) {
  Hwinfo_ns::IHWInfoDB* database = object ? object->GetHWInfoDB() : nullptr;
  return database ? database->GetText(key) : std::wstring(key);
}

// The name of the provider's first audio ID stands for the whole block in the route log; it is
// empty when there is no provider or no first ID.
std::wstring ProviderText(IAudioIDProvider* provider) {
  IAudioID* first = provider ? provider->GetAudioID(0) : nullptr;
  return first ? first->GetName(0, 0, 0, 0) : std::wstring();
}

}  // namespace

void TBaseDevice::ClearSignalRouting() {
  // Held for the whole walk, since the loop reads the size and then the elements by index.
  Qrbutil_ns::TBAutoLock lock(ioUnits_.GetLockObject(), false,
                              QRB_LOCK_SITE("TBaseDevice::ClearSignalRouting"));
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i)
    if (auto* unit = dynamic_cast<TIOUnit*>(ioUnits_.GetByIndex(i))) ClearUnitRouting(*unit);
}

// Clears the old tables first, then fits, then routes unit by unit. A failed fitting thus leaves
// the tables empty rather than stale. False means that the fitting failed, or that at least one
// unit has no path or too little capacity; routes recorded before such a failure stay.
bool TBaseDevice::UpdateRoutingTables(Bo_ns::TObjectsList* messages) {
  ClearSignalRouting();
  ResetFittingState();
  UpdateHWFitting(true);
  if (GetFittingState() != FITSTATE_FITTED) {
    GetHWFittingMessages(messages);
    Qrbinfo_ns::OPM_AddError(L"Hardware definition check failed. Cannot update routing tables!");
    RoutingLog().PrintMessage(0x2004, L"HW Fitting failed, will not update routing tables!");
    return false;
  }
  bool result = true;
  Qrbinfo_ns::TOPMRunable task;
  task.Start(L"Updating routing tables", static_cast<std::int32_t>(ioUnits_.Size()));

  TUnitNeighbors neighbors;
  const std::set<std::uint32_t> resources{Hwinfo_ns::HWTextCRC(L"RESOURCE.AUDIO_CONTROLLER")};
  TIOUnitNwCalc::GetUnitNeighbors(this, neighbors, &resources);
  const auto masterID = static_cast<std::uint32_t>(GetConst(L"$MASTERUNITID"));
  // Built once, before the loop, because every unit's search runs against the same master and
  // neighbours.
  const TUnitPathIndex pathIndex(masterID, neighbors);
  auto* master =
      dynamic_cast<TIOUnit*>(static_cast<Bo_ns::IBOBaseVector&>(ioUnits_).GetByID(masterID));
  const std::wstring masterName = master ? master->GetName() : std::wstring();

  const TUnitsByID byID(static_cast<Bo_ns::IBOBaseVector&>(ioUnits_));
  const TRoutingUnitsScope unitsScope(static_cast<Bo_ns::IBOBaseVector&>(ioUnits_), byID);
  // The units in name order, from a copy: the unit list keeps its own order on every way out.
  std::vector<std::pair<std::wstring, TIOUnit*>> order;
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i)
    if (auto* unit = dynamic_cast<TIOUnit*>(ioUnits_.GetByIndex(i));
        unit && Bo_ns::IBlockObject::IsBlockObject(unit, "TBaseDevice::UpdateRoutingTables"))
      order.emplace_back(unit->GetName(), unit);
  // Only names are compared: units with equal names keep their list order, whereas comparing whole
  // pairs would order them by pointer value.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  for (const auto& [name, unit] : order) {
    // Counted before the checks below, so that skipped units advance the progress too.
    task.Step(1);
    if (unit->HasReservedID() || unit->GetID() == masterID) continue;
    const std::vector<IAudioIDProvider*> providers = ProvidersOf(*unit);
    if (providers.empty()) continue;
    std::vector<TNodePath> paths;
    // A missing path fails the run but not the loop: later units are still searched, so each one
    // without a path gets its own message.
    if (pathIndex.SearchPaths(unit->GetID(), paths) == 0) {
      const std::wstring text = FillText(DatabaseText(this, L"STR_NOROUTE"), {masterName, name});
      Qrbinfo_ns::OPM_AddError(text);
      // The text goes in as an argument, not as the format, because unit names may contain percent
      // signs.
      RoutingLog().PrintMessage(0x2004, L"%s", text.c_str());
      result = false;
      continue;
    }
    for (IAudioIDProvider* provider : providers) {
      // After any failure, of this unit or an earlier one, no further provider is routed.
      if (!result) break;
      const wchar_t* resource = provider->IsOutput() ? L"RESOURCE.DAout" : L"RESOURCE.DAin";
      if (FilterResourceRoutes(paths, resource, provider->GetCount()) == 0) {
        Qrbinfo_ns::OPM_AddError(FillText(DatabaseText(this, L"STR_ROUTING_FAIL"),
                                          {provider->GetName(0), masterName, name}));
        result = false;
        break;
      }
      // The filter must have run first: it puts the tightest sufficient path in front and fills in
      // the port numbers that RouteAlongPath reads.
      RouteAlongPath(paths.front(), provider);
    }
  }
  task.Finish(result);
  return result;
}

// Reduces paths to those that can carry the required amount, ordered by rising bottleneck, and
// returns how many remain. With 10 required and bottlenecks of 64, 8 and 16, the 8 is dropped and
// the result is 16, 64.
std::uint32_t TBaseDevice::FilterResourceRoutes(std::vector<TNodePath>& paths,
                                                const std::wstring& resourceName,
                                                std::uint32_t required) {
  // The lookup uses the upper-case name: "RESOURCE.DAout" is asked for as "RESOURCE.DAOUT".
  const std::wstring resource = Platform::ToUpper(resourceName);
  Hwinfo_ns::IHWFitter* fitter = GetCurrentFitter();
  Bo_ns::IBOBaseVector& units = ioUnits_;
  auto unitOf = [&units](std::uint32_t id) { return RoutingUnit(units, id); };
  // The map's key order does the sorting. It holds one path per bottleneck value: a later path
  // with an equal value replaces the earlier one.
  std::map<std::int32_t, TNodePath> kept;
  for (TNodePath& path : paths) {
    TConstValue bottleneck(kAnyAmount, Hwinfo_ns::CONST_STATE_AMOUNT);
    std::vector<TPathNode>& nodes = path.GetNodes();
    // Every link between two nodes is tested, the one into the providing unit too, each on its
    // own two amounts.
    for (std::size_t i = 0; i + 1 < nodes.size() && bottleneck.IsUsableAmount(); ++i) {
      TIOUnit* unit = unitOf(nodes[i].unit);
      TIOUnit* next = unitOf(nodes[i + 1].unit);
      if (!unit || !next) {
        bottleneck = TConstValue(Hwinfo_ns::HWI_UNDEFINED, Hwinfo_ns::CONST_STATE_AMOUNT);
        break;
      }
      // The ports are stored in the path itself and travel with it when it is moved. The first
      // node gets no portPrev and the last no portNext.
      nodes[i].portNext = PortOf(*unit, *next);
      nodes[i + 1].portPrev = PortOf(*next, *unit);
      const TConstValue out = PortResource(fitter, unit->GetID(), nodes[i].portNext, resource);
      const TConstValue in = PortResource(fitter, next->GetID(), nodes[i + 1].portPrev, resource);
      // Both ends of the link must have the resource. The undefined mark keeps "cannot carry it at
      // all" apart from "too little of it", which is logged separately below.
      if (out.IsEmpty() || out.IsUndefinedMark() || in.IsEmpty() || in.IsUndefinedMark()) {
        bottleneck = TConstValue(Hwinfo_ns::HWI_UNDEFINED, Hwinfo_ns::CONST_STATE_AMOUNT);
        break;
      }
      // Amounts of 32 and 24 at the two ends of one link and 16 and 48 at the next give a
      // bottleneck of 16.
      bottleneck.Value = std::min({bottleneck.Value, out.Value, in.Value});
    }
    const std::wstring text = path.GetText();
    if (bottleneck.IsUndefinedMark()) {
      RoutingLog().PrintMessage(0x2005, L"%S Leaving path %s: will not transport %s",
                                "TBaseDevice::FilterResourceRoutes", text.c_str(),
                                resource.c_str());
    } else if (bottleneck.Value < static_cast<std::int64_t>(required)) {
      RoutingLog().PrintMessage(0x2005, L"%S Leaving path %s: not enough resource %s",
                                "TBaseDevice::FilterResourceRoutes", text.c_str(),
                                resource.c_str());
    } else {
      kept[bottleneck.Value] = std::move(path);
    }
  }
  // The kept paths were moved out, so the old entries are discarded before the sorted ones are put
  // back.
  paths.clear();
  for (auto& [value, path] : kept) {
    RoutingLog().PrintMessage(0x2005, L"Remaining path: %s", path.GetText().c_str());
    paths.push_back(std::move(path));
  }
  return static_cast<std::uint32_t>(paths.size());
}

bool TBaseDevice::RouteAlongPath(const TNodePath& path, IAudioIDProvider* provider) {
  const auto masterID = static_cast<std::uint32_t>(GetConst(L"$MASTERUNITID"));
  std::wstring route = Platform::FormatW(L"ROUTE %s : ", ProviderText(provider).c_str());
  // The first recording unit starts from address 0; each later one takes the address its
  // predecessor returned.
  std::uint32_t address = 0;
  const std::vector<TPathNode>& nodes = path.GetNodes();
  Bo_ns::IBOBaseVector& units = ioUnits_;
  const bool output = provider && provider->IsOutput();
  // The signal runs from the providing unit at the path's end to the master at its start; the
  // providing unit itself records nothing.
  for (std::size_t i = nodes.size() >= 2 ? nodes.size() - 1 : 0; i-- > 0;) {
    // With four nodes the loop visits 2, 1 and 0, leaving out the provider at 3. With fewer than
    // two nodes it visits none.
    const TPathNode& node = nodes[i];
    TIOUnit* unit = RoutingUnit(units, node.unit);
    // A skipped unit leaves the address unchanged, so the next one continues from the last
    // recorded hop.
    if (!unit || KindOf(*unit) == 12) continue;
    if (unit->GetID() == masterID) {
      // The route ends at the master: it records only the arriving address and port, with no
      // outgoing side.
      AddUnitRoutingAddr(*unit, provider, address, node.portNext);
      route += Platform::FormatW(L"Unit%d P%02d.A%04d, ", static_cast<int>(unit->GetID()),
                                 static_cast<int>(node.portNext), static_cast<int>(address));
      continue;
    }
    // The direction decides which port is which. With portNext 3 and portPrev 1, an input block
    // enters at 3 and leaves at 1; an output block enters at 1 and leaves at 3.
    const std::uint32_t in = output ? node.portPrev : node.portNext;
    const std::uint32_t out = output ? node.portNext : node.portPrev;
    const std::uint32_t before = address;
    address = AddUnitRouting(*unit, provider, address, in, out);
    route +=
        Platform::FormatW(L"Unit%d P%02d.A%04d -> P%02d.A%04d, ", static_cast<int>(unit->GetID()),
                          static_cast<int>(node.portNext), static_cast<int>(before),
                          static_cast<int>(node.portPrev), static_cast<int>(address));
  }
  RoutingLog().PrintMessage(0x2005, L"%s", route.c_str());
  return true;
}

}  // namespace Mpd_ns
