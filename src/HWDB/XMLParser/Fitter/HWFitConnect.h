#pragma once
// THWFitConnect: one cable between a port of one configured part and a port of another during
// a fitting run. It knows how much of each resource it can carry (from what the two ports'
// interfaces declare), carries what a part passes on to it to the other end, and checks at the
// end that it carries enough of each.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "HWDB/XMLParser/Fitter/HWFitCondition.h"
#include "HWDB/XMLParser/Fitter/HWFitIntf.h"
#include "HWDB/XMLParser/Fitter/HWFitPart.h"
#include "HWDB/XMLParser/Fitter/HWFitResult.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"

namespace Hwinfo_ns {

class IHWInterface;

class THWFitConnect : public THWInfo, public THWInfoFitObj, public IHWFitConnect {
 public:
  explicit THWFitConnect(Bo_ns::IBlockObject* parent);
  ~THWFitConnect() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWFitConnect"; }
  // "%d -> %d": the IDs of the parts at end A and end B.
  std::wstring GetClassName() override;

  // IHWFitConnect
  IHWInfo* GetInfo() override { return this; }
  bool IsSwitchedOff() override { return redundant_ && switchedOff_; }
  bool HasEnd(IHWFitPart* part, std::uint32_t port) override;
  bool Matches(const THWConfigConnect* connection) override;
  // The two ends as Matches compares them (configured part ID and port each), the lesser end
  // first, so that equal keys are the connections Matches pairs; false where it pairs none.
  using TMatchKey = std::array<std::uint32_t, 4>;
  bool GetMatchKey(TMatchKey& key);
  static bool GetMatchKey(const THWConfigConnect* connection, TMatchKey& key);
  bool Equals(IHWFitConnect* other) override;
  IHWFitPart* GetNearerEnd() override;

  // Finds both ends among the fitter's parts and the capacities in their ports' interfaces;
  // false when a part, its fit part or a port's interface is missing.
  bool Setup(const THWConfigConnect& connection);
  // Before every scenario: nothing evaluated, nothing transported.
  void Reset();
  void SetRedundant(std::uint32_t key) {
    group_ = key;
    redundant_ = true;
  }
  std::uint32_t GetGroup() const { return group_; }
  bool IsRedundant() const { return redundant_; }
  // A connection that is not redundant stays on.
  void SetSwitchedOff(bool off);
  // The number of capacity conditions evaluated now in the part's context.
  std::int32_t EvaluateCapacities(THWFitPart* part);
  TConstValue GetCapacity(std::uint32_t id);
  // What the connection carries of the resource from a source other than the given one (any
  // source when null); {0x7FFFFFFF, 0} while it is not evaluated.
  TConstValue GetTransported(std::uint32_t id, IHWInfo* source);
  // True when the value was taken on.
  bool Transport(std::uint32_t id, const TConstValue& value, THWFitPart* source);
  bool HasTransportedFrom(std::uint32_t id, IHWInfo* part);
  bool HasTransportedFromOther(std::uint32_t id, IHWInfo* part);
  void CollectTransportedIDs(THWFitValueMap& ids);
  // Sums the transported values by ID, leaving out those of the part (none when null).
  void CollectTransportedValues(THWFitValueMap& values, IHWInfo* part);
  void CollectCapacities(THWFitValueMap& values);
  // Every transported resource is checked: kind 14 without a capacity, 15 over it.
  std::int32_t CheckResources(THWFitResults& results);
  // The name of the end's port interface, after the part's text and "." when asked.
  std::wstring GetEndName(int side, bool withPart);
  // The CORE_DISTANCE of the nearer end, 0 without one.
  std::uint32_t GetRankingValue();

  THWFitPart* GetEnd(int side) const { return side == 0 ? endA_ : endB_; }
  std::uint32_t GetPort(int side) const { return side == 0 ? portA_ : portB_; }
  THWFitCondition* FindTransported(std::uint32_t id);
  std::uint32_t CountCapacityConditions() { return capacityConditions_.Size(); }
  // The interface of the end's port in the end part's mode; null without one.
  IHWInterface* GetEndInterface(int side);

 private:

  THWFitPart* endA_ = nullptr;
  THWFitPart* endB_ = nullptr;
  std::uint32_t portA_ = 0;
  std::uint32_t portB_ = 0;
  THWDBObjectVector capacityConditions_;
  THWDBObjectVector transported_;
  std::map<std::uint32_t, THWFitCondition*> transportedIndex_;
  THWFitValueMap capacities_;
  std::uint32_t group_ = 0;
  bool redundant_ = false;
  bool switchedOff_ = false;
};

}  // namespace Hwinfo_ns
