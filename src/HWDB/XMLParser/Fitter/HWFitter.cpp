#include "HWDB/XMLParser/Fitter/HWFitter.h"

#include "HWDB/XMLParser/Fitter/HWFitConnect.h"
#include "HWDB/XMLParser/Fitter/HWFitPart.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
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

THWFitter::THWFitter(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0),
      fitParts_(&ClassID_THWFitPart, this, 1, L"HWFitPart"),
      fitConnections_(&ClassID_THWFitConnect, this, 2, L"HWFiterConnect") {}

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
  if (!part) return;
  auto* fitPart = new THWFitPart(&fitParts_);
  fitParts_.InsertElem(static_cast<std::uint32_t>(-1), fitPart, true);
  fitPart->SetConfigPart(part);
}

void THWFitter::AddConnection(const THWConnectRecord& record) {
  // A wiring comes from both of its ends: seen from the other end it is the same connection.
  for (std::uint32_t i = 0; i < fitConnections_.Size(); ++i)
    if (auto* held = dynamic_cast<THWFitConnect*>(fitConnections_.GetByIndex(i)))
      if (held->Matches(&record)) return;
  auto* connect = new THWFitConnect(&fitConnections_);
  fitConnections_.InsertElem(static_cast<std::uint32_t>(-1), connect, true);
  connect->Setup(record);
  connect->SetID(fitConnections_.Size(), 0);
}

IHWFitPart* THWFitter::FindPart(IHWConfigPart* part) {
  if (!part) return nullptr;
  for (std::uint32_t i = 0; i < fitParts_.Size(); ++i)
    if (auto* fitPart = dynamic_cast<THWFitPart*>(fitParts_.GetByIndex(i)))
      if (fitPart->IsBoundTo(part)) return fitPart;
  return nullptr;
}

THWFitPart* THWFitter::GetFitPart(std::uint32_t id) {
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

bool THWFitter::IsResourceIgnored(std::uint32_t id) {
  for (std::uint32_t ignored : ignored_)
    if (ignored == id) return true;
  return false;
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
