/*
 * Builds a small modal form around one helper object and carries the user's choices from that
 * object into the parameters of an action. The constructor stacks a controller container, a
 * property controller and an editor container, each over the one before, and then makes the helper
 * for the active project. Showing the dialog selects the helper in the controller, so the editors
 * work on it, and GetCloneParams later reads the same helper. Without an active project the helper
 * stays null, and showing the dialog or asking for the parameters then changes nothing.
 */
#include "Mixplan/CloneStartFrm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/Mp5eccontainer.h"
#include "Mixplan/QRBEditorContainer.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Device/CloneDeviceConfig.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

namespace {

// Null both without an application and without an active project, so the caller needs one test
// only.
Mpd_ns::IMPProject* CloneStartProject() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->GetMPAppBase()->GetActiveProject() : nullptr;
}

Qrbapp::IQRBEditorContainerProvider* CloneStartProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

QFrame* CloneStartPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameShape(QFrame::NoFrame);
  return panel;
}

}  // namespace

TCloneStartFrm::TCloneStartFrm(QWidget* owner) : QDialog(owner) {
  // The form: a picture above the editors' panel, the two buttons below.
  setObjectName(QStringLiteral("CloneStartFrm"));
  setWindowTitle(QStringLiteral("Add cloned devices"));
  setFixedSize(385, 393);
  // Takes the "?" button, which Qt gives dialogs on some platforms, off the title bar.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  setFont(tahoma);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  QFrame* panel2 = CloneStartPanel(this, "Panel2");
  auto* layout2 = new QVBoxLayout(panel2);
  layout2->setContentsMargins(0, 0, 0, 0);
  QFrame* panel1 = CloneStartPanel(panel2, "Panel1");
  layout2->addWidget(panel1);
  auto* layout1 = new QVBoxLayout(panel1);
  layout1->setContentsMargins(3, 3, 3, 3);
  auto* image = new QLabel(panel1);
  image->setObjectName(QStringLiteral("Image1"));
  image->setAlignment(Qt::AlignCenter);
  image->setContentsMargins(6, 6, 6, 6);
  image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogNewFolder).pixmap(96, 96));
  // The stretch gives the picture the height that the fixed 141 of the editors' panel and the
  // fixed 39 of the button row leave.
  layout1->addWidget(image, 1);
  panel4_ = CloneStartPanel(panel1, "Panel4");
  panel4_->setFixedHeight(141);
  auto* layout4 = new QVBoxLayout(panel4_);
  layout4->setContentsMargins(0, 0, 0, 0);
  layout1->addWidget(panel4_);
  layout->addWidget(panel2, 1);

  QFrame* panel3 = CloneStartPanel(this, "Panel3");
  panel3->setFixedHeight(39);
  auto* layout3 = new QHBoxLayout(panel3);
  layout3->setContentsMargins(15, 7, 15, 7);
  layout3->addStretch(1);
  btnContinue_ = new QPushButton(QStringLiteral("Continue"), panel3);
  btnContinue_->setObjectName(QStringLiteral("btnContinue"));
  btnContinue_->setDefault(true);
  btnCancel_ = new QPushButton(QStringLiteral("Cancel"), panel3);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  layout3->addWidget(btnContinue_);
  layout3->addWidget(btnCancel_);
  layout->addWidget(panel3);
  // The buttons end the dialog with the class's own codes. Continue is 1 like QDialog::Accepted,
  // but Cancel is 2 and not QDialog::Rejected, which is 0, so a caller compares with the
  // constants.
  connect(btnContinue_, &QPushButton::clicked, this, [this] { done(kResultContinue); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { done(kResultCancel); });

  // The controller container and the property controller, without init record.
  ecContainer_ = std::make_unique<Mpd_ns::TQRBECContainerMP5>(this);
  // The controller gets a plain pointer to the container, so the container is made first and
  // released last.
  controller_ = std::make_unique<Qrbobjedit::TEditControllerPropMan>(ecContainer_.get(), nullptr);
  controller_->SetCaption(L"CloneStart");
  // The editor container over it, in the editors' panel.
  editors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
      Qrbobjedit::kCtrlTypePropMan, panel4_, controller_.get(), CloneStartProvider());
  // The clone helper of the application's project, owned by the dialog.
  if (Mpd_ns::IMPProject* project = CloneStartProject())
    helper_ = new Mpd_ns::TCloneConfigHelper(project->AsMPO()->AsBO());
  // The definition is named before the host frame is asked for; a null host frame leaves the
  // panel's layout empty.
  editors_->SetGUIDefName(L"GUI_ADDCLONEDEVICES");
  if (editors_->GetHostFrame()) layout4->addWidget(editors_->GetHostFrame());
  controller_->SetEditMode(Qrbobjedit::cmEdit);
  // Activates the editors only if the controller really reports edit mode after the request above.
  editors_->SetActive(controller_->GetEditMode() == Qrbobjedit::cmEdit);
  AfterConstruction();
}

// Controllers are withdrawn and the editors cleared before the helper is deleted, so that the
// editors no longer show an object that is gone. The three layers then go in the reverse order of
// their making, while the panel they sit in still exists.
TCloneStartFrm::~TCloneStartFrm() {
  BeforeDestruction();
  editors_->Clear();
  // The helper is held through an interface pointer, so it is deleted as its concrete class.
  if (auto* helper = dynamic_cast<Mpd_ns::TCloneConfigHelper*>(helper_)) delete helper;
  helper_ = nullptr;
  editors_.reset();
  controller_.reset();
  ecContainer_.reset();
}

void TCloneStartFrm::AfterConstruction() { ecContainer_->AnnounceControllers(); }

void TCloneStartFrm::BeforeDestruction() {
  controller_->SetEditMode(Qrbobjedit::cmOff);
  ecContainer_->WithdrawControllers();
  ecContainer_->DetachAll();
}

// QDialog::reject would end with 0, which is neither of the two results.
void TCloneStartFrm::reject() { done(kResultCancel); }

void TCloneStartFrm::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored; they must not select the helper anew or move the dialog.
  if (!event->spontaneous()) {
    FormShow();
    // Centred on the owner's window.
    if (QWidget* owner = parentWidget()) {
      const QRect area = owner->window()->frameGeometry();
      // An owner frame of 1000 by 800 at the origin has its centre at (499, 399) and this dialog
      // of 385 by 393 has its own at (192, 196), so the dialog goes to (307, 203).
      move(area.center() - rect().center());
    }
  }
  QDialog::showEvent(event);
}

void TCloneStartFrm::FormShow() {
  if (!helper_) return;
  // The context is set before the selection, as both name the same helper.
  controller_->SetContext(helper_->AsBO(), false, nullptr);
  controller_->Select(helper_->AsEO(), true);
  // Editors that are already active are told of the new selection; otherwise they are activated
  // now.
  if (editors_->IsActive()) editors_->DataSource_HandleSelect();
  else editors_->SetActive(true);
}

void TCloneStartFrm::GetCloneParams(Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  auto* helper = dynamic_cast<Mpd_ns::TCloneConfigHelper*>(helper_);
  if (!parameters || !helper) return;
  parameters->SetParam<std::uint32_t>(L"NumberOfDevices",
                                      helper->GetPropertyUInt32(L"NumberOfDevices", true));
  Bo_ns::IQRBClass* draft = helper->GetPropertyObject(L"Draft", true);
  // An object parameter of an action carries a text: a reference goes as its provider's number,
  // as the editors write one.
  auto* reference = draft ? dynamic_cast<Bo_ns::IItemIDRefBase*>(draft) : nullptr;
  Bo_ns::IItemIDProvider* provider = reference ? reference->GetProvider(nullptr) : nullptr;
  if (provider) {
    // A provider with the ID 1234 goes as the text "1234".
    Bo_ns::TBVarString2 number(std::to_wstring(provider->GetID()), 16, 0);
    parameters->SetParam<Bo_ns::IQRBClass*>(L"Draft", &number);
  } else {
    // Reached by a draft that is no reference or has no provider, and by a null draft, which is
    // passed on as null.
    parameters->SetParam<Bo_ns::IQRBClass*>(L"Draft", draft);
  }
}

}  // namespace Mixplan
