#pragma once
// THWFitter: a fitter that the database hands out, with its data set, name and progress
// callback. Fitters are never stored: they live between CreateFitter and their release.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitIntf.h"
#include "HWDB/XMLParser/Fitter/HWFitResult.h"
#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"

namespace Bo_ns {
class IItemIDProvider;
class IItemRegister;
class TItemIDProvider;
}  // namespace Bo_ns

namespace Hwinfo_ns {

class THWFitConnect;
class THWFitPart;

// The scenario number of the run without redundancy scenarios: every bit set, so that the
// connection at index 1 of every redundant pair is off.
constexpr std::int32_t HWFIT_NO_SCENARIO = -1;
// The most scenarios a fitting runs: past 8 redundant pairs, pair k takes bit (k mod 8).
constexpr std::int32_t HWFIT_MAX_SCENARIOS = 256;
// The checks add no further findings once a scenario holds more than this many.
constexpr std::size_t HWFIT_RESULT_LIMIT = 100;

// The process's arguments as the fitters read their switches ("-UNITFILTER=", "-RESFILTER=",
// "-ANIMATEFIT"): the program sets them at start, tests set their own.
void SetFitterArguments(std::vector<std::wstring> arguments);
std::vector<std::wstring> GetFitterArguments();

class THWFitter : public THWInfo, public IHWFitter {
 public:
  explicit THWFitter(Bo_ns::IBlockObject* parent);
  ~THWFitter() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWFitter"; }
  std::wstring GetClassName() override { return L"Fitter"; }

  // IHWFitter
  IHWInfo* GetInfo() override { return this; }
  // The fit part's value of the resource; empty when no fit part has that ID.
  TConstValue GetResourceValue(std::uint32_t unitID, const std::wstring& name,
                               std::uint32_t flags) override;
  TConstValue GetPartResource(std::uint32_t partID, const std::wstring& name,
                              std::uint32_t flags) override;
  // What the part receives through its connection at the port: the connection's capacity.
  TConstValue GetPortResource(std::uint32_t partID, std::uint32_t port,
                              const std::wstring& name) override;
  // The data set's define of that name ID.
  TConstValue GetGlobalConst(std::uint32_t nameID) override;
  bool IsResourceLocal(std::uint32_t partID, const std::wstring& name) override;
  bool ProvidesResource(std::uint32_t partID, const std::wstring& name) override;
  void SetDSRoot(IHWInfoRoot* root) override;
  void SetName(const std::wstring& name) override;
  std::wstring GetName() override { return name_; }
  bool SetEventHandler(THWFittingCallback callback, void* data) override;

  // Fitting: every configured part becomes a fit part and every cable a fit connection between
  // two of them; DoFit runs the fitter's scenarios (each redundancy scenario, or the one
  // without them).
  void AddPart(IHWConfigPart* part) override;
  void AddConnection(const THWConnectRecord& record) override;
  std::int32_t DoFit(bool flag) override;
  void SetIgnoredResources(const Bo_ns::TObjectsList& list) override;
  bool IsResourceIgnored(std::uint32_t id) override;
  IHWFitPart* FindPart(IHWConfigPart* part) override;
  std::int32_t GetErrorRank(std::int32_t partType) override;
  bool IsUnitLogged(std::uint32_t partID) override;
  bool IsResourceLogged(std::uint32_t id) override;
  // The logged resources by their captions (null: none), and the logged units by their fit-part
  // IDs (null: unchanged).
  void SetLogFilter(const Bo_ns::TObjectsList* resources, const Bo_ns::TObjectsList* units) override;
  void WriteChart(bool withResources, std::int32_t index) override;

  // The redundant pairs: each connection on a port with a "Group" joins the group of its part
  // and group number; a group of three or more is a finding and takes no part. The answer is
  // the number of scenarios (0 without pairs).
  std::int32_t CountScenarios();
  // One fitting run with the connections of the scenario switched off; true when it fits.
  bool FitScenario(std::int32_t scenario);
  // The switched-off index (0 or 1) of the pair at position k in the scenario.
  static std::uint32_t SwitchedIndex(std::int32_t scenario, std::size_t position);
  const std::map<std::uint32_t, std::vector<std::uint32_t>>& GetGroups() const { return groups_; }
  std::int32_t GetCurrentScenario() const { return scenario_; }
  bool IsAnimated() const { return animate_; }
  const std::vector<std::uint32_t>& GetLoggedResources() const { return logResources_; }
  const std::vector<std::uint32_t>& GetLoggedUnits() const { return logUnits_; }
  // The configured parts of the fit parts, and the cables of the fit connections as their ends
  // name them (null where an end could not be found).
  std::vector<IHWConfigPart*> GetParts();
  std::vector<THWConnectRecord> GetConnections();
  const std::vector<std::uint32_t>& GetIgnoredResources() const { return ignored_; }
  THWDBObjectVector& GetFitParts() { return fitParts_; }
  THWDBObjectVector& GetFitConnections() { return fitConnections_; }
  THWFitPart* GetFitPart(std::uint32_t id);
  THWFitConnect* GetFitConnection(std::uint32_t id);

  // The results of the last fitting, in the order in which they were found.
  THWFitResults& GetResultList() { return results_; }
  void GetResults(Bo_ns::TObjectsList* list) override;
  std::wstring GetFirstMessage() override;
  void GetMessageText(std::wstring& out, const TIOUnitFitResult* result, bool withCode) override;
  // The device's name for the results: the list GetResults fills.
  void GetMessages(Bo_ns::TObjectsList& list) override { GetResults(&list); }

  void GetEventHandler(THWFittingCallback& callback, void*& data) const {
    callback = callback_;
    data = callbackData_;
  }

  // The fitter's item under "HWI_HWFITTER", entered into the register once the fitter has its
  // ID: references of that item class find the fitter through it until the fitter is deleted.
  void RegisterItem(Bo_ns::IItemRegister* reg);
  // Leaves the register, as before the fitter is deleted.
  void UnregisterItem();
  Bo_ns::IItemIDProvider* GetItemIDProvider();

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> item_;
  std::wstring name_;
  THWFittingCallback callback_ = nullptr;
  void* callbackData_ = nullptr;
  THWDBObjectVector fitParts_;
  THWDBObjectVector fitConnections_;
  // The ends of the held connections, so that a wiring added from its second end is found
  // without a pass over all of them; rebuilt when the list's size says it changed otherwise.
  std::set<std::array<std::uint32_t, 4>> connectionKeys_;
  std::uint32_t keyedConnections_ = 0;
  // The first fit part of each configured part and of each ID, kept the same way.
  void IndexParts();
  std::unordered_map<IHWConfigPart*, THWFitPart*> partsByConfig_;
  std::unordered_map<std::uint32_t, THWFitPart*> partsByID_;
  std::uint32_t indexedParts_ = 0;
  std::vector<std::uint32_t> ignored_;
  THWFitResults results_;
  // The findings of the redundancy groups, kept apart from the scenarios' own.
  THWFitResults groupResults_;
  std::vector<std::int32_t> errorRanking_;
  std::vector<std::uint32_t> logResources_;
  std::vector<std::uint32_t> logUnits_;
  std::map<std::uint32_t, std::vector<std::uint32_t>> groups_;
  std::int32_t scenario_ = HWFIT_NO_SCENARIO;
  bool animate_ = false;

  void ReadArguments();
  void ReportResults(const THWFitResults& results);
};

}  // namespace Hwinfo_ns
