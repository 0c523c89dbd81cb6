#include "QRBMPData/Global/DocuData.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {
constexpr std::uint32_t kTagManagerBlockID = 3;
}

TDocuData::TDocuData(IBlockObject* owner, std::uint32_t id) : TMPObject(owner, id, 0, 0) {
  auto* project = dynamic_cast<IMPProject*>(owner);
  tags_ = std::make_unique<TObjectTagManager>(static_cast<TBlockObject*>(this), kTagManagerBlockID,
                                              project ? project->GetUndoManager() : nullptr);
}

TDocuData::~TDocuData() {
  if (tags_) AnnounceDelete(tags_.get());
  tags_.reset();
}

IObjectTagManager* TDocuData::GetTagManager() { return tags_.get(); }

void TDocuData::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* tags = tags_.get();
  filter->DoIONamedBO(L"TagManager", &tags, kTagManagerBlockID);
}

IBlockObject* MakeProjectDocuData(IBlockObject* project, std::uint32_t id) {
  return static_cast<TMPObject*>(new TDocuData(project, id));
}

}  // namespace Mpd_ns
