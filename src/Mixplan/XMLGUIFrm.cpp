#include "Mixplan/XMLGUIFrm.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

namespace {

Qrbapp::IQRBEditorContainerProvider* XMLGUIProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

}  // namespace

TXMLGUIFrm::TXMLGUIFrm(QWidget* owner, const std::wstring& title, Qrbobjedit::TQRBEditControllerBase* controller)
    : TBaseFrame(owner), title_(title) {
  setObjectName(QStringLiteral("XMLGUIFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel6 = new QFrame(this);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  Panel6->setFrameShape(QFrame::NoFrame);
  layout->addWidget(Panel6, 1);
  auto* panelLayout = new QVBoxLayout(Panel6);
  panelLayout->setContentsMargins(3, 3, 3, 3);
  editors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(Qrbobjedit::kCtrlTypePropMan, Panel6, controller,
                                                               XMLGUIProvider());
  if (editors_->GetHostFrame()) panelLayout->addWidget(editors_->GetHostFrame(), 1);
}

TXMLGUIFrm::~TXMLGUIFrm() {
  BeforeDestruction();
  if (editors_) editors_->Clear();
  editors_.reset();
}

void TXMLGUIFrm::SetGUIDefName(const std::wstring& name) { editors_->SetGUIDefName(name); }

void TXMLGUIFrm::SetContextObject(Mpd_ns::IMPObject* object, bool flag) {
  if (Qrbobjedit::TQRBEditControllerBase* controller = GetController())
    controller->SetContext(object ? object->AsBO() : nullptr, flag, nullptr);
}

Qrbobjedit::TQRBEditControllerBase* TXMLGUIFrm::GetController() const { return editors_->GetDataSource(); }

void TXMLGUIFrm::InitFrame() {
  Qrbobjedit::TQRBEditControllerBase* controller = GetController();
  editors_->SetActive(controller && controller->GetEditMode() == Qrbobjedit::cmEdit);
}

void TXMLGUIFrm::ExitFrame() { editors_->Clear(); }

}  // namespace Mixplan
