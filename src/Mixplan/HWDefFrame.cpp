/*
 * Builds and runs the hardware page of a device: a tree of its units, the options of the selected
 * unit and the configuration of its inputs and outputs, with hosted list pages as further tabs.
 * One browse controller stands at the centre: both side frames are tied to it, the menus add and
 * remove units through it, and its notifications come back to refresh the hardware fitting and the
 * remove button. InitFrame takes the device from the application's current object, and
 * SelectObject follows later selections. The constructor's links between the controllers have to
 * be undone in the destructor before the controllers go.
 */
#include "Mixplan/HWDefFrame.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/HostedListPages.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/UnitOptionsFrm.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Mixplan {

namespace {

constexpr std::uint32_t kHWDefOptionsMessage = 1133;

// The user setting "ItemFilter"; 1 when it was never set.
std::uint32_t HWDefItemFilter() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Bo_ns::IQRBPropertyManager* store = app ? app->GetConfig().GetPropertyManager() : nullptr;
  // The presence test tells a stored 0 from a setting that was never made. The default of 1 also
  // applies without an application or a configuration store.
  if (!store || !store->HasProperty(L"ItemFilter", false)) return 1;
  return static_cast<std::uint32_t>(store->GetPropertyInt32(L"ItemFilter"));
}

// Climbs from the object towards the root and answers the first device met, either the object
// itself or the one its model reports. At most twelve objects are looked at, the start included,
// so a device eleven parents up is found and one twelve up is not; the limit also ends a chain
// that loops.
Mpd_ns::IBaseDevice* HWDefDeviceOf(Bo_ns::IBlockObject* object) {
  for (int depth = 0; object && depth < 12; ++depth) {
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) return device;
    if (auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object))
      if (Mpd_ns::IBaseDevice* device = model->GetDevice()) return device;
    object = object->GetParent();
  }
  return nullptr;
}

Mpd_ns::IBaseDevice* HWDefCurrentDevice() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? HWDefDeviceOf(app->GetCurrentObject(0)) : nullptr;
}

// A label that acts like a link: QLabel has no clicked signal, so the release of the left button
// calls the function it was given. An empty function is allowed.
class THWDefClickLabel final : public QLabel {
 public:
  THWDefClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
      : QLabel(text, parent), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

// Builds the widgets first, then the actions and menus, then the browse controller over the
// finished tree, and last the two side frames and the hosted pages, which need that controller or
// the tab bar and stack. Several handlers test browse_ because it is null until its part is
// reached and again after teardown.
THWDefFrm::THWDefFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("HWDefFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  TabControl1 = new QTabBar(this);
  TabControl1->setObjectName(QStringLiteral("TabControl1"));
  TabControl1->setExpanding(false);
  TabControl1->setDrawBase(false);
  TabControl1->addTab(QStringLiteral("Hardware"));
  layout->addWidget(TabControl1);
  stack_ = new QStackedWidget(this);
  stack_->setObjectName(QStringLiteral("Panel1"));
  layout->addWidget(stack_, 1);
  Panel10 = new QWidget(stack_);
  Panel10->setObjectName(QStringLiteral("Panel10"));
  stack_->addWidget(Panel10);
  auto* pageLayout = new QVBoxLayout(Panel10);
  pageLayout->setContentsMargins(0, 0, 0, 0);

  Splitter1 = new QSplitter(Qt::Horizontal, Panel10);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  pageLayout->addWidget(Splitter1, 1);
  auto* tree = new QWidget(Splitter1);
  tree->setObjectName(QStringLiteral("pnUETree"));
  auto* treeLayout = new QVBoxLayout(tree);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(QStringLiteral("Hardware units"), tree);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* groupLayout = new QVBoxLayout(GroupBox1);
  groupLayout->setContentsMargins(2, 2, 2, 2);
  VST_CTRL_UNITS = new VTControls::TVTFilterableStringTree(GroupBox1);
  VST_CTRL_UNITS->setObjectName(QStringLiteral("VST_CTRL_UNITS"));
  VST_CTRL_UNITS->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Several units can be marked at once, but CanRemoveSelectedUnit accepts exactly one.
  VST_CTRL_UNITS->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Without this policy the tree would not emit customContextMenuRequested, to which PopupMenu1 is
  // connected below.
  VST_CTRL_UNITS->setContextMenuPolicy(Qt::CustomContextMenu);
  groupLayout->addWidget(VST_CTRL_UNITS, 1);
  treeLayout->addWidget(GroupBox1, 1);
  auto* buttons = new QWidget(tree);
  buttons->setObjectName(QStringLiteral("Panel6"));
  auto* buttonsLayout = new QVBoxLayout(buttons);
  buttonsLayout->setContentsMargins(2, 2, 2, 2);
  LblOptionDialog = new THWDefClickLabel(QStringLiteral("Click here to see more modules"), buttons,
                                         [this] { LblOptionDialogClick(); });
  LblOptionDialog->setObjectName(QStringLiteral("LblOptionDialog"));
  LblOptionDialog->setWordWrap(true);
  buttonsLayout->addWidget(LblOptionDialog);
  auto* buttonRow = new QHBoxLayout;
  Button1 = new QPushButton(buttons);
  Button1->setObjectName(QStringLiteral("Button1"));
  btnAdd = new QPushButton(buttons);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  buttonRow->addWidget(btnAdd);
  buttonRow->addWidget(Button1);
  buttonsLayout->addLayout(buttonRow);
  treeLayout->addWidget(buttons);
  Splitter1->addWidget(tree);

  auto* right = new QWidget(Splitter1);
  right->setObjectName(QStringLiteral("Panel3"));
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  Splitter3 = new QSplitter(Qt::Vertical, right);
  Splitter3->setObjectName(QStringLiteral("Splitter3"));
  rightLayout->addWidget(Splitter3, 1);
  pnUnitOpts = new QWidget(Splitter3);
  pnUnitOpts->setObjectName(QStringLiteral("pnUnitOpts"));
  auto* optionsLayout = new QVBoxLayout(pnUnitOpts);
  optionsLayout->setContentsMargins(0, 0, 0, 0);
  Splitter3->addWidget(pnUnitOpts);
  Panel2 = new QWidget(Splitter3);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* ioLayout = new QVBoxLayout(Panel2);
  ioLayout->setContentsMargins(0, 0, 0, 0);
  Splitter3->addWidget(Panel2);
  Splitter1->addWidget(right);
  // Extra width goes to the right side when the frame grows, while the tree keeps its size; 240
  // and 560 are just the starting shares.
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({240, 560});
  Splitter3->setSizes({260, 300});

  // Actions and menus.
  AddUnitActn = new QAction(QStringLiteral("Add Unit..."), this);
  AddUnitActn->setObjectName(QStringLiteral("AddUnitActn"));
  DelUnitActn = new QAction(QStringLiteral("Remove Unit"), this);
  DelUnitActn->setObjectName(QStringLiteral("DelUnitActn"));
  DelUnitActn->setEnabled(false);
  AddUnitContext = new QAction(QStringLiteral("Attach new Unit ..."), this);
  AddUnitContext->setObjectName(QStringLiteral("AddUnitContext"));
  AddUnitContext->setVisible(false);
  connect(AddUnitActn, &QAction::triggered, this, &THWDefFrm::AddUnitActnExecute);
  connect(DelUnitActn, &QAction::triggered, this, &THWDefFrm::DelUnitActnExecute);
  // The buttons copy the actions' texts once, so a later change of an action's text does not reach
  // them.
  btnAdd->setText(AddUnitActn->text());
  Button1->setText(DelUnitActn->text());
  // The action was disabled before the changed signal is connected below, so the button has to be
  // brought to the same state by hand once.
  Button1->setEnabled(false);
  connect(btnAdd, &QPushButton::clicked, AddUnitActn, &QAction::trigger);
  connect(Button1, &QPushButton::clicked, DelUnitActn, &QAction::trigger);
  connect(DelUnitActn, &QAction::changed, this, [this] { Button1->setEnabled(DelUnitActn->isEnabled()); });
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  mnuAdd = PopupMenu1->addMenu(QStringLiteral("Add Unit"));
  mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
  PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N5"));
  // The same action under a second name, so enabling or disabling DelUnitActn also governs the
  // menu entry.
  RemoveUnit1 = DelUnitActn;
  PopupMenu1->addAction(DelUnitActn);
  connect(PopupMenu1, &QMenu::aboutToShow, this, &THWDefFrm::PopupMenu1Popup);
  PopupMenu3 = new QMenu(this);
  PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
  connect(PopupMenu3, &QMenu::aboutToShow, this, &THWDefFrm::PopupMenu3Popup);
  // An item view reports the point in viewport coordinates, so the viewport and not the tree
  // itself must map it; otherwise the menu would be off by the header and frame.
  connect(VST_CTRL_UNITS, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(VST_CTRL_UNITS->viewport()->mapToGlobal(at)); });

  // The unit browser: the device's units of the visible types, as one flat list.
  Qrbobjedit::IQRBEC_Container* container = GetECContainer();
  Mp_ctrls::TQRBEditCtrlInitIOUnitBrowse init;
  init.control = static_cast<QWidget*>(VST_CTRL_UNITS);
  init.browseMode = 7;
  init.partsFilter = nullptr;
  browse_ = new Mp_ctrls::TQRBEditCtrlIOUnitBrowse(container, &init);
  browse_->Initialize();
  if (container) container->OnControllerCreated(browse_);
  browse_->SetFilterKeyword(L"CORE_UNITS_VISIBLE");
  browse_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                 Bo_ns::IBlockObject*& out) {
    // The device is looked up anew on each request, and the filter is read again so that a changed
    // user setting takes effect. Without a device the output is left as the caller set it.
    Mpd_ns::IBaseDevice* device = HWDefCurrentDevice();
    if (browse_) browse_->SetItemStatusFilter(HWDefItemFilter());
    if (device) out = device->AsMPO()->AsBO();
    return true;
  };
  // The tree selects several units at once; "Remove Unit" then stays disabled.
  browse_->OnActionEnabled = [](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t actionID, bool enabled) {
    // Action 0x34 is forced on; any other action keeps the state it came with.
    return actionID == 0x34 ? true : enabled;
  };
  browse_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { SelectionChanged(); };
  browse_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                        std::uint32_t actionID, std::uint32_t state,
                                        Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    ActionState(actionID, state, parameters);
  };
  // Clicks run the same check as the multi-selection callback, so the remove action is also
  // brought up to date when a click does not change the selection.
  connect(VST_CTRL_UNITS, &QAbstractItemView::clicked, this, [this](const QModelIndex&) { SelectionChanged(); });

  unitOptions_ = new TUnitOptionsFrm(pnUnitOpts);
  unitOptions_->AfterConstruction();
  optionsLayout->addWidget(unitOptions_, 1);
  // The options frame now holds the controller too; the destructor takes it back before the
  // controller is released.
  unitOptions_->SetController(browse_);

  ioConfig_ = new TIOConfigFrm(Panel2, L"THWDefIOCfg");
  ioConfig_->setObjectName(QStringLiteral("THWDefIOCfg"));
  ioConfig_->AfterConstruction();
  if (Mp_ctrls::TQRBEditCtrlIOUnitBrowse* ports = ioConfig_->BrowseController()) {
    // The port browser takes its context from the unit tree, so a unit chosen there determines
    // what it shows. The number 320 and the action list given to UpdateMasterLink must stay the
    // same as in the destructor, where the link is removed.
    ports->SetContextMaster(browse_);
    ioConfig_->SetMode(5);
    ports->UpdateMasterLink(browse_, true, 320, Qrbobjedit::TECActionIDs{106, 107, 108, 109, 110, 7, 8});
  }
  ioLayout->addWidget(ioConfig_, 1);

  // Read once for the life of the frame, as CanRemoveSelectedUnit looks types up here on each
  // change of selection.
  notRemovable_ = HWDBTermValues(L"CORE_UNITS_NOT_REMOVABLE");
  lists_ = std::make_unique<HostedListPages>(this, L"THWDefFrm", TabControl1, stack_, Panel10);
}

// Takes things down against the direction of their dependencies: the hosted pages while the tab
// bar and stack still exist, then the links to the browse controller, then the side frames that
// used it, and the controller itself last.
THWDefFrm::~THWDefFrm() {
  BeforeDestruction();
  lists_.reset();
  if (unitOptions_) unitOptions_->SetController(nullptr);
  if (ioConfig_) {
    if (Mp_ctrls::TQRBEditCtrlIOUnitBrowse* ports = ioConfig_->BrowseController()) {
      // Unlinking needs both controllers alive, so it comes before FreeFrame destroys the frame
      // that holds the port browser.
      ports->UpdateMasterLink(browse_, false, 320, Qrbobjedit::TECActionIDs{106, 107, 108, 109, 110, 7, 8});
      ports->SetContextMaster(nullptr);
    }
    FreeFrame(ioConfig_);
    ioConfig_ = nullptr;
  }
  if (unitOptions_) {
    FreeFrame(unitOptions_);
    unitOptions_ = nullptr;
  }
  if (browse_) {
    // These callbacks capture this frame, so they are cleared first; switching off or releasing
    // the controller could otherwise call into a frame already being destroyed.
    browse_->OnGetContext = nullptr;
    browse_->OnActionEnabled = nullptr;
    browse_->FOnMultiSelect = nullptr;
    browse_->OnNotifyActionState = nullptr;
    Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
    Qrbobjedit::TMPCtrlFactory* factory = app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
    Qrbobjedit::IQRBEC_Container* container = browse_->GetContainer();
    // The factory takes the controller back when it and the container are there. Otherwise, for
    // instance when the application object is already gone, the frame ends the editing itself and
    // deletes it.
    if (factory && container) {
      factory->ReleaseController(container, browse_);
    } else {
      browse_->SetEditMode(Qrbobjedit::cmOff);
      delete browse_;
    }
    browse_ = nullptr;
  }
}

std::wstring THWDefFrm::CaptionOf(Mpd_ns::IBaseDevice* device) {
  if (!device) return L"Hardware definition";
  return device->GetDeviceTypeText() + L" \"" + device->AsMPO()->AsEO()->GetName() + L"\", Hardware definition";
}

std::wstring THWDefFrm::GetFrameCaption() { return CaptionOf(device_); }

// Decides whether the remove action is offered and, once more, whether it runs. The cheap tests on
// the selection come first, then the type and parent, then the search through the device, and
// finally the controller's own answer for action 7.
bool THWDefFrm::CanRemoveSelectedUnit() {
  if (!browse_ || browse_->GetSelectedCount() != 1) return false;
  if (Mp_ctrls::BrowseNodeKind(browse_->GetFirstSelected()) != Mp_ctrls::kBrowseNodeUnit) return false;
  Mpd_ns::IIOUnit* unit = browse_->GetCurrentIOUnit();
  if (!unit || notRemovable_.count(unit->GetTypeID())) return false;
  // A unit that belongs to another one cannot be removed by itself.
  if (unit->GetParentUnit()) return false;
  // No unit of the device holds it among its sub-units.
  Mpd_ns::IBaseDevice* device = browse_->GetDevice();
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  // The search takes a 16-bit number, so the ID is cut to that size. The result is compared with
  // the unit itself, so a different part found under the same number does not block the removal.
  const auto number = static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID());
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* other = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i));
    if (other && other != unit && other->FindSubUnitOrComponent(number) == unit) return false;
  }
  return browse_->IsActionEnabled(7);
}

// The single place that sets the remove action; its changed signal passes the state on to Button1.
void THWDefFrm::SelectionChanged() { DelUnitActn->setEnabled(CanRemoveSelectedUnit()); }

void THWDefFrm::UpdateHWFitting() {
  // With a browser its own device counts, even if it has none and nothing happens; device_ serves
  // only when there is no browser.
  if (Mpd_ns::IBaseDevice* device = browse_ ? browse_->GetDevice() : device_) device->UpdateHWFitting(false);
}

// Receives the browser's action notifications. Success decides about the fitting, while the done
// state refreshes the remove action whatever the action was.
void THWDefFrm::ActionState(std::uint32_t actionID, std::uint32_t state,
                            Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
  if (state == Qrbobjedit::eatActionSucceeded && actionID == 7) {
    UpdateHWFitting();
  } else if (state == Qrbobjedit::eatActionSucceeded && actionID >= 106 && actionID <= 110) {
    auto* drag = dynamic_cast<Unitslink_ns::TQRBUnitDragCtrlObj*>(parameters);
    // Drag actions can succeed without calling for a new fitting, so the result must be 3.
    // Parameters that are null or of another class fail the cast and are passed over.
    if (drag && drag->Result == 3) UpdateHWFitting();
  }
  if (state == Qrbobjedit::eatActionDone) SelectionChanged();
}

// Fills a menu with the unit types that can be added: the database lists the insertable types, the
// user's item filter thins them out, and the browser builds the entries. It may be called
// repeatedly, since the old entries are cleared first.
bool THWDefFrm::BuildAddMenu(QMenu* menu) {
  if (!menu || !browse_) return false;
  menu->clear();
  Bo_ns::TObjectsList types(nullptr, L"HWDefInsertable");
  if (Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB()) {
    database->ListKeyTerms(L"CORE_UNITS_INSERTABLE", types, nullptr);
    database->FilterByItemStatus(types, HWDefItemFilter());
  }
  browse_->SetItemStatusFilter(HWDefItemFilter());
  browse_->BuildTreeMenu(
      menu,
      [this](std::uint32_t typeID, std::uint32_t) {
        // This runs when an entry is chosen, long after the menu was built, so the browser is
        // tested again.
        if (browse_) browse_->AddPart(typeID);
      },
      [this](std::uint32_t typeID, std::uint32_t modeID, bool& enabled, std::int32_t& image) {
        enabled = browse_ && browse_->CanAddPart(typeID);
        image = PartItemStatusImage(typeID, modeID);
      },
      &types);
  const bool filled = !menu->isEmpty();
  // An empty menu is disabled, which greys out the "Add Unit" submenu instead of opening an empty
  // one.
  menu->setEnabled(filled);
  return filled;
}

void THWDefFrm::PopupMenu1Popup() {
  // Rebuilt at each opening, so that the entries fit the present device, selection and filter
  // setting.
  BuildAddMenu(mnuAdd);
  SelectionChanged();
}

void THWDefFrm::PopupMenu3Popup() { BuildAddMenu(PopupMenu3); }

void THWDefFrm::AddUnitActnExecute() {
  BuildAddMenu(PopupMenu3);
  // The point (0, height) is the button's lower left corner, so the menu opens directly beneath
  // it.
  PopupMenu3->popup(btnAdd->mapToGlobal(QPoint(0, btnAdd->height())));
}

void THWDefFrm::DelUnitActnExecute() {
  // Checked again at the moment of running, because the action's enabled state is only as recent
  // as the last SelectionChanged.
  if (!browse_ || !CanRemoveSelectedUnit()) return;
  browse_->ExecuteAction(7, nullptr);
}

void THWDefFrm::LblOptionDialogClick() {
  const std::wstring text = Platform::FormatW(L"%d, %d", 1, 3);
  // The text is "1, 3" and lives in a local string, so the receiver has to read it while the
  // message is being handled and must not keep the pointer.
  Qrbapp::SendWindowMessage(GetMainWindowHandle(), kHWDefOptionsMessage,
                            reinterpret_cast<Platform::WParam>(text.c_str()), 0);
}

// Brings the frame up for the application's current device, which may be null and then empties the
// browser. The browser is prepared before the side frames are enabled, as they work on it.
void THWDefFrm::InitFrame() {
  device_ = HWDefCurrentDevice();
  if (browse_) {
    // Set before the context, so that the units are listed with the current filter from the start.
    browse_->SetItemStatusFilter(HWDefItemFilter());
    if (browse_->GetEditMode() != Qrbobjedit::cmEdit) browse_->SetEditMode(Qrbobjedit::cmEdit);
    Bo_ns::IBlockObject* context = device_ ? device_->AsMPO()->AsBO() : nullptr;
    browse_->SetContext(context, context != browse_->GetContext(), nullptr);
    if (auto* project = dynamic_cast<Qrbobjedit::TEditControllerMPBOBase*>(static_cast<Qrbobjedit::TQRBEditControllerBase*>(browse_)))
      browse_->SetUndoManager(project->GetContextUndoManager());
  }
  if (unitOptions_) unitOptions_->EnableFrame();
  if (ioConfig_) {
    ioConfig_->EnableFrame();
    if (Mp_ctrls::TQRBEditCtrlIOUnitBrowse* ports = ioConfig_->BrowseController()) {
      if (ports->GetEditMode() != Qrbobjedit::cmEdit) ports->SetEditMode(Qrbobjedit::cmEdit);
      // Both browsers share one undo manager, so changes to units and to ports land in the same
      // history. The unit browser must have received its own before this.
      if (browse_) ports->SetUndoManager(browse_->GetUndoManager());
    }
  }
  // The hint disappears once all four low bits of the filter are set: with 1 it shows, with 0xF or
  // 0x1F it is hidden.
  LblOptionDialog->setVisible((HWDefItemFilter() & 0xF) != 0xF);
  SetFrameCaption(CaptionOf(device_));
  UpdateHWFitting();
  SelectionChanged();
  if (lists_) lists_->Enable();
}

// Undoes the enabling in the reverse order of InitFrame. The side frames are asked first, so one
// that is already disabled is not disabled twice.
void THWDefFrm::ExitFrame() {
  if (lists_) lists_->Disable();
  if (ioConfig_ && ioConfig_->IsFrameEnabled()) ioConfig_->DisableFrame();
  if (unitOptions_ && unitOptions_->IsFrameEnabled()) unitOptions_->DisableFrame();
}

void THWDefFrm::hideEvent(QHideEvent* event) {
  // A spontaneous hide comes from the window system, such as minimising, and leaves the pages
  // running. While the frame is enabled, switching them off is left to ExitFrame.
  if (!event->spontaneous() && lists_ && !IsFrameEnabled()) lists_->Disable();
  TBaseFrame::hideEvent(event);
}

void THWDefFrm::SelectObject(Bo_ns::IBlockObject* object) {
  // The hosted pages receive every object, including one without a device, before the hardware
  // page decides whether it is concerned.
  if (lists_) lists_->SelectObject(object);
  Mpd_ns::IBaseDevice* device = HWDefDeviceOf(object);
  // An object outside any device leaves the last device on show.
  if (!device || !browse_) return;
  // Moving between objects of the same device must not set the context again; only the remove
  // action is checked anew.
  if (device != device_) {
    device_ = device;
    Bo_ns::IBlockObject* context = device->AsMPO()->AsBO();
    browse_->SetContext(context, context != browse_->GetContext(), nullptr);
    SetFrameCaption(CaptionOf(device_));
  }
  SelectionChanged();
}

// The name is the same one the constructor passes to HostedListPages, so changing it here alone
// would part the frame from its list pages.
void RegisterHWDefFrame() { RegisterFrameClass<THWDefFrm>(L"THWDefFrm"); }

}  // namespace Mixplan
