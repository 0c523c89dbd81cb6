/*
 * Shows the project tree with its buttons and popup menus and reports the selected object through
 * OnSelect. A controller does the work on the project; the frame gives it the tree view to draw in
 * and hooks that run before and after an action. Menu entries, Remove and the delete key meet in
 * RunTreeAction, BeforeTreeAction may ask the user and refuse, and AfterTreeAction ends the busy
 * text and renews the enabled states. Refresh ties the controller to the active project. On the
 * way out, signals and hooks are cut before the controller is released.
 */
#include "Mixplan/TreeFrame.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/CloneStartFrm.h"
#include "Mixplan/MP5App.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "services/MessageWindow.h"

namespace Mixplan {

namespace {

constexpr std::uint32_t kTreeFrmMsgBusy = 1325;
constexpr std::uint32_t kTreeFrmBusyOn = 65536;
constexpr std::uint32_t kTreeFrmAskRemove = 0x60020029;
constexpr std::uint32_t kTreeFrmAskConvert = 1610743808;

// The project tree's timer: a Qt timer of the tree's interval on the main thread.
class TreeFrmRefreshTimer : public Qrbobjedit::IProjectTreeTimer {
 public:
  // The timer is made stopped; SetEnabled starts it. The connection has no receiver object and
  // ends with timer_, so no tick can arrive after this object is gone.
  explicit TreeFrmRefreshTimer(std::function<void()> tick) {
    timer_.setInterval(static_cast<int>(Qrbobjedit::kProjectTreeRefreshMs));
    QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
  }
  void SetEnabled(bool on) override {
    // Enabling a timer that already runs starts its interval afresh.
    if (on) timer_.start();
    else timer_.stop();
  }
  bool IsEnabled() const override { return timer_.isActive(); }
  std::uint32_t GetInterval() const override { return static_cast<std::uint32_t>(timer_.interval()); }

 private:
  QTimer timer_;
};

// The action ID travels in the entry's data. The menus' triggered handler and UpdateActionStates
// read it back from there, so an entry without it would count as action 0.
QAction* AddTreeFrmEntry(QMenu* menu, const QString& name, const QString& caption,
                         std::uint32_t actionID) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setData(static_cast<uint>(actionID));
  return action;
}

// The message carries a bare pointer to the characters, not a copy, so the text must outlive the
// call. BeforeTreeAction passes a string held in busyTexts_, which lives as long as the frame;
// EndBusy passes null, which becomes 0.
void SendTreeFrmBusy(Platform::WParam wParam, const std::wstring* text) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(app->GetHandle(), kTreeFrmMsgBusy, wParam,
                            text ? reinterpret_cast<Platform::LParam>(text->c_str()) : 0);
}

}  // namespace

// ---- the rows as they stand

QModelIndex TProjectNavModel::index(int row, int column, const QModelIndex& parent) const {
  // The model keeps no rows of its own: index, rowCount and data are answered by the tree's node
  // model, so its indexes can be given straight to the tree's NodeFromIndex.
  return frame_->NavTree()->NodeModel()->index(row, column, parent);
}

int TProjectNavModel::rowCount(const QModelIndex& parent) const {
  return frame_->NavTree()->NodeModel()->rowCount(parent);
}

QVariant TProjectNavModel::data(const QModelIndex& index, int role) const {
  return frame_->NavTree()->NodeModel()->data(index, role);
}

// The way goes from index to tree node to element. The result is null for an invalid index and as
// long as the frame has no visualizer.
Bo_ns::IQRBEditObject* TProjectNavModel::ElementOf(const QModelIndex& index) const {
  Qrbobjedit::TVSTVisualizer* visualizer = frame_->Visualizer();
  if (!index.isValid() || !visualizer) return nullptr;
  return visualizer->ElementOf(frame_->NavTree()->NodeFromIndex(index));
}

Mpd_ns::IMPObject* TProjectNavModel::ObjectOf(const QModelIndex& index) const {
  return dynamic_cast<Mpd_ns::IMPObject*>(ElementOf(index));
}

// This is the way back from ElementOf: the controller gives the element's position in its list,
// the visualizer the node for that position, and the tree the node's index. Without a node the
// index is invalid.
QModelIndex TProjectNavModel::IndexOfElement(Bo_ns::IQRBEditObject* element) const {
  Qrbobjedit::TVSTVisualizer* visualizer = frame_->Visualizer();
  ProjectNavController* controller = frame_->Controller();
  if (!element || !visualizer || !controller) return {};
  VTControls::PVirtualNode node = visualizer->NodeOfIndex(controller->GetElementIndex(element));
  return node ? frame_->NavTree()->IndexOf(node) : QModelIndex();
}

QModelIndex TProjectNavModel::IndexOf(Mpd_ns::IMPObject* object) const {
  return object ? IndexOfElement(object->AsEO()) : QModelIndex();
}

int TProjectNavModel::RebuildCount() const {
  Qrbobjedit::TVSTVisualizer* visualizer = frame_->Visualizer();
  return visualizer ? visualizer->RefillCount() : 0;
}

int TProjectNavModel::ChangedRowCount() const {
  Qrbobjedit::TVSTVisualizer* visualizer = frame_->Visualizer();
  return visualizer ? visualizer->RedrawnRowCount() : 0;
}

// ---- frame

TTreeFrm::TTreeFrm(QWidget* owner)
    : QWidget(owner), tree_(nullptr), model_(std::make_unique<TProjectNavModel>(this)) {
  // model_ is built while tree_ is still null and controller_ not yet made. Its methods therefore
  // ask the frame for tree, visualizer and controller at each call.
  setObjectName(QStringLiteral("TreeFrm"));
  auto* panelTree = new QWidget(this);
  panelTree->setObjectName(QStringLiteral("PanelTree"));
  tree_ = new VTControls::TVTFilterableStringTree(panelTree);
  tree_->setObjectName(QStringLiteral("VST_ProjectNav"));
  tree_->setHeaderHidden(true);
  // The project tree offers no editor: its rows are renamed through the controller.
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* treeLayout = new QVBoxLayout(panelTree);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->addWidget(tree_);

  auto* panelControl = new QWidget(this);
  panelControl->setObjectName(QStringLiteral("PanelControl"));
  addBtn_ = new QPushButton(QStringLiteral("Add ..."), panelControl);
  addBtn_->setObjectName(QStringLiteral("AddBtn"));
  removeBtn_ = new QPushButton(QStringLiteral("Remove"), panelControl);
  removeBtn_->setObjectName(QStringLiteral("RemoveBtn"));
  removeBtn_->setToolTip(QStringLiteral("Remove Selected Object"));
  auto* controlLayout = new QHBoxLayout(panelControl);
  controlLayout->setContentsMargins(2, 2, 2, 2);
  controlLayout->addWidget(addBtn_);
  controlLayout->addWidget(removeBtn_);
  controlLayout->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panelTree, 1);
  layout->addWidget(panelControl);
  BuildMenus();
  connect(addBtn_, &QPushButton::clicked, this, [this] { AddObjectExecute(); });
  connect(removeBtn_, &QPushButton::clicked, this, [this] { RunTreeAction(7); });
  // The delete key removes the selected device as Remove does, with its question.
  auto* deleteKey = new QAction(QStringLiteral("Remove"), tree_);
  deleteKey->setObjectName(QStringLiteral("DeleteKey"));
  deleteKey->setShortcuts(QKeySequence::Delete);
  // With the widget context the key works only while the tree itself has the focus, not while one
  // of the buttons has it.
  deleteKey->setShortcutContext(Qt::WidgetShortcut);
  tree_->addAction(deleteKey);
  connect(deleteKey, &QAction::triggered, this, [this] { RunTreeAction(7); });

  // The popup hook: the tree's menu with the entries' states of the moment.
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    UpdateActionStates();
    // A scroll area reports the menu position in coordinates of its viewport, so the viewport does
    // the mapping; mapping from the tree itself could shift the menu by the frame around the
    // viewport.
    popupMenuTree_->popup(tree_->viewport()->mapToGlobal(at));
  });

  // The keys are action IDs. BeforeTreeAction and EndBusy both look here, so an action that is not
  // listed, such as 101, runs without any busy message.
  busyTexts_ = {{103, L"Creating device ..."},
                {110, L"Loading device ..."},
                {111, L"Loading device ..."},
                {107, L"Duplicating Device ..."}};

  Qrbobjedit::RegisterTreeVisualizer();
  // The factory is set for the class, not for this controller. It captures nothing of the frame,
  // so it stays usable after the frame is gone.
  Qrbobjedit::TCtrlMPProjectTree::SetTimerFactory([](std::function<void()> tick) {
    return std::unique_ptr<Qrbobjedit::IProjectTreeTimer>(new TreeFrmRefreshTimer(std::move(tick)));
  });
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  // Without an application the container is null, and the controller is made all the same; the
  // steps below that need the container or the application test for it.
  Qrbobjedit::IQRBEC_Container* container = app ? &app->AsMP5App()->GetECContainer() : nullptr;
  controller_ = new ProjectNavController(container, nullptr);
  // The application is asked for anew at each query instead of being captured, as the query can
  // come when there is none any more. A class without an editor gets an empty caption.
  controller_->EditorCaptionQuery = [](const Platform::Guid& classID) {
    Mpd_ns::IQrbMP5App* current = Mpd_ns::GetProcessMP5App();
    if (!current) return std::wstring();
    const Qrbapp::TMPFrameInfo& info = current->AsMP5App()->GetGUIEditorInfo(&classID);
    return current->AsMP5App()->IsNoEditor(info) ? std::wstring() : info.caption;
  };
  controller_->FOnBeginElementAction = [this](Qrbobjedit::TQRBEditControllerBase*,
                                              std::uint32_t actionID,
                                              Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    return BeforeTreeAction(actionID, parameters);
  };
  // The hook delivers the action before the state, while AfterTreeAction takes the state before
  // the action. Both are plain 32-bit numbers, so the compiler would not notice a swap here.
  controller_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase* controller,
                                            Qrbobjedit::TQRBEditControllerBase*,
                                            std::uint32_t actionID, std::uint32_t state,
                                            Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    AfterTreeAction(controller, parameters, state, actionID);
  };
  controller_->SetVisualControl(static_cast<QWidget*>(tree_), false);
  // The visualizer is looked up only after the tree has been handed to the controller. If it is of
  // another class, its hooks stay unset and the frame goes on without them.
  if (Qrbobjedit::TVSTVisualizer* visualizer = Visualizer()) {
    // Image 0 marks a device without client or configuration.
    visualizer->SetImageList([](std::int32_t image) {
      return image == 0 ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon();
    });
    visualizer->OnFilled = [this] { ViewFilled(); };
  }
  // The selection the tree shows goes to the main window (after the visualizer has passed it
  // to the controller), and so does the new name of the current row.
  connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ReportSelection(); });
  // The current row can move without a change of the selection, and GetSelectedObject falls back
  // on the current row, so this signal is needed too. One click may therefore call OnSelect twice,
  // and the receiver has to bear a repeat.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ReportSelection(); });
  // Row and parent are compared, not whole indexes, so the column of the change plays no part.
  // OnSelect gets the same object again and can read its new name.
  connect(tree_->NodeModel(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& first, const QModelIndex&) {
            if (first.row() == tree_->currentIndex().row() &&
                first.parent() == tree_->currentIndex().parent() && OnSelect)
              OnSelect(GetSelectedObject());
          });
  // By now the hooks, the tree and the signals are in place, so whatever Initialize sets off finds
  // a complete frame. The container hears of the controller after that, and the enabled states are
  // read last, in edit mode.
  controller_->Initialize();
  if (container) container->OnControllerCreated(controller_);
  controller_->SetEditMode(Qrbobjedit::cmEdit);
  UpdateActionStates();
}

// The tree is a child widget and dies in the QWidget destructor, after this body and after the
// frame's own members. A signal still connected then would run a lambda on members that no longer
// exist.
TTreeFrm::~TTreeFrm() {
  // Emptying the tree reports nothing to a main window that is going.
  tree_->selectionModel()->disconnect(this);
  tree_->NodeModel()->disconnect(this);
  // The controller lets go of its visualizer before the view goes; the factory withdraws it
  // from the network when it still knows it.
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Qrbobjedit::IQRBEC_Container* container = controller_->GetContainer();
  // Both hooks capture the frame. They are cleared before the release so that nothing it sets off
  // calls back into a frame being destroyed.
  controller_->OnNotifyActionState = nullptr;
  controller_->FOnBeginElementAction = nullptr;
  // The factory takes the controller only when application, container and factory all still exist;
  // in the other case the frame switches the edit mode off and deletes the controller itself.
  if (app && container && app->AsMP5App()->GetCtrlFactory()) {
    app->AsMP5App()->GetCtrlFactory()->ReleaseController(container, controller_);
  } else {
    // The end of the application withdrew and detached it already.
    controller_->SetEditMode(Qrbobjedit::cmOff);
    delete controller_;
  }
  // UpdateActionStates, RunTreeAction, Visualizer and GetSelectedObject test this pointer, so a
  // late call to them finds null and not a released controller.
  controller_ = nullptr;
}

// Both menus use the same action IDs under different captions, and the ID alone decides what an
// entry does. The Add menu leaves out 105 and 7, which are offered in the tree's menu. A new entry
// needs an ID the controller knows, or it cannot be enabled.
void TTreeFrm::BuildMenus() {
  popupMenuTree_ = new QMenu(this);
  popupMenuTree_->setObjectName(QStringLiteral("PopupMenuTree"));
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddQ7PB"), QStringLiteral("Add Q7/PB"), 101);
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddQ7PV"), QStringLiteral("Add Q7/PV"), 102);
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddCW2"), QStringLiteral("Add CW2 preconfigured"), 110);
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddQ7CC"), QStringLiteral("Add Q7/CC preconfigured"), 111);
  popupMenuTree_->addSeparator();
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("Duplicate"), QStringLiteral("Duplicate"), 107);
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("Clone"), QStringLiteral("Clone ..."), 108);
  popupMenuTree_->addSeparator();
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddCA2"), QStringLiteral("Add CA2 Config"), 103);
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("ExtendedFeatureMode"),
                  QStringLiteral("Extended Feature Mode"), 105);
  popupMenuTree_->addSeparator();
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("AddThirdParty"),
                  QStringLiteral("Add Third Party Device"), 100);
  popupMenuTree_->addSeparator();
  AddTreeFrmEntry(popupMenuTree_, QStringLiteral("Remove"), QStringLiteral("Remove"), 7);

  popupMenuAdd_ = new QMenu(this);
  popupMenuAdd_->setObjectName(QStringLiteral("PopupMenuAdd"));
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddQ7PB"), QStringLiteral("Q7/PB"), 101);
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddQ7PV"), QStringLiteral("Q7/PV"), 102);
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddCW2"), QStringLiteral("CW2 preconfigured"), 110);
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddQ7CC"), QStringLiteral("Q7/CC preconfigured"), 111);
  popupMenuAdd_->addSeparator();
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("Duplicate"), QStringLiteral("Duplicate"), 107);
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("Clone"), QStringLiteral("Clone Devices"), 108);
  popupMenuAdd_->addSeparator();
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddCA2"), QStringLiteral("CA2 Wizard Config"), 103);
  popupMenuAdd_->addSeparator();
  AddTreeFrmEntry(popupMenuAdd_, QStringLiteral("AddThirdParty"), QStringLiteral("Third Party Device"), 100);

  for (QMenu* menu : {popupMenuTree_, popupMenuAdd_}) {
    // The states are renewed just before a menu opens, whichever way it was called up. One handler
    // per menu serves all its entries, since the ID comes from the chosen action.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActionStates(); });
    connect(menu, &QMenu::triggered, this,
            [this](QAction* action) { RunTreeAction(action->data().toUInt()); });
  }
}

// Separators are actions too but carry no ID, so they are passed over. Remove is a button outside
// the menus and is asked for separately; the Add button stays enabled, as its menu greys the
// single entries.
void TTreeFrm::UpdateActionStates() {
  if (!controller_) return;
  for (QMenu* menu : {popupMenuTree_, popupMenuAdd_})
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) action->setEnabled(controller_->IsActionEnabled(action->data().toUInt()));
  removeBtn_->setEnabled(controller_->IsActionEnabled(7));
}

void TTreeFrm::AddObjectExecute() {
  UpdateActionStates();
  // popup expects screen coordinates; the button's lower left corner makes the menu drop down
  // below it.
  popupMenuAdd_->popup(addBtn_->mapToGlobal(addBtn_->rect().bottomLeft()));
}

// The test for the enabled state is needed although menus and button are greyed:
// UpdateActionStates does not touch the delete key's action, so the key gets here with nothing
// removable selected. False means that the action was not enabled or that the controller reported
// no success.
bool TTreeFrm::RunTreeAction(std::uint32_t actionID) {
  if (!controller_ || !controller_->IsActionEnabled(actionID)) return false;
  return controller_->ExecuteAction(actionID, nullptr);
}

// Returning false stops the action. Actions 7, 105 and 108 depend on an answer from the user; all
// others go straight on to the busy text.
bool TTreeFrm::BeforeTreeAction(std::uint32_t actionID,
                                Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  bool runs = true;
  if (actionID == 7) {
    // The object comes from the action's parameters, not from the tree's selection, so the
    // question names what the action will work on. Exactly one source is required: with none or
    // two, the action is refused without a question.
    Bo_ns::TObjectsList* sources = parameters ? &parameters->SrcObjects() : nullptr;
    auto* object = sources && sources->Count() == 1
                       ? dynamic_cast<Mpd_ns::IMPObject*>(sources->GetItem(0).TryGetEditObject())
                       : nullptr;
    if (!object) return false;
    const std::wstring name = object->AsEO() ? object->AsEO()->GetName() : std::wstring();
    runs = Qrbinfo_ns::InfoFormatter().ShowMessageID(kTreeFrmAskRemove, L"OC", name.c_str()) ==
           Qrbinfo_ns::kAnswerOk;
  } else if (actionID == 105) {
    Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
    Hwinfo_ns::IHWInfoDB* database = app ? app->GetMPAppBase()->GetHWInfoDB() : nullptr;
    // The wording of the question comes from the hardware database; without one the box is still
    // shown, with an empty text.
    const std::wstring text = database ? database->GetText(L"MSGID_CONVERT_CA") : std::wstring();
    runs = Qrbinfo_ns::InfoFormatter().ShowMessageBox(kTreeFrmAskConvert, text, L"YN") ==
           Qrbinfo_ns::kAnswerYes;
  } else if (actionID == 108) {
    runs = AskCloneStart();
  }
  if (!runs) return false;
  // The busy text is sent only after the user has agreed, so a refused action leaves no message
  // standing. busyAction_ notes which action has to end it.
  auto busy = busyTexts_.find(actionID);
  if (busy != busyTexts_.end()) {
    busyAction_ = actionID;
    SendTreeFrmBusy(kTreeFrmBusyOn, &busy->second);
  }
  return true;
}

bool TTreeFrm::AskCloneStart() {
  // One dialog per clone action, kept until the action has stopped; without a selected device
  // it is not shown and nothing is cloned.
  cloneStart_ = std::make_unique<TCloneStartFrm>(this);
  // The dialog needs a selected device and a helper that takes properties. If either is missing,
  // the result is false before anything is shown.
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(controller_->GetFirstSelected());
  auto* helper = dynamic_cast<Bo_ns::IQRBPropertyManager*>(cloneStart_->GetConfigHelper());
  if (!device || !helper) return false;
  // The helper names the device by its item-ID provider, as the clones name their draft.
  helper->SetPropertyObject(L"Draft", dynamic_cast<Bo_ns::IQRBClass*>(device));
  // exec blocks until the dialog is closed. The object stays in cloneStart_ afterwards, because
  // AfterTreeAction still reads the choices from it when the action is entered.
  return cloneStart_->exec() == TCloneStartFrm::kResultContinue;
}

// Ends the message once and only for the action that began it. For 110, the success notice sends
// the end and sets busyAction_ to 0; the done notice that follows finds 0 instead of 110 and sends
// nothing.
void TTreeFrm::EndBusy(std::uint32_t actionID) {
  if (busyTexts_.count(actionID) == 0 || busyAction_ != actionID) return;
  busyAction_ = 0;
  SendTreeFrmBusy(0, nullptr);
}

void TTreeFrm::AfterTreeAction(Qrbobjedit::TQRBEditControllerBase* controller,
                               Qrbobjedit::TQRBEditCtrlDragObject* parameters,
                               std::uint32_t kind, std::uint32_t actionID) {
  // Notices from a controller of another type are ignored, so they can neither free the clone
  // dialog nor end a busy text of this tree.
  if (!controller || controller->GetControllerTypeID() != Qrbobjedit::kCtrlTypeMPProjectTree) return;
  if (actionID == 108 && cloneStart_) {
    // The clone action collects the dialog's choices, and frees the dialog when it has stopped.
    if (kind == Qrbobjedit::eatActionEnter) cloneStart_->GetCloneParams(parameters);
    if (kind == Qrbobjedit::eatActionDone || kind == Qrbobjedit::eatActionStopped)
      cloneStart_.reset();
  }
  // These actions end their busy text on success, without waiting for the done notice. Duplicate,
  // 107, is not among them: its text stays until the action is done.
  const bool deviceAction = actionID == 7 || (actionID >= 100 && actionID <= 103) ||
                            actionID == 110 || actionID == 111;
  if (kind == Qrbobjedit::eatActionSucceeded && deviceAction) EndBusy(actionID);
  if (kind == Qrbobjedit::eatActionDone) {
    EndBusy(actionID);
    UpdateActionStates();
  }
}

// To be called twice around a change of project. The first call, with true, takes undo manager and
// context from the controller so that it holds on to nothing of the old project; the second lists
// the new one.
void TTreeFrm::ProjectChange(bool before) {
  if (before) {
    controller_->SetUndoManager(nullptr);
    controller_->SetContext(nullptr, true, nullptr);
    return;
  }
  Refresh();
}

// Without an active project both undo manager and context become null, which empties the tree.
// After ProjectChange(true) the context is null, so even the same project is then set as a new
// context and not just listed again.
void TTreeFrm::Refresh() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::IMPProject* project = app ? app->GetMPAppBase()->GetActiveProject() : nullptr;
  Bo_ns::IBlockObject* context = project ? project->AsMPO()->AsBO() : nullptr;
  controller_->SetUndoManager(project ? project->GetUndoManager() : nullptr);
  // The same project is listed again (its objects changed); another one becomes the context.
  if (context && context == controller_->GetContext()) controller_->UpdateObjectsList();
  else controller_->SetContext(context, true, nullptr);
}

QTreeView* TTreeFrm::Tree() const { return tree_; }

// Null without a controller, before the tree has been handed over, or for a visualizer of another
// class; callers have to test the result.
Qrbobjedit::TVSTVisualizer* TTreeFrm::Visualizer() const {
  return controller_ ? dynamic_cast<Qrbobjedit::TVSTVisualizer*>(controller_->GetVisualizer())
                     : nullptr;
}

void TTreeFrm::ViewFilled() {
  // The project's node stands open when a project is first shown; after that it keeps what
  // the user did with it.
  VTControls::PVirtualNode root = tree_->RootNode();
  // An empty tree resets the flag, so the next project shown is opened again. If the project is
  // merely listed anew, the flag is still set and a node the user has closed stays closed.
  if (root->Children.empty()) {
    rootOpened_ = false;
  } else if (!rootOpened_) {
    rootOpened_ = true;
    tree_->SetExpanded(root->Children.front().get(), true);
  }
  UpdateActionStates();
}

// The states are renewed before OnSelect runs, so the receiver finds menus and button already
// fitting the new selection. The object passed on can be null.
void TTreeFrm::ReportSelection() {
  UpdateActionStates();
  if (OnSelect) OnSelect(GetSelectedObject());
}

// The object is first looked up among the controller's listed elements. One that is null or not
// listed leaves the present selection as it was.
void TTreeFrm::SelectTreeObject(Bo_ns::IBlockObject* object) {
  Bo_ns::IQRBEditObject* element =
      controller_ && object ? controller_->FindListObject(object, nullptr, nullptr) : nullptr;
  if (!element) return;
  // The tree shows the new selection when the lock ends.
  Qrbobjedit::TECGUILockScope lock(*controller_);
  // Both calls lie inside the lock, so the empty selection between them does not show in the tree.
  controller_->ClearSelection(false);
  controller_->Select(element, true);
}

void TTreeFrm::EnableFrame() { setEnabled(true); }

// The controller's first selected element comes first. If there is none, or it is not a model
// object, the tree's current row decides, so the result can be an object that is current without
// being selected; it is null when that row has no model object either.
Mpd_ns::IMPObject* TTreeFrm::GetSelectedObject() const {
  Bo_ns::IQRBEditObject* first = controller_ ? controller_->GetFirstSelected() : nullptr;
  if (auto* object = dynamic_cast<Mpd_ns::IMPObject*>(first)) return object;
  return model_->ObjectOf(tree_->currentIndex());
}

}  // namespace Mixplan
