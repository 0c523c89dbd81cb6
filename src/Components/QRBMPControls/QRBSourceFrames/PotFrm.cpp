/*
 * Builds a pot browser from a tree, an Assign and Close row and a popup menu, and leaves content
 * and actions to an embedded controller. A destination enters through Setup, which hands the pot
 * ID, its owner and the drop source to the controller. Application messages arrive through a
 * message window and end in WndProc, which wakes the controller or drops the destination before
 * the project changes. Widgets, controller, binder and message window depend on each other in that
 * order, so construction follows it and destruction undoes it.
 */
#include "Components/QRBMPControls/QRBSourceFrames/PotFrm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/PotLink.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace QRBSourceFrames {

namespace {

constexpr std::uint32_t kPotFrmAssignAction = 100;
constexpr std::uint32_t kPotFrmFollowAction = 101;
constexpr Platform::WParam kPotFrmChangeBegin = 1;

// The project manager's idle flag: on after a project step ended, off while one runs.
bool PotFrmProjectIdle() {
  // A missing application, one of another type or a missing manager reads as not idle, so the
  // caller leaves the controller as it is.
  auto* app = dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
  Mpd_ns::TMPProjectManager* manager = app ? app->GetProjManager() : nullptr;
  return manager && manager->IsIdle();
}

// The owner is reached only through the concrete TPotID. A null ID, another implementation, an ID
// without owner or an owner that is no IMPObject all give null.
Mpd_ns::IMPObject* PotFrmOwnerOf(Mpd_ns::IPotID* id) {
  auto* pot = id ? dynamic_cast<Mpd_ns::TPotID*>(id) : nullptr;
  Bo_ns::IBlockObject* owner = pot ? pot->GetOwner() : nullptr;
  return owner ? dynamic_cast<Mpd_ns::IMPObject*>(owner) : nullptr;
}

// The object behind one of the link source's targets, as a sender names it.
bool PotFrmNames(const void* object, const void* target) {
  // Plain address comparison. The null check keeps an absent part of the link source from matching
  // a null object.
  return target && object == target;
}

}  // namespace

// The tree must exist before the controller that drives it, and the controller before the binder.
// The message window comes last, so WndProc cannot run while controller_ is still null.
TQRBPotFrm::TQRBPotFrm(QWidget* owner, Qrbobjedit::TMPCtrlFactory* factory)
    : QFrame(owner), factory_(factory) {
  setObjectName(QStringLiteral("QRBPotFrm"));
  resize(kDefaultWidth, kDefaultHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tree_ = new VTControls::TVTFilterableStringTree(this);
  tree_->setObjectName(QStringLiteral("VST_PotFrm"));
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setDragEnabled(true);
  // With this policy Qt emits customContextMenuRequested, which the connection below needs to open
  // the popup.
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(tree_, 1);

  panelButtons_ = new QWidget(this);
  panelButtons_->setObjectName(QStringLiteral("PanelButtons"));
  panelButtons_->setFixedHeight(41);
  auto* buttons = new QHBoxLayout(panelButtons_);
  buttons->addStretch(1);
  assign_ = new QPushButton(QStringLiteral("Assign"), panelButtons_);
  assign_->setObjectName(QStringLiteral("Assign"));
  close_ = new QPushButton(QStringLiteral("Close"), panelButtons_);
  close_->setObjectName(QStringLiteral("Close"));
  buttons->addWidget(assign_);
  buttons->addWidget(close_);
  layout->addWidget(panelButtons_);
  connect(close_, &QPushButton::clicked, this, [this] { CloseClick(); });

  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
  mnuFollowDestination_ = popupMenu_->addAction(QStringLiteral("Auto Select"));
  mnuFollowDestination_->setObjectName(QStringLiteral("mnuFollowDestination"));
  mnuFollowDestination_->setCheckable(true);
  mnuFollowDestination_->setChecked(true);
  // The binder is created after this connection, hence the null check. It updates the bound
  // actions just before the menu shows. For a scroll area Qt gives the position in viewport
  // coordinates, so the viewport does the mapping.
  connect(tree_, &QWidget::customContextMenuRequested, popupMenu_, [this](const QPoint& at) {
    if (binder_) binder_->Update();
    popupMenu_->popup(tree_->viewport()->mapToGlobal(at));
  });

  container_ = factory_ ? factory_->CreateECContainer() : nullptr;
  // Held as a member declared before controller_, so the pointer given to the controller stays
  // valid for as long as the controller lives.
  init_ = std::make_unique<Qrbobjedit::TQRBEditCtrlBaseInit>();
  init_->control = static_cast<QWidget*>(tree_);
  controller_ = std::make_unique<Qrbobjedit::TCtrlPotSourceTree>(container_, init_.get());
  controller_->Initialize();
  binder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(controller_.get(), this);
  binder_->BindActionToButton(kPotFrmAssignAction, assign_);
  binder_->BindActionToMenuItem(kPotFrmFollowAction, mnuFollowDestination_);
  // Text and check state are set after the binding, so they override whatever it wrote to the
  // item. The check mark now follows the controller's own auto-follow state instead of the initial
  // true.
  mnuFollowDestination_->setText(QStringLiteral("Auto Select"));
  mnuFollowDestination_->setCheckable(true);
  mnuFollowDestination_->setChecked(controller_->GetAutoFollow());
  controller_->SetEditMode(Qrbobjedit::cmEdit);

  window_ = std::make_unique<Qrbapp::MessageWindow>(
      [this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
        return WndProc(message, wParam, lParam);
      });
  // Without an application object nothing is registered. The frame still works, but no project
  // message wakes or resets it.
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp()) {
    app->SetMessageDispatching(kPotFrmProjectNotify, window_->Handle(), true, true);
    app->SetMessageDispatching(kPotFrmActionReport, window_->Handle(), true, true);
    app->SetMessageDispatching(kPotFrmProjectChangeCtrl, window_->Handle(), true, false);
  }
}

// Dispatching stops first, while the window handle is still valid. The binder goes before the
// controller it refers to, and the container is detached before the controller dies and returned
// to the factory after that. The tree is a Qt child and is deleted later by the base class, so it
// outlives the controller.
TQRBPotFrm::~TQRBPotFrm() {
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    for (std::uint32_t message : {kPotFrmProjectNotify, kPotFrmActionReport, kPotFrmProjectChangeCtrl})
      app->SetMessageDispatching(message, window_->Handle(), false, false);
  window_.reset();
  binder_.reset();
  controller_->SetEditMode(Qrbobjedit::cmOff);
  if (container_) container_->DetachAll();
  controller_.reset();
  if (factory_ && container_) factory_->ReleaseECContainer(container_);
  container_ = nullptr;
}

void TQRBPotFrm::Setup(Mpd_ns::IMPObject*, const Qrbobjedit::TPotLinkSource& dropSource,
                       Mpd_ns::IPotID* potID) {
  controller_->Setup(PotFrmOwnerOf(potID), dropSource, potID);
  if (QWidget* parent = parentWidget()) {
    // The parent's title takes the controller's name, or its caption when the name is empty, and
    // is therefore refreshed on Reset too.
    std::wstring name = controller_->GetName();
    if (name.empty()) name = controller_->GetCaption();
    parent->setWindowTitle(QString::fromStdWString(name));
  }
}

bool TQRBPotFrm::SetupFromObject(Mpd_ns::IMPObject* object,
                                 const Qrbobjedit::TPotLinkSource& dropSource,
                                 Mpd_ns::IPotID* potID) {
  Setup(object, dropSource, potID);
  return true;
}

// Goes through Setup with a default drop source and the empty pot ID, so the controller keeps no
// pointer to the earlier destination.
void TQRBPotFrm::Reset() { Setup(nullptr, Qrbobjedit::TPotLinkSource{}, EmptyPotIDOf()); }

bool TQRBPotFrm::ReleaseDestination(const Qrbobjedit::TSourceWindowRelease* pair) {
  bool release = pair == nullptr;
  if (!release) {
    const Qrbobjedit::TPotLinkSource& source = controller_->GetLinkSource();
    Qrbobjedit::TQRBEditControllerBase* target = controller_->GetSendingController();
    // The cast picks the IQRBEditController part of the target, whose address can differ from the
    // target's own. In the object tests below, dynamic_cast to void* yields the address of the
    // complete object, so a sender must name potLink or tree by that address.
    release = (pair->controller && target &&
               pair->controller == static_cast<Qrbobjedit::IQRBEditController*>(target)) ||
              (pair->object &&
               (PotFrmNames(pair->object, source.potLink ? dynamic_cast<void*>(source.potLink) : nullptr) ||
                PotFrmNames(pair->object, source.tree ? dynamic_cast<void*>(source.tree) : nullptr) ||
                PotFrmNames(pair->object, source.parameters)));
  }
  if (!release) return false;
  Reset();
  return true;
}

void TQRBPotFrm::SetEnabled(bool value) {
  const std::uint8_t mode = controller_->GetEditMode();
  if (mode != Qrbobjedit::cmEdit && mode != Qrbobjedit::cmOff) return;
  controller_->SetEditMode(value ? Qrbobjedit::cmEdit : Qrbobjedit::cmOff);
}

void TQRBPotFrm::CloseClick() {
  // window() is the top-level ancestor. When the frame itself is top-level, the click does
  // nothing.
  if (QWidget* form = window(); form && form != this) form->hide();
}

// A frame without a parent counts as having a visible one, so it can still be woken.
bool TQRBPotFrm::ParentVisible() const {
  const QWidget* parent = parentWidget();
  return !parent || parent->isVisible();
}

void TQRBPotFrm::WakeUp() {
  if (ParentVisible()) SetEnabled(true);
}

// Every message answers 0. For the change control message, wParam 1 resets and then fails the
// second test, so the controller is not switched to edit during the change; wParam 3 skips the
// reset and enables it if frame and parent are visible and the project is idle.
Platform::LResult TQRBPotFrm::WndProc(std::uint32_t message, Platform::WParam wParam,
                                      Platform::LParam) {
  switch (message) {
    case kPotFrmProjectNotify:
      // Only a notification with wParam 0 wakes the controller; a hidden frame stays as it is.
      if (wParam == 0 && isVisible()) WakeUp();
      return 0;
    case kPotFrmActionReport:
      if (isVisible()) WakeUp();
      return 0;
    case kPotFrmProjectChangeCtrl:
      // The owner, the pot ID and the tree's context point into the project: they are let go
      // before it changes, visible or not.
      if (wParam == kPotFrmChangeBegin) Reset();
      if (isVisible() && ParentVisible() && PotFrmProjectIdle() && wParam != kPotFrmChangeBegin)
        SetEnabled(true);
      return 0;
    default: return 0;
  }
}

}  // namespace QRBSourceFrames
