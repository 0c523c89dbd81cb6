/*
 * Walks a tree in the write direction and, for a string whose owner is a logic-related edit
 * object, overwrites the owner's label with its current name. Values come in through DoIOValue and
 * object-valued properties through DoIOProperty; both end in UpdateAutoLabel, except that a
 * property holding a block object goes on to DoIONamedBO.
 */
#include "QRBData/BlockFilterAutoLabel.h"

#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilterDataValidator.h"
#include "QRBData/EditObject.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

TBlockFilterAutoLabel::TBlockFilterAutoLabel(std::int32_t direction)
    : PassFilterBase(Setup{L"FataValidationFilter", "TBlockFilterAutoLabel", BF_TYPE_VALIDATION,
                           direction, BF_MODE_PASS, false, true,
                           QRB_LOCK_SITE("TBlockFilterAutoLabel::Write")}) {}

TBlockFilterAutoLabel::~TBlockFilterAutoLabel() = default;

void TBlockFilterAutoLabel::UpdateAutoLabel(TBVarString2* string) {
  if (!string) return;
  // The string only leads to its owner; a string with no owner, or with one that is no edit
  // object, is skipped.
  auto* owner = dynamic_cast<IQRBEditObject*>(string->GetOwner());
  if (!owner || !owner->IsLogicRelated()) return;
  owner->SetLabel(owner->GetName());
}

std::int16_t TBlockFilterAutoLabel::DoIOValue(const wchar_t*, IBlockValue* value, const void*) {
  std::int16_t status;
  if (TakeListEnd(&status)) return status;
  if (GetDirection() != BF_DIR_WRITE) return GetResult();
  UpdateAutoLabel(dynamic_cast<TBVarString2*>(value));
  return GetResult();
}

std::int16_t TBlockFilterAutoLabel::DoIOProperty(IQRBProperty* property) {
  IQRBClass* object = PassPropertyObject(this, property);
  if (!object) return GetResult();
  if (auto* block = dynamic_cast<IBlockObject*>(object)) {
    return DoIONamedBO(property->GetName().c_str(), &block, 0);
  }
  UpdateAutoLabel(dynamic_cast<TBVarString2*>(object));
  return GetResult();
}

}  // namespace Bo_ns
