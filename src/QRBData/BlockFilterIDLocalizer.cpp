/*
 * Hands the values and object-valued properties of a written tree to their IIDLocalize hook.
 * DoIOValue and DoIOProperty find the target, a property holding a block object goes on to
 * DoIONamedBO, and Localize makes the call. One flag, set at construction, decides for the whole
 * life of the filter whether IDs are localised or only checked.
 */
#include "QRBData/BlockFilterIDLocalizer.h"

#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilterDataValidator.h"
#include "QRBData/BlockValue.h"
#include "QRBData/PassModelInterfaces.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

TBlockFilterIDLocalizer::TBlockFilterIDLocalizer(std::int32_t direction, bool localize)
    : PassFilterBase(Setup{L"IDLocalizer Filter", "TBlockFilterIDLocalizer", BF_TYPE_ID_LOCALIZER,
                           direction, BF_MODE_PASS, false, true,
                           QRB_LOCK_SITE("TBlockFilterIDLocalizer::Write")}),
      data_(std::make_unique<TBlockFilterIDLocalizerData>()) {
  data_->localize = localize;
}

TBlockFilterIDLocalizer::~TBlockFilterIDLocalizer() = default;

void TBlockFilterIDLocalizer::Localize(IIDLocalize* target) {
  // Both callers pass the result of a cast, so null simply means the value has no such hook and is
  // skipped.
  if (!target) return;
  if (data_->localize) {
    target->LocalizeID(0);
  } else {
    target->CheckLocalizeID(0);
  }
}

std::int16_t TBlockFilterIDLocalizer::DoIOValue(const wchar_t*, IBlockValue* value, const void*) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  if (GetDirection() != BF_DIR_WRITE) return GetResult();
  Localize(dynamic_cast<IIDLocalize*>(value));
  return GetResult();
}

std::int16_t TBlockFilterIDLocalizer::DoIOProperty(IQRBProperty* property) {
  IQRBClass* object = PassPropertyObject(this, property);
  if (!object) return GetResult();
  if (auto* block = dynamic_cast<IBlockObject*>(object)) {
    return DoIONamedBO(property->GetName().c_str(), &block, 0);
  }
  Localize(dynamic_cast<IIDLocalize*>(object));
  return GetResult();
}

}  // namespace Bo_ns
