#include "HWDB/XMLParser/Fitter/HWFitter.h"

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBUtil/Crc32.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/QrbClassBroker.h"

namespace Hwinfo_ns {

namespace {
constexpr std::size_t kMaxFitterName = 127;
}

THWFitter::THWFitter(Bo_ns::IBlockObject* parent) : THWInfo(parent, 0) {}

THWFitter::~THWFitter() = default;

void THWFitter::RegisterItem(Bo_ns::IItemRegister* reg) {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  auto* definition =
      broker ? dynamic_cast<Bo_ns::IQRBItemIDDef*>(broker->FindTypeDef(L"HWI_HWFITTER")) : nullptr;
  if (!reg || !definition || item_) return;
  item_ = std::make_unique<Bo_ns::TItemIDProvider>(this, nullptr, reg, definition->GetSchema(),
                                                   nullptr);
  item_->MarkIDAssigned();
}

Bo_ns::IItemIDProvider* THWFitter::GetItemIDProvider() { return item_.get(); }

TConstValue THWFitter::GetResourceValue(std::uint32_t, const std::wstring&, std::uint32_t) {
  return TConstValue();
}

TConstValue THWFitter::GetGlobalConst(std::uint32_t) { return TConstValue(); }

void THWFitter::SetDSRoot(IHWInfoRoot* root) {
  IHWInfo* info = root ? root->GetHWInfo() : nullptr;
  SetCachedRoot(info ? root : nullptr, info ? info->GetBlockObject() : nullptr);
}

void THWFitter::SetName(const std::wstring& name) {
  name_ = Platform::CutToUtf16Units(name, kMaxFitterName);
}

bool THWFitter::SetEventHandler(THWFittingCallback callback, void* data) {
  if (callback == callback_ && data == callbackData_) return false;
  callback_ = callback;
  callbackData_ = data;
  return true;
}

void THWFitter::AddPart(IHWConfigPart* part) {
  if (part) parts_.push_back(part);
}

void THWFitter::AddConnection(const THWConnectRecord& record) {
  // A wiring comes from both of its ends: seen from the other end it is the same connection.
  const THWConnectRecord reversed{record.connectedPart, record.remotePort, record.part,
                                  record.port};
  for (const THWConnectRecord& held : connections_)
    if (held == record || held == reversed) return;
  connections_.push_back(record);
}

std::int32_t THWFitter::DoFit(bool withScenarios) {
  const std::int32_t count = scenarios_->CountScenarios();
  bool allFit = true;
  if (withScenarios && count > 0) {
    for (std::int32_t scenario = 0; scenario < count; ++scenario)
      allFit = scenarios_->FitScenario(scenario) && allFit;
  } else {
    allFit = scenarios_->FitScenario(HWFIT_NO_SCENARIO);
  }
  return allFit ? HWFIT_STATE_FITTED : HWFIT_STATE_FAILED;
}

void THWFitter::SetIgnoredResources(const Bo_ns::TObjectsList& list) {
  ignored_.clear();
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const std::wstring caption = list.GetItemConst(i).GetCaption();
    const std::string bytes = Platform::ToUtf16LE(caption);
    ignored_.push_back(Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size()));
  }
}

}  // namespace Hwinfo_ns
