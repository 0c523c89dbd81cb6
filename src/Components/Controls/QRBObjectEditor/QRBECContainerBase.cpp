/*
 * Keeps a set of controller pointers it does not own. Adding only enters the pointer, while
 * removing and detaching also clear the controller's back pointer, provided it still names this
 * container.
 */
#include "Components/Controls/QRBObjectEditor/QRBECContainerBase.h"

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"

namespace Qrbobjedit {

TQRBECContainerBase::TQRBECContainerBase() : data_(std::make_unique<TQRBECContainerData>()) {}

TQRBECContainerBase::~TQRBECContainerBase() { DetachAll(); }

bool TQRBECContainerBase::AddController(IQRBEditController* controller) {
  auto* base = dynamic_cast<TQRBEditControllerBase*>(controller);
  if (!base) return false;
  // Adding a controller twice leaves the set as it is and still answers true.
  data_->controllers.insert(base);
  return true;
}

bool TQRBECContainerBase::RemoveController(IQRBEditController* controller) {
  auto* base = dynamic_cast<TQRBEditControllerBase*>(controller);
  // erase returns the number removed, so an unregistered controller gives false and keeps its
  // container.
  if (!base || !data_->controllers.erase(base)) return false;
  if (base->GetContainer() == this) base->SetContainer(nullptr);
  return true;
}

std::uint32_t TQRBECContainerBase::GetControllerCount() {
  return static_cast<std::uint32_t>(data_->controllers.size());
}

std::uint32_t TQRBECContainerBase::GetControllers(Bo_ns::TObjectsList* list) {
  if (!list) return 0;
  std::uint32_t count = 0;
  for (TQRBEditControllerBase* controller : data_->controllers) {
    list->Add(Bo_ns::TListObject(controller->MapValue(controller)));
    ++count;
  }
  return count;
}

void TQRBECContainerBase::DetachAll() {
  while (!data_->controllers.empty()) {
    TQRBEditControllerBase* controller = *data_->controllers.begin();
    // Erased before SetContainer runs: a controller that calls RemoveController from there finds
    // nothing left to erase, and the loop shrinks the set by itself.
    data_->controllers.erase(data_->controllers.begin());
    if (controller->GetContainer() == this) controller->SetContainer(nullptr);
  }
}

std::wstring TQRBECContainerBase::GetName() {
  return Platform::FormatW(L"ECContainerBase(0x%08x)",
                           static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
}

}  // namespace Qrbobjedit
