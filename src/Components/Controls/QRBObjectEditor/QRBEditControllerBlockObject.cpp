/*
 * Fills the object list from a block-object vector and adds to or deletes from that vector.
 * FillChildList picks the vector, and AppendVectorElements turns its elements into list entries
 * labelled with their IDs. Adding and deleting change the context vector itself and leave the list
 * to be filled again.
 */
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"

#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilterRefSystem.h"

namespace Qrbobjedit {

// A null vector is a normal input that adds nothing: FillChildList passes one when a parent has no
// vector below it.
void TQRBEditControllerBlockObject::AppendVectorElements(Bo_ns::TObjectsList* list,
                                                         Bo_ns::IBOBaseVector* vector) {
  if (!list || !vector) return;
  const std::uint32_t size = vector->Size();
  for (std::uint32_t i = 0; i < size; ++i) {
    Bo_ns::IBlockObject* element = vector->GetByIndex(i);
    auto* editObject = dynamic_cast<Bo_ns::IQRBEditObject*>(element);
    // The cast also gives null for a null element, so GetID below is reached only with a real one.
    if (!editObject) continue;
    list->Add(Bo_ns::TListObject(editObject));
    list->Last().SetValue(static_cast<std::int32_t>(element->GetID()));
  }
}

void TQRBEditControllerBlockObject::FillChildList(Bo_ns::TObjectsList* list,
                                                  Bo_ns::TListObject* parent, std::uint16_t level) {
  if (level == 0 || !parent) {
    AppendVectorElements(list, GetContextVector());
    return;
  }
  auto* element = dynamic_cast<Bo_ns::IBlockObject*>(parent->TryGetEditObject());
  Bo_ns::IBBaseContainer* container = element ? element->GetBaseContainer() : nullptr;
  AppendVectorElements(list, container ? dynamic_cast<Bo_ns::IBOBaseVector*>(container) : nullptr);
}

bool TQRBEditControllerBlockObject::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                                 TQRBEditCtrlDragObject* parameters,
                                                 Bo_ns::IQRBEditObject*) {
  if (!IsActionEnabled(1, parameters)) return false;
  Bo_ns::IBOBaseVector* vector = GetContextVector();
  Bo_ns::IBlockObject* created = vector ? vector->InsertNew(-1) : nullptr;
  if (!created) return false;
  if (!dynamic_cast<Bo_ns::IItemIDProviding*>(created)) {
    created->InvalidateID();
    created->SetID(GetNewElementNumber(), 0);
  }
  element = dynamic_cast<Bo_ns::IQRBEditObject*>(created);
  return true;
}

bool TQRBEditControllerBlockObject::DeleteElementFromContext(TListObjectInfo& entry) {
  Bo_ns::IBOBaseVector* vector = GetContextVector();
  // The object is fetched before ReleaseObject, because the entry is the way to it; the entry then
  // lets go before the vector deletes the object.
  Bo_ns::IBlockObject* object = entry.listObject ? GetBO(entry.listObject) : nullptr;
  if (!vector || !object) return false;
  if (entry.listObject) entry.listObject->ReleaseObject();
  vector->DeleteObject(object);
  return true;
}

}  // namespace Qrbobjedit
