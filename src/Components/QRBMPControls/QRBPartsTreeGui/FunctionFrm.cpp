/*
 * Wires a key-function tree controller to its tree widget, its buttons and two carrier-mode radio
 * buttons. The controller's callbacks run into ContextChanged, which links the key's function list
 * for the duration of the call, decides whether to show the window and derives the tree mode. A
 * click on a radio button goes the other way, through ExternalCarrierModeClick into the
 * controller. Both paths share the updating_ flag, so that a mode the user picked is not replaced
 * by the derived one while the click is still being handled.
 */
#include "Components/QRBMPControls/QRBPartsTreeGui/FunctionFrm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlKeyFunctionTree.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr int kFunctionFrmButtonWidth = 75;
constexpr int kFunctionFrmButtonHeight = 27;

// The key's function list is prepared only for a key of a device.
bool FunctionFrmKeyHasDevice(Mpd_ns::IKey* key) {
  // A null key, a key without a model object and an object without a device all give false, so
  // callers can pass the tree's current key unchecked.
  Mpd_ns::IMPObject* object = key ? key->AsMPO() : nullptr;
  return object && object->GetDevice();
}

QPushButton* FunctionFrmButton(const QString& caption, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setFixedSize(kFunctionFrmButtonWidth, kFunctionFrmButtonHeight);
  return button;
}

}  // namespace

TQRBFunctionFrm::TQRBFunctionFrm(QWidget* owner, TMPCtrlFactory* factory) : QFrame(owner), factory_(factory) {
  setObjectName(QStringLiteral("QRBFunctionFrm"));
  resize(kDefaultWidth, kDefaultHeight);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  vst_ = new VTControls::TVTFilterableStringTree(this);
  vst_->setObjectName(QStringLiteral("VST_FunctionFrm"));
  vst_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vst_->setDragEnabled(true);
  vst_->setHeaderHidden(true);
  layout->addWidget(vst_, 1);

  pnExternalCarrierMode_ = new QWidget(this);
  pnExternalCarrierMode_->setObjectName(QStringLiteral("pnExternalCarrierMode"));
  pnExternalCarrierMode_->setFixedHeight(54);
  auto* modeLayout = new QVBoxLayout(pnExternalCarrierMode_);
  modeLayout->setContentsMargins(2, 0, 2, 0);
  rgExternalCarrierMode_ = new QGroupBox(QStringLiteral(" Filter tree as... "), pnExternalCarrierMode_);
  rgExternalCarrierMode_->setObjectName(QStringLiteral("rgExternalCarrierMode"));
  auto* items = new QHBoxLayout(rgExternalCarrierMode_);
  central_ = new QRadioButton(QStringLiteral("Central List"), rgExternalCarrierMode_);
  channel_ = new QRadioButton(QStringLiteral("Channel List"), rgExternalCarrierMode_);
  items->addWidget(central_);
  items->addWidget(channel_);
  modeLayout->addWidget(rgExternalCarrierMode_);
  layout->addWidget(pnExternalCarrierMode_);
  // The buttons are connected through clicked and not toggled: setChecked in
  // UpdateCarrierModeControls does not emit clicked, so showing the mode cannot start a mode
  // change.
  connect(central_, &QRadioButton::clicked, this, [this] { ExternalCarrierModeClick(0); });
  connect(channel_, &QRadioButton::clicked, this, [this] { ExternalCarrierModeClick(1); });

  panelButtons_ = new QWidget(this);
  panelButtons_->setObjectName(QStringLiteral("PanelButtons"));
  panelButtons_->setFixedHeight(33);
  auto* buttons = new QHBoxLayout(panelButtons_);
  buttons->setContentsMargins(3, 3, 3, 3);
  reload_ = FunctionFrmButton(QStringLiteral("Re-Read Ini"), QStringLiteral("ReloadFunctions"), panelButtons_);
  select_ = FunctionFrmButton(QStringLiteral("Select"), QStringLiteral("Select"), panelButtons_);
  cancel_ = FunctionFrmButton(QStringLiteral("Cancel"), QStringLiteral("Cancel"), panelButtons_);
  buttons->addWidget(reload_);
  buttons->addStretch(1);
  buttons->addWidget(select_);
  buttons->addWidget(cancel_);
  layout->addWidget(panelButtons_);
  connect(cancel_, &QPushButton::clicked, this, [this] { CancelClick(); });

  // Without a factory the container stays null, and the tree controller is still made with that
  // null container. The destructor tests for both before it returns the container.
  container_ = factory_ ? factory_->CreateECContainer() : nullptr;
  init_ = std::make_unique<TQRBEditCtrlBaseInit>();
  init_->control = static_cast<QWidget*>(vst_);
  tree_ = std::make_unique<TCtrlKeyFunctionTree>(container_, init_.get());
  tree_->Initialize();
  // The callbacks are attached after Initialize, so ContextChanged cannot be reached through them
  // while the controller is still being initialized.
  tree_->OnContextChanged = [this](TQRBEditControllerBase*) { ContextChanged(); };
  tree_->OnKeyEditStart = [this](TCtrlKeyFunctionTree*) { ContextChanged(); };
  tree_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) {
    Mpd_ns::IKey* key = tree_ ? tree_->GetKey() : nullptr;
    if (FunctionFrmKeyHasDevice(key)) key->LinkKeyFunctionList();
  };
  binder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(tree_.get(), this);
  binder_->BindActionToButton(kKFTreeActionReload, reload_);
  binder_->BindActionToButton(kKFTreeActionSelect, select_);
  // The captions and the visibility are set after the binding, so they hold whatever the binding
  // did to the two buttons.
  reload_->setText(QStringLiteral("Re-Read Ini"));
  select_->setText(QStringLiteral("Select"));
  reload_->setVisible(true);
  // "Select" starts disabled: the binder's updates enable it once a key controller can take a
  // function.
  binder_->Update();
  UpdateCarrierModeControls();
}

TQRBFunctionFrm::~TQRBFunctionFrm() {
  // The order matters: the binder goes first because it holds the tree controller's plain pointer,
  // the container lets go of its controllers before the tree is destroyed, and the factory gets
  // the container back last, when no controller of this frame is left.
  binder_.reset();
  if (container_) container_->DetachAll();
  tree_->SetEditMode(cmOff);
  tree_.reset();
  if (factory_ && container_) factory_->ReleaseECContainer(container_);
  container_ = nullptr;
}

void TQRBFunctionFrm::SelectClick() {
  if (tree_) tree_->ExecuteAction(kKFTreeActionSelect, nullptr);
}

void TQRBFunctionFrm::CancelClick() {
  QWidget* form = window();
  if (form && form != this) form->hide();
}

void TQRBFunctionFrm::ContextChanged() {
  // Also covers a callback during destruction: resetting the unique_ptr empties tree_ before the
  // controller's destructor runs.
  if (!tree_) return;
  Mpd_ns::IKey* key = tree_->GetKey();
  bool show = tree_->GetContext() && key;
  struct TReleaseList {
    Mpd_ns::IKey* key = nullptr;
    // Gives the list back when ContextChanged ends, on whichever way out, so it stays linked while
    // the function count and the tree mode are read.
    ~TReleaseList() {
      if (key) key->UnlinkKeyFunctionList();
    }
  } release;
  release.key = key;
  if (FunctionFrmKeyHasDevice(key)) {
    key->LinkKeyFunctionList();
    // Unsigned: a key without a list (0xFFFF) counts as offering many.
    show = key->GetLinkedFunctionCount() > 1u;
  }
  // window() returns the frame itself when it has no parent window; then nothing is shown here.
  QWidget* form = window();
  if (form && form != this && show) {
    // Popped up for the key, the window must not take the focus from the editor.
    form->setAttribute(Qt::WA_ShowWithoutActivating, true);
    form->show();
    form->raise();
  }
  if (!updating_) {
    // The implied type wins over the carrier type, and the value found is used directly as the
    // tree mode. 0 means no answer; if both are 0 the mode stays as it was.
    if (const std::int32_t implied = tree_->GetImpliedCarrierType(); implied != 0) tree_->SetTreeMode(implied);
    else if (const std::int32_t carrier = tree_->GetCarrierType(); carrier != 0) tree_->SetTreeMode(carrier);
  }
  UpdateCarrierModeControls();
}

void TQRBFunctionFrm::UpdateCarrierModeControls() {
  // The old value is restored rather than false, because this can run inside
  // ExternalCarrierModeClick, which still needs the flag set.
  const bool wasUpdating = updating_;
  updating_ = true;
  pnExternalCarrierMode_->setVisible(!tree_ || tree_->GetCarrierType() != 2);
  // Mode 2 checks "Channel List"; any other mode, or no tree, checks "Central List".
  const bool channel = tree_ && tree_->GetTreeMode() == 2;
  channel_->setChecked(channel);
  central_->setChecked(!channel);
  updating_ = wasUpdating;
}

void TQRBFunctionFrm::ExternalCarrierModeClick(int item) {
  if (updating_ || !tree_) return;
  updating_ = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{updating_};
  tree_->SetTreeMode(item == 0 ? 1 : 2);
  // Updating the context can call ContextChanged; with updating_ set it leaves the mode chosen
  // here, 1 for item 0 and 2 otherwise.
  tree_->UpdateContext(tree_.get());
}

void TQRBFunctionFrm::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // The tree is refreshed on showing just while its edit mode is off; in another mode it is left
  // alone.
  if (tree_ && tree_->GetEditMode() == cmOff) tree_->UpdateGUI(true);
}

}  // namespace Qrbobjedit
