#include "HWDB/XMLParser/Fitter/HWFitter.h"

#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "Platform/Text.h"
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

}  // namespace Hwinfo_ns
