#include "QRBData/BlockFilterRefSystem.h"

#include "QRBData/ItemIDIntf.h"
#include "QRBData/UIDAuto.h"
#include "QRBUtil/InterfaceCast.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

TBlockFilterRefSystem::TBlockFilterRefSystem(std::uint32_t modeFlags, bool enable)
    : PassFilterBase(Setup{L"RefSystemEnabler", "TBlockFilterRefSystem", BF_TYPE_REF_SYSTEM,
                           BF_DIR_WRITE, modeFlags, true, true,
                           QRB_LOCK_SITE("TBlockFilterRefSystem::Write")}),
      enable_(enable) {}

TBlockFilterRefSystem::~TBlockFilterRefSystem() = default;

void TBlockFilterRefSystem::EnableReferences(IBlockObject* object) {
  if (!enable_ || !object) return;
  if (auto* providing = Qrbutil_ns::InterfaceCast<IItemIDProviding>(object)) {
    if (IItemIDProvider* provider = providing->GetItemIDProvider()) provider->MarkIDAssigned();
  }
  if (auto* reference = Qrbutil_ns::InterfaceCast<IUIDAuto>(object)) reference->Update();
}

std::int16_t TBlockFilterRefSystem::DoIONamedBO(const wchar_t*, IBlockObject** object,
                                                std::uint32_t) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  if (!object || !*object) return GetResult();
  EnableReferences(*object);
  RunDoIO(*object, "DoIONamedBO", __LINE__);
  return GetResult();
}

std::int16_t TBlockFilterRefSystem::DoIOProperty(IQRBProperty*) { return GetResult(); }

}  // namespace Bo_ns
