/*
 * Lets the user pick one port from a tree that a factory-made controller fills, and records the
 * outcome as a modal result. Setup switches the controller to the wanted kind, clears the
 * selection and reopens the result. From then on each selection change runs UpdateButtons, which
 * decides whether Select is available; SelectClick and the tree's double click both rely on that
 * state. data_ holds the kind and the controller these steps share. Without a factory there is no
 * controller, and Select stays off.
 */
#include "Components/QRBMPControls/QRBSourceFrames/PortsFrm.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "QRBMPLogic/CtrlDeviceLinkPortsTree.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace QRBSourceFrames {

namespace {

// The tree of the frame: a double click on a row runs Select.
class TPortsTree : public VTControls::TVTFilterableStringTree {
 public:
  TPortsTree(QWidget* owner, TQRBPortsFrm* frame) : TVTFilterableStringTree(owner), frame_(frame) {}

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    TVTFilterableStringTree::mouseDoubleClickEvent(event);
    // Only a double click on a row counts; one on the blank area below must not choose the port
    // that happens to be selected.
    if (indexAt(event->position().toPoint()).isValid()) frame_->VSTDblClick();
  }

 private:
  TQRBPortsFrm* frame_;
};

// Null covers three cases: no controller, an empty selection, and a selected node that is not a
// port.
const Mp_ctrls::TCtrlPortNodeData* PortsFrmSelected(Qrbobjedit::TEditControllerDeviceLinkPortsTree* tree) {
  Bo_ns::IQRBEditObject* first = tree && tree->GetSelectedCount() > 0 ? tree->GetFirstSelected() : nullptr;
  return first ? dynamic_cast<Mp_ctrls::TCtrlPortNodeData*>(first) : nullptr;
}

}  // namespace

TQRBPortsFrm::TQRBPortsFrm(QWidget* owner, Qrbobjedit::TMPCtrlFactory* factory)
    : QFrame(owner), factory_(factory), data_(std::make_unique<TQRBPortsFrmData>()) {
  setObjectName(QStringLiteral("QRBPortsFrm"));
  setFocusPolicy(Qt::TabFocus);
  resize(kDefaultWidth, kDefaultHeight);
  setMinimumSize(kDefaultWidth, kMinimumHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tree_ = new TPortsTree(this, this);
  tree_->setObjectName(QStringLiteral("VST_PortsFrm"));
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(tree_, 1);

  panelOptions_ = new QWidget(this);
  panelOptions_->setObjectName(QStringLiteral("PanelOptions"));
  auto* options = new QVBoxLayout(panelOptions_);
  linkDirection_ = new QGroupBox(QStringLiteral("Link Direction"), panelOptions_);
  linkDirection_->setObjectName(QStringLiteral("LinkDirection"));
  auto* directions = new QVBoxLayout(linkDirection_);
  directions_[0] = new QRadioButton(QStringLiteral("Uni-directional"), linkDirection_);
  directions_[1] = new QRadioButton(QStringLiteral("Bi-directional"), linkDirection_);
  directions_[0]->setChecked(true);
  for (QRadioButton* button : directions_) directions->addWidget(button);
  options->addWidget(linkDirection_);
  // The options stay hidden until SetOptionsVisible shows them.
  panelOptions_->hide();
  layout->addWidget(panelOptions_);

  panelButtons_ = new QWidget(this);
  panelButtons_->setObjectName(QStringLiteral("PanelButtons"));
  panelButtons_->setFixedHeight(33);
  auto* buttons = new QHBoxLayout(panelButtons_);
  buttons->setContentsMargins(4, 2, 4, 2);
  buttons->addStretch(1);
  select_ = new QPushButton(QStringLiteral("Select"), panelButtons_);
  select_->setObjectName(QStringLiteral("Select"));
  select_->setEnabled(false);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), panelButtons_);
  cancel_->setObjectName(QStringLiteral("Cancel"));
  buttons->addWidget(select_);
  buttons->addWidget(cancel_);
  layout->addWidget(panelButtons_);
  connect(select_, &QPushButton::clicked, this, [this] { SelectClick(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { CancelClick(); });

  container_ = factory_ ? factory_->CreateECContainer() : nullptr;
  // The init data sits in data_ and not on the stack, so it lives as long as the frame. The tree
  // has to exist by now, as the controller is given it as its control.
  data_->init = std::make_unique<Qrbobjedit::TQRBEditCtrlBaseInit>();
  data_->init->control = static_cast<QWidget*>(tree_);
  Qrbobjedit::IQRBEditController* made =
      factory_ ? factory_->CreateController(container_, Qrbobjedit::kCtrlTypeDeviceLinkPortsTree,
                                            data_->init.get())
               : nullptr;
  data_->controller = dynamic_cast<Qrbobjedit::TEditControllerDeviceLinkPortsTree*>(made);
  // The callback captures this frame, which is why the destructor takes it off before it releases
  // the controller.
  if (data_->controller) data_->controller->OnSelectionChange = [this] { UpdateButtons(); };
  // With no active window the frame keeps its own font.
  if (QWidget* main = QApplication::activeWindow()) setFont(main->font());
}

// The controller goes back to the factory before the container it was made in. Both go while the
// tree still exists, because Qt deletes child widgets only after this body has run.
TQRBPortsFrm::~TQRBPortsFrm() {
  if (data_->controller) {
    data_->controller->OnSelectionChange = nullptr;
    if (factory_) factory_->ReleaseController(container_, data_->controller);
    data_->controller = nullptr;
  }
  if (factory_ && container_) factory_->ReleaseECContainer(container_);
  container_ = nullptr;
}

void TQRBPortsFrm::Setup(std::uint32_t kind, std::uint32_t excludedDevice, std::int32_t linkKind,
                         Mpd_ns::IAudioID* chosen, bool force) {
  data_->kind = kind;
  data_->linkKind = linkKind;
  Qrbobjedit::TEditControllerDeviceLinkPortsTree* controller = data_->controller;
  // A reset first hands the controller the empty choice: the chosen source of the last link
  // belongs to its caller and may be gone when the controller is switched on again.
  if (controller && kind == 0 && controller->GetEditMode() == Qrbobjedit::cmEdit)
    controller->Setup(kind, excludedDevice, linkKind, chosen, false);
  if (controller) controller->SetEditMode(kind == 0 ? Qrbobjedit::cmOff : Qrbobjedit::cmEdit);
  if (QWidget* parent = parentWidget())
    parent->setWindowTitle(QStringLiteral("Select link source \"%1\"")
                               .arg(kind == Qrbobjedit::kPortsChooseOutput ? QStringLiteral("output")
                                                                           : QStringLiteral("input")));
  // Set directly, as a new round starts open; a result left from the last one would read as an
  // answer.
  modalResult_ = 0;
  // The old selection is cleared only when the controller reports success, and under its GUI lock.
  if (controller && controller->Setup(kind, excludedDevice, linkKind, chosen, force)) {
    Qrbobjedit::TECGUILockScope lock(*controller);
    controller->ClearSelection(false);
  }
  // Called directly, so the buttons also match the new kind when there is no controller or its
  // Setup returned false.
  UpdateButtons();
}

void TQRBPortsFrm::SetOptionsVisible(bool value) {
  // The layout keeps the panel directly above the buttons, below the tree.
  panelOptions_->setVisible(value);
}

const Mp_ctrls::TPortNodeData* TQRBPortsFrm::GetSelectedPort() const {
  return PortsFrmSelected(data_->controller);
}

bool TQRBPortsFrm::IsBidirectional() const { return directions_[1]->isChecked(); }

void TQRBPortsFrm::SetLinkDirection(int index) {
  // The two radio buttons share a parent and exclude each other, so checking one unchecks the
  // other. Other indexes are ignored.
  if (index == 0 || index == 1) directions_[index]->setChecked(true);
}

void TQRBPortsFrm::SetModalResult(int result) {
  modalResult_ = result;
  // The result is stored before the window hides, so code that runs on hiding already sees it. A
  // frame that is its own window stays visible, and a result of 0 hides nothing.
  if (QWidget* form = window(); form && form != this && result != 0) form->hide();
}

void TQRBPortsFrm::UpdateButtons() {
  // data_->kind is what the dialog is asked to choose; port->kind below is the type of the
  // selected node. The two number ranges are unrelated.
  linkDirection_->setEnabled(data_->kind == Qrbobjedit::kPortsChooseInput);
  const Mp_ctrls::TCtrlPortNodeData* port = PortsFrmSelected(data_->controller);
  // A selected port of kind 2 or 3 turns Select on, unless it is already linked both ways; kind 5,
  // or no port at all, leaves it off.
  bool enabled = port && (port->kind == 2 || port->kind == 3);
  if (enabled && data_->controller->IsLinkedBothWays(port->audioID)) enabled = false;
  select_->setEnabled(enabled);
  // Where no direction can be chosen, the choice returns to uni-directional, so IsBidirectional()
  // does not report a setting left from an earlier use.
  if (!linkDirection_->isEnabled()) SetLinkDirection(0);
}

void TQRBPortsFrm::SelectClick() {
  const Mp_ctrls::TCtrlPortNodeData* port = PortsFrmSelected(data_->controller);
  // A port linked both ways leaves Select off, and a double click cannot choose it either.
  if (port && port->kind < 99 && select_->isEnabled()) SetModalResult(1);
}

void TQRBPortsFrm::VSTDblClick() { SelectClick(); }

void TQRBPortsFrm::CancelClick() { SetModalResult(2); }

}  // namespace QRBSourceFrames
