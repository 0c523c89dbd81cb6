#pragma once
// THWFitter: a fitter that the database hands out, with its data set, name and progress
// callback. Fitters are never stored: they live between CreateFitter and their release.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitIntf.h"
#include "HWDB/XMLParser/Fitter/HWFitResult.h"
#include "HWDB/XMLParser/Fitter/HWFitScenariosIntf.h"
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

class THWFitter : public THWInfo, public IHWFitter {
 public:
  explicit THWFitter(Bo_ns::IBlockObject* parent);
  ~THWFitter() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWFitter"; }
  std::wstring GetClassName() override { return name_; }

  // IHWFitter
  IHWInfo* GetInfo() override { return this; }
  // No fitting resources are known to a fitter without fit parts: empty values.
  TConstValue GetResourceValue(std::uint32_t unitID, const std::wstring& name,
                               std::uint32_t flags) override;
  TConstValue GetGlobalConst(std::uint32_t nameID) override;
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
  Bo_ns::IItemIDProvider* GetItemIDProvider();

 private:
  std::unique_ptr<Bo_ns::TItemIDProvider> item_;
  std::wstring name_;
  THWFittingCallback callback_ = nullptr;
  void* callbackData_ = nullptr;
  THWDBObjectVector fitParts_;
  THWDBObjectVector fitConnections_;
  std::vector<std::uint32_t> ignored_;
  THWFitResults results_;
  std::unique_ptr<IHWFitScenarios> scenarios_ = std::make_unique<IHWFitScenarios>();
};

}  // namespace Hwinfo_ns
