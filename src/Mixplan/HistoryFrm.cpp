/*
 * Builds the diary window in code and hands its tree to an edit controller whose callbacks lead
 * back here. Note text runs both ways: AfterUpdate loads the memo when the controller's context
 * changes, and UpdateActions, run by a timer while the window is shown, writes the memo back and
 * sets the actions. lastContext_ decides when to load, so typing is not overwritten. showEvent
 * switches editing on before it sets the context; hideEvent and done write the last text before
 * editing or the context goes.
 */
#include "Mixplan/HistoryFrm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/Mp5eccontainer.h"
#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlHistory.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"

namespace Mixplan {

namespace {

// The question before a note becomes an entry (a confirmation, Yes and No).
constexpr std::uint32_t kHistorySaveQuestion = 0x61020031;

// Null without a project, and also when the history items are missing or are no block object;
// callers pass the result on as a context unchecked.
Bo_ns::IBlockObject* DiaryOf(Mpd_ns::IMPProject* project) {
  return project ? dynamic_cast<Bo_ns::IBlockObject*>(project->GetHistoryItems()) : nullptr;
}

}  // namespace

// The widgets are made first because the controller is built around VSTHistory. The window starts
// passive: the controller is left at cmOff and the timer is not started until showEvent.
THistoryFrm::THistoryFrm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("HistoryFrm"));
  setWindowTitle(QStringLiteral("Project History"));
  resize(640, 560);
  auto* layout = new QVBoxLayout(this);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  auto* page = new QWidget(PageControl1);
  page->setObjectName(QStringLiteral("TabSheet1"));
  PageControl1->addTab(page, QStringLiteral("History"));
  auto* pageLayout = new QVBoxLayout(page);
  auto* logGroup = new QGroupBox(QStringLiteral("History Log (latest first)"), page);
  logGroup->setObjectName(QStringLiteral("GroupBox1"));
  auto* logLayout = new QVBoxLayout(logGroup);
  VSTHistory = new VTControls::TVTFilterableStringTree(logGroup);
  VSTHistory->setObjectName(QStringLiteral("VSTHistory"));
  VSTHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VSTHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
  VSTHistory->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VSTHistory->setMinimumHeight(200);
  logLayout->addWidget(VSTHistory, 1);
  ClipboardActn = new QAction(QStringLiteral("Copy Selected"), this);
  ClipboardActn->setObjectName(QStringLiteral("ClipboardActn"));
  CopyBtn = new QPushButton(QStringLiteral("Copy Selected"), logGroup);
  CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
  logLayout->addWidget(CopyBtn, 0, Qt::AlignRight);
  pageLayout->addWidget(logGroup, 3);

  auto* noteGroup = new QGroupBox(QStringLiteral("Edit message (type your own logs here and save to history)"), page);
  noteGroup->setObjectName(QStringLiteral("GroupBox2"));
  auto* noteLayout = new QVBoxLayout(noteGroup);
  MsgMemo = new QPlainTextEdit(noteGroup);
  MsgMemo->setObjectName(QStringLiteral("MsgMemo"));
  noteLayout->addWidget(MsgMemo, 1);
  LockActn = new QAction(QStringLiteral("Save to History"), this);
  LockActn->setObjectName(QStringLiteral("LockActn"));
  LockBtn = new QPushButton(QStringLiteral("Save to History"), noteGroup);
  LockBtn->setObjectName(QStringLiteral("LockBtn"));
  noteLayout->addWidget(LockBtn, 0, Qt::AlignRight);
  pageLayout->addWidget(noteGroup, 2);
  layout->addWidget(PageControl1, 1);

  CloseActn = new QAction(QStringLiteral("Close"), this);
  CloseActn->setObjectName(QStringLiteral("CloseActn"));
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(CloseBtn);
  layout->addLayout(bottom);

  // The buttons follow their actions' state and run them.
  const auto bind = [](QPushButton* button, QAction* action) {
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    // changed reports later changes only, so the first state is copied by hand.
    button->setEnabled(action->isEnabled());
  };
  bind(CopyBtn, ClipboardActn);
  bind(LockBtn, LockActn);
  bind(CloseBtn, CloseActn);
  connect(ClipboardActn, &QAction::triggered, this, [this] { ClipboardActnExecute(); });
  connect(LockActn, &QAction::triggered, this, [this] { LockActnExecute(); });
  connect(CloseActn, &QAction::triggered, this, [this] { done(QDialog::Accepted); });

  // The controller, its container and its tree.
  Qrbobjedit::RegisterTreeVisualizer();
  // The controller is built from raw pointers to the container and to init_, so both are members
  // declared before controller_ and are destroyed after it. The tree is put into init_ before the
  // controller is constructed.
  container_ = std::make_unique<Mpd_ns::TQRBECContainerMP5>(this);
  init_ = std::make_unique<Qrbobjedit::TQRBEditCtrlBaseInit>();
  init_->control = static_cast<QWidget*>(VSTHistory);
  controller_ = std::make_unique<Qrbobjedit::TEditControllerHistoryEdit>(container_.get(), init_.get());
  controller_->Initialize();
  controller_->SetEditMode(Qrbobjedit::cmOff);
  // Each entry is drawn by the controller over as many lines as it has.
  if (Qrbobjedit::IVisualizer* visualizer = controller_->GetVisualizer())
    visualizer->SetViewOptions(visualizer->GetViewOptions() | Qrbobjedit::kViewDrawText |
                               Qrbobjedit::kViewMeasureItems);
  // Asked for its context, the controller gets the diary of the project edited.
  controller_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                     Bo_ns::IBlockObject*& out) {
    // A project given to SetProject wins; the application's active project is the fallback. The
    // answer is true even when neither exists, with out set to null.
    Mpd_ns::IMPProject* project = project_;
    if (!project)
      if (Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App())
        project = app->AsMP5App()->GetActiveProject();
    out = DiaryOf(project);
    return true;
  };
  controller_->OnAfterUpdateSlaves = [this](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t) { AfterUpdate(); };
  // Only saving the note asks first.
  controller_->FOnBeginElementAction = [](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t actionID,
                                          Qrbobjedit::TQRBEditCtrlDragObject*) {
    // Every answer but kAnswerNo gives true, the same result that other actions get here without a
    // question.
    if (actionID != Qrbobjedit::kHistoryActionFromNote) return true;
    return Qrbinfo_ns::InfoFormatter().ShowMessageBox(
               kHistorySaveQuestion,
               L"Do you want to save the current message into the history and start a new message?",
               L"YN") != Qrbinfo_ns::kAnswerNo;
  };
  container_->InitControllers();
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  controller_->SetDeveloperView(app && app->GetQRBMode() > 0);

  // The idle pass while the window is shown.
  idle_ = new QTimer(this);
  // Ten passes a second, so typed text reaches the diary within about 100 ms without a handler on
  // the memo.
  idle_->setInterval(100);
  connect(idle_, &QTimer::timeout, this, [this] { UpdateActions(); });
  // With the controller still off, this leaves copy and save disabled and the memo read-only; only
  // Close is enabled.
  UpdateActions();
}

// The callbacks capture this, so they are cleared before the controller is switched off and
// released.
THistoryFrm::~THistoryFrm() {
  if (idle_) idle_->stop();
  if (controller_) {
    controller_->OnGetContext = nullptr;
    controller_->OnAfterUpdateSlaves = nullptr;
    controller_->FOnBeginElementAction = nullptr;
    controller_->SetEditMode(Qrbobjedit::cmOff);
  }
  // The container lets go of its controllers while controller_ still exists; the reset after it
  // destroys the controller before the base class deletes the tree it works on.
  if (container_) container_->ReleaseControllers();
  controller_.reset();
}

// May be called while the window is hidden. The controller is then off, so just the project and
// its undo manager are taken over and the context stays null; showEvent calls this again with
// editing on to set the diary.
void THistoryFrm::SetProject(Mpd_ns::IMPProject* project) {
  project_ = project;
  if (!controller_) return;
  controller_->SetUndoManager(project ? project->GetUndoManager() : nullptr);
  if (project && controller_->GetEditMode() != Qrbobjedit::cmOff)
    controller_->SetContext(DiaryOf(project), true, nullptr);
  else
    controller_->SetContext(nullptr, true, nullptr);
  // Loads the new diary's note before UpdateActions can write the memo's text back.
  AfterUpdate();
  UpdateActions();
}

// Runs from the controller's update callback and on each idle pass, so it must do nothing while
// the context is the same. Contexts are compared by address: a null context counts as 0, which
// differs from the initial -1, so the first call fills the memo even without a diary.
void THistoryFrm::AfterUpdate() {
  if (!controller_) return;
  const auto context = reinterpret_cast<std::intptr_t>(controller_->GetContext());
  if (context == lastContext_) return;
  lastContext_ = context;
  ShowNote();
}

void THistoryFrm::ShowNote() {
  const QString note = QString::fromStdWString(controller_->GetUserNote());
  // setPlainText resets the cursor and the memo's own undo history, so equal text is left alone.
  if (MsgMemo->toPlainText() != note) MsgMemo->setPlainText(note);
}

void THistoryFrm::UpdateActions() {
  if (!controller_) return;
  // Must come before the memo is read: after a change of context the memo still holds the previous
  // diary's note, which would otherwise be written into the new one.
  AfterUpdate();
  // Both are needed: edit mode alone, with no history behind it, gives the text nowhere to go.
  const bool editing = controller_->GetEditMode() == Qrbobjedit::cmEdit && controller_->GetHistory();
  // The memo's text is the diary's note; a change is one undo step.
  if (editing) controller_->SetUserNote(MsgMemo->toPlainText().toStdWString());
  // Asked after SetUserNote, so the button reflects what has just been typed.
  LockActn->setEnabled(editing && controller_->HasNote());
  ClipboardActn->setEnabled(editing);
  MsgMemo->setReadOnly(!editing);
  CloseActn->setEnabled(true);
}

// The first pass hands over text typed since the last timer tick and refreshes the enabled state
// that is checked next.
void THistoryFrm::LockActnExecute() {
  UpdateActions();
  if (!LockActn->isEnabled()) return;
  controller_->NewMessage();
  // Called directly because the context is still the same diary, so AfterUpdate would not reload
  // the memo.
  ShowNote();
  UpdateActions();
}

void THistoryFrm::ClipboardActnExecute() {
  if (!controller_) return;
  const std::wstring text = controller_->CopyToClipboardText();
  // An empty result leaves the clipboard's present content in place.
  if (!text.empty()) QApplication::clipboard()->setText(QString::fromStdWString(text));
}

void THistoryFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres the window on its parent. A parent at x 100 and 800 wide has its centre at 499, this
  // window at 640 wide has 319, so it moves to x 180.
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  controller_->SetDeveloperView(app && app->GetQRBMode() > 0);
  // Has to precede SetProject, which sets a null context while the mode is cmOff.
  controller_->SetEditMode(Qrbobjedit::cmEdit);
  SetProject(project_);
  controller_->UpdateObjectsList();
  VSTHistory->header()->setStretchLastSection(true);
  idle_->start();
}

void THistoryFrm::hideEvent(QHideEvent* event) {
  idle_->stop();
  // What was typed last still reaches the diary.
  UpdateActions();
  // Switched off after the last pass, because UpdateActions writes the note in cmEdit only.
  controller_->SetEditMode(Qrbobjedit::cmOff);
  QDialog::hideEvent(event);
}

// The closing paths meet here. The text is written before the context is cleared; the hideEvent
// that follows from QDialog::done would come too late for it.
void THistoryFrm::done(int result) {
  if (isVisible()) UpdateActions();
  if (controller_) controller_->SetContext(nullptr, true, nullptr);
  // No context has this value, so the next AfterUpdate reloads the memo even if the same diary
  // returns.
  lastContext_ = -1;
  QDialog::done(result);
}

void THistoryFrm::keyPressEvent(QKeyEvent* event) {
  // QDialog would reject on Escape; going through CloseActn ends with Accepted, as the Close
  // button does.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    if (CloseActn->isEnabled()) CloseActn->trigger();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace Mixplan
