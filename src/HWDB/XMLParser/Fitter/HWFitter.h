#pragma once
// THWFitter: a fitter that the database hands out, with its data set, name and progress
// callback. Fitters are never stored: they live between CreateFitter and their release.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitScenariosIntf.h"
#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"

namespace Bo_ns {
class IItemIDProvider;
class IItemRegister;
class TItemIDProvider;
}  // namespace Bo_ns

namespace Hwinfo_ns {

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

  // Fitting: the parts and connections are kept and DoFit runs the fitter's scenarios (each
  // redundancy scenario, or the one without them); no resource is known.
  void AddPart(IHWConfigPart* part) override;
  void AddConnection(const THWConnectRecord& record) override;
  std::int32_t DoFit(bool flag) override;
  void SetIgnoredResources(const Bo_ns::TObjectsList& list) override;
  const std::vector<IHWConfigPart*>& GetParts() const { return parts_; }
  const std::vector<THWConnectRecord>& GetConnections() const { return connections_; }
  const std::vector<std::uint32_t>& GetIgnoredResources() const { return ignored_; }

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
  std::vector<IHWConfigPart*> parts_;
  std::vector<THWConnectRecord> connections_;
  std::vector<std::uint32_t> ignored_;
  std::unique_ptr<IHWFitScenarios> scenarios_ = std::make_unique<IHWFitScenarios>();
};

}  // namespace Hwinfo_ns
