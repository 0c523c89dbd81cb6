/*
 * Builds the main window, joins it to the application object and takes both down again. The
 * constructor sets up the menus, the tree and editor panes, the tool dock and a message window;
 * StartMixplan then creates FMP5App, hangs the callbacks on it and runs its start-up, and
 * MP5APP_HandleStartup adds the tree and tool frames. After that, work comes in as Qt actions, as
 * FMP5App callbacks and as numbered messages to WndProc, and much of it ends in ShowFrame,
 * UpdateStatus or UpdateFittingBars. Shutdown undoes this in a fixed order and deletes FMP5App,
 * which is why the methods test that pointer before they use it.
 */
#include "Mixplan/MPMain.h"
#include "Mixplan/FittingForm.h"
#include "Mixplan/ClipBoardFrame.h"
#include "Mixplan/HistoryFrm.h"
#include "Mixplan/MessageFrame.h"
#include "Mixplan/NavigatorFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cwchar>

#include "Components/Controls/QRBObjectEditor/ECEditHook.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/ServiceHWDB.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/ConfigDlg.h"
#include "Mixplan/UnitListFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/ObjectPropertiesView.h"
#include "Mixplan/ProcessingFrame.h"
#include "Mixplan/TickStatsFrame.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBFctForm.h"
#include "Mixplan/QRBLogicSources.h"
#include "Mixplan/QRBPorts.h"
#include "Mixplan/QRBPotSources.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/ZiverezSplitter.h"
#include "Platform/Format.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/AnalyseFilter.h"
#include "QRBData/BlockStream.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "Mixplan/MP5AppECC.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MPConfig.h"
#include "services/MPConfigControl.h"
#include "services/QRBServiceOpenGL.h"

namespace Mixplan {

namespace {

using Qrbinfo_ns::InfoFormatter;

// Set at the start of the constructor and cleared by the destructor, there only if it still points
// at the form being destroyed: a form made later keeps its entry when an earlier one goes.
TMPMainForm* mainForm = nullptr;

constexpr std::uint32_t kLogInfo = 0x105;

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

// The main window as the settings store places it.
class TFormPlacement : public Qrbapp::IMPConfigControl {
 public:
  // Borrows the form and owns nothing. RestorePlacement and SavePlacement make one on the stack
  // for the length of a call, so the settings store must not keep the pointer it is given.
  explicit TFormPlacement(QMainWindow* form) : form_(form) {}
  std::wstring GetName() override { return form_->objectName().toStdWString(); }
  Qrbapp::TControlKind GetKind() override { return Qrbapp::TControlKind::Form; }
  // A maximised window keeps the place it comes back to.
  std::int32_t GetLeft() override { return Normal().x(); }
  std::int32_t GetTop() override { return Normal().y(); }
  std::int32_t GetWidth() override { return Normal().width(); }
  std::int32_t GetHeight() override { return Normal().height(); }
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                 std::int32_t height) override {
    // setGeometry() measures without the window frame, as do geometry() and normalGeometry() in
    // Normal(). Keep the two sides alike: mixing in frameGeometry() would move the window by the
    // thickness of its frame at each start.
    form_->setGeometry(left, top, width, height);
  }
  Qrbapp::TControlAlign GetAlign() override { return Qrbapp::TControlAlign::None; }
  Qrbapp::IMPConfigControl* GetParent() override { return nullptr; }
  std::vector<Qrbapp::IMPConfigControl*> GetControls() override { return {}; }
  std::int32_t GetWindowState() override {
    // Maximised is tested first because Qt can hold both flags at once: a maximised window that
    // was then minimised counts as maximised and opens that way next time.
    if (form_->isMaximized()) return Qrbapp::wsMaximized;
    return form_->isMinimized() ? Qrbapp::wsMinimized : Qrbapp::wsNormal;
  }
  // A window is not brought back minimised.
  void SetWindowState(std::int32_t state) override {
    // The flag is added to the present state, so other state bits such as full screen stay. A kept
    // normal or minimised state changes nothing here.
    if (state == Qrbapp::wsMaximized) form_->setWindowState(form_->windowState() | Qt::WindowMaximized);
  }
  std::wstring GetSettingsName() override { return std::wstring(); }

 private:
  // The place the window has when neither maximised nor minimised. A window of 1100 by 750 that is
  // maximised on a larger screen still reports 1100 by 750, so the kept size is the one it returns
  // to. Where Qt has no valid normal geometry, the present geometry stands in.
  QRect Normal() const {
    const QRect normal = form_->normalGeometry();
    return normal.isValid() && (form_->isMaximized() || form_->isMinimized()) ? normal
                                                                                : form_->geometry();
  }
  QMainWindow* form_;
};

// One pane of a splitter, whose width (or height) the settings keep; the pane at the given
// other index takes up what it gives or takes.
class TPanePlacement : public Qrbapp::IMPConfigControl {
 public:
  // With otherKeepsHalf a kept size that would leave the other pane less than half the room is
  // not applied: such a size was kept for a pane of another layout or window.
  TPanePlacement(QSplitter* splitter, int pane, int other, bool otherKeepsHalf = false)
      : splitter_(splitter), pane_(pane), other_(other), otherKeepsHalf_(otherKeepsHalf) {}
  // The settings know a pane by its object name, such as PanelLeft or DockPanel. The pane index
  // must exist in the splitter, since the widget is used without a test.
  std::wstring GetName() override { return splitter_->widget(pane_)->objectName().toStdWString(); }
  Qrbapp::TControlKind GetKind() override { return Qrbapp::TControlKind::Control; }
  std::int32_t GetLeft() override { return 0; }
  std::int32_t GetTop() override { return 0; }
  // Along the splitter's direction the size is the pane's own; across it the pane is as large as
  // the whole splitter. Only the first of the two is used again by SetBounds.
  std::int32_t GetWidth() override { return Horizontal() ? Size() : splitter_->width(); }
  std::int32_t GetHeight() override { return Horizontal() ? splitter_->height() : Size(); }
  void SetBounds(std::int32_t, std::int32_t, std::int32_t width, std::int32_t height) override {
    QList<int> sizes = splitter_->sizes();
    // Left and top are ignored, since a pane's place follows from the sizes. An index beyond the
    // panes leaves the splitter as it is.
    if (pane_ >= sizes.size() || other_ >= sizes.size()) return;
    const int wanted = std::max(Horizontal() ? width : height, 0);
    // With panes of 630 and 120 the room is 750 and half of it 375. A kept dock height of 400 is
    // refused and the sizes stay; one of 200 passes, and the editor gets 630 + 120 - 200 = 550.
    if (otherKeepsHalf_ && wanted > (sizes[other_] + sizes[pane_]) / 2) return;
    // The other pane is worked out before this pane's entry is overwritten, as the sum needs the
    // old value. A wanted size larger than both together gives the other pane 0 rather than a
    // negative size, and QSplitter then fits the list to the room it has.
    sizes[other_] = std::max(sizes[other_] + sizes[pane_] - wanted, 0);
    sizes[pane_] = wanted;
    splitter_->setSizes(sizes);
  }
  Qrbapp::TControlAlign GetAlign() override { return Qrbapp::TControlAlign::None; }
  Qrbapp::IMPConfigControl* GetParent() override { return nullptr; }
  std::vector<Qrbapp::IMPConfigControl*> GetControls() override { return {}; }
  std::int32_t GetWindowState() override { return 0; }
  void SetWindowState(std::int32_t) override {}
  std::wstring GetSettingsName() override { return std::wstring(); }

 private:
  bool Horizontal() const { return splitter_->orientation() == Qt::Horizontal; }
  int Size() const {
    const QList<int> sizes = splitter_->sizes();
    return pane_ < sizes.size() ? sizes[pane_] : 0;
  }
  QSplitter* splitter_;
  int pane_;
  int other_;
  bool otherKeepsHalf_;
};

// The panes whose sizes are kept: the tree's width beside the editor area and the tool dock's
// height under the editor; the pane of the other index gives or takes the room. The editor keeps
// at least half the height: a kept dock height beyond that (such as the width and height kept by
// a dock that stood at the right of the window) leaves the dock at its first height.
struct TMainKeptPane {
  // RestorePlacement and SavePlacement unpack this struct by position. Swapping pane and other,
  // both plain ints, would still compile and would size the wrong pane, so keep the field order
  // and those loops in step.
  const char* splitter;
  int pane;
  int other;
  bool otherKeepsHalf;
};
// The names are the object names BuildWindow gives the splitters, and the indexes follow the order
// in which it adds the panes. A name that findChild does not find is passed over without a
// message.
constexpr TMainKeptPane kKeptPanes[] = {{"MainSplitter", 0, 1, false}, {"DockHost", 1, 0, true}};

// The tool dock's first height.
constexpr int kMainDockHeight = 120;

// The "Utilities" bar's icons: an arrow up on the collapsed dock, down on the expanded one.
QPixmap MainDockIcon(bool up) {
  QPixmap icon(13, 13);
  // A new QPixmap has undefined contents, so it is cleared before the arrow is drawn. The y axis
  // runs downwards: the tip at 3.5 over a base at 9.5 points up.
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x33, 0x33, 0x33));
  const QPolygonF arrow = up ? QPolygonF({QPointF(1.5, 9.5), QPointF(11.5, 9.5), QPointF(6.5, 3.5)})
                             : QPolygonF({QPointF(1.5, 3.5), QPointF(11.5, 3.5), QPointF(6.5, 9.5)});
  painter.drawPolygon(arrow);
  return icon;
}

}  // namespace

TMPMainForm* GetMPMainForm() { return mainForm; }

// ---- construction

TMPMainForm::TMPMainForm(QWidget* owner) : QMainWindow(owner) {
  // The pointer is set before the builders run, so code they call can already reach the form
  // through GetMPMainForm(). The object name below also goes to the settings as the window's name
  // when the placement is read and stored.
  mainForm = this;
  setObjectName(QStringLiteral("MPMainForm"));
  QApplication::setApplicationName(QStringLiteral("QRB Mixplan 9"));
  setWindowTitle(QStringLiteral("QRB Mixplan 9"));
  window_ = std::make_unique<Qrbapp::MessageWindow>(
      [this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
        return WndProc(message, wParam, lParam);
      });
  BuildActions();
  BuildWindow();
  BuildHelpMenu();
  BuildHistoryAction();
  // The Edit menu shows: its undo entry runs the undo manager.
  editMenu_->menuAction()->setVisible(true);
}

TMPMainForm::~TMPMainForm() {
  // Runs the teardown if nobody has called it yet. It has to happen in the destructor's body: the
  // members such as window_ and the child widgets still exist here and go only afterwards.
  if (!shutDown_) Shutdown();
  if (mainForm == this) mainForm = nullptr;
}

// The form owns the action, and the object name is the key by which Action() finds it later, so
// names must be unique within the window. A null menu is allowed: the action then exists but
// stands in no menu.
QAction* TMPMainForm::MakeAction(const char* name, const QString& caption, QMenu* menu) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  if (menu) menu->addAction(action);
  return action;
}

// Searches the children at all depths, so it also finds an action owned by a tool bar. The answer
// is null for an unknown name, and many callers use it untested: rename an action here and at its
// look-ups together.
QAction* TMPMainForm::Action(const char* name) const {
  return findChild<QAction*>(QString::fromLatin1(name));
}

void TMPMainForm::BuildActions() {
  projectMenu_ = menuBar()->addMenu(QStringLiteral("&Project"));
  projectMenu_->setObjectName(QStringLiteral("Project1"));
  editMenu_ = menuBar()->addMenu(QStringLiteral("&Edit"));
  editMenu_->setObjectName(QStringLiteral("Edit1"));
  optionsMenu_ = menuBar()->addMenu(QStringLiteral("&Options"));
  optionsMenu_->setObjectName(QStringLiteral("Options2"));
  expertMenu_ = menuBar()->addMenu(QStringLiteral("Expert Tools"));
  expertMenu_->setObjectName(QStringLiteral("ExpertTools1"));

  connect(MakeAction("FileNew", QStringLiteral("&New"), projectMenu_), &QAction::triggered, this,
          [this] { FileNewExecute(sender()); });
  connect(MakeAction("FileOpen", QStringLiteral("&Open  Project ..."), projectMenu_),
          &QAction::triggered, this, [this] { FileOpenExecute(sender()); });
  // Shares its handler with the entry above; the sender handed on is all that differs between the
  // two calls.
  connect(MakeAction("FileOpenXML", QStringLiteral("Open Project X&ML ..."), projectMenu_),
          &QAction::triggered, this, [this] { FileOpenExecute(sender()); });
  connect(MakeAction("FileSave", QStringLiteral("&Save Project"), projectMenu_),
          &QAction::triggered, this, [this] { FileSaveExecute(sender()); });
  connect(MakeAction("FileSaveAs", QStringLiteral("Save Project &as ..."), projectMenu_),
          &QAction::triggered, this, [this] { FileSaveAsExecute(sender()); });
  connect(MakeAction("FileSaveCopyAs", QStringLiteral("Save Copy of Project File as ..."),
                     projectMenu_),
          &QAction::triggered, this, [this] { FileSaveCopyAsExecute(sender()); });
  connect(MakeAction("FilePrint", QStringLiteral("&Print ..."), projectMenu_), &QAction::triggered, this,
          [this] { FilePrintExecute(sender()); });
  MakeAction("FileExportIDs", QStringLiteral("Export IDs ..."), projectMenu_);
  MakeAction("FileImportMP4", QStringLiteral("Import Mixplan 4 Project ..."), projectMenu_);
  MakeAction("FileExportDoubleLogics", QStringLiteral("Export non-unique Logic IDs ..."),
             projectMenu_);
  lruList_ = projectMenu_->addSeparator();
  lruList_->setObjectName(QStringLiteral("LRUList"));
  connect(MakeAction("FileExit", QStringLiteral("E&xit"), projectMenu_), &QAction::triggered, this,
          [this] { FileExitExecute(sender()); });

  // The desktop's own keys for these commands; where its key scheme has none, the usual ones.
  const auto keys = [this](const char* name, QKeySequence::StandardKey key, QKeySequence usual) {
    // Action(name) is used untested, so this runs after the entries have been made. Windows, for
    // one, has no standard key for Quit in Qt, which leaves the list empty and gives FileExit the
    // usual Ctrl+Q.
    QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    if (bindings.isEmpty()) bindings.append(usual);
    Action(name)->setShortcuts(bindings);
  };
  keys("FileNew", QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N));
  keys("FileOpen", QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
  keys("FileSave", QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
  keys("FileSaveAs", QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  keys("FileExit", QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));

  // Starts disabled and without a key. UndoCallback gives it the step's name and Ctrl+Z, and
  // enables it once there is a step to undo.
  QAction* undo = MakeAction("ActnUndo", QStringLiteral("Undo: (not available)"), editMenu_);
  undo->setEnabled(false);
  connect(undo, &QAction::triggered, this, [this] { ActnUndoExecute(sender()); });

  QAction* configuration =
      MakeAction("OptionsConfiguration", QStringLiteral("&Configuration ..."), optionsMenu_);
  configuration->setVisible(false);
  connect(configuration, &QAction::triggered, this, [this] { OptionsConfigurationExecute(sender()); });
  // A menu is hidden through its menu action, since that is its entry in the menu bar.
  // StartMixplan shows this menu and its configuration entry again after the application has
  // started.
  optionsMenu_->menuAction()->setVisible(false);
  MakeAction("ShowLogicIDs", QStringLiteral("&Audio and Logic ID View"), expertMenu_)
      ->setVisible(false);
  connect(MakeAction("Action1", QStringLiteral("Test coverage"), expertMenu_), &QAction::triggered, this,
          [this] { Action1Execute(sender()); });

  QToolBar* tools = addToolBar(QStringLiteral("Tools"));
  tools->setObjectName(QStringLiteral("ToolBar1"));
  auto* tbFileNew = new QToolButton(tools);
  tbFileNew->setObjectName(QStringLiteral("tbFileNew"));
  tbFileNew->setDefaultAction(Action("FileNew"));
  tools->addWidget(tbFileNew);
  tbGraphViz_ = new QToolButton(tools);
  tbGraphViz_->setObjectName(QStringLiteral("tbGraphViz"));
  tbGraphViz_->setText(QStringLiteral("GraphViz"));
  // addWidget returns the action that stands for the button in the tool bar. It gets a name of its
  // own because ApplyDeveloperMode has to switch this action and not the button.
  tools->addWidget(tbGraphViz_)->setObjectName(QStringLiteral("tbGraphVizAction"));
  // The entries further down look up the menu named View1 while they are being made. That menu
  // must exist by then: with a null result MakeAction would still succeed, but the entry would
  // appear nowhere.
  BuildTransferActions();
  // The DSP fitting report of the selected device.
  BuildFittingReportAction(*this);
  // The source windows open from the View menu.
  connect(MakeAction("ShowAudioSources", QStringLiteral("Audio Sources"),
                     findChild<QMenu*>(QStringLiteral("View1"))),
          &QAction::triggered, this, [this] { ShowAudioSourcesExecute(sender()); });
  connect(MakeAction("ShowLogicSources", QStringLiteral("Logic Sources"),
                     findChild<QMenu*>(QStringLiteral("View1"))),
          &QAction::triggered, this, [this] { ShowLogicSourcesExecute(sender()); });
  connect(MakeAction("ShowPotSources", QStringLiteral("Potentiometer/Encoder Sources"),
                     findChild<QMenu*>(QStringLiteral("View1"))),
          &QAction::triggered, this, [this] { ShowPotSourcesExecute(sender()); });
  connect(MakeAction("ShowKeyFunctions", QStringLiteral("ShowKeyFunctions"),
                     findChild<QMenu*>(QStringLiteral("View1"))),
          &QAction::triggered, this, [this] { ShowKeyFunctionsExecute(sender()); });
  connect(MakeAction("ActnStats", QStringLiteral("Project Statistics"), findChild<QMenu*>(QStringLiteral("View1"))),
          &QAction::triggered, this, [this] { ActnStatsExecute(sender()); });
}

void TMPMainForm::BuildWindow() {
  // The tree on the left; on the right the editor area over the tool dock, parted by the
  // collapsible "Utilities" bar.
  auto* central = new QSplitter(Qt::Horizontal, this);
  central->setObjectName(QStringLiteral("MainSplitter"));
  auto* left = new QWidget(central);
  left->setObjectName(QStringLiteral("PanelLeft"));
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  panelTree_ = new QWidget(left);
  panelTree_->setObjectName(QStringLiteral("PanelTree"));
  auto* treeLayout = new QVBoxLayout(panelTree_);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(panelTree_, 1);
  auto* resources = new QWidget(left);
  resources->setObjectName(QStringLiteral("PanelResources"));
  leftLayout->addWidget(resources);
  // The DSP capacity panel shows for a current device it applies to (UpdateFittingBars).
  auto* resourcesLayout = new QVBoxLayout(resources);
  resourcesLayout->setContentsMargins(0, 0, 0, 0);
  processingFrm_ = new TProcessingFrm(resources);
  resourcesLayout->addWidget(processingFrm_);
  resources->setVisible(false);
  panelResources_ = resources;

  auto* dockHost = new TExtSplitterHost(Qt::Vertical, central);
  dockHost->setObjectName(QStringLiteral("DockHost"));
  dockHost->setChildrenCollapsible(false);
  auto* editor = new QWidget(dockHost);
  editor->setObjectName(QStringLiteral("PanelEditor"));
  auto* editorLayout = new QVBoxLayout(editor);
  deviceTopicLabel_ = new QLabel(editor);
  deviceTopicLabel_->setObjectName(QStringLiteral("DeviceTopicLabel"));
  editorLayout->addWidget(deviceTopicLabel_);
  panel2_ = new QWidget(editor);
  panel2_->setObjectName(QStringLiteral("Panel2"));
  // Hidden until StartMixplan has been through StartUp(), so the frame area does not show if the
  // application could not be created.
  panel2_->setVisible(false);
  editorLayout->addWidget(panel2_, 1);
  auto* panel2Layout = new QVBoxLayout(panel2_);
  panel2Layout->setContentsMargins(0, 0, 0, 0);
  panelRight_ = new QWidget(panel2_);
  panelRight_->setObjectName(QStringLiteral("PanelRight"));
  panel2Layout->addWidget(panelRight_);
  auto* rightLayout = new QVBoxLayout(panelRight_);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  panelRightText_ = new QLabel(panelRight_);
  panelRightText_->setObjectName(QStringLiteral("PanelRightText"));
  panelRightText_->setAlignment(Qt::AlignCenter);
  panelRightText_->setWordWrap(true);
  rightLayout->addWidget(panelRightText_);
  dummy_ = new QWidget(editor);
  dummy_->setObjectName(QStringLiteral("Dummy"));
  dummy_->setFixedSize(0, 0);
  editorLayout->addWidget(dummy_);

  auto* dock = new QWidget(dockHost);
  dock->setObjectName(QStringLiteral("DockPanel"));
  dockPanel_ = dock;
  auto* dockLayout = new QVBoxLayout(dock);
  dockLayout->setContentsMargins(0, 0, 0, 0);
  toolPages_ = new QTabWidget(dock);
  toolPages_->setObjectName(QStringLiteral("ToolWndPageCtrl"));
  // The dock spans the editor area's width: every tab shows its whole caption.
  toolPages_->setElideMode(Qt::ElideNone);
  for (auto [name, caption] : {std::pair{"TabSheet1", "Navigator"},
                               std::pair{"TabSheet2", "Documentation"},
                               std::pair{"TabSheet4", "Search"},
                               std::pair{"TabSheet5", "Messages"}}) {
    auto* sheet = new QWidget(toolPages_);
    sheet->setObjectName(QString::fromLatin1(name));
    toolPages_->addTab(sheet, QString::fromLatin1(caption));
  }
  dockLayout->addWidget(toolPages_);
  // The order of these two calls fixes the indexes: editor 0, dock 1. The stretch factors, Bar(1)
  // and the DockHost entry of kKeptPanes depend on it. With stretch 1 against 0, height gained by
  // the window goes to the editor.
  dockHost->addWidget(editor);
  dockHost->addWidget(dock);
  dockHost->setStretchFactor(0, 1);
  dockHost->setStretchFactor(1, 0);
  dockHost->setSizes({750 - kMainDockHeight, kMainDockHeight});
  dockHost->Bar(1)->setObjectName(QStringLiteral("DockSplitter"));
  central->addWidget(left);
  central->addWidget(dockHost);
  central->setStretchFactor(0, 0);
  central->setStretchFactor(1, 1);
  // 280 and 820 add up to the 1100 that resize() gives the window at the end, just as the dock
  // host's 630 and 120 add up to 750. They are first proportions; showEvent and the kept settings
  // correct them.
  central->setSizes({280, 820});
  setCentralWidget(central);
  dockSplitter_ = std::make_unique<TZiverezSplitter>(dockHost->Bar(1), dock);
  dockSplitter_->SplitterSetMinimizeIcon(MainDockIcon(true));
  dockSplitter_->SplitterSetRestoreIcon(MainDockIcon(false));
  dockSplitter_->fCaption = QStringLiteral("Utilities");
  // The pane is not laid out yet: a click on a collapsed dock brings back its first height.
  dockSplitter_->SetRestoreSize(kMainDockHeight);

  for (int i = 0; i < 3; ++i) {
    statusPanels_[i] = new QLabel(statusBar());
    statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    statusPanels_[i]->setMinimumWidth(i == 0 ? 200 : 180);
    statusBar()->addWidget(statusPanels_[i]);
  }
  autoSave_ = new QTimer(this);
  autoSave_->setObjectName(QStringLiteral("AutoSave"));
  connect(autoSave_, &QTimer::timeout, this, [this] {
    // Stopped first and started again at the end, so the next tick counts from the end of a save
    // and cannot come in the middle of one. If there is no application or project manager the
    // timer stays stopped until OnOptionsChanged starts it.
    autoSave_->stop();
    if (!FMP5App || !FMP5App->GetProjManager()) return;
    Mpd_ns::TMPProjectManager* manager = FMP5App->GetProjManager();
    const std::int32_t mode =
        FMP5App->GetConfig().GetPropertyManager()->GetPropertyInt32(L"AutoSave");
    // Other file types and projects that cannot be edited are passed over, but the timer goes on,
    // so saving begins once a fitting project is open. The low byte of the setting is the mode
    // handed to AutoSave.
    if (manager->GetProjectFileType() == Mpd_ns::PFT_PROJECT && manager->IsEditable())
      manager->AutoSave(static_cast<std::uint8_t>(mode & 0xFF));
    if (mode != 0) autoSave_->start();
  });
  // Actions follow the project's state between events, as an idle update would.
  idle_ = new QTimer(this);
  // UpdateActions can lag a change by up to 200 ms. The timer is started as the last step of
  // StartMixplan and stopped early in Shutdown.
  idle_->setInterval(200);
  connect(idle_, &QTimer::timeout, this, [this] { UpdateActions(); });
  resize(1100, 750);
}

QString TMPMainForm::StatusPanelText(int panel) const {
  return panel >= 0 && panel < 3 ? statusPanels_[panel]->text() : QString();
}

// ---- start-up

void TMPMainForm::StartMixplan() {
  Qrbinfo_ns::TQRBFI trace(L"TMPMainForm::StartMixplan");
  Qrbinfo_ns::TFunctionProf profile(L"TMPMainForm::StartMixplan", this, 0, true);
  toolTabs_ = std::make_unique<std::map<int, TToolTabInfo>>();
  Mpd_ns::CreateMP5App();
  profile.AddCheckpoint(L"TMP5App::Start()", false);
  Mpd_ns::IQrbMP5App* mp5 = Mpd_ns::GetProcessMP5App();
  // If there is no application object the method ends here: the window stays, but the callbacks
  // are not set, the settings are not loaded and the idle timer does not start.
  FMP5App = mp5 ? mp5->AsMP5App() : nullptr;
  if (!FMP5App) return;
  FMP5App->SetMainForm(this);
  FMP5App->SetCommandLine(commandLine_);
  // This and the callbacks below are set before StartUp() is called, so that nothing it raises
  // goes unheard. They capture this form, and Shutdown deletes FMP5App while the form still
  // exists.
  FMP5App->OnStartup = [this](void*) { MP5APP_HandleStartup(); };
  // The device messages of the module assignment reach the active editor frame.
  FMP5App->OnCommUDPReceived = [this](TQRBCommunicationClient*, Qrbcslib_ns::IUDPMsgV6* message) {
    Bo_ns::TQRBMemoryStream* stream = message ? message->GetDataStream() : nullptr;
    if (!stream || stream->Size() < 4 || !stream->Memory() || !ActiveFrame) return;
    const std::uint8_t* bytes = stream->Memory();
    // The first four bytes are a code with the highest byte first: FE 00 00 03 becomes 0xFE000003.
    // Putting it together by shifts gives the same value whatever the processor's byte order. The
    // test above has made sure that four bytes are there.
    const std::uint32_t code = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                               static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    if (code != 0xFE000003u && code != 0xFE000004u && code != 0xFE000008u) return;
    // The frame gets a copy of the whole message, code included, so it does not depend on the
    // stream's buffer.
    ActiveFrame->HandleDeviceMessage(std::vector<std::uint8_t>(bytes, bytes + stream->Size()));
  };
  FMP5App->OnDevicesChange = [this] { DevicesChange(); };
  FMP5App->OnShowSelection = [this](void*) {
    ShowFrame(treeFrame_ ? treeFrame_->GetSelectedObject() : nullptr);
  };
  FMP5App->OnBusy = [this](bool high, bool low, const std::wstring& text) {
    // Either flag alone starts the busy display; it ends when both are off.
    if (high || low) BeginTransferStatus(text, 0);
    else EndTransferStatus();
  };
  FMP5App->OnProjectChangeControl = [this](std::int32_t code) {
    return MP5App_OnProjectChangeControl(code);
  };
  FMP5App->OnObjectsModified = [this](void* controller, void* parameters) {
    MP5App_OnObjectsModified(controller, parameters);
  };
  FMP5App->OnAudioSourceRequest = [](Qrbobjedit::TQRBEditCtrlDragObject* parameters,
                                     Mpd_ns::IAudioID* destination, bool show) {
    AudioSourceRequest(parameters, destination, show);
  };
  FMP5App->OnLogicSourceRequest = [](Qrbobjedit::TQRBEditCtrlDragObject* parameters,
                                     Mpd_ns::ILogicID* destination, bool show) {
    LogicSourceRequest(parameters, destination, show);
  };
  FMP5App->OnLinkFieldRequest = [](std::int32_t kind, QObject* field, void* id, bool show) {
    // The kind decides what the untyped id is cast to: 1 audio, 2 logic, 3 potentiometer. The cast
    // checks nothing, so the caller must pass a pointer to exactly that interface. Other kinds are
    // ignored. OnSelectSource below uses the same numbers.
    if (kind == 1) AudioLinkFieldRequest(field, static_cast<Mpd_ns::IAudioID*>(id), show);
    else if (kind == 2) LogicLinkFieldRequest(field, static_cast<Mpd_ns::ILogicID*>(id), show);
    else if (kind == 3) PotLinkFieldRequest(field, static_cast<Mpd_ns::IPotID*>(id), show);
  };
  FMP5App->OnSelectSource = [](const void* record, std::int32_t kind) -> Platform::LResult {
    const auto* release = static_cast<const TSourceReleaseRecord*>(record);
    if (kind == 1) return AudioSourceRelease(release);
    if (kind == 2) return LogicSourceRelease(release);
    if (kind == 3) return PotSourceRelease(release);
    return 0;
  };
  // Has message 1424 delivered to this form's message window, where WndProc handles it. Shutdown
  // ends this with the same handle before FMP5App is shut down.
  FMP5App->SetMessageDispatching(1424, window_->Handle(), true, true);
  if (Qrbapp::IQRBAppService* service = FMP5App->GetService(Mpd_ns::SID_QRBHWDB, false)) {
    if (auto* hwdb = dynamic_cast<Qrbsvc_hwdb::TQRBServiceHWDB*>(service)) {
      for (int source : {3, 1, 2}) hwdb->SetSource(source, true);
    }
    // Stands outside the type test, so the service is given back even if it turns out to be of
    // another class.
    FMP5App->ReleaseService(service, Mpd_ns::SID_QRBHWDB);
  }
  FMP5App->StartUp();
  profile.AddCheckpoint(L"FMP5App->StartUp()", false);
  panel2_->setVisible(true);
  Action("OptionsConfiguration")->setVisible(true);
  optionsMenu_->menuAction()->setVisible(true);
  // The settings must be loaded before OnOptionsChanged runs, as that reads the auto-save, backup
  // and rendering values from them and applies them.
  FMP5App->GetConfig().Load();
  profile.AddCheckpoint(L"FMP5App->GetConfig().Load()", false);
  OnOptionsChanged(nullptr);
  profile.AddCheckpoint(L"OnOptionsChanged(NULL)", false);
  idle_->start();
}

void TMPMainForm::MP5APP_HandleStartup() {
  Qrbinfo_ns::TFunctionProf profile(L"TMPMainForm::MP5APP_HandleStartup", this, 0, true);
  analyseFilter_ = std::make_unique<Bo_ns::TAnalyseFilter>(2);
  analyseResult_ = std::make_unique<Bo_ns::TResultAnaFilter>();
  // 96 dots per inch count as a scale of 1, so 144 give 1.5.
  screenScale_ = logicalDpiX() / 96.0;
  treeFrame_ = new TTreeFrm(panelTree_);
  panelTree_->layout()->addWidget(treeFrame_);
  // The selection takes the same way as an outside request: message 1134 to the form's own window.
  // The handler is set before EnableFrame(), so a selection made while the tree fills is not lost.
  treeFrame_->OnSelect = [this](Mpd_ns::IMPObject*) {
    Qrbapp::SendWindowMessage(window_->Handle(), 1134, 0, 0);
  };
  treeFrame_->EnableFrame();
  Action("FilePrint")->setVisible(true);
  Action("FileExportIDs")->setVisible(false);
  ActiveFrame = nullptr;
  Action("ShowLogicIDs")->setVisible(true);
  ApplyDeveloperMode();
  CreateUnitListFrm();
  profile.AddCheckpoint(L"UnitListFrm = new TUnitListFrm(NULL)", false);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    InfoFormatter().PrintMessage(kLogInfo, L"Screen size: %dx%d", screen->size().width(),
                                 screen->size().height());
  }
  int number = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect rect = screen->geometry();
    // QRect's right and bottom are the last pixel inside, so a 1920 by 1080 monitor at the origin
    // is logged as (0, 0):(1919, 1079).
    InfoFormatter().PrintMessage(
        kLogInfo, L"Monitor %d %s, Rect = (%d, %d):(%d, %d)", number++,
        screen == QGuiApplication::primaryScreen() ? L"(prim.)" : L"", rect.left(), rect.top(),
        rect.right(), rect.bottom());
  }
  // The frames must exist before their pages are registered and filled. Shutdown goes the other
  // way: it takes the pages off first and then frees the frames.
  CreateToolFrames();
  RegisterToolPages(true);
  InitNoneControllerGUIControls();
}

void TMPMainForm::ApplyDeveloperMode() {
  // Modes build on one another: 0 hides these tools, 1 shows the import, GraphViz and the Expert
  // Tools menu, and 3 adds the export of non-unique logic IDs. Mode 2 shows the same as mode 1.
  // Without an application the mode counts as 0.
  const std::uint32_t mode = FMP5App ? FMP5App->GetQRBMode() : 0;
  Action("FileImportMP4")->setVisible(mode >= 1);
  // A tool bar shows and hides its widgets through their actions.
  if (QAction* graphViz = Action("tbGraphVizAction")) graphViz->setVisible(mode >= 1);
  expertMenu_->menuAction()->setVisible(mode >= 1);
  Action("FileExportDoubleLogics")->setVisible(mode >= 3);
}

void TMPMainForm::OnOptionsChanged(QObject*) {
  if (!FMP5App) return;
  Bo_ns::IQRBPropertyManager* settings = FMP5App->GetConfig().GetPropertyManager();
  // The setting is in minutes and the timer in milliseconds: 5 becomes 300000. Starting a running
  // timer begins its wait anew, so each change of the options also puts off the next auto-save.
  autoSave_->setInterval(settings->GetPropertyInt32(L"AutoSaveInterval") * 60000);
  if (settings->GetPropertyInt32(L"AutoSave") != 0) autoSave_->start();
  else autoSave_->stop();
  if (Mpd_ns::TMPProjectManager* manager = FMP5App->GetProjManager()) {
    manager->SetBackupLevels(static_cast<std::uint32_t>(settings->GetPropertyInt32(L"BackupLevels")));
    manager->SetBackupDir(settings->GetPropertyText(L"BackupDir", nullptr, L""));
  }
  RebuildRecentFiles();
  if (TQRBAudioSources* sources = GetAudioSources()) {
    sources->ApplySettings();
    sources->Frame()->Refresh();
  }
  if (TQRBLogicSources* sources = GetLogicSources()) {
    sources->ApplySettings();
    sources->Frame()->Refresh();
  }
  // The flag remembers that the service was obtained. Without it each change of the options would
  // take a further hold.
  if (!openGLHeld_) openGLHeld_ = FMP5App->GetService(Mpd_ns::SID_QRBSvcOpenGL, true) != nullptr;
  if (openGLHeld_) {
    // The hold above keeps the service running; this look-up and its release only reach it.
    Qrbapp::IQRBAppService* held = FMP5App->GetService(Mpd_ns::SID_QRBSvcOpenGL, false);
    if (auto* opengl = dynamic_cast<Qrbsvc_ogl::IQRBServiceOpenGL*>(held))
      opengl->SetOptions(Qrbsvc_ogl::kOpenGLOptionSoftware,
                         settings->GetPropertyInt32(L"RenderSoftware") != 0 ? Qrbsvc_ogl::kOpenGLOptionSoftware : 0);
    if (held) FMP5App->ReleaseService(held, Mpd_ns::SID_QRBSvcOpenGL);
  }
  // The views are dropped and the selected object is shown afresh, so the frame on the right comes
  // up under the changed settings. A null tree frame or selection is passed on as null.
  FreeViews(false);
  ShowFrame(treeFrame_ ? treeFrame_->GetSelectedObject() : nullptr);
}

void TMPMainForm::UpdateStatus() {
  Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
  // Panels 1 and 2 are written here and panel 0 is left alone. Both texts are emptied when they do
  // not apply, so a message does not outlast its cause.
  statusPanels_[1]->setText(manager && manager->IsModified() ? QStringLiteral("Project modified")
                                                              : QString());
  statusPanels_[2]->setText(HasNewerDataSet() ? QStringLiteral("Updated hardware info available")
                                                : QString());
  // The tool windows follow the edits and undo steps, and a project the start-up opened.
  if (clipBoardFrame_ && FMP5App && clipBoardFrame_->GetProject() != FMP5App->GetActiveProject())
    InitNoneControllerGUIControls();
  if (navigator_) navigator_->RefreshView();
  if (clipBoardFrame_) clipBoardFrame_->Refresh();
  if (messageFrame_) messageFrame_->Refresh();
  UpdateToolTabCaptions();
}

bool TMPMainForm::HasNewerDataSet() const {
  Hwinfo_ns::IHWInfoDB* db = FMP5App ? FMP5App->GetHWInfoDB() : nullptr;
  if (!db) return false;
  // A data set's ID is its version; listing them reads no data set and logs nothing.
  Bo_ns::TObjectsList sets;
  db->ListDataSets(sets);
  // One higher ID is enough: with 5 in use, sets 3 and 5 give false, and a set 6 gives true. The
  // cast makes both sides unsigned, so large IDs compare correctly.
  const std::uint32_t inUse = db->GetActiveDataSetID();
  for (std::uint32_t i = 0; i < sets.Count(); ++i)
    if (static_cast<std::uint32_t>(sets.GetItemConst(i).GetValue()) > inUse) return true;
  return false;
}

void TMPMainForm::MP5App_OnObjectsModified(void* controller, void* parameters) {
  Qrbinfo_ns::TFunctionProf profile(L"TMPMainForm::MP5App_OnObjectsModified", this, 0, true);
  auto* sender = static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  auto* params = static_cast<Qrbobjedit::TQRBEditCtrlDragObject*>(parameters);
  if (sender && params && FMP5App) {
    // The ID in ActionInfo wins if it is not zero; otherwise the plain ActionID is used.
    const std::uint32_t action = params->ActionInfo.ActionID ? params->ActionInfo.ActionID : params->ActionID;
    // Packs both numbers into one: the controller type in the upper 16 bits, the action in the
    // lower. Type 0x12 with action 0x345 gives 0x00120345. Both are masked, so a larger value
    // cannot spill into the other half.
    const std::uint32_t uid = ((sender->GetControllerTypeID() & 0xFFFF) << 16) | (action & 0xFFFF);
    if (FMP5App->IsDSPUpdateFittingAction(uid, params)) {
      UpdateFittingBars(true);
      profile.AddCheckpoint(L"UpdateFittingBars(true)", false);
    }
  }
  // Runs even when the controller or the parameters are null, because the modified flag may have
  // changed all the same.
  UpdateStatus();
  profile.AddCheckpoint(L"UpdateStatus()", false);
}

Platform::LResult TMPMainForm::SendToApp(std::uint32_t message, Platform::WParam wParam) {
  // Sent, not posted: the caller gets the application's answer before it goes on. Without an
  // application the answer is 0, which cannot be told from an answer of 0.
  return FMP5App ? Qrbapp::SendWindowMessage(FMP5App->GetHandle(), message, wParam, 0) : 0;
}

Platform::LResult TMPMainForm::WndProc(std::uint32_t message, Platform::WParam wParam,
                                       Platform::LParam lParam) {
  switch (message) {
    case 1126:
      // Link 1 opens the options dialog on a page; any other link is refused.
      if (wParam == 1) {
        const int page = static_cast<int>(lParam);
        // The sender waits for the answer: the dialog opens once the message has been taken.
        QTimer::singleShot(0, this, [this, page] { ShowOptions(page); });
      } else
        InfoFormatter().ShowMessageBox(
            0x60020000,
            Platform::FormatW(L"Unable to process LinkID(%u), Option(%u)",
                              static_cast<unsigned>(wParam), static_cast<unsigned>(lParam)),
            L"O");
      return 1;
    case 1129:
      UpdateStatus();
      return 0;
    case 1130:
      // A frame asks for a connection to the selected device (a script's verification): the
      // text is the connection dialog's caption; the answer 1 when the client is connected.
      return ConnectToDevice(wParam ? std::wstring(reinterpret_cast<const wchar_t*>(wParam)) : std::wstring()) ? 1 : 0;
    case 1131:
      // The sender does not wait for the window: it opens once the message has been taken.
      QTimer::singleShot(0, this, [this] { ActnShowHistoryExecute(nullptr); });
      return 0;
    case 1132:
      // Needs no test here, as ActnUndoExecute itself checks for an undo step and a running file
      // command.
      ActnUndoExecute(nullptr);
      return 0;
    case 1133:
      if (wParam) {
        const std::wstring text = reinterpret_cast<const wchar_t*>(wParam);
        unsigned link = 0, option = 0;
        // A blank in the format matches any run of blanks, even none, so "1,3" and "1 , 3" both
        // give link 1 and option 3. Numbers that cannot be read stay 0, and link 0 ends in the
        // refusal under message 1126.
        std::swscanf(text.c_str(), L"%u , %u", &link, &option);
        // The numbers are captured by value, since the text belongs to the sender and need not
        // outlive this message. The handle is captured instead of the form, so the posted call
        // does not touch the form directly.
        Platform::Dispatcher::Instance().Post([handle = window_->Handle(), link, option] {
          Qrbapp::SendWindowMessage(handle, 1126, link, option);
        });
      }
      return 0;
    case 1134: {
      Mpd_ns::IMPObject* object = treeFrame_ ? treeFrame_->GetSelectedObject() : nullptr;
      UpdateFittingBars(true);
      // A list row (a device's logic functions, a mixer's fader channels) is a vector or a
      // redirector, no project object of its own.
      Bo_ns::IBlockObject* block = object ? object->AsBO() : nullptr;
      // Falls back on the tree's row: first the controller's selected one, then the one at the
      // current index. If neither is a block object, block stays null and ShowFrame and the
      // navigator are called with null.
      if (!block && treeFrame_ && treeFrame_->Controller()) {
        Bo_ns::IQRBEditObject* row = treeFrame_->Controller()->GetFirstSelected();
        if (!row) row = treeFrame_->Model()->ElementOf(treeFrame_->Tree()->currentIndex());
        block = dynamic_cast<Bo_ns::IBlockObject*>(row);
      }
      ShowFrame(block);
      if (navigator_) navigator_->CenterObject(block, 0);
      return 0;
    }
    case 1135:
      // 100 answers yes or done, 101 no or unknown. Requests 1 and 3 pass their own number on to
      // the application and answer 100 whatever it replies; request 2 asks whether there is a
      // hardware database.
      switch (wParam) {
        case 1:
          SendToApp(Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, 1);
          return 100;
        case 2:
          return FMP5App && FMP5App->GetHWInfoDB() ? 100 : 101;
        case 3:
          SendToApp(Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, 3);
          return 100;
        default:
          return 101;
      }
    case 1136:
      if (TConfigDlg* options = GetConfigDlg()) {
        options->ActReImportHWDB_XMLExecute();
        return 1;
      }
      return 0;
    case Mpd_ns::QRB_WM_EC_DATA_CHANGED:
      UpdateToolTabCaptions();
      return 0;
    case 1143:
      // Only the frame being shown may change the caption. The sender must pass its address as a
      // QWidget pointer: for a class with several bases another pointer type may hold a different
      // address, and the comparison would fail.
      if (wParam && ActiveFrame && reinterpret_cast<QWidget*>(wParam) == static_cast<QWidget*>(ActiveFrame))
        deviceTopicLabel_->setText(Q(ActiveFrame->GetFrameCaption()));
      return 0;
    case 1424:
      // The parameter is the address of a record of 32-bit words. Null is tested before the second
      // word is read, and just the value 4 there refreshes the fitting bars.
      if (const auto* record = reinterpret_cast<const std::uint32_t*>(wParam);
          record && record[1] == 4)
        UpdateFittingBars(true);
      return 0;
    default:
      return 0;
  }
}

void TMPMainForm::FileExitExecute(QObject*) { close(); }

void TMPMainForm::ShowAudioSourcesExecute(QObject*) {
  TQRBAudioSources* sources = GetAudioSources();
  if (!sources) return;
  // A window that no editor has pointed at a device yet shows the device selected in the tree.
  if (sources->Frame()->GetDevice() == 0 && treeFrame_)
    if (Mpd_ns::IMPObject* selected = treeFrame_->GetSelectedObject())
      sources->Frame()->SetupFromObject(selected, nullptr, Mpd_ns::EmptyAudioID);
  sources->ShowRestored();
}

void TMPMainForm::ShowKeyFunctionsExecute(QObject*) {
  if (TQRBFctForm* window = GetFctForm()) window->ShowRestored();
}

void TMPMainForm::ShowLogicSourcesExecute(QObject*) {
  TQRBLogicSources* sources = GetLogicSources();
  if (!sources) return;
  // A window that no editor has pointed at a device yet shows the device selected in the tree.
  if (sources->Frame()->GetDevice() == 0 && treeFrame_)
    if (Mpd_ns::IMPObject* selected = treeFrame_->GetSelectedObject())
      sources->Frame()->SetupFromObject(selected, nullptr, nullptr);
  sources->ShowRestored();
}

void TMPMainForm::ShowPotSourcesExecute(QObject*) {
  if (TQRBPotSourceFrm* sources = GetPotSources()) sources->ShowRestored();
}

void TMPMainForm::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for instance when a minimised window
  // returns, and must not throw the user's layout back. The flag also tells SavePlacement that the
  // window has had its place.
  if (!placementRestored_ && !event->spontaneous()) {
    placementRestored_ = true;
    // The window is laid out by now: the tool dock takes its first height, the editor the rest.
    if (auto* host = findChild<QSplitter*>(QStringLiteral("DockHost"))) {
      const QList<int> sizes = host->sizes();
      // Panes of 590 and 110 become 580 and 120: the sum stays, and the dock gets its first
      // height. This comes before RestorePlacement so that a kept height that is refused leaves a
      // sensible one behind.
      if (sizes.size() == 2)
        host->setSizes({std::max(sizes[0] + sizes[1] - kMainDockHeight, 0), kMainDockHeight});
    }
    RestorePlacement();
  }
  QMainWindow::showEvent(event);
}

void TMPMainForm::RestorePlacement() {
  if (!FMP5App) return;
  Qrbapp::IMPConfig& settings = FMP5App->GetConfig();
  // The default place: centred on the only monitor, else at 100, 100.
  int left = 100, top = 100;
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // right() and bottom() are one less than the edge, hence the + 1: an area 1920 wide at the
    // origin has right() 1919 and is passed as 1920.
    Qrbapp::SetConfigScreenSize(area.right() + 1, area.bottom() + 1);
    if (screens.size() == 1) {
      // 550 and 375 are half of the default 1100 by 750. On an area of 1920 by 1080 at the origin
      // the centre is 959, 539, so the window goes to 409, 164. On an area 1024 wide, 511 - 550
      // would be negative and becomes 0.
      left = std::max(area.center().x() - 550, 0);
      top = std::max(area.center().y() - 375, 0);
    }
  }
  TFormPlacement form(this);
  settings.RestoreWindowPlacement(&form, 1100, 750, left, top);
  // The window is placed before its panes, since the kept pane sizes are weighed against the room
  // in the splitter. The last field reaches TPanePlacement as otherKeepsHalf.
  for (auto [name, pane, other, half] : kKeptPanes)
    if (auto* splitter = findChild<QSplitter*>(QString::fromLatin1(name))) {
      TPanePlacement placement(splitter, pane, other, half);
      settings.RestoreSplitter(objectName().toStdWString(), &placement);
    }
  // A click on the collapsed dock brings back the height it opens with.
  if (dockSplitter_ && dockPanel_ && !dockPanel_->isHidden() && dockPanel_->height() > 0)
    dockSplitter_->SetRestoreSize(dockPanel_->height());
  InfoFormatter().PrintMessage(kLogInfo, L"TMPMainForm::FormShow - Bring to front done.");
}

void TMPMainForm::SavePlacement() {
  // A window that was not shown has only its construction size, and storing that would replace the
  // place kept from an earlier run.
  if (!FMP5App || !placementRestored_) return;
  Qrbapp::IMPConfig& settings = FMP5App->GetConfig();
  TFormPlacement form(this);
  // Hands the values to the settings; Shutdown saves these with GetConfig().Save(). This must
  // therefore run before Shutdown, as it does from closeEvent.
  settings.SaveWindowPlacement(&form);
  for (auto [name, pane, other, half] : kKeptPanes)
    if (auto* splitter = findChild<QSplitter*>(QString::fromLatin1(name))) {
      // A hidden pane has no size to keep.
      if (!splitter->widget(pane) || splitter->widget(pane)->isHidden()) continue;
      TPanePlacement placement(splitter, pane, other, half);
      settings.StoreSplitter(objectName().toStdWString(), &placement);
    }
}

void TMPMainForm::closeEvent(QCloseEvent* event) {
  // A close that arrives while a project is read or written (SIGTERM, the Exit command from
  // the pumped loop) comes back once the command has ended.
  if (!shutDown_ && IsFileCommandRunning()) {
    // The close is refused for now and tried again every 50 ms until the file command has ended.
    // Going on would let the application end in the middle of reading or writing.
    event->ignore();
    QTimer::singleShot(50, this, [this] { close(); });
    return;
  }
  // The close query: a modified project is offered for saving first.
  if (!shutDown_ && !CheckModified()) {
    event->ignore();
    return;
  }
  // The place the window closes at is where it opens next time.
  SavePlacement();
  // Accepting closes the window and quit() ends the event loop, but the application object lives
  // on until Shutdown is called by FreeRemainingForms or the destructor.
  event->accept();
  QApplication::quit();
}

void TMPMainForm::Shutdown() {
  if (shutDown_) return;
  // Set before anything is freed: a second call returns at once, and UpdateFittingBars, should it
  // still be called, works with no device from here on.
  shutDown_ = true;
  // Both timers stop first, so neither UpdateActions nor an auto-save can run into a half-freed
  // window.
  idle_->stop();
  autoSave_->stop();
  FreeViews(false);
  RegisterToolPages(false);
  FreeToolFrames();
  for (auto& entry : toolFrames_) FreeFrame(entry.second);
  toolFrames_.clear();
  DestroyLogicSources();
  DestroyAudioSources();
  DestroyPotSources();
  DestroyFctForm();
  DestroyPorts();
  delete historyFrm_;
  historyFrm_ = nullptr;
  // Sent while the application and the tree still exist; the tree is deleted only after the answer
  // has come back.
  if (FMP5App) SendToApp(Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, 1);
  delete treeFrame_;
  treeFrame_ = nullptr;
  if (FMP5App) {
    // Writes the settings, including the placement closeEvent stored, while the application that
    // holds them is still there. The project is closed after that and before the application shuts
    // down.
    FMP5App->GetConfig().Save();
    if (Mpd_ns::TMPProjectManager* manager = FMP5App->GetProjManager()) manager->CloseProject();
  }
  analyseResult_.reset();
  analyseFilter_.reset();
  if (FMP5App) {
    if (openGLHeld_) {
      if (Qrbapp::IQRBAppService* gl = FMP5App->GetService(Mpd_ns::SID_QRBSvcOpenGL, false))
        FMP5App->ReleaseService(gl, Mpd_ns::SID_QRBSvcOpenGL);
      openGLHeld_ = false;
    }
    // Ends the delivery of messages to this window before the application goes down, so none
    // reaches a form that has already let go of its frames.
    FMP5App->SetMessageDispatching(0, window_->Handle(), false, false);
    FMP5App->Shutdown();
    delete FMP5App;
    // Code that runs later, such as UpdateStatus or SendToApp, tests this pointer and must find
    // null, not the deleted object.
    FMP5App = nullptr;
  }
  toolTabs_.reset();
}

void FreeRemainingForms() {
  // The form's Shutdown comes first, as it frees the tool and source windows in their own order.
  // The loop then takes what is left: the main form is spared, and windows with a parent go with
  // that parent. deleteLater() puts the deletion off, so the list being walked stays valid.
  if (TMPMainForm* form = GetMPMainForm()) form->Shutdown();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget != GetMPMainForm() && !widget->parent()) widget->deleteLater();
}

// ---- editor area

void TMPMainForm::UpdateFittingBars(bool force) {
  // Counts the calls, including those that return early because there is no panel to update.
  ++fittingBarsUpdates_;
  if (!processingFrm_ || !panelResources_) return;
  Mpd_ns::IBaseDevice* device = FMP5App && !shutDown_ ? FMP5App->GetCurrentDevice() : nullptr;
  panelResources_->setVisible(processingFrm_->UpdateFitting(device, force));
}

void TMPMainForm::ActnStatsExecute(QObject*) {
  // Made at the first use and kept: later calls raise the same window, and as a child it goes with
  // the main form. It is given the active project at each call, since that may have changed in
  // between.
  if (!statsFrm_) statsFrm_ = new TTickStatsFrm(this);
  statsFrm_->show();
  statsFrm_->raise();
  statsFrm_->SetProject(FMP5App ? FMP5App->GetActiveProject() : nullptr);
}

// ---- undo

void TMPMainForm::UndoCallback(Bo_ns::IUndoManager* sender, const std::wstring& text,
                               std::int16_t kind) {
  // The cast gives null for another kind of manager, and the entry then shows as not available
  // even if steps exist.
  auto* undo = dynamic_cast<Bo_ns::TUndoManager*>(sender);
  QAction* action = Action("ActnUndo");
  // An undo can free an object the edit clipboard still holds: it is emptied at each undo.
  if ((kind == 3 || kind == 4 || kind == 5) && FMP5App)
    if (Qrbobjedit::IQRBEditClipboard* clipboard = FMP5App->GetECContainer().GetEditClipboard())
      clipboard->Clear();
  // Kinds 3 and 4 let go of the objects before they are read again; 5 and 6 take them up again,
  // after success and after failure. Kinds 0, 1, 5 and 8 bring the menu entry and the status up to
  // date, and of these only 1 marks the project as modified.
  switch (kind) {
    case 5:
      InitNoneControllerGUIControls();
      [[fallthrough]];
    case 0:
    case 1:
    case 8:
      if (kind == 1 && FMP5App && FMP5App->GetProjManager()) FMP5App->GetProjManager()->SetModified();
      if (undo && undo->GetLastUndoStep()) {
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        action->setText(Q(L"Undo: " + undo->GetLastUndoStep()->GetName()));
        action->setEnabled(true);
      } else {
        // The key stays assigned, but Qt does not trigger a disabled action by its shortcut.
        action->setText(QStringLiteral("Undo: (not available)"));
        action->setEnabled(false);
      }
      // The undone objects are read again, and the status follows the modified flag.
      if (kind == 5 && treeFrame_) treeFrame_->Refresh();
      // The frame on the right lists them again too.
      if (kind == 5 && ActiveFrame && !ActiveFrame->IsFrameEnabled()) ActiveFrame->EnableFrame();
      // So do the source windows: the project changed as a whole (notice kind 0).
      if (kind == 5 && FMP5App && FMP5App->GetProjManager())
        Mpd_ns::ProjectChangeNotification(FMP5App->GetProjManager()->GetActiveProject(), 0, nullptr);
      UpdateStatus();
      break;
    case 6:
      // The controls are set up and the tree is read again after a failure too, because part of
      // the undo may already have taken effect. The menu entry stays as it was.
      InfoFormatter().ShowMessageBox(0x20020000, L"Undo operation failed for:\n" + text, L"O");
      InitNoneControllerGUIControls();
      if (treeFrame_) treeFrame_->Refresh();
      break;
    case 3:
    case 4:
      DeinitNoneControllerGUIControls();
      // The frame on the right lets go of the objects the undo reads again.
      if (ActiveFrame && ActiveFrame->IsFrameEnabled()) ActiveFrame->DisableFrame();
      break;
    default:
      break;
  }
}

void TMPMainForm::ActnUndoExecute(QObject*) {
  Bo_ns::IUndoManager* undo = FMP5App ? FMP5App->GetUndoManager() : nullptr;
  // With nothing to undo (message 1132 while the entry is disabled) nothing happens: the
  // manager would report a failed undo and the project would count as modified.
  if (!undo || !undo->GetLastStep() || IsFileCommandRunning()) return;
  // The properties view holds nothing while the undo reads objects again, which may free the
  // shown one: afterwards it shows the object of the same path, if there is one.
  Bo_ns::IBlockObject* shown = propertiesView_ ? propertiesView_->GetObject() : nullptr;
  Bo_ns::TUID path;
  // True only if an object is shown and it could give its path, so the use of propertiesView_
  // after the undo needs no null test of its own.
  const bool showing = shown && shown->GetUIDAsTUID(&path);
  if (shown) propertiesView_->ShowObject(nullptr);
  // The edit hooks (the search's hold-back) hear of the undo as of any edit.
  struct UndoEditHookScope {
    // The enter notice goes out here and the matching done notice from the destructor, so hooks
    // hear both even if an exception leaves the method. The object lives to the end of
    // ActnUndoExecute: done comes after the properties view and the status have been updated.
    UndoEditHookScope() {
      Qrbobjedit::NotifyEditHooks(
          nullptr, Qrbobjedit::kEditHookUndo, Qrbobjedit::eatActionEnter);
    }
    ~UndoEditHookScope() {
      Qrbobjedit::NotifyEditHooks(
          nullptr, Qrbobjedit::kEditHookUndo, Qrbobjedit::eatActionDone);
    }
  } undoEditHook;
  undo->Undo();
  if (showing) propertiesView_->ShowObject(Bo_ns::IBlockObject::GetObjectByUID(&path));
  // An undone step leaves the project modified, as any change does, unless it brought the
  // project back to where it was saved.
  if (FMP5App->GetProjManager()) FMP5App->GetProjManager()->UndoneStep();
  // Kind 0 refreshes the entry and the status without calling SetModified(). Kind 1 would mark the
  // project as modified again and spoil what UndoneStep() has just settled, so this call also has
  // to come after it.
  UndoCallback(undo, std::wstring(), 0);
}

void TMPMainForm::UpdateActions() {
  Mpd_ns::TMPProjectManager* manager = FMP5App ? FMP5App->GetProjManager() : nullptr;
  const bool idle = !IsFileCommandRunning();
  const bool hasProject = manager && manager->GetActiveProject();
  // Saving and printing need an open project and no running file command; the new and open
  // commands below need only the latter. As this runs every 200 ms, enabling or disabling one of
  // these actions elsewhere does not last: change the condition here.
  for (const char* name : {"FileSave", "FileSaveAs", "FileSaveCopyAs", "FilePrint"})
    if (QAction* action = Action(name)) action->setEnabled(idle && hasProject);
  for (const char* name : {"FileNew", "FileOpen", "FileOpenXML"})
    if (QAction* action = Action(name)) action->setEnabled(idle);
  UpdateTransferActions();
}

}  // namespace Mixplan
