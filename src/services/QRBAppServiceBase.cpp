#include "services/QRBAppServiceBase.h"

#include <set>

#include "QRBUtil/CallTrace.h"

namespace Qrbapp {

struct TQRBAppServiceData {
  // Ordered by all 16 bytes: two IDs that share their first field are still two services.
  std::set<TQRBClassID> interfaces;
  std::uint32_t flags = 0;
};

TQRBAppServiceBase::TQRBAppServiceBase() : data_(new TQRBAppServiceData) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBAppServiceBase::TQRBAppServiceBase");
}

TQRBAppServiceBase::~TQRBAppServiceBase() { delete data_; }

bool TQRBAppServiceBase::Start(IQRBApp*, const TQRBClassID&) { return false; }
bool TQRBAppServiceBase::Stop(IQRBApp*, const TQRBClassID&) { return false; }

bool TQRBAppServiceBase::AddInterface(const TQRBClassID& id) {
  return data_->interfaces.insert(id).second;
}
bool TQRBAppServiceBase::RemoveInterface(const TQRBClassID& id) {
  return data_->interfaces.erase(id) != 0;
}
bool TQRBAppServiceBase::SupportsInterface(const TQRBClassID& id) {
  return data_->interfaces.count(id) != 0;
}

std::uint32_t TQRBAppServiceBase::GetFlags() { return data_->flags; }

void TQRBAppServiceBase::SetFlags(std::uint32_t mask, bool on) {
  if (on) data_->flags |= mask;
  else data_->flags &= ~mask;
}

}  // namespace Qrbapp
