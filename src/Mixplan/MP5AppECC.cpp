/*
 * Reports the container's controllers to the announce window as they come and go. Both
 * notifications take one controller or null for the whole container, and pass over objects that
 * are not TQRBEditControllerBase. Removal sends a withdrawal of its own while the announced option
 * is still set, then leaves the rest to the base class.
 */
#include "Mixplan/MP5AppECC.h"

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/MessageWindow.h"
#include "services/QRBAppBase.h"

namespace Mpd_ns {

namespace {

template <class Step>
void ForEachController(Qrbobjedit::TQRBECContainerBase& container, Step step) {
  // The walk goes over a local list and not over the container itself, because a step sends window
  // messages whose handling may change the container.
  Bo_ns::TObjectsList list;
  container.GetControllers(&list);
  for (auto it = list.Begin(); it != list.End(); ++it)
    if (auto* controller = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(it->TryGetEditObject()))
      step(controller);
}

}  // namespace

void TQRBMP5App_ECC::OnControllerCreated(Qrbobjedit::IQRBEditController* controller) {
  const Qrbapp::WindowHandle window = GetAnnounceWindow();
  if (controller) {
    if (auto* base = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(controller))
      AnnounceOne(window, base);
    return;
  }
  ForEachController(*this, [window](Qrbobjedit::TQRBEditControllerBase* each) { AnnounceOne(window, each); });
}

void TQRBMP5App_ECC::OnControllerReleased(Qrbobjedit::IQRBEditController* controller) {
  const Qrbapp::WindowHandle window = GetAnnounceWindow();
  if (controller) {
    if (auto* base = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(controller))
      WithdrawOne(window, base);
    return;
  }
  ForEachController(*this, [window](Qrbobjedit::TQRBEditControllerBase* each) { WithdrawOne(window, each); });
}

bool TQRBMP5App_ECC::RemoveController(Qrbobjedit::IQRBEditController* controller) {
  auto* base = dynamic_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  if (base && base->GetOptions().Contains(kEcoAnnounced)) {
    // It may be on its way out: it is only told, not switched.
    Qrbobjedit::TECOptions options = base->GetOptions();
    // The option is cleared before the message goes out, so a second removal of the same
    // controller during its handling finds it not announced and sends nothing more.
    options.Exclude(kEcoAnnounced);
    base->SetOptions(options);
    Qrbapp::SendWindowMessage(GetAnnounceWindow(), Qrbobjedit::kMsgControllerReleased,
                              reinterpret_cast<Platform::WParam>(base), 0);
  }
  return TQRBECContainerBase::RemoveController(controller);
}

}  // namespace Mpd_ns
