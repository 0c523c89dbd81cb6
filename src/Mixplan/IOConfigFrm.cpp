/*
 * Shows a device's units and ports in a browse tree, their signals in a list beside or under it,
 * and an options column for the current selection. Setup builds the widgets and makes two
 * controllers: browse_ drives the tree, and signals_ drives the list with browse_ as its context
 * master. A selection in either goes to ShowOptionKind, which shows at most one of three option
 * frames and switches their controllers on or off. SetMode chooses the visible columns and the
 * filter word, while SetColumnSizes divides the width among them. SelectObject and ShowUnitItem
 * set the context first and then call ApplyUndoManagers, because the undo managers come from that
 * context. ReleaseControllers undoes the wiring before the widgets go.
 */
#include "Mixplan/IOConfigFrm.h"

#include <algorithm>
#include <QAbstractItemModel>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBCtrls/ECLabelEditBinding.h"
#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/IOOptionsFrm.h"
#include "Mixplan/PortOptionsFrm.h"
#include "Mixplan/UnitOptionsFrm.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/CtrlOUnitConnect.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Mixplan {

namespace {

// The least widths in pixels that SetColumnSizes sets for the three columns. The signals' value
// also counts in the test for side by side and is the floor of the left pane when stacked.
constexpr int kIOCfgBrowseLeast = 90;
constexpr int kIOCfgSignalsLeast = 180;
constexpr int kIOCfgOptionsLeast = 190;
// The options' editors (a caption column and a field of 150 pixels each) within the unit and
// signal options' group boxes and panels.
constexpr int kIOCfgOptionsWanted = 316;
// The options' width that the stacked layout tries to keep. CheckSignalColumn places the columns
// again when the options fall below it.
constexpr int kIOCfgOptionsStacked = kIOCfgOptionsWanted;

// Sent to the main window by LblOptionDialogClick.
constexpr std::uint32_t kIOCfgOptionsMessage = 1133;
// PartItemStatusImage treats this value like a missing one. It is positive, so the test for a
// number above 0 would not catch it.
constexpr std::uint32_t kIOCfgNoResource = 0x7FFFFFFF;


Hwinfo_ns::IHWInfoDB* IOCfgDatabase() { return Hwinfo_ns::GetHWInfoDB(); }

// Returns 0 without an application, so callers cannot tell that from a setting of 0. InitFrame
// then filters with 0 | 1 = 1 and shows the options link.
std::int32_t IOCfgSetting(const wchar_t* name) {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->GetConfig().GetPropertyManager()->GetPropertyInt32(name) : 0;
}

// Null without an application; the release step in ReleaseControllers then deletes the controller
// itself.
Qrbobjedit::TMPCtrlFactory* IOCfgFactory() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
}

// Finds the device an object belongs to by climbing its parents. At each step the object itself is
// tried first, then the device it names as a model object. At most 12 objects are looked at, so
// the walk ends even if the parents form a ring. A null object gives null.
Mpd_ns::IBaseDevice* IOCfgDeviceOf(Bo_ns::IBlockObject* object) {
  for (int depth = 0; object && depth < 12; ++depth) {
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) return device;
    // A model object without a device does not end the search; its parent is tried next.
    if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object))
      if (Mpd_ns::IBaseDevice* device = model->GetDevice()) return device;
    object = object->GetParent();
  }
  return nullptr;
}

// A label that reports its clicks.
class TIOCfgClickLabel final : public QLabel {
 public:
  TIOCfgClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
      : QLabel(text, parent), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  // The base class handles the event before the callback runs. Other mouse buttons and an empty
  // callback do nothing more.
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

TIOConfigFrm::TIOConfigFrm(QWidget* owner) : TBaseFrame(owner) { Setup(); }

// The key is stored in the initializer list, so it is already set when Setup runs.
TIOConfigFrm::TIOConfigFrm(QWidget* owner, const std::wstring& layoutKey) : TBaseFrame(owner), layoutKey_(layoutKey) {
  Setup();
}

// The order matters: the controllers are handed the finished trees, the callbacks and the action
// binder need the controllers, and the filter and mode come last because they act on both
// controllers and on the panels.
void TIOConfigFrm::Setup() {
  setObjectName(QStringLiteral("IOConfigFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  Qrb_ctrls::RegisterLabelEditBinding();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The six filter buttons share one slot. It reads the state of them all, so it need not know
  // which one was clicked.
  auto filterButton = [this](const char* name, const QString& text, const QString& hint, bool down) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setChecked(down);
    ToolBar1->addWidget(button);
    // Connected to clicked and not to toggled: setChecked does not emit clicked, so SetFilterWord
    // can set the buttons without starting another filter change.
    connect(button, &QToolButton::clicked, this, &TIOConfigFrm::sbFInClick);
    return button;
  };
  sbFIn = filterButton("sbFIn", QStringLiteral("Input"), QStringLiteral("Show inputs."), true);
  sbFOut = filterButton("sbFOut", QStringLiteral("Output"), QStringLiteral("Show outputs."), true);
  ToolBar1->addSeparator();
  sbFAudio = filterButton("sbFAudio", QStringLiteral("Audio"), QStringLiteral("Show audio signals."), true);
  sbFLogic = filterButton("sbFLogic", QStringLiteral("Logic"), QStringLiteral("Show logic signals."), true);
  sbFAllPorts = filterButton("sbFAllPorts", QStringLiteral("Ports"), QStringLiteral("Show the ports of the units."), true);
  sbFUsedOnly = filterButton("sbFUsedOnly", QStringLiteral("Used"), QStringLiteral("Show used audio and logic signals only."), false);
  layout->addWidget(ToolBar1);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  layout->addWidget(Splitter1, 1);
  // The browse and signal columns share Splitter2: side by side in a wide frame, the browse tree
  // over the signal list in a narrow one.
  Splitter2 = new QSplitter(Qt::Horizontal, Splitter1);
  Splitter2->setObjectName(QStringLiteral("Splitter2"));
  Splitter1->addWidget(Splitter2);

  Panel3 = new QWidget(Splitter2);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  auto* panel3Layout = new QVBoxLayout(Panel3);
  panel3Layout->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(QStringLiteral("Select element"), Panel3);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* browseLayout = new QVBoxLayout(GroupBox1);
  browseLayout->setContentsMargins(2, 2, 2, 2);
  VST_CTRL_UNITB = new VTControls::TVTFilterableStringTree(GroupBox1);
  VST_CTRL_UNITB->setObjectName(QStringLiteral("VST_CTRL_UNITB"));
  VST_CTRL_UNITB->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VST_CTRL_UNITB->setContextMenuPolicy(Qt::CustomContextMenu);
  browseLayout->addWidget(VST_CTRL_UNITB);
  panel3Layout->addWidget(GroupBox1, 1);
  // Under the browse tree: the link to the options and the buttons that add and remove parts.
  PanelButtons = new QWidget(Panel3);
  PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
  auto* buttonsLayout = new QVBoxLayout(PanelButtons);
  buttonsLayout->setContentsMargins(2, 2, 2, 2);
  LblOptionDialog = new TIOCfgClickLabel(QStringLiteral("Click here to see more modules"), PanelButtons,
                                         [this] { LblOptionDialogClick(); });
  LblOptionDialog->setObjectName(QStringLiteral("LblOptionDialog"));
  LblOptionDialog->setToolTip(QStringLiteral("Which parts are offered is set in the options."));
  LblOptionDialog->setWordWrap(true);
  buttonsLayout->addWidget(LblOptionDialog);
  auto* buttonRow = new QHBoxLayout;
  btnAdd = new QPushButton(QStringLiteral("Add..."), PanelButtons);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  buttonRow->addWidget(btnAdd);
  Button1 = new QPushButton(QStringLiteral("Remove"), PanelButtons);
  Button1->setObjectName(QStringLiteral("Button1"));
  buttonRow->addWidget(Button1);
  buttonsLayout->addLayout(buttonRow);
  panel3Layout->addWidget(PanelButtons);
  Splitter2->addWidget(Panel3);

  Panel4 = new QWidget(Splitter2);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  auto* panel4Layout = new QVBoxLayout(Panel4);
  panel4Layout->setContentsMargins(0, 0, 0, 0);
  GroupBox2 = new QGroupBox(QStringLiteral("Inputs/Outputs"), Panel4);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  panel4Layout->addWidget(GroupBox2, 1);
  auto* signalLayout = new QVBoxLayout(GroupBox2);
  signalLayout->setContentsMargins(2, 2, 2, 2);
  auto* labelRow = new QHBoxLayout;
  labelRow->addWidget(new QLabel(QStringLiteral("Label:"), GroupBox2));
  EditSignalLabel = new QLineEdit(GroupBox2);
  EditSignalLabel->setObjectName(QStringLiteral("EditSignalLabel"));
  EditSignalLabel->setPlaceholderText(QStringLiteral("Label of the selected signal"));
  labelRow->addWidget(EditSignalLabel, 1);
  signalLayout->addLayout(labelRow);
  VST_CTRL_SIGNALS = new VTControls::TVTFilterableStringTree(GroupBox2);
  VST_CTRL_SIGNALS->setObjectName(QStringLiteral("VST_CTRL_SIGNALS"));
  VST_CTRL_SIGNALS->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VST_CTRL_SIGNALS->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VST_CTRL_SIGNALS->setAcceptDrops(true);
  // Each column gets 20 pixels more than the width it is listed with, so 100 becomes 120.
  std::vector<Qrbobjedit::TVSTVisualizer::TColumnDescriptor> columns;
  for (const Mp_ctrls::TIOUnitSignalColumn& column : Mp_ctrls::IOUnitSignalColumns())
    columns.push_back({column.caption, column.width == 100 ? 120 : column.width + 20});
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(VST_CTRL_SIGNALS, columns.data(), static_cast<std::int32_t>(columns.size()));
  // Kept because FitSignalColumns overwrites the header's widths. SetColumnSizes restores these
  // when the list returns to its place beside the tree.
  for (const Qrbobjedit::TVSTVisualizer::TColumnDescriptor& column : columns) signalColumnWidths_.push_back(column.width);
  signalLayout->addWidget(VST_CTRL_SIGNALS, 1);
  Splitter2->addWidget(Panel4);

  PanelItemOptions = new QWidget(Splitter1);
  PanelItemOptions->setObjectName(QStringLiteral("PanelItemOptions"));
  auto* optionsLayout = new QVBoxLayout(PanelItemOptions);
  optionsLayout->setContentsMargins(0, 0, 0, 0);
  // The three option frames share this column and start hidden, which matches an optionKind_ of 0.
  // ShowOptionKind shows them from then on.
  unitOptions_ = new TUnitOptionsFrm(PanelItemOptions);
  unitOptions_->AfterConstruction();
  unitOptions_->hide();
  optionsLayout->addWidget(unitOptions_, 1);
  portOptions_ = new TPortOptionsFrm(PanelItemOptions);
  portOptions_->AfterConstruction();
  portOptions_->hide();
  optionsLayout->addWidget(portOptions_, 1);
  ioOptions_ = new TIOOptionsFrm(PanelItemOptions);
  ioOptions_->AfterConstruction();
  ioOptions_->hide();
  optionsLayout->addWidget(ioOptions_, 1);
  // Without options shown the column stays empty.
  optionsLayout->addStretch(0);
  Splitter1->addWidget(PanelItemOptions);
  // The options column is wide enough for its captions and choices.
  PanelItemOptions->setMinimumWidth(250);
  Panel3->setMinimumWidth(160);
  // The panes are addressed by index, so these calls come after both panes have been added to each
  // splitter.
  Splitter1->setCollapsible(0, false);
  Splitter1->setCollapsible(1, false);
  Splitter2->setCollapsible(0, false);
  Splitter2->setCollapsible(1, false);
  // Starting sizes only; SetColumnSizes replaces them. The outer left pane holds both inner
  // columns, hence 220 + 520 = 740 for it on the next line.
  Splitter2->setSizes({220, 520});
  Splitter1->setSizes({740, 270});
  // A list rebuilt with other columns is fitted again under the browse tree.
  connect(VST_CTRL_SIGNALS->header(), &QHeaderView::sectionCountChanged, this,
          [this] { QTimer::singleShot(0, this, [this] { FitSignalColumns(); }); });
  // So is a list whose viewport changes width (its scroll bar shown or hidden) or whose rows change.
  VST_CTRL_SIGNALS->viewport()->installEventFilter(this);
  // The connections belong to the model the tree has now. If the tree were given another model,
  // they would have to be made again.
  if (QAbstractItemModel* signalModel = VST_CTRL_SIGNALS->model()) {
    // The zero timer puts the fitting off until the model and the view have finished the change.
    // With the frame as its context, a waiting call is dropped when the frame is destroyed.
    connect(signalModel, &QAbstractItemModel::modelReset, this,
            [this] { QTimer::singleShot(0, this, [this] { FitSignalColumns(); }); });
    connect(signalModel, &QAbstractItemModel::rowsInserted, this,
            [this] { QTimer::singleShot(0, this, [this] { FitSignalColumns(); }); });
  }

  // The controllers: the frame makes them, the factory does not.
  Qrbobjedit::IQRBEC_Container* container = GetECContainer();
  Mp_ctrls::TQRBEditCtrlInitIOUnitBrowse browseInit;
  browseInit.control = static_cast<QWidget*>(VST_CTRL_UNITB);
  browse_ = new Mp_ctrls::TQRBEditCtrlIOUnitBrowse(container, &browseInit);
  browse_->Initialize();
  if (container) container->OnControllerCreated(browse_);
  Qrbobjedit::TQRBEditCtrlInitIOUnitBase signalInit;
  signalInit.control = static_cast<QWidget*>(VST_CTRL_SIGNALS);
  signals_ = new Mp_ctrls::TQRBEditCtrlIOUnitSignals(container, &signalInit);
  signals_->Initialize();
  if (container) container->OnControllerCreated(signals_);

  // The same keyword that IsDeleteEnabled looks up to decide whether a unit can be removed.
  browse_->SetFilterKeyword(L"IO_UNITS");
  // This callback and the ones below capture the frame, so ReleaseControllers clears them before
  // it gives the controllers up.
  browse_->OnContextChanged = [this](Qrbobjedit::TQRBEditControllerBase*) { SetFrameCaption(MakeCaption()); };
  browse_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { OnBrowseMultiSelect(); };
  browse_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                        std::uint32_t actionID, std::uint32_t state,
                                        Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    OnBrowseActionState(actionID, state, parameters);
  };
  // Makes the signal list follow the browser. Because of this link signals_ has to be released
  // before browse_.
  signals_->SetContextMaster(browse_);
  // The port options follow the browser's selected port.
  if (Qrbobjedit::TQRBEditControllerBase* connector = portOptions_->GetController()) connector->SetContextMaster(browse_);
  // The signal options follow the selected signal.
  if (Qrbobjedit::TQRBEditControllerBase* signalOptions = IOOptionsController()) signalOptions->SetContextMaster(signals_);
  // Unlike the browser's callback, this one passes the master on, so that OnSignalsActionState can
  // ignore notices that come from another controller.
  signals_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase* master,
                                         std::uint32_t actionID, std::uint32_t state,
                                         Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    OnSignalsActionState(master, actionID, state, parameters);
  };
  // A selected signal shows its options (kind 4), from the controller and from a click on a row.
  signals_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) {
    if (signals_ && signals_->GetSelectedCount() > 0) ShowOptionKind(4);
  };
  // Controller and click may both report the same selection. The second report costs nothing,
  // since ShowOptionKind returns at once when the kind is already shown.
  connect(VST_CTRL_SIGNALS, &QAbstractItemView::clicked, this, [this](const QModelIndex&) { ShowOptionKind(4); });
  // A click on the browser's selected row shows its options again after a signal's.
  connect(VST_CTRL_UNITB, &QAbstractItemView::clicked, this, [this](const QModelIndex&) { OnBrowseMultiSelect(); });
  // The label field shows the first selected signal's label unless the user is changing it.
  if (Qrbobjedit::TECLabelEditGUIProvider* labels = signals_->GetLabelEditGUIProvider()) {
    labels->SetControl(static_cast<QWidget*>(EditSignalLabel));
    // A QPointer becomes null when the field is deleted, so the callback below can test whether
    // the field still exists.
    QPointer<QLineEdit> edit = EditSignalLabel;
    signals_->OnBeforeGUIUpdate = [edit, labels](Qrbobjedit::TQRBEditControllerBase* controller) {
      if (!edit || labels->IsModified()) return;
      // The first selected element is asked for only when something is selected. Without a
      // selection the text is empty and the field is cleared.
      Bo_ns::IQRBEditObject* first = controller->GetSelectedCount() ? controller->GetFirstSelected() : nullptr;
      // Column 2 is the label column, the same index as kLabelColumn in FitSignalColumns.
      const QString text = first ? QString::fromStdWString(controller->GetElementText(first, 2)) : QString();
      // QLineEdit::setText moves the cursor and drops the selection and the undo history, so an
      // unchanged text is not set again.
      if (edit->text() != text) edit->setText(text);
    };
  }
  // The unit options follow edits and undos of the unit they show.
  browse_->OnBeforeGUIUpdate = [this](Qrbobjedit::TQRBEditControllerBase*) {
    // Needed only while the unit options are showing; for another kind they are hidden and have no
    // controller.
    if (optionKind_ == 2 && unitOptions_) unitOptions_->UpdatePanels(browse_->GetCurrentIOUnit(), true);
  };

  // Actions and menus.
  browseBinder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(browse_, this);
  // Action 7 serves both this button and the context menu's remove entry, so one call of the
  // binder's Update refreshes both.
  browseBinder_->BindActionToButton(7, Button1);
  Button1->setText(QStringLiteral("Remove"));
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupAdd = new QMenu(this);
  PopupAdd->setObjectName(QStringLiteral("PopupAdd"));
  AddActn = new QAction(QStringLiteral("Add..."), this);
  AddActn->setObjectName(QStringLiteral("AddActn"));
  connect(AddActn, &QAction::triggered, this, &TIOConfigFrm::AddActnExecute);
  // The button goes through the action, so both ways of adding end in AddActnExecute.
  connect(btnAdd, &QPushButton::clicked, AddActn, &QAction::trigger);
  DelActn = new QAction(QStringLiteral("Remove"), this);
  DelActn->setObjectName(QStringLiteral("DelActn"));
  PrintActn = new QAction(QStringLiteral("Print"), this);
  PrintActn->setObjectName(QStringLiteral("PrintActn"));
  // mnuAdd is the submenu's action, while mnuChange is the submenu itself. That is why the context
  // menu code below asks mnuAdd for its menu.
  mnuAdd = PopupMenu1->addMenu(QStringLiteral("Add..."))->menuAction();
  mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
  mnuChange = PopupMenu1->addMenu(QStringLiteral("Change Type"));
  mnuChange->setObjectName(QStringLiteral("mnuChange"));
  // When the binder has no action 7, the menu is left without a remove entry and mnuDelete is not
  // set here.
  if (QAction* remove = browseBinder_->ActionOf(7)) {
    mnuDelete = remove;
    PopupMenu1->addAction(remove);
  }
  // Both submenus are filled again at each request, because what they offer depends on the current
  // unit and device. For a scroll area Qt gives the position in viewport coordinates, so it is
  // mapped from the viewport and not from the tree.
  connect(VST_CTRL_UNITB, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    FillAddMenu(mnuAdd->menu());
    FillChangeMenu(mnuChange);
    browseBinder_->Update();
    PopupMenu1->popup(VST_CTRL_UNITB->viewport()->mapToGlobal(at));
  });

  PanelButtons->hide();
  // Starting from 0 makes the next call differ from the stored word, so the filter really reaches
  // the controllers. The buttons' starting states give inputs, outputs, audio, logic and ports,
  // but not the used-only bit.
  filterWord_ = 0;
  SetFilterWord(ButtonsWord());
  SetMode(1);
  optionKind_ = 0;
}

// The controllers are released in the destructor's body, while the child widgets they work on
// still exist. Qt deletes the children later, in the base class destructor.
TIOConfigFrm::~TIOConfigFrm() {
  BeforeDestruction();
  ReleaseControllers();
}

// Takes the wiring apart from the outside in: first the option frames that follow browse_ and
// signals_, then the action binder that holds browse_, then the two controllers. A second call
// finds both pointers null and releases nothing.
void TIOConfigFrm::ReleaseControllers() {
  if (unitOptions_) unitOptions_->SetController(nullptr);
  if (Qrbobjedit::TQRBEditControllerBase* signalOptions = IOOptionsController()) {
    signalOptions->SetEditMode(Qrbobjedit::cmOff);
    signalOptions->SetContextMaster(nullptr);
  }
  if (portOptions_ && portOptions_->GetController()) {
    portOptions_->GetController()->SetEditMode(Qrbobjedit::cmOff);
    portOptions_->GetController()->SetContextMaster(nullptr);
  }
  browseBinder_.reset();
  // Gives up one controller. The callbacks and the context master are cleared first, so that
  // nothing that happens during the release calls back into the frame.
  auto release = [](Qrbobjedit::TQRBEditControllerBase*& controller) {
    if (!controller) return;
    // The provider lets go of the label field before the controller goes.
    if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller->GetLabelEditGUIProvider()) labels->SetControl(nullptr);
    controller->OnContextChanged = nullptr;
    controller->FOnMultiSelect = nullptr;
    controller->OnNotifyActionState = nullptr;
    controller->OnBeforeGUIUpdate = nullptr;
    controller->OnGetContext = nullptr;
    controller->SetContextMaster(nullptr);
    Qrbobjedit::TMPCtrlFactory* factory = IOCfgFactory();
    Qrbobjedit::IQRBEC_Container* container = controller->GetContainer();
    // With a factory and a container the controller is handed back to them. Otherwise it is
    // switched off and deleted here. After either branch it must not be used.
    if (factory && container) {
      factory->ReleaseController(container, controller);
    } else {
      controller->SetEditMode(Qrbobjedit::cmOff);
      delete controller;
    }
    controller = nullptr;
  };
  // The members are set to null before the release begins. Methods of the frame that are reached
  // meanwhile test them and return early.
  Qrbobjedit::TQRBEditControllerBase* signalController = signals_;
  Qrbobjedit::TQRBEditControllerBase* browseController = browse_;
  signals_ = nullptr;
  browse_ = nullptr;
  // The signal controller goes first, because the browser is its context master.
  release(signalController);
  release(browseController);
}

// ---- modes

void TIOConfigFrm::SetMode(std::int32_t mode) {
  // Asking for the current mode changes nothing, so owner_ and ident_ survive such a call.
  if (mode == mode_ || !browse_) return;
  // Only mode 1 supplies a context callback, so the old one is dropped on each change. The shown
  // item is forgotten too, which is why ShowUnitItem stores it after calling SetMode.
  browse_->OnGetContext = nullptr;
  owner_ = nullptr;
  ident_.SetIdent(Mpd_ns::TBUnitItemIdent::TIdent{});
  mode_ = mode;
  GroupBox1->setTitle(mode == 5 ? QStringLiteral("Unit Ports") : QStringLiteral("Select element"));
  // Splitter2 is hidden when both of its columns are, so that an empty pane does not take width
  // from the options.
  auto showAll = [this](bool toolBar, bool panel3, bool panel4, bool buttons) {
    ToolBar1->setVisible(toolBar);
    Panel3->setVisible(panel3);
    Panel4->setVisible(panel4);
    Splitter2->setVisible(panel3 || panel4);
    PanelButtons->setVisible(buttons);
  };
  // The browser numbers its modes differently: frame mode 0 is 0 there too, but frame modes 1 to 5
  // become 2 to 6. An unknown mode is stored but changes neither panels nor filter.
  switch (mode) {
    case 0:
      browse_->SetBrowseMode(0);
      break;
    case 1:
      browse_->SetBrowseMode(2);
      // The context: the device of the project tree's current object.
      browse_->OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                 Bo_ns::IBlockObject*& out) {
        // Looked up anew each time the controller asks, so it follows the current object. Without
        // a device the output is left untouched, though the result is still true.
        Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
        Mpd_ns::IBaseDevice* device = app ? IOCfgDeviceOf(app->GetCurrentObject(0)) : nullptr;
        if (device) out = device->AsMPO()->AsBO();
        return true;
      };
      // Adds the toolbar bit and keeps the other bits as they stand, including those set by the
      // mode before.
      SetFilterWord(filterWord_ | kIOFilterToolBar);
      showAll(true, true, true, true);
      // Comes after showAll, because SetColumnSizes reads from the panels' hidden state which
      // columns it has to place.
      PlaceColumns(200, false);
      break;
    // Modes 2 and 3 show a single item with its options, so both inner columns, the toolbar and
    // the buttons are hidden. Mode 2 filters for signals, mode 3 for ports.
    case 2:
    case 3:
      browse_->SetBrowseMode(mode == 2 ? 3 : 4);
      SetFilterWord(mode == 2 ? kIOFilterAudio | kIOFilterLogic | kIOFilterIn | kIOFilterOut
                              : kIOFilterPorts | (1u << 13));
      showAll(false, false, false, false);
      resize(700, height());
      break;
    // The signal list without the tree. The ports bit is left out of the filter.
    case 4:
      browse_->SetBrowseMode(5);
      SetFilterWord(kIOFilterAudio | kIOFilterLogic | kIOFilterIn | kIOFilterOut);
      showAll(false, false, true, false);
      break;
    // The tree without the signal list. The browse column is placed at 320 pixels and the options
    // take what remains of the width.
    case 5:
      browse_->SetBrowseMode(6);
      SetFilterWord(kIOFilterPorts | (1u << 12) | (1u << 13));
      showAll(false, true, false, false);
      resize(700, height());
      PlaceColumns(320, true);
      break;
    default:
      break;
  }
}

// Stores the wanted arrangement before applying it, so that later resizes can call SetColumnSizes
// again and get the same layout for the new width.
void TIOConfigFrm::PlaceColumns(int browseWidth, bool optionsTakeRest) {
  placedBrowseWidth_ = browseWidth;
  placedOptionsTakeRest_ = optionsTakeRest;
  // The splitter takes the frame's width at once, so that the sizes add up to it.
  if (QLayout* frameLayout = layout()) {
    // Dropping the cached layout and activating it applies the new geometry now, not at the next
    // pass of the event loop. Otherwise SetColumnSizes would measure the old width.
    frameLayout->invalidate();
    frameLayout->activate();
  }
  SetColumnSizes();
  // A frame not yet shown has no width of its own: its first visible size places the columns again.
  columnsPending_ = !isVisible();
}

bool TIOConfigFrm::WantsColumnsSideBySide() const {
  // Side by side, the browse column, the signal list and the options each need their width;
  // a narrower frame puts the browse tree over the signal list.
  const int handles = Splitter1->handleWidth() + Splitter2->handleWidth();
  // With a browse width of 200 the columns need 200 + 180 + 316 = 696 pixels. With two handles of
  // 5 pixels the splitter must then be at least 706 wide.
  return Splitter1->width() - handles >= placedBrowseWidth_ + kIOCfgSignalsLeast + kIOCfgOptionsWanted;
}

void TIOConfigFrm::SetColumnSizes() {
  // At the program's own window size the frame gets about 520 pixels beside the tree and tool
  // windows: the browse tree then stands over the signal list, so that both keep their width and
  // the options get the rest. A wider frame puts the three columns side by side and widens the
  // signal list first. (The frame recipe gives every splitter pane its own small minimum after
  // construction: these follow it.)
  Panel3->setMinimumWidth(kIOCfgBrowseLeast);
  Panel4->setMinimumWidth(kIOCfgSignalsLeast);
  PanelItemOptions->setMinimumWidth(kIOCfgOptionsLeast);
  // isHidden is asked and not isVisible: in a frame that is not shown yet no child is visible,
  // although the columns meant to be shown are not hidden.
  const bool browseShown = !Panel3->isHidden();
  const bool signalsShown = !Panel4->isHidden();
  // The width that the two outer panes share, without the handle. It is kept at 0 or more for a
  // splitter that has hardly any width yet.
  const int total = std::max(0, Splitter1->width() - Splitter1->handleWidth());
  int left = 0;
  int options = 0;
  if (browseShown && signalsShown && !placedOptionsTakeRest_) {
    const bool sideBySide = WantsColumnsSideBySide();
    Splitter2->setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
    if (sideBySide) {
      // With 1000 pixels to share, the options get 316 and the left pane 684. With an inner handle
      // of 5 pixels that leaves 200 for the tree and 479 for the signal list, which also takes
      // further growth through its stretch factor.
      options = kIOCfgOptionsWanted;
      left = total - options;
      Splitter2->setStretchFactor(0, 0);
      Splitter2->setStretchFactor(1, 1);
      Splitter2->setSizes({placedBrowseWidth_, std::max(0, left - Splitter2->handleWidth() - placedBrowseWidth_)});
    } else {
      // With 520 pixels to share, the left pane gets min(200, 204) = 200 and the options 320. With
      // 480, min(200, 164) is 164, so the floor of 180 applies and the options get 300: the signal
      // list's minimum goes before the options' wanted width.
      left = std::max(kIOCfgSignalsLeast, std::min(placedBrowseWidth_, total - kIOCfgOptionsStacked));
      options = std::max(0, total - left);
      const int height = std::max(0, Splitter2->height() - Splitter2->handleWidth());
      Splitter2->setStretchFactor(0, 2);
      Splitter2->setStretchFactor(1, 3);
      // The tree gets two fifths of the height and the list the rest, so no pixel is lost in
      // rounding: 501 gives 200 and 301.
      Splitter2->setSizes({height * 2 / 5, height - height * 2 / 5});
    }
    // Decides who gains when the frame widens before the columns are placed again: the left pane
    // when side by side, the options when stacked.
    Splitter1->setStretchFactor(0, sideBySide ? 1 : 0);
    Splitter1->setStretchFactor(1, sideBySide ? 0 : 1);
  } else if (browseShown) {
    // The browse column alone keeps its width; the options take the rest.
    Splitter2->setOrientation(Qt::Horizontal);
    // In a splitter narrower than the wanted browse width the tree takes it all and the options
    // get 0 here.
    left = std::min(placedBrowseWidth_, total);
    options = total - left;
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
  } else {
    // The signal list alone widens with the frame; the options keep their width.
    Splitter2->setOrientation(Qt::Horizontal);
    // Keeps the options' present width within 190 to 316: 250 stays 250 and 400 becomes 316. The
    // total is the upper limit, so that left cannot become negative.
    options = std::min(total, std::max(kIOCfgOptionsLeast, std::min(PanelItemOptions->width(), kIOCfgOptionsWanted)));
    left = total - options;
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
  }
  const bool wasSideBySide = placedSideBySide_;
  // Taken from the orientation, so it is also true when only one of the two columns is shown. The
  // old value was saved to detect the change back from stacked.
  placedSideBySide_ = Splitter2->orientation() == Qt::Horizontal;
  // Back beside the browse tree, the signal list's columns get their own widths again.
  if (placedSideBySide_ && !wasSideBySide) {
    QHeaderView* header = VST_CTRL_SIGNALS->header();
    // Limited by both counts, since the list can be rebuilt with a number of columns other than
    // the one remembered.
    for (int column = 0; column < static_cast<int>(signalColumnWidths_.size()) && column < header->count(); ++column)
      header->resizeSection(column, signalColumnWidths_[column]);
  }
  // The sizes are set before the columns are fitted, because FitSignalColumns measures the list's
  // viewport.
  Splitter1->setSizes({left, options});
  FitSignalColumns();
}

// In a narrow signal list (under the browse tree, or beside it without room for the columns' own
// widths) the tag, the original label and the label share the list's width, each at least as wide as its caption, the label as wide as its texts up
// to half of the room the tag leaves, the original label the rest. The further columns keep their
// captions' width beyond them, reached by scrolling.
void TIOConfigFrm::FitSignalColumns() {
  // Timers and the event filter call this too, so the tree, its header and its model are tested
  // before use.
  if (!VST_CTRL_SIGNALS) return;
  QHeaderView* header = VST_CTRL_SIGNALS->header();
  QAbstractItemModel* model = VST_CTRL_SIGNALS->model();
  if (!header || !model) return;
  // Beside the browse tree the columns keep their own widths while the tag, the original label
  // and the label fit the list; a list too narrow for them shares its width as under the tree.
  if (placedSideBySide_) {
    // Adds up the visible ones of the first three columns, fewer if the model has fewer. If they
    // fit the viewport, their widths are left alone, including widths the user has set.
    int wanted = 0;
    for (int column = 0; column < std::min(3, model->columnCount()); ++column)
      if (!header->isSectionHidden(column)) wanted += header->sectionSize(column);
    if (wanted <= VST_CTRL_SIGNALS->viewport()->width()) return;
  }
  const QFontMetrics metrics(header->font());
  // The width of a column's caption in the header's font, plus 6 pixels.
  auto least = [&](int column) {
    return metrics.horizontalAdvance(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) + 6;
  };
  // First brings the visible columns down to their captions' width. The label and original label
  // columns are widened below; the others, the tag among them, stay like this.
  for (int column = 0; column < model->columnCount(); ++column)
    if (!header->isSectionHidden(column)) header->resizeSection(column, least(column));
  constexpr int kTagColumn = 0;
  constexpr int kOriginalColumn = 1;
  constexpr int kLabelColumn = 2;
  // Without both label columns there is nothing to share, and the columns keep their captions'
  // width.
  if (model->columnCount() <= kLabelColumn || header->isSectionHidden(kOriginalColumn) ||
      header->isSectionHidden(kLabelColumn))
    return;
  // Example: a viewport of 300 and a tag column of 40 leave 260. Label texts 200 wide are held to
  // 130, and the original label gets the other 130. Texts 80 wide get 80 if the caption is no
  // wider, and the original label gets 180.
  int room = VST_CTRL_SIGNALS->viewport()->width();
  if (!header->isSectionHidden(kTagColumn)) room -= header->sectionSize(kTagColumn);
  const int labelLeast = least(kLabelColumn);
  // The cast gives access: QTreeView makes sizeHintForColumn protected, while it is public in
  // QAbstractItemView, and the virtual call still reaches the tree's own version. The inner
  // maximum keeps the upper bound from falling below the lower one, which std::clamp requires,
  // when half the room is less than the caption.
  const int label = std::clamp(static_cast<QAbstractItemView*>(VST_CTRL_SIGNALS)->sizeHintForColumn(kLabelColumn), labelLeast,
                               std::max(labelLeast, room / 2));
  header->resizeSection(kLabelColumn, label);
  // When the room is too small, the original label still keeps its caption's width and the list
  // scrolls.
  header->resizeSection(kOriginalColumn, std::max(least(kOriginalColumn), room - label));
}

// Only looks on: the event is passed to the base class, whose answer is returned. By the time of a
// resize event the viewport already has its new width, so the fitting can run at once.
bool TIOConfigFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && VST_CTRL_SIGNALS && watched == VST_CTRL_SIGNALS->viewport())
    FitSignalColumns();
  return TBaseFrame::eventFilter(watched, event);
}

void TIOConfigFrm::resizeEvent(QResizeEvent* event) {
  TBaseFrame::resizeEvent(event);
  // The first size of a visible frame places the columns that PlaceColumns could only place
  // provisionally. Later sizes go through CheckSignalColumn, which places them again only when
  // needed.
  if (isVisible() && columnsPending_) {
    columnsPending_ = false;
    SetColumnSizes();
    return;
  }
  CheckSignalColumn();
}

void TIOConfigFrm::showEvent(QShowEvent* event) {
  TBaseFrame::showEvent(event);
  // A check that falls due while the frame is hidden does nothing, so the widths are checked again
  // when it is shown.
  CheckSignalColumn();
}

// Once the splitter has its new width, the columns are placed again when the frame crosses the width
// that three columns side by side need, when the stacked options are narrowed below their editors'
// width, or the signal list below its minimum.
void TIOConfigFrm::CheckSignalColumn() {
  // Waits for the event loop, when the layout has given the splitter its new width. The visibility
  // is tested inside the call, because the frame may have been hidden in the meantime.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible() || Panel4->isHidden()) return;
    const bool both = !Panel3->isHidden();
    // Stacked, the options keep the width their editors need while the frame narrows.
    const bool optionsSqueezed = both && !placedSideBySide_ && !placedOptionsTakeRest_ &&
                                 Splitter1->sizes().value(1) < kIOCfgOptionsStacked &&
                                 Splitter1->sizes().value(0) > kIOCfgSignalsLeast;
    // The squeeze test also asks for a left pane wider than 180. At that floor SetColumnSizes
    // could not take more from it, so placing the columns again would not help the options.
    if ((both && WantsColumnsSideBySide() != placedSideBySide_) || optionsSqueezed ||
        (placedSideBySide_ && Splitter2->sizes().value(1) < kIOCfgSignalsLeast))
      SetColumnSizes();
    FitSignalColumns();
  });
}

// Shows one unit or port with its options. The browser is switched off while the mode changes and
// on again before it gets its context. If the unit is not found, the context is left as it was.
void TIOConfigFrm::ShowUnitItem(Mpd_ns::IMPObject* owner, const Mpd_ns::TBUnitItemIdent& ident) {
  if (!browse_) return;
  browse_->SetEditMode(Qrbobjedit::cmOff);
  // A port number other than 0 selects the port mode, otherwise the unit mode is used.
  SetMode(ident.GetPort() != 0 ? 3 : 2);
  // Stored after SetMode, which clears both when the mode changes.
  ident_ = ident;
  owner_ = owner;
  browse_->SetEditMode(Qrbobjedit::cmEdit);
  Mpd_ns::IBaseDevice* device = owner ? IOCfgDeviceOf(owner->AsBO()) : nullptr;
  Mpd_ns::IIOUnit* unit = device && ident.GetUnit() ? device->GetIOUnit(ident.GetUnit()) : nullptr;
  if (unit) {
    // The port is given to the browser before the context that contains it.
    if (mode_ == 3) browse_->SetPort(ident.GetPort(), false);
    browse_->SetContext(unit->AsMPO()->AsBO(), true, nullptr);
  }
  ApplyUndoManagers();
}

// Shows the signal list without the tree or toolbar, ready for editing. The argument is not used,
// and no context is set here.
void TIOConfigFrm::ShowForWizard(std::int32_t) {
  if (!browse_) return;
  browse_->SetEditMode(Qrbobjedit::cmOff);
  SetMode(4);
  browse_->SetEditMode(Qrbobjedit::cmEdit);
}

// ---- filter

std::uint32_t TIOConfigFrm::ButtonsWord() const {
  // Bits 12 and 13, which SetMode uses, have no button and so are missing from this word. The
  // modes that set them hide the toolbar, so a click cannot drop them there.
  std::uint32_t word = kIOFilterToolBar;
  if (sbFIn->isChecked()) word |= kIOFilterIn;
  if (sbFOut->isChecked()) word |= kIOFilterOut;
  if (sbFAudio->isChecked()) word |= kIOFilterAudio;
  if (sbFLogic->isChecked()) word |= kIOFilterLogic;
  if (sbFAllPorts->isChecked()) word |= kIOFilterPorts;
  if (sbFUsedOnly->isChecked()) word |= kIOFilterUsedOnly;
  return word;
}

void TIOConfigFrm::sbFInClick() { SetFilterWord(ButtonsWord()); }

// The one place that changes the filter: it keeps the stored word, both controllers and the
// buttons in step. An unchanged word is not sent again.
void TIOConfigFrm::SetFilterWord(std::uint32_t word) {
  if (word == filterWord_) return;
  filterWord_ = word;
  if (browse_) browse_->SetItemMask(word);
  if (signals_) signals_->SetItemMask(word);
  // The buttons also follow words that come from SetMode, so the next ButtonsWord starts from the
  // filter in force.
  sbFIn->setChecked((word & kIOFilterIn) != 0);
  sbFOut->setChecked((word & kIOFilterOut) != 0);
  sbFAudio->setChecked((word & kIOFilterAudio) != 0);
  sbFLogic->setChecked((word & kIOFilterLogic) != 0);
  sbFAllPorts->setChecked((word & kIOFilterPorts) != 0);
  sbFUsedOnly->setChecked((word & kIOFilterUsedOnly) != 0);
}

// ---- option kinds

void TIOConfigFrm::OnBrowseMultiSelect() {
  if (!browse_) return;
  Bo_ns::IQRBEditObject* first = browse_->GetSelectedCount() ? browse_->GetFirstSelected() : nullptr;
  const std::uint32_t kind = Mp_ctrls::BrowseNodeKind(first);
  // Kinds 1 to 4 are passed on, and any other counts as 0. Kinds 0 and 1 have no option frame of
  // their own, so they leave the column empty.
  ShowOptionKind(kind >= 1 && kind <= 4 ? static_cast<std::int32_t>(kind) : 0);
  // "Remove" follows the selection.
  if (browseBinder_) browseBinder_->Update();
}

// Turns the three option frames on or off for the new kind: 2 is the unit, 3 the port, 4 the
// signal. A repeated kind returns at once, so selection and click handlers can call this freely.
void TIOConfigFrm::ShowOptionKind(std::int32_t kind) {
  if (kind == optionKind_) return;
  // Stored before the frames change, so that a callback arriving during the calls below already
  // sees the new kind.
  optionKind_ = kind;
  if (kind == 2) {
    unitOptions_->show();
    // The unit options work on the browser itself. The other two frames have controllers of their
    // own, which are switched in and out of edit mode instead.
    unitOptions_->SetController(browse_);
  } else {
    unitOptions_->SetController(nullptr);
    unitOptions_->hide();
  }
  Qrbobjedit::TQRBEditControllerBase* connector = portOptions_->GetController();
  if (kind == 3) {
    portOptions_->show();
    // The undo managers are handed out before editing is switched on, so that the first edit
    // already has the right one. A controller already in edit mode is left as it is.
    if (connector && connector->GetEditMode() != Qrbobjedit::cmEdit) {
      ApplyUndoManagers();
      connector->SetEditMode(Qrbobjedit::cmEdit);
    }
    portOptions_->InitFrame();
  } else {
    portOptions_->hide();
    // Outside their own kind the port options do not stay in edit mode.
    if (connector && connector->GetEditMode() == Qrbobjedit::cmEdit) connector->SetEditMode(Qrbobjedit::cmOff);
  }
  Qrbobjedit::TQRBEditControllerBase* signalOptions = IOOptionsController();
  if (kind == 4) {
    ioOptions_->show();
    if (signalOptions && signalOptions->GetEditMode() != Qrbobjedit::cmEdit) {
      ApplyUndoManagers();
      signalOptions->SetEditMode(Qrbobjedit::cmEdit);
    }
    ioOptions_->UpdatePanels(true);
  } else {
    ioOptions_->hide();
    if (signalOptions && signalOptions->GetEditMode() == Qrbobjedit::cmEdit) signalOptions->SetEditMode(Qrbobjedit::cmOff);
  }
}

// ---- action states

void TIOConfigFrm::OnBrowseActionState(std::uint32_t actionID, std::uint32_t state,
                                       Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  if (!signals_ || !browse_) return;
  // For these two actions the signal list sleeps from begin to done. On waking it follows the
  // browser again with an empty selection, as its old one may no longer fit. The lock covers the
  // list's GUI during each step.
  if (actionID == 58 || actionID == 59) {
    Qrbobjedit::TECGUILockScope lock(*signals_);
    if (state == Qrbobjedit::eatActionBegin) signals_->Hibernate();
    if (state == Qrbobjedit::eatActionDone) {
      signals_->WakeUp(browse_);
      signals_->ClearSelection(true);
    }
    return;
  }
  if ((actionID == 107 || actionID == 108 || actionID == 110) && state == Qrbobjedit::eatActionSucceeded) {
    // The cast gives null for missing parameters and for other kinds of drag object, and then no
    // next element is selected. The setting is read only after a result of 3.
    auto* drag = dynamic_cast<Unitslink_ns::TQRBUnitDragCtrlObj*>(parameters);
    if (drag && drag->Result == 3 && IOCfgSetting(L"AutoSelectNext") != 0) browse_->SelectNextElement();
  }
}

void TIOConfigFrm::OnSignalsActionState(Qrbobjedit::TQRBEditControllerBase* master, std::uint32_t actionID,
                                        std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  // A null master is accepted; a notice from any controller but signals_ is ignored.
  if (!signals_ || !browse_ || (master && master != signals_)) return;
  // After action 8 succeeds on the signals, only the browser's selected rows are asked to redraw,
  // not the whole tree.
  if (actionID == 8 && state == Qrbobjedit::eatActionSucceeded) {
    Qrbobjedit::TECIndexSet rows;
    browse_->GetSelectionIndices(rows);
    browse_->RequestGUIUpdate(rows);
  } else if (actionID == 175 && state == Qrbobjedit::eatActionEnter && parameters) {
    parameters->SetParam(L"RIGHTSOURCE", false);
    parameters->SetParam(L"LEFTSOURCE", false);
  }
}

// ---- caption

std::wstring TIOConfigFrm::MakeCaption() {
  // Also works without a browser or a device, so a caption can be asked for at any time; the text
  // then says that there is no device.
  Mpd_ns::IBaseDevice* device = browse_ ? browse_->GetDevice() : nullptr;
  const std::wstring ending = L", Audio and Logic I/O  Configuration";
  if (!device) return L"\"<NO Device>\"" + ending;
  return device->GetDeviceTypeText() + L" \"" + device->AsMPO()->AsEO()->GetName() + L"\"" + ending;
}

std::wstring TIOConfigFrm::GetFrameCaption() { return MakeCaption(); }

// ---- parts

void TIOConfigFrm::FillAddMenu(QMenu* menu) {
  // Hands the browser two callbacks: one for a chosen entry, one that sets an entry's enabled
  // state and image. The first can run after this method has returned, so it tests browse_ again.
  // The mode ID plays no part in adding.
  if (!menu || !browse_) return;
  browse_->BuildTreeMenu(
      menu,
      [this](std::uint32_t typeID, std::uint32_t) {
        if (browse_) browse_->AddPart(typeID);
      },
      [this](std::uint32_t typeID, std::uint32_t modeID, bool& enabled, std::int32_t& image) {
        // A part on the block list is refused before the browser is asked whether it can be added.
        enabled = browse_ && !addBlockList_.count(typeID) && browse_->CanAddPart(typeID);
        image = PartItemStatusImage(typeID, modeID);
      });
}

void TIOConfigFrm::FillChangeMenu(QMenu* menu) {
  if (!menu || !browse_) return;
  Mpd_ns::IIOUnit* unit = browse_->GetCurrentIOUnit();
  Hwinfo_ns::IHWInfoDB* database = IOCfgDatabase();
  // Stays empty without a current unit, its part information or the database. The menu is then
  // built from an empty list of alternatives.
  Bo_ns::TObjectsList alternatives(nullptr, L"IOConfgFrm_AltList");
  if (unit && unit->GetPartInfo() && database)
    database->ListPartOptions(unit->GetPartInfo(), unit->GetModeBits(), L"EXCHANGE_TYPES", alternatives);
  browse_->BuildTreeMenu(
      menu,
      [this](std::uint32_t typeID, std::uint32_t modeID) {
        if (browse_) browse_->ExchangeUnitType(typeID, modeID);
      },
      [this](std::uint32_t typeID, std::uint32_t modeID, bool& enabled, std::int32_t& image) {
        // Unlike in the add menu, only the block list decides here; CanAddPart is not asked.
        enabled = !addBlockList_.count(typeID);
        image = PartItemStatusImage(typeID, modeID);
      },
      &alternatives);
  // Greys the submenu out when there is no type to change to.
  menu->setEnabled(!menu->isEmpty());
}

void TIOConfigFrm::AddActnExecute() {
  FillAddMenu(PopupAdd);
  // Opens the menu at the button's lower left corner.
  PopupAdd->popup(btnAdd->mapToGlobal(QPoint(0, btnAdd->height())));
}

bool TIOConfigFrm::IsDeleteEnabled() {
  Mpd_ns::IIOUnit* unit = browse_ ? browse_->GetCurrentIOUnit() : nullptr;
  // The unit's type must be among the IO_UNITS terms. Without the database that set is empty, so
  // the answer is false.
  return unit && HWDBTermValues(L"IO_UNITS").count(unit->GetTypeID()) != 0;
}

void TIOConfigFrm::LblOptionDialogClick() {
  // The text is "1, 3". It lives until this method returns, so the pointer in the message is good
  // only during the call.
  const std::wstring text = Platform::FormatW(L"%d, %d", 1, 3);
  Qrbapp::SendWindowMessage(GetMainWindowHandle(), kIOCfgOptionsMessage,
                            reinterpret_cast<Platform::WParam>(text.c_str()), 0);
}

void TIOConfigFrm::GetEnabledResults(std::set<int>& results) {
  TBaseFrame::GetEnabledResults(results);
  results.insert(1);
}

// ---- the cycle

Qrbobjedit::TQRBEditControllerBase* TIOConfigFrm::IOOptionsController() const {
  // Null without the signal options frame, or when that frame has no property controller, so
  // callers test the result.
  return ioOptions_ ? static_cast<Qrbobjedit::TQRBEditControllerBase*>(ioOptions_->GetPropertyController()) : nullptr;
}

// Gives the browser and the signal list the undo manager of their context, then gives the
// browser's to the option frames. Call it after each change of context, or the controllers go on
// recording in the manager of the former one.
void TIOConfigFrm::ApplyUndoManagers() {
  for (Qrbobjedit::TQRBEditControllerBase* controller :
       {static_cast<Qrbobjedit::TQRBEditControllerBase*>(browse_), static_cast<Qrbobjedit::TQRBEditControllerBase*>(signals_)})
    if (auto* project = dynamic_cast<Qrbobjedit::TEditControllerMPBOBase*>(controller))
      controller->SetUndoManager(project->GetContextUndoManager());
  // The option frames' controllers record their edits where the browser records its own.
  Bo_ns::IUndoManager* undo = browse_ ? browse_->GetUndoManager() : nullptr;
  if (Qrbobjedit::TQRBEditControllerBase* connector = portOptions_ ? portOptions_->GetController() : nullptr)
    connector->SetUndoManager(undo);
  if (Qrbobjedit::TQRBEditControllerBase* signalOptions = IOOptionsController()) signalOptions->SetUndoManager(undo);
  if (ioOptions_ && ioOptions_->GetUnitItemController()) ioOptions_->GetUnitItemController()->SetUndoManager(undo);
}

void TIOConfigFrm::InitFrame() {
  if (!browse_) return;
  // Bit 0 is always added to the setting: 6 becomes 7, and a missing setting gives 1.
  browse_->SetItemStatusFilter(static_cast<std::uint32_t>(IOCfgSetting(L"ItemFilter")) | 1u);
  if (mode_ == 0) SetMode(1);
  // Emptied first, so that the blocked parts of a former device do not carry over to one that
  // allows the audio network.
  addBlockList_.clear();
  Mpd_ns::IBaseDevice* device = browse_->GetDevice();
  if (device && !device->AllowsAudioNetwork()) addBlockList_ = HWDBTermValues(L"AUDIO_NETWORK_PARTS");
  // The link is hidden once the four lowest bits of the setting are all set: at 7 it shows, at 15
  // it does not.
  LblOptionDialog->setVisible((IOCfgSetting(L"ItemFilter") & 0xF) != 0xF);
  if (optionKind_ == 2) unitOptions_->UpdatePanels(browse_->GetCurrentIOUnit(), true);
}

void TIOConfigFrm::ExitFrame() {
  // Forgets the shown item only; the mode, the context and the option frames stay as they are.
  owner_ = nullptr;
  ident_.SetIdent(Mpd_ns::TBUnitItemIdent::TIdent{});
}

// Selects the unit that the object is or belongs to. If there is none, or the tree does not
// contain it, the first unit in the tree is taken instead.
void TIOConfigFrm::SelectElementOf(Bo_ns::IBlockObject* object) {
  auto* model = object ? dynamic_cast<Mpd_ns::IMPObject*>(object) : nullptr;
  Mpd_ns::IIOUnit* unit = object ? dynamic_cast<Mpd_ns::IIOUnit*>(object) : nullptr;
  // A channel or a routing shows the unit it belongs to.
  for (Bo_ns::IBlockObject* step = object; !unit && step; step = step->GetParent())
    unit = dynamic_cast<Mpd_ns::IIOUnit*>(step);
  (void)model;
  Bo_ns::IQRBEditObject* element = nullptr;
  if (unit) {
    Mpd_ns::TBUnitItemIdent ident;
    ident.SetUnit(static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()));
    element = browse_->FindIdentElement(ident);
  }
  // Without a unit the first unit of the device is the selection.
  const std::uint32_t count = browse_->GetElementCount(nullptr, true, false);
  for (std::uint32_t i = 0; !element && i < count; ++i) {
    // Entries can be missing or be nodes of another kind, and both are skipped. The loop stops at
    // the first unit.
    Bo_ns::TListObject* entry = browse_->GetListObjectAt(i, nullptr);
    if (entry && Mp_ctrls::BrowseNodeKind(entry->TryGetEditObject()) == Mp_ctrls::kBrowseNodeUnit)
      element = entry->TryGetEditObject();
  }
  // A tree without units keeps its present selection.
  if (!element) return;
  // Holds the browser's GUI while the old selection is cleared and the new one made.
  Qrbobjedit::TECGUILockScope lock(*browse_);
  browse_->ClearSelection(false);
  browse_->Select(element, true);
}

// Points the whole frame at the device of the given object. The order counts: edit mode, context,
// undo managers from that context, then the selection, which needs the tree of the new device.
void TIOConfigFrm::SelectObject(Bo_ns::IBlockObject* object) {
  if (!browse_ || !signals_) return;
  if (mode_ != 1) SetMode(1);
  Mpd_ns::IBaseDevice* device = IOCfgDeviceOf(object);
  // An object without a device leaves the former context and selection in place, although the mode
  // may already have changed.
  if (!device) return;
  for (Qrbobjedit::TQRBEditControllerBase* controller :
       {static_cast<Qrbobjedit::TQRBEditControllerBase*>(browse_), static_cast<Qrbobjedit::TQRBEditControllerBase*>(signals_)})
    if (controller->GetEditMode() != Qrbobjedit::cmEdit) controller->SetEditMode(Qrbobjedit::cmEdit);
  Bo_ns::IBlockObject* context = device->AsMPO()->AsBO();
  // The second argument is true only when the device differs from the one already shown.
  browse_->SetContext(context, context != browse_->GetContext(), nullptr);
  ApplyUndoManagers();
  SelectElementOf(object);
  addBlockList_.clear();
  if (!device->AllowsAudioNetwork()) addBlockList_ = HWDBTermValues(L"AUDIO_NETWORK_PARTS");
  SetFrameCaption(MakeCaption());
  if (browseBinder_) browseBinder_->Update();
}

// Collects the values listed under a keyword; duplicates fall together in the set. Without the
// database the set is empty, which blocks no part in the menus and lets no unit be removed.
std::set<std::uint32_t> HWDBTermValues(const wchar_t* keyword) {
  std::set<std::uint32_t> values;
  Hwinfo_ns::IHWInfoDB* database = IOCfgDatabase();
  if (!database) return values;
  Bo_ns::TObjectsList terms(nullptr, keyword);
  database->ListKeyTerms(keyword, terms, nullptr);
  for (std::uint32_t i = 0; i < terms.Count(); ++i)
    values.insert(static_cast<std::uint32_t>(terms.GetItemConst(i).GetValue()));
  return values;
}

// Returns the image number for a part's status, or -1 for none. A value of 5 gives 5; a missing
// value, 0, a negative number and kIOCfgNoResource give -1, as does a missing database.
std::int32_t PartItemStatusImage(std::uint32_t typeID, std::uint32_t modeID) {
  Hwinfo_ns::IHWInfoDB* database = IOCfgDatabase();
  if (!database) return -1;
  const Hwinfo_ns::TConstValue value = database->GetPartConst(typeID, modeID, L"RESOURCE.ITEMSTATUS");
  const std::int32_t number = value.Value;
  return value.HasValue() && static_cast<std::uint32_t>(number) != kIOCfgNoResource && number > 0 ? number : -1;
}

void RegisterIOConfigFrame() { RegisterFrameClass<TIOConfigFrm>(L"TIOConfigFrm"); }

}  // namespace Mixplan
