/*
 * Shows the property editors of one GUI definition for the current context, by joining an edit
 * controller to an editor container inside a panel. The constructor builds the controller first,
 * because the container takes it as an argument. InitFrame then gives the controller its undo
 * manager and a selection and switches the editors on or off; ExitFrame clears them.
 */
#include "Mixplan/LumiFrm.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBData/BaseObject.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

TLumiFrm::TLumiFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("LumiFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel6 = new QWidget(this);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  layout->addWidget(Panel6);
  auto* panelLayout = new QVBoxLayout(Panel6);
  panelLayout->setContentsMargins(4, 4, 4, 4);
  controller_ = new Qrbobjedit::TEditControllerPropMan(GetECContainer(), nullptr);
  controller_->Initialize();
  if (Qrbobjedit::IQRBEC_Container* container = GetECContainer()) container->OnControllerCreated(controller_);
  controller_->SetSelectionAnnouncement(true);
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  // Without an application object the container is built with a null provider.
  editors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
      Qrbobjedit::kCtrlTypePropMan, Panel6, controller_, app ? app->GetEditorContainerProvider() : nullptr);
  editors_->SetGUIDefName(L"GUI_CONSOLE_ILLUMINATION");
  if (QScrollArea* host = editors_->GetHostFrame()) {
    host->setObjectName(QStringLiteral("LumiEditors"));
    host->setMinimumHeight(160);
    panelLayout->addWidget(host);
  }
}

TLumiFrm::~TLumiFrm() {
  BeforeDestruction();
  // The editors first, then the controller.
  editors_.reset();
  Qrbobjedit::TEditControllerPropMan* controller = controller_;
  // The member is cleared before the release, so GetController() already answers null while the
  // controller is being taken down.
  controller_ = nullptr;
  if (!controller) return;
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Qrbobjedit::TMPCtrlFactory* factory = app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
  Qrbobjedit::IQRBEC_Container* container = controller->GetContainer();
  // The factory releases the controller when both it and the container exist; otherwise the frame
  // switches editing off and deletes the controller itself.
  if (factory && container) {
    factory->ReleaseController(container, controller);
  } else {
    controller->SetEditMode(Qrbobjedit::cmOff);
    delete controller;
  }
}

void TLumiFrm::InitFrame() {
  if (!controller_ || !editors_) return;
  // The controller finds its context by its own rules; its edits are steps of that context's
  // project.
  if (controller_->GetEditMode() == Qrbobjedit::cmEdit) {
    controller_->SetUndoManager(controller_->GetContextUndoManager());
    // The editors write the selected element's properties: the context's one element.
    Bo_ns::IBlockObject* context = controller_->GetContext();
    // An existing selection is kept, so a second InitFrame does not replace it.
    if (context && controller_->GetSelectedCount() == 0)
      if (Bo_ns::IQRBEditObject* element = controller_->FindListObject(context, nullptr, nullptr)) {
        // The lock lasts until the end of this block and so covers just the Select call.
        Qrbobjedit::TECGUILockScope lock(*controller_);
        controller_->Select(element, true);
      }
  }
  editors_->SetActive(controller_->GetEditMode() == Qrbobjedit::cmEdit);
}

void TLumiFrm::ExitFrame() {
  if (editors_) editors_->Clear();
}

}  // namespace Mixplan
