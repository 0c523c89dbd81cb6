#include "Mixplan/MP5AppECC.h"

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/MessageWindow.h"
#include "services/QRBAppBase.h"

namespace Mpd_ns {

namespace {

void SendToApp(std::uint32_t message, Qrbobjedit::TQRBEditControllerBase* controller) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(app->GetHandle(), message,
                            reinterpret_cast<Platform::WParam>(controller), 0);
}

void Announce(Qrbobjedit::TQRBEditControllerBase* controller) {
  Qrbobjedit::TECOptions options = controller->GetOptions();
  if (options.Contains(kEcoAnnounced)) return;
  options.Include(kEcoAnnounced);
  controller->SetOptions(options);
  SendToApp(Qrbobjedit::kMsgControllerCreated, controller);
}

void Withdraw(Qrbobjedit::TQRBEditControllerBase* controller) {
  Qrbobjedit::TECOptions options = controller->GetOptions();
  if (!options.Contains(kEcoAnnounced)) return;
  options.Exclude(kEcoAnnounced);
  controller->SetOptions(options);
  controller->SetEditMode(Qrbobjedit::cmOff);
  SendToApp(Qrbobjedit::kMsgControllerReleased, controller);
}

template <class Step>
void ForEachController(Qrbobjedit::TQRBECContainerBase& container, Step step) {
  Bo_ns::TObjectsList list;
  container.GetControllers(&list);
  for (auto it = list.Begin(); it != list.End(); ++it)
    if (auto* controller = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(it->TryGetEditObject()))
      step(controller);
}

}  // namespace

void TQRBMP5App_ECC::OnControllerCreated(Qrbobjedit::IQRBEditController* controller) {
  if (controller) {
    if (auto* base = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(controller)) Announce(base);
    return;
  }
  ForEachController(*this, &Announce);
}

void TQRBMP5App_ECC::OnControllerReleased(Qrbobjedit::IQRBEditController* controller) {
  if (controller) {
    if (auto* base = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(controller)) Withdraw(base);
    return;
  }
  ForEachController(*this, &Withdraw);
}

bool TQRBMP5App_ECC::RemoveController(Qrbobjedit::IQRBEditController* controller) {
  auto* base = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  if (base && base->GetOptions().Contains(kEcoAnnounced)) {
    // It may be on its way out: it is only told, not switched.
    Qrbobjedit::TECOptions options = base->GetOptions();
    options.Exclude(kEcoAnnounced);
    base->SetOptions(options);
    SendToApp(Qrbobjedit::kMsgControllerReleased, base);
  }
  return TQRBECContainerBase::RemoveController(controller);
}

}  // namespace Mpd_ns
