/*
 * Shows a virtual mixer's options in a scrollable column of group boxes and writes the user's
 * changes back through one property controller. The constructor builds the controls first and the
 * controller last, because the controller's selection callback ends in Fill, which touches the
 * controls. InitFrame points the controller at the application's current mixer and selects it;
 * Fill then copies the first selected mixer's properties into the controls. An edit goes the other
 * way: the handler writes one property through the controller and calls Fill again, so the page
 * ends up showing the stored values. While Fill runs, filling_ makes the edit handlers return at
 * once.
 */
#include "Mixplan/MixerOptionsFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/SourceLinkMessages.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

namespace {

// Asks the application at the moment of the call. The result is null without an application
// object, and also when the current object is something other than a virtual mixer, so callers
// test it.
Mpd_ns::IVirtualMixer* MixerOptionsCurrentMixer() {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? dynamic_cast<Mpd_ns::IVirtualMixer*>(app->GetCurrentObject(1)) : nullptr;
}

Qrbapp::IQRBEditorContainerProvider* MixerOptionsProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

// The first selected object alone decides what the page shows. The count is tested before item 0
// is read, so an empty selection gives null, which Fill shows as a cleared page.
Mpd_ns::IVirtualMixer* MixerOptionsMixerOf(const Bo_ns::TObjectsList& selection) {
  if (selection.Count() == 0) return nullptr;
  return dynamic_cast<Mpd_ns::IVirtualMixer*>(selection.GetItemConst(0).TryGetEditObject());
}

}  // namespace

TMixerOptionsFrm::TMixerOptionsFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("MixerOptionsFrm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setWidgetResizable(true);
  // A scroll box asks for no height of its own: the page shows several groups at once.
  ScrollBox->setMinimumHeight(420);
  layout->addWidget(ScrollBox);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("MixerOptionsContent"));
  auto* stack = new QVBoxLayout(content);
  stack->setContentsMargins(4, 4, 4, 4);
  stack->setSpacing(4);
  ScrollBox->setWidget(content);

  // Creates one titled box and appends it to GroupBoxes in order of creation, so index 0 is "PFL1
  // Options" and index 7 "Motor Fader Options". The vertical layout installed here is what the
  // check lambda and the two static_casts further down rely on.
  auto group = [this, content, stack](const char* name, const char* caption) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), content);
    box->setObjectName(QString::fromLatin1(name));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(6, 2, 6, 2);
    rows->setSpacing(1);
    stack->addWidget(box);
    GroupBoxes.push_back(box);
    return box;
  };
  // Creates the box and records it with its property name in boxes_. Fill, CheckBoxClick and
  // CheckBoxOf work from that list, so a further plain option needs just one more call of this
  // lambda. The ckbMix call, for example, stores the pair ckbMix and "PFL1Mix".
  auto check = [this](QGroupBox* box, const char* name, const QString& caption, const wchar_t* property) {
    auto* control = new QCheckBox(caption, box);
    control->setObjectName(QString::fromLatin1(name));
    box->layout()->addWidget(control);
    boxes_.push_back({control, property});
    // A programmatic change fires no click: filling writes nothing.
    connect(control, &QCheckBox::clicked, this, [this, control](bool) { CheckBoxClick(control); });
    return control;
  };

  QGroupBox* pfl1 = group("GroupBox1", "PFL1 Options");
  ckbMix = check(pfl1, "ckbMix", QStringLiteral("Mix"), L"PFL1Mix");
  ckbCueReset = check(pfl1, "ckbCueReset", QStringLiteral("Reset"), L"PFL1Reset");
  ckbCueResetChannel = check(pfl1, "ckbCueResetChannel", QStringLiteral("Reset Channel"), L"PFL1ResetCh");
  ckbCueReturn = check(pfl1, "ckbCueReturn", QStringLiteral("Return"), L"PFL1Return");
  ckbAFLFaderOn = check(pfl1, "ckbAFLFaderOn", QStringLiteral("AFL when Fader On"), L"AFL1FaderOn");
  AFL1Box = check(pfl1, "AFL1Box", QStringLiteral("AFL"), L"PFL1_AFL");
  QGroupBox* cleanFeed = group("GroupBox2", "Clean Feed Options");
  ckbPrepReset = check(cleanFeed, "ckbPrepReset", QStringLiteral("On Preparation Reset"), L"OptPrepReset");
  QGroupBox* bus = group("GroupBox3", "Bus Options");
  PGM2FollowsBox = check(bus, "PGM2FollowsBox", QStringLiteral("PGM2 follows PGM1"), L"OptPGM2Follows");
  QGroupBox* offAir = group("GroupBox4", "Off Air Options");
  BlockOffAirOffBox = check(offAir, "BlockOffAirOffBox", QStringLiteral("\"Fader Start On\" blocks \"Off Air\" switch off"),
                            L"FaderStartBlocksOffAirOff");
  BoxOffAirOffFaderDown = check(offAir, "BoxOffAirOffFaderDown",
                                QStringLiteral("Switching \"Off Air\" off moves Fader to -oo dB"), L"OffAirOffMovesFaderDown");
  BoxOffAirIgnoreFS = check(offAir, "BoxOffAirIgnoreFS",
                            QStringLiteral("Ignore \"Faderstart ON\" when switching \"Off Air\" state"), L"OffAirIgnoreFSOn");
  QGroupBox* pfl2 = group("GroupBox5", "PFL2 Options");
  PFL2MixBox = check(pfl2, "PFL2MixBox", QStringLiteral("Mix"), L"PFL2Mix");
  PFL2ResetBox = check(pfl2, "PFL2ResetBox", QStringLiteral("Reset"), L"PFL2Reset");
  PFL2ResetChBox = check(pfl2, "PFL2ResetChBox", QStringLiteral("Reset Channel"), L"PFL2ResetCh");
  PFL2ReturnBox = check(pfl2, "PFL2ReturnBox", QStringLiteral("Return"), L"PFL2Return");
  AFL2Box = check(pfl2, "AFL2Box", QStringLiteral("AFL"), L"PFL2_AFL");
  DJ_PFL = check(pfl2, "DJ_PFL", QStringLiteral("DJ PFL"), L"DJ_PFL");
  QGroupBox* channel = group("GroupBox6", "Channel Options");
  auto* extend = new QHBoxLayout;
  auto* label1 = new QLabel(QStringLiteral("Extend Channel On when "), channel);
  label1->setObjectName(QStringLiteral("Label1"));
  ExtendLogic = new QRBLogicFrame::TQRBLogicLink(channel);
  ExtendLogic->setObjectName(QStringLiteral("ExtendLogic"));
  ExtendLogic->setReadOnly(true);
  ExtendLogic->setText(QStringLiteral("(not assigned)"));
  ExtendLogic->setMinimumWidth(200);
  Button1 = new QPushButton(QStringLiteral("Select ..."), channel);
  Button1->setObjectName(QStringLiteral("Button1"));
  extend->addWidget(label1);
  extend->addWidget(ExtendLogic, 1);
  extend->addWidget(Button1);
  // QLayout itself has no addLayout, hence the cast, which holds because the group lambda gave the
  // box a QVBoxLayout. The row is added before this group's check boxes and therefore stands above
  // them.
  static_cast<QVBoxLayout*>(channel->layout())->addLayout(extend);
  BoxSharedChannelsOn = check(channel, "BoxSharedChannelsOn", QStringLiteral("Shared Channels On"), L"SharedChannels");
  BoxReadyFlash = check(channel, "BoxReadyFlash", QStringLiteral("Flash Channel Name when 'Ready' is 'On'"), L"FlashOnReady");
  ckChOnFader0dB = check(channel, "ckChOnFader0dB", QStringLiteral("Channel  On Sets Fader to 0 dB"), L"ChOnFader0dB");
  QGroupBox* access = group("GroupBox7", "Access On Options");
  auto* accRow = new QHBoxLayout;
  auto* label2 = new QLabel(QStringLiteral("Follow ACC with selector:"), access);
  label2->setObjectName(QStringLiteral("Label2"));
  cbSelector = new QComboBox(access);
  cbSelector->setObjectName(QStringLiteral("cbSelector"));
  cbSelector->setMinimumWidth(200);
  accRow->addWidget(label2);
  accRow->addWidget(cbSelector, 1);
  static_cast<QVBoxLayout*>(access->layout())->addLayout(accRow);
  QGroupBox* motor = group("GroupBox8", "Motor Fader Options");
  ckEnableBackPress = check(motor, "ckEnableBackPress", QStringLiteral("Enable Backpress function"), L"EnableBackpress");
  ckEnableZeroDBLatch = check(motor, "ckEnableZeroDBLatch", QStringLiteral("Enable 0 dB Latch"), L"EnableZerodBLatch");
  stack->addStretch(1);

  // This is a plain callback and not a Qt signal, so nothing disconnects it automatically; the
  // destructor has to clear it.
  ExtendLogic->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink*) { ExtendLogicIDChange(); };
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // The activated signal comes from a choice by the user, not from filling the list in code. It
  // also comes when the same entry is chosen again, in which case the same selector is written
  // once more.
  connect(cbSelector, qOverload<int>(&QComboBox::activated), this, [this](int index) { cbSelectorSelect(index); });

  controller_ = new Qrbobjedit::TEditControllerPropMan(GetECContainer(), nullptr);
  controller_->Initialize();
  if (Qrbobjedit::IQRBEC_Container* container = GetECContainer()) container->OnControllerCreated(controller_);
  controller_->FOnMultiSelect = [this](const Bo_ns::TObjectsList& selection) { Fill(selection); };
  // The context is looked up whenever the controller asks, so no mixer pointer is kept in the
  // frame. The callback returns true even when there is no mixer and the context handed out is
  // null.
  controller_->OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                 Bo_ns::IBlockObject*& out) {
    Mpd_ns::IVirtualMixer* mixer = MixerOptionsCurrentMixer();
    out = mixer ? mixer->AsBO() : nullptr;
    return true;
  };
  controller_->SetSelectionAnnouncement(true);
}

// Takes the frame's callbacks off the field and the controller before the controller goes, so a
// selection change during the release cannot run Fill on a frame that is being destroyed. The
// member is cleared first as well, which makes the edit handlers return early.
TMixerOptionsFrm::~TMixerOptionsFrm() {
  BeforeDestruction();
  if (ExtendLogic) ExtendLogic->OnIDChange = nullptr;
  if (!controller_) return;
  controller_->FOnMultiSelect = nullptr;
  controller_->OnGetContext = nullptr;
  Qrbobjedit::TEditControllerPropMan* controller = controller_;
  controller_ = nullptr;
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  Qrbobjedit::TMPCtrlFactory* factory = app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
  Qrbobjedit::IQRBEC_Container* container = controller->GetContainer();
  // The factory takes the controller back when both it and the container are there. Otherwise the
  // controller leaves edit mode and is deleted here, so exactly one of the two branches disposes
  // of it.
  if (factory && container) {
    factory->ReleaseController(container, controller);
  } else {
    controller->SetEditMode(Qrbobjedit::cmOff);
    delete controller;
  }
}

// Can run again for the same mixer: edit mode, context and selection are each compared first and
// set just where they differ. The undo manager is fetched after the context because it is the
// context's own.
void TMixerOptionsFrm::InitFrame() {
  if (!controller_) return;
  Mpd_ns::IVirtualMixer* mixer = MixerOptionsCurrentMixer();
  if (controller_->GetEditMode() != Qrbobjedit::cmEdit) controller_->SetEditMode(Qrbobjedit::cmEdit);
  Bo_ns::IBlockObject* context = mixer ? mixer->AsBO() : nullptr;
  if (context && controller_->GetContext() != context) controller_->SetContext(context, true, nullptr);
  controller_->SetUndoManager(controller_->GetContextUndoManager());
  if (context && controller_->GetSelectedCount() == 0)
    if (Bo_ns::IQRBEditObject* element = controller_->FindListObject(context, nullptr, nullptr)) {
      // The lock covers the Select call alone and ends with this block, before the explicit Fill
      // below.
      Qrbobjedit::TECGUILockScope lock(*controller_);
      controller_->Select(element, true);
    }
  // Filled directly as well as through the selection callback: when the mixer was already
  // selected, Select is skipped, yet its properties may have changed since the page was last
  // shown.
  Fill(controller_->GetCurrentSelectionList());
}

// Nothing is torn down on leaving; the controller keeps its context and selection, and InitFrame
// brings them up to date on return.
void TMixerOptionsFrm::ExitFrame() {}

// Reads the controller's selection and not the application's current object, so an edit is tied to
// the mixer whose values are on the page even if the current object has changed meanwhile.
Mpd_ns::IVirtualMixer* TMixerOptionsFrm::ShownMixer() const {
  if (!controller_ || controller_->GetSelectedCount() == 0) return nullptr;
  return dynamic_cast<Mpd_ns::IVirtualMixer*>(controller_->GetFirstSelected());
}

// The comparison is exact, including case. "PFL1Mix" finds ckbMix, while "ExtendChOn" and
// "ACCSelector" give null because a logic field and a combo box edit them.
QCheckBox* TMixerOptionsFrm::CheckBoxOf(const std::wstring& property) const {
  for (const TOptionBox& option : boxes_)
    if (option.property == property) return option.box;
  return nullptr;
}

// The flag is a plain bool that is cleared on the last line, so a return added in between would
// leave the edit handlers blocked for good. Without a mixer the combo box is emptied, the check
// boxes are cleared and the logic field gets a null ID.
void TMixerOptionsFrm::Fill(const Bo_ns::TObjectsList& selection) {
  filling_ = true;
  Mpd_ns::IVirtualMixer* mixer = MixerOptionsMixerOf(selection);
  Bo_ns::IQRBPropertyManager* properties = mixer ? mixer->AsPM() : nullptr;
  // 1. The selectors the access-on function may follow, the current one chosen.
  if (properties) {
    Qrbobjedit::FillGUIControl(cbSelector, properties, MixerOptionsProvider(), L"ACCSelector");
  } else {
    cbSelector->clear();
  }
  // 2. The check boxes.
  for (const TOptionBox& option : boxes_) {
    // The property is asked for before its number is read, so a mixer that lacks it shows a clear
    // box. A value other than 0 counts as on, although CheckBoxClick writes just 0 or 1.
    const bool on = properties && properties->GetProperty(option.property.c_str(), false) &&
                    properties->GetPropertyInt32(option.property) != 0;
    option.box->setChecked(on);
  }
  // 3. The extend-channel logic.
  ExtendLogic->SetLogicID(properties ? Mpd_ns::GetLogicIDProperty(properties, L"ExtendChOn") : nullptr);
  // 4. and 5.
  BoxSharedChannelsOn->setEnabled(true);
  // A non-zero "InvertFader" greys the backpress box but leaves its tick as stored. With no mixer
  // shown the box stays enabled.
  ckEnableBackPress->setEnabled(!properties || properties->GetPropertyInt32(L"InvertFader") == 0);
  filling_ = false;
}

void TMixerOptionsFrm::CheckBoxClick(QCheckBox* sender) {
  if (filling_ || !sender || !controller_ || !ShownMixer()) return;
  for (const TOptionBox& option : boxes_)
    if (option.box == sender) {
      // Ticking ckbMix writes 1 to "PFL1Mix", clearing it writes 0. The write goes through the
      // controller and not straight to the mixer, so it belongs to the undo manager InitFrame set.
      controller_->SetProperty<std::int32_t>(sender->isChecked() ? 1 : 0, option.property.c_str(), nullptr, L"");
      break;
    }
  Fill(controller_->GetCurrentSelectionList());
}

// Fill assigns the field's ID too, which may raise this same callback; the filling_ test keeps
// such a refresh from being written back as an edit.
void TMixerOptionsFrm::ExtendLogicIDChange() {
  if (filling_ || !controller_ || !ShownMixer()) return;
  // The property is written as a TLogicID, so a null ID or one of another type ends the handler
  // without a write.
  auto* written = dynamic_cast<const Mpd_ns::TLogicID*>(ExtendLogic->GetAssignedID());
  if (!written) return;
  controller_->SetProperty<const Mpd_ns::TLogicID*>(written, L"ExtendChOn", nullptr, L"");
  Fill(controller_->GetCurrentSelectionList());
}

void TMixerOptionsFrm::Button1Click() {
  if (!ShownMixer()) return;
  // The logic source window follows the field; a logic chosen there is assigned to it.
  Qrbobjedit::SendLinkFieldRequest(Qrbobjedit::kMsgLogicLinkShow, Qrbobjedit::kLinkKindLogic, ExtendLogic,
                                   ExtendLogic->GetLogicID());
}

// The index is turned into the object behind that combo entry, and this object is what
// "ACCSelector" receives, not the index. The refill afterwards rebuilds the list with the stored
// selector chosen.
void TMixerOptionsFrm::cbSelectorSelect(int index) {
  Mpd_ns::IVirtualMixer* mixer = ShownMixer();
  if (filling_ || !mixer || !controller_) return;
  Qrbobjedit::WriteItemObject(controller_, mixer->AsPM(), L"ACCSelector", Qrbobjedit::ComboObjectAt(cbSelector, index));
  Fill(controller_->GetCurrentSelectionList());
}

}  // namespace Mixplan
