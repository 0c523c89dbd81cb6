/*
 * Gives a category its label and its item ID. The label lives in a property named "Label", which
 * naming, copying and searching all go through, while the ID comes from a provider bound to the
 * parent's ID space: assigned after insertion, reset before deletion.
 */
#include "QRBMPData/Global/Category.h"

#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

TCategory::TCategory(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"CLASS_MP5_CATEGORY") {
  SetClassInfo(&CLSID_TCategory, TQRBVarParam());
  IMPProject* project = GetProject();
  provider_ = std::make_unique<TItemIDProvider>(
      static_cast<IBlockObject*>(this), nullptr, project ? project->AsIR() : nullptr,
      &IDSchemeCategory, dynamic_cast<IIDSpace*>(TBlockObject::GetParent()));
}

TCategory::~TCategory() = default;

// When the "Label" property is missing or is no TBVarString2, the model object's own label answers
// instead.
TBVarString2* TCategory::GetLabel() {
  if (auto* label = dynamic_cast<TBVarString2*>(GetPropertyObject(L"Label"))) return label;
  return TMPObject::GetLabel();
}

// Copying a category onto itself counts as nothing to do and answers false, like a source of
// another class.
bool TCategory::AssignFrom(IQRBEditObject* source) {
  auto* other = dynamic_cast<TCategory*>(source);
  if (!other || other == this) return false;
  TObjectsList names;
  names.Add(TListObject(L"Label"));
  return CopyValuesByName(other, names, true, false);
}

bool TCategory::GetSearchProperties(TObjectsList& list) {
  list.Add(TListObject(L"Label"));
  return true;
}

void TCategory::InitAfterInsert() {
  TMPXMLObject::InitAfterInsert();
  if (provider_) provider_->AssignNewID();
}

// The ID is reset first, while the base has not yet begun its part of the deletion.
void TCategory::BeforeDelete() {
  if (provider_) provider_->ResetID();
  TMPXMLObject::BeforeDelete();
}

IItemIDProvider* TCategory::GetItemIDProvider() { return provider_.get(); }

IQRBClass* CreateCategory(IBlockObject* parent, TQRBClassInfo*&) {
  return static_cast<TMPObject*>(new TCategory(parent));
}

}  // namespace Mpd_ns
