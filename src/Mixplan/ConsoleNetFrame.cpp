/*
 * Shows one mixer console as a drawing with its tab bar, and beside it either the properties of
 * the selected element or the tree of mountable parts. SelectObject puts the mixer's console list
 * into the console controller; its selection sets the context of the unit controller, which in
 * turn is master of the key, encoder and display controllers. Selections in the drawing come back
 * through CONC_OnSelectChanged to DoSelect, which picks the editor. InitFrame and ExitFrame switch
 * this traffic on and off with exiting_ and the right tab, and the destructor takes the links
 * apart before the controllers.
 */
#include "Mixplan/ConsoleNetFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBPartsTreeGui/HWPartsTreeGui.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlHWPartsTree.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPPaintCmd.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPVisualizer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/ConsUnitComboBox.h"
#include "Mixplan/DisplayFrame.h"
#include "Mixplan/PanelOptionsFrameNet.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPUtil/ConsoleExport.h"
#include "Mixplan/MainFormDialogs.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlConsoles.h"
#include "QRBMPLogic/CtrlDisplay.h"
#include "QRBMPLogic/CtrlEncoders.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "Mixplan/PrintoutSingleDlg.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MessageWindow.h"

namespace Mixplan {

namespace {

constexpr std::uint32_t kConsPainterBackground = 0x666666;
constexpr float kConsPainterZoom = 2.0f;
constexpr float kConsPainterScreenScale = 0.37795275f;
// The same mask goes into the unit controller's init record and to the painter in SetupPainter, so
// a change here reaches both.
constexpr std::uint32_t kConsSelectableTypes = 47;
// The enabled modes contain the active ones: 0x10004 | 0x8B32 is 0x18B36, in which both bits of
// 0x10004 are set. A new active mode has to be added here too to keep that.
constexpr std::uint32_t kConsEnabledModes = 0x10004 | 0x8B32;
constexpr std::uint32_t kConsActiveModes = 0x10004;
constexpr std::uint32_t kConsLinkMask = 256;
constexpr std::uint32_t kConsTreeLinkMask = 48;
// Type ID of a host unit: the fader offset of a module mounted on such a unit is shown in the menu
// but cannot be changed there.
constexpr std::uint32_t kConsHostNoFader = 4528;
// Value of the PFader property for a module without a fader offset. It is also assumed for a
// module that has no property manager.
constexpr std::uint8_t kConsNoFader = 255;
constexpr std::uint32_t kConsInitLog = 0x1005;
constexpr std::uint32_t kConsDoneLevel = 0x80020000;
constexpr std::uint32_t kConsQuestionLevel = 0x60020000;

// The static lives in a function and is returned by reference, so SetDeviceClient can write it and
// SendDeviceCommand read it. All frames of the process share it. Null means that the application's
// own client is used.
IQRBCommunicationClient*& DeviceClientSlot() {
  static IQRBCommunicationClient* client = nullptr;
  return client;
}

// Reads count bytes from position at, the highest first: 0x12, 0x34 gives 0x1234. There is no
// range check, so the caller must have tested the length; more than four bytes would push the
// first ones out of the 32 bits.
std::uint32_t ConsBigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// The unit's block ID cut to 16 bits, the width used in item idents and device commands. Any
// missing link from the unit to its block object gives 0, which in an assignment command stands
// for cancelling.
std::uint16_t ConsUnitNumber(Mpd_ns::IIOUnit* unit) {
  Bo_ns::IBlockObject* block = unit && unit->AsMPO() ? unit->AsMPO()->AsBO() : nullptr;
  return block ? static_cast<std::uint16_t>(block->GetID()) : 0;
}

// The device number is cut to 8 bits to fit the idents and the one byte it has in a device
// message; an ID of 257 would come out as 1. No device gives 0.
std::uint8_t ConsDeviceNumber(Mpd_ns::IBaseDevice* device) {
  Bo_ns::IBlockObject* block = device && device->AsMPO() ? device->AsMPO()->AsBO() : nullptr;
  return block ? static_cast<std::uint8_t>(block->GetID()) : 0;
}

QString ConsFaderName(std::uint32_t number) {
  // The number becomes two hex digits. The whole text is put in upper case to raise the digits,
  // and the prefix is then restored: 10 gives "Fader_No0a", "FADER_NO0A" and at last "Fader_No0A".
  return QStringLiteral("Fader_No%1").arg(number & 0xFF, 2, 16, QLatin1Char('0')).toUpper().replace(
      QStringLiteral("FADER_NO"), QStringLiteral("Fader_No"));
}

// The unit on which a module is mounted: the unit whose sub-unit it is, else the unit connected
// at one of its mount ports; null for a module mounted nowhere.
Mpd_ns::IIOUnit* ConsModuleHost(Mpd_ns::IIOUnit* module) {
  if (!module) return nullptr;
  // A parent unit decides at once; the hardware database is asked for mount ports only when there
  // is none.
  if (Mpd_ns::IIOUnit* parent = module->GetParentUnit()) return parent;
  Hwinfo_ns::IHWInfoDB* database = Mpd_ns::GetModelHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = module->GetPartInfo();
  if (!database || !part) return nullptr;
  Bo_ns::TObjectsList mounts;
  database->ListInterfaces(part, module->GetModeBits(), L"RESOURCE.MOUNT", mounts, nullptr);
  // Each listed value is a port number of the module. The first port with a unit behind it wins,
  // and a port that leads back to the module itself is passed over, so a module is not reported as
  // its own host.
  for (std::uint32_t i = 0; i < mounts.Count(); ++i)
    if (Mpd_ns::IIOUnit* host = module->GetUnitAtPort(static_cast<std::uint32_t>(mounts.GetItem(i).GetValue())))
      if (host != module) return host;
  return nullptr;
}

QAction* ConsMenuAction(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QAction* ConsAction(QObject* owner, const char* name, const QString& caption) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QToolButton* ConsToolButton(QWidget* parent, QLayout* layout, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(button);
  return button;
}

// The menu item bound to the binder's action keeps the caption given; it follows the action's
// enabled and checked states.
void ConsFixedCaption(Qrb_ctrls::TECActionBinder& binder, std::uint32_t actionID, QAction* item,
                      const QString& caption) {
  QAction* action = binder.ActionOf(actionID);
  if (!action || !item) return;
  // Cuts all connections from the action's changed signal to this item, including the one that
  // would copy the action's text over the fixed caption. A repeated call therefore does not stack
  // up connections either.
  QObject::disconnect(action, &QAction::changed, item, nullptr);
  const auto follow = [item, action] {
    item->setEnabled(action->isEnabled());
    if (item->isCheckable()) item->setChecked(action->isChecked());
  };
  // The item is the context object of the connection, so Qt drops the connection when the item is
  // deleted and the lambda does not touch a dead pointer.
  QObject::connect(action, &QAction::changed, item, follow);
  item->setText(caption);
  // Run once by hand, because changed comes only with the next change and the item would show a
  // stale state until then.
  follow();
}

// The button bound to the binder's action keeps the caption given; it follows the action's
// enabled and checked states and triggers it.
void ConsFixedCaption(Qrb_ctrls::TECActionBinder& binder, std::uint32_t actionID, QAbstractButton* button,
                      const QString& caption) {
  QAction* action = binder.ActionOf(actionID);
  if (!action || !button) return;
  auto* tool = qobject_cast<QToolButton*>(button);
  // Only a tool button can have the action as its default action. Other buttons keep the way of
  // triggering that the binder gave them and lose just the text updates.
  if (tool && tool->defaultAction() == action) {
    // A tool button takes its text from its default action: it triggers the action instead.
    tool->removeAction(action);
    QObject::connect(tool, &QAbstractButton::clicked, action, &QAction::trigger);
  }
  QObject::disconnect(action, &QAction::changed, button, nullptr);
  const auto follow = [button, action] {
    button->setEnabled(action->isEnabled());
    if (button->isCheckable()) button->setChecked(action->isChecked());
  };
  QObject::connect(action, &QAction::changed, button, follow);
  button->setText(caption);
  follow();
}

// The console of an object the main window shows: a console, the mixer's console list (its
// first console), a unit on a console, or a key on such a unit.
Mpd_ns::IConsoleNet* ConsoleOfShown(Bo_ns::IBlockObject* object) {
  // The tests run from the console itself down to a key. A console list without any console ends
  // with null and does not go on to the unit and key tests. A key is traced over its carrier to
  // the unit, and from there to the console.
  if (!object) return nullptr;
  if (auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(object)) return console;
  if (auto* redirector = dynamic_cast<Mpd_ns::IMPRedirector*>(object)) {
    for (std::int32_t i = 0; i < redirector->GetCount(); ++i)
      if (auto* console = dynamic_cast<Mpd_ns::IConsoleNet*>(redirector->GetItem(i))) return console;
    return nullptr;
  }
  if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(object)) return unit->GetConsoleNet();
  if (auto* key = dynamic_cast<Mpd_ns::IKey*>(object)) {
    Mpd_ns::IKeyCarrier* carrier = key->GetCarrier();
    auto* impl = carrier ? dynamic_cast<Mpd_ns::IKeyCarrierImpl*>(carrier) : nullptr;
    // The carrier's implementation interface is asked first for its unit; a carrier without that
    // interface may be the unit itself.
    Mpd_ns::IIOUnit* unit = impl ? impl->GetIOUnit() : carrier ? dynamic_cast<Mpd_ns::IIOUnit*>(carrier) : nullptr;
    return unit ? unit->GetConsoleNet() : nullptr;
  }
  return nullptr;
}

}  // namespace

// The painter settings of the console unit controller's init record, on the frame's painter.
class TConsoleNetFrmPainterSetup final : public Qrbobjedit::IConsUnitPainterSetup {
 public:
  // The painter is borrowed, not owned. The frame holds this object as a member and the painter as
  // a child widget, so the setup goes first when the frame is destroyed.
  explicit TConsoleNetFrmPainterSetup(Unitpainter_ns::TQRBUnitPainter* painter) : painter_(painter) {}
  void SetSelectableTypes(std::uint32_t types) override { painter_->SetSelectableTypes(types); }
  void SetEnabledModes(std::uint32_t modes) override { painter_->SetEnabledPainterModes(modes); }
  // The centre view is the frame's own setting: a new mode word keeps it.
  void SetActiveModes(std::uint32_t modes) override {
    // The controller hands over a whole mode word, which would erase the centring bit. The bit is
    // therefore added again while the painter's centre view is on.
    painter_->SetActivePainterModes(painter_->GetCenterViewOn() ? modes | Unitpainter_ns::upeAutoCenter : modes);
  }
  void SetCmdFlagBrushColor(std::uint32_t flag, std::uint32_t color) override {
    painter_->SetCmdFlagBrushColor(flag, color);
  }
  void SetCmdFlagPenColor(std::uint32_t flag, std::uint32_t color) override {
    painter_->SetCmdFlagPenColor(flag, color);
  }
  std::int32_t SetFormatter(std::uint32_t pen, std::uint32_t brush) override {
    return painter_->SetFormatter(pen, brush);
  }
  void FitAndCenterView() override { painter_->FitAndCenterView(); }
  void SetEditMode(std::uint32_t mode) override { painter_->SetEditmode(mode); }

 private:
  Unitpainter_ns::TQRBUnitPainter* painter_;
};

// The client stays the caller's property and has to live until it is replaced. Passing null goes
// back to the application's client.
void TConsoleNetFrm::SetDeviceClient(IQRBCommunicationClient* client) { DeviceClientSlot() = client; }

// The order matters. The form supplies the widgets that the menus and controllers attach to, the
// painter must exist before the unit controller is built on it, the menu items before the binders
// bind them, and SetupPainter uses the painter setup that BuildControllers makes.
TConsoleNetFrm::TConsoleNetFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("ConsoleNetFrm"));
  BuildForm();
  painter_ = new Unitpainter_ns::TQRBUnitPainter(this);
  painter_->setObjectName(QStringLiteral("UnitPainter"));
  painter_->SetDataBase(Mpd_ns::GetModelHWInfoDB());
  BuildMenus();
  BuildControllers();
  BindControllers();
  SetupPainter();
}

TConsoleNetFrm::~TConsoleNetFrm() {
  BeforeDestruction();
  // From here on a selection change reported by the unit controller is ignored, so the teardown
  // below cannot open an editor again.
  exiting_ = true;
  painter_->OnClick = nullptr;
  painter_->OnDblClick = nullptr;
  painter_->SetEditController(nullptr);
  // The module options follow the console-unit controller, which goes before the sub-frame.
  if (panelOptions_) panelOptions_->SetController(nullptr);
  // The editors work on the key or encoder controller as their data source, so they let go of it
  // before those controllers are deleted.
  if (editors_) {
    editors_->SetDataSource(nullptr);
    editors_->Clear();
  }
  link_.reset();
  editors_.reset();
  // These callbacks capture the frame. They are removed from all five controllers before the edit
  // modes are switched off below, since that step may report changes and would call into a frame
  // that is half gone.
  for (Qrbobjedit::TQRBEditControllerBase* controller :
       std::initializer_list<Qrbobjedit::TQRBEditControllerBase*>{keys_.get(), tree_.get(), unit_.get(),
                                                                   consoles_.get(), encoders_.get()}) {
    controller->FOnMultiSelect = nullptr;
    controller->OnNotifyActionState = nullptr;
    controller->FOnBeginElementAction = nullptr;
    controller->OnEditModeChanged = nullptr;
    controller->OnRemoveObjects = nullptr;
  }
  unit_->OnHighlightListsChanged = nullptr;
  if (displayFrm_ && displayFrm_->DisplayController()) displayFrm_->DisplayController()->SetContextMaster(nullptr);
  // The binders were built on the controllers, so they go while the controllers still exist.
  consolesBinder_.reset();
  unitBinder_.reset();
  treeBinder_.reset();
  // All cross links are cut while both ends live. After this, the order in which the controllers
  // are deleted leaves no pointer to a dead master.
  unit_->SetPartsBrowser(nullptr);
  keys_->SetContextMaster(nullptr);
  encoders_->SetContextMaster(nullptr);
  unit_->SetContextMaster(nullptr);
  // Every controller is turned off and parted from its widget before the first one is deleted.
  for (Qrbobjedit::TQRBEditControllerBase* controller :
       std::initializer_list<Qrbobjedit::TQRBEditControllerBase*>{keys_.get(), tree_.get(), unit_.get(),
                                                                   consoles_.get(), encoders_.get()}) {
    controller->SetEditMode(Qrbobjedit::cmOff);
    controller->SetVisualControl(nullptr, false);
  }
  keys_.reset();
  tree_.reset();
  unit_.reset();
  consoles_.reset();
  encoders_.reset();
  // The service goes after the unit controller, which was given a plain pointer to it.
  asynch_.reset();
  blinkSet_.clear();
}

// ---- the form

void TConsoleNetFrm::BuildForm() {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pnlEdit = new QWidget(this);
  pnlEdit->setObjectName(QStringLiteral("pnlEdit"));
  layout->addWidget(pnlEdit);
  auto* editLayout = new QHBoxLayout(pnlEdit);
  editLayout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Horizontal, pnlEdit);
  splitter->setObjectName(QStringLiteral("SplitterRight"));
  editLayout->addWidget(splitter);

  PanelLeft = new QWidget(splitter);
  PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
  auto* leftLayout = new QVBoxLayout(PanelLeft);
  leftLayout->setContentsMargins(2, 2, 2, 2);
  GroupBoxConsoleLayout = new QGroupBox(QStringLiteral("Console View"), PanelLeft);
  GroupBoxConsoleLayout->setObjectName(QStringLiteral("GroupBoxConsoleLayout"));
  leftLayout->addWidget(GroupBoxConsoleLayout, 1);
  auto* groupLayout = new QVBoxLayout(GroupBoxConsoleLayout);
  groupLayout->setContentsMargins(2, 2, 2, 2);
  groupLayout->setSpacing(0);

  PanelToolsBars = new QWidget(GroupBoxConsoleLayout);
  PanelToolsBars->setObjectName(QStringLiteral("PanelToolsBars"));
  auto* barsLayout = new QHBoxLayout(PanelToolsBars);
  barsLayout->setContentsMargins(0, 0, 0, 0);
  ToolBar1 = new QWidget(PanelToolsBars);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  auto* bar1 = new QHBoxLayout(ToolBar1);
  bar1->setContentsMargins(0, 0, 0, 0);
  ToolButton2 = ConsToolButton(ToolBar1, bar1, "ToolButton2");
  ToolButton1 = ConsToolButton(ToolBar1, bar1, "ToolButton1");
  ToolButton3 = ConsToolButton(ToolBar1, bar1, "ToolButton3");
  // The checkable flag is needed for the pressed look: a button that is not checkable does not
  // take over the checked state of its action.
  ToolButton3->setCheckable(true);
  ToolButton6 = ConsToolButton(ToolBar1, bar1, "ToolButton6");
  ToolButton6->setCheckable(true);
  ToolButton6->setText(QStringLiteral("Show Controller Assignment"));
  ToolButton8 = ConsToolButton(ToolBar1, bar1, "ToolButton8");
  ToolButton8->setText(QStringLiteral("Creat HTML"));
  ToolButton8->setVisible(false);
  ToolButton9 = ConsToolButton(ToolBar1, bar1, "ToolButton9");
  ToolButton9->setText(QStringLiteral("Creat HTML (incl. TFT Elements)"));
  ToolButton9->setVisible(false);
  barsLayout->addWidget(ToolBar1);
  ToolBar2 = new QWidget(PanelToolsBars);
  ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
  barsLayout->addWidget(ToolBar2, 1);
  groupLayout->addWidget(PanelToolsBars);

  PanelConsoleLayout = new QWidget(GroupBoxConsoleLayout);
  PanelConsoleLayout->setObjectName(QStringLiteral("PanelConsoleLayout"));
  PanelConsoleLayout->setMinimumSize(200, 150);
  // The layout stays empty here because the painter does not exist yet; SetupPainter puts it in.
  new QVBoxLayout(PanelConsoleLayout);
  PanelConsoleLayout->layout()->setContentsMargins(0, 0, 0, 0);
  groupLayout->addWidget(PanelConsoleLayout, 1);

  // The console tabs below the drawing.
  ConsViewTC = new QTabBar(GroupBoxConsoleLayout);
  ConsViewTC->setObjectName(QStringLiteral("ConsViewTC"));
  ConsViewTC->setShape(QTabBar::RoundedSouth);
  ConsViewTC->setExpanding(false);
  ConsViewTC->addTab(QStringLiteral("NO consoles"));
  ConsViewTC->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu opened on the tabs is told that it is not on the drawing, and so offers adding,
  // renaming and removing consoles.
  connect(ConsViewTC, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowConsoleMenu(ConsViewTC->mapToGlobal(at), false); });
  groupLayout->addWidget(ConsViewTC);

  PanelCmdBtns = new QWidget(PanelLeft);
  PanelCmdBtns->setObjectName(QStringLiteral("PanelCmdBtns"));
  auto* buttons = new QHBoxLayout(PanelCmdBtns);
  buttons->setContentsMargins(0, 0, 0, 0);
  BtnAddConsole = new QPushButton(QStringLiteral("Add"), PanelCmdBtns);
  BtnAddConsole->setObjectName(QStringLiteral("BtnAddConsole"));
  BtnRemoveConsole = new QPushButton(QStringLiteral("Remove"), PanelCmdBtns);
  BtnRemoveConsole->setObjectName(QStringLiteral("BtnRemoveConsole"));
  buttons->addWidget(BtnAddConsole);
  buttons->addWidget(BtnRemoveConsole);
  buttons->addStretch(1);
  leftLayout->addWidget(PanelCmdBtns);
  splitter->addWidget(PanelLeft);

  PanelRight = new QWidget(splitter);
  PanelRight->setObjectName(QStringLiteral("PanelRight"));
  PanelRight->setMinimumWidth(300);
  auto* rightLayout = new QVBoxLayout(PanelRight);
  rightLayout->setContentsMargins(2, 2, 2, 2);
  rightLayout->setSpacing(2);
  ConsoleModTabs = new QTabBar(PanelRight);
  ConsoleModTabs->setObjectName(QStringLiteral("ConsoleModTabs"));
  // The order of these tabs is fixed by SetRightTab, which takes 0 for the properties and 1 for
  // the parts tree.
  ConsoleModTabs->addTab(QStringLiteral("Properties"));
  ConsoleModTabs->addTab(QStringLiteral("Console Parts"));
  ConsoleModTabs->setExpanding(false);
  rightLayout->addWidget(ConsoleModTabs);

  PanelConsoleCfgTop = new QWidget(PanelRight);
  PanelConsoleCfgTop->setObjectName(QStringLiteral("PanelConsoleCfgTop"));
  auto* top = new QHBoxLayout(PanelConsoleCfgTop);
  top->setContentsMargins(0, 0, 0, 0);
  auto* label1 = new QLabel(QStringLiteral("Type of Console:"), PanelConsoleCfgTop);
  label1->setObjectName(QStringLiteral("Label1"));
  cbConsoleType = new QComboBox(PanelConsoleCfgTop);
  cbConsoleType->setObjectName(QStringLiteral("cbConsoleType"));
  auto* label2 = new QLabel(QStringLiteral("Size:"), PanelConsoleCfgTop);
  label2->setObjectName(QStringLiteral("Label2"));
  cbConsoleSize = new QComboBox(PanelConsoleCfgTop);
  cbConsoleSize->setObjectName(QStringLiteral("cbConsoleSize"));
  top->addWidget(label1);
  top->addWidget(cbConsoleType, 1);
  top->addWidget(label2);
  top->addWidget(cbConsoleSize);
  rightLayout->addWidget(PanelConsoleCfgTop);

  // The options panel and the parts tree below have the same stretch and share one place:
  // PartsTreeEditModeChanged shows one and hides the other.
  PanelOptions = new QWidget(PanelRight);
  PanelOptions->setObjectName(QStringLiteral("PanelOptions"));
  auto* options = new QVBoxLayout(PanelOptions);
  options->setContentsMargins(0, 0, 0, 0);
  PanelOptionsCaption = new QLabel(PanelOptions);
  PanelOptionsCaption->setObjectName(QStringLiteral("PanelOptionsCaption"));
  PanelOptionsCaption->setAlignment(Qt::AlignCenter);
  PanelOptionsCaption->setWordWrap(true);
  options->addWidget(PanelOptionsCaption);
  rightLayout->addWidget(PanelOptions, 1);

  VST_HWPARTS = new VTControls::TVTFilterableStringTree(PanelRight);
  VST_HWPARTS->setObjectName(QStringLiteral("VST_HWPARTS"));
  VST_HWPARTS->SetFilterStartDelay(500);
  // The icon size equals the size of the thumbnails that the parts tree controller supplies, so
  // they are drawn unscaled.
  VST_HWPARTS->setIconSize(QSize(Qrbobjedit::kHWPartsThumbWidth, Qrbobjedit::kHWPartsThumbHeight));
  VST_HWPARTS->setVisible(false);
  VST_HWPARTS->setContextMenuPolicy(Qt::CustomContextMenu);
  rightLayout->addWidget(VST_HWPARTS, 1);

  PanelConsoleCfg = new QWidget(PanelRight);
  PanelConsoleCfg->setObjectName(QStringLiteral("PanelConsoleCfg"));
  auto* cfg = new QHBoxLayout(PanelConsoleCfg);
  cfg->setContentsMargins(0, 0, 0, 0);
  // The link has a dummy target. It makes the label emit linkActivated, and the handler does the
  // work.
  LblOptionDialog = new QLabel(QStringLiteral("<a href=\"#\">Click here to see more modules</a>"), PanelConsoleCfg);
  LblOptionDialog->setObjectName(QStringLiteral("LblOptionDialog"));
  LblOptionDialog->setCursor(Qt::PointingHandCursor);
  LblOptionDialog->setVisible(false);
  connect(LblOptionDialog, &QLabel::linkActivated, this, [this](const QString&) { LblOptionDialogClick(); });
  cfg->addWidget(LblOptionDialog);
  rightLayout->addWidget(PanelConsoleCfg);
  splitter->addWidget(PanelRight);
  // Extra width goes to the drawing; the right side keeps its width when the window grows.
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);

  // The signal comes with mouse clicks and not with setCurrentIndex, so SetRightTab can move the
  // current tab without being called again.
  connect(ConsoleModTabs, &QTabBar::tabBarClicked, this, [this](int index) { ConsoleModTabsChange(index); });
  connect(ToolButton8, &QToolButton::clicked, this, [this] { ToolButton8Click(); });
  connect(ToolButton9, &QToolButton::clicked, this, [this] { ToolButton9Click(); });
}

void TConsoleNetFrm::BuildMenus() {
  AssignHWModule = ConsAction(this, "AssignHWModule", QStringLiteral("Assign phys. Module"));
  CancelAssignHWModule = ConsAction(this, "CancelAssignHWModule", QStringLiteral("Cancel phys. Module Assignment"));
  CalibrateActn = ConsAction(this, "CalibrateActn", QStringLiteral("Calibrate Touch"));
  CalibrateFaderActn = ConsAction(this, "CalibrateFaderActn", QStringLiteral("Calibrate Fader"));
  ShowModLargActn = ConsAction(this, "ShowModLargActn", QStringLiteral("Show oroginal size"));
  ShowModLargActn->setCheckable(true);
  ShowModLargActn->setToolTip(QStringLiteral("Turn on/off large view of the displayed panel."));
  ActPanningOnOff = ConsAction(this, "ActPanningOnOff", QStringLiteral("Panning"));
  ActPanningOnOff->setCheckable(true);
  ActZoomIn = ConsAction(this, "ActZoomIn", QStringLiteral("Zoom In"));
  ActZoomOut = ConsAction(this, "ActZoomOut", QStringLiteral("Zoom Out"));
  PrintSingleMod = ConsAction(this, "PrintSingleMod", QStringLiteral("Print module layout..."));
  PrintKeyLabels = ConsAction(this, "PrintKeyLabels", QStringLiteral("Print key labels..."));
  SetControlActn = ConsAction(this, "SetControlActn", QStringLiteral("Control"));
  SetFaderActn = ConsAction(this, "SetFaderActn", QStringLiteral("Set Fader"));
  // As default actions the zoom actions supply the text and the enabled state of the two buttons
  // and are triggered by them; no separate click handler is needed.
  ToolButton2->setDefaultAction(ActZoomIn);
  ToolButton1->setDefaultAction(ActZoomOut);
  connect(AssignHWModule, &QAction::triggered, this, [this] { AssignHWModuleExecute(); });
  connect(CancelAssignHWModule, &QAction::triggered, this, [this] { CancelAssignHWModuleExecute(); });
  connect(CalibrateActn, &QAction::triggered, this, [this] { CalibrateActnExecute(); });
  connect(CalibrateFaderActn, &QAction::triggered, this, [this] { CalibrateFaderActnExecute(); });
  connect(ShowModLargActn, &QAction::triggered, this, [this] { ShowModLargActnExecute(); });
  connect(ActPanningOnOff, &QAction::triggered, this, [this] { ActPanningOnOffExecute(); });
  connect(ActZoomIn, &QAction::triggered, this, [this] { ActZoomInExecute(); });
  connect(ActZoomOut, &QAction::triggered, this, [this] { ActZoomOutExecute(); });
  connect(PrintSingleMod, &QAction::triggered, this, [this] { PrintSingleModExecute(); });
  connect(PrintKeyLabels, &QAction::triggered, this, [this] { PrintKeyLabelsExecute(); });

  ConsolePopup = new QMenu(this);
  ConsolePopup->setObjectName(QStringLiteral("ConsolePopup"));
  ModuleMode = ConsolePopup->addMenu(QStringLiteral("Fader Offset"));
  ModuleMode->setObjectName(QStringLiteral("ModuleMode"));
  // The submenu and the item that opens it are two objects. Both get the name, so a search for
  // either a menu or an action finds it.
  ModuleMode->menuAction()->setObjectName(QStringLiteral("ModuleMode"));
  ConsolePopup->addSeparator();
  ConsolePopup->addAction(AssignHWModule);
  ConsolePopup->addAction(CancelAssignHWModule);
  ConsolePopup->addAction(CalibrateActn);
  ConsolePopup->addAction(CalibrateFaderActn);
  ConsolePopup->addSeparator();
  ConsolePopup->addAction(PrintSingleMod);
  ConsolePopup->addAction(PrintKeyLabels);
  ConsolePopup->addSeparator()->setVisible(false);
  Delete2 = ConsMenuAction(ConsolePopup, "Delete2", QStringLiteral("Delete Module(s)"));
  ConsolePopup->addSeparator();
  AddConsole1 = ConsMenuAction(ConsolePopup, "AddConsole1", QStringLiteral("Add Console"));
  Rename1 = ConsMenuAction(ConsolePopup, "Rename1", QStringLiteral("Rename Console ..."));
  RemoveConsole1 = ConsMenuAction(ConsolePopup, "RemoveConsole1", QStringLiteral("Remove Console"));
  ConsolePopup->addSeparator();
  ShowControllerassignment1 =
      ConsMenuAction(ConsolePopup, "ShowControllerassignment1", QStringLiteral("Show Controller assignment"));
  ShowControllerassignment1->setCheckable(true);

  PopupMenuHWParts = new QMenu(this);
  PopupMenuHWParts->setObjectName(QStringLiteral("PopupMenuHWParts"));
  optShowAll = ConsMenuAction(PopupMenuHWParts, "optShowAll", QStringLiteral("Show all"));
  optFilterCompat =
      ConsMenuAction(PopupMenuHWParts, "optFilterCompat", QStringLiteral("Show only connectable to context"));
  PopupMenuHWParts->addSeparator();
  QMenu* checks = PopupMenuHWParts->addMenu(QStringLiteral("Description ..."));
  checks->menuAction()->setObjectName(QStringLiteral("optChecks"));
  optShowDescr = ConsMenuAction(checks, "optShowDescr", QStringLiteral("Show descriptions"));
  // A scroll area reports the position in coordinates of its viewport, not of the whole widget.
  // Mapping it through the viewport keeps the menu under the mouse when the tree has a header.
  connect(VST_HWPARTS, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenuHWParts->popup(VST_HWPARTS->viewport()->mapToGlobal(at)); });
}

void TConsoleNetFrm::BuildControllers() {
  // The adapters come first, because the init record of the unit controller takes plain pointers
  // to them. They are members so that they live as long as the controller.
  painterSetup_ = std::make_unique<TConsoleNetFrmPainterSetup>(painter_);
  typeBox_ = std::make_unique<TConsUnitComboBox>(cbConsoleType);
  sizeBox_ = std::make_unique<TConsUnitComboBox>(cbConsoleSize);
  // The executors are made when the console unit controller's work asks for one; no thread
  // runs for a frame that is only shown.
  asynch_ = std::make_unique<TQRBAsynchServiceBase>();

  // Encoders have no widget of their own here and get no init record; they take their objects from
  // the unit controller once it is set as their master.
  encoders_ = std::make_unique<Qrbobjedit::TEditControllerEncoders>(nullptr, nullptr);
  encoders_->Initialize();

  Qrbobjedit::TQRBEditCtrlBaseInit consolesInit;
  consolesInit.control = static_cast<QWidget*>(ConsViewTC);
  consoles_ = std::make_unique<Qrbobjedit::TEditControllerConsoles>(nullptr, &consolesInit);
  consoles_->Initialize();

  // The visualizer class has to be registered before a controller is created on the painter.
  // HasViewOfContext later expects the unit controller's visualizer to be of this class.
  Unitpainter_ns::RegisterUnitPainterVisualizer();
  Qrbobjedit::TQRBEditCtrlInitConsUnit unitInit(static_cast<QWidget*>(painter_), painterSetup_.get(),
                                                asynch_.get(), kConsSelectableTypes, 0, typeBox_.get(),
                                                sizeBox_.get());
  unit_ = std::make_unique<Qrbobjedit::TEditControllerConsoleUnit>(nullptr, &unitInit);
  unit_->Initialize();
  // The init record is local, so the two formatter numbers it carries back are copied.
  // ShowControllerAssignmentChanged uses them to mark the two groups of modules.
  formatter1_ = unitInit.invalidFormatter;
  formatter2_ = unitInit.secondFormatter;

  Qrbobjedit::TCtrlHWPartsTreeInit treeInit(static_cast<QWidget*>(VST_HWPARTS), L"UnitTreeRoot");
  tree_ = std::make_unique<Qrbobjedit::TCtrlHWPartsTree>(nullptr, &treeInit);
  // Both casts may fail, and then the tree simply runs without pictures. The lambda keeps a plain
  // pointer to the thumbnails obtained from the tree controller.
  auto* thumbnails = dynamic_cast<Qrbobjedit::THWPartThumbnails*>(tree_->GetThumbnails());
  if (auto* visualizer = dynamic_cast<Qrbobjedit::TVSTVisualizer*>(tree_->GetVisualizer()); visualizer && thumbnails)
    visualizer->SetImageList([thumbnails](std::int32_t index) { return thumbnails->GetIcon(index); });
  tree_->Initialize();
  const Qrbobjedit::TVSTVisualizer::TColumnDescriptor partsColumn[] = {
      {L"Available parts for mounting (Use Drag&Drop)", 280}};
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(VST_HWPARTS, partsColumn, 1);

  keys_ = std::make_unique<Qrbobjedit::TEditControllerKeys>(nullptr, nullptr);
  keys_->Initialize();

  // The parts tree's root: the application's hardware database.
  link_ = std::make_unique<Qrbobjedit::THWInfoDBLinkBO>(nullptr, Mpd_ns::GetModelHWInfoDB());

  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  // Without an application object the provider is null. The container is made for the console unit
  // control type and is later given the key or the encoder controller as data source.
  editors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
      Qrbobjedit::kCtrlTypeConsoleUnit, PanelOptions, nullptr, app ? app->GetEditorContainerProvider() : nullptr);
  if (QScrollArea* host = editors_->GetHostFrame()) PanelOptions->layout()->addWidget(reinterpret_cast<QWidget*>(host));

  // The module options and the display frame are both children of the options panel and start
  // hidden; DoSelect shows them by the kind of the selected element.
  panelOptions_ = CreateFrame<TPanelOptionsFrmNet>(PanelOptions);
  PanelOptions->layout()->addWidget(panelOptions_);
  panelOptions_->setVisible(false);
  panelOptions_->SetController(unit_.get());

  displayFrm_ = CreateFrame<TDisplayFrm>(PanelOptions);
  PanelOptions->layout()->addWidget(displayFrm_);
  displayFrm_->setVisible(false);
}

void TConsoleNetFrm::BindControllers() {
  consoles_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ConsoleListSelectionChanged(); };
  consoles_->OnRemoveObjects = [this](const Bo_ns::TObjectsList& objects) {
    if (objects.Count() == 1) HideModuleOptions();
  };
  consoles_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                          std::uint32_t actionID, std::uint32_t state,
                                          Qrbobjedit::TQRBEditCtrlDragObject*) {
    // Action 1 is the one bound to "Add Console" below. Once it is done, the drawing is fitted so
    // that the whole console is in view.
    if (state == Qrbobjedit::eatActionDone && actionID == 1) FitAndCenter();
  };
  // The returned value says whether the action may go on. The handler may also change the
  // parameters, which is how a new console label gets into the renaming.
  consoles_->FOnBeginElementAction = [this](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t actionID,
                                            Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    return ConsolesQueryAction(actionID, parameters);
  };
  unit_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ConsoleUnitSelectionChanged(); };
  unit_->OnHighlightListsChanged = [this](Qrbobjedit::TEditControllerConsoleUnit*) {
    ShowControllerAssignmentChanged();
  };
  unit_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                      std::uint32_t actionID, std::uint32_t state,
                                      Qrbobjedit::TQRBEditCtrlDragObject*) {
    if (state == Qrbobjedit::eatActionDone && (actionID == 151 || actionID == 152)) FitAndCenter();
  };
  unit_->FOnBeginElementAction = [this](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t actionID,
                                        Qrbobjedit::TQRBEditCtrlDragObject*) {
    return ConsoleUnitQueryAction(actionID);
  };
  keys_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                      std::uint32_t actionID, std::uint32_t state,
                                      Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    KeysActionState(actionID, state, parameters);
  };
  tree_->OnEditModeChanged = [this](Qrbobjedit::TQRBEditControllerBase*) { PartsTreeEditModeChanged(); };
  tree_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                               Bo_ns::IBlockObject*& out) {
    // The database is fetched anew at each request, so the tree does not keep working on one that
    // has been replaced. Without a database the answer is false.
    link_->SetHWInfoDB(Mpd_ns::GetModelHWInfoDB());
    out = link_.get();
    return link_->GetHWInfoDB() != nullptr;
  };

  // A menu item and a button bound to the same ID share one action of the binder and so are
  // enabled together. The ID is that of the controller's action, for example 7 for removing, which
  // means a console here and a module in the unit binder.
  consolesBinder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(consoles_.get(), this);
  consolesBinder_->BindActionToMenuItem(1, AddConsole1);
  consolesBinder_->BindActionToButton(1, BtnAddConsole);
  consolesBinder_->BindActionToMenuItem(8, Rename1);
  consolesBinder_->BindActionToMenuItem(7, RemoveConsole1);
  consolesBinder_->BindActionToButton(7, BtnRemoveConsole);
  unitBinder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(unit_.get(), this);
  unitBinder_->BindActionToMenuItem(150, ShowControllerassignment1);
  unitBinder_->BindActionToButton(150, ToolButton6);
  unitBinder_->BindActionToMenuItem(7, Delete2);
  unitBinder_->BindActionToButton(120, ToolButton3);
  treeBinder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(tree_.get(), this);
  treeBinder_->BindActionToMenuItem(100, optShowAll);
  treeBinder_->BindActionToMenuItem(101, optFilterCompat);
  treeBinder_->BindActionToMenuItem(102, optShowDescr);
  // The items must be checkable before their state is set, because Qt ignores setChecked on an
  // action that is not.
  optFilterCompat->setCheckable(true);
  optFilterCompat->setChecked(tree_->GetShowCompatibleOnly());
  optShowDescr->setCheckable(true);
  optShowDescr->setChecked(tree_->GetShowDescriptions());
  // The texts of the form stay on the buttons and items; the controllers' updates change only
  // their states.
  ConsFixedCaption(*unitBinder_, 150, ToolButton6, QStringLiteral("Show Controller Assignment"));
  ConsFixedCaption(*consolesBinder_, 1, BtnAddConsole, QStringLiteral("Add"));
  ConsFixedCaption(*consolesBinder_, 7, BtnRemoveConsole, QStringLiteral("Remove"));
  ConsFixedCaption(*unitBinder_, 7, Delete2, QStringLiteral("Delete Module(s)"));
  ConsFixedCaption(*consolesBinder_, 1, AddConsole1, QStringLiteral("Add Console"));
  ConsFixedCaption(*consolesBinder_, 8, Rename1, QStringLiteral("Rename Console ..."));
  ConsFixedCaption(*consolesBinder_, 7, RemoveConsole1, QStringLiteral("Remove Console"));
  ConsFixedCaption(*unitBinder_, 150, ShowControllerassignment1, QStringLiteral("Show Controller assignment"));

  // The links between the controllers.
  encoders_->SetContextMaster(unit_.get());
  keys_->SetContextMaster(unit_.get());
  if (displayFrm_ && displayFrm_->DisplayController()) displayFrm_->DisplayController()->SetContextMaster(unit_.get());
  unit_->SetContextMaster(consoles_.get());
  // The unit controller is linked to its two followers with one mask, while the tree follows the
  // unit with another. SetRightTab later renews the tree's link with the same mask, so both places
  // have to use the constant.
  unit_->UpdateMasterLink(keys_.get(), true, kConsLinkMask, Qrbobjedit::TECActionIDs{});
  unit_->UpdateMasterLink(encoders_.get(), true, kConsLinkMask, Qrbobjedit::TECActionIDs{});
  tree_->UpdateMasterLink(unit_.get(), true, kConsTreeLinkMask, Qrbobjedit::TECActionIDs{});
  unit_->SetPartsBrowser(tree_.get());

  // The filter catches the Delete key before the painter sees it.
  painter_->installEventFilter(this);
}

void TConsoleNetFrm::SetupPainter() {
  PanelConsoleLayout->layout()->addWidget(painter_);
  painter_->SetBackgroundColor(kConsPainterBackground);
  // This has to come before the active modes are set: the setup adds the centring bit only when
  // the centre view is already on.
  painter_->SetCenterViewOn(true);
  painter_->SetZoom(kConsPainterZoom);
  painter_->SetScreenScale(kConsPainterScreenScale);
  painter_->setVisible(true);
  painter_->SetSelectableTypes(kConsSelectableTypes);
  painter_->SetEnabledPainterModes(kConsEnabledModes);
  painterSetup_->SetActiveModes(kConsActiveModes);
  painter_->SetCmdFlagBrushColor(Qrbobjedit::kConsUnitPaintCmdFlag, Qrbobjedit::kConsUnitFlagBrush);
  painter_->SetCmdFlagPenColor(Qrbobjedit::kConsUnitPaintCmdFlag, Qrbobjedit::kConsUnitFlagPen);
  painter_->SetFitToView(true);
  // A click on empty ground leaves the right side as it is. A click that hits something brings the
  // properties forward, even when the parts tree was open.
  painter_->OnClick = [this](Unitpainter_ns::TQRBUnitPainter*) {
    if (painter_->GetSelectedCmdsCount() > 0) SetRightTab(0);
  };
  painter_->OnDblClick = [this](Unitpainter_ns::TQRBUnitPainter*) { PainterDblClick(); };
  painter_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(painter_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowConsoleMenu(painter_->mapToGlobal(at), true); });
}

// ---- the frame cycle

Mpd_ns::IConsoleNet* TConsoleNetFrm::GetConsole() const { return unit_ ? unit_->GetConsole() : nullptr; }

// The device is reached through the console, so a device that is not null implies that GetConsole
// is not null either. UpdateCaption relies on this.
Mpd_ns::IBaseDevice* TConsoleNetFrm::GetDevice() const {
  Mpd_ns::IConsoleNet* console = GetConsole();
  return console && console->AsMPO() ? console->AsMPO()->GetDevice() : nullptr;
}

// False when there is no visualizer or one of another class, and then the callers fit the view. A
// zoom and position already stored for the context are thus kept when the frame is entered again.
bool TConsoleNetFrm::HasViewOfContext() {
  auto* visualizer = unit_ ? dynamic_cast<Unitpainter_ns::TUPVisualizer*>(unit_->GetVisualizer()) : nullptr;
  return visualizer && visualizer->HasViewSetup();
}

void TConsoleNetFrm::FitAndCenter() { painter_->FitAndCenterView(); }

void TConsoleNetFrm::InitFrame() {
  if (displayFrm_ && displayFrm_->parentWidget() != PanelOptions) displayFrm_->setParent(PanelOptions);
  const std::int32_t tab = ConsoleModTabs->currentIndex();
  // The value -2 matches no tab, so SetRightTab cannot leave early and does switch the
  // controllers' edit modes on, even if the same tab was already noted.
  rightTab_ = -2;
  SetRightTab(tab);
  AttachPainter();
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::TMP5App* mp5 = app ? app->AsMP5App() : nullptr;
  Bo_ns::IBlockObject* current = mp5 ? mp5->GetCurrentObject(0) : nullptr;
  auto* named = current ? dynamic_cast<Bo_ns::IQRBEditObject*>(current) : nullptr;
  const std::wstring currentText = named ? named->GetName() : std::wstring(L"<NO Object>");
  Qrbinfo_ns::InfoFormatter().PrintMessage(kConsInitLog, L"TConsoleNetFrm::InitFrame: %s", currentText.c_str());
  if (displayFrm_) displayFrm_->EnableFrame();
  if (panelOptions_) panelOptions_->EnableFrame();
  // Only a console without a stored view is fitted; otherwise the user's zoom would be lost at
  // every return to the frame.
  if (!HasViewOfContext()) FitAndCenter();
  // This must come before the last call, since DoSelect hides the module options while exiting_ is
  // set. Selection events caused by the steps above are still ignored if the frame was left
  // before.
  exiting_ = false;
  if (painter_->GetSelectedCmdsCount() > 0) SetRightTab(0);
  // ExitFrame dropped the selected module and the editor's data source. Both are set up again from
  // what the unit controller has selected now.
  CONC_OnSelectChanged(unit_->GetSelectedList());
}

void TConsoleNetFrm::ExitFrame() {
  exiting_ = true;
  HideModuleOptions();
  // This turns the unit and tree controllers off but leaves the tab bar on its tab, from which
  // InitFrame takes the page to restore.
  SetRightTab(-1);
  if (editors_) editors_->SetDataSource(nullptr);
  zoomFlag_ = false;
  // With no module remembered, the first double click on a module after the return zooms in.
  lastZoomed_ = -1;
  if (displayFrm_) displayFrm_->DisableFrame();
  if (panelOptions_) panelOptions_->DisableFrame();
}

void TConsoleNetFrm::SetFrameParam(std::int32_t value) { TBaseFrame::SetFrameParam(value); }

void TConsoleNetFrm::SelectObject(Bo_ns::IBlockObject* object) {
  Mpd_ns::IConsoleNet* console = ConsoleOfShown(object);
  Mpd_ns::IVirtualMixer* mixer =
      console && console->AsVirtualMixerChild() ? console->AsVirtualMixerChild()->GetVirtualMixer() : nullptr;
  Mpd_ns::IMPRedirector* redirector = mixer ? mixer->GetConsoleNets() : nullptr;
  // Nothing is changed when the object leads to no console, or the console to no mixer; the frame
  // keeps showing what it had.
  if (!redirector) return;
  redirector_ = redirector;
  Mpd_ns::IMPProject* project = console->AsMPO()->GetProject();
  Bo_ns::IUndoManager* undo = project ? project->GetUndoManager() : nullptr;
  consoles_->SetEditMode(Qrbobjedit::cmEdit);
  // The console, unit, key and encoder controllers all get the undo manager of the console's
  // project, so their changes land in one undo history. It is null when there is no project.
  consoles_->SetUndoManager(undo);
  consoles_->SetContext(redirector->AsBO(), true, nullptr);
  unit_->SetUndoManager(undo);
  keys_->SetUndoManager(undo);
  encoders_->SetUndoManager(undo);
  // The console list works with elements of its own, so the one that stands for the console is
  // looked up first. If it is not found, the selection stays as it is.
  if (Bo_ns::IQRBEditObject* element = consoles_->FindListObject(console->AsMPO()->AsBO(), nullptr, nullptr)) {
    consoles_->ClearSelection(false);
    consoles_->Select(element, true);
  }
  // The handler is called directly, so the unit controller, the right tab and the caption are
  // brought up to date without relying on an event from Select.
  ConsoleListSelectionChanged();
  // A unit shown selects itself in the drawing.
  Mpd_ns::IIOUnit* module = dynamic_cast<Mpd_ns::IIOUnit*>(object);
  // The console's own desk unit is the drawing's context, not a module in it, and is therefore not
  // searched for.
  if (module && module != console->GetConsoleUnit()) SelectItem(ConsUnitNumber(module), 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT);
}

bool TConsoleNetFrm::SelectItem(std::uint16_t unit, std::uint16_t index, std::uint16_t type) {
  // The tree is searched level by level: child lists are appended to the vector while the loop
  // runs over it, which is why it uses an index and not an iterator. The limit of 4096 lists ends
  // the search even if the lists should form a circle.
  std::vector<Bo_ns::TObjectsList*> lists{unit_->GetRootList()};
  for (std::size_t at = 0; at < lists.size() && at < 4096; ++at) {
    Bo_ns::TObjectsList* list = lists[at];
    for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
      Bo_ns::IQRBEditObject* element = list->GetItem(i).TryGetEditObject();
      Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(element);
      // A module's entry names the port it is mounted with: a unit is found by its number.
      const bool unitEntry = type == Mpd_ns::UNIT_ITEM_UNIT_OR_PORT && index == 0;
      if (ident && ident->GetUnit() == unit && ident->GetType() == type && (unitEntry || ident->GetPort() == index)) {
        // The element found replaces the former selection. When nothing matches, the selection is
        // untouched and the result is false.
        unit_->ClearSelection(false);
        return unit_->Select(element, true);
      }
      if (Bo_ns::TObjectsList* below = element ? unit_->GetChildList(element, nullptr) : nullptr) lists.push_back(below);
    }
  }
  return false;
}

void TConsoleNetFrm::ConsoleListSelectionChanged() {
  Mpd_ns::IConsoleNet* console = Qrbobjedit::ConsoleOfElement(consoles_->GetFirstSelected());
  if (console) {
    Mpd_ns::IIOUnit* desk = console->GetConsoleUnit();
    // The context is set only when another desk is chosen. Choosing the same console again leaves
    // the unit controller as it is.
    if (desk && unit_->GetIOUnit() != desk) {
      unit_->SetEditMode(Qrbobjedit::cmEdit);
      unit_->SetContext(desk->AsMPO()->AsBO(), true, nullptr);
    }
    AttachPainter();
  }
  // An empty console opens with the parts tree, from which modules can be dragged in; one that has
  // at least one module opens with the properties.
  SetRightTab(unit_->GetMountedModuleCount() == 0 ? 1 : 0);
  if (!HasViewOfContext()) FitAndCenter();
  UpdateCaption();
}

void TConsoleNetFrm::AttachPainter() {
  // An unset or switched-off unit controller has nothing to attach. InitFrame and
  // ConsoleListSelectionChanged both call this, so a later call makes up for it.
  if (!unit_->GetIOUnit() || unit_->GetEditMode() == Qrbobjedit::cmOff) return;
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = unit_->GetConsoleEditController();
  if (!edit) return;
  edit->SetItemStatusMask(1);
  if (painter_->GetEditController() == edit) return;
  // Tells a renewed connection from the first one. On the first attachment painted_ is still false
  // and no redraw is forced; if the painter has lost its controller since then, the view is
  // rebuilt below.
  const bool renewed = painter_->GetEditController() == nullptr && painted_;
  // The shut-down edit controller cleared the painter, its hardware database with it.
  if (!painter_->GetDataBase()) painter_->SetDataBase(Mpd_ns::GetModelHWInfoDB());
  painter_->SetEditController(edit);
  painted_ = true;
  // The view drawn in between had no database to draw the console's parts from.
  if (renewed) {
    unit_->UpdateObjectsList();
    // The clearing also forgot zoom and position: the whole console is shown again.
    FitAndCenter();
  }
}

void TConsoleNetFrm::UpdateCaption() {
  Mpd_ns::IConsoleNet* console = GetConsole();
  Mpd_ns::IBaseDevice* device = GetDevice();
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  if (!deviceObject) {
    SetFrameCaption(std::wstring());
    return;
  }
  // The device's type name and number, its label quoted, then the console.
  const std::wstring name = console->AsMPO()->AsEO()->GetName();
  Bo_ns::TBBaseStringIntf* label = deviceObject->GetLabel();
  // The display number is preferred and the block ID serves when the object is of another class. A
  // device without a label gets empty quotes.
  auto* numbered = dynamic_cast<Mpd_ns::TMPObject*>(deviceObject);
  const std::uint32_t number = numbered ? numbered->GetDisplayNumber() : deviceObject->AsBO()->GetID();
  // With the type name "Core", number 3, label "Live" and a console named "Main" the caption
  // reads: Core 3 "Live", Main Console Configuration.
  SetFrameCaption(deviceObject->GetTypeName() + L" " + std::to_wstring(number) + L" \"" +
                  (label ? label->GetText() : std::wstring()) + L"\", " + name + L" Console Configuration");
}

void TConsoleNetFrm::SetRightTab(std::int32_t index) {
  // A repeated call for the same tab does nothing. This also stops calls that come back through
  // selection changes made by the steps below.
  if (index == rightTab_) return;
  rightTab_ = index;
  // The unit controller works on every tab and is off only for -1. The tree controller works on
  // tab 1 alone.
  unit_->SetEditMode(index == -1 ? Qrbobjedit::cmOff : Qrbobjedit::cmEdit);
  tree_->SetEditMode(index == 1 ? Qrbobjedit::cmEdit : Qrbobjedit::cmOff);
  // The context is given after the tree controller has been switched to editing and before its
  // link to the unit controller is renewed.
  if (index == 1) tree_->SetContext(link_.get(), true, nullptr);
  tree_->UpdateMasterLink(unit_.get(), tree_->GetEditMode() == Qrbobjedit::cmEdit, kConsTreeLinkMask,
                          Qrbobjedit::TECActionIDs{});
  unit_->SetPainterEditMode(false);
  const QSignalBlocker block(ConsoleModTabs);
  // For -1 the bar keeps its current tab. The blocker keeps the bar silent, because the change
  // does not come from the user.
  ConsoleModTabs->setCurrentIndex(index < 0 ? ConsoleModTabs->currentIndex() : index);
  PartsTreeEditModeChanged();
}

void TConsoleNetFrm::ConsoleModTabsChange(std::int32_t index) {
  // An index outside 0 to 2 is turned into -1, the state in which the unit and tree controllers
  // are off.
  SetRightTab(index >= 0 && index <= 2 ? index : -1);
}

void TConsoleNetFrm::PartsTreeEditModeChanged() {
  const bool treeOn = tree_ && tree_->GetEditMode() == Qrbobjedit::cmEdit;
  PanelConsoleCfg->setVisible(treeOn);
  PanelConsoleCfgTop->setVisible(treeOn);
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  // The link is offered while at least one of the four lowest bits of the filter is clear: 7 & 15
  // is 7 and shows it, 15 & 15 is 15 and hides it. Without an application the filter counts as 1,
  // so the link is shown.
  const std::int32_t filter =
      app ? app->GetConfig().GetPropertyManager()->GetPropertyInt32(L"ItemFilter") : 1;
  LblOptionDialog->setVisible(treeOn && (filter & 0xF) != 0xF);
  PanelOptions->setVisible(!treeOn);
  VST_HWPARTS->setVisible(treeOn);
}

// ---- selection

void TConsoleNetFrm::ConsoleUnitSelectionChanged() {
  if (!exiting_) CONC_OnSelectChanged(unit_->GetSelectedList());
}

void TConsoleNetFrm::CONC_OnSelectChanged(const Bo_ns::TObjectsList& selected) {
  Qrbinfo_ns::TQRBFI trace(L"TConsoleNetFrm::CONC_OnSelectChanged");
  // The old state is cleared first, so an empty selection ends with no module, no flags and kind
  // 0.
  selectedKind_ = 0;
  selectedModule_ = nullptr;
  Mpd_ns::TBUnitItemIdent* item = nullptr;
  if (selected.Count() > 0) {
    // The first selected element alone decides on the kind; DoSelect then checks whether the
    // others are of the same kind.
    item = Qrbobjedit::UnitItemIdentOf(selected.GetItemConst(0).TryGetEditObject());
    selectedModule_ = unit_->GetCurrentIOUnit();
  }
  // The flags steer the menu in ActionListUpdate: 1 for assigning hardware, 2 for printing the
  // module and 4 for printing key labels. A module that needs an assignment and has 2 strips with
  // 8 meta keys gets 1 | 2 | 4 = 7. With no strips the product is 0 and bit 4 stays clear.
  moduleFlags_ = 0;
  if (selectedModule_) {
    if (selectedModule_->AsMPO()->GetConst(L"RESOURCE.ASSIGN_MOD_REQUIRED") != 0) moduleFlags_ |= 1;
    moduleFlags_ |= 2;
    Hwinfo_ns::IHWPartInfo* part = selectedModule_->GetPartInfo();
    if (part && part->GetStripCount() * part->GetMetaKeyCount() != 0) moduleFlags_ |= 4;
  }
  DoSelect(item ? item->GetType() : 0, item);
}

void TConsoleNetFrm::HideModuleOptions() {
  // The module pointer is dropped here and in the options panel, not just hidden, so neither goes
  // on using a unit that may be deleted next.
  selectedModule_ = nullptr;
  if (panelOptions_) {
    panelOptions_->SetUnit(nullptr);
    panelOptions_->setVisible(false);
  }
  if (displayFrm_) displayFrm_->setVisible(false);
}

void TConsoleNetFrm::DoSelect(std::uint16_t kind, Mpd_ns::TBUnitItemIdent* item) {
  Qrbinfo_ns::TQRBFI trace(L"TConsoleNetFrm::DoSelect");
  (void)item;
  if (exiting_) {
    HideModuleOptions();
    return;
  }
  selectedKind_ = kind;
  // None or one selected element is unambiguous without looking at kinds.
  bool unambiguous = unit_->GetSelectedCount() < 2;
  if (!unambiguous) {
    // A set keeps each kind once. Three keys give {2}, size 1, and are edited together; a key and
    // an encoder give {2, 8}, and the user is asked to select elements of one kind.
    std::set<std::uint16_t> kinds;
    const Bo_ns::TObjectsList& list = unit_->GetSelectedList();
    for (std::uint32_t i = 0; i < list.Count(); ++i)
      if (Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(list.GetItemConst(i).TryGetEditObject()))
        kinds.insert(ident->GetType());
    unambiguous = kinds.size() == 1;
  }
  Qrbobjedit::TQRBEditControllerBase* source = nullptr;
  PanelOptionsCaption->clear();
  // The module has to belong to the console shown. A module of another console, or none at all,
  // clears the options.
  if (selectedModule_ && selectedModule_->GetConsoleNet() == GetConsole()) {
    if (unambiguous) {
      // Kind 1 is the module as a whole and goes to the options panel, 2 are keys and 8 encoders,
      // which get their controller as the editors' data source. Kind 4 has no source; it shows the
      // display frame further down.
      if (kind == 1) {
        if (panelOptions_) {
          panelOptions_->SetDevice(GetDevice());
          panelOptions_->SetUnit(selectedModule_);
        }
        SetRightTab(0);
      } else if (kind == 2) source = keys_.get();
      else if (kind == 8) source = encoders_.get();
    } else {
      PanelOptionsCaption->setText(QStringLiteral("Please select one ore more unique elements!"));
      // Setting the kind to 0 while a module is still selected hides both the display frame and
      // the module options below, so only the hint remains.
      selectedKind_ = kind = 0;
    }
  } else {
    HideModuleOptions();
  }
  editors_->SetDataSource(source);
  if (source) SetRightTab(0);
  editors_->SetActive(source != nullptr);
  if (QScrollArea* host = editors_->GetHostFrame())
    reinterpret_cast<QWidget*>(host)->setVisible(editors_->IsActive());
  PanelOptionsCaption->setVisible(!PanelOptionsCaption->text().isEmpty());
  if (displayFrm_) displayFrm_->setVisible(kind == 4);
  if (panelOptions_) {
    if (kind == 0 && !selectedModule_) panelOptions_->SetUnit(nullptr);
    // The panel shows for a module selected as a whole and, without a unit, when nothing is
    // selected. For keys, encoders and displays it makes room for their editor.
    panelOptions_->setVisible((kind == 1 && selectedModule_) || (kind == 0 && !selectedModule_));
  }
}

void TConsoleNetFrm::KeysActionState(std::uint32_t, std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  if (state != Qrbobjedit::eatActionDone || !parameters) return;
  // After a finished key action, the keys it worked on are selected in the drawing. Objects that
  // are not keys, or whose carrier leads to no unit, are passed over.
  Bo_ns::TObjectsList* objects = &parameters->SrcObjects();
  Mpd_ns::IBaseDevice* device = GetDevice();
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = unit_->GetConsoleEditController();
  if (!device || !edit) return;
  // The lock keeps the interface from following each single step; it is released once all keys
  // have been handled. No return may be placed between the two calls.
  unit_->LockGUI();
  unit_->ClearSelection(false);
  bool any = false;
  for (std::uint32_t i = 0; i < objects->Count(); ++i) {
    auto* key = dynamic_cast<Mpd_ns::IKey*>(objects->GetItemConst(i).TryGetEditObject());
    if (!key) continue;
    Mpd_ns::IKeyCarrier* carrier = key->GetCarrier();
    auto* impl = carrier ? dynamic_cast<Mpd_ns::IKeyCarrierImpl*>(carrier) : nullptr;
    Mpd_ns::IIOUnit* unit = impl ? impl->GetIOUnit() : carrier ? dynamic_cast<Mpd_ns::IIOUnit*>(carrier) : nullptr;
    if (!unit) continue;
    const std::int32_t index = carrier->GetIndexOfKey(key);
    // The last argument is true for the first key that is really set and false for the following
    // ones, so skipped objects do not use it up. A key that its carrier does not know counts as
    // index 0.
    edit->SetSelectedIdent(Mpd_ns::TBUnitItemIdent(ConsUnitNumber(unit),
                                                   static_cast<std::uint16_t>(index >= 0 ? index : 0),
                                                   2, nullptr, ConsDeviceNumber(device)),
                           !any);
    any = true;
  }
  unit_->UnlockGUI();
  if (any) SetRightTab(0);
}

// ---- questions before actions

bool TConsoleNetFrm::ConsolesQueryAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  if (actionID == 8 && parameters) {
    // The current label is the preset of the input box, and the text entered is written back into
    // the same parameter for the action to read. Cancelling returns false and leaves the parameter
    // as it was.
    std::wstring text = parameters->GetParamStr(L"LabelText");
    if (!MainFormDialogs().ExecuteInput(this, L"Rename Console", L"New Label:", text)) return false;
    parameters->SetParam(L"LabelText", text);
    return true;
  }
  // The answer 6 is the Yes button of the message box; any other answer stops the removal.
  if (actionID == 7) return Qrbinfo_ns::InfoFormatter().ShowMessageID(kConsDeleteConsolesMsg, L"YN") == 6;
  return true;
}

bool TConsoleNetFrm::ConsoleUnitQueryAction(std::uint32_t actionID) {
  // The question is put only for a delete by keyboard, where a key is easily hit by mistake.
  // Deleting a module through the menu goes ahead without it.
  if (actionID != 7 || !deleteKeyDown_) return true;
  return Qrbinfo_ns::InfoFormatter().ShowMessageID(kConsQuestionLevel, L"YN",
                                                   L"Do you want to delete current selected module?") == 6;
}

bool TConsoleNetFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == painter_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // The delete through the keyboard: the question comes first.
    deleteKeyDown_ = true;
    // ExecuteAction asks ConsoleUnitQueryAction on its way, so the flag is set just around this
    // call. Left set, it would bring up the question for the menu command too.
    if (unit_->IsActionEnabled(7)) unit_->ExecuteAction(7, nullptr);
    deleteKeyDown_ = false;
    // The key counts as handled even when the action was disabled, so the painter does not react
    // to it as well.
    return true;
  }
  return TBaseFrame::eventFilter(watched, event);
}

void TConsoleNetFrm::ShowControllerAssignmentChanged() {
  if (unit_->GetEditMode() != Qrbobjedit::cmEdit) return;
  // When the assignment display is off, the marks of an earlier call are taken away.
  if (!unit_->GetShowControllerAssignment()) {
    painter_->ResetPCmdFmtrSelectors();
    return;
  }
  std::vector<Unitpainter_ns::TUPFormatterIS> selectors;
  Mpd_ns::IBaseDevice* device = GetDevice();
  // The list values are unit numbers. Each becomes a selector with the device, the unit and port
  // 0, paired with the formatter that marks its group. With no module in either list an empty
  // vector is handed over.
  const auto add = [&](const Bo_ns::TObjectsList& list, std::int32_t formatter) {
    for (std::uint32_t i = 0; i < list.Count(); ++i) {
      Unitpainter_ns::TUPFormatterIS selector;
      selector.Ident = Mpd_ns::TUnitItemIdent(ConsDeviceNumber(device),
                                              static_cast<std::uint16_t>(list.GetItemConst(i).GetValue()), 0);
      selector.FormatterIndex = static_cast<std::int16_t>(formatter);
      selectors.push_back(selector);
    }
  };
  add(unit_->GetInvalidModules(), formatter1_);
  add(unit_->GetSecondModules(), formatter2_);
  painter_->SetPCmdFmtrSelectors(selectors);
}

// ---- the menus

void TConsoleNetFrm::ShowConsoleMenu(const QPoint& global, bool onPainter) {
  // The contents and states are brought up to date before the menu opens, since popup returns at
  // once and leaves no later moment for it.
  FaderPopupPopup(onPainter);
  ActionListUpdate();
  ConsolePopup->popup(global);
}

void TConsoleNetFrm::FaderPopupPopup(bool onPainter) {
  menuOnPainter_ = onPainter;
  // The fader items depend on the selected module and are made anew for each opening. The loop
  // runs over a copy of the action list, so removing items is allowed; deleting them keeps them
  // from piling up as children of the menu.
  for (QAction* item : ModuleMode->actions()) {
    ModuleMode->removeAction(item);
    delete item;
  }
  Mpd_ns::IIOUnit* module = selectedModule_;
  if (module) {
    Mpd_ns::IMPObject* object = module->AsMPO();
    Bo_ns::IQRBPropertyManager* properties = object->AsPM();
    const std::uint8_t pFader = properties ? properties->GetPropertyUInt8(L"PFader") : kConsNoFader;
    const auto addItem = [this](const QString& caption, const QString& name, std::uint32_t tag, bool checked,
                                bool enabled) {
      QAction* item = ModuleMode->addAction(caption);
      item->setObjectName(name);
      item->setCheckable(true);
      item->setChecked(checked);
      // The fader number travels in the item's data, from where OnSetFaderClick reads it.
      item->setData(static_cast<uint>(tag));
      item->setEnabled(enabled);
      connect(item, &QAction::triggered, this, [this, item] { OnSetFaderClick(item); });
      return item;
    };
    if (object->GetConst(L"RESOURCE.HASFADER") != 0) {
      // A module with a fader of its own gets just one checked item that cannot be chosen; it
      // reports the offset without offering another.
      addItem(QStringLiteral("(Auto)"), ConsFaderName(pFader), pFader, true, false);
    } else {
      Mpd_ns::IIOUnit* host = ConsModuleHost(module);
      // A module mounted nowhere can be set freely. On a host of the blocked type the items still
      // show the present choice but are disabled.
      const bool enabled = !host || host->GetTypeID() != kConsHostNoFader;
      addItem(QStringLiteral("(None)"), QStringLiteral("ControlMode"), kConsNoFader, pFader == kConsNoFader, enabled);
      if (object->GetConst(L"RESOURCE.DENY_AS_FADER") != 1) {
        QAction* separator = ModuleMode->addSeparator();
        separator->setObjectName(QStringLiteral("ControlModeSeparator"));
        Mpd_ns::IConsoleNet* console = GetConsole();
        Mpd_ns::IVirtualMixer* mixer = console && console->AsVirtualMixerChild()
                                           ? console->AsVirtualMixerChild()->GetVirtualMixer()
                                           : nullptr;
        Mpd_ns::IMPRedirector* faders = mixer ? mixer->GetFaders() : nullptr;
        // There is one item for each fader of the console's mixer, checked where its number equals
        // PFader. With PFader 3 the item of fader 3 is checked and "(None)" is not, because 3
        // differs from 255.
        for (std::int32_t i = 0; faders && i < faders->GetCount(); ++i) {
          auto* fader = dynamic_cast<Mpd_ns::IFader*>(faders->GetItem(i));
          if (!fader) continue;
          const std::uint32_t number = fader->AsMPO()->AsBO()->GetID();
          addItem(QString::fromStdWString(fader->AsMPO()->AsEO()->GetName()), ConsFaderName(number), number,
                  pFader == number, enabled);
        }
      }
    }
  }
  ModuleMode->menuAction()->setEnabled(module && !ModuleMode->actions().isEmpty());
  AddConsole1->setVisible(!onPainter);
  Rename1->setVisible(!onPainter);
  RemoveConsole1->setVisible(!onPainter);
}

void TConsoleNetFrm::OnSetFaderClick(QAction* item) {
  if (!selectedModule_ || !item) return;
  Mpd_ns::IIOUnit* module = selectedModule_;
  // The number is noted before the change, so that the module can be looked up again afterwards.
  const std::uint16_t number = ConsUnitNumber(module);
  const auto value = static_cast<std::uint8_t>(item->data().toUInt());
  unit_->SetProperty<std::uint8_t>(value, L"PFader", this, L"");
  // The change redraws the console and may drop the drawing's selection: the module is
  // selected again, as a module.
  if (unit_->GetCurrentIOUnit() != module) SelectItem(number, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT);
  CONC_OnSelectChanged(unit_->GetSelectedList());
  // Kind 1 is forced, because the first selected element may be a key of the module. The module
  // options are thus shown after the change.
  DoSelect(1, nullptr);
}

void TConsoleNetFrm::ActionListUpdate() {
  // A hidden frame is skipped. ShowConsoleMenu calls this right before the menu opens, so the
  // states are fresh when they are needed.
  if (!isVisible()) return;
  SetFaderActn->setEnabled(selectedModule_ != nullptr);
  AssignHWModule->setEnabled((moduleFlags_ & 1) != 0);
  CancelAssignHWModule->setEnabled((moduleFlags_ & 1) != 0);
  PrintSingleMod->setEnabled((moduleFlags_ & 2) != 0);
  PrintKeyLabels->setEnabled((moduleFlags_ & 4) != 0);
}

// ---- assignment and calibration

Mpd_ns::IIOUnit* TConsoleNetFrm::FindControllingUnit(std::uint32_t moduleNumber) {
  // Besides its result this method fills blinkSet_, which AssignHWModuleExecute passes to the
  // painter. It is emptied first, so a failed search leaves no ports of an earlier module.
  blinkSet_.clear();
  Mpd_ns::IBaseDevice* device = GetDevice();
  Mpd_ns::IIOUnit* context = unit_->GetIOUnit();
  if (!device) return nullptr;
  Bo_ns::TObjectsList cloud(nullptr, L"CONSFRM_CLOUD");
  device->GetResourceCloud(moduleNumber, &cloud, L"RESOURCE.ASSIGN_MOD_REQUIRED", false);
  Mpd_ns::IIOUnit* controlling = nullptr;
  for (std::uint32_t i = 0; i < cloud.Count(); ++i) {
    Mpd_ns::IIOUnit* unit = device->GetIOUnit(static_cast<std::uint32_t>(cloud.GetItemConst(i).GetValue()));
    if (!unit) continue;
    // The search goes on after a hit because the ports of all units are to be collected; if
    // several units provide the assignment, the last one counts.
    if (unit->AsMPO()->GetConst(L"RESOURCE.ASSIGN_MOD_PROVIDED") != 0) controlling = unit;
    // The port with which the unit is connected to the desk shown. Port 0 means that there is no
    // connection, and such a unit does not blink.
    const std::uint32_t port = context ? unit->GetPortOf(context) : 0;
    if (port != 0)
      blinkSet_.insert(Mpd_ns::TUnitItemIdent(ConsDeviceNumber(device), ConsUnitNumber(unit),
                                              static_cast<std::uint16_t>(port)));
  }
  return controlling;
}

bool TConsoleNetFrm::SendDeviceCommand(std::uint32_t message, std::uint16_t unitNumber) {
  Mpd_ns::IBaseDevice* device = GetDevice();
  Mpd_ns::IMPProject* project = device ? device->AsMPO()->GetProject() : nullptr;
  if (!project) return false;
  // A client set through SetDeviceClient comes before the application's. Without either, or
  // without a project, nothing is sent and the result is false.
  IQRBCommunicationClient* client = DeviceClientSlot();
  if (!client) {
    Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
    client = app ? app->AsMP5App()->GetCommClient() : nullptr;
  }
  if (!client) return false;
  const std::uint32_t pid = project->GetProjectIDNumber();
  const std::uint8_t did = ConsDeviceNumber(device);
  // An assignment has a command of its own. The two calibrations share the extended one, whose
  // last argument is true for the fader and false for the touch surface.
  if (message == kConsAssignModuleMsg) return client->SendDeviceCommand(pid, did, unitNumber);
  return client->SendDeviceCommandEx(pid, did, unitNumber, message == kConsCalibrateFaderMsg);
}

void TConsoleNetFrm::AssignHWModuleExecute() {
  if (unit_->GetEditMode() == Qrbobjedit::cmOff || !selectedModule_) return;
  Mpd_ns::IIOUnit* controlling = FindControllingUnit(ConsUnitNumber(selectedModule_));
  // Without a controlling unit there is no address for the command; the user gets a message and no
  // blinking is started.
  if (!controlling) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(kConsNoControllerMsg, L"O");
    return;
  }
  std::vector<Mpd_ns::TUnitItemIdent> idents(blinkSet_.begin(), blinkSet_.end());
  // The blinking starts before the command is sent and does not depend on its result. It ends with
  // CancelAssignHWModuleExecute or when HandleDeviceMessage receives unit number 0.
  painter_->SetBlinkIdents(idents);
  SendDeviceCommand(kConsAssignModuleMsg, ConsUnitNumber(controlling));
}

void TConsoleNetFrm::CancelAssignHWModuleExecute() {
  if (selectedModule_ && FindControllingUnit(ConsUnitNumber(selectedModule_)))
    SendDeviceCommand(kConsAssignModuleMsg, 0);
  // Done in any case, even if no module is selected or no command could be sent, so the user can
  // always stop the blinking.
  painter_->ResetBlink();
}

void TConsoleNetFrm::CalibrateActnExecute() {
  if (!selectedModule_) return;
  // The command is addressed to the unit that controls the module and not to the module itself.
  // Without such a unit nothing happens.
  if (Mpd_ns::IIOUnit* controlling = FindControllingUnit(ConsUnitNumber(selectedModule_)))
    SendDeviceCommand(kConsCalibrateTouchMsg, ConsUnitNumber(controlling));
}

void TConsoleNetFrm::CalibrateFaderActnExecute() {
  if (!selectedModule_) return;
  if (Mpd_ns::IIOUnit* controlling = FindControllingUnit(ConsUnitNumber(selectedModule_)))
    SendDeviceCommand(kConsCalibrateFaderMsg, ConsUnitNumber(controlling));
}

void TConsoleNetFrm::HandleDeviceMessage(const std::vector<std::uint8_t>& message) {
  // The length test covers all reads below: 4 bytes for the message, 4 for the project, 1 for the
  // device and 2 for the unit make 11. Shorter or other messages are ignored.
  if (message.size() < 11 || ConsBigEndian(message, 0, 4) != kConsAssignModuleMsg) return;
  Mpd_ns::IBaseDevice* device = GetDevice();
  Mpd_ns::IMPProject* project = device ? device->AsMPO()->GetProject() : nullptr;
  if (!project) return;
  const std::uint32_t pid = ConsBigEndian(message, 4, 4);
  const std::uint32_t did = message[8];
  const std::uint32_t unitNumber = ConsBigEndian(message, 9, 2);
  // Project and device must match the console shown, since messages may concern other devices.
  // Unit number 0 reports that no assignment is pending any more, so the blinking stops.
  if (pid == project->GetProjectIDNumber() && did == ConsDeviceNumber(device) && unitNumber == 0)
    painter_->ResetBlink();
}

// ---- view

void TConsoleNetFrm::PainterDblClick() {
  std::vector<Unitpainter_ns::TPaintCmd*> items;
  std::int32_t module = -1;
  bool moduleItem = false;
  const Bo_ns::TObjectsList& list = unit_->GetSelectedList();
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(list.GetItemConst(i).TryGetEditObject());
    if (!ident) continue;
    // The unit number is taken from the first element that has an ident; the loop then goes on
    // until it meets an element that stands for a whole module.
    if (module < 0) module = ident->GetUnit();
    if (ident->GetType() == Mpd_ns::UNIT_ITEM_UNIT_OR_PORT) {
      moduleItem = true;
      break;
    }
  }
  if (!moduleItem) {
    FitAndCenter();
  } else if (zoomFlag_ || module != lastZoomed_) {
    // Repeated double clicks on module 5 alternate. At first lastZoomed_ is -1, so the view zooms
    // in; the second click finds 5 and a clear flag, fits the console and sets the flag; the third
    // sees the flag and zooms in again. Another module zooms in at once.
    zoomFlag_ = false;
    for (const auto& [key, group] : painter_->GetStorage().ByOwner)
      if (group.ElemID.unit == module)
        for (Unitpainter_ns::TPaintCmd* command : group.Cmds) items.push_back(command);
    // A module with no paint commands leaves the view as it is.
    if (!items.empty()) painter_->ZoomToCmds(items);
  } else {
    zoomFlag_ = true;
    FitAndCenter();
  }
  lastZoomed_ = module;
}

// Prints through the dialog with a single entry in its list. The kind tells the two callers apart:
// 10 for the module layout and 11 for the key labels.
void TConsoleNetFrm::PrintSelectedModule(std::int32_t kind) {
  auto dialog = std::make_unique<TPrintoutSingleDlg>(this);
  dialog->SetCopies(1);
  dialog->Module = selectedModule_;
  TPrintoutDef record;
  record.name = L"Module";
  record.kind = kind;
  dialog->Printouts.push_back(record);
  dialog->exec();
}

void TConsoleNetFrm::PrintSingleModExecute() { PrintSelectedModule(10); }

void TConsoleNetFrm::PrintKeyLabelsExecute() { PrintSelectedModule(11); }

void TConsoleNetFrm::ShowModLargActnExecute() {
  if (ShowModLargActn->isChecked()) {
    // At zoom 1 the drawing may be larger than the view, so both bars are set to the upper left
    // corner. Switching off goes back to the fitted view, not to the zoom used before.
    painter_->SetZoom(1.0f);
    if (QScrollBar* bar = painter_->GetHScrollBar()) bar->setValue(0);
    if (QScrollBar* bar = painter_->GetVScrollBar()) bar->setValue(0);
  } else {
    FitAndCenter();
  }
}

void TConsoleNetFrm::ActPanningOnOffExecute() { painter_->SetPanOn(ActPanningOnOff->isChecked()); }
void TConsoleNetFrm::ActZoomInExecute() { painter_->SetDeltaZoom(0.1f); }
void TConsoleNetFrm::ActZoomOutExecute() { painter_->SetDeltaZoom(-0.1f); }

void TConsoleNetFrm::LblOptionDialogClick() {
  // The text is "1, 3". It is a local string whose address goes along with the message, so it has
  // to be read before the call returns; a posted message would find the buffer gone.
  const std::wstring text = Platform::FormatW(L"%d, %d", 1, 3);
  Qrbapp::SendWindowMessage(GetMainWindowHandle(), 1133, reinterpret_cast<Platform::WParam>(text.c_str()), 0);
}

void TConsoleNetFrm::ExportConsole(bool withTFT) {
  Mpd_ns::IConsoleNet* console = GetConsole();
  Mpd_ns::IIOUnit* desk = console ? console->GetConsoleUnit() : nullptr;
  Mpd_ns::IBaseDevice* device = GetDevice();
  if (!desk || !device) return;
  // Device and desk are passed as block IDs together with the project, so the export looks them up
  // itself. Without a console, desk or device no export is started.
  RunConsoleExportCommand(device->AsMPO()->GetProject(), device->AsMPO()->AsBO()->GetID(),
                          desk->AsMPO()->AsBO()->GetID(), withTFT);
}

void TConsoleNetFrm::ToolButton8Click() { ExportConsole(false); }

void TConsoleNetFrm::ToolButton9Click() { ExportConsole(true); }

// Makes the frame class known under its name as text, so it has to run before a frame is requested
// by that name.
void RegisterConsoleNetFrame() { RegisterFrameClass<TConsoleNetFrm>(L"TConsoleNetFrm"); }

}  // namespace Mixplan
