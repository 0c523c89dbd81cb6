#pragma once
// THWFitPart: one configured part of the device during a fitting run. It holds the resource
// conditions of the part's hardware definition, learns what reaches it over its connections,
// passes its own surplus or need on to exactly one suitable connection and checks at the end
// that nothing is short and no forbidding rule holds. THWInfoFitObj finds the fitter above a fit
// part or connection.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitCondition.h"
#include "HWDB/XMLParser/Fitter/HWFitIntf.h"
#include "HWDB/XMLParser/Fitter/HWFitResult.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "QRBData/ObjectsList.h"

namespace Hwinfo_ns {

class IHWFitter;
class THWFitConnect;
class THWPartInfo;
struct THWFitElement;

// The name IDs of the two channel balances that every bound part carries.
constexpr std::uint32_t HWFIT_ID_DAIN = 0x13E33DE9;   // "RESOURCE.DAin"
constexpr std::uint32_t HWFIT_ID_DAOUT = 0x199BAE7B;  // "RESOURCE.DAout"

// Resource values by name ID, in ascending ID order.
using THWFitValueMap = std::map<std::uint32_t, TConstValue>;

class THWInfoFitObj {
 public:
  explicit THWInfoFitObj(THWInfo* owner) : owner_(owner) {}
  virtual ~THWInfoFitObj() = default;
  THWInfoFitObj(const THWInfoFitObj&) = delete;
  THWInfoFitObj& operator=(const THWInfoFitObj&) = delete;

  // The first fitter above the owner; the cached one while it is still a live block object.
  IHWFitter* GetActiveFitter();
  IHWInfo* GetInfo() { return owner_; }

 private:
  THWInfo* owner_;
  IHWFitter* fitter_ = nullptr;
  Bo_ns::IBlockObject* fitterObject_ = nullptr;
};

class THWFitPart : public THWInfo, public THWInfoFitObj, public IHWFitPart {
 public:
  explicit THWFitPart(Bo_ns::IBlockObject* parent);
  ~THWFitPart() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWFitPart"; }
  // The configured part's description, "NULL" without one; empty once it is gone.
  std::wstring GetClassName() override;
  // "%d %s (D=%d)": ID, description, CORE_DISTANCE; empty once the configured part is gone.
  std::wstring GetChartText();

  // IHWFitPart
  IHWInfo* GetInfo() override { return this; }
  std::uint32_t GetComplexity() override { return complexity_; }
  std::int32_t GetErrorRank() override { return errorRank_; }
  bool IsBoundTo(IHWConfigPart* part) override { return part && part == config_; }
  IHWConfigPart* GetConfigPart() override { return config_; }
  IHWPartInfo* GetPartInfo() override;
  std::uint32_t GetMode() override { return mode_; }
  void AddConnection(IHWFitConnect* connection) override;

  // Binds the part once; a configured part without port bookkeeping leaves it unbound.
  void SetConfigPart(IHWConfigPart* part);
  // Rebuilds the conditions and the part complexity before a scenario.
  void Reset();
  // The number of updates of this round: conditions evaluated, capacities evaluated, resources
  // passed on (plus 10,000,000 when the number of known resources changed).
  std::int32_t Evaluate();
  // At most one condition finding and one shortage (the smallest resource ID).
  std::int32_t CheckResources(THWFitResults& results);
  void CollectResourceIDs(THWFitValueMap& ids);
  void CollectResources(THWFitValueMap& values);
  std::int32_t UpdateKnownResources();
  // 0 nothing passed, 1 passed over the one candidate, 2 more than one candidate.
  std::int32_t PassOn(std::uint32_t id, const TConstValue& value);
  bool HasPassedOn(std::uint32_t id);
  THWFitConnect* FindConnection(std::uint32_t port);

  // The part's value of a resource (flags HWFIT_DEFINE_*); expressions evaluated in the
  // part's context ask without a default, so that an unknown resource keeps them unevaluated.
  TConstValue GetDefine(std::uint32_t id, std::uint32_t flags);
  TConstValue GetDefine(std::uint32_t id) override {
    return GetDefine(id, HWFIT_DEFINE_NO_DEFAULT);
  }

  // The configured part while it is a live object, else null.
  IHWConfigPart* GetLiveConfigPart();
  std::uint32_t GetCoreDistance() const { return coreDistance_; }
  std::uint32_t GetConfigUnitID() const { return unitID_; }
  std::uint32_t GetKnownResourceCount() const { return knownCount_; }
  bool IsCore() const { return core_; }
  THWFitCondition* FindCondition(std::uint32_t id);
  // What the part's connections tell it, so that a resource's look-up visits only the
  // connections that carry it or have a capacity for it: a new transported condition, a new
  // capacity, and their removal by a connection's reset.
  void NoteCarried(std::uint32_t id, THWFitConnect* connect);
  void NoteCapacity(std::uint32_t id, THWFitConnect* connect);
  void ForgetCarried(std::uint32_t id, THWFitConnect* connect);
  void ForgetCapacity(std::uint32_t id, THWFitConnect* connect);
  const std::vector<THWFitCondition*>& GetConditions() const { return conditionOrder_; }
  const std::vector<THWFitConnect*>& GetConnections() const { return connections_; }

 private:
  void AddCondition(std::uint32_t id, const TConstValue& value, const std::wstring& text);
  using TConnectIndex = std::map<std::uint32_t, std::vector<THWFitConnect*>>;
  // Keeps each list in the order of the part's connections.
  void Note(TConnectIndex& index, std::uint32_t id, THWFitConnect* connect);
  static void Forget(TConnectIndex& index, std::uint32_t id, THWFitConnect* connect);
  const std::vector<THWFitConnect*>& At(const TConnectIndex& index, std::uint32_t id) const;
  bool IsLogged();

  IHWConfigPart* config_ = nullptr;
  // The configured part's block object, taken while it was alive, for the liveness test.
  Bo_ns::IBlockObject* configObject_ = nullptr;
  THWPartInfo* partInfo_ = nullptr;
  std::uint32_t mode_ = 0;
  std::uint32_t unitID_ = 0;
  std::uint32_t knownCount_ = 0;
  std::uint32_t complexity_ = 0;
  std::int32_t errorRank_ = -1;
  bool core_ = false;
  // Set once the configured part showed its port bookkeeping.
  bool bound_ = false;
  std::uint32_t coreDistance_ = 0;
  // The definition's elements of types 13, 14 and 15 under the mode bits as the part read them
  // once: it keeps them unchanged as long as it lives, not a copy for every configured part.
  const std::vector<THWFitElement>* elements_[3] = {};
  // The connections that end here; the fitter owns them.
  std::vector<THWFitConnect*> connections_;
  std::map<THWFitConnect*, std::size_t> position_;
  TConnectIndex carriedBy_;
  TConnectIndex capacityAt_;
  THWDBObjectVector conditions_;
  std::vector<THWFitCondition*> conditionOrder_;
};

}  // namespace Hwinfo_ns
