#include "Mixplan/ObjectPropertiesView.h"

#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBData/BlockObject.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

namespace {

Qrbapp::IQRBEditorContainerProvider* AppProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

}  // namespace

ObjectPropertiesView::ObjectPropertiesView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ObjectProperties"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Qrbapp::IQRBEditorContainerProvider* provider = AppProvider();
  provider_ = provider;
  if (provider) ecContainer_ = provider->CreateECContainer();
  controller_ = std::make_unique<Qrbobjedit::TEditControllerPropMan>(ecContainer_, nullptr);
  controller_->SetCaption(L"ObjectProperties");
  editors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(Qrbobjedit::kCtrlTypePropMan, this,
                                                                controller_.get(), provider);
  if (editors_->GetHostFrame()) layout->addWidget(editors_->GetHostFrame());
}

ObjectPropertiesView::~ObjectPropertiesView() {
  // The editors leave their controller before it goes.
  editors_.reset();
  controller_.reset();
  // Released through the provider that made it: the application is gone when the main window
  // is destroyed at shut-down, the process-wide provider is not.
  if (provider_ && ecContainer_) provider_->ReleaseECContainer(ecContainer_);
}

void ObjectPropertiesView::ShowObject(Bo_ns::IBlockObject* object) {
  // Only XML-defined objects have GUI frames; any other shows nothing and is not held, so that
  // the controller keeps no object the project may delete while it is not shown.
  if (!dynamic_cast<Bo_ns::IQRBXMLDefined*>(object)) object = nullptr;
  object_ = object;
  if (!object) {
    editors_->SetActive(false);
    controller_->SetContext(nullptr, true, nullptr);
    controller_->SetEditMode(Qrbobjedit::cmOff);
    hide();
    return;
  }
  show();
  controller_->SetEditMode(Qrbobjedit::cmEdit);
  controller_->SetContext(object, true, nullptr);
  // Edits of the shown object are steps of its project's undo list.
  controller_->SetUndoManager(controller_->GetContextUndoManager());
  if (controller_->GetSelectedCount() == 0) controller_->SelectByIndex(0);
  if (editors_->IsActive()) editors_->DataSource_HandleSelect();
  else editors_->SetActive(true);
}

}  // namespace Mixplan

namespace Mixplan {

ObjectPropertiesView* TMPMainForm::PropertiesView() {
  if (!propertiesView_) {
    propertiesView_ = new ObjectPropertiesView(panelRight_);
    panelRight_->layout()->addWidget(propertiesView_);
    propertiesView_->hide();
  }
  return propertiesView_;
}

}  // namespace Mixplan
