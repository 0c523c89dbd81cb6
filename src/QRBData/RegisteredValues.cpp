/*
 * Keeps a value entered in its registry's set from construction to destruction, moves it between
 * registries, and derives its position among the values that share its owner.
 */
#include "QRBData/RegisteredValues.h"

namespace Bo_ns {

TRegisteredValue::TRegisteredValue(IBlockObject* owner, TRegisteredValues* registry)
    : owner_(owner), registry_(registry) {
  TRegisteredValue::Register();
}

TRegisteredValue::~TRegisteredValue() { TRegisteredValue::Unregister(); }

bool TRegisteredValue::SetParent(IBlockObject* owner) {
  if (owner == owner_) return false;
  owner_ = owner;
  return true;
}

void TRegisteredValue::Register() {
  if (registry_) registry_->insert(static_cast<IRegisteredValue*>(this));
}

void TRegisteredValue::Unregister() {
  if (registry_) registry_->erase(static_cast<IRegisteredValue*>(this));
}

void TRegisteredValue::MoveToRegistry(TRegisteredValues* registry) {
  if (registry == registry_) return;
  Unregister();
  registry_ = registry;
  Register();
}

std::int32_t TRegisteredValue::GetIndexInRegistry() {
  if (!registry_) return -1;
  IRegisteredValue* self = this;
  std::int32_t index = 0;
  for (IRegisteredValue* value : *registry_) {
    if (value == self) return index;
    // The set runs in address order: with A1, B1, A2 in it, A2 counts only A1 and gets 1, and an
    // index can shift when values come or go.
    if (value->GetOwner() == owner_) ++index;
  }
  return -1;
}

}  // namespace Bo_ns
