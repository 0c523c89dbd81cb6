#pragma once
// The project's documentation data: the owner of the object-tag manager (the tags and tag
// groups attached to the project's objects), streamed with the project as "DocuData".
#include <cstdint>
#include <memory>

#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TObjectTagManager;
}

namespace Mpd_ns {

class TDocuData : public TMPObject, public IDocuData {
 public:
  TDocuData(Bo_ns::IBlockObject* owner, std::uint32_t id);
  ~TDocuData() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TDocuData"; }
  // An empty "Values" group, then the tag manager as "TagManager" (block 3).
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  Bo_ns::IBlockObject* AsBO() override { return this; }
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IObjectTagManager* GetTagManager() override;

 private:
  std::unique_ptr<Bo_ns::TObjectTagManager> tags_;
};

Bo_ns::IBlockObject* MakeProjectDocuData(Bo_ns::IBlockObject* project, std::uint32_t id);

}  // namespace Mpd_ns
