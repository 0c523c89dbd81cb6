/*
 * Shows and edits the snapshot options of one virtual mixer. The constructor builds the controls
 * and ties each box and load mode button to its stored value through a dynamic property, then
 * makes the property controller; InitFrame gives that controller the current mixer and selects it.
 * From then on a selection change in the controller runs Fill, which copies the mixer's properties
 * into the controls. In the other direction a click, Enter or loss of focus goes through a handler
 * that writes one property through the controller and calls Fill again. The controls hold no state
 * of their own: what they show is read back from the mixer.
 */
#include "Mixplan/SnapshotOptionsFrm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/MP5App.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Mixplan {

namespace {

// The most characters the group ID edit accepts; QLineEdit applies the limit to text set by code
// as well as to typed text.
constexpr int kSnapshotGroupLength = 16;
// Keys of Qt dynamic properties. "Hint" holds the name of the mixer property a check box stands
// for, "Tag" the load mode number of a radio button.
constexpr const char* kHint = "Hint";
constexpr const char* kTag = "Tag";

// Null without an application object, and also when the current object is not a virtual mixer,
// since the cast then fails.
Mpd_ns::IVirtualMixer* SnapshotOptionsCurrentMixer() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? dynamic_cast<Mpd_ns::IVirtualMixer*>(app->GetCurrentObject(1)) : nullptr;
}

// Only the first object of the selection counts; further ones are ignored. The count is checked
// first because item 0 of an empty list must not be asked for.
Mpd_ns::IVirtualMixer* SnapshotOptionsMixerOf(const Bo_ns::TObjectsList& selection) {
  if (selection.Count() == 0) return nullptr;
  return dynamic_cast<Mpd_ns::IVirtualMixer*>(selection.GetItemConst(0).TryGetEditObject());
}

// A control without the dynamic property gives an empty string here. CheckBoxes and cbClick both
// depend on that to pass over boxes that are tied to no property.
std::wstring HintOf(const QObject* control) { return control->property(kHint).toString().toStdWString(); }

}  // namespace

// The order matters: the controls come first, then their hints and tags, and the controller last,
// because its selection callback runs Fill, which uses all of them.
TSnapshotOptionsFrm::TSnapshotOptionsFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("SnapshotOptionsFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  ScrollBox->setFrameShape(QFrame::NoFrame);
  // Lets the content widget follow the width of the view, so that the wrapping warning text can
  // use it; scroll bars appear only when the content's minimum size does not fit.
  ScrollBox->setWidgetResizable(true);
  layout->addWidget(ScrollBox);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("SnapshotOptionsContent"));
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(4, 4, 4, 4);
  stack->setSpacing(6);
  ScrollBox->setWidget(content);

  auto label = [](QWidget* parent, const char* name, const QString& caption) {
    auto* control = new QLabel(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
  };
  // Makes a check box and connects its click. The box is tied to its property only later, by the
  // hints table, so a new box needs an entry there too.
  auto box = [this](QWidget* parent, const char* name, const QString& caption) {
    auto* control = new QCheckBox(caption, parent);
    control->setObjectName(QString::fromLatin1(name));
    // A programmatic change fires no click: the fill writes nothing.
    connect(control, &QCheckBox::clicked, this, [this, control](bool) {
      // cbGeneralAutomix is read when the click arrives, not when the box is made. It has to be,
      // as the member is assigned only after this function has returned the box.
      if (control == cbGeneralAutomix) cbGeneralAutomixClick();
      else cbClick(control);
    });
    return control;
  };

  // ---- "Mixer Snapshot Options"
  GrpBMixer = new QGroupBox(QStringLiteral("Mixer Snapshot Options"), content);
  GrpBMixer->setObjectName(QStringLiteral("GrpBMixer"));
  auto* mixer = new QVBoxLayout(GrpBMixer);
  auto* groupRow = new QHBoxLayout;
  Label2 = label(GrpBMixer, "Label2", QStringLiteral("Snapshot Group ID"));
  SnapshotGIDEdit = new QLineEdit(GrpBMixer);
  SnapshotGIDEdit->setObjectName(QStringLiteral("SnapshotGIDEdit"));
  SnapshotGIDEdit->setMaxLength(kSnapshotGroupLength);
  SnapshotGIDEdit->setMinimumWidth(160);
  // The edit's key presses and focus changes pass through eventFilter, which stores the text; no
  // signal of the edit is connected.
  SnapshotGIDEdit->installEventFilter(this);
  groupRow->addWidget(Label2);
  groupRow->addWidget(SnapshotGIDEdit);
  groupRow->addStretch(1);
  mixer->addLayout(groupRow);
  auto* warningRow = new QHBoxLayout;
  Image1 = label(GrpBMixer, "Image1", QString());
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  Image1->setAlignment(Qt::AlignTop);
  Label5 = label(GrpBMixer, "Label5",
                 QStringLiteral("You need to update or recreate your existing mixer snapshots after changing the mixer name!"));
  Label5->setWordWrap(true);
  warningRow->addWidget(Image1);
  warningRow->addWidget(Label5, 1);
  mixer->addLayout(warningRow);

  auto* columns = new QHBoxLayout;
  auto* channel = new QVBoxLayout;
  Label3 = label(GrpBMixer, "Label3", QStringLiteral("Channel settings"));
  channel->addWidget(Label3);
  cbChannelParamMixer = box(GrpBMixer, "cbChannelParamMixer", QStringLiteral("Channel Parameter"));
  cbChannelAssignMixer = box(GrpBMixer, "cbChannelAssignMixer", QStringLiteral("Channel Assignment"));
  cbChannelNames = box(GrpBMixer, "cbChannelNames", QStringLiteral("Channel Names"));
  cbBusRouteMixer = box(GrpBMixer, "cbBusRouteMixer", QStringLiteral("Bus Routing"));
  cbFaderValuesMixer = box(GrpBMixer, "cbFaderValuesMixer", QStringLiteral("Fader Values"));
  cbVCAAssignment = box(GrpBMixer, "cbVCAAssignment", QStringLiteral("VCA Assignment"));
  cbCombinedLogic = box(GrpBMixer, "cbCombinedLogic", QStringLiteral("Combined Logics"));
  cbChVMAssignment = box(GrpBMixer, "cbChVMAssignment", QStringLiteral("Channel Voice/Music assignment"));
  cbMxMuteGroups = box(GrpBMixer, "cbMxMuteGroups", QStringLiteral("Mute Group Assignment"));
  // The order in this list is the order on screen. The boxes already belong to the group box, so
  // the layout only places them.
  for (QCheckBox* control : {cbChannelParamMixer, cbChannelAssignMixer, cbChannelNames, cbBusRouteMixer,
                             cbFaderValuesMixer, cbVCAAssignment, cbCombinedLogic, cbChVMAssignment, cbMxMuteGroups})
    channel->addWidget(control);
  channel->addStretch(1);
  auto* central = new QVBoxLayout;
  Label6 = label(GrpBMixer, "Label6", QStringLiteral("Central Mixer Settings"));
  central->addWidget(Label6);
  cbPFLOptionsMixer = box(GrpBMixer, "cbPFLOptionsMixer", QStringLiteral("PFL Options"));
  cbSelectorsMixer = box(GrpBMixer, "cbSelectorsMixer", QStringLiteral("Selectors"));
  cbAltSource = box(GrpBMixer, "cbAltSource", QStringLiteral("Alternative Source"));
  cbSnapshotLogic = box(GrpBMixer, "cbSnapshotLogic", QStringLiteral("Snapshot Logics"));
  cbSoftPot = box(GrpBMixer, "cbSoftPot", QStringLiteral("Soft. Potentiometer"));
  cbChOnFader0dB = box(GrpBMixer, "cbChOnFader0dB", QStringLiteral("Channel On Sets Fader 0 dB"));
  cbGeneralAutomix = box(GrpBMixer, "cbGeneralAutomix", QStringLiteral("General Automix Parameters"));
  cbFixedProcMixer = box(GrpBMixer, "cbFixedProcMixer", QStringLiteral("Fixed Processings"));
  cbZerodbTop = box(GrpBMixer, "cbZerodbTop", QStringLiteral("0 dB at Top"));
  cbZeroLatch = box(GrpBMixer, "cbZeroLatch", QStringLiteral("0 dB Latch"));
  cbBrightnessAuto = box(GrpBMixer, "cbBrightnessAuto", QStringLiteral("Brightness Auto"));
  cbBackpress = box(GrpBMixer, "cbBackpress", QStringLiteral("Backpress"));
  for (QCheckBox* control : {cbPFLOptionsMixer, cbSelectorsMixer, cbAltSource, cbSnapshotLogic, cbSoftPot,
                             cbChOnFader0dB, cbGeneralAutomix, cbFixedProcMixer, cbZerodbTop, cbZeroLatch,
                             cbBrightnessAuto, cbBackpress})
    central->addWidget(control);
  central->addStretch(1);
  columns->addLayout(channel);
  columns->addSpacing(24);
  columns->addLayout(central);
  columns->addStretch(1);
  mixer->addLayout(columns);

  Label1 = label(GrpBMixer, "Label1", QStringLiteral("When loading snapshot..."));
  mixer->addWidget(Label1);
  // Radio buttons with the same parent exclude one another in Qt. This panel holds the four load
  // mode buttons alone, so checking one clears the other three, which Fill relies on.
  auto* modes = new QWidget(GrpBMixer);
  modes->setObjectName(QStringLiteral("LoadModePanel"));
  auto* modeRows = new QVBoxLayout(modes);
  modeRows->setContentsMargins(0, 0, 0, 0);
  auto radio = [this, modes, modeRows](const char* name, const QString& caption) {
    auto* control = new QRadioButton(caption, modes);
    control->setObjectName(QString::fromLatin1(name));
    modeRows->addWidget(control);
    // A click on the button already checked fires this signal too; SSLoadModeBoxClick drops it by
    // comparing with the stored mode.
    connect(control, &QRadioButton::clicked, this, [this, control](bool) { SSLoadModeBoxClick(control); });
    return control;
  };
  rbSSOverwrite = radio("rbSSOverwrite", QStringLiteral("Overwrite current settings"));
  rbSSAckEach = radio("rbSSAckEach", QStringLiteral("Acknowledge each Channel"));
  rbSSAckOnce = radio("rbSSAckOnce", QStringLiteral("Acknowledge Once"));
  rbSSIgnoreOpenCh = radio("rbSSIgnoreOpenCh", QStringLiteral("Ignore open channels"));
  mixer->addWidget(modes);
  cbSelIgnoreForeignAudioIDs =
      box(GrpBMixer, "cbSelIgnoreForeignAudioIDs",
          QStringLiteral("Selectors: Load routings even if the loaded audio source doesn't match the local DeviceID"));
  mixer->addWidget(cbSelIgnoreForeignAudioIDs);
  stack->addWidget(GrpBMixer);

  // ---- "Channel Snapshot Options"
  GrpBChannel = new QGroupBox(QStringLiteral("Channel Snapshot Options"), content);
  GrpBChannel->setObjectName(QStringLiteral("GrpBChannel"));
  auto* channelGroup = new QVBoxLayout(GrpBChannel);
  Label4 = label(GrpBChannel, "Label4", QStringLiteral("Snapshot content"));
  channelGroup->addWidget(Label4);
  // These captions repeat some of the mixer group's, but the boxes stand for properties of their
  // own: "Bus Routing" is ssopBusRouteCh here and ssopBusRouteMixer above.
  cbChannelParamCh = box(GrpBChannel, "cbChannelParamCh", QStringLiteral("Channel Parameter"));
  cbBusRouteCh = box(GrpBChannel, "cbBusRouteCh", QStringLiteral("Bus Routing"));
  cbChMuteGroups = box(GrpBChannel, "cbChMuteGroups", QStringLiteral("Mute Group Assignment"));
  for (QCheckBox* control : {cbChannelParamCh, cbBusRouteCh, cbChMuteGroups}) channelGroup->addWidget(control);
  stack->addWidget(GrpBChannel);
  stack->addStretch(1);

  // The properties the boxes show, and the load mode each button stands for.
  const std::pair<QCheckBox*, const char*> hints[] = {
      {cbChannelParamMixer, "ssopChParamMixer"},
      {cbChannelAssignMixer, "ssopChAssignMixer"},
      {cbChannelNames, "ssopChannelName"},
      {cbBusRouteMixer, "ssopBusRouteMixer"},
      {cbFaderValuesMixer, "ssopFaderValuesMixer"},
      {cbVCAAssignment, "ssopVCAAssignment"},
      {cbCombinedLogic, "ssopCombinedLogic"},
      {cbChVMAssignment, "ssopVoiceMusicAssign"},
      {cbMxMuteGroups, "ssopMxMuteGrp"},
      {cbPFLOptionsMixer, "ssopPFLOptionsMixer"},
      {cbSelectorsMixer, "ssopSelectorsMixer"},
      {cbAltSource, "ssopAltSource"},
      {cbSnapshotLogic, "ssopSnapshotLogic"},
      {cbSoftPot, "ssopSoftPot"},
      {cbChOnFader0dB, "ssopChOnFader0dB"},
      {cbGeneralAutomix, "ssopGeneralAutomix"},
      {cbFixedProcMixer, "ssopFixedProcMixer"},
      {cbZerodbTop, "ssopZerodbTop"},
      {cbZeroLatch, "ssopZeroLatch"},
      {cbBrightnessAuto, "ssopBrightnessAuto"},
      {cbBackpress, "ssopBackpress"},
      {cbSelIgnoreForeignAudioIDs, "ssopSelIgnoreForeignAIDs"},
      {cbChannelParamCh, "ssopChParamCh"},
      {cbBusRouteCh, "ssopBusRouteCh"},
      {cbChMuteGroups, "ssopChMuteGrp"},
  };
  // A box left out of the table keeps an empty hint: Fill would not set it and a click on it would
  // write nothing.
  for (const auto& [control, property] : hints) control->setProperty(kHint, QString::fromLatin1(property));
  // The tags run from 0 to 3 in the order of this list: overwrite 0, acknowledge each 1,
  // acknowledge once 2, ignore open channels 3. They are the very numbers stored in ssopLoadMode,
  // so reordering the list would change what stored mixers mean.
  int tag = 0;
  for (QRadioButton* button : {rbSSOverwrite, rbSSAckEach, rbSSAckOnce, rbSSIgnoreOpenCh}) button->setProperty(kTag, tag++);

  controller_ = new Qrbobjedit::TEditControllerPropMan(GetECContainer(), nullptr);
  controller_->Initialize();
  if (Qrbobjedit::IQRBEC_Container* container = GetECContainer()) container->OnControllerCreated(controller_);
  // The callback holds this frame's pointer, so the destructor has to clear it before the
  // controller is let go.
  controller_->FOnMultiSelect = [this](const Bo_ns::TObjectsList& selection) { Fill(selection); };
  controller_->SetSelectionAnnouncement(true);
}

TSnapshotOptionsFrm::~TSnapshotOptionsFrm() {
  BeforeDestruction();
  // From here on the edit's events no longer reach this frame, so a loss of focus during teardown
  // cannot start a write.
  if (SnapshotGIDEdit) SnapshotGIDEdit->removeEventFilter(this);
  if (!controller_) return;
  // Releasing the controller may still change its selection; without the callback that cannot run
  // Fill on a frame being destroyed. The member is nulled before the release as well, so handlers
  // that test it return at once.
  controller_->FOnMultiSelect = nullptr;
  Qrbobjedit::TEditControllerPropMan* controller = controller_;
  controller_ = nullptr;
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Qrbobjedit::TMPCtrlFactory* factory = app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
  Qrbobjedit::IQRBEC_Container* container = controller->GetContainer();
  // With a factory and a container the controller goes back through the factory. Otherwise the
  // frame ends it itself, switching the edit mode off before the delete.
  if (factory && container) {
    factory->ReleaseController(container, controller);
  } else {
    controller->SetEditMode(Qrbobjedit::cmOff);
    delete controller;
  }
}

// Can be called repeatedly: edit mode, context and selection are each set only where they differ
// or are missing, while the undo manager and the controls are refreshed on every call.
void TSnapshotOptionsFrm::InitFrame() {
  if (!controller_) return;
  // The controller edits the mixer whose tab shows.
  Mpd_ns::IVirtualMixer* mixer = SnapshotOptionsCurrentMixer();
  if (controller_->GetEditMode() != Qrbobjedit::cmEdit) controller_->SetEditMode(Qrbobjedit::cmEdit);
  Bo_ns::IBlockObject* context = mixer ? mixer->AsBO() : nullptr;
  // Without a current mixer the controller keeps the context it had.
  if (context && controller_->GetContext() != context) controller_->SetContext(context, true, nullptr);
  // Must follow SetContext, since the undo manager is asked of the context just set.
  controller_->SetUndoManager(controller_->GetContextUndoManager());
  // With nothing selected, the context mixer itself is looked up and selected; ShownMixer needs a
  // selection, and without one the handlers write nothing.
  if (context && controller_->GetSelectedCount() == 0)
    if (Bo_ns::IQRBEditObject* element = controller_->FindListObject(context, nullptr, nullptr)) {
      // The lock ends with this block, before the Fill below, which brings the controls up to date
      // whether or not the selection was announced.
      Qrbobjedit::TECGUILockScope lock(*controller_);
      controller_->Select(element, true);
    }
  Fill(controller_->GetCurrentSelectionList());
}

// Takes the mixer from the controller's selection, not from the application's current object, so
// the handlers test the same mixer that Fill has shown.
Mpd_ns::IVirtualMixer* TSnapshotOptionsFrm::ShownMixer() const {
  if (!controller_ || controller_->GetSelectedCount() == 0) return nullptr;
  return dynamic_cast<Mpd_ns::IVirtualMixer*>(controller_->GetFirstSelected());
}

// The search goes through all nested children, so boxes of both groups are found. The hint decides
// membership, not the name or the parent.
std::vector<QCheckBox*> TSnapshotOptionsFrm::CheckBoxes() const {
  std::vector<QCheckBox*> boxes;
  for (QCheckBox* control : findChildren<QCheckBox*>())
    if (!HintOf(control).empty()) boxes.push_back(control);
  return boxes;
}

std::vector<QRadioButton*> TSnapshotOptionsFrm::LoadModeButtons() const {
  return {rbSSOverwrite, rbSSAckEach, rbSSAckOnce, rbSSIgnoreOpenCh};
}

// The comparison is exact, including case; null when no box stands for the property.
QCheckBox* TSnapshotOptionsFrm::CheckBoxOf(const std::wstring& property) const {
  for (QCheckBox* control : CheckBoxes())
    if (HintOf(control) == property) return control;
  return nullptr;
}

// Without a mixer or its properties only the group ID is cleared; boxes and buttons stay as they
// are.
void TSnapshotOptionsFrm::Fill(const Bo_ns::TObjectsList& selection) {
  Mpd_ns::IVirtualMixer* mixer = SnapshotOptionsMixerOf(selection);
  Bo_ns::IQRBPropertyManager* properties = mixer ? mixer->AsPM() : nullptr;
  if (!properties) {
    const QSignalBlocker block(SnapshotGIDEdit);
    SnapshotGIDEdit->clear();
    return;
  }
  // 1. The group ID.
  {
    const QSignalBlocker block(SnapshotGIDEdit);
    // Text typed but not yet stored is replaced by the stored ID here.
    SnapshotGIDEdit->setText(QString::fromStdWString(properties->GetPropertyText(L"SnapshotGroup", nullptr, L"")));
  }
  // 2. The boxes; a disabled one shows clear.
  for (QCheckBox* control : CheckBoxes()) {
    const std::wstring property = HintOf(control);
    // The order of the tests matters: the value is read only after GetProperty has found the
    // property. Any value but 0 counts as on, so a stored 2 shows a checked box just as 1 does.
    const bool on = control->isEnabled() && properties->GetProperty(property.c_str(), false) &&
                    properties->GetPropertyInt32(property) != 0;
    const QSignalBlocker block(control);
    control->setChecked(on);
  }
  // 3. The load mode; a value without a button leaves them as they are.
  const std::int32_t mode = properties->GetPropertyInt32(L"ssopLoadMode");
  // The match goes by tag, not by place in the list. A stored 2 checks rbSSAckOnce, and the
  // panel's exclusion clears the button checked before.
  for (QRadioButton* button : LoadModeButtons())
    if (button->property(kTag).toInt() == mode) {
      const QSignalBlocker block(button);
      button->setChecked(true);
    }
}

// Qt has already toggled the box when the click arrives, so isChecked gives the new state to
// store.
void TSnapshotOptionsFrm::cbClick(QCheckBox* sender) {
  if (!sender || !controller_ || !ShownMixer()) return;
  const std::wstring property = HintOf(sender);
  if (property.empty()) return;
  controller_->SetProperty<std::uint8_t>(sender->isChecked() ? 1 : 0, property.c_str(), nullptr, L"");
  // Reading back makes the box show what is stored, so it returns to its old state if the write
  // did not take.
  Fill(controller_->GetCurrentSelectionList());
}

void TSnapshotOptionsFrm::cbGeneralAutomixClick() { cbClick(cbGeneralAutomix); }

void TSnapshotOptionsFrm::SSLoadModeBoxClick(QRadioButton* sender) {
  if (!sender || !controller_ || !ShownMixer()) return;
  const auto mode = static_cast<std::uint8_t>(sender->property(kTag).toInt());
  Bo_ns::IQRBPropertyManager* properties = ShownMixer()->AsPM();
  // With mode 1 stored, a click on rbSSAckEach, tag 1, ends here and writes nothing. Without a
  // property manager there is nothing to compare, and the write goes ahead.
  if (properties && properties->GetPropertyInt32(L"ssopLoadMode") == mode) return;
  controller_->SetProperty<std::uint8_t>(mode, L"ssopLoadMode", nullptr, L"");
  Fill(controller_->GetCurrentSelectionList());
}

// Runs on Enter and on loss of focus. The text is stored as typed, without trimming, and an empty
// edit stores an empty group ID.
void TSnapshotOptionsFrm::SnapshotGIDEditExit() {
  Mpd_ns::IVirtualMixer* mixer = ShownMixer();
  if (!mixer || !controller_) return;
  const std::wstring text = SnapshotGIDEdit->text().toStdWString();
  // Enter and then leaving the edit write once: the second finds the text stored.
  Bo_ns::IQRBPropertyManager* properties = mixer->AsPM();
  if (properties && properties->GetPropertyText(L"SnapshotGroup", nullptr, L"") == text) return;
  controller_->SetProperty<std::wstring>(text, L"SnapshotGroup", nullptr, L"");
  Fill(controller_->GetCurrentSelectionList());
}

// Handles both the main Return key and the keypad's Enter. The result tells whether the key was
// used, which is true even when the text was unchanged and nothing was written.
bool TSnapshotOptionsFrm::SnapshotGIDEditKeyPress(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  SnapshotGIDEditExit();
  return true;
}

bool TSnapshotOptionsFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SnapshotGIDEdit) {
    // Returning true ends the key press here, so neither the edit nor a parent widget, such as a
    // dialog with a default button, acts on Enter.
    if (event->type() == QEvent::KeyPress && SnapshotGIDEditKeyPress(static_cast<QKeyEvent*>(event)->key()))
      return true;
    // The event is passed on after the write, because the edit needs it for its own focus
    // handling. Qt also sends it when the window loses activation, so the text is stored then too.
    if (event->type() == QEvent::FocusOut) SnapshotGIDEditExit();
  }
  return TBaseFrame::eventFilter(watched, event);
}

}  // namespace Mixplan
