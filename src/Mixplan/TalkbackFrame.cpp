/*
 * Shows the talkback system of a project as a member matrix with an options page, and writes the
 * user's changes back. Two controllers do the work: properties_ holds the system as its context,
 * and controller_ takes the grid's matrix from it as its master. ShowSystem sets both contexts in
 * that order and then calls SystemFill for the device row and MemberFill for the fields of the
 * selected member. Both fills set filling_, which the change handlers test, so that showing a
 * value does not store it again. The controllers work with objects owned by the frame, so the
 * destructor takes them down before those go.
 */
#include "Mixplan/TalkbackFrame.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBCtrls/ECLabelEditBinding.h"
#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/ElementImages.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/ElementCanvas.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioFrm.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/QRBLogicSources.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/TalkbackIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/CtrlTalkback.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"

namespace Mixplan {

// The images of the connection states: none, connected, connected with a talk key, key only.
class TTalkbackStateImages final : public Qrbobjedit::IElementImages, public Qrbobjedit::IElementPixmaps {
 public:
  // The position of a colour is the image index for the state. The first state gets a fully
  // transparent pixmap instead of none, so the other indexes keep their places.
  TTalkbackStateImages() {
    const QColor colours[] = {Qt::transparent, QColor(0x2E, 0x9E, 0x3A), QColor(0x1F, 0x5F, 0xC8),
                              QColor(0xE0, 0x8A, 0x00)};
    for (const QColor& colour : colours) {
      QPixmap pixmap(kSize, kSize);
      pixmap.fill(Qt::transparent);
      if (colour.alpha() != 0) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(colour.darker(140));
        painter.setBrush(colour);
        painter.drawEllipse(2, 2, kSize - 5, kSize - 5);
      }
      pixmaps_.push_back(pixmap);
    }
  }
  std::int32_t GetImageCount() override { return static_cast<std::int32_t>(pixmaps_.size()); }
  std::int32_t GetImageWidth() override { return kSize; }
  std::int32_t GetImageHeight() override { return kSize; }
  QPixmap GetPixmap(std::int32_t index) override {
    // An index outside the list, negative ones included, gives a null pixmap.
    return index >= 0 && index < GetImageCount() ? pixmaps_[static_cast<std::size_t>(index)] : QPixmap();
  }

 private:
  static constexpr int kSize = 16;
  std::vector<QPixmap> pixmaps_;
};

namespace {

// The grid's cells as the form gives them: 66 wide, 30 high.
constexpr std::int32_t kTalkbackColWidth = 66;
constexpr std::int32_t kTalkbackRowHeight = 30;
constexpr int kTalkbackLabelLength = 16;
constexpr std::uint32_t kTalkbackDeviceQuestion = 0x60020062;

Qrbobjedit::TMPCtrlFactory* TalkbackFactory() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
}

Bo_ns::IBlockObject* TalkbackSystemBlock(Mpd_ns::ITalkbackSystem* system) {
  return system ? dynamic_cast<Bo_ns::IBlockObject*>(system) : nullptr;
}

// The talkback system of the row shown: the system itself, or the system a member or the
// matrix belongs to.
Bo_ns::IBlockObject* TalkbackSystemShown(Bo_ns::IBlockObject* object) {
  // Looks at the object itself and at most three of its parents, so something nested deeper counts
  // as belonging to no system.
  for (int depth = 0; object && depth < 4; ++depth) {
    if (auto* system = dynamic_cast<Mpd_ns::ITalkbackSystem*>(object)) return TalkbackSystemBlock(system);
    object = object->GetParent();
  }
  return nullptr;
}

// The talkback system of the active project.
Bo_ns::IBlockObject* TalkbackProjectSystem() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Mpd_ns::IMPProject* project = app ? app->AsMP5App()->GetActiveProject() : nullptr;
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? TalkbackSystemBlock(global->GetTalkbackSystem()) : nullptr;
}

// The new row is owned by the layout it is added to; callers just fill it and have nothing to
// delete.
QHBoxLayout* TalkbackRow(QWidget* parent, QBoxLayout* into) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  into->addLayout(row);
  (void)parent;
  return row;
}

}  // namespace

// The "Audio Sources" and "Logic Sources" windows as the talkback controller's pickers: each is
// set up on the matrix device with the member's link field as the destination of a choice.
class TTalkbackSourcePickers final : public Qrbobjedit::IQRBTalkSourcePicker,
                                     public Qrbobjedit::IQRBLogicSourcePicker {
 public:
  // The frame creates its pickers in its initializer list, before its widgets exist. The pointer
  // is therefore just stored here, and the fields are read when a picker is set up.
  explicit TTalkbackSourcePickers(TTalkbackFrm* frame) : frame_(frame) {}

  void Setup(std::uint32_t, void*, std::uint32_t, Mpd_ns::IAudioID* current) override {
    TQRBAudioSources* window = GetAudioSources();
    Mpd_ns::IBaseDevice* device = MatrixDevice();
    if (!window) return;
    // The settings are applied before the frame is set up, and the member's source field is named
    // as the target of the choice. Without a matrix device the window is set up on a null object.
    window->ApplySettings();
    QRBSourceFrames::TAudioDropSource target(static_cast<QObject*>(frame_->TBMemberSource));
    window->Frame()->SetupFromObject(device ? device->AsMPO() : nullptr, target, current);
  }
  void Setup(Mpd_ns::IBaseDevice* device, std::uint32_t, Mpd_ns::ILogicID* logicID) override {
    TQRBLogicSources* window = GetLogicSources();
    if (!window) return;
    window->ApplySettings();
    QRBLogicFrame::TLogicDropSource target(static_cast<QObject*>(frame_->BlockLogic));
    // Here the device comes from the caller, unlike in the audio variant, which asks the talkback
    // system for it. Without a device the window is still set up, with 0 in its place, so the
    // current condition is passed on.
    if (device) window->Frame()->SetupFromObject(device->AsMPO(), target, logicID);
    else window->Frame()->Setup(0, target, false, logicID);
  }
  void ShowPopupForm() override {
    // The call carries no hint which picker is meant, so the flag set by the pressed button
    // decides. A window that does not exist is skipped.
    if (showLogic_) {
      if (QRBLogicFrame::TQRBLogicFrame* frame = GetLogicSourceFrame()) frame->ShowPopupForm();
    } else if (TQRBAudioSources* window = GetAudioSources()) {
      window->ShowRestored();
    }
  }
  // Which window the next ShowPopupForm shows.
  void ShowLogic(bool logic) { showLogic_ = logic; }

 private:
  // Goes through the controller's system at each call, so a device chosen in the meantime is
  // picked up. A missing controller or system gives null.
  Mpd_ns::IBaseDevice* MatrixDevice() const {
    Qrbobjedit::TEditControllerTalkback* controller = frame_->Controller();
    Mpd_ns::ITalkbackSystem* system = controller ? controller->GetSystem() : nullptr;
    return system ? system->GetMatrixDevice() : nullptr;
  }

  TTalkbackFrm* frame_;
  bool showLogic_ = false;
};

void RegisterTalkbackFrame() {
  RegisterFrameClass(L"TTalkbackFrm", [](QWidget* owner) -> TBaseFrame* { return new TTalkbackFrm(owner); });
}

TTalkbackFrm::TTalkbackFrm(QWidget* owner)
    : TBaseFrame(owner), images_(std::make_unique<TTalkbackStateImages>()),
      pickers_(std::make_unique<TTalkbackSourcePickers>(this)) {
  setObjectName(QStringLiteral("TalkbackFrm"));
  // Visualizers and label binding are registered before the controllers and the options container
  // are created.
  Qrbobjedit::RegisterControlVisualizers();
  Qrb_ctrls::RegisterLabelEditBinding();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* panelTS = new QWidget(this);
  panelTS->setObjectName(QStringLiteral("PanelTS"));
  layout->addWidget(panelTS);
  auto* panelLayout = new QVBoxLayout(panelTS);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  PagesTS = new QTabWidget(panelTS);
  PagesTS->setObjectName(QStringLiteral("PagesTS"));
  panelLayout->addWidget(PagesTS);
  TBMatrix = new QWidget;
  TBMatrix->setObjectName(QStringLiteral("TBMatrix"));
  PagesTS->addTab(TBMatrix, QStringLiteral("Talkback Member Matrix"));
  TSOptions = new QWidget;
  TSOptions->setObjectName(QStringLiteral("TSOptions"));
  PagesTS->addTab(TSOptions, QStringLiteral("Talkback Options"));
  auto* optionsLayout = new QVBoxLayout(TSOptions);
  optionsLayout->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QWidget(TSOptions);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  optionsLayout->addWidget(Panel1);
  (new QVBoxLayout(Panel1))->setContentsMargins(0, 0, 0, 0);
  // The grid has to exist before the init record below can point to it.
  BuildMatrixPage();

  // The init record, the talkback controller, the system's property controller, the editors.
  Qrbobjedit::TQRBEditCtrlInitTypeSingleLogicSingleAud init;
  init.control = static_cast<QWidget*>(grid_);
  init.audioFrame = pickers_.get();
  init.logicFrame = pickers_.get();
  Qrbobjedit::IQRBEditController* made = nullptr;
  // Without an application there is no factory, made stays null and so does controller_. The
  // options page still works then, because properties_ is created directly.
  if (Qrbobjedit::TMPCtrlFactory* factory = TalkbackFactory())
    made = factory->CreateController(GetECContainer(), Qrbobjedit::kCtrlTypeTalkback, &init);
  controller_ = dynamic_cast<Qrbobjedit::TEditControllerTalkback*>(made);
  properties_ = new Qrbobjedit::TEditControllerPropMan(GetECContainer(), nullptr);
  properties_->Initialize();
  {
    Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
    // The container shows the properties of properties_ inside Panel1. It is built on that
    // controller, so the destructor resets it first.
    options_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
        Qrbobjedit::kCtrlTypePropMan, Panel1, properties_, app ? app->GetEditorContainerProvider() : nullptr);
    if (QScrollArea* host = options_->GetHostFrame()) Panel1->layout()->addWidget(host);
  }
  PagesTS->setCurrentIndex(0);
  options_->SetGUIDefName(L"GUI_TALKBACK_OPTIONS");
  properties_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { SystemFill(); };
  // Supplies the system when the controller asks for its context: the one shown last, otherwise
  // that of the active project. The answer is true even if out is null because no project is open.
  properties_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                     Bo_ns::IBlockObject*& out) {
    out = lastSystem_ ? lastSystem_ : TalkbackProjectSystem();
    return true;
  };
  // Without the talkback controller a text stands below the grid and the rest is skipped. binder_
  // then stays null too, which UpdateActions and the destructor allow for.
  if (!controller_) {
    PanelGrid->layout()->addWidget(new QLabel(QStringLiteral("The talkback matrix is not available."), PanelGrid));
    return;
  }
  // Makes the matrix depend on the system: ShowSystem sets the context of properties_ and then
  // asks this controller which matrix follows from it.
  controller_->SetContextMaster(properties_);
  if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider())
    labels->SetControl(static_cast<QWidget*>(TBMemberLabel));
  controller_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { MemberFill(); };
  // The controller gets a plain pointer while the frame keeps the ownership, so images_ must live
  // until the controller is released.
  controller_->SetImageList(images_.get());
  BindControls();
  // Both fills run once without a system being set, so that the warning and the disabled member
  // box are right from the start.
  SystemFill();
  MemberFill();
}

// Creates the widgets of the first tab from top to bottom: device row, grid, buttons and member
// fields. No controller is touched here; apart from the context menu the wiring follows in
// BindControls.
void TTalkbackFrm::BuildMatrixPage() {
  auto* page = new QVBoxLayout(TBMatrix);
  page->setContentsMargins(2, 2, 2, 2);
  GroupBoxTBDevice = new QGroupBox(QStringLiteral("Talkback Matrix"), TBMatrix);
  GroupBoxTBDevice->setObjectName(QStringLiteral("GroupBoxTBDevice"));
  page->addWidget(GroupBoxTBDevice);
  auto* deviceLayout = new QVBoxLayout(GroupBoxTBDevice);
  QHBoxLayout* deviceRow = TalkbackRow(GroupBoxTBDevice, deviceLayout);
  auto* label17 = new QLabel(QStringLiteral("Process in Device:"), GroupBoxTBDevice);
  label17->setObjectName(QStringLiteral("Label17"));
  deviceRow->addWidget(label17);
  TBDevice = new QComboBox(GroupBoxTBDevice);
  TBDevice->setObjectName(QStringLiteral("TBDevice"));
  TBDevice->setMinimumWidth(220);
  deviceRow->addWidget(TBDevice);
  deviceRow->addStretch(1);
  QHBoxLayout* noDeviceRow = TalkbackRow(GroupBoxTBDevice, deviceLayout);
  ImageNoTBMatrixDevice = new QLabel(GroupBoxTBDevice);
  ImageNoTBMatrixDevice->setObjectName(QStringLiteral("ImageNoTBMatrixDevice"));
  ImageNoTBMatrixDevice->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  noDeviceRow->addWidget(ImageNoTBMatrixDevice);
  LabelNoTBMatrixDevice =
      new QLabel(QStringLiteral("No Talkback Matrix Device defined in Talkback Options"), GroupBoxTBDevice);
  LabelNoTBMatrixDevice->setObjectName(QStringLiteral("LabelNoTBMatrixDevice"));
  noDeviceRow->addWidget(LabelNoTBMatrixDevice);
  noDeviceRow->addStretch(1);
  // Both parts of the warning start hidden, and SystemFill shows or hides them together.
  ImageNoTBMatrixDevice->hide();
  LabelNoTBMatrixDevice->hide();

  PanelGrid = new QWidget(TBMatrix);
  PanelGrid->setObjectName(QStringLiteral("PanelGrid"));
  page->addWidget(PanelGrid, 1);
  auto* gridLayout = new QVBoxLayout(PanelGrid);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  grid_ = new Qrb_ctrls::TQRBGrid(PanelGrid);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->SetDefaultColWidth(kTalkbackColWidth);
  grid_->SetDefaultRowHeight(kTalkbackRowHeight);
  gridLayout->addWidget(grid_, 1);
  PopupMenuGrid = new QMenu(grid_);
  PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
  mnuListAll = PopupMenuGrid->addAction(QStringLiteral("List all Destinations"));
  mnuListAll->setObjectName(QStringLiteral("mnuListAll"));
  mnuListNone = PopupMenuGrid->addAction(QStringLiteral("List no Destinations"));
  mnuListNone->setObjectName(QStringLiteral("mnuListNone"));
  mnuListUnassigned = PopupMenuGrid->addAction(QStringLiteral("List not assiged Destinations"));
  mnuListUnassigned->setObjectName(QStringLiteral("mnuListUnassigned"));
  // The menu is opened by hand so that the actions can be brought up to date first. The position
  // arrives in the grid's coordinates and has to be mapped to the screen.
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    UpdateActions();
    PopupMenuGrid->popup(grid_->mapToGlobal(at));
  });

  auto* panelControl = new QWidget(TBMatrix);
  panelControl->setObjectName(QStringLiteral("PanelControl"));
  page->addWidget(panelControl);
  auto* controlRow = new QHBoxLayout(panelControl);
  controlRow->setContentsMargins(0, 0, 0, 0);
  AddMember = new QPushButton(QStringLiteral("Add"), panelControl);
  AddMember->setObjectName(QStringLiteral("AddMember"));
  RemoveMember = new QPushButton(QStringLiteral("Remove"), panelControl);
  RemoveMember->setObjectName(QStringLiteral("RemoveMember"));
  controlRow->addWidget(AddMember);
  controlRow->addWidget(RemoveMember);
  controlRow->addStretch(1);

  GBTalkbackMember = new QGroupBox(QStringLiteral("Talkback Member"), TBMatrix);
  GBTalkbackMember->setObjectName(QStringLiteral("GBTalkbackMember"));
  page->addWidget(GBTalkbackMember);
  auto* member = new QGridLayout(GBTalkbackMember);
  auto* label1 = new QLabel(QStringLiteral("Default Key Label"), GBTalkbackMember);
  label1->setObjectName(QStringLiteral("Label1"));
  TBMemberLabel = new QLineEdit(GBTalkbackMember);
  TBMemberLabel->setObjectName(QStringLiteral("TBMemberLabel"));
  TBMemberLabel->setMaxLength(kTalkbackLabelLength);
  member->addWidget(label1, 0, 0);
  member->addWidget(TBMemberLabel, 0, 1);
  auto* label2 = new QLabel(QStringLiteral("Source:"), GBTalkbackMember);
  label2->setObjectName(QStringLiteral("Label2"));
  TBMemberSource = new QRBSourceFrames::TQRBAudioLink(GBTalkbackMember);
  TBMemberSource->setObjectName(QStringLiteral("TBMemberSource"));
  // The link cannot be typed; it changes through the field's OnIDChange, which stores the chosen
  // source.
  TBMemberSource->setReadOnly(true);
  TBMemberSource->setPlaceholderText(QStringLiteral("(not assigned)"));
  TBMSourceSelect = new QPushButton(QStringLiteral("Select ..."), GBTalkbackMember);
  TBMSourceSelect->setObjectName(QStringLiteral("TBMSourceSelect"));
  member->addWidget(label2, 1, 0);
  member->addWidget(TBMemberSource, 1, 1);
  member->addWidget(TBMSourceSelect, 1, 2);
  auto* label16 = new QLabel(QStringLiteral("Block incoming Talk Condition:"), GBTalkbackMember);
  label16->setObjectName(QStringLiteral("Label16"));
  BlockLogic = new QRBLogicFrame::TQRBLogicLink(GBTalkbackMember);
  BlockLogic->setObjectName(QStringLiteral("BlockLogic"));
  BlockLogic->setReadOnly(true);
  BlockLogic->setPlaceholderText(QStringLiteral("(not assigned)"));
  Button1 = new QPushButton(QStringLiteral("Select..."), GBTalkbackMember);
  Button1->setObjectName(QStringLiteral("Button1"));
  member->addWidget(label16, 2, 0);
  member->addWidget(BlockLogic, 2, 1);
  member->addWidget(Button1, 2, 2);
  member->setColumnStretch(1, 1);
}

void TTalkbackFrm::BindControls() {
  // The numbers below are the action ids of the talkback controller. Each ties one control to one
  // action, so a changed id has to be changed in the controller's action list as well.
  binder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(controller_, this);
  binder_->BindActionToButton(1, AddMember);
  binder_->BindActionToButton(7, RemoveMember);
  binder_->BindActionToButton(102, TBMSourceSelect);
  binder_->BindActionToButton(103, Button1);
  binder_->BindActionToMenuItem(104, mnuListAll);
  binder_->BindActionToMenuItem(105, mnuListNone);
  binder_->BindActionToMenuItem(106, mnuListUnassigned);
  // The source buttons keep the form's texts; their records' captions name the actions.
  const std::pair<std::uint32_t, QPushButton*> selectButtons[] = {{102, TBMSourceSelect}, {103, Button1}};
  for (const auto& [id, button] : selectButtons) {
    const QString text = id == 102 ? QStringLiteral("Select ...") : QStringLiteral("Select...");
    // The text goes into the record, the action and the button alike. If one of them kept the
    // other caption, a later refresh could bring it back onto the button.
    if (Qrbobjedit::TQRBECAction* record = controller_->GetActionList()->Find(id)) record->Caption = text.toStdWString();
    if (QAction* action = binder_->ActionOf(id)) action->setText(text);
    button->setText(text);
  }
  buttons_ = {AddMember, RemoveMember, TBMSourceSelect, Button1};
  // The pickers show the window of the button that asks.
  connect(TBMSourceSelect, &QPushButton::pressed, this, [this] { pickers_->ShowLogic(false); });
  connect(Button1, &QPushButton::pressed, this, [this] { pickers_->ShowLogic(true); });
  connect(PagesTS, &QTabWidget::currentChanged, this, [this](int index) { PagesTSChange(index); });
  // activated reports choices of the user and not changes made by code, so filling the list does
  // not count as choosing a device.
  connect(TBDevice, qOverload<int>(&QComboBox::activated), this, [this](int index) { TBDeviceSelect(index); });
  TBMemberSource->OnIDChange = [this](QRBSourceFrames::TQRBAudioLink*) { TBMemberSourceIDChange(); };
  BlockLogic->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink*) { BlockLogicIDChange(); };
}

TTalkbackFrm::~TTalkbackFrm() {
  BeforeDestruction();
  // The binder works on controller_ and the buttons, so it goes before either of them. The
  // callbacks cleared after it capture this frame and must not run while it is being taken apart.
  binder_.reset();
  if (TBMemberSource) TBMemberSource->OnIDChange = nullptr;
  if (BlockLogic) BlockLogic->OnIDChange = nullptr;
  if (options_) {
    options_->SetActive(false);
    options_->Clear();
    options_.reset();
  }
  if (properties_) {
    properties_->FOnMultiSelect = nullptr;
    properties_->OnGetContext = nullptr;
  }
  if (controller_) {
    controller_->FOnMultiSelect = nullptr;
    if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider()) labels->SetControl(nullptr);
    // The link to the master is cut while properties_ still exists; properties_ itself is deleted
    // last.
    controller_->SetContextMaster(nullptr);
    Qrbobjedit::TMPCtrlFactory* factory = TalkbackFactory();
    Qrbobjedit::IQRBEC_Container* container = controller_->GetContainer();
    // A controller is given back to the factory as long as the factory and the container are
    // there. Otherwise, for instance when the application is already gone, it is switched off and
    // deleted directly.
    if (factory && container) {
      factory->ReleaseController(container, controller_);
    } else {
      controller_->SetEditMode(Qrbobjedit::cmOff);
      delete controller_;
    }
    controller_ = nullptr;
  }
  if (properties_) {
    properties_->SetEditMode(Qrbobjedit::cmOff);
    delete properties_;
    properties_ = nullptr;
  }
}

// Reads the system from the context of properties_ and not from lastSystem_, so the fills and
// handlers work on what is really set. Null means that no system is shown.
Mpd_ns::ITalkbackSystem* TTalkbackFrm::ShownSystem() const {
  Bo_ns::IBlockObject* context = properties_ ? properties_->GetContext() : nullptr;
  return context ? dynamic_cast<Mpd_ns::ITalkbackSystem*>(context) : nullptr;
}

Mpd_ns::ITalkbackMember* TTalkbackFrm::SingleMember() const {
  // With no row or several rows selected there is no single member, so the member box is emptied
  // and its handlers write nothing.
  if (!controller_ || controller_->GetSelectedCount() != 1) return nullptr;
  Bo_ns::IQRBEditObject* first = controller_->GetFirstSelected();
  return first ? dynamic_cast<Mpd_ns::ITalkbackMember*>(first) : nullptr;
}

void TTalkbackFrm::ShowSystem(Bo_ns::IBlockObject* system) {
  // A null system is ignored and the one shown before stays on display.
  if (!properties_ || !system) return;
  // Stored before the context is set, because the context callback of properties_ answers with
  // this value.
  lastSystem_ = system;
  if (properties_->GetEditMode() != Qrbobjedit::cmEdit) properties_->SetEditMode(Qrbobjedit::cmEdit);
  properties_->SetContext(system, true, nullptr);
  // The system's edits, like the grid's, are steps of the project's undo list.
  properties_->SetUndoManager(properties_->GetContextUndoManager());
  if (controller_) {
    if (controller_->GetEditMode() != Qrbobjedit::cmEdit) controller_->SetEditMode(Qrbobjedit::cmEdit);
    // The matrix of the master's system.
    Bo_ns::IBlockObject* matrix = nullptr;
    // The matrix is set anew only if it differs from the current one, so showing the same system
    // again leaves the grid's context alone.
    if (controller_->GetContextFromMaster(properties_, matrix) && matrix != controller_->GetContext())
      controller_->SetContext(matrix, true, nullptr);
    // The grid's edits are steps of the project's undo list.
    controller_->SetUndoManager(controller_->GetContextUndoManager());
  }
  // Filled even when the contexts did not change, since the device or the member's values may
  // have.
  SystemFill();
  MemberFill();
  UpdateActions();
}

void TTalkbackFrm::SelectObject(Bo_ns::IBlockObject* object) {
  Bo_ns::IBlockObject* system = TalkbackSystemShown(object);
  // An object outside a talkback system, or null, leads to the system of the active project.
  ShowSystem(system ? system : TalkbackProjectSystem());
  SetFrameCaption(GetFrameCaption());
}

void TTalkbackFrm::InitFrame() {
  SetFrameCaption(GetFrameCaption());
  // Switched off directly, because setCurrentIndex emits no signal when the first page is already
  // in front, and PagesTSChange would then not run.
  if (options_) options_->SetActive(false);
  PagesTS->setCurrentIndex(0);
  // Enabled again after an undo or a new project: the system shown before, when it is still there.
  if (lastSystem_ && !Bo_ns::IBlockObject::IsBlockObject(lastSystem_, "TTalkbackFrm::InitFrame")) lastSystem_ = nullptr;
  // Even a system that still exists is dropped if it is not that of the active project. The test
  // for existence comes first because the stored pointer may belong to an object deleted since.
  if (lastSystem_ && lastSystem_ != TalkbackProjectSystem()) lastSystem_ = nullptr;
  ShowSystem(lastSystem_ ? lastSystem_ : TalkbackProjectSystem());
}

void TTalkbackFrm::ExitFrame() {
  if (options_) options_->Clear();
}

void TTalkbackFrm::PagesTSChange(int index) {
  if (!options_) return;
  // The options are active just while their own page is in front; changing to the matrix switches
  // them off.
  options_->SetActive(index == PagesTS->indexOf(TSOptions));
}

void TTalkbackFrm::UpdateActions() {
  // The binder runs first, as it may put the action captions on the menu items; the texts set
  // after it are the ones that stay.
  if (binder_) binder_->Update();
  // The form's own texts of the grid menu.
  if (mnuListAll) mnuListAll->setText(QStringLiteral("List all Destinations"));
  if (mnuListNone) mnuListNone->setText(QStringLiteral("List no Destinations"));
  if (mnuListUnassigned) mnuListUnassigned->setText(QStringLiteral("List not assiged Destinations"));
}

// Shows the system's device in the list and sets the warning. Without a system the list is
// cleared, the grid panel is disabled and the warning appears, just as for a system that has no
// device yet.
void TTalkbackFrm::SystemFill() {
  Mpd_ns::ITalkbackSystem* system = ShownSystem();
  PanelGrid->setEnabled(system != nullptr);
  auto* values = system ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(system) : nullptr;
  filling_ = true;
  // The former blocking state is remembered and restored, so a caller that had already blocked the
  // signals keeps them blocked.
  const bool blocked = TBDevice->blockSignals(true);
  if (values) {
    Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
    Qrbobjedit::FillGUIControl(TBDevice, values, app ? app->GetEditorContainerProvider() : nullptr, L"MatrixDeviceID");
  } else {
    TBDevice->clear();
  }
  TBDevice->blockSignals(blocked);
  filling_ = false;
  const bool noDevice = !system || !system->GetMatrixDevice();
  ImageNoTBMatrixDevice->setVisible(noDevice);
  LabelNoTBMatrixDevice->setVisible(noDevice);
}

void TTalkbackFrm::MemberFill() {
  Mpd_ns::ITalkbackMember* member = SingleMember();
  auto* object = member ? dynamic_cast<Mpd_ns::IMPObject*>(member) : nullptr;
  Bo_ns::IQRBPropertyManager* values = object ? object->AsPM() : nullptr;
  // SetAudioID and SetLogicID may report a changed link, and without this flag the handlers would
  // store the value just shown and fill again. It is a plain flag and not a counter, so a fill
  // must not be nested in another: the inner one would end the protection of the outer.
  filling_ = true;
  Qrbobjedit::SetControlTextFromObject(TBMemberLabel, object ? object->AsEO() : nullptr, false);
  if (!object) TBMemberLabel->clear();
  Mpd_ns::IAudioID* source = values ? Mpd_ns::GetAudioIDProperty(values, L"Source") : nullptr;
  // The blocking condition is kept under this property name. BlockLogicIDChange writes to the same
  // one, so both places have to change together.
  Mpd_ns::TLogicID* block = values ? Mpd_ns::GetLogicIDProperty(values, L"RedLightLogic") : nullptr;
  TBMemberSource->SetAudioID(source);
  BlockLogic->SetLogicID(block);
  // A link without a source says so, as the form does.
  if (!source || !source->IsAssigned()) TBMemberSource->setText(QStringLiteral("(not assigned)"));
  if (!block || !block->IsAssigned()) BlockLogic->setText(QStringLiteral("(not assigned)"));
  filling_ = false;
  // The fields can be used with exactly one member selected. The actions are refreshed last
  // because they may depend on the same selection.
  GBTalkbackMember->setEnabled(object != nullptr);
  UpdateActions();
}

void TTalkbackFrm::TBDeviceSelect(int index) {
  Mpd_ns::ITalkbackSystem* system = ShownSystem();
  auto* values = system ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(system) : nullptr;
  if (filling_ || !values) return;
  // The question comes up just when a device is about to be replaced; the first assignment goes
  // through without it.
  if (system->GetMatrixDevice()) {
    const int answer = Qrbinfo_ns::InfoFormatter().ShowMessageID(kTalkbackDeviceQuestion, L"YN");
    if (answer != Qrbinfo_ns::kAnswerYes) {
      // The list shows the stored device again.
      properties_->UpdateGUI(true);
      // By now the list shows the new choice although nothing was stored. Filling it again brings
      // back the stored device.
      SystemFill();
      return;
    }
  }
  // The choice is written through properties_, whose undo manager ShowSystem has set, so it
  // becomes a step in the project's undo list.
  Qrbobjedit::WriteItemObject(properties_, values, L"MatrixDeviceID", Qrbobjedit::ComboObjectAt(TBDevice, index));
  SystemFill();
  // The grid belongs to the same system and is refreshed as well, after SystemFill has updated the
  // device row and its warning.
  if (controller_) controller_->UpdateGUI(true);
  UpdateActions();
}

void TTalkbackFrm::TBMemberSourceIDChange() {
  if (filling_ || !controller_ || !SingleMember()) return;
  // A pending ID takes precedence over the one the field already holds, so the new choice is
  // stored and not the old value.
  Mpd_ns::IAudioID* chosen = TBMemberSource->GetPendingID() ? TBMemberSource->GetPendingID() : TBMemberSource->GetAudioID();
  auto* id = chosen ? dynamic_cast<const Mpd_ns::TAudioID*>(chosen) : nullptr;
  // An ID of another class cannot be passed to SetProperty in this form, so it is dropped without
  // a change.
  if (!id) return;
  controller_->SetProperty<const Mpd_ns::TAudioID*>(id, L"Source", TBMemberSource, L"");
  // Reads the member again after writing, so the field shows what was stored, or "(not assigned)"
  // if the link is empty.
  MemberFill();
}

void TTalkbackFrm::BlockLogicIDChange() {
  // Returns while MemberFill is showing a value, and also without a single selected member, since
  // there would be nothing to store the condition in.
  if (filling_ || !controller_ || !SingleMember()) return;
  Mpd_ns::ILogicID* chosen = BlockLogic->GetAssignedID();
  auto* id = chosen ? dynamic_cast<const Mpd_ns::TLogicID*>(chosen) : nullptr;
  if (!id) return;
  controller_->SetProperty<const Mpd_ns::TLogicID*>(id, L"RedLightLogic", BlockLogic, L"");
  MemberFill();
}

}  // namespace Mixplan
