/*
 * Shows a filterable tree of logic IDs and hands the picked one to the control or controller that
 * asked for it. Setup stores the device, destination and flags in treeData_, decides whether the
 * tree must be rebuilt and, if the owner form is visible, starts builder_, whose run comes back
 * through BeginBuild, PublishTree and EndBuild. A drag, a double click and the Assign button all
 * go through VST_LogicFrmStartDrag, which puts the selected ID into the reused drag object. Tree
 * nodes and the destination can point into the project, so the message handler and the undo
 * callbacks stop the build and let go of them before the model changes.
 */
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/SourceDropTarget.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace QRBLogicFrame {

using VTControls::PVirtualNode;
using VTControls::TVTFilterableStringTree;

namespace {

// The constructor registers these numbers for window_ and WndProc switches on them; a new message
// needs both places.
constexpr std::uint32_t kMsgProjectNotify = 1076;
constexpr std::uint32_t kMsgActionReport = 1078;
constexpr std::uint32_t kMsgActionState = 1236;
constexpr std::uint32_t kMsgProjectChangeCtrl = 1327;
// Clears bits 22 and 23 of an ID value, the two bits that EndBuild reads as the flank type. For
// example, 0x00C00005 becomes 0x00000005, so IDs that differ only in flank type compare equal.
constexpr std::uint32_t kFlankMask = 0xFF3FFFFF;

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

// Null when there is no application object or when it does not implement the interface, so callers
// must test the result.
Mpd_ns::IQRBMPAppBase* MPApp() {
  return dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
}

// Starts with the object itself and climbs the parents until one is a model object. Null if the
// chain ends without one, or for a null argument.
Mpd_ns::IMPObject* ModelObjectOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(at)) return model;
  return nullptr;
}

}  // namespace

// ---- the tree of the frame: its drags and double clicks go to the frame

class TLogicSourceTree : public TVTFilterableStringTree {
 public:
  // The frame is both the Qt parent and the receiver of the gestures, so frame_ stays valid for as
  // long as the tree handles events.
  explicit TLogicSourceTree(TQRBLogicFrame* frame) : TVTFilterableStringTree(frame), frame_(frame) {}

 protected:
  // The frame starts its drags itself, at its own distance: Qt's start distance does not apply.
  void startDrag(Qt::DropActions) override {}
  // The base class goes first so that the pressed row is already selected when a drag starts,
  // because the drag takes the selected row. Pressing any other button ends a pending left press.
  void mousePressEvent(QMouseEvent* event) override {
    TVTFilterableStringTree::mousePressEvent(event);
    pressed_ = event->button() == Qt::LeftButton;
    pressAt_ = event->position().toPoint();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    pressed_ = false;
    TVTFilterableStringTree::mouseReleaseEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    // The button state is checked as well as pressed_, so a release that never reached this widget
    // cannot leave a drag pending.
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) {
      pressed_ = false;
      TVTFilterableStringTree::mouseMoveEvent(event);
      return;
    }
    // While the button is held the selection stays on the pressed row.
    if (frame_->VST_LogicFrmMouseMove(event->buttons(), event->position().toPoint() - pressAt_))
      pressed_ = false;
  }
  // The base class handles the click first; the frame then assigns the row that is selected by
  // that time.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    TVTFilterableStringTree::mouseDoubleClickEvent(event);
    frame_->VST_LogicFrmDblClick(event->position().toPoint());
  }
  // The menu is looked up by object name, so the name given in the frame's constructor must match.
  // The event is accepted even without a menu and so does not travel on to the parent.
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (auto* menu = frame_->findChild<QMenu*>(QStringLiteral("PopupMenu1")))
      menu->popup(event->globalPos());
    event->accept();
  }

 private:
  TQRBLogicFrame* frame_;
  // True from a left press until the release or until the frame reports the press as used up, so
  // one press starts at most one drag.
  bool pressed_ = false;
  // Meaningful only while pressed_ is true; the drag distance is measured from here.
  QPoint pressAt_;
};

// ---- construction

TQRBLogicFrame::TQRBLogicFrame(QWidget* owner) : QFrame(owner) {
  setObjectName(QStringLiteral("QRBLogicFrame"));
  resize(240, 524);
  setMinimumSize(240, 200);
  setFocusPolicy(Qt::TabFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  tree_ = new TLogicSourceTree(this);
  tree_->setObjectName(QStringLiteral("VST_LogicFrm"));
  tree_->setFont(font());
  tree_->SetFilterStartDelay(500);
  tree_->AdditionalColor().SetFocusedSelectionTextColor(0xFFFFFF);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setDragEnabled(true);
  tree_->setDragDropMode(QAbstractItemView::DragOnly);
  tree_->setRootIsDecorated(true);
  // Nodes hold no text of their own; it is read from their data on demand. A node without data
  // leaves the text untouched.
  tree_->OnGetText = [this](TVTFilterableStringTree*, PVirtualNode node, int,
                            VTControls::TVSTTextType, std::wstring& text) {
    if (TLSNodeData* data = NodeData(node)) text = data->text;
  };
  // The node owns its data since AddNodes released it from the builder's tree. The cast back to
  // the real type is needed for the destructor to run, and the pointer is cleared so nothing reads
  // it afterwards.
  tree_->OnFreeNode = [](TVTFilterableStringTree*, PVirtualNode node) {
    delete static_cast<TLSNodeData*>(node->Data);
    node->Data = nullptr;
  };
  connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { VST_LogicFrmChange(tree_->GetFirstSelected()); });
  layout->addWidget(tree_, 1);

  panelFlankType_ = new QWidget(this);
  panelFlankType_->setObjectName(QStringLiteral("PanelFlankType"));
  panelFlankType_->setFixedHeight(61);
  auto* flankLayout = new QVBoxLayout(panelFlankType_);
  flankLayout->setContentsMargins(2, 0, 2, 2);
  groupBoxFlank_ = new QGroupBox(QStringLiteral("is"), panelFlankType_);
  groupBoxFlank_->setObjectName(QStringLiteral("GroupBoxFlank"));
  auto* grid = new QHBoxLayout(groupBoxFlank_);
  grid->setContentsMargins(4, 0, 4, 0);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  const wchar_t* names[4] = {L"FT_On", L"FT_Off", L"FT_Activate", L"FT_Deactivate"};
  const wchar_t* texts[4] = {L"ON", L"OFF", L"Pulse on activate", L"Pulse on deactivate"};
  for (int i = 0; i < 4; ++i) {
    flankButtons_[i] = new QRadioButton(Q(texts[i]), groupBoxFlank_);
    flankButtons_[i]->setObjectName(Q(names[i]));
    // The tag is the flank type itself, 0 to 3, the same number that EndBuild takes from the ID.
    // The order of the names and texts above must therefore not change.
    flankButtons_[i]->setProperty("tag", i);
    (i < 2 ? left : right)->addWidget(flankButtons_[i]);
  }
  flankButtons_[3]->setMinimumWidth(120);
  grid->addLayout(left);
  grid->addLayout(right, 1);
  flankLayout->addWidget(groupBoxFlank_);
  panelFlankType_->hide();
  layout->addWidget(panelFlankType_);

  showAllDevsPanel_ = new QWidget(this);
  showAllDevsPanel_->setObjectName(QStringLiteral("ShowAllDevsPanel"));
  showAllDevsPanel_->setFixedHeight(22);
  auto* showAllLayout = new QHBoxLayout(showAllDevsPanel_);
  showAllLayout->setContentsMargins(4, 0, 4, 0);
  showAllDevsBox_ = new QCheckBox(QStringLiteral("Show All Devices"), showAllDevsPanel_);
  showAllDevsBox_->setObjectName(QStringLiteral("ShowAllDevsBox"));
  showAllLayout->addWidget(showAllDevsBox_);
  // Qt emits clicked for user clicks and not for setChecked, so setting the box from code does not
  // come back here.
  connect(showAllDevsBox_, &QCheckBox::clicked, this, [this] { ShowAllDevsBoxClick(); });
  layout->addWidget(showAllDevsPanel_);

  panelButtons_ = new QWidget(this);
  panelButtons_->setObjectName(QStringLiteral("PanelButtons"));
  panelButtons_->setFixedHeight(40);
  auto* buttons = new QHBoxLayout(panelButtons_);
  buttons->setContentsMargins(6, 6, 6, 6);
  buttons->addStretch(1);
  assign_ = new QPushButton(QStringLiteral("Assign"), panelButtons_);
  assign_->setObjectName(QStringLiteral("Assign"));
  assign_->setFixedSize(75, 25);
  assign_->setEnabled(false);
  close_ = new QPushButton(QStringLiteral("Close"), panelButtons_);
  close_->setObjectName(QStringLiteral("Close"));
  close_->setFixedSize(75, 25);
  buttons->addWidget(assign_);
  buttons->addWidget(close_);
  connect(assign_, &QPushButton::clicked, this, [this] { AssignClick(); });
  connect(close_, &QPushButton::clicked, this, [this] { CloseClick(); });
  layout->addWidget(panelButtons_);

  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QStringLiteral("PopupMenu1"));
  mnuFollowDestination_ = popupMenu_->addAction(QStringLiteral("Auto Select"));
  mnuFollowDestination_->setObjectName(QStringLiteral("mnuFollowDestination"));
  mnuFollowDestination_->setCheckable(true);
  mnuFollowDestination_->setChecked(true);
  connect(mnuFollowDestination_, &QAction::triggered, this, [this] { mnuFollowDestinationClick(); });

  treeData_.frame = this;
  // The shared empty ID stands for "no destination", so the destination can be used without a null
  // test.
  treeData_.destination = SharedEmptyLogicID();
  builder_ = TQRBAsyncTaskBase::Make<TQRBLogicTreeBuilder>(this);
  builder_->SetCycleTime(200);
  SetFlankType(0);

  // Must exist before the loop below, which registers its handle with the application.
  window_ = std::make_unique<Qrbapp::MessageWindow>(
      [this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
        return WndProc(message, wParam, lParam);
      });
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    for (std::uint32_t message : {kMsgProjectNotify, kMsgActionReport, kMsgActionState,
                                  kMsgProjectChangeCtrl, kMsgLogicTreeProgress})
      app->SetMessageDispatching(message, window_->Handle(), true, true);
  // Registered last, when the widgets and the builder that the rollback callbacks use are in
  // place.
  Bo_ns::AddUndoRollbackWatcher(this);
}

TQRBLogicFrame::~TQRBLogicFrame() {
  // Undo callbacks and messages are cut off first, so that neither reaches a frame that is being
  // taken apart.
  Bo_ns::RemoveUndoRollbackWatcher(this);
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    app->SetMessageDispatching(0, window_->Handle(), false, false);
  builder_->Cancel();
  builder_->Detach();
  // The link keeps a pointer to its frame. It is cleared only if it still points here, since
  // another frame may have taken the link over.
  if (auto* link = qobject_cast<TQRBLogicLink*>(dropSource_.data()))
    if (link->GetFrame() == this) link->SetFrame(nullptr);
  // Frees the node data through OnFreeNode now; the tree widget itself goes later, with the other
  // child widgets.
  tree_->Clear();
  // The builder was given a plain pointer to the service, so it has to go first.
  builder_.reset();
  service_.reset();
}

TVTFilterableStringTree* TQRBLogicFrame::Tree() const { return tree_; }

TLSNodeData* TQRBLogicFrame::NodeData(PVirtualNode node) const {
  return node ? static_cast<TLSNodeData*>(node->Data) : nullptr;
}

// Looks the project up once and caches it. A frame with flags 0 does not ask for it, and a null
// result is asked for again on the next call. Reset and the project change message drop the cached
// pointer.
Mpd_ns::IMPProject* TQRBLogicFrame::GetDevices() {
  if (!treeData_.project && treeData_.flags != 0)
    if (Mpd_ns::IQRBMPAppBase* app = MPApp()) treeData_.project = app->GetActiveProject();
  return treeData_.project;
}

// Created on first use and then reused for every drag. The owned flag is off because the source
// objects are logic IDs that belong to the tree's nodes.
Qrbobjedit::TQRBEditCtrlDragObject* TQRBLogicFrame::GetDragObject() {
  if (!dragObject_) {
    dragObject_ = std::make_unique<Qrbobjedit::TQRBEditCtrlDragObject>(this, nullptr);
    dragObject_->SetFlags(Qrbobjedit::edo_OwnedSrcObjects, false);
  }
  return dragObject_.get();
}

QWidget* TQRBLogicFrame::GetOwnerForm() { return window(); }

// window() returns the frame itself when it is a top-level widget; that counts as having no owner
// form.
bool TQRBLogicFrame::IsOwnerFormVisible() {
  QWidget* form = GetOwnerForm();
  return form && form != this && form->isVisible();
}

// Flags of 0 mean "not set up" throughout this class, so the initialised bit has to stay set until
// Reset.
void TQRBLogicFrame::InitFlags() {
  treeData_.flags = kLTFlagInitialised;
  treeData_.rebuild = true;
}

// ---- set-up

void TQRBLogicFrame::Setup(std::uint32_t deviceNumber, TLogicDropSource dropSource, bool force,
                           Mpd_ns::ILogicID* destination) {
  if (!destination) destination = SharedEmptyLogicID();
  // Compared before the stored number is overwritten in the next line.
  const bool deviceChanged = deviceNumber != treeData_.deviceID;
  treeData_.deviceID = deviceNumber;
  if (treeData_.flags == 0) InitFlags();
  // The flank bit is taken out before oldFlags is copied and put back after the comparison, so
  // showing or hiding that panel alone does not cause a rebuild.
  treeData_.flags &= ~kLTFlagFlankPanel;
  const std::uint32_t oldFlags = treeData_.flags;
  Mpd_ns::IMPProject* project = GetDevices();
  Mpd_ns::IBaseDevice* device = project && deviceNumber ? project->GetDevice(deviceNumber) : nullptr;
  // A global destination always reaches across devices; one for other devices does so only if a
  // device was found and it allows the exchange. With device number 0 only the global flag counts.
  const bool crossDevice =
      destination->HasFlag(Mpd_ns::LOGICID_GLOBAL) ||
      (destination->HasFlag(Mpd_ns::LOGICID_OTHER_DEVICES) && device && device->AllowsLogicExchange(false));
  // The present selection is read before a build can clear the tree; it is the fallback when the
  // destination gives no ID to select.
  std::uint32_t selValue = SharedEmptyLogicID()->GetValue();
  if (TLSNodeData* selected = GetSelectedSource()) selValue = selected->logicID->GetValue();
  // A global destination forces all devices on. One for other devices only offers the check box
  // and keeps the user's last choice, while any other destination switches both bits off.
  if (crossDevice) {
    treeData_.flags |= destination->HasFlag(Mpd_ns::LOGICID_GLOBAL)
                           ? (kLTFlagAllDevices | kLTFlagShowAllPanel)
                           : kLTFlagShowAllPanel;
  } else {
    treeData_.flags &= ~(kLTFlagAllDevices | kLTFlagShowAllPanel);
  }
  const bool all = (treeData_.flags & kLTFlagAllDevices) != 0;
  // Both keys are made with the new "all" value, so they differ only through the destination. A
  // change of the flags is caught separately below.
  const std::wstring oldKey = Mpd_ns::TLogicDestInfo(treeData_.destination, all).GetText();
  const std::wstring newKey = Mpd_ns::TLogicDestInfo(destination, all).GetText();
  treeData_.destination = destination;
  // Once set, the mark stays until PublishTree clears it, so a request made while the form is
  // hidden is not lost. A new device matters only while the tree shows a single device.
  treeData_.rebuild = treeData_.rebuild || oldKey != newKey || treeData_.flags != oldFlags || force ||
                      (deviceChanged && !all);
  if (destination->HasFlag(Mpd_ns::LOGICID_IN_LOGIC_FCT)) treeData_.flags |= kLTFlagFlankPanel;
  // With a hidden form only the state is stored and no build starts here.
  if (IsOwnerFormVisible()) {
    std::uint32_t value = followDestination_ && destination->IsAssigned() ? destination->GetValue()
                                                                         : selValue;
    SetSelectID(&value);
  }
  // Clears controller_ unless the source carries a drag object, so a caller that wants to set a
  // controller itself must do it after Setup.
  SetDropSource(dropSource);
}

bool TQRBLogicFrame::SetupFromObject(Mpd_ns::IMPObject* object, TLogicDropSource dropSource,
                                     Mpd_ns::ILogicID* destination) {
  // False means that the earlier set-up is left as it was.
  if (!object) return false;
  Setup(DeviceNumberOf(object->GetDevice()), dropSource, false, destination);
  return true;
}

void TQRBLogicFrame::ShowPopupForm() {
  QWidget* form = GetOwnerForm();
  if (!form || form == this) return;
  // A frame that was never set up, or was reset, has nothing to show, so its form is hidden
  // instead.
  if (treeData_.flags != 0) {
    if (form->isMinimized()) form->showNormal();
    form->show();
    form->raise();
  } else {
    form->hide();
  }
}

bool TQRBLogicFrame::ReleaseDestination(const TLogicDestinationPair* pair) {
  // Without a pair the release is unconditional. Otherwise the pair must name the current
  // controller or control; a null member never matches, so an empty pair releases nothing.
  const bool release = !pair || (pair->controller && pair->controller == controller_) ||
                       (pair->dropSource && pair->dropSource == dropSource_.data());
  if (!release) return false;
  // The frame stays set up: its flags remain non-zero, and with a visible form this even starts a
  // build.
  Setup(0, nullptr, false, SharedEmptyLogicID());
  return true;
}

void TQRBLogicFrame::ClearContext() {
  ReleaseDestination(nullptr);
  treeData_.selectID = 0;
  // Comes last because releasing the destination may just have started a build.
  StopBuild();
}

void TQRBLogicFrame::Reset() {
  treeData_.rebuild = true;
  treeData_.project = nullptr;
  treeData_.deviceID = 0;
  SetDropSource(nullptr);
  RestartBuild();
  // Puts the frame back into the state before the first Setup: RestartBuild then builds nothing,
  // and the next Setup initialises the flags again.
  treeData_.flags = 0;
  treeData_.destination = SharedEmptyLogicID();
  dragObject_.reset();
}

void TQRBLogicFrame::Reload() {
  treeData_.rebuild = true;
  Setup(treeData_.deviceID, dropSource_.data(), true, treeData_.destination);
}

// Null keeps the ID to select and only restarts the build.
void TQRBLogicFrame::Refresh() { SetSelectID(nullptr); }

// Only marks the tree for rebuilding; the caller has to start a build, for example with Refresh.
void TQRBLogicFrame::SetHideUnlabeled(bool value) {
  if (treeData_.hideUnlabeled != value) treeData_.rebuild = true;
  treeData_.hideUnlabeled = value;
}

// Also 0 when no button is checked.
std::uint8_t TQRBLogicFrame::GetFlankType() const {
  for (QRadioButton* button : flankButtons_)
    if (button->isChecked()) return static_cast<std::uint8_t>(button->property("tag").toInt());
  return 0;
}

void TQRBLogicFrame::SetFlankType(std::uint8_t type) {
  for (QRadioButton* button : flankButtons_) {
    // Qt ignores unchecking the checked button of an exclusive group, so exclusivity is lifted for
    // the change. A type above 3 leaves all buttons unchecked, which GetFlankType reads as 0.
    button->setAutoExclusive(false);
    button->setChecked(button->property("tag").toInt() == type);
    button->setAutoExclusive(true);
  }
}

// Replaces the whole target: afterwards it is a control, a controller or nothing. Passing a null
// source clears it.
void TQRBLogicFrame::SetDropSource(TLogicDropSource source) {
  controller_ = nullptr;
  dropSource_ = source.control;
  dropProperty_.clear();
  if (auto* link = qobject_cast<TQRBLogicLink*>(source.control)) {
    link->SetFrame(this);
    return;
  }
  // The drag object's parent stands in when it has no controller. dropSource_ is emptied so that
  // AssignClick takes the controller branch.
  if (source.dragObject) {
    controller_ = source.dragObject->GetController() ? source.dragObject->GetController()
                                                     : source.dragObject->GetParent();
    dropProperty_ = source.dragObject->GetParamStr(L"DropProperty");
    dropSource_ = nullptr;
  }
}

void TQRBLogicFrame::SetSelectID(const std::uint32_t* value) {
  if (value) treeData_.selectID = *value;
  RestartBuild();
}

void TQRBLogicFrame::RestartBuild() {
  // Cancelled even when no new build follows, so that no build for the earlier state goes on.
  builder_->Cancel();
  // A frame that was never set up has nothing to build; its executor thread starts with the
  // first build.
  if (treeData_.flags == 0) {
    building_ = false;
    return;
  }
  if (!service_) {
    service_ = std::make_unique<TQRBAsynchServiceBase>();
    service_->SetThreadCount(1, 1);
    builder_->SetService(service_.get());
  }
  building_ = builder_->Start(false);
}

// Leaves the rebuild mark as it is, so a rebuild that was cut short is still due at the next
// start.
void TQRBLogicFrame::StopBuild() {
  builder_->Cancel();
  building_ = false;
}

// ---- the builder's steps on the main thread

void TQRBLogicFrame::BeginBuild() {
  tree_->BeginUpdate();
  tree_->Clear();
  tree_->EndUpdate();
  assign_->setEnabled(false);
  SetCaption(QStringLiteral("Updating ..."));
}

// Copies the builder's tree level by level. SetChildCount creates the nodes, then each takes over
// the data of its source, which is left without any. Hidden sources become hidden nodes rather
// than being left out.
void TQRBLogicFrame::AddNodes(PVirtualNode parent, TLSNode& from) {
  tree_->SetChildCount(parent, static_cast<int>(from.children.size()));
  for (std::size_t i = 0; i < from.children.size(); ++i) {
    TLSNode& source = *from.children[i];
    PVirtualNode node = parent->Children[i].get();
    node->Data = source.data.release();
    if (!source.children.empty()) AddNodes(node, source);
    if (!source.visible) tree_->SetVisibleNode(node, false);
  }
}

void TQRBLogicFrame::PublishTree(std::unique_ptr<TLSNode> root) {
  // The mark is cleared only here, when a new tree really arrives. A null root leaves the tree
  // empty.
  treeData_.rebuild = false;
  ++rebuildCount_;
  tree_->BeginUpdate();
  tree_->Clear();
  if (root) AddNodes(tree_->RootNode(), *root);
  tree_->EndUpdate();
  tree_->viewport()->update();
}

// Reads the copy it is handed and not treeData_, so the selection, caption and panels all follow
// the same state.
void TQRBLogicFrame::EndBuild(const TLogicTreeData& copy) {
  building_ = false;
  if (PVirtualNode node = FindSourceNode(copy.selectID); node && tree_->IsVisibleNode(node))
    FocusSource(copy.selectID);
  // Bits 22 and 23 hold the type: for 0x00800005 the shift and mask give 2, "Pulse on activate".
  // Without the flank panel the type goes back to 0.
  SetFlankType(copy.flags & kLTFlagFlankPanel ? static_cast<std::uint8_t>((copy.selectID >> 22) & 3) : 0);
  Mpd_ns::IMPProject* project = copy.project;
  Mpd_ns::IBaseDevice* device =
      project && copy.deviceID && !(copy.flags & kLTFlagAllDevices) ? project->GetDevice(copy.deviceID)
                                                                    : nullptr;
  SetCaption(device ? QStringLiteral("Logic - ") + Q(device->AsMPO()->GetDescriptionText())
                    : QStringLiteral("Logic - All Devices"));
  // Makes ShowAllDevsBoxClick ignore anything that happens while the box is being set.
  updating_ = true;
  showAllDevsBox_->setChecked((copy.flags & kLTFlagAllDevices) != 0);
  showAllDevsPanel_->setVisible((copy.flags & kLTFlagShowAllPanel) != 0);
  panelFlankType_->setVisible((copy.flags & kLTFlagFlankPanel) != 0);
  updating_ = false;
  // Called directly because BeginBuild disabled Assign and the selection may not change again to
  // enable it.
  VST_LogicFrmChange(tree_->GetFirstSelected());
}

void TQRBLogicFrame::CancelBuild() { building_ = false; }

// ---- undo rollbacks

void TQRBLogicFrame::UndoRollbackBegins(Bo_ns::IUndoManager*, Bo_ns::IBlockObject*) {
  // Widgets live on the main thread; a rollback elsewhere touches no project they show.
  if (!Platform::Dispatcher::Instance().IsMainThread() || treeData_.flags == 0) return;
  // The order matters: the build is stopped first, then the drag object lets go of the node's
  // logic ID, and only then does clearing the tree free the node data.
  StopBuild();
  DoEndDrag();
  tree_->Clear();
  treeData_.destination = SharedEmptyLogicID();
  treeData_.rebuild = true;
  assign_->setEnabled(false);
}

void TQRBLogicFrame::UndoRollbackEnded(Bo_ns::IUndoManager*, Bo_ns::IBlockObject*) {
  if (!Platform::Dispatcher::Instance().IsMainThread()) return;
  // With a hidden form nothing is built, but the mark set at the start of the rollback remains for
  // the next build.
  if (treeData_.flags != 0 && IsOwnerFormVisible()) RestartBuild();
}

// The title goes to the direct parent widget, which need not be the window that GetOwnerForm
// returns.
void TQRBLogicFrame::SetCaption(const QString& text) {
  caption_ = text;
  if (QWidget* parent = parentWidget()) parent->setWindowTitle(text);
}

// ---- search and selection

PVirtualNode TQRBLogicFrame::FindSourceNode(std::uint32_t value) {
  // The flank bits are left out on both sides, so 0x00C00012 finds the node holding 0x00000012.
  const std::uint32_t wanted = value & kFlankMask;
  for (PVirtualNode node = tree_->GetFirst(); node; node = tree_->GetNext(node)) {
    TLSNodeData* data = NodeData(node);
    if (!data || (data->logicID->GetValue() & kFlankMask) != wanted) continue;
    bool shown = true;
    // A node counts only if it and all its ancestors are visible. The root is left out of the
    // test. If an ID occurs more than once, the first shown node in tree order wins.
    for (PVirtualNode at = node; at && at != tree_->RootNode(); at = at->Parent)
      shown = shown && at->Visible;
    if (shown) return node;
  }
  return nullptr;
}

bool TQRBLogicFrame::FocusSource(std::uint32_t value) {
  PVirtualNode node = FindSourceNode(value);
  if (!node) return false;
  // The ancestors are expanded first so that the row can be scrolled into view.
  for (PVirtualNode at = node->Parent; at && at != tree_->RootNode(); at = at->Parent)
    tree_->SetExpanded(at, true);
  tree_->SelectNode(node);
  tree_->ScrollIntoView(node, false);
  return true;
}

// Has a side effect: it writes the flank type into the node's own logic ID, 0 without the panel
// and the checked button's type with it. The result points to node data and is valid only until
// the tree is cleared.
TLSNodeData* TQRBLogicFrame::GetSelectedSource() {
  TLSNodeData* data = NodeData(tree_->GetFirstSelected());
  if (!data) return nullptr;
  data->logicID->SetFlankType(0);
  // isHidden tells whether the panel itself was hidden; isVisible would also be false whenever the
  // owner form is not showing.
  if (!panelFlankType_->isHidden()) data->logicID->SetFlankType(GetFlankType());
  return data;
}

// Moves to the next visible sibling only, never into another branch. On the last one the selection
// stays.
void TQRBLogicFrame::SelectNextSource() {
  PVirtualNode selected = tree_->GetFirstSelected();
  if (!selected) return;
  PVirtualNode parent = selected->Parent;
  for (std::size_t i = static_cast<std::size_t>(selected->Index) + 1; i < parent->Children.size(); ++i) {
    PVirtualNode next = parent->Children[i].get();
    if (!next->Visible) continue;
    tree_->SelectNode(next);
    tree_->ScrollIntoView(next, false);
    return;
  }
}

// Compares code unit by code unit, without regard to language or number values: "I 10" comes
// before "I 2" because '1' is less than '2', and "Z" before "a". If one text begins the other, the
// shorter comes first.
int TQRBLogicFrame::VSTCompareNodes(const std::wstring& a, const std::wstring& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<std::uint32_t>(a[i]) < static_cast<std::uint32_t>(b[i]) ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// ---- picking

bool TQRBLogicFrame::IsAssignable(PVirtualNode node) const {
  // A controller as the target needs its drag entry points, which controllers do not offer:
  // only a control takes the choice.
  TLSNodeData* data = NodeData(node);
  return (dropSource_ || controller_) && data && data->kind < 32;
}

void TQRBLogicFrame::VST_LogicFrmChange(PVirtualNode node) { assign_->setEnabled(IsAssignable(node)); }

// Loads the selected ID into the drag object without starting a drag, which lets AssignClick use
// it too. False for no selection or a kind of 32 and above.
bool TQRBLogicFrame::VST_LogicFrmStartDrag() {
  TLSNodeData* data = GetSelectedSource();
  if (!data || data->kind >= 32) return false;
  Qrbobjedit::TQRBEditCtrlDragObject* drag = GetDragObject();
  // Removes the entry of an earlier drag; DropOnController insists on exactly one source object.
  drag->ClearSrcObjects();
  drag->SetFlags(Qrbobjedit::edo_OwnedSrcObjects, false);
  drag->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(data->logicID.get()), 0, L""));
  // Remembered so that the next build selects this row again.
  treeData_.selectID = data->logicID->GetValue();
  return true;
}

bool TQRBLogicFrame::VST_LogicFrmMouseMove(Qt::MouseButtons buttons, const QPoint& moved) {
  if (!(buttons & Qt::LeftButton)) return false;
  // Reaching the distance on one axis is enough.
  if (std::abs(moved.x()) < kLogicDragDistance && std::abs(moved.y()) < kLogicDragDistance) return false;
  // True although nothing was dragged: the press is used up, so later moves do not try the same
  // row again.
  if (!VST_LogicFrmStartDrag()) return true;
  ++dragCount_;
  Qrbobjedit::TQRBDragManager::Instance().Execute(GetDragObject(), tree_, Qt::CopyAction);
  DoEndDrag();
  return true;
}

// Empties the lists but keeps the object for the next drag, so no pointer to a node's ID stays
// behind.
void TQRBLogicFrame::DoEndDrag() {
  if (!dragObject_) return;
  dragObject_->ClearSrcObjects();
  dragObject_->ClearHitObjects();
}

void TQRBLogicFrame::DropOnController(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  Qrbobjedit::TQRBEditControllerBase* controller = controller_;
  if (!controller || !source || source->SrcObjects().Count() != 1) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = controller->CreateActionParams(0, this, false, true);
  if (!parameters) return;
  if (!dropProperty_.empty()) parameters->SetParam(L"DropProperty", dropProperty_);
  parameters->SrcObjects().Add(source->SrcObjects().GetItemConst(0));
  // The ID the window was opened for, by its address: the controller knows whether it is still
  // one of its own.
  Mpd_ns::ILogicID* destination = treeData_.destination;
  if (destination && destination != SharedEmptyLogicID())
    parameters->HitObjects().Add(Bo_ns::TListObject(destination->AsClass(), 0, L""));
  parameters->Sender = this;
  parameters->TargetIndex = -1;
  parameters->DragState = Qrbobjedit::eds_Move;
  // The controller decides first through Accept; the drop is carried out only if it agrees.
  controller->QueryDropHandler(parameters);
  if (parameters->Accept) controller->DoDragDrop(parameters, -1, -1);
  parameters->Reset();
}

void TQRBLogicFrame::AssignClick() {
  TLSNodeData* data = GetSelectedSource();
  if (dragObject_) dragObject_->Reset();
  if (!IsAssignable(tree_->GetFirstSelected()) || !data) return;
  // Copied now because the drop can change the model and clear the tree, which would free data.
  const std::uint32_t value = data->logicID->GetValue();
  if (!VST_LogicFrmStartDrag()) return;
  bool assigned = false;
  Qrbobjedit::TQRBEditCtrlDragObject* drag = GetDragObject();
  // A guarded pointer: if the receiver is destroyed during DragOverSource, it turns null and the
  // drop is skipped.
  QPointer<QObject> target = dropSource_;
  if (auto* link = qobject_cast<TQRBLogicLink*>(target.data())) link->SetFrame(this);
  if (auto* receiver = dynamic_cast<QRBSourceFrames::ISourceDropTarget*>(target.data())) {
    assigned = true;
    if (receiver->DragOverSource(this, drag) && target) receiver->DragDropSource(this, drag);
  } else if (!target && controller_) {
    assigned = true;
    DropOnController(drag);
  }
  DoEndDrag();
  // IDs whose low 16 bits are zero do not move the selection on: 0x00030000 stays, 0x00030001 goes
  // to the next source.
  if (assigned && AutoSelectNext && (value & 0xFFFF) != 0) SelectNextSource();
}

void TQRBLogicFrame::VST_LogicFrmDblClick(const QPoint& at) {
  // A double click on the empty area below the rows assigns nothing.
  if (tree_->indexAt(at).isValid()) AssignClick();
}

void TQRBLogicFrame::CloseClick() {
  if (QWidget* form = GetOwnerForm(); form && form != this) form->hide();
}

void TQRBLogicFrame::ShowAllDevsBoxClick() {
  if (updating_) return;
  const std::uint32_t oldFlags = treeData_.flags;
  if (showAllDevsBox_->isChecked()) treeData_.flags |= kLTFlagAllDevices;
  else treeData_.flags &= ~kLTFlagAllDevices;
  // An earlier mark is kept, and the tree is marked anew only if the box really changed the flag.
  treeData_.rebuild = treeData_.rebuild || treeData_.flags != oldFlags;
  SetSelectID(nullptr);
}

void TQRBLogicFrame::mnuFollowDestinationClick() {
  // Takes effect at the next Setup, which then selects either the destination's ID or the earlier
  // selection.
  followDestination_ = mnuFollowDestination_->isChecked();
}

// ---- messages

Platform::LResult TQRBLogicFrame::WndProc(std::uint32_t message, Platform::WParam wParam,
                                          Platform::LParam lParam) {
  switch (message) {
    case kMsgProjectNotify:
      if (wParam == 0 || wParam == 2 || wParam == 11) {
        treeData_.rebuild = true;
        if (treeData_.flags != 0) RestartBuild();
      } else if (wParam == 1) {
        StopBuild();
        // The pointer from the message is only compared, not followed, so this holds even if the
        // object is already on its way out.
        if (reinterpret_cast<Mpd_ns::ILogicID*>(lParam) == treeData_.destination)
          treeData_.destination = SharedEmptyLogicID();
      } else if (wParam == 3) {
        treeData_.rebuild = true;
        StopBuild();
      }
      return 0;
    case kMsgActionReport: {
      auto* object = reinterpret_cast<Bo_ns::IBlockObject*>(lParam);
      // The pointer arrives as a plain number, so it is checked to be a block object before
      // anything is called on it.
      if (!object || !Bo_ns::IBlockObject::IsBlockObject(object, "TQRBLogicFrame::WndProc")) return 0;
      Mpd_ns::IMPObject* model = ModelObjectOf(object);
      if (!model) return 0;
      // The default destination is the model's own property; a controller that offers a logic ID
      // through its interface overrides it.
      Mpd_ns::ILogicID* destination = Mpd_ns::GetILogicIDProperty(model->AsPM(), L"MasterALogicID");
      auto* controller = reinterpret_cast<Qrbobjedit::TQRBEditControllerBase*>(wParam);
      if (controller)
        if (auto* dest = static_cast<Qrbobjedit::IQRBLogicTreeDest*>(
                controller->GetInterface(Qrbobjedit::IID_IQRBLogicTreeDest)))
          if (Mpd_ns::ILogicID* given = dest->GetLogicID()) destination = given;
      TLogicDropSource source(dropSource_.data());
      Setup(DeviceNumberOf(model->GetDevice()), source, false, destination);
      // Set after Setup, because SetDropSource inside it clears the controller.
      controller_ = controller;
      return 0;
    }
    case kMsgActionState:
      // Every action cancels a build before it changes the model; its end restarts it.
      if (lParam == 1) StopBuild();
      else if (treeData_.flags != 0 && IsOwnerFormVisible()) RestartBuild();
      return 0;
    case kMsgProjectChangeCtrl:
      // The nodes and the destination point into the project: they are let go before it
      // changes, and the tree is built again after.
      if (wParam == 1) {
        StopBuild();
        DoEndDrag();
        tree_->Clear();
        treeData_.destination = SharedEmptyLogicID();
        treeData_.project = nullptr;
        treeData_.rebuild = true;
        SetDropSource(nullptr);
        assign_->setEnabled(false);
      } else if (wParam == 3 && treeData_.flags != 0 && IsOwnerFormVisible()) {
        RestartBuild();
      }
      return 0;
    case kMsgLogicTreeProgress:
      // The message carries the percentage in wParam: 40 gives "Updating (40%)". EndBuild replaces
      // the text when the build is done.
      SetCaption(QString::asprintf("Updating (%u%%)", static_cast<unsigned>(wParam)));
      return 0;
    default: return 0;
  }
}

}  // namespace QRBLogicFrame
