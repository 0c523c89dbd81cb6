/*
 * Lists a device's audio sources in a tree whose rows are made on demand, and hands the chosen one
 * to a drop target, by drag, double click or button. Setup is the central entry: it takes the
 * device, the destination and the receiver, rebuilds the rows if needed, hides those the
 * destination does not accept and focuses a source. Rows hold plain pointers into the project, so
 * project notices and undo rollbacks mark the tree stale through rebuildPending_ or empty it, and
 * a later Setup or Reload fills it again. The receiver is either a control or a controller, and
 * picking works just while one of them is set.
 */
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/SourceDropTarget.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackIntf.h"
#include "QRBMPData/Project/MPAppBase.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace QRBSourceFrames {

using VTControls::PVirtualNode;
using VTControls::TVTFilterableStringTree;

// The position in this table is also the TableA value and the offset added to kASKindTableA, so a
// row moved here must move in the enum too. For example, position 5 is "Selectors", taSelectors
// and kind kASKindTableA + 5.
const wchar_t* const kAudioTableA[15] = {L"Inputs",
                                         L"Delays",
                                         L"Mixing Functions",
                                         L"Pre Fader",
                                         L"Clean Feeds",
                                         L"Selectors",
                                         L"Fixed Processing",
                                         L"Output Functions",
                                         L"Super Output Functions",
                                         L"Talk Outputs",
                                         L"MIDI",
                                         L"Master PGM",
                                         L"Master AUX",
                                         L"VCA Fader",
                                         L"5.1 Downmix"};
// The order must match the rows array in CountChildren, which maps these five positions back to
// rows of table A.
const wchar_t* const kAudioTableB[5] = {L"Mixing Functions", L"Pre Fader", L"Clean Feeds",
                                        L"Master PGM", L"Master AUX"};

namespace {

// Project change notices (wParam the kind, lParam the object), a controller's action report,
// and the begin and end of a project change.
constexpr std::uint32_t kMsgProjectNotify = 1076;
constexpr std::uint32_t kMsgActionReport = 1078;
constexpr std::uint32_t kMsgProjectChangeCtrl = 1327;
constexpr std::uint32_t kNotifyAudioIDGone = 5;

// Flags of the frame (2, set up, is InitFlags').
constexpr std::uint32_t kFlagShowAllOffered = 0x800;
// Makes the root list the project's devices instead of one device's categories.
// kFlagShowAllOffered just decides whether the check box for it can be seen.
constexpr std::uint32_t kFlagShowAll = 0x1000;

// Options of a destination audio ID that the frame reads.
constexpr std::uint32_t kOptOtherDevices = 4;
// This option switches the list of all devices on at Setup, while kOptOtherDevices is needed
// before the choice is offered at all.
constexpr std::uint32_t kOptAllDevices = 16;

// The rows of table A by purpose.
enum TableA : std::uint32_t {
  taInputs = 0,
  taDelays,
  taMixing,
  taPreFader,
  taCleanFeeds,
  taSelectors,
  taFixedProc,
  taOutputFcts,
  taSuperOutputFcts,
  taTalkOutputs,
  taMIDI,
  taMasterPGM,
  taMasterAUX,
  taVCA,
  taDownmix
};

// The device class whose sources the frame lists.
constexpr std::uint8_t kDeviceClassCore = 7;

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

Mpd_ns::IQRBMPAppBase* MPApp() {
  // Gives null when the process has no application object or one of another kind; callers test for
  // it.
  return dynamic_cast<Mpd_ns::IQRBMPAppBase*>(Qrbapp::GetProcessQRBApp());
}

std::uint32_t DeviceNumber(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IMPObject* model = device ? device->AsMPO() : nullptr;
  // 0 stands for "no device" throughout the frame, in device_ as well as in Setup's argument.
  return model ? model->AsBO()->GetID() : 0;
}

std::wstring NameOf(Mpd_ns::IMPObject* object) {
  return object && object->AsEO() ? object->AsEO()->GetName() : std::wstring();
}

std::uint32_t MixerCount(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  return mixers ? mixers->Size() : 0;
}

Mpd_ns::IVirtualMixer* MixerAt(Mpd_ns::IBaseDevice* device, std::uint32_t index) {
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  if (!mixers || index >= mixers->Size()) return nullptr;
  return dynamic_cast<Mpd_ns::IVirtualMixer*>(mixers->GetByIndex(index));
}

Mpd_ns::IMPObject* ModelObjectOf(Bo_ns::IBlockObject* object) {
  // The search starts with the object itself and climbs through its parents, so a part of a model
  // object leads to the model object that contains it.
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(at)) return model;
  return nullptr;
}

// A detached copy of a source: its value and provider context, never registered, its end
// announced to nobody.
std::unique_ptr<Mpd_ns::TAudioID> DetachedCopy(Mpd_ns::IAudioID* source) {
  auto copy = std::make_unique<Mpd_ns::TAudioID>(0u, Mpd_ns::AUDIOID_OPT_QUIET);
  if (auto* from = dynamic_cast<Mpd_ns::TAudioID*>(source)) {
    *copy = *from;
    // The assignment before this may bring the source's own options, so the quiet option is added
    // again. A null source, or one of another class, leaves an empty quiet ID.
    copy->AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
  }
  return copy;
}

// The input channels of an I/O unit as the frame lists them: each sub-channel of a stereo or
// 5.1 channel is a port of its own.
void CollectUnitPorts(Mpd_ns::IIOUnit* unit, TASNodeData& data) {
  data.ids.clear();
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  const std::uint32_t count = channels ? channels->Size() : 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(channels->GetByIndex(i));
    // Hidden channels give no port, and neither do those whose first ID is unassigned or an
    // output. Skipped channels leave no gap, so a position in ids is not a channel number.
    if (!channel || channel->IsHidden()) continue;
    Mpd_ns::TAudioID first = channel->GetAudioID(0);
    if (!first.IsAssigned() || first.IsOutput()) continue;
    const std::uint32_t format = first.GetFormat();
    const std::uint32_t width =
        format == Mpd_ns::AUDIOFMT_RANGE ? 1 : Mpd_ns::AudioFormatChannels(format);
    for (std::uint32_t sub = 0; sub < width; ++sub) {
      Mpd_ns::TAudioID id = channel->GetAudioID(sub);
      data.ids.push_back(DetachedCopy(&id));
    }
  }
}

}  // namespace

// ---- the tree of the frame: its drags and double clicks go to the frame

class TAudioSourceTree : public TVTFilterableStringTree {
 public:
  TAudioSourceTree(TQRBAudioFrm* frame) : TVTFilterableStringTree(frame), frame_(frame) {}

 protected:
  void startDrag(Qt::DropActions) override {
    // The drag object must hold the selected source before Execute. If the selected row is not a
    // source, no drag starts; otherwise the object is emptied again once Execute returns.
    if (!frame_->VST_AudioFrmStartDrag()) return;
    Qrbobjedit::TQRBDragManager::Instance().Execute(frame_->GetDragObject(), this, Qt::CopyAction);
    frame_->DoEndDrag();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    TVTFilterableStringTree::mouseDoubleClickEvent(event);
    frame_->VST_AudioFrmDblClick(event->position().toPoint());
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (auto* menu = frame_->findChild<QMenu*>(QStringLiteral("PopupMenu1")))
      menu->popup(event->globalPos());
    // Accepted even when no menu is found, so the event does not travel on to the parent widget.
    event->accept();
  }

 private:
  TQRBAudioFrm* frame_;
};

// ---- node data

TASNodeData::TASNodeData() : audioID(0u, Mpd_ns::AUDIOID_OPT_QUIET) { Clear(); }
TASNodeData::~TASNodeData() { Clear(); }

void TASNodeData::Clear() {
  // Frees the ID copies and drops the two pointers, which are not owned. The kind, the text and
  // the row's own ID are left alone; InitNode resets those.
  ids.clear();
  device = nullptr;
  mixer = nullptr;
}

// ---- construction

TQRBAudioFrm::TQRBAudioFrm(QWidget* owner) : QFrame(owner) {
  setObjectName(QStringLiteral("QRBAudioFrm"));
  resize(242, 423);
  setMinimumSize(242, 300);
  setFocusPolicy(Qt::TabFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  tree_ = new TAudioSourceTree(this);
  tree_->setObjectName(QStringLiteral("VST_AudioFrm"));
  tree_->setFont(font());
  tree_->SetFilterStartDelay(500);
  tree_->AdditionalColor().SetFocusedSelectionTextColor(0xFFFFFF);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setDragEnabled(true);
  tree_->setDragDropMode(QAbstractItemView::DragOnly);
  tree_->setRootIsDecorated(true);
  tree_->OnGetText = [this](TVTFilterableStringTree*, PVirtualNode node, int,
                            VTControls::TVSTTextType, std::wstring& text) {
    if (TASNodeData* data = NodeData(node)) text = data->text;
  };
  // Rows get their children when the tree asks for them, so a device's sources are not collected
  // until its categories are visited.
  tree_->OnInitChildren = [this](TVTFilterableStringTree*, PVirtualNode node) {
    InitChildren(node);
  };
  tree_->OnFreeNode = [](TVTFilterableStringTree*, PVirtualNode node) {
    // The tree stores the row data as an untyped pointer, so this callback is where the object
    // made in InitNode is deleted.
    delete static_cast<TASNodeData*>(node->Data);
    node->Data = nullptr;
  };
  connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { VST_AudioFrmChange(tree_->GetFirstSelected()); });
  layout->addWidget(tree_, 1);

  showAllPanel_ = new QWidget(this);
  showAllPanel_->setObjectName(QStringLiteral("ShowAllPanel"));
  showAllPanel_->setFixedHeight(19);
  auto* showAllLayout = new QHBoxLayout(showAllPanel_);
  showAllLayout->setContentsMargins(4, 0, 4, 0);
  showAllDevsBox_ = new QCheckBox(QStringLiteral("Show All Devices"), showAllPanel_);
  showAllDevsBox_->setObjectName(QStringLiteral("ShowAllDevsBox"));
  showAllLayout->addWidget(showAllDevsBox_);
  connect(showAllDevsBox_, &QCheckBox::clicked, this, [this] { ShowAllDevsBoxClick(); });
  layout->addWidget(showAllPanel_);

  panelButtons_ = new QWidget(this);
  panelButtons_->setObjectName(QStringLiteral("PanelButtons"));
  panelButtons_->setFixedHeight(41);
  auto* buttons = new QHBoxLayout(panelButtons_);
  buttons->setContentsMargins(6, 6, 6, 6);
  buttons->addStretch(1);
  assign_ = new QPushButton(QStringLiteral("Assign"), panelButtons_);
  assign_->setObjectName(QStringLiteral("Assign"));
  // Stays disabled until a source row is selected and a receiver is set; see IsAssignable.
  assign_->setEnabled(false);
  close_ = new QPushButton(QStringLiteral("Close"), panelButtons_);
  close_->setObjectName(QStringLiteral("Close"));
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
  connect(mnuFollowDestination_, &QAction::triggered, this,
          [this] { mnuFollowDestinationClick(); });

  destination_ = Mpd_ns::EmptyAudioID;
  // The message window is made after the widgets, because WndProc works on the tree and the Assign
  // button.
  window_ = std::make_unique<Qrbapp::MessageWindow>(
      [this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
        return WndProc(message, wParam, lParam);
      });
  // The notices are registered once; with force, since the application makes only some of them
  // dispatchable by itself.
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp()) {
    app->SetMessageDispatching(kMsgProjectNotify, window_->Handle(), true, true);
    app->SetMessageDispatching(kMsgActionReport, window_->Handle(), true, true);
    app->SetMessageDispatching(kMsgProjectChangeCtrl, window_->Handle(), true, true);
  }
  Bo_ns::AddUndoRollbackWatcher(this);
}

TQRBAudioFrm::~TQRBAudioFrm() {
  // The undo watcher and the message dispatching end first, so that no notice reaches a frame
  // whose tree is being torn down.
  Bo_ns::RemoveUndoRollbackWatcher(this);
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    app->SetMessageDispatching(0, window_->Handle(), false, false);
  if (auto* link = qobject_cast<TQRBAudioLink*>(dropSource_.data()))
    if (link->GetSourceFrame() == this) link->SetSourceFrame(nullptr);
  // The nodes go before the frame's fields they point into.
  tree_->Clear();
}

TVTFilterableStringTree* TQRBAudioFrm::Tree() const { return tree_; }

TASNodeData* TQRBAudioFrm::NodeData(PVirtualNode node) const {
  return node ? static_cast<TASNodeData*>(node->Data) : nullptr;
}

Mpd_ns::IMPProject* TQRBAudioFrm::GetProject() {
  // Before the first Setup the frame has no flags and sees no project, so notices and repaints
  // cannot fill the tree.
  if (flags_ == 0) return nullptr;
  Mpd_ns::IQRBMPAppBase* app = MPApp();
  Mpd_ns::IMPProject* active = app ? app->GetActiveProject() : nullptr;
  // Another project makes every node stale.
  if (active != project_) {
    // Asking for the project has a side effect: it stores the active one in project_ and marks the
    // tree stale if it changed. InitNode and CountChildren read project_ directly and rely on this
    // call in SetRootNodeCount.
    project_ = active;
    rebuildPending_ = true;
  }
  return project_;
}

Mpd_ns::IBaseDevice* TQRBAudioFrm::CurrentDevice() {
  Mpd_ns::IMPProject* project = GetProject();
  return project && device_ ? project->GetDevice(device_) : nullptr;
}

TAudioDropSource TQRBAudioFrm::GetDropSource() const {
  return TAudioDropSource(dropSource_.data());
}

Qrbobjedit::TQRBEditCtrlDragObject* TQRBAudioFrm::GetDragObject() {
  // One drag object is made at first need and reused for later drags; DoEndDrag empties it in
  // between.
  if (!dragObject_) {
    dragObject_ = std::make_unique<Qrbobjedit::TQRBEditCtrlDragObject>(this, nullptr);
    dragObject_->SetFlags(Qrbobjedit::edo_OwnedSrcObjects, true);
  }
  return dragObject_.get();
}

// ---- set-up

void TQRBAudioFrm::Setup(std::uint32_t deviceNumber, TAudioDropSource dropSource, bool forceRebuild,
                         Mpd_ns::IAudioID* destination) {
  if (!destination) destination = Mpd_ns::EmptyAudioID;
  // Compared before the number may be set to 0 below. A call with 0, as from ReleaseDestination,
  // counts as another device while one is set, so the tree is rebuilt although device_ keeps its
  // value.
  const bool otherDevice = deviceNumber != device_;
  const std::uint32_t oldFlags = flags_;
  // The rebuild can free this node. After that the pointer is just tested for null and must not be
  // followed.
  PVirtualNode selected = tree_->GetFirstSelected();
  updating_ = true;
  tree_->BeginUpdate();
  destination_ = destination;

  std::uint32_t select = 0;
  // The selected source is remembered by value because its row may go. It is kept if it belongs to
  // the requested device; otherwise the destination's own source takes its place.
  if (TASNodeData* data = NodeData(selected)) {
    select = data->audioID.GetDeviceID() == deviceNumber
                 ? data->audioID.GetValue()
                 : (destination ? destination->GetValue() : 0);
  }
  // This has to come before GetProject, which returns null as long as flags_ is 0.
  if (flags_ == 0) InitFlags();

  // A destination on another device than the one asked for leaves the shown device alone. With
  // device_ 3, a request for 5 and a destination on 4, the number becomes 0 and device_ stays 3.
  if (deviceNumber != 0 && destination && destination->GetDeviceID() != 0 &&
      destination->GetDeviceID() != deviceNumber)
    deviceNumber = 0;
  if (deviceNumber != 0) device_ = deviceNumber;

  Mpd_ns::IMPProject* project = GetProject();
  Mpd_ns::IBaseDevice* device = project && device_ ? project->GetDevice(device_) : nullptr;
  // Other devices are offered when the destination has kOptOtherDevices and, in addition, either
  // has kOptAllDevices or the current device allows the exchange.
  const bool offered =
      destination &&
      (destination->HasOption(kOptAllDevices) || (device && device->AllowsLogicExchange(false))) &&
      destination->HasOption(kOptOtherDevices);
  if (offered) {
    flags_ |= kFlagShowAllOffered;
    // Without kOptAllDevices the flag is not touched, so the user's own choice in the check box
    // survives the next Setup.
    if (destination->HasOption(kOptAllDevices)) flags_ |= kFlagShowAll;
  } else {
    flags_ &= ~(kFlagShowAllOffered | kFlagShowAll);
  }

  // The rebuild is skipped when nothing it depends on has changed. A drag object as receiver
  // forces it each time.
  if (otherDevice || rebuildPending_ || flags_ != oldFlags || forceRebuild ||
      !(dropSource == GetDropSource()) || dropSource.dragObject)
    UpdateTreeContent();

  // With nothing selected and an unassigned destination, the source picked last is taken up again,
  // provided its row is still visible. This has to follow the rebuild, since FindSourceNode
  // searches the new rows.
  if (!selected && followDestination_ && lastSelectedValue_ != 0 && destination &&
      !destination->IsAssigned() && FindSourceNode(lastSelectedValue_))
    select = lastSelectedValue_;
  // The new receiver is stored after the rebuild test, which compares it with the old one through
  // GetDropSource.
  SetDropSource(dropSource);
  // While "Auto Select" is on, the source already assigned to the destination wins over the
  // earlier choices.
  if (followDestination_ && destination && destination->IsAssigned())
    select = destination->GetValue();
  FocusSource(select);
  rebuildPending_ = false;
  updating_ = false;
  tree_->EndUpdate();
  UpdateAssignEnabled();
}

bool TQRBAudioFrm::SetupFromObject(Mpd_ns::IMPObject* object, TAudioDropSource dropSource,
                                   Mpd_ns::IAudioID* destination) {
  Mpd_ns::IBaseDevice* device = object ? object->GetDevice() : nullptr;
  // An object without a device gives number 0, and Setup then keeps the device shown so far.
  Setup(DeviceNumber(device), dropSource, false, destination);
  return true;
}

QWidget* TQRBAudioFrm::GetOwnerForm() { return window(); }

void TQRBAudioFrm::ShowPopupForm() {
  QWidget* form = GetOwnerForm();
  // If the frame is its own window there is no surrounding form to show or hide.
  if (!form || form == this) return;
  if (flags_ != 0) {
    if (form->isMinimized()) form->showNormal();
    form->show();
    form->raise();
  } else {
    form->hide();
  }
}

bool TQRBAudioFrm::ReleaseDestination(const TAudioDestinationPair* pair) {
  // A null pair releases whatever is set. Otherwise the pair must name the current controller or
  // control, so a receiver cannot release a destination that another one has since taken.
  const bool release = !pair || (pair->controller && pair->controller == controller_) ||
                       (pair->dropSource && pair->dropSource == dropSource_.data());
  if (!release) return false;
  Setup(0, nullptr, false, Mpd_ns::EmptyAudioID);
  return true;
}

void TQRBAudioFrm::ClearContext() {
  ReleaseDestination(nullptr);
  // Cleared after the release, because Setup inside it can focus a row and store a value again.
  // The clearSelection below reports a null row, which leaves this 0.
  lastSelectedValue_ = 0;
  // destination_ may point to this ID; the release above has already moved it to the empty ID.
  retarget_.reset();
  tree_->clearSelection();
}

void TQRBAudioFrm::Reset() {
  project_ = nullptr;
  device_ = 0;
  SetDropSource(nullptr);
  // With device_ at 0 the tree ends up without rows, unless kFlagShowAll is set: then the active
  // project is fetched again and its devices are listed.
  SetRootNodeCount();
}

void TQRBAudioFrm::Reload() {
  // A controller cannot be passed on through GetDropSource, which carries just the control. New
  // action parameters are made instead, and they must carry the property name, because
  // SetDropSource reads it back from them.
  if (controller_) {
    Qrbobjedit::TQRBEditCtrlDragObject* parameters =
        controller_->CreateActionParams(0, this, false, true);
    if (parameters) {
      parameters->SetParam(L"DropProperty", dropProperty_);
      Setup(device_, parameters, true, destination_);
      parameters->Reset();
      return;
    }
  }
  Setup(device_, GetDropSource(), true, destination_);
}

void TQRBAudioFrm::SetHideUnlabeled(bool value) {
  hideUnlabeled_ = value;
  // The content stays; what is shown follows the option at once.
  if (!tree_->RootNode()->Children.empty()) ApplyFilter(nullptr);
}

void TQRBAudioFrm::ClearBtnClick() { ApplyFilter(nullptr); }

void TQRBAudioFrm::SetDropSource(TAudioDropSource object) {
  controller_ = nullptr;
  dropSource_ = object.control;
  // Without a new receiver both targets stay empty, while dropProperty_ keeps its last value.
  if (object.IsNull()) return;
  if (auto* link = qobject_cast<TQRBAudioLink*>(object.control)) link->SetSourceFrame(this);
  if (object.dragObject) {
    // A drag object stands for a controller: its own one if it has one, else its parent. The
    // control is then cleared, so that AssignClick takes the controller's path.
    controller_ = object.dragObject->GetController() ? object.dragObject->GetController()
                                                     : object.dragObject->GetParent();
    dropProperty_ = object.dragObject->GetParamStr(L"DropProperty");
    dropSource_ = nullptr;
  }
}

// ---- content

void TQRBAudioFrm::UpdateTreeContent() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBAudioFrm::UpdateTreeContent");
  ++rebuildCount_;
  Mpd_ns::IBaseDevice* device = CurrentDevice();
  caption_ = device ? QStringLiteral("Audio - ") + Q(NameOf(device->AsMPO()))
                    : QStringLiteral("Audio - All Devices");
  if (QWidget* parent = parentWidget()) parent->setWindowTitle(caption_);
  // setChecked does not emit clicked, so this does not run ShowAllDevsBoxClick and start another
  // rebuild.
  showAllDevsBox_->setChecked((flags_ & kFlagShowAll) != 0);
  showAllPanel_->setVisible((flags_ & kFlagShowAllOffered) != 0);
  SetRootNodeCount();
  ApplyFilter(nullptr);
}

void TQRBAudioFrm::SetRootNodeCount() {
  tree_->BeginUpdate();
  tree_->Clear();
  std::uint32_t count = 0;
  Mpd_ns::IMPProject* project = GetProject();
  if (flags_ & kFlagShowAll) {
    Mpd_ns::TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
    // One more than the devices, for the "none" row at index 0. With 4 devices there are 5 rows,
    // and rows 1 to 4 show devices 0 to 3.
    count = (devices ? devices->Size() : 0) + 1;
  } else if (Mpd_ns::IBaseDevice* device = CurrentDevice()) {
    const std::uint32_t mixers = MixerCount(device);
    // One "none" row and the 15 rows of table A, plus the mixers if there are several. Three
    // mixers give 19 rows, with the mixers at 16 to 18; a single mixer adds none, as its sources
    // appear in the device's own categories.
    count = 16 + (mixers >= 2 ? mixers : 0);
  }
  PVirtualNode root = tree_->RootNode();
  tree_->SetChildCount(root, static_cast<int>(count));
  // Just this level is filled here; deeper rows follow through InitChildren.
  for (auto& child : root->Children) InitNode(root, child.get());
  tree_->EndUpdate();
  tree_->viewport()->update();
}

void TQRBAudioFrm::InitNode(PVirtualNode parent, PVirtualNode node) {
  auto* data = NodeData(node);
  if (!data) {
    data = new TASNodeData;
    node->Data = data;
  }
  // A row may be initialized again with its old data object, so the old values are cleared first.
  // A row that matches no case below stays empty and without children.
  data->kind = kASKindEmpty;
  data->text.clear();
  data->named = false;
  data->ids.clear();
  data->audioID.Clear();
  bool hasChildren = false;
  const std::uint32_t index = static_cast<std::uint32_t>(node->Index);
  Mpd_ns::IMPProject* project = project_;
  if (parent == tree_->RootNode()) {
    if (index == 0) {
      // The cleared ID supplies the text for "no source"; choosing this row assigns that ID.
      data->text = data->audioID.GetName(0, 0, 0, 0);
      data->kind = kASKindNone;
      data->named = true;
    } else if (flags_ & kFlagShowAll) {
      Mpd_ns::TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
      data->device =
          devices ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(index - 1)) : nullptr;
      data->text = data->device ? NameOf(data->device->AsMPO()) : std::wstring();
      data->kind = kASKindDevice;
      data->named = true;
      hasChildren = true;
    } else {
      data->device = CurrentDevice();
      // Index 0 is the "none" row, so 1 to 15 map to table positions 0 to 14, and mixers start at
      // 16.
      if (index <= 15) {
        data->text = kAudioTableA[index - 1];
        data->kind = kASKindTableA + index - 1;
      } else {
        data->mixer = MixerAt(data->device, index - 16);
        data->kind = kASKindMixer;
        data->text = data->mixer ? data->mixer->GetMixerName() : std::wstring();
      }
      data->named = true;
      hasChildren = true;
    }
  } else if (TASNodeData* up = NodeData(parent)) {
    // Device and mixer are handed down at each level, because CountChildren and the filter read
    // them from the row itself.
    data->device = up->device;
    data->mixer = up->mixer;
    const std::uint32_t kind = up->kind;
    const bool category = (kind >= kASKindTableA && kind < kASKindTableA + 15) ||
                          (kind >= kASKindTableB && kind < kASKindTableB + 5);
    if (kind == kASKindTableA + taInputs) {
      Mpd_ns::TMPObjectVec* units = data->device ? data->device->GetIOUnits() : nullptr;
      // Units are shown just for a device of this class; CountChildren applies the same test, so
      // the number of rows and their content agree.
      auto* unit = units && data->device->GetDeviceKind() == kDeviceClassCore
                       ? dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(index))
                       : nullptr;
      if (unit) {
        data->text = NameOf(dynamic_cast<Mpd_ns::IMPObject*>(unit));
        data->kind = kASKindIOUnit;
        data->named = true;
        // Ports are collected together with the unit row, so that a unit without usable inputs
        // shows no expander. CountChildren then returns the size of this list.
        CollectUnitPorts(unit, *data);
        hasChildren = !data->ids.empty();
      }
    } else if (category && kind != kASKindTableA + taDelays) {
      // The parent's list was filled by CountChildren just before, and the index counts in that
      // list.
      if (index < up->ids.size()) {
        data->audioID = *up->ids[index];
        data->audioID.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
        // A source row uses its provider type as its kind. Groups have kinds above 64, which is
        // how the filter and IsAssignable tell the two apart.
        data->kind = data->audioID.GetProviderType();
        data->text = data->audioID.GetName(0, 1, 0, 0);
        data->named = !data->text.empty();
      }
    } else if (kind == kASKindDevice) {
      data->named = true;
      hasChildren = true;
      // Below a device row there is no "none" row, so the positions are one lower than at the
      // root: 0 to 14 are table A and mixers start at 15.
      if (index < 15) {
        data->text = kAudioTableA[index];
        data->kind = kASKindTableA + index;
      } else {
        data->mixer = MixerAt(data->device, index - 15);
        data->kind = kASKindMixer;
        data->text = data->mixer ? data->mixer->GetMixerName() : std::wstring();
      }
    } else if (kind == kASKindMixer) {
      if (index < 5) {
        data->text = kAudioTableB[index];
        data->kind = kASKindTableB + index;
        data->named = true;
        hasChildren = true;
      }
    } else if (kind == kASKindIOUnit) {
      data->kind = kASKindUnitPort;
      if (index < up->ids.size()) {
        data->audioID = *up->ids[index];
        data->audioID.AddOptions(Mpd_ns::AUDIOID_OPT_QUIET);
        data->text = data->audioID.GetFormat() == Mpd_ns::AUDIOFMT_STEREO
                         ? data->audioID.GetName(0, 1, 0, 0)
                         : data->audioID.GetName(0, 0, 0, 0);
        data->named = !data->text.empty();
      }
    }
  }
  node->Initialized = false;
  tree_->SetMayHaveChildren(node, hasChildren);
}

std::uint32_t TQRBAudioFrm::CollectProviderIDs(Mpd_ns::ISignalProvidingObject* object,
                                               std::uint8_t providerType, TASNodeData& node,
                                               std::uint8_t filter, bool append) {
  // With append the IDs are added to those already in the row; CollectContainerIDs depends on this
  // to gather several objects.
  if (!append) node.ids.clear();
  if (!object) return static_cast<std::uint32_t>(node.ids.size());
  // The mixer number is tested just on objects that belong to a mixer; others pass whatever the
  // filter is. VMIXER_NONE turns the test off.
  if (filter != Mpd_ns::VMIXER_NONE)
    if (auto* child = dynamic_cast<Mpd_ns::IVirtualMixerVirtualChild*>(object))
      if (child->GetMixerNumber() != filter) return static_cast<std::uint32_t>(node.ids.size());
  const std::uint32_t providers = object->GetAudioIDProviderCount();
  for (std::uint32_t p = 0; p < providers; ++p) {
    Mpd_ns::IAudioIDProvider* provider = object->GetAudioIDProvider(p);
    if (!provider || provider->GetProviderType() != providerType || provider->IsOutput()) continue;
    const std::uint32_t format = provider->GetFormat();
    // A range provider states its own number of IDs, while other formats give one ID per channel.
    // A range with a count of 16 therefore adds 16 rows.
    const std::uint32_t count = format == Mpd_ns::AUDIOFMT_RANGE
                                    ? provider->GetCount()
                                    : Mpd_ns::AudioFormatChannels(format);
    for (std::uint32_t i = 0; i < count; ++i)
      node.ids.push_back(DetachedCopy(provider->GetAudioID(i)));
  }
  return static_cast<std::uint32_t>(node.ids.size());
}

std::uint32_t TQRBAudioFrm::CollectContainerIDs(Bo_ns::IBOBaseVector* container,
                                                std::uint8_t providerType, TASNodeData& node,
                                                std::uint8_t filter) {
  // A null container adds nothing, and entries that provide no signals are skipped. The result is
  // the size of the whole list, including IDs from earlier calls.
  const std::uint32_t count = container ? container->Size() : 0;
  for (std::uint32_t i = 0; i < count; ++i)
    if (auto* object = dynamic_cast<Mpd_ns::ISignalProvidingObject*>(container->GetByIndex(i)))
      CollectProviderIDs(object, providerType, node, filter, true);
  return static_cast<std::uint32_t>(node.ids.size());
}

std::uint32_t TQRBAudioFrm::CountChildren(TASNodeData& data) {
  // Counting the rows of most categories also collects their IDs into data.ids, so this must run
  // before the children are initialized.
  const std::uint32_t kind = data.kind;
  Mpd_ns::IBaseDevice* device = data.device;
  if (kind == kASKindIOUnit) return static_cast<std::uint32_t>(data.ids.size());
  if (kind == kASKindMixer) return 5;
  if (kind == kASKindDevice) {
    if (!device || device->GetDeviceKind() != kDeviceClassCore) return 0;
    const std::uint32_t mixers = MixerCount(device);
    // The 15 categories plus the mixers of a device with several: one mixer gives 15 rows, two
    // give 17.
    return 15 + (mixers >= 2 ? mixers : 0);
  }
  const bool tableA = kind >= kASKindTableA && kind < kASKindTableA + 15;
  const bool tableB = kind >= kASKindTableB && kind < kASKindTableB + 5;
  if (!tableA && !tableB) return 0;
  std::uint32_t row = tableA ? kind - kASKindTableA : 0;
  if (tableB) {
    // Translates a position of table B into its row of table A, so both levels share the switch
    // below. Position 3, "Master PGM", becomes taMasterPGM, which is row 11.
    constexpr std::uint32_t rows[5] = {taMixing, taPreFader, taCleanFeeds, taMasterPGM,
                                       taMasterAUX};
    row = rows[kind - kASKindTableB];
  }
  if (row == taInputs) {
    Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
    return device && device->GetDeviceKind() == kDeviceClassCore && units ? units->Size() : 0;
  }
  if (row == taDelays) return 0;
  // Emptied before collecting, so that a second request for the same row does not list its sources
  // twice.
  data.ids.clear();
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  if (!audio) return 0;
  // A row below a mixer collects just that mixer's sources; a category of the device has no mixer
  // and uses no filter.
  const std::uint8_t filter = data.mixer ? data.mixer->GetMixerNumber() : Mpd_ns::VMIXER_NONE;
  const std::uint32_t mixers = MixerCount(device);
  // The mixer categories of the device's level serve a device of one mixer only, those of a
  // mixer's level a device of several.
  const bool mixerRow = row == taMixing || row == taPreFader || row == taCleanFeeds ||
                        row == taMasterPGM || row == taMasterAUX;
  // With two mixers "Mixing Functions" is empty at the device and filled below each mixer; with
  // one mixer it is filled at the device.
  if (mixerRow && (tableA ? mixers != 1 : mixers < 2)) return 0;
  Mpd_ns::ISignalProvidingObject* own = audio->GetSignalProvidingObject();
  switch (row) {
    case taMixing:
      // The type is the outer loop, so the rows are grouped by provider type across the buses and
      // not bus by bus.
      for (std::uint8_t type : {1, 2, 3})
        CollectContainerIDs(audio->GetPgmBuses(), type, data, filter);
      break;
    case taPreFader: {
      Bo_ns::IBOBaseVector* faders = audio->GetFaders();
      const std::uint32_t count = faders ? faders->Size() : 0;
      for (std::uint32_t i = 0; i < count; ++i) {
        auto* fader = dynamic_cast<Mpd_ns::IFader*>(faders->GetByIndex(i));
        // The mixer is tested on the fader, and its layers are then collected without a filter.
        if (!fader || (filter != Mpd_ns::VMIXER_NONE && fader->GetMixerNumber() != filter))
          continue;
        CollectContainerIDs(fader->GetLayers(), 15, data, Mpd_ns::VMIXER_NONE);
      }
      break;
    }
    case taCleanFeeds: CollectContainerIDs(audio->GetCleanFeeds(), 8, data, filter); break;
    case taFixedProc:
      CollectContainerIDs(audio->GetFixedProcs(), 13, data, Mpd_ns::VMIXER_NONE);
      break;
    case taOutputFcts:
      CollectContainerIDs(audio->GetOutputFcts(), 7, data, Mpd_ns::VMIXER_NONE);
      break;
    case taSuperOutputFcts:
      CollectContainerIDs(audio->GetSuperOutputFcts(), 9, data, Mpd_ns::VMIXER_NONE);
      break;
    case taTalkOutputs: {
      Mpd_ns::IMPProject* project = project_;
      Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
      Mpd_ns::ITalkbackSystem* talkback = global ? global->GetTalkbackSystem() : nullptr;
      Bo_ns::IQRBPropertyManager* properties =
          talkback && talkback->AsMPO() ? talkback->AsMPO()->AsPM() : nullptr;
      // Talk outputs appear just under the device that the talkback system names as its matrix
      // device. If the system or the property set is missing, the category stays empty.
      if (!properties || properties->GetPropertyUInt32(L"MatrixDeviceID") != DeviceNumber(device))
        break;
      Mpd_ns::ITalkbackMatrix* matrix = talkback->GetMatrix();
      Mpd_ns::IMPObjectVec* members = matrix ? matrix->GetMembers() : nullptr;
      CollectContainerIDs(
          members ? dynamic_cast<Bo_ns::IBOBaseVector*>(members->GetBaseObjectVector()) : nullptr,
          17, data, Mpd_ns::VMIXER_NONE);
      break;
    }
    case taSelectors:
      CollectContainerIDs(audio->GetSelectors(), 16, data, Mpd_ns::VMIXER_NONE);
      break;
    case taMIDI: CollectProviderIDs(own, 10, data, filter, false); break;
    case taMasterPGM: CollectProviderIDs(own, 11, data, filter, false); break;
    case taMasterAUX: CollectProviderIDs(own, 12, data, filter, false); break;
    case taVCA: CollectProviderIDs(own, 19, data, filter, false); break;
    case taDownmix:
      CollectContainerIDs(audio->GetDownmixes(), 20, data, Mpd_ns::VMIXER_NONE);
      break;
    default: break;
  }
  return static_cast<std::uint32_t>(data.ids.size());
}

void TQRBAudioFrm::InitChildren(PVirtualNode node) {
  TASNodeData* data = NodeData(node);
  if (!data) return;
  // The count has to come first, since it fills the ID list from which InitNode takes each child's
  // source.
  const std::uint32_t count = CountChildren(*data);
  tree_->SetChildCount(node, static_cast<int>(count));
  for (auto& child : node->Children) InitNode(node, child.get());
}

// Builds the rows of all levels by walking once through the tree. ApplyFilter needs this, because
// a group's visibility depends on rows that may not have been made yet.
void TQRBAudioFrm::InitAll() {
  // GetNext asks every node for its children.
  for (PVirtualNode at = tree_->GetFirst(); at; at = tree_->GetNext(at)) {
  }
}

int TQRBAudioFrm::VSTCompareNodes(const std::wstring& a, const std::wstring& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // UTF-16 code units: a character above the basic plane compares by its high surrogate.
    auto unit = [](wchar_t c, bool high) -> std::uint32_t {
      const auto value = static_cast<std::uint32_t>(c);
      if (value < 0x10000) return value;
      const std::uint32_t v = value - 0x10000;
      // For U+1F600 v is 0xF600, which gives the high unit 0xD83D and the low unit 0xDE00. It
      // therefore sorts before U+FF21, although its code point is larger.
      return high ? 0xD800 + (v >> 10) : 0xDC00 + (v & 0x3FF);
    };
    const std::uint32_t x = unit(a[i], true), y = unit(b[i], true);
    if (x != y) return x < y ? -1 : 1;
    const std::uint32_t xl = unit(a[i], false), yl = unit(b[i], false);
    if (xl != yl) return xl < yl ? -1 : 1;
  }
  // When one text begins with the other, the shorter comes first: "Aux" before "Aux 1".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// ---- the filter pass

bool TQRBAudioFrm::NodeMatches(PVirtualNode node) {
  TASNodeData* data = NodeData(node);
  if (!data) return false;
  // The "none" row and the groups match by themselves; whether a group is shown is then decided by
  // its children in ApplyFilter. Without a destination no source matches.
  if (data->kind == kASKindNone || data->kind > 64) return true;
  if (!destination_) return false;
  Mpd_ns::TIDSourceInfo info;
  info.SourceDevice = data->device;
  info.SourceMixer = data->mixer;
  return destination_->Accepts(&data->audioID, &info);
}

bool TQRBAudioFrm::ApplyFilter(PVirtualNode root) {
  // A null or root argument starts a whole pass and makes all rows first. The recursion passes a
  // group row, which skips that work and the update bracket.
  const bool top = root == nullptr || root == tree_->RootNode();
  if (top) {
    root = tree_->RootNode();
    tree_->BeginUpdate();
    InitAll();
  }
  bool any = false;
  for (auto& owned : root->Children) {
    PVirtualNode child = owned.get();
    TASNodeData* data = NodeData(child);
    if (!data) continue;
    const bool matches = NodeMatches(child);
    // A source is shown if the destination accepts it, a group if at least one row below it is
    // shown. A category whose sources are all refused disappears, and so does a device left
    // without visible categories.
    bool visible = data->kind <= 64 ? matches : matches && ApplyFilter(child);
    if (hideUnlabeled_ && data->kind < kASKindEmpty) visible = visible && data->named;
    tree_->SetVisibleNode(child, visible);
    // The loop does not stop at the first visible child, because each child's visibility has to be
    // set.
    any = any || visible;
  }
  if (top) tree_->EndUpdate();
  return any;
}

PVirtualNode TQRBAudioFrm::FindSourceNode(std::uint32_t value) {
  // The phase bit is ignored on both sides, so a destination that uses a source with this bit set
  // still finds the source's row.
  const std::uint32_t wanted = value & ~Mpd_ns::AUDIOID_PHASE_BIT;
  for (PVirtualNode node = tree_->GetFirst(); node; node = tree_->GetNext(node)) {
    TASNodeData* data = NodeData(node);
    if (!data || (data->audioID.GetValue() & ~Mpd_ns::AUDIOID_PHASE_BIT) != wanted) continue;
    bool shown = true;
    // A row counts as shown just if its ancestors are visible too. The same source can occur in
    // several places, and the first shown one is taken.
    for (PVirtualNode at = node; at && at != tree_->RootNode(); at = at->Parent)
      shown = shown && at->Visible;
    if (shown) return node;
  }
  return nullptr;
}

bool TQRBAudioFrm::FocusSource(std::uint32_t value) {
  PVirtualNode node = FindSourceNode(value);
  // If no visible row has the value, the selection and the remembered value stay as they are.
  if (!node) return false;
  lastSelectedValue_ = value;
  // The ancestors are expanded before selecting and scrolling, as the row may lie in a collapsed
  // group.
  for (PVirtualNode at = node->Parent; at && at != tree_->RootNode(); at = at->Parent)
    tree_->SetExpanded(at, true);
  tree_->SelectNode(node);
  tree_->ScrollIntoView(node, false);
  return true;
}

void TQRBAudioFrm::SelectNextSource() {
  PVirtualNode selected = tree_->GetFirstSelected();
  if (!selected) return;
  PVirtualNode parent = selected->Parent;
  // Looks at later siblings only, passing over hidden ones. At the end of a group the selection
  // stays where it is.
  for (std::size_t i = static_cast<std::size_t>(selected->Index) + 1; i < parent->Children.size();
       ++i) {
    PVirtualNode next = parent->Children[i].get();
    if (!next->Visible) continue;
    tree_->SelectNode(next);
    tree_->ScrollIntoView(next, false);
    return;
  }
}

// ---- picking

bool TQRBAudioFrm::IsAssignable(PVirtualNode node) const {
  // A control or a controller takes the choice.
  TASNodeData* data = NodeData(node);
  // dropSource_ turns null by itself when the control is destroyed, so a vanished target also
  // disables the choice. Groups have kinds of 64 and above and cannot be assigned.
  return (dropSource_ || controller_) && data && data->kind < 64;
}

void TQRBAudioFrm::UpdateAssignEnabled() {
  assign_->setEnabled(IsAssignable(tree_->GetFirstSelected()));
}

void TQRBAudioFrm::VST_AudioFrmChange(PVirtualNode node) {
  // A null row keeps the last value, so that Setup can find the source again after a rebuild has
  // removed the selection.
  if (TASNodeData* data = NodeData(node)) lastSelectedValue_ = data->audioID.GetValue();
  assign_->setEnabled(IsAssignable(node));
}

bool TQRBAudioFrm::VST_AudioFrmStartDrag() {
  TASNodeData* data = NodeData(tree_->GetFirstSelected());
  if (!data || data->kind >= 64) return false;
  Qrbobjedit::TQRBEditCtrlDragObject* drag = GetDragObject();
  // Leftovers of an earlier drag go first: DropOnController takes exactly one source object.
  drag->ClearSrcObjects();
  drag->SetFlags(Qrbobjedit::edo_OwnedSrcObjects, true);
  drag->AddSrcObject(static_cast<Bo_ns::IQRBEditObject*>(data->audioID.AsEditObject()), true,
                     nullptr);
  return true;
}

void TQRBAudioFrm::DoEndDrag() {
  if (!dragObject_) return;
  dragObject_->ClearSrcObjects();
  dragObject_->ClearHitObjects();
}

void TQRBAudioFrm::AssignClick() {
  PVirtualNode node = tree_->GetFirstSelected();
  if (!IsAssignable(node)) return;
  // Assign fills the same drag object as a real drag, so the receivers see no difference between
  // the two.
  if (!VST_AudioFrmStartDrag()) return;
  Qrbobjedit::TQRBEditCtrlDragObject* drag = GetDragObject();
  // A guarded copy of the target: DragOverSource may destroy the control or change dropSource_, so
  // the copy is tested again before the drop.
  QPointer<QObject> target = dropSource_;
  if (auto* receiver = dynamic_cast<ISourceDropTarget*>(target.data())) {
    if (receiver->DragOverSource(this, drag) && target) receiver->DragDropSource(this, drag);
  } else if (controller_) {
    DropOnController(drag);
  }
  DoEndDrag();
  if (AutoSelectNext) {
    // Moves on just if the next visible row carries a source. SelectNextSource then stays among
    // the siblings, so the last source of a group remains selected.
    PVirtualNode next = tree_->GetNextVisible(tree_->GetFirstSelected());
    TASNodeData* data = NodeData(next);
    if (data && data->audioID.GetValue() != 0) SelectNextSource();
  }
}

void TQRBAudioFrm::DropOnController(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  // The chosen source goes to the controller as a drop onto its selection, with the property
  // its request named.
  Qrbobjedit::TQRBEditControllerBase* controller = controller_;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters =
      controller ? controller->CreateActionParams(0, this, false, true) : nullptr;
  // Needs parameters from the controller and exactly one source object; otherwise nothing is
  // dropped.
  if (!parameters || !source || source->SrcObjects().Count() != 1) return;
  parameters->SetParam(L"DropProperty", dropProperty_);
  parameters->SetParam(L"AssignDirect", true);
  parameters->AddSrcObject(source->SrcObjects().GetItem(0).TryGetEditObject(), false, nullptr);
  parameters->Sender = this;
  parameters->TargetIndex = -1;
  parameters->DragState = Qrbobjedit::eds_Move;
  // The query runs first and sets Accept; the drop follows just if the controller agreed. The
  // state, the sender and the source must be in the parameters before it.
  controller->QueryDropHandler(parameters);
  if (parameters->Accept) controller->DoDragDrop(parameters, -1, -1);
  // The parameters are emptied before AssignClick calls DoEndDrag, which clears the drag object
  // that supplied the source.
  parameters->Reset();
}

void TQRBAudioFrm::VST_AudioFrmDblClick(const QPoint& at) {
  // A double click on the empty area below the rows would otherwise assign the row still selected.
  if (tree_->indexAt(at).isValid()) AssignClick();
}

void TQRBAudioFrm::CloseClick() {
  if (QWidget* form = GetOwnerForm(); form && form != this) form->hide();
}

void TQRBAudioFrm::ShowAllDevsBoxClick() {
  if (updating_) return;
  if (showAllDevsBox_->isChecked()) flags_ |= kFlagShowAll;
  else flags_ &= ~kFlagShowAll;
  // The rows are rebuilt directly and not through Setup, so destination and receiver stay, and no
  // source is focused afterwards.
  UpdateTreeContent();
}

void TQRBAudioFrm::mnuFollowDestinationClick() {
  // Takes effect at the next Setup; the current selection does not move.
  followDestination_ = mnuFollowDestination_->isChecked();
}

// ---- undo rollbacks

void TQRBAudioFrm::UndoRollbackBegins(Bo_ns::IUndoManager*, Bo_ns::IBlockObject*) {
  // Widgets live on the main thread; a rollback elsewhere touches no project they show.
  if (!Platform::Dispatcher::Instance().IsMainThread() || flags_ == 0) return;
  // The drag object is emptied before the tree, because its source was taken from one of the rows
  // about to be freed.
  DoEndDrag();
  tree_->Clear();
  rebuildPending_ = true;
  assign_->setEnabled(false);
}

void TQRBAudioFrm::UndoRollbackEnded(Bo_ns::IUndoManager*, Bo_ns::IBlockObject*) {
  // A hidden frame is not reloaded here; rebuildPending_ stays set and its next Setup rebuilds the
  // tree. reloadPosted_ keeps several rollbacks from queuing more than one reload.
  if (!Platform::Dispatcher::Instance().IsMainThread() || flags_ == 0 || !isVisible() || reloadPosted_)
    return;
  // Once the undo's own notices are through, as for a burst of project notices.
  reloadPosted_ = true;
  // With this as the timer's context, the call is dropped if the frame is destroyed first.
  QTimer::singleShot(0, this, [this] {
    reloadPosted_ = false;
    // Both conditions are tested again when the timer fires: a Setup in between may have rebuilt
    // the tree already, or the frame may have been hidden.
    if (rebuildPending_ && isVisible()) Reload();
  });
}

// ---- notices

Platform::LResult TQRBAudioFrm::WndProc(std::uint32_t message, Platform::WParam wParam,
                                        Platform::LParam lParam) {
  switch (message) {
    case kMsgProjectNotify:
      if (wParam == 0 || wParam == 6 || wParam == 7 || wParam == 11) {
        rebuildPending_ = true;
        // The nodes of a shown tree would keep sources that may have gone: the tree is built
        // again once the change is done, once for a burst of notices.
        if (flags_ != 0 && isVisible() && !reloadPosted_) {
          reloadPosted_ = true;
          QTimer::singleShot(0, this, [this] {
            reloadPosted_ = false;
            if (rebuildPending_ && isVisible()) Reload();
          });
        }
      } else if (wParam == kNotifyAudioIDGone && destination_ &&
                 reinterpret_cast<Mpd_ns::IAudioID*>(lParam) == destination_) {
        // The notice is matched by address alone, so the ID that is going away is not read. Later
        // filter passes and drops then work with the empty ID.
        destination_ = Mpd_ns::EmptyAudioID;
      }
      return 0;
    case kMsgActionReport: {
      auto* object = reinterpret_cast<Bo_ns::IBlockObject*>(lParam);
      // The message carries a bare pointer, so it is checked to be a block object before its
      // parents are followed.
      if (!object || !Bo_ns::IBlockObject::IsBlockObject(object, "TQRBAudioFrm::WndProc")) return 0;
      Mpd_ns::IMPObject* model = ModelObjectOf(object);
      Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr;
      const std::uint32_t number = DeviceNumber(device);
      // A report from the device already shown changes nothing, so its destination and selection
      // survive.
      if (!device || number == device_) return 0;
      // The destination is the frame's own empty ID of that device, kept until the next one.
      auto next = std::make_unique<Mpd_ns::TAudioID>(device->AsMPO()->AsBO(), nullptr, L"", 0,
                                                     1u | Mpd_ns::AUDIOID_OPT_QUIET);
      Setup(number, nullptr, false, next.get());
      // Stored after Setup: until then destination_ may point to the ID held here from the last
      // report, and this assignment frees it.
      retarget_ = std::move(next);
      return 0;
    }
    case kMsgProjectChangeCtrl:
      // The nodes point into the project: it is let go before it changes, and the tree built
      // again after.
      if (wParam == 1) {
        tree_->Clear();
        destination_ = Mpd_ns::EmptyAudioID;
        // Freed after destination_ has been moved to the empty ID, since it may have been the
        // destination.
        retarget_.reset();
        SetDropSource(nullptr);
        project_ = nullptr;
        rebuildPending_ = true;
        assign_->setEnabled(false);
      } else if (wParam == 3 && flags_ != 0) {
        // The receiver was dropped when the change began, so the tree returns with an empty
        // destination, and Assign stays disabled until a new receiver is set.
        Setup(device_, nullptr, true, Mpd_ns::EmptyAudioID);
      }
      return 0;
    default: return 0;
  }
}

}  // namespace QRBSourceFrames

