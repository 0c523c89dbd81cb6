/*
 * Lets the user put a device's fader channels onto its faders through two trees, each driven by
 * its own controller. The constructor builds the widgets, makes the controllers and wires their
 * callbacks; InitFrame then finds the device behind the channel list's context and lays out one
 * tab per fader layer. The channel selection travels to the fader controller as its source
 * channel, and actions 100 (assign) and 102 (unassign) run there. When one of them reports done,
 * FaderActionState brings the channel list up to date. The callbacks capture the page itself, so
 * the destructor clears them before it frees the controllers.
 */
#include "Mixplan/WizardFrms/WizMPChAssignFrm.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/SourceToolWindow.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlChAssign.h"

namespace Mixplan {

namespace {

using TColumn = Qrbobjedit::TVSTVisualizer::TColumnDescriptor;

// The tabs are named by letter: more than the alphabet's layers would not be readable.
constexpr std::uint32_t kMaxLayerTabs = 26;

// Both lists of the page come from here, so a change to the selection or drag behaviour reaches
// faders and channels alike. At least one column is required, because the first one's width is
// read for the header.
VTControls::TVTFilterableStringTree* ChAssignTree(QWidget* parent, const char* name, const TColumn* columns,
                                                 int count, const QFont& font) {
  auto* tree = new VTControls::TVTFilterableStringTree(parent);
  tree->setObjectName(QString::fromLatin1(name));
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->SetFullRowSelect(true);
  tree->SetFilterStartDelay(500);
  tree->AdditionalColor().SetFocusedSelectionTextColor(0xFFFFFF);
  tree->setDragEnabled(true);
  tree->setAcceptDrops(true);
  // Drop events of an item view arrive at its viewport, so that widget has to accept them too.
  tree->viewport()->setAcceptDrops(true);
  tree->setDragDropMode(QAbstractItemView::DragDrop);
  tree->setDefaultDropAction(Qt::MoveAction);
  Qrbobjedit::TVSTVisualizer::SetTreeColumns(tree, columns, count);
  tree->header()->setFont(font);
  tree->header()->setSectionsMovable(false);
  // The number column keeps its width, or widens to show the whole number ("12 (#F12)").
  tree->header()->setMinimumSectionSize(columns[0].width);
  // The minimum size set above counts for every section of the header, so with 55 the fader list's
  // second column cannot become narrower than 55 either.
  tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  return tree;
}

// A speed button's glyph: an arrow pointing left (assign) or right (unassign), drawn darker on
// the checked state.
QIcon ChAssignGlyph(bool left) {
  QIcon icon;
  for (const bool on : {false, true}) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    if (left) {
      // The right arrow below is this one mirrored at x = 16 - x: the tip (2, 8) becomes (14, 8)
      // and (9, 2) becomes (7, 2). Change both together to keep the pair symmetrical.
      arrow.moveTo(2, 8);
      arrow.lineTo(9, 2);
      arrow.lineTo(9, 5);
      arrow.lineTo(14, 5);
      arrow.lineTo(14, 11);
      arrow.lineTo(9, 11);
      arrow.lineTo(9, 14);
    } else {
      arrow.moveTo(14, 8);
      arrow.lineTo(7, 2);
      arrow.lineTo(7, 5);
      arrow.lineTo(2, 5);
      arrow.lineTo(2, 11);
      arrow.lineTo(7, 11);
      arrow.lineTo(7, 14);
    }
    arrow.closeSubpath();
    painter.fillPath(arrow, on ? QColor(0x00, 0x40, 0x00) : QColor(0x00, 0x80, 0x00));
    // Painting must end before the pixmap is copied into the icon, as a pixmap should not be used
    // elsewhere while a painter is active on it.
    painter.end();
    icon.addPixmap(pixmap, QIcon::Normal, on ? QIcon::On : QIcon::Off);
  }
  return icon;
}

QToolButton* ChAssignButton(QWidget* parent, const char* name, bool left) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedSize(26, 25);
  button->setIcon(ChAssignGlyph(left));
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setAutoRaise(true);
  return button;
}

// A device constant read as unsigned; a missing one (negative) counts as none.
std::uint32_t UnsignedConst(Mpd_ns::IMPObject* object, const wchar_t* name) {
  // Without the clamp a missing limit of -1 would turn into 4294967295 and lose every std::min.
  // With it, limits of -1 and 8 give min(0, 8) = 0 rather than 8.
  const std::int32_t value = object->GetConst(name);
  return value < 0 ? 0u : static_cast<std::uint32_t>(value);
}

// The device whose list the redirector shows: the first device at or above its target.
Mpd_ns::IBaseDevice* DeviceOfRedirector(Mpd_ns::IMPRedirector* redirector) {
  // A redirector without a target starts the climb at its own block object; a null redirector
  // leaves the start null, so the loop is skipped and the result is null.
  Bo_ns::IBlockObject* target = redirector ? redirector->GetTarget() : nullptr;
  if (!target && redirector) target = redirector->AsBO();
  for (Bo_ns::IBlockObject* at = target; at; at = at->GetParent()) {
    // At each level the block itself is tried as a device first, then the device its object names;
    // only when both fail does the climb go on to the parent.
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(at)) return device;
    if (auto* object = dynamic_cast<Mpd_ns::IMPObject*>(at))
      if (Mpd_ns::IBaseDevice* device = object->GetDevice()) return device;
  }
  return nullptr;
}

}  // namespace

// The order of the steps counts: the trees come before the controllers, which receive them through
// channelsInit_ and fadersInit_, and the binder and the tab signal come last because both need the
// fader controller.
TWizMPChAssignFrm::TWizMPChAssignFrm(QWidget* owner) : TBaseFrame(owner) {
  Qrbobjedit::RegisterTreeVisualizer();
  resize(771, 337);
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  setFont(tahoma);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  LayerTabs = new QTabBar(this);
  LayerTabs->setObjectName(QStringLiteral("LayerTabs"));
  LayerTabs->setExpanding(false);
  LayerTabs->setDrawBase(true);
  layout->addWidget(LayerTabs);
  PanelAssignment = new QWidget(this);
  PanelAssignment->setObjectName(QStringLiteral("PanelAssignment"));
  auto* assignment = new QVBoxLayout(PanelAssignment);
  assignment->setContentsMargins(3, 3, 3, 3);
  layout->addWidget(PanelAssignment, 1);

  GroupBoxAssignment = new QGroupBox(QStringLiteral("Fader Assignment"), PanelAssignment);
  GroupBoxAssignment->setObjectName(QStringLiteral("GroupBoxAssignment"));
  auto* group = new QHBoxLayout(GroupBoxAssignment);
  assignment->addWidget(GroupBoxAssignment, 1);
  Splitter3 = new QSplitter(Qt::Horizontal, GroupBoxAssignment);
  Splitter3->setObjectName(QStringLiteral("Splitter3"));
  Splitter3->setHandleWidth(5);
  Splitter3->setChildrenCollapsible(false);
  group->addWidget(Splitter3);

  PanelFaders = new QWidget(Splitter3);
  PanelFaders->setObjectName(QStringLiteral("PanelFaders"));
  auto* faders = new QHBoxLayout(PanelFaders);
  faders->setContentsMargins(0, 0, 0, 0);
  auto* faderColumn = new QVBoxLayout;
  Label4 = new QLabel(QStringLiteral("Faders:"), PanelFaders);
  Label4->setObjectName(QStringLiteral("Label4"));
  faderColumn->addWidget(Label4);
  const TColumn faderColumns[] = {{L"Fader #", 55}, {L"Assigned Channel", 160}};
  FadersList = ChAssignTree(PanelFaders, "FadersList", faderColumns, 2, font());
  faderColumn->addWidget(FadersList, 1);
  faders->addLayout(faderColumn, 1);
  PanelBtns = new QWidget(PanelFaders);
  PanelBtns->setObjectName(QStringLiteral("PanelBtns"));
  PanelBtns->setFixedWidth(40);
  auto* buttons = new QVBoxLayout(PanelBtns);
  buttons->setContentsMargins(7, 0, 7, 0);
  buttons->addStretch(1);
  ChAssignBtn = ChAssignButton(PanelBtns, "ChAssignBtn", true);
  buttons->addWidget(ChAssignBtn);
  ChUnassignBtn = ChAssignButton(PanelBtns, "ChUnassignBtn", false);
  buttons->addWidget(ChUnassignBtn);
  buttons->addStretch(1);
  faders->addWidget(PanelBtns);
  // The panel is already a child of the splitter; addWidget moves it to the end, so the order of
  // these calls puts the faders left of the channels.
  Splitter3->addWidget(PanelFaders);

  PanelChannels = new QWidget(Splitter3);
  PanelChannels->setObjectName(QStringLiteral("PanelChannels"));
  auto* channels = new QVBoxLayout(PanelChannels);
  channels->setContentsMargins(0, 0, 0, 0);
  Label5 = new QLabel(QStringLiteral("Defined Channels:"), PanelChannels);
  Label5->setObjectName(QStringLiteral("Label5"));
  channels->addWidget(Label5);
  const TColumn channelColumns[] = {{L"#", 30}, {L"Channel", 150}};
  ChannelsList = ChAssignTree(PanelChannels, "ChannelsList", channelColumns, 2, font());
  channels->addWidget(ChannelsList, 1);
  Splitter3->addWidget(PanelChannels);
  // Splits the default width of 771: 367 for the faders, 5 for the handle and 399 for the
  // channels.
  Splitter3->setSizes({367, 771 - 367 - 5});

  // The two controllers, the channels first; each drives its list.
  channelsInit_.control = static_cast<QWidget*>(ChannelsList);
  fadersInit_.control = static_cast<QWidget*>(FadersList);
  channels_ = std::make_unique<Qrbobjedit::TEditControllerChAssFCh>(GetECContainer(), &channelsInit_);
  faders_ = std::make_unique<Qrbobjedit::TEditControllerChAssFader>(GetECContainer(), &fadersInit_);
  channels_->Initialize();
  faders_->Initialize();

  // A selection only updates the fader controller's source channel. A double click assigns, while
  // a drop on this list takes a channel off a fader.
  channels_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ChannelsMultiSelect(); };
  channels_->OnDblClick = [this](Qrbobjedit::TEditControllerChAssFCh*) { AssignChannel(); };
  channels_->OnDrop = [this](Qrbobjedit::TEditControllerChAssFCh*) { UnassignChannel(); };
  faders_->FOnMultiSelect = [](const Bo_ns::TObjectsList&) {};
  faders_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase* sender, Qrbobjedit::TQRBEditControllerBase*,
                                        std::uint32_t actionID, std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject*) {
    // Reports sent by any other controller are passed over, so the channel list reacts to the
    // fader controller's own actions alone.
    if (sender == faders_.get()) FaderActionState(actionID, state);
  };

  binder_ = std::make_unique<Qrb_ctrls::TECActionBinder>(faders_.get(), this);
  binder_->BindActionToButton(100, ChAssignBtn);
  binder_->BindActionToButton(102, ChUnassignBtn);
  // The buttons show their glyphs alone; the action's name is the tool tip.
  for (QToolButton* button : {ChAssignBtn, ChUnassignBtn}) {
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (QAction* action = button->defaultAction()) button->setToolTip(action->text());
  }
  // Connected only now because LayerTabsChange uses faders_ without a null check.
  connect(LayerTabs, &QTabBar::currentChanged, this, [this](int) { LayerTabsChange(); });
  layerTabCount_ = 0;
}

// The binder goes first, as it was built on the fader controller. The callbacks are emptied before
// the edit mode is switched off, so that nothing the controllers do while closing can call back
// into a page that is being destroyed.
TWizMPChAssignFrm::~TWizMPChAssignFrm() {
  BeforeDestruction();
  binder_.reset();
  for (Qrbobjedit::TQRBEditControllerBase* controller :
       {static_cast<Qrbobjedit::TQRBEditControllerBase*>(faders_.get()),
        static_cast<Qrbobjedit::TQRBEditControllerBase*>(channels_.get())}) {
    controller->FOnMultiSelect = nullptr;
    controller->OnNotifyActionState = nullptr;
    controller->SetEditMode(Qrbobjedit::cmOff);
  }
  // These two callbacks belong to the channel controller's own type, so the loop over base
  // pointers above cannot reach them.
  channels_->OnDblClick = nullptr;
  channels_->OnDrop = nullptr;
  faders_.reset();
  channels_.reset();
}

// Returns 0 for a null device or one without an object. With limits 6 and 4 and five layers in
// use, the minimum 4 is raised to 5, so the channels on the fifth layer still have a tab.
std::uint32_t TWizMPChAssignFrm::LayerCountOf(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IMPObject* object = device ? device->AsMPO() : nullptr;
  if (!object) return 0;
  std::uint32_t count = std::min(UnsignedConst(object, L"RESOURCE.MAX_DEVICE_FADER_LAYERS"),
                                 UnsignedConst(object, L"RESOURCE.MAX_FADER_LAYERS"));
  Mpd_ns::IAudio* audio = device->GetAudio();
  count = std::max(count, audio ? audio->GetMaxUsedFaderLayers() : 0u);
  // The cap comes last so that it also bounds the layers in use: 30 used layers still give 26
  // tabs, which keeps the letters within A to Z.
  return std::min(count, kMaxLayerTabs);
}

void TWizMPChAssignFrm::InitFrame() {
  // Each edit is a step of the project the lists show.
  channels_->SetUndoManager(channels_->GetContextUndoManager());
  faders_->SetUndoManager(faders_->GetContextUndoManager());
  // A context of another kind gives null here, which leads to a null device, a layer count of 0
  // and no tabs.
  auto* redirector = dynamic_cast<Mpd_ns::IMPRedirector*>(channels_->GetContext());
  device_ = DeviceOfRedirector(redirector);
  faders_->SetSelectNext(SourceToolWindow::OptionValue(L"AutoSelectNext") != 0);
  SetFrameCaption(faders_->GetName());

  layerTabCount_ = LayerCountOf(device_);
  {
    // Removing and adding tabs changes the current index, and each change would run
    // LayerTabsChange on a half-built bar. The signals stay blocked for the rebuild, and the
    // single call after this block makes up for them.
    const QSignalBlocker blocker(LayerTabs);
    const int active = LayerTabs->currentIndex();
    while (LayerTabs->count() > 0) LayerTabs->removeTab(LayerTabs->count() - 1);
    for (std::uint32_t i = 0; i < layerTabCount_; ++i)
      LayerTabs->addTab(QStringLiteral("Layer %1").arg(QChar(static_cast<char16_t>(u'A' + i))));
    // An old index of 3 stays when there are five tabs and falls back to 0 when there are two.
    // With no tabs the call has no effect and the current index remains -1.
    LayerTabs->setCurrentIndex(active >= 0 && active < LayerTabs->count() ? active : 0);
  }
  LayerTabsChange();
}

void TWizMPChAssignFrm::LayerTabsChange() {
  const int index = LayerTabs->currentIndex();
  // The index is -1 while the bar is empty; it is passed on as layer 0, since a plain cast would
  // give a huge layer number. "Layer C" passes 2.
  faders_->SetLayerIndex(static_cast<std::uint32_t>(index < 0 ? 0 : index));
  // The layer is handed over in any case, but a redraw is asked for only while the controller's
  // edit mode is on.
  if (faders_->GetEditMode() != Qrbobjedit::cmOff) faders_->UpdateGUI(true);
}

void TWizMPChAssignFrm::ChannelsMultiSelect() {
  // The list allows several selected rows, yet only the first one becomes the source channel.
  Bo_ns::IQRBEditObject* first = channels_->GetFirstSelected();
  auto* channel = first ? dynamic_cast<Mpd_ns::IFaderCh*>(first) : nullptr;
  // No fader channel selected hands none (channel 0) to the fader list.
  faders_->SetSourceChannel(channel ? dynamic_cast<Bo_ns::IQRBClass*>(first) : nullptr);
}

// Runs action 100 by hand for a double click in the channel list. Each unmet condition ends the
// call quietly and leaves the assignment as it was.
void TWizMPChAssignFrm::AssignChannel() {
  // One channel goes onto one fader, so no selected fader, or several, ends the attempt here.
  if (faders_->GetSelectedCount() != 1) return;
  Bo_ns::IQRBEditObject* fader = faders_->GetFirstSelected();
  if (!fader || !dynamic_cast<Mpd_ns::IFader*>(fader)) return;
  Bo_ns::IQRBEditObject* first = channels_->GetFirstSelected();
  auto* channel = first ? dynamic_cast<Bo_ns::IQRBClass*>(first) : nullptr;
  Mpd_ns::IFaderCh* faderChannel = channel ? Qrbobjedit::ChAssChannelOf(channel) : nullptr;
  if (!faderChannel) return;
  // The parameters keep an object by a copy of it and a provider by its pointer: the channel
  // travels as its item-ID provider, so that the fader takes the mixer's own channel.
  Bo_ns::IItemIDProviding* providing = faderChannel->AsItemIDProviding();
  Bo_ns::IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
  if (!provider) return;
  // The source channel is set before the action's state is asked, so the fader controller answers
  // with the double-clicked channel already in hand.
  faders_->SetSourceChannel(channel);
  if (!faders_->IsActionEnabled(100, nullptr)) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = faders_->CreateActionParams(100, nullptr, true, true);
  if (!parameters) return;
  parameters->SetParam<Bo_ns::IQRBClass*>(L"FaderChannelID", provider->AsClass());
  // The channel list is not refreshed here; that happens in FaderActionState once the action is
  // reported as done.
  faders_->ExecuteAction(100, parameters);
}

void TWizMPChAssignFrm::UnassignChannel() {
  // A fader dropped on the channel list gives its channel back; else the first selected one.
  if (Mpd_ns::IFader* dropped = channels_->GetDroppedFader()) {
    // Returning right after this keeps the selected fader from losing its channel in the same
    // drop.
    faders_->UnassignFader(dropped);
    return;
  }
  faders_->OnUnassign(nullptr);
}

void TWizMPChAssignFrm::FaderActionState(std::uint32_t actionID, std::uint32_t state) {
  // Other states of an action are ignored, so the channel list changes only after the edit has
  // been made.
  if (state != Qrbobjedit::eatActionDone) return;
  if (actionID == 100) {
    // The channel after the assigned one is chosen before the list lets the assigned one go.
    channels_->SelectNextSource();
    channels_->UpdateObjectsList();
    channels_->UpdateGUI(true);
    // The selection has moved on, so it is handed over explicitly; the next assignment then takes
    // the new channel and not the one just used.
    ChannelsMultiSelect();
  } else if (actionID == 102) {
    // Unassigning chooses no next channel and passes no new source; it only brings the list up to
    // date.
    channels_->UpdateObjectsList();
    channels_->UpdateGUI(true);
  }
}

}  // namespace Mixplan
