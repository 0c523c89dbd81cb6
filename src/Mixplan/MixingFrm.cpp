/*
 * Edits a virtual mixer's talk sources, talk attenuation and buses with two cooperating
 * controllers. One, vmixers_, works on the device's list of mixers with the current mixer selected
 * and takes the talk edits; the other, mixing_, has vmixers_ as its context master and fills the
 * bus list, whose selected bus appears in the editors on the right. The constructor builds the
 * controls, then the controllers, then the bindings between actions, buttons and menu items.
 * InitFrame must run before edits count, because it sets mixer_, which the edit handlers test.
 * ReleaseControllers undoes the wiring in reverse while the controls still exist.
 */
#include "Mixplan/MixingFrm.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <array>
#include <type_traits>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/SourceLinkMessages.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "QRBMPLogic/CtrlMixing.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/CtrlVMixers.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

// The audio source browser the talk-source actions open: the application's source tool window,
// asked to follow the field of the chosen talk source.
class TMixingTalkSourcePicker final : public Qrbobjedit::IQRBTalkSourcePicker {
 public:
  // Just remembers the target, so it has to come before ShowPopupForm. The destination must have
  // been a QWidget pointer when it became void*, since the cast back does no adjustment for
  // another type; the constructor hands over the talk fields cast that way. Neither pointer is
  // owned here.
  void Setup(std::uint32_t, void* destination, std::uint32_t, Mpd_ns::IAudioID* current) override {
    destination_ = static_cast<QWidget*>(destination);
    current_ = current;
  }
  void ShowPopupForm() override {
    // A null destination or a widget of another class gives null, and no request is sent.
    auto* link = qobject_cast<QRBSourceFrames::TQRBAudioLink*>(destination_);
    if (!link) return;
    // The ID now in the field goes first; the one passed to Setup serves when the field has none.
    Mpd_ns::IAudioID* id = link->GetAudioID() ? link->GetAudioID() : current_;
    Qrbobjedit::SendLinkFieldRequest(Qrbobjedit::kMsgAudioLinkShow, Qrbobjedit::kLinkKindAudio, link, id);
  }

 private:
  QWidget* destination_ = nullptr;
  Mpd_ns::IAudioID* current_ = nullptr;
};

namespace {

// The position ties a property to its field: index 0 is Talk 1 and index 3 is Talk 4. The row
// table in the constructor and the links array in FillTalkFields must keep the same order, or a
// field would show one talk source and write another.
const wchar_t* const kMixingTalkProperties[] = {L"TalkSource1", L"TalkSource2", L"TalkSource3", L"TalkSource4"};

// Null without an application object; ReleaseMixingController then deletes the controller itself.
Qrbobjedit::TMPCtrlFactory* MixingFactory() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
}

Qrbapp::IQRBEditorContainerProvider* MixingEditorProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

// The controller is initialized before the container hears of it. The container may be null, in
// which case nobody is told. Each controller made here is given back through
// ReleaseMixingController.
template <class TController>
TController* MakeMixingController(Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
  auto* controller = new TController(container, init);
  controller->Initialize();
  if (container) container->OnControllerCreated(controller);
  return controller;
}

// The callback and the context master are detached first, so the release can neither call into the
// frame nor follow another controller. Without a factory or a container, the controller leaves
// edit mode and is deleted here. Null is accepted, which lets ReleaseControllers run twice.
void ReleaseMixingController(Qrbobjedit::TQRBEditControllerBase* controller) {
  if (!controller) return;
  controller->OnPickedProperty = nullptr;
  controller->SetContextMaster(nullptr);
  Qrbobjedit::TMPCtrlFactory* factory = MixingFactory();
  Qrbobjedit::IQRBEC_Container* container = controller->GetContainer();
  if (factory && container) {
    factory->ReleaseController(container, controller);
  } else {
    controller->SetEditMode(Qrbobjedit::cmOff);
    delete controller;
  }
}

QPushButton* MixingButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// The control runs the action and follows its enabling, keeping its own caption.
template <class TControl>
void MixingFollowAction(QAction* action, TControl* control) {
  // ActionOf may yield no action for an id; the control is then left as it is, unconnected.
  if (!action || !control) return;
  auto follow = [action, control] { control->setEnabled(action->isEnabled()); };
  // The changed signal reports later changes alone, so the present state is copied once by hand.
  // The control is the context object of the connection, which therefore ends when either side is
  // deleted.
  follow();
  QObject::connect(action, &QAction::changed, control, follow);
  // A menu item reports triggered and a button clicked. The choice is made at compile time because
  // the signal of the other class would not compile for the given control.
  if constexpr (std::is_base_of_v<QAction, TControl>)
    QObject::connect(control, &QAction::triggered, action, &QAction::trigger);
  else
    QObject::connect(control, &QAbstractButton::clicked, action, &QAction::trigger);
}

}  // namespace

// The order of the steps matters: the init records carry pointers to the bus list, the talk fields
// and the picker, so these exist before the controllers that receive the records. The records and
// the picker belong to the frame and are handed on as raw pointers.
TMixingFrm::TMixingFrm(QWidget* owner)
    : TBaseFrame(owner),
      busesInit_(std::make_unique<Qrbobjedit::TQRBEditCtrlBaseInit>()),
      vmInit_(std::make_unique<Qrbobjedit::TQRBEditCtrlInitVM>()),
      picker_(std::make_unique<TMixingTalkSourcePicker>()) {
  setObjectName(QStringLiteral("MixingFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PanelMixingFcts = new QWidget(this);
  PanelMixingFcts->setObjectName(QStringLiteral("PanelMixingFcts"));
  layout->addWidget(PanelMixingFcts);
  auto* client = new QVBoxLayout(PanelMixingFcts);
  client->setContentsMargins(2, 2, 2, 2);

  // ---- the common options: talk sources 1 to 4 and the talk attenuation
  auto* panel4 = new QWidget(PanelMixingFcts);
  panel4->setObjectName(QStringLiteral("Panel4"));
  auto* panel4Layout = new QVBoxLayout(panel4);
  panel4Layout->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(QStringLiteral("Common Mixing Options"), panel4);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  panel4Layout->addWidget(GroupBox1);
  auto* groupLayout = new QHBoxLayout(GroupBox1);
  groupLayout->setContentsMargins(4, 4, 4, 4);
  PanelCommon = new QWidget(GroupBox1);
  PanelCommon->setObjectName(QStringLiteral("PanelCommon"));
  groupLayout->addWidget(PanelCommon, 1);
  auto* commonLayout = new QVBoxLayout(PanelCommon);
  commonLayout->setContentsMargins(0, 0, 0, 0);
  commonLayout->setSpacing(2);
  auto* talks12 = new QGridLayout;
  commonLayout->addLayout(talks12);
  PanelExt = new QWidget(PanelCommon);
  PanelExt->setObjectName(QStringLiteral("PanelExt"));
  auto* talks34 = new QGridLayout(PanelExt);
  talks34->setContentsMargins(0, 0, 0, 0);
  // Both grids space alike, so the four rows line up.
  for (QGridLayout* grid : {talks12, talks34}) {
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
  }
  commonLayout->addWidget(PanelExt);

  // Describes one talk row. The last two entries point at the frame's member pointers, so the loop
  // below both creates the widgets and stores them in Talk1Src, Talk1SrcSelect and so on.
  struct TTalkRow {
    QGridLayout* grid;
    int row;
    const char* labelName;
    const char* caption;
    const char* linkName;
    const char* buttonName;
    QRBSourceFrames::TQRBAudioLink** link;
    QPushButton** button;
  };
  const TTalkRow rows[] = {
      {talks12, 0, "Label3", "Talk 1 Source:", "Talk1Src", "Talk1SrcSelect", &Talk1Src, &Talk1SrcSelect},
      {talks12, 1, "Label4", "Talk 2 Source:", "Talk2Src", "Talk2SrcSelect", &Talk2Src, &Talk2SrcSelect},
      {talks34, 0, "Label1", "Talk 3 Source:", "Talk3Src", "Talk3SrcSelect", &Talk3Src, &Talk3SrcSelect},
      {talks34, 1, "Label2", "Talk 4 Source:", "Talk4Src", "Talk4SrcSelect", &Talk4Src, &Talk4SrcSelect},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const TTalkRow& row = rows[i];
    // The parent has to be the widget whose layout holds the grid: the first two rows lie in
    // PanelCommon, the last two in PanelExt, which FillTalkFields enables as a unit.
    QWidget* parent = row.grid == talks12 ? PanelCommon : PanelExt;
    auto* label = new QLabel(QString::fromLatin1(row.caption), parent);
    label->setObjectName(QString::fromLatin1(row.labelName));
    label->setMinimumWidth(90);
    auto* link = new QRBSourceFrames::TQRBAudioLink(parent);
    link->setObjectName(QString::fromLatin1(row.linkName));
    link->setReadOnly(true);
    link->setText(QStringLiteral("(not assigned)"));
    link->setMinimumWidth(200);
    // The property the field edits; one handler serves all four.
    link->setProperty("Hint", QString::fromWCharArray(kMixingTalkProperties[i]));
    // The sender tells the shared handler which field changed, and its "Hint" text tells which
    // property to write.
    link->OnIDChange = [this](QRBSourceFrames::TQRBAudioLink* sender) { Talk1SrcIDChange(sender); };
    auto* button = MixingButton(row.buttonName, "Select ...", parent);
    row.grid->addWidget(label, row.row, 0);
    row.grid->addWidget(link, row.row, 1);
    row.grid->addWidget(button, row.row, 2);
    row.grid->setColumnStretch(1, 1);
    *row.link = link;
    *row.button = button;
  }
  TalkAttenuation = new Qrbpotctrl::TQRBPotCtrl(GroupBox1);
  TalkAttenuation->setObjectName(QStringLiteral("TalkAttenuation"));
  TalkAttenuation->SetCaption(L"Talk Attenuation:");
  TalkAttenuation->SetUnits(L"dB");
  // The knob runs below zero while the property holds the amount as a positive number: 20 stored
  // is shown as -20 dB. The upper end is set to 0 in InitFrame.
  TalkAttenuation->SetMin(-101);
  TalkAttenuation->SetScaling(2);
  TalkAttenuation->SetPotSize(20);
  TalkAttenuation->SetScalaSize(24);
  TalkAttenuation->SetPotX(150);
  TalkAttenuation->SetPotY(26);
  TalkAttenuation->SetValueFieldLength(80);
  TalkAttenuation->SetChangeImmediate(true);
  TalkAttenuation->setFixedSize(280, 56);
  TalkAttenuation->OnChange = [this](Qrbpotctrl::TQRBPotCtrl*) { TalkAttenuationChange(); };
  groupLayout->addWidget(TalkAttenuation, 0, Qt::AlignTop);
  client->addWidget(panel4);

  // ---- the buses and the selected bus's details
  auto* panel3 = new QWidget(PanelMixingFcts);
  panel3->setObjectName(QStringLiteral("Panel3"));
  auto* panel3Layout = new QHBoxLayout(panel3);
  panel3Layout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Horizontal, panel3);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  panel3Layout->addWidget(Splitter1);
  auto* panelBuses = new QWidget(Splitter1);
  panelBuses->setObjectName(QStringLiteral("PanelBuses"));
  auto* busesLayout = new QVBoxLayout(panelBuses);
  busesLayout->setContentsMargins(0, 0, 0, 0);
  BusListBox = new QGroupBox(QStringLiteral("Available Buses"), panelBuses);
  BusListBox->setObjectName(QStringLiteral("BusListBox"));
  busesLayout->addWidget(BusListBox);
  auto* listLayout = new QVBoxLayout(BusListBox);
  listLayout->setContentsMargins(4, 4, 4, 4);
  Buses = new VTControls::TVTFilterableStringTree(BusListBox);
  Buses->setObjectName(QStringLiteral("Buses"));
  Buses->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Buses->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Buses->setSelectionBehavior(QAbstractItemView::SelectRows);
  Buses->setContextMenuPolicy(Qt::CustomContextMenu);
  Buses->setDragEnabled(true);
  Buses->setAcceptDrops(true);
  // The table is used twice, for the titles and again for the widths. The title "Info" of column 3
  // is a starting value that ColumnModeText replaces.
  const Qrbobjedit::TVSTVisualizer::TColumnDescriptor columns[] = {
      {L"#", 30}, {L"Type", 80}, {L"Bus", 200}, {L"Info", 120}};
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(Buses, columns, static_cast<std::int32_t>(std::size(columns)));
  // The columns keep their widths; the last one does not take the list's spare room.
  Buses->header()->setStretchLastSection(false);
  for (int column = 0; column < static_cast<int>(std::size(columns)); ++column)
    Buses->header()->resizeSection(column, columns[column].width);
  listLayout->addWidget(Buses, 1);
  auto* buttonRow = new QHBoxLayout;
  listLayout->addLayout(buttonRow);
  btnAddPgm = MixingButton("btnAddPgm", "+ PGM", BusListBox);
  btnAddPFL = MixingButton("btnAddPFL", "+ PFL", BusListBox);
  btnAddAux = MixingButton("btnAddAux", "+ AUX", BusListBox);
  btnAddCF = MixingButton("btnAddCF", "+ CF", BusListBox);
  btnDel = MixingButton("btnDel", "Remove", BusListBox);
  for (QPushButton* button : {btnAddPgm, btnAddPFL, btnAddAux, btnAddCF, btnDel}) buttonRow->addWidget(button);
  buttonRow->addStretch(1);
  PanelBusDetails = new QWidget(Splitter1);
  PanelBusDetails->setObjectName(QStringLiteral("PanelBusDetails"));
  auto* detailsLayout = new QVBoxLayout(PanelBusDetails);
  detailsLayout->setContentsMargins(3, 3, 3, 3);
  // Fixes the order in the splitter, list first and details second, which the indices of the
  // stretch factors depend on. The starting sizes 420 and 280 have the same ratio of 3 to 2 as the
  // factors, so resizing keeps the proportion.
  Splitter1->addWidget(panelBuses);
  Splitter1->addWidget(PanelBusDetails);
  Splitter1->setStretchFactor(0, 3);
  Splitter1->setStretchFactor(1, 2);
  Splitter1->setSizes({420, 280});
  // The list shows several rows however small the frame's area starts.
  Buses->setMinimumHeight(140);
  client->addWidget(panel3, 1);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // The items get a name and a caption here but no behaviour; they are tied to the controller's
  // actions further down.
  auto item = [this](const char* name, const char* caption) {
    QAction* action = PopupMenu1->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  mnuAddPFL = item("mnuAddPFL", "Add PFL Bus");
  mnuAddPGM = item("mnuAddPGM", "Add PGM Bus");
  mnuAddAux = item("mnuAddAux", "Add AUX Bus");
  mnuAddCF = item("mnuAddCF", "Add Clean Feed");
  PopupMenu1->addSeparator();
  mnuDel = item("mnuDel", "Remove");
  PopupMenu1->addSeparator();
  mnuCut = item("mnuCut", "Cut");
  mnuCopy = item("mnuCopy", "Copy");
  mnuPaste = item("mnuPaste", "Paste");

  // 1. The init records, the two controllers and the editor container.
  busesInit_->control = static_cast<QWidget*>(Buses);
  // The mixers controller gets a bare pointer, so picker_ has to outlive it. It does, because the
  // destructor's body releases the controllers before the members are destroyed.
  vmInit_->audioFrame = picker_.get();
  vmInit_->talkSources = {static_cast<QWidget*>(Talk1Src), static_cast<QWidget*>(Talk2Src),
                          static_cast<QWidget*>(Talk3Src), static_cast<QWidget*>(Talk4Src)};
  Qrbobjedit::IQRBEC_Container* container = GetECContainer();
  mixing_ = MakeMixingController<Qrbobjedit::TEditControllerMixing>(container, busesInit_.get());
  vmixers_ = MakeMixingController<Qrbobjedit::TEditControllerVMixers>(container, vmInit_.get());
  editors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(Qrbobjedit::kCtrlTypePropMan, PanelBusDetails,
                                                               mixing_, MixingEditorProvider());
  // 2. The header of the list in the frame's font.
  Buses->header()->setFont(font());
  // 3. Buttons and menu items on the controllers' actions.
  binder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(mixing_, this);
  // Two binders are needed because the talk actions belong to the mixers controller and the bus
  // actions to the mixing controller.
  talkBinder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(vmixers_, this);
  // The select buttons and the popup items keep their own captions and follow the actions'
  // enabling; the bus buttons show the actions' captions.
  QPushButton* const selects[] = {Talk1SrcSelect, Talk2SrcSelect, Talk3SrcSelect, Talk4SrcSelect};
  // The action ids run in step with the buttons from 100 on: i = 2 connects action 102 with
  // Talk3SrcSelect.
  for (std::uint32_t i = 0; i < 4; ++i) MixingFollowAction(talkBinder_->ActionOf(100 + i), selects[i]);
  struct TBusBinding {
    std::uint32_t action;
    QPushButton* button;
    QAction* item;
  };
  // Each line joins one action id with its button and its menu item. Cut, copy and paste have no
  // button, so the loop skips the button binding for them and serves the menu item alone.
  const TBusBinding bindings[] = {
      {Qrbobjedit::kActionAddPGMBus, btnAddPgm, mnuAddPGM}, {Qrbobjedit::kActionAddPFLBus, btnAddPFL, mnuAddPFL},
      {Qrbobjedit::kActionAddAUXBus, btnAddAux, mnuAddAux}, {Qrbobjedit::kActionAddCleanFeed, btnAddCF, mnuAddCF},
      {7, btnDel, mnuDel},                                  {5, nullptr, mnuCut},
      {3, nullptr, mnuCopy},                                {4, nullptr, mnuPaste},
  };
  for (const TBusBinding& binding : bindings) {
    if (binding.button) binder_->BindActionToButton(binding.action, binding.button);
    MixingFollowAction(binder_->ActionOf(binding.action), binding.item);
  }
  // The list's keys (Delete, Ctrl+X, Ctrl+C, Ctrl+V) act on the state of the moment.
  for (std::uint32_t id : {7u, 5u, 3u, 4u})
    if (QAction* action = binder_->ActionOf(id)) {
      // With this context the keys work while the focus is in the bus list or a child of it, so
      // Ctrl+C in another field of the frame does not copy a bus.
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      // The shortcut context is judged by the widgets an action was added to; without this line
      // the keys would not reach the list.
      Buses->addAction(action);
    }
  binder_->UpdateBeforeShortcuts(Buses);
  connect(Buses, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The enabling is refreshed just before the menu opens, since the items copy it from the
    // actions. The position is mapped through the viewport because a scroll area reports it in
    // viewport coordinates.
    UpdateActions();
    PopupMenu1->popup(Buses->viewport()->mapToGlobal(at));
  });
  // 4. The selection reported; column 3 captioned by the controller.
  mixing_->SetSelectionAnnouncement(true);
  // The callback captures the frame; ReleaseMixingController clears it before the controller goes.
  mixing_->OnPickedProperty = [this](const std::wstring& text) { ColumnModeText(text); };
  // 5. The buses of the mixer the mixers controller has selected.
  mixing_->SetContextMaster(vmixers_);
  // 6. The selected bus's details.
  editors_->SetGUIDefName(L"GUI_BUS_CONFIG");
  if (QScrollArea* host = editors_->GetHostFrame()) {
    host->setObjectName(QStringLiteral("BusDetails"));
    detailsLayout->addWidget(host);
  }
}

// The release stands in the body because the child widgets, the init records and the picker are
// destroyed after it, and the controllers still refer to them.
TMixingFrm::~TMixingFrm() {
  BeforeDestruction();
  ReleaseControllers();
}

void TMixingFrm::ReleaseControllers() {
  // The editors and bindings leave the controllers before they go; the slave before its master.
  editors_.reset();
  binder_.reset();
  talkBinder_.reset();
  for (QRBSourceFrames::TQRBAudioLink* link : {Talk1Src, Talk2Src, Talk3Src, Talk4Src})
    if (link) link->OnIDChange = nullptr;
  // The members are cleared before the controllers are released, so a handler that runs during the
  // release finds null and returns. A second call finds nothing left to release.
  Qrbobjedit::TQRBEditControllerBase* mixing = mixing_;
  Qrbobjedit::TQRBEditControllerBase* vmixers = vmixers_;
  mixing_ = nullptr;
  vmixers_ = nullptr;
  ReleaseMixingController(mixing);
  ReleaseMixingController(vmixers);
}

// Brings both controllers to the application's current mixer and can be repeated, as modes,
// contexts and the selection are set just where they differ. Each link from the current object to
// its device may be null; the fields are then still refreshed, with empty values if there is no
// mixer.
void TMixingFrm::InitFrame() {
  // 1. The current mixer.
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Bo_ns::IBlockObject* current = app ? app->GetCurrentObject(1) : nullptr;
  mixer_ = dynamic_cast<Mpd_ns::IVirtualMixer*>(current);
  Mpd_ns::IMPObject* model = mixer_ ? mixer_->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr;
  // The mixers controller lists the mixer's device and has the mixer selected; the mixing
  // controller shows that mixer's buses. Both record in the project's undo list.
  if (vmixers_ && device && device->GetVirtualMixers()) {
    // The context here is the device's whole list of mixers, in which the current mixer is then
    // selected. A device was found through mixer_, so mixer_ needs no test of its own inside this
    // block.
    Bo_ns::IBlockObject* list = device->GetVirtualMixers()->GetBlockObject();
    if (vmixers_->GetEditMode() != Qrbobjedit::cmEdit) vmixers_->SetEditMode(Qrbobjedit::cmEdit);
    if (vmixers_->GetContext() != list) vmixers_->SetContext(list, true, nullptr);
    vmixers_->SetUndoManager(vmixers_->GetContextUndoManager());
    if (Bo_ns::IQRBEditObject* element = vmixers_->FindListObject(mixer_->AsBO(), nullptr, nullptr))
      if (vmixers_->GetFirstSelected() != element || vmixers_->GetSelectedCount() != 1) {
        // Reached unless the wanted mixer is the sole selection. If three mixers were selected
        // with this one first, the count test still brings the selection down to one, which
        // matters because the talk edits are written through this controller. The lock spans both
        // the clearing and the new selection.
        Qrbobjedit::TECGUILockScope lock(*vmixers_);
        vmixers_->ClearSelection(false);
        vmixers_->Select(element, true);
      }
  }
  // The mixing controller works on the mixer itself, not on the list. Its undo manager is taken
  // after the context is set, since it comes from that context.
  if (mixing_ && mixer_) {
    if (mixing_->GetEditMode() != Qrbobjedit::cmEdit) mixing_->SetEditMode(Qrbobjedit::cmEdit);
    if (mixing_->GetContext() != mixer_->AsBO()) mixing_->SetContext(mixer_->AsBO(), true, nullptr);
    mixing_->SetUndoManager(mixing_->GetContextUndoManager());
  }
  // 2. The knob covers -101 .. 0; a position it clamps is not the user's change.
  filling_ = true;
  TalkAttenuation->SetMax(0);
  filling_ = false;
  // 3. and 4. The talk fields and the attenuation.
  FillTalkFields();
  // 6. The bus details while the list is edited.
  if (editors_) editors_->SetActive(mixing_ && mixing_->GetEditMode() == Qrbobjedit::cmEdit);
  // Comes after the editors are activated because it measures their content width.
  FitBusDetails();
  // Comes last, so the enabling reflects the contexts and selections set above.
  UpdateActions();
}

void TMixingFrm::FitBusDetails() {
  // The list's columns keep their widths (the frame's styles let the last one fill the list);
  // the last one starts at its own width once, a width the user gives it later stays.
  QHeaderView* header = Buses->header();
  // Repeated on each InitFrame, as the constructor's setting may have been overridden by a style
  // since then.
  header->setStretchLastSection(false);
  // The header needs at least four sections before section 3 can be resized. Until that is so the
  // flag stays false and the next InitFrame tries again.
  if (!infoWidthSet_ && header->count() > 3) {
    header->resizeSection(3, 120);
    infoWidthSet_ = true;
  }
  // The details pane is never narrower than its editors, so they show without a scroll bar.
  QScrollArea* host = editors_ ? editors_->GetHostFrame() : nullptr;
  const std::int32_t content = editors_ ? editors_->GetContentWidth() : 0;
  // With no measured width the earlier minimum is kept.
  if (!host || content <= 0) return;
  const QMargins margins = PanelBusDetails->layout()->contentsMargins();
  // Adds what surrounds the editors: the host's frame on both sides and the layout margins. With
  // content of 260, a frame width of 1 and margins of 3, the minimum is 260 + 2 + 6 = 268.
  PanelBusDetails->setMinimumWidth(content + 2 * host->frameWidth() + margins.left() + margins.right());
}

// Shows the mixer's stored values under filling_, so that setting the fields and the knob is not
// taken for an edit. Without a mixer the four fields get a null ID and the knob goes to 0.
void TMixingFrm::FillTalkFields() {
  filling_ = true;
  Bo_ns::IQRBPropertyManager* properties = mixer_ ? mixer_->AsPM() : nullptr;
  QRBSourceFrames::TQRBAudioLink* links[] = {Talk1Src, Talk2Src, Talk3Src, Talk4Src};
  for (std::size_t i = 0; i < std::size(links); ++i)
    links[i]->SetAudioID(properties ? Mpd_ns::GetAudioIDProperty(properties, kMixingTalkProperties[i]) : nullptr);
  SetControlsEnabled(PanelExt, true);
  const std::uint8_t attenuation = properties ? properties->GetPropertyUInt8(L"TalkAttenuation") : 0;
  // The sign is turned here and turned back in TalkAttenuationChange: 35 stored puts the knob at
  // -35, and 101 is its lower end.
  TalkAttenuation->SetPosition(-static_cast<std::int32_t>(attenuation));
  filling_ = false;
}

// Clearing mixer_ makes the talk handlers return until InitFrame sets it again. The controllers
// keep their contexts, so coming back to the same mixer needs no new one.
void TMixingFrm::ExitFrame() {
  if (editors_) editors_->Clear();
  mixer_ = nullptr;
}

// Serves the four talk fields. The new value is the sender's pending ID, and a null one or one of
// another type is not written. For Talk3Src the "Hint" text is "TalkSource3", so that property is
// set on the mixer selected in the mixers controller.
void TMixingFrm::Talk1SrcIDChange(QRBSourceFrames::TQRBAudioLink* sender) {
  if (filling_ || !sender || !vmixers_ || !mixer_) return;
  auto* written = dynamic_cast<Mpd_ns::TAudioID*>(sender->GetPendingID());
  if (!written) return;
  const std::wstring property = sender->property("Hint").toString().toStdWString();
  if (property.empty()) return;
  vmixers_->SetProperty<const Mpd_ns::TAudioID*>(written, property.c_str(), nullptr, L"");
  // Reading the fields again makes them show what the mixer holds after the write, whether or not
  // the new ID was taken.
  FillTalkFields();
}

void TMixingFrm::TalkAttenuationChange() {
  if (filling_ || !vmixers_ || !mixer_) return;
  // Positions from -101 to 0 become 101 to 0, which fits an unsigned byte; a positive position
  // would wrap round, which is why InitFrame sets the maximum to 0. The knob already shows the
  // value, so no refill follows.
  const auto value = static_cast<std::uint8_t>(-TalkAttenuation->GetPosition());
  vmixers_->SetProperty<std::uint8_t>(value, L"TalkAttenuation", nullptr, L"");
}

// Index 3 is the fourth column, set up as "Info"; the mixing controller supplies the text through
// OnPickedProperty.
void TMixingFrm::ColumnModeText(const std::wstring& text) { Buses->SetColumnTitle(3, QString::fromStdWString(text)); }

// The tests matter after ReleaseControllers, when both binders are gone. The menu items and select
// buttons follow by themselves, through the changed signal of the actions updated here.
void TMixingFrm::UpdateActions() {
  if (binder_) binder_->Update();
  if (talkBinder_) talkBinder_->Update();
}

}  // namespace Mixplan
