#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockObject.h"

#include "QRBData/BaseObject.h"

namespace Qrbobjedit {

void TQRBEditControllerBlockObject::AppendVectorElements(Bo_ns::TObjectsList* list,
                                                         Bo_ns::IBOBaseVector* vector) {
  if (!list || !vector) return;
  const std::uint32_t size = vector->Size();
  for (std::uint32_t i = 0; i < size; ++i) {
    Bo_ns::IBlockObject* element = vector->GetByIndex(i);
    auto* editObject = dynamic_cast<Bo_ns::IQRBEditObject*>(element);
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

}  // namespace Qrbobjedit
