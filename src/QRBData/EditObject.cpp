#include "QRBData/EditObject.h"

#include <memory>

#include "QRBData/BaseObject.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"

namespace Bo_ns {

std::wstring TQRBEditObjectIBBC::GetName() {
  const wchar_t* name = container_ ? container_->GetElemName() : nullptr;
  return name ? std::wstring(name) : std::wstring();
}

TQRBClassInfo* TQRBEditObjectDummy::SharedClassInfo() {
  return SharedClassInfoOf(&ClassID_TQRBEditObjectDummy);
}

TQRBEditObjectDummy::TQRBEditObjectDummy() : IQRBClass(SharedClassInfo()) {}

TQRBEditObjectDummy::TQRBEditObjectDummy(const std::wstring& caption, std::int32_t value,
                                         void* object)
    : IQRBClass(SharedClassInfo()), caption_(caption), value_(value), object_(object) {}

TQRBEditObjectDummy::TQRBEditObjectDummy(IBlockObject*) : IQRBClass(SharedClassInfo()) {}

bool TQRBEditObjectDummy::SetLabel(const std::wstring& label) {
  if (label == caption_) return false;
  caption_ = label;
  return true;
}

bool TQRBEditObjectDummy::AssignFrom(IQRBEditObject* other) {
  auto* dummy = dynamic_cast<TQRBEditObjectDummy*>(other);
  if (!dummy) return false;
  caption_ = dummy->caption_;
  value_ = dummy->value_;
  object_ = dummy->object_;
  return true;
}

bool TQRBEditObjectDummy::IsSameObject(IQRBEditObject* other) {
  if (auto* dummy = dynamic_cast<TQRBEditObjectDummy*>(other))
    return value_ == dummy->value_ && object_ == dummy->object_ && caption_ == dummy->caption_;
  return TQRBEditObject::IsSameObject(other);
}

bool TQRBEditObjectDummy::Assign(IQRBClass* other) {
  // Checked before use: an object of another kind is refused, never reinterpreted.
  auto* editObject = dynamic_cast<IQRBEditObject*>(other);
  if (!editObject) return false;
  AssignFrom(editObject);
  return true;
}

IQRBClass* TQRBEditObjectDummy::Clone() {
  auto infoCopy = std::make_unique<TQRBClassInfo>(*GetClassInfo());
  TQRBClassInfo* info = infoCopy.get();
  IQRBClass* copy = GetQRBClassBroker()->Create(GetClassInfo()->GetClassID(), nullptr, info, false);
  // The placeholder shares its class's own info; the copy is freed unless the new object took it.
  if (copy && copy->GetClassInfo() == infoCopy.get()) infoCopy.release();
  if (copy) copy->Assign(this);
  return copy;
}

bool ContainsSameEditObject(const TObjectsList* list, IQRBEditObject* object) {
  if (!list || !object) return false;
  for (auto it = list->BeginConst(); it != list->EndConst(); ++it)
    if (IQRBEditObject* held = it->TryGetEditObject(); held && held->IsSameObject(object))
      return true;
  return false;
}

}  // namespace Bo_ns
