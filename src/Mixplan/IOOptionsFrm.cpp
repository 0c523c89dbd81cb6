/*
 * Builds the option panels for one selected audio channel or logic port, fills them from that
 * signal's properties and writes the user's changes back as undoable edits. The host's signal list
 * acts as context master of the property controller: its single selected row becomes the current
 * object, whose I/O type picks the panel names from the hardware database. UpdatePanels is the
 * centre of this path; it shows the panels, PanelShown fills them, and LayoutPanels stacks them
 * afterwards because filling can change a panel's height. Edits go back through the property
 * controller, the master's actions, the unit or fader channel controller, or directly under the
 * undo manager. The flags updating_ and guiLocked_ keep refreshes and edits from starting one
 * another.
 */
#include "Mixplan/IOOptionsFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cwchar>

#include "Components/Controls/QRBCtrls/ECLabelEditBinding.h"
#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/SourceLinkMessages.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "QRBData/UndoManager.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

namespace {

// Passed to GetOutputRouting in place of a sub-channel when the channel itself has no routing, so
// the source fields then show the source of the device's default routing.
constexpr std::uint32_t kIOOptDefaultRouting = 0x80000000u;
// The I/O types that UpdatePanels assigns to logic ports: this one for Direction 0, the next for
// another Direction whose Type is 0. The database is asked for the type's name, and with it the
// panel list, by these numbers.
constexpr std::uint8_t kIOOptGPI = 8;
constexpr std::uint8_t kIOOptGPO = 9;

Hwinfo_ns::IHWInfoDB* IOOptDatabase() { return Hwinfo_ns::GetHWInfoDB(); }

QString IOOptText(const std::wstring& text) { return QString::fromStdWString(text); }

// Lists the term captions the database holds under a keyword, in database order. A missing
// database or an empty keyword gives an empty list, which UpdatePanels turns into the "no options"
// panel, so callers need no check of their own.
std::vector<std::wstring> IOOptTerms(const std::wstring& keyword) {
  std::vector<std::wstring> names;
  Hwinfo_ns::IHWInfoDB* database = IOOptDatabase();
  if (!database || keyword.empty()) return names;
  Bo_ns::TObjectsList terms(nullptr, L"IOOptFrm_List");
  database->ListKeyTerms(keyword, terms, nullptr);
  for (std::uint32_t i = 0; i < terms.Count(); ++i) names.emplace_back(terms.GetItemConst(i).GetCaption());
  return names;
}

// Reads an integer property and gives 0 for a null object, an object without a property manager or
// an absent property. Callers therefore can't tell a stored 0 from a missing value; WizType, for
// example, counts as unset in both cases.
std::int32_t IOOptNamed(Mpd_ns::IMPObject* object, const wchar_t* name) {
  Bo_ns::IQRBPropertyManager* values = object ? object->AsPM() : nullptr;
  return values && values->HasProperty(name, false) ? values->GetPropertyInt32(name) : 0;
}

// A value of a logic port: its own, else its hardware logic's (the part's element).
std::int32_t IOOptLogicValue(Mpd_ns::IIOLogic* logic, const wchar_t* name) {
  // The port's own property wins as soon as it exists, even when its value is 0; the hardware
  // element is asked only if the property is absent. With neither, the result is 0, which for
  // Direction means that UpdatePanels treats the port as a GPI.
  Mpd_ns::IMPObject* object = logic ? logic->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* own = object ? object->AsPM() : nullptr;
  if (own && own->HasProperty(name, false)) return own->GetPropertyInt32(name);
  Hwinfo_ns::IHWLogic* element = logic ? logic->GetHWLogic() : nullptr;
  Hwinfo_ns::IHWInfo* info = element ? element->GetInfo() : nullptr;
  Bo_ns::TQRBPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
  return values && values->HasProperty(name, false) ? values->GetPropertyInt32(name) : 0;
}

Mpd_ns::IMPObject* IOOptDeviceObject(Mpd_ns::IBaseDevice* device) { return device ? device->AsMPO() : nullptr; }

// The "Source" audio ID of the sub-channel's routing, or of the device's default routing.
Mpd_ns::IAudioID* IOOptRoutedSource(Mpd_ns::IMPChannel* channel, Mpd_ns::IBaseDevice* device, std::uint32_t sub) {
  // Sub-channel 0 is the left or mono side and 1 the right, as FillSources and ShowSourceWindow
  // pass them. The default routing is tried only when the sub-channel has none, and the result is
  // null when there is no routing at all, which leaves the link field unassigned.
  Mpd_ns::IOutputRouting* routing = channel ? channel->GetSubChannelOutputRouting(sub, -1) : nullptr;
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  if (!routing && audio) routing = audio->GetOutputRouting(kIOOptDefaultRouting);
  return routing ? routing->GetSource() : nullptr;
}

}  // namespace

// Gives the first and last level offered in the 250 variant's combo, both included. An output gets
// -30 to 0, whatever the unit's limits. An input starts at -6; with maxDbu 24 and maxLevelIn 6, 24
// is below 30, so the last value is 24 - 6 = 18. Without a unit both limits are 0 and the range is
// -6 to 0.
void TIOOptionsFrm::Headroom250Range(bool output, std::int32_t maxDbu, std::int32_t maxLevelIn, std::int32_t& first,
                                     std::int32_t& last) {
  if (output) {
    first = -30;
    last = 0;
    return;
  }
  first = -6;
  last = maxDbu < maxLevelIn + 24 ? maxDbu - maxLevelIn : maxLevelIn + 24;
}

// Builds every panel once and leaves showing and hiding to UpdatePanels. The order matters:
// widgets first, then the combo items, then the controllers with their callbacks, then the signal
// connections, and at the end the first UpdatePanels, which already uses the controllers and the
// fader editors.
TIOOptionsFrm::TIOOptionsFrm(QWidget* owner) : TBaseFrame(owner) {
  setObjectName(QStringLiteral("IOOptionsFrm"));
  Qrb_ctrls::RegisterLabelEditBinding();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(QStringLiteral("I/O Options"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  layout->addWidget(GroupBox1);
  auto* groupLayout = new QVBoxLayout(GroupBox1);
  groupLayout->setContentsMargins(2, 2, 2, 2);
  ScrollBox1 = new QScrollArea(GroupBox1);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  groupLayout->addWidget(ScrollBox1);
  // Created without a parent because setWidget hands it to the scroll area, which owns it from
  // then on. The area doesn't resize it (setWidgetResizable is false), so LayoutPanels has to set
  // its size, and MakePanel needs it to exist before the first panel is made.
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("ScrollContent"));
  ScrollBox1->setWidget(content_);
  GUNLabel = new QLabel(this);
  GUNLabel->setObjectName(QStringLiteral("GUNLabel"));
  GUNLabel->hide();

  // Relies on the layout that MakePanel installs, so it can be used on panels from MakePanel only
  // after that call. It returns the label for the callers that set word wrap or keep a pointer to
  // it.
  auto label = [](QWidget* panel, const QString& text) {
    auto* caption = new QLabel(text, panel);
    panel->layout()->addWidget(caption);
    return caption;
  };
  // The object names given here are keys, not decoration: UpdatePanels gets the names to show from
  // the database terms, and PanelShown compares the same names to decide what to fill. Renaming a
  // panel breaks both links.
  QWidget* panel = MakePanel("IOP_None", 30);
  label(panel, QStringLiteral("Please select a port, an audio or a logic signal"))->setWordWrap(true);
  panel = MakePanel("IOP_Info", 44);
  label(panel, QStringLiteral("Type of Signal"));
  InfoLabel = label(panel, QString());
  InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
  panel = MakePanel("IOP_Label", 44);
  label(panel, QStringLiteral("Enter label:"));
  LabelEdit = new QLineEdit(panel);
  LabelEdit->setObjectName(QStringLiteral("LabelEdit"));
  panel->layout()->addWidget(LabelEdit);
  panel = MakePanel("IOP_Format", 44);
  cbFormat = AddCombo(panel, QStringLiteral("Select M/S:"), "cbFormat");
  // The item index doubles as the meaning: FormatChosen and PanelShown treat index 1 as stereo and
  // compare it with the audio ID's format 1. The two items must keep this order.
  cbFormat->addItem(QStringLiteral("Mono"), 0);
  cbFormat->addItem(QStringLiteral("Stereo"), 1);
  panel = MakePanel("IOP_NoOptions", 26);
  label(panel, QStringLiteral("This item has no options"));

  panel = MakePanel("IOP_Source", 60);
  // The lambda captures panel by value, so it has to be defined after the IOP_Source panel was
  // made; panel is reused for the next one further down. Caption and button come back through
  // references, the link field as the result. The field is read-only for typing and changes
  // through its OnIDChange callback.
  auto sourceRow = [panel](QLabel*& caption, const QString& text, QPushButton*& button, const char* linkName,
                           const char* buttonName) {
    auto* row = new QHBoxLayout;
    caption = new QLabel(text, panel);
    caption->setMinimumWidth(70);
    row->addWidget(caption);
    auto* field = new QRBSourceFrames::TQRBAudioLink(panel);
    field->setObjectName(QLatin1String(linkName));
    field->setReadOnly(true);
    field->setPlaceholderText(QStringLiteral("(not assigned)"));
    row->addWidget(field, 1);
    button = new QPushButton(QStringLiteral("Source..."), panel);
    button->setObjectName(QLatin1String(buttonName));
    row->addWidget(button);
    static_cast<QVBoxLayout*>(panel->layout())->addLayout(row);
    return field;
  };
  ASourceL = sourceRow(Label5, QStringLiteral("Left Source"), Button1, "ASourceL", "Button1");
  ASourceR = sourceRow(Label14, QStringLiteral("Right Source"), Button3, "ASourceR", "Button3");

  panel = MakePanel("IOP_SRC", 44);
  cbSrc = AddCombo(panel, QStringLiteral("Sample Rate Converter"), "cbSrc");
  panel = MakePanel("IOP_SDI_SRC", 44);
  cbSDISrc = AddCombo(panel, QStringLiteral("Sample Rate Converter"), "cbSDISrc");
  panel = MakePanel("IOP_SDI_AudioGroup", 44);
  cbSDIAudiogroup = AddCombo(panel, QStringLiteral("Deembedder Audiogroup"), "cbSDIAudiogroup", &Label21);
  panel = MakePanel("IOP_DigiMode", 44);
  cbDigiMode = AddCombo(panel, QStringLiteral("Digital Mode"), "cbDigiMode");
  panel = MakePanel("IOP_DigiOutMode", 44);
  cbDigiOutMode = AddCombo(panel, QStringLiteral("Digital Out Mode"), "cbDigiOutMode");
  panel = MakePanel("IOP_Dither", 44);
  cbDither = AddCombo(panel, QStringLiteral("Dithering"), "cbDither");
  panel = MakePanel("IOP_PullUp", 44);
  cbGPI = AddCombo(panel, QStringLiteral("GPI Pullup"), "cbGPI");
  panel = MakePanel("IOP_MuteLogic", 30);
  {
    auto* row = new QHBoxLayout;
    // There are five boxes whatever the device offers. FillMuteLogics hides those beyond the
    // device's count, and a device with more than five mute logics shows its first five here.
    for (int i = 0; i < 5; ++i) {
      ML[static_cast<std::size_t>(i)] = new QCheckBox(QStringLiteral("ML%1").arg(i + 1), panel);
      ML[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("ML%1").arg(i + 1));
      row->addWidget(ML[static_cast<std::size_t>(i)]);
      connect(ML[static_cast<std::size_t>(i)], &QCheckBox::clicked, this, [this, i](bool) { MuteLogicClicked(i); });
    }
    row->addStretch(1);
    static_cast<QVBoxLayout*>(panel->layout())->addLayout(row);
  }
  panel = MakePanel("IOP_GPOSource", 44);
  label(panel, QStringLiteral("Select Source:"));
  {
    auto* row = new QHBoxLayout;
    GPOSource = new QRBLogicFrame::TQRBLogicLink(panel);
    GPOSource->setObjectName(QStringLiteral("GPOSource"));
    GPOSource->setPlaceholderText(QStringLiteral("(not assigned)"));
    row->addWidget(GPOSource, 1);
    Button2 = new QPushButton(QStringLiteral("Source..."), panel);
    Button2->setObjectName(QStringLiteral("Button2"));
    row->addWidget(Button2);
    static_cast<QVBoxLayout*>(panel->layout())->addLayout(row);
  }
  panel = MakePanel("IOP_Headroom", 44);
  cbHeadroom = AddCombo(panel, QStringLiteral("Level Adjust"), "cbHeadroom");
  panel = MakePanel("IOP_Headroom250", 44);
  cbHeadroom250 = AddCombo(panel, QStringLiteral("Level Adjust"), "cbHeadroom250");
  panel = MakePanel("IOP_FaderChannel", 30);
  // The fader channel's editors get the panel's whole width; the box keeps the panels' indent.
  panel->layout()->setContentsMargins(0, 2, 0, 2);
  Bevel1 = new QFrame(panel);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  static_cast<QFrame*>(Bevel1)->setFrameShape(QFrame::HLine);
  Bevel1->setFixedHeight(2);
  panel->layout()->addWidget(Bevel1);
  ckbAddInputPool = AddCheck(panel, QStringLiteral("Add to InputPool"), "ckbAddInputPool");
  {
    // AddCheck has already put the box into the panel's layout. It is taken out and placed in a
    // row with side margins of 4, because this panel's own margins were set to 0 for the fader
    // editors. The box still has the panel as its parent, which UpdateFaderChannelPanel's resizing
    // relies on.
    panel->layout()->removeWidget(ckbAddInputPool);
    auto* boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(4, 0, 4, 0);
    boxRow->addWidget(ckbAddInputPool);
    static_cast<QVBoxLayout*>(panel->layout())->addLayout(boxRow);
  }
  PanelFaderCh = new QWidget(panel);
  PanelFaderCh->setObjectName(QStringLiteral("PanelFaderCh"));
  // Starts with no height, so the panel is just the line and the check box until
  // FaderEditorsResized gives this area the height of the editors' content.
  PanelFaderCh->setFixedHeight(0);
  panel->layout()->addWidget(PanelFaderCh);
  (new QVBoxLayout(PanelFaderCh))->setContentsMargins(0, 0, 0, 0);
  panel = MakePanel("IOP_DirectACI", 30);
  ckDirectACI = AddCheck(panel, QStringLiteral("Direct ACI"), "ckDirectACI");
  panel = MakePanel("IOP_WizardView", 50);
  ckbAddToSelectorList1 = AddCheck(panel, QStringLiteral("Selector List 1"), "ckbAddToSelectorList1");
  ckbAddToSelectorList2 = AddCheck(panel, QStringLiteral("Selector List 2"), "ckbAddToSelectorList2");
  panel = MakePanel("IOP_Mic4060", 30);
  cb4060_48V = AddCheck(panel, QStringLiteral("P48V"), "cb4060_48V");
  panel = MakePanel("IOP_FIXEDAES67", 64);
  label(panel, QStringLiteral("When locked, all stream parameters are set to QRB defaults and can not be changed."))
      ->setWordWrap(true);
  cbChFixed = AddCheck(panel, QStringLiteral("Locked via Mixplan"), "cbChFixed");
  panel = MakePanel("IOP_ABONNEMENT", 44);
  label(panel, QStringLiteral("Default Source Stream"));
  {
    auto* row = new QHBoxLayout;
    ALSubscription = new QRBSourceFrames::TQRBAudioLink(panel);
    ALSubscription->setObjectName(QStringLiteral("ALSubscription"));
    ALSubscription->setReadOnly(true);
    ALSubscription->setPlaceholderText(QStringLiteral("(not assigned)"));
    row->addWidget(ALSubscription, 1);
    Button4 = new QPushButton(QStringLiteral("..."), panel);
    Button4->setObjectName(QStringLiteral("Button4"));
    row->addWidget(Button4);
    static_cast<QVBoxLayout*>(panel->layout())->addLayout(row);
  }
  panel = MakePanel("IOP_GPO_SENDTRAP", 30);
  cbSendTrap = AddCheck(panel, QStringLiteral("Send Trap"), "cbSendTrap");

  // Runs before the connections are made. Both sample rate converter boxes get the same terms and
  // later show the same "SRC" property; they differ in how a choice is written, cbSrc as a
  // property of the signal and cbSDISrc through the unit controller for a whole channel group.
  InitComboBox(cbSrc, L"IOP_SRCOptions");
  InitComboBox(cbSDISrc, L"IOP_SRCOptions");
  InitComboBox(cbDigiMode, L"IOP_DMOptions");
  InitComboBox(cbDigiOutMode, L"IOP_OMOptions");
  InitComboBox(cbDither, L"IOP_DitherOptions");
  InitComboBox(cbGPI, L"IOP_GPIOptions");
  InitComboBox(cbSDIAudiogroup, L"IOP_SDIAudiogroupOptions");

  // The controllers: the property controller follows the host's signal list as its master.
  Qrbobjedit::IQRBEC_Container* container = GetECContainer();
  // This controller comes first because the other two take it as their context master. All three
  // are held by plain pointers and deleted by the destructor, the two followers before their
  // master.
  properties_ = new Qrbobjedit::TEditControllerPropMan(container, nullptr);
  properties_->Initialize();
  unitItems_ = new Qrbobjedit::TQRBEditCtrlOUnitBase(container, nullptr);
  unitItems_->Initialize();
  unitItems_->SetContextMaster(properties_);
  faderChs_ = new Qrbobjedit::TEditControllerFaderChs(container, nullptr);
  faderChs_->Initialize();
  faderChs_->SetContextMaster(properties_);
  // The fader channels of the channel's mixer: its fader channel's, else the device's first.
  faderChs_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                   Bo_ns::IBlockObject*& out) {
    out = FaderChannelContext();
    return true;
  };
  // Keeps fader_ equal to the controller's selection, so clearing the selection sets it to null.
  // Code here that clears and selects again must hold the channel in a local variable meanwhile,
  // as UpdateFaderChannelPanel and AddInputPoolClicked do.
  faderChs_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) {
    Bo_ns::IQRBEditObject* first = faderChs_->GetFirstSelected();
    fader_ = first ? dynamic_cast<Mpd_ns::IFaderCh*>(first) : nullptr;
  };
  {
    // The editor container puts the fader channel's property editors into PanelFaderCh and works
    // on faderChs_, so the controller must exist before it and outlive it. The container's host
    // frame is added to the panel's layout so that it fills the width.
    Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
    faderEditors_ = std::make_unique<Qrbobjedit::TQRBEditorContainer>(
        Qrbobjedit::kCtrlTypePropMan, PanelFaderCh, faderChs_, app ? app->GetEditorContainerProvider() : nullptr);
    faderEditors_->SetInfoOption(Qrbobjedit::kInfoNoSelection | Qrbobjedit::kInfoNoElements, false);
    faderEditors_->SetGUIDefName(L"SHORT_FRAME");
    if (QScrollArea* host = faderEditors_->GetHostFrame()) {
      host->setFrameShape(QFrame::NoFrame);
      PanelFaderCh->layout()->addWidget(host);
    }
    // The editors' height can change without a change of signal, so the panel's height is worked
    // out again after each update of the container.
    faderEditors_->OnAfterUpdate = [this](Qrbobjedit::TQRBEditorContainer*) { FaderEditorsResized(); };
  }
  // The context comes from the master only: the signal of its one selected row.
  properties_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase* remote,
                                     Bo_ns::IBlockObject*& out) {
    if (!remote) return true;
    if (remote != properties_->GetContextMaster()) return false;
    Mpd_ns::IMPObject* signal = remote->GetSelectedCount() == 1
                                    ? Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(remote->GetFirstSelected())
                                    : nullptr;
    out = signal ? signal->AsBO() : nullptr;
    return true;
  };
  // A unit is handed out for an audio channel only. For a logic port, or with no signal, the
  // context is null, so SDIChosen finds nothing to select and writes nothing.
  unitItems_->OnGetContext = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase*,
                                    Bo_ns::IBlockObject*& out) {
    Mpd_ns::IIOUnit* unit = channel_ ? CurrentUnit() : nullptr;
    out = unit ? unit->AsMPO()->AsBO() : nullptr;
    return true;
  };
  // Passes the new context on without forcing, so a context that turns out to be the object
  // already shown doesn't rebuild the panels. Content changes of the same object arrive through
  // the action and GUI update handlers instead.
  properties_->OnContextChanged = [this](Qrbobjedit::TQRBEditControllerBase*) {
    Bo_ns::IBlockObject* context = properties_->GetContext();
    SetCurrentObject(context ? dynamic_cast<Mpd_ns::IMPObject*>(context) : nullptr, false);
  };
  // Two separate jobs. When action 8 starts for a channel, its parameters are told whether the
  // pool box is ticked, under "ChangeFaderChannelName". When action 8 or one of 175 to 178 is
  // done, and properties_ itself is not the sender, the panels are read again, which is how the
  // edits sent through the master become visible here.
  properties_->OnNotifyActionState = [this](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase* sender,
                                            std::uint32_t actionID, std::uint32_t state,
                                            Qrbobjedit::TQRBEditCtrlDragObject* parameters) {
    if (actionID == 8 && state == Qrbobjedit::eatActionEnter && parameters && channel_)
      parameters->SetParam(L"ChangeFaderChannelName", ckbAddInputPool->isChecked());
    if (sender == properties_) return;
    if (state == Qrbobjedit::eatActionDone && (actionID == 8 || (actionID >= 175 && actionID <= 178)))
      UpdatePanels(true);
  };
  // LabelEdit has no connection of its own below: the property controller's label provider takes
  // the control over. The destructor has to take it back before the controller goes.
  if (Qrbobjedit::TECLabelEditGUIProvider* labels = properties_->GetLabelEditGUIProvider())
    labels->SetControl(static_cast<QWidget*>(LabelEdit));

  // The handlers: each reacts to the user only.
  auto combo = [this](QComboBox* box, const wchar_t* property) {
    // activated fires when the user picks an item and not on setCurrentIndex, just as clicked
    // doesn't fire on setChecked. Filling a control therefore can't write the value back. The
    // index argument is ignored because the value to write is the item's data.
    connect(box, qOverload<int>(&QComboBox::activated), this, [this, box, property](int) { ComboChosen(box, property); });
  };
  combo(cbSrc, L"SRC");
  combo(cbDigiMode, L"AES");
  combo(cbDigiOutMode, L"OutputMode");
  combo(cbDither, L"Dither");
  combo(cbGPI, L"PullUp");
  combo(cbHeadroom, L"Headroom");
  connect(cbHeadroom250, qOverload<int>(&QComboBox::activated), this, [this](int) { Headroom250Chosen(); });
  connect(cbFormat, qOverload<int>(&QComboBox::activated), this, [this](int index) { FormatChosen(index); });
  connect(cbSDISrc, qOverload<int>(&QComboBox::activated), this, [this](int) { SDIChosen(false); });
  connect(cbSDIAudiogroup, qOverload<int>(&QComboBox::activated), this, [this](int) { SDIChosen(true); });
  auto check = [this](QCheckBox* box, const wchar_t* property) {
    connect(box, &QCheckBox::clicked, this, [this, box, property](bool) { CheckChosen(box, property); });
  };
  check(ckDirectACI, L"DirectACI");
  check(cb4060_48V, L"P48V");
  check(cbChFixed, L"FixedCh");
  check(cbSendTrap, L"SendTrap");
  connect(ckbAddInputPool, &QCheckBox::clicked, this, [this](bool) { AddInputPoolClicked(); });
  ckbAddToSelectorList1->setProperty("tag", 0);
  ckbAddToSelectorList2->setProperty("tag", 1);
  connect(ckbAddToSelectorList1, &QCheckBox::clicked, this, [this](bool) { SelectorListClicked(0); });
  connect(ckbAddToSelectorList2, &QCheckBox::clicked, this, [this](bool) { SelectorListClicked(1); });
  GPOSource->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink*) { GPOSourceChosen(); };
  connect(Button2, &QPushButton::clicked, this, [this] { ShowGPOSourceWindow(); });
  ALSubscription->OnIDChange = [this](QRBSourceFrames::TQRBAudioLink*) { SubscriptionChosen(); };
  // Offers the current source of sub-channel 0 to the source window, falling back to the device's
  // default routing. The choice comes back through the link field's OnIDChange, not through this
  // handler.
  connect(Button4, &QPushButton::clicked, this, [this] {
    Qrbobjedit::SendLinkFieldRequest(Qrbobjedit::kMsgAudioLinkShow, Qrbobjedit::kLinkKindAudio, ALSubscription,
                                     IOOptRoutedSource(channel_, device_, 0));
  });
  ASourceL->OnIDChange = [this](QRBSourceFrames::TQRBAudioLink* link) { SourceChosen(link, false); };
  ASourceR->OnIDChange = [this](QRBSourceFrames::TQRBAudioLink* link) { SourceChosen(link, true); };
  connect(Button1, &QPushButton::clicked, this, [this] { ShowSourceWindow(false); });
  connect(Button3, &QPushButton::clicked, this, [this] { ShowSourceWindow(true); });

  UpdatePanels(false);
  // Set after the first update, to a value other than the 0 used for no signal. The next
  // UpdatePanels thus sees a changed type and builds its list of names anew even when it isn't
  // forced.
  ioType_ = 255;
}

// Takes everything apart in reverse order of use: first the editors that work on the fader
// controller, then the callbacks and links of the controllers, and last the controllers
// themselves. The child widgets are still alive here, as Qt deletes them later in the base
// destructor.
TIOOptionsFrm::~TIOOptionsFrm() {
  BeforeDestruction();
  if (faderEditors_) {
    // The callback is dropped before Clear, since an update during clearing would otherwise call
    // FaderEditorsResized and lay out panels of a frame that is going away.
    faderEditors_->OnAfterUpdate = nullptr;
    faderEditors_->Clear();
    faderEditors_.reset();
  }
  if (faderChs_) faderChs_->FOnMultiSelect = nullptr;
  // The callbacks are cleared before the master link and the edit mode, because both of these
  // steps change a controller's state and could otherwise call back into this half-destroyed
  // frame. The label provider lets go of its control first for the same reason. All links are cut
  // before the first controller is deleted.
  for (Qrbobjedit::TQRBEditControllerBase* controller :
       {static_cast<Qrbobjedit::TQRBEditControllerBase*>(faderChs_), static_cast<Qrbobjedit::TQRBEditControllerBase*>(unitItems_),
        static_cast<Qrbobjedit::TQRBEditControllerBase*>(properties_)}) {
    if (!controller) continue;
    if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller->GetLabelEditGUIProvider()) labels->SetControl(nullptr);
    controller->OnContextChanged = nullptr;
    controller->OnNotifyActionState = nullptr;
    controller->OnGetContext = nullptr;
    controller->SetContextMaster(nullptr);
    controller->SetEditMode(Qrbobjedit::cmOff);
  }
  delete faderChs_;
  faderChs_ = nullptr;
  delete unitItems_;
  unitItems_ = nullptr;
  delete properties_;
  properties_ = nullptr;
}

// Makes an empty panel with a vertical layout and registers it with the base frame. The height
// given here counts: LayoutPanels stacks panels by their current height and not by a size hint, so
// it must suit the contents unless a fill method resizes the panel. The width of 240 holds until
// the first layout.
QWidget* TIOOptionsFrm::MakePanel(const char* name, int height) {
  auto* panel = new QWidget(content_);
  panel->setObjectName(QLatin1String(name));
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(4, 2, 4, 2);
  panelLayout->setSpacing(1);
  panel->resize(240, height);
  RegisterPanel(panel);
  return panel;
}

// Puts the caption above the box in the panel's layout. The label pointer is passed out for a
// caller that changes the caption later, as the audio group panel does between embedder and
// deembedder; other callers leave it null.
QComboBox* TIOOptionsFrm::AddCombo(QWidget* panel, const QString& caption, const char* name, QLabel** label) {
  auto* text = new QLabel(caption, panel);
  panel->layout()->addWidget(text);
  if (label) *label = text;
  auto* box = new QComboBox(panel);
  box->setObjectName(QLatin1String(name));
  panel->layout()->addWidget(box);
  return box;
}

QCheckBox* TIOOptionsFrm::AddCheck(QWidget* panel, const QString& caption, const char* name) {
  auto* box = new QCheckBox(caption, panel);
  box->setObjectName(QLatin1String(name));
  panel->layout()->addWidget(box);
  return box;
}

// Fills a combo with captions as text and the numbers to store as item data, which SelectValue
// searches later. Without a database the box stays empty, and SelectValue then selects nothing.
void TIOOptionsFrm::InitComboBox(QComboBox* box, const wchar_t* group) {
  Hwinfo_ns::IHWInfoDB* database = IOOptDatabase();
  if (!database) return;
  Bo_ns::TObjectsList terms(nullptr, L"IOOptFrm_Cb");
  database->ListKeyTerms(group, terms, nullptr);
  for (std::uint32_t i = 0; i < terms.Count(); ++i) {
    // "value~text key" or a text key whose term value is the value.
    const Bo_ns::TListObject& term = terms.GetItemConst(i);
    std::wstring caption = term.GetCaption();
    std::int32_t value = term.GetValue();
    const std::size_t tilde = caption.find(L'~');
    if (tilde != std::wstring::npos) {
      // A caption "3~SOME_KEY" gives the value 3 and the text key "SOME_KEY"; without a tilde the
      // term's own value is kept. A prefix that isn't a number gives 0, as wcstol does.
      value = static_cast<std::int32_t>(std::wcstol(caption.substr(0, tilde).c_str(), nullptr, 10));
      caption.erase(0, tilde + 1);
    }
    const std::wstring text = database->GetText(caption);
    // The database text replaces the key only if it is not empty and differs from the key in upper
    // case. Otherwise the caption stays as it was written in the term, so the item still has a
    // readable entry.
    if (!text.empty() && text != Platform::ToUpper(caption)) caption = text;
    box->addItem(IOOptText(caption), value);
  }
}

std::int32_t TIOOptionsFrm::ReadInt(const wchar_t* property) const { return IOOptNamed(object_, property); }

void TIOOptionsFrm::SelectValue(QComboBox* box, const wchar_t* property) {
  // A value that no item carries makes findData return -1, which leaves the box with nothing
  // selected; ComboChosen ignores that state. A missing property reads as 0 and so selects the
  // item for 0, if there is one.
  box->setCurrentIndex(box->findData(ReadInt(property)));
}

Mpd_ns::IIOUnit* TIOOptionsFrm::CurrentUnit() const { return object_ ? object_->GetIOUnit() : nullptr; }

// ---- the signal

void TIOOptionsFrm::OnEnterGUIUpdate(Qrbobjedit::TQRBEditControllerBase* controller) {
  if (!controller || controller != properties_->GetContextMaster()) return;
  guiLocked_ = true;
  faderChs_->LockGUI();
}

void TIOOptionsFrm::OnEndGUIUpdate(Qrbobjedit::TQRBEditControllerBase* controller) {
  if (!controller || controller != properties_->GetContextMaster()) return;
  // Must be cleared before UpdatePanels, which would otherwise return without doing anything. The
  // update is forced because calls refused during the lock are not remembered. The fader
  // controller is unlocked first, since filling its panel uses it.
  guiLocked_ = false;
  faderChs_->UnlockGUI();
  UpdatePanels(true);
}

// Reads what depends on the device and not on the signal: the numbers of mute logics and fader
// channels, 0 for a missing device, and the caption of the pool box, which speaks of the input
// pool when WizType is not 0 and of mixer 1 otherwise.
void TIOOptionsFrm::ReadDeviceLimits() {
  Mpd_ns::IMPObject* device = IOOptDeviceObject(device_);
  muteLogicCount_ = device ? static_cast<std::uint32_t>(device->GetConst(L"RESOURCE.MAX_MUTE_LOGICS")) : 0;
  faderChannelCount_ = device ? static_cast<std::uint32_t>(device->GetConst(L"RESOURCE.MAX_FADER_CHS")) : 0;
  ckbAddInputPool->setText(IOOptNamed(device, L"WizType") != 0 ? QStringLiteral("Add to InputPool")
                                                                : QStringLiteral("Add to Mixer 1"));
}

// Takes over the signal and derives the typed pointers from it; the fill and edit methods rely on
// these without casting again. At most one of channel_ and logic_ is set, with the channel taking
// precedence, and all of them are null for a null object. None is owned here.
void TIOOptionsFrm::SetCurrentObject(Mpd_ns::IMPObject* object, bool force) {
  const bool changed = object != object_;
  object_ = object;
  channel_ = object ? dynamic_cast<Mpd_ns::IMPChannel*>(object) : nullptr;
  logic_ = object && !channel_ ? dynamic_cast<Mpd_ns::IIOLogic*>(object) : nullptr;
  device_ = nullptr;
  if (object && object->GetDevice()) {
    device_ = object->GetDevice();
    ReadDeviceLimits();
  }
  // The unit controller's context depends on the signal just changed, so it is asked for again.
  // This is skipped while the controller is off, since SDIChosen switches it on and sets the
  // context at its first use.
  if (unitItems_->GetEditMode() != Qrbobjedit::cmOff) unitItems_->SetContext(nullptr, true, nullptr);
  if (changed || force) UpdatePanels(true);
}

// Works out the signal's I/O type, turns it into a list of panel names, shows those panels and
// lays them out. The name list is rebuilt when the type changed or force is set; otherwise the
// former list is used, but the panels are still shown again. It does nothing during a master
// update or while another update or edit is under way.
void TIOOptionsFrm::UpdatePanels(bool force) {
  if (guiLocked_ || updating_) return;
  updating_ = true;
  // Lowers the flag on every way out of the function, exceptions included. A flag left raised
  // would block all later updates and edits of this frame.
  struct TIOOptUpdating {
    bool& flag;
    ~TIOOptUpdating() { flag = false; }
  } clear{updating_};
  std::uint8_t ioType = 0;
  if (object_) {
    std::wstring title = object_->GetDescription(1);
    if (title.empty()) title = object_->GetHWLabel();
    GroupBox1->setTitle(IOOptText(title));
    if (channel_) {
      ioType = static_cast<std::uint8_t>(ReadInt(L"IOType"));
    } else if (logic_) {
      const std::int32_t type = IOOptLogicValue(logic_, L"Type");
      // Direction 0 gives 8, whatever the Type. With another Direction, a Type of 12 is used as
      // 12, and a Type of 0 becomes 9. The cast to eight bits matches the width of ioType_'s
      // comparison value.
      ioType = IOOptLogicValue(logic_, L"Direction") == 0 ? kIOOptGPI
               : type != 0                                 ? static_cast<std::uint8_t>(type)
                                                           : kIOOptGPO;
    }
  } else {
    GroupBox1->setTitle(QStringLiteral("Item Options"));
  }
  std::vector<std::wstring> names = shownNames_;
  if (ioType != ioType_ || force) {
    ioType_ = ioType;
    Hwinfo_ns::IHWInfoDB* database = IOOptDatabase();
    // The type's name without its group.
    ioTypeName_ = database ? database->GetDefineName(L"IOType", ioType) : std::wstring();
    // The panel list is stored under the bare name: a define "GROUP.NAME" is cut to "NAME". A name
    // without a dot stays whole. The same bare name serves PanelShown as the key for the signal
    // type's text.
    const std::size_t dot = ioTypeName_.rfind(L'.');
    if (dot != std::wstring::npos) ioTypeName_.erase(0, dot + 1);
    names = IOOptTerms(ioTypeName_);
    // On a device whose WizType is 0, the panels listed as exclusive to the wizard are taken out.
    // Both sides are compared in upper case, so an excluded "iop_label" would remove "IOP_Label".
    if (!names.empty() && IOOptNamed(IOOptDeviceObject(device_), L"WizType") == 0) {
      std::vector<std::wstring> excluded = IOOptTerms(L"WIZARD_EXCLUSIVE_IOCONFIGOPTIONS");
      for (std::wstring& name : excluded) name = Platform::ToUpper(name);
      names.erase(std::remove_if(names.begin(), names.end(),
                                 [&excluded](const std::wstring& name) {
                                   return std::find(excluded.begin(), excluded.end(), Platform::ToUpper(name)) !=
                                          excluded.end();
                                 }),
                  names.end());
    }
    // Catches an unknown type, a missing database and a list emptied by the exclusion above, so
    // that the frame shows a hint instead of a blank area.
    if (names.empty()) names.emplace_back(L"IOP_NoOptions");
    shownNames_ = names;
  }
  // The scroll bar's enabled state is noted here and put back after ShowPanels, so showing and
  // hiding panels leaves it as it was.
  const bool autoScroll = ScrollBox1->verticalScrollBar()->isEnabled();
  ShowPanels(names);
  ScrollBox1->verticalScrollBar()->setEnabled(autoScroll);
  // Has to follow ShowPanels: the source and fader panels get their final heights while they are
  // filled, and the stacking uses those heights.
  LayoutPanels();
}

// ---- filling

void TIOOptionsFrm::PanelShown(QWidget* panel) {
  // Fills one panel from the current signal, chosen by its object name; a name without a branch
  // needs no filling. The former value of updating_ is put back rather than false, so a call from
  // within UpdatePanels doesn't lower the guard that the outer update still needs.
  const bool wasUpdating = updating_;
  updating_ = true;
  const QString name = panel->objectName();
  // Runs a fill with the control's signals off and then restores the earlier blocking state, so a
  // control that was already blocked stays blocked.
  auto blocked = [](QWidget* control, auto fill) {
    const bool before = control->blockSignals(true);
    fill();
    control->blockSignals(before);
  };
  if (name == QLatin1String("IOP_Info")) {
    Hwinfo_ns::IHWInfoDB* database = IOOptDatabase();
    // Falls back to the bare type name when the database has no text for it, so the field is empty
    // only if the type has no name either.
    std::wstring text = database ? database->GetText(ioTypeName_) : std::wstring();
    InfoLabel->setText(IOOptText(text.empty() ? ioTypeName_ : text));
  } else if (name == QLatin1String("IOP_Label")) {
    blocked(LabelEdit, [this] { LabelEdit->setText(object_ ? IOOptText(object_->AsEO()->GetName()) : QString()); });
  } else if (name == QLatin1String("IOP_Format")) {
    Mpd_ns::TAudioID first = channel_ ? channel_->GetAudioID(0) : Mpd_ns::TAudioID();
    blocked(cbFormat, [&] { cbFormat->setCurrentIndex(first.GetFormat() == 1 ? 1 : 0); });
    Hwinfo_ns::IHWInfoDB* database = IOOptDatabase();
    Bo_ns::TObjectsList formats(nullptr, L"IOOptFrm_Fmt");
    if (database) database->ListKeyTerms(L"IO_OPTIONS.IOP_FORMAT", formats, nullptr);
    // The format can be changed only for I/O types listed under this keyword. For a logic port, or
    // without a database, the list or the channel is missing and the whole panel is disabled,
    // though it still shows mono.
    panel->setEnabled(channel_ && formats.ContainsValue(channel_->GetIOType()));
  } else if (name == QLatin1String("IOP_Source")) {
    FillSources();
  } else if (name == QLatin1String("IOP_SRC")) {
    blocked(cbSrc, [this] { SelectValue(cbSrc, L"SRC"); });
  } else if (name == QLatin1String("IOP_SDI_SRC")) {
    blocked(cbSDISrc, [this] { SelectValue(cbSDISrc, L"SRC"); });
  } else if (name == QLatin1String("IOP_SDI_AudioGroup")) {
    const bool output = channel_ && channel_->GetAudioID(0).IsOutput();
    Label21->setText(output ? QStringLiteral("Embedder AudioGroup") : QStringLiteral("Deembedder Audiogroup"));
    blocked(cbSDIAudiogroup, [this] { SelectValue(cbSDIAudiogroup, L"AudioGroup"); });
  } else if (name == QLatin1String("IOP_DigiMode")) {
    blocked(cbDigiMode, [this] { SelectValue(cbDigiMode, L"AES"); });
  } else if (name == QLatin1String("IOP_DigiOutMode")) {
    blocked(cbDigiOutMode, [this] { SelectValue(cbDigiOutMode, L"OutputMode"); });
  } else if (name == QLatin1String("IOP_Dither")) {
    blocked(cbDither, [this] { SelectValue(cbDither, L"Dither"); });
  } else if (name == QLatin1String("IOP_PullUp")) {
    blocked(cbGPI, [this] { SelectValue(cbGPI, L"PullUp"); });
  } else if (name == QLatin1String("IOP_MuteLogic")) {
    FillMuteLogics();
  } else if (name == QLatin1String("IOP_GPOSource")) {
    FillGPOSource();
  } else if (name == QLatin1String("IOP_Headroom")) {
    blocked(cbHeadroom, [this] {
      // Refilled on each showing because the level texts come from the unit and may differ between
      // signals. The items run from -30 to 0, 31 in all, with the plain number as text when there
      // is no unit; the number in the item data is what gets selected and stored.
      cbHeadroom->clear();
      Mpd_ns::IIOUnit* unit = CurrentUnit();
      for (std::int32_t value = -30; value <= 0; ++value)
        cbHeadroom->addItem(unit ? IOOptText(unit->GetLevelText(object_, value)) : QString::number(value), value);
      SelectValue(cbHeadroom, L"Headroom");
    });
  } else if (name == QLatin1String("IOP_Headroom250")) {
    blocked(cbHeadroom250, [this] { FillHeadroom250(); });
  } else if (name == QLatin1String("IOP_FaderChannel")) {
    FillFaderChannel();
  } else if (name == QLatin1String("IOP_DirectACI")) {
    blocked(ckDirectACI, [this] { ckDirectACI->setChecked(ReadInt(L"DirectACI") != 0); });
  } else if (name == QLatin1String("IOP_WizardView")) {
    FillSelectorLists();
  } else if (name == QLatin1String("IOP_Mic4060")) {
    blocked(cb4060_48V, [this] { cb4060_48V->setChecked(ReadInt(L"P48V") != 0); });
  } else if (name == QLatin1String("IOP_FIXEDAES67")) {
    blocked(cbChFixed, [this] { cbChFixed->setChecked(ReadInt(L"FixedCh") != 0); });
  } else if (name == QLatin1String("IOP_ABONNEMENT")) {
    const bool before = ALSubscription->blockSignals(true);
    ALSubscription->SetAudioID(IOOptRoutedSource(channel_, device_, 0));
    ALSubscription->blockSignals(before);
  } else if (name == QLatin1String("IOP_GPO_SENDTRAP")) {
    blocked(cbSendTrap, [this] { cbSendTrap->setChecked(ReadInt(L"SendTrap") != 0); });
  }
  updating_ = wasUpdating;
}

// Shows one source row for a mono channel and two for a stereo one. The resize to 30 or 60 is what
// LayoutPanels reads afterwards, so hiding the second row alone would leave a gap. For mono only
// the left link is refreshed; the hidden right one keeps its old ID.
void TIOOptionsFrm::FillSources() {
  QWidget* panel = Label5->parentWidget();
  const bool stereo = channel_ && channel_->GetAudioID(0).GetFormat() == 1;
  Label5->setText(stereo ? QStringLiteral("Left Source") : QStringLiteral("Source"));
  Label14->setVisible(stereo);
  ASourceR->setVisible(stereo);
  Button3->setVisible(stereo);
  panel->resize(panel->width(), stereo ? 60 : 30);
  for (int side = 0; side < (stereo ? 2 : 1); ++side) {
    QRBSourceFrames::TQRBAudioLink* link = side == 0 ? ASourceL : ASourceR;
    const bool before = link->blockSignals(true);
    link->SetAudioID(IOOptRoutedSource(channel_, device_, static_cast<std::uint32_t>(side)));
    link->blockSignals(before);
  }
}

// Ticks the boxes from the channel's bit mask, where bit 0 stands for the first box: a mask of 5
// ticks the first and the third. Names come from the device's mute logics, with "ML1" and so on as
// the fallback.
void TIOOptionsFrm::FillMuteLogics() {
  if (!channel_) return;
  bool editable = false;
  const std::uint8_t mask = channel_->GetMuteLogics(editable);
  Mpd_ns::IMPObject* device = IOOptDeviceObject(device_);
  std::uint32_t shown = muteLogicCount_;
  // The wizard's maximum is a constant of the database: read as such, the channel's properties
  // (and with them its unit's locks) are not consulted.
  Hwinfo_ns::IHWInfoDB* database = IOOptDatabase();
  if (IOOptNamed(device, L"WizType") != 0 && database) {
    const Hwinfo_ns::TConstValue value = database->GetDefineByName(
        Platform::FormatW(L"WizardType.WizMode%d_MUTELOGICS_MAXNUMBER", IOOptNamed(device, L"WizMode")));
    // On a wizard device the mode's limit replaces the device's count for what is shown. WizMode
    // 2, for example, looks up "WizardType.WizMode2_MUTELOGICS_MAXNUMBER". If the database has no
    // such value, the device's count stays in force.
    if (value.HasValue()) shown = static_cast<std::uint32_t>(value.Value);
  }
  Mpd_ns::IAudio* audio = device_ ? device_->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* logics = audio ? audio->GetMuteLogics() : nullptr;
  for (std::uint32_t i = 0; i < 5; ++i) {
    QCheckBox* box = ML[i];
    const bool before = box->blockSignals(true);
    // Two limits apply: boxes below the device's count get their name, tag and state, and of these
    // the ones below shown are visible. With a count of 4 and a wizard limit of 2, the first two
    // boxes are seen, while the next two are filled but hidden. The tag is the index that
    // MuteLogicClicked sends.
    if (i < muteLogicCount_) {
      Bo_ns::IBlockObject* logic = logics && i < logics->Size() ? logics->GetByIndex(i) : nullptr;
      auto* named = logic ? dynamic_cast<Bo_ns::IQRBEditObject*>(logic) : nullptr;
      box->setText(named ? IOOptText(named->GetName()) : QStringLiteral("ML%1").arg(i + 1));
      box->setProperty("tag", static_cast<int>(i));
      box->setEnabled(i < shown && editable);
      box->setVisible(i < shown);
      box->setChecked((mask >> i) & 1u);
    } else {
      // A box beyond the device's mute logics stands for none.
      box->setEnabled(false);
      box->setVisible(false);
      box->setChecked(false);
    }
    box->blockSignals(before);
  }
}

// Stores the unit's two limits in members as well as using them for the range, because
// Headroom250Chosen clamps the chosen value with the same numbers. It must therefore have run for
// the current signal before a choice is handled, which showing the panel ensures.
void TIOOptionsFrm::FillHeadroom250() {
  cbHeadroom250->clear();
  Mpd_ns::IIOUnit* unit = CurrentUnit();
  Mpd_ns::IMPObject* unitObject = unit ? unit->AsMPO() : nullptr;
  headroomMax_ = unitObject ? unitObject->GetConst(L"RESOURCE.MAX_DBU") : 0;
  // The property is read as a 32-bit number but taken as a signed 8-bit value, so a stored 250
  // counts as -6.
  headroomLevelIn_ = static_cast<std::int8_t>(IOOptNamed(unitObject, L"MaxLevelIn"));
  const bool output = channel_ && channel_->GetAudioID(0).IsOutput();
  std::int32_t first = 0;
  std::int32_t last = 0;
  Headroom250Range(output, headroomMax_, headroomLevelIn_, first, last);
  for (std::int32_t value = first; value <= last; ++value)
    cbHeadroom250->addItem(unit ? IOOptText(unit->GetLevelText(object_, value)) : QString::number(value), value);
  SelectValue(cbHeadroom250, L"Headroom");
}

// The fader channels of the channel's mixer: its fader channel's, else the device's first.
Bo_ns::IBlockObject* TIOOptionsFrm::FaderChannelContext() const {
  // A channel that already has a fader channel leads to that one's mixer, even if it isn't the
  // first; otherwise the first virtual mixer is the place where a new fader channel would be
  // added. The result is null without a channel, a device or a mixer, and the pool box is then
  // disabled.
  if (!channel_ || !device_) return nullptr;
  if (Mpd_ns::IFaderCh* fader = FindFaderChannel())
    return Qrbobjedit::FaderChsContextOf(fader->AsMPO() ? fader->AsMPO()->AsBO() : nullptr);
  Mpd_ns::TMPObjectVec* mixers = device_->GetVirtualMixers();
  return mixers && mixers->Size() > 0 ? Qrbobjedit::FaderChsContextOf(mixers->GetByIndex(0)) : nullptr;
}

// Asks the device's audio part afresh on each call, so it gives the true state after an add or a
// remove, when fader_ may still follow an old selection. Null means the channel has no fader
// channel.
Mpd_ns::IFaderCh* TIOOptionsFrm::FindFaderChannel() const {
  Mpd_ns::IAudio* audio = device_ ? device_->GetAudio() : nullptr;
  return audio && channel_ ? audio->FindFaderChOfChannel(channel_) : nullptr;
}

void TIOOptionsFrm::FillFaderChannel() { UpdateFaderChannelPanel(); }

// Brings the fader controller, the pool box and the embedded editors into line with the current
// channel. It backs out while the controller is running an action, since changing context and
// selection then would pull the ground from under that action.
void TIOOptionsFrm::UpdateFaderChannelPanel() {
  if (faderChs_->IsActionRunning(0)) return;
  fader_ = FindFaderChannel();
  // The controller lists the mixer's fader channels with the channel's own selected.
  if (channel_) {
    if (faderChs_->GetEditMode() != Qrbobjedit::cmEdit) faderChs_->SetEditMode(Qrbobjedit::cmEdit);
    // The fader controller shares the property controller's undo manager, so edits in the embedded
    // editors land in the same undo history as the other options.
    faderChs_->SetUndoManager(properties_->GetUndoManager());
    faderChs_->SetContext(FaderChannelContext(), true, nullptr);
    // Held in a local because ClearSelection and Select can trigger the selection handler, which
    // overwrites fader_. The member is restored afterwards, so it names the channel's fader
    // channel even if the selection didn't take.
    Mpd_ns::IFaderCh* fader = fader_;
    faderChs_->ClearSelection(true);
    if (fader && fader->AsMPO()) faderChs_->Select(fader->AsMPO()->AsEO(), true);
    fader_ = fader;
  }
  const bool before = ckbAddInputPool->blockSignals(true);
  ckbAddInputPool->setChecked(fader_ != nullptr);
  ckbAddInputPool->blockSignals(before);
  const std::uint32_t used = faderChs_->GetContext() ? faderChs_->DeviceChannelCount() : 0;
  // Guards the unsigned subtraction: with 48 allowed and 50 in use the result is 0, not a huge
  // number. With no channel free the box stays enabled only if this channel already has a fader
  // channel, so that it can still be removed.
  const std::uint32_t free = faderChannelCount_ > used ? faderChannelCount_ - used : 0;
  // Action 7 is the removal that AddInputPoolClicked executes. A fader channel that may not be
  // removed therefore leaves the box ticked but disabled.
  const bool removable = !fader_ || faderChs_->IsActionEnabled(7, nullptr);
  ckbAddInputPool->setEnabled(channel_ && faderChs_->GetContext() && (fader_ || free != 0) && removable);
  const bool active = fader_ && faderChs_->GetEditMode() == Qrbobjedit::cmEdit;
  faderEditors_->SetActive(active);
  FaderEditorsResized();
}

// Fits the panel to the embedded editors. With editors 100 high the inner area is 110; adding 2
// for the line, say 20 for the box and 10 of spacing gives 142. Inactive or empty editors give an
// inner area of 0 and so 32.
void TIOOptionsFrm::FaderEditorsResized() {
  QWidget* panel = ckbAddInputPool->parentWidget();
  const int editors = faderEditors_->IsActive() ? std::max(faderEditors_->GetContentHeight(), 0) : 0;
  const int inner = editors > 0 ? editors + 10 : 0;
  PanelFaderCh->setFixedHeight(inner);
  const int height = inner + Bevel1->height() + ckbAddInputPool->sizeHint().height() + 10;
  // An unchanged height ends the work here, which also keeps a repeated notification from the
  // editors from causing a new layout. During an update the layout is left to UpdatePanels, which
  // does it once at its end.
  if (panel->height() == height) return;
  panel->resize(panel->width(), height);
  if (!updating_) LayoutPanels();
}

// ---- editing

// Parameters of the master's action for its selected row, the row itself as the source (the
// selection copied would be copies of the rows).
Qrbobjedit::TQRBEditCtrlDragObject* TIOOptionsFrm::MasterParameters(Qrbobjedit::TQRBEditControllerBase* master,
                                                                  std::uint32_t actionID, void* sender) {
  // Null unless exactly one row is selected, so an action is not started for several rows or none.
  // Callers set their own values on the result, execute the action and then call Reset on it.
  if (!master || master->GetSelectedCount() != 1 || !master->GetFirstSelected()) return nullptr;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = master->CreateActionParams(actionID, sender, false, false);
  if (parameters) parameters->AddSrcObject(master->GetFirstSelected(), false, nullptr);
  return parameters;
}

bool TIOOptionsFrm::HasSelection(Qrbobjedit::TQRBEditControllerBase* controller) const {
  return controller && controller->GetSelectedCount() > 0 && controller->GetFirstSelected();
}

// The property controller's one element is the signal: its action 58 writes the value as one
// undo step.
void TIOOptionsFrm::SetSignalProperty(const wchar_t* property, std::int32_t value) {
  // The common gate for simple properties: a change made while the panels are being filled, or
  // with no signal selected, is dropped. On other paths the edit methods repeat this check
  // themselves.
  if (updating_ || !HasSelection(properties_)) return;
  properties_->SetProperty<std::int32_t>(value, property, nullptr, L"");
}

void TIOOptionsFrm::ComboChosen(QComboBox* box, const wchar_t* property) {
  // Index -1 means that no item is selected, for instance when the stored value isn't among the
  // terms. Its data would convert to 0 and be written as if the user had chosen it.
  if (box->currentIndex() < 0) return;
  SetSignalProperty(property, box->currentData().toInt());
}

void TIOOptionsFrm::CheckChosen(QCheckBox* box, const wchar_t* property) {
  SetSignalProperty(property, box->isChecked() ? 1 : 0);
}

void TIOOptionsFrm::Headroom250Chosen() {
  if (cbHeadroom250->currentIndex() < 0) return;
  std::int32_t value = cbHeadroom250->currentData().toInt();
  // Keeps value plus the input level within the unit's maximum. With a maximum of 24 and a level
  // of 6, a choice of 20 would make 26, so 18 is written.
  if (headroomMax_ < value + headroomLevelIn_) value = headroomMax_ - headroomLevelIn_;
  SetSignalProperty(L"Headroom", value);
}

// Switches between mono and stereo through action 177 of the signal list and not by a plain
// property write. Choosing the format the channel already has does nothing, so no empty undo step
// comes from picking the same item again. The panels follow when the action reports that it is
// done.
void TIOOptionsFrm::FormatChosen(int index) {
  if (updating_ || !HasSelection(properties_) || !channel_) return;
  Qrbobjedit::TQRBEditControllerBase* master = properties_->GetContextMaster();
  const bool stereo = channel_->GetAudioID(0).GetFormat() == 1;
  if (!master || (index == 1) == stereo) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = MasterParameters(master, 177, cbFormat);
  if (!parameters) return;
  parameters->SetParam(L"StereoON", index == 1);
  master->ExecuteAction(177, parameters);
  parameters->Reset();
}

// Writes the audio group or the converter setting for the signal's whole channel group, through
// the controller of its unit. The order is fixed: edit mode, undo manager, context, selection,
// then the write, since the write acts on the selected element.
void TIOOptionsFrm::SDIChosen(bool audioGroup) {
  if (updating_ || !channel_) return;
  if (unitItems_->GetEditMode() != Qrbobjedit::cmEdit) unitItems_->SetEditMode(Qrbobjedit::cmEdit);
  unitItems_->SetUndoManager(properties_->GetUndoManager());
  // No object is named here; the OnGetContext handler from the constructor supplies the unit of
  // the current channel.
  unitItems_->SetContext(nullptr, true, nullptr);
  // A fresh context may come without a selection, and the setters need one, so the first element
  // is selected. If that fails too, because the unit has none, the method ends without writing.
  if (!HasSelection(unitItems_)) {
    unitItems_->ClearSelection(true);
    unitItems_->SelectByIndex(0);
  }
  if (!HasSelection(unitItems_)) return;
  // The group number comes from the signal's own "ChGroup", 0 if it has none. It tells the unit
  // controller which channels the setting applies to.
  const auto group = static_cast<std::uint32_t>(ReadInt(L"ChGroup"));
  if (audioGroup) {
    unitItems_->SetAudioGroupID(group, static_cast<std::uint16_t>(cbSDIAudiogroup->currentData().toInt()));
  } else {
    unitItems_->SetAsSource(group, cbSDISrc->currentData().toInt() != 0 ? 1 : 0);
  }
}

// Sends the mute logic and its new state as action 178 of the signal list. The logic's index is
// read from the box's tag, which FillMuteLogics sets, while the argument just finds the box.
void TIOOptionsFrm::MuteLogicClicked(int index) {
  if (updating_ || !HasSelection(properties_)) return;
  Qrbobjedit::TQRBEditControllerBase* master = properties_->GetContextMaster();
  if (!master) return;
  QCheckBox* box = ML[static_cast<std::size_t>(index)];
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = MasterParameters(master, 178, box);
  if (!parameters) return;
  parameters->SetParam(L"MuteLogic", static_cast<std::uint32_t>(box->property("tag").toInt()));
  parameters->SetParam(L"On", box->isChecked());
  master->ExecuteAction(178, parameters);
  parameters->Reset();
}

void TIOOptionsFrm::SourceChosen(QRBSourceFrames::TQRBAudioLink* link, bool right) {
  if (updating_ || !channel_ || !properties_->GetContext()) return;
  Qrbobjedit::TQRBEditControllerBase* master = properties_->GetContextMaster();
  // During the callback the newly chosen ID may still be pending in the field, so that one is
  // preferred and the assigned ID is the fallback. Without either, or with an ID of another class
  // than TAudioID, nothing is written.
  Mpd_ns::IAudioID* chosen = link->GetPendingID() ? link->GetPendingID() : link->GetAudioID();
  auto* id = chosen ? dynamic_cast<Mpd_ns::TAudioID*>(chosen) : nullptr;
  if (!master || !id || master->GetSelectedCount() != 1) return;
  // The audio ID is the source, the selected row the target, as a drop on the row gives them.
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = master->CreateActionParams(175, link, false, false);
  if (!parameters) return;
  parameters->AddSrcObject(id->AsEditObject(), false, nullptr);
  parameters->AddHitObject(master->GetFirstSelected(), false, 0, nullptr);
  // Exactly one of the two flags is true, which tells the action which side of a stereo channel
  // gets the source. A mono channel uses the left field and so sets LEFTSOURCE.
  parameters->SetParam(L"RIGHTSOURCE", right);
  parameters->SetParam(L"LEFTSOURCE", !right);
  master->ExecuteAction(175, parameters);
  parameters->Reset();
}

// Asks for the source window with the side's present source as the starting point. Nothing is
// written here; SourceChosen does that once the field reports a new ID.
void TIOOptionsFrm::ShowSourceWindow(bool right) {
  QRBSourceFrames::TQRBAudioLink* link = right ? ASourceR : ASourceL;
  Qrbobjedit::SendLinkFieldRequest(Qrbobjedit::kMsgAudioLinkShow, Qrbobjedit::kLinkKindAudio, link,
                                   IOOptRoutedSource(channel_, device_, right ? 1u : 0u));
}

// One undo step: the fader channel added with the channel as its source and label, or removed.
void TIOOptionsFrm::AddInputPoolClicked() {
  if (updating_ || !channel_ || faderChs_->IsActionRunning(0)) return;
  const bool add = ckbAddInputPool->isChecked();
  // Actions on the fader controller can lead to callbacks that touch this frame's state, so the
  // device is held here and put back before the panels are read again.
  Mpd_ns::IBaseDevice* device = device_;
  // Blocks UpdatePanels for the length of the edit; a refresh in the middle would change the fader
  // controller's context and selection while they are in use. The small struct lowers the flag if
  // an exception leaves the function.
  updating_ = true;
  struct TIOOptPoolClick {
    bool& flag;
    ~TIOOptPoolClick() { flag = false; }
  } clear{updating_};
  faderChs_->SetContext(FaderChannelContext(), true, nullptr);
  Bo_ns::IUndoManager* undo = faderChs_->GetUndoManager();
  bool done = false;
  if (faderChs_->GetContext()) {
    if (undo) undo->BeginEdit();
    if (add && !fader_) {
      // Action 1 adds a fader channel, and the new one is expected to be the controller's first
      // selected object afterwards. It then gets the channel's first audio ID as its source and
      // the channel's label. If the action fails, both are skipped.
      done = faderChs_->ExecuteAction(1, nullptr);
      Bo_ns::IQRBEditObject* made = done ? faderChs_->GetFirstSelected() : nullptr;
      auto* fader = made ? dynamic_cast<Mpd_ns::IFaderCh*>(made) : nullptr;
      if (Mpd_ns::IMPObject* object = fader ? fader->AsMPO() : nullptr) {
        Mpd_ns::TAudioID source = channel_->GetAudioID(0);
        if (auto* field = dynamic_cast<Mpd_ns::IAudioID*>(object->AsPM()->GetPropertyObject(L"Source")))
          field->AssignFrom(&source);
        object->AsEO()->SetLabel(object_->AsEO()->GetLabel()->GetText());
      }
    } else if (Mpd_ns::IFaderCh* fader = !add ? FindFaderChannel() : nullptr) {
      // The selection handler follows the selection: the channel is held here.
      faderChs_->ClearSelection(true);
      if (fader->AsMPO()) faderChs_->Select(fader->AsMPO()->AsEO(), true);
      done = faderChs_->ExecuteAction(7, nullptr);
    }
    // A step that recorded nothing is dropped by the manager.
    if (undo) undo->EndEdit(add ? L"Add to InputPool" : L"Remove from InputPool");
  }
  device_ = device;
  // Looked up afresh since the edit may have created or removed it. The flag has to be lowered
  // before the next call, as UpdatePanels returns at once while it is set; a failed edit also gets
  // its tick corrected by this refresh.
  fader_ = FindFaderChannel();
  updating_ = false;
  UpdatePanels(true);
}

// Shows for the first two selector source lists whether they contain the channel's first audio ID.
// A box whose list doesn't exist on the device is unticked and disabled, and so are both boxes for
// a logic port.
void TIOOptionsFrm::FillSelectorLists() {
  Mpd_ns::IAudio* audio = device_ ? device_->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* lists = audio ? audio->GetSelSourceLists() : nullptr;
  Mpd_ns::TAudioID source = channel_ ? channel_->GetAudioID(0) : Mpd_ns::TAudioID();
  for (int i = 0; i < 2; ++i) {
    QCheckBox* box = i == 0 ? ckbAddToSelectorList1 : ckbAddToSelectorList2;
    Bo_ns::IBlockObject* element = lists && static_cast<std::uint32_t>(i) < lists->Size()
                                       ? lists->GetByIndex(static_cast<std::uint32_t>(i))
                                       : nullptr;
    auto* list = element ? dynamic_cast<Mpd_ns::ISelSourceList*>(element) : nullptr;
    const bool before = box->blockSignals(true);
    box->setChecked(list && channel_ && list->FindSource(&source) != nullptr);
    box->setEnabled(list != nullptr && channel_ != nullptr);
    box->blockSignals(before);
  }
}

// A tick adds the channel's source to the device's selector source list, one undo step; the
// tick taken away removes it.
void TIOOptionsFrm::SelectorListClicked(int index) {
  if (updating_ || !channel_ || !device_) return;
  Mpd_ns::IAudio* audio = device_->GetAudio();
  Bo_ns::IBOBaseVector* lists = audio ? audio->GetSelSourceLists() : nullptr;
  if (!lists || static_cast<std::uint32_t>(index) >= lists->Size()) return;
  auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->GetByIndex(static_cast<std::uint32_t>(index)));
  if (!list) return;
  QCheckBox* box = index == 0 ? ckbAddToSelectorList1 : ckbAddToSelectorList2;
  Mpd_ns::TAudioID source = channel_->GetAudioID(0);
  const bool add = box->isChecked();
  // If the list already is in the state the tick asks for, there is nothing to do. This avoids a
  // duplicate entry and an undo step without a change.
  if ((list->FindSource(&source) != nullptr) == add) return;
  Bo_ns::IUndoManager* undo = properties_->GetUndoManager();
  const std::wstring caption = add ? L"Add to Selector List" : L"Remove from Selector List";
  if (undo) {
    undo->BeginEdit();
    // The list is saved before it is changed, because undo has to restore the earlier state.
    // Without an undo manager the change is still made, just not recorded.
    undo->SaveObject(list->AsMPO()->AsBO(), caption.c_str(), std::wstring(), std::wstring());
  }
  if (add) {
    audio->AddSelectorSource(&source, static_cast<std::uint32_t>(index));
  } else {
    audio->RemoveAudioIDFromSelectorSourceList(&source, static_cast<std::uint32_t>(index));
  }
  if (undo) undo->EndEdit(caption);
  // This edit goes past the master's actions, so no action report will refresh the panels; it is
  // done directly.
  UpdatePanels(true);
}

// Reads the logic port's "Source" and shows it with the field's signals blocked, so OnIDChange
// isn't taken for a choice. For a channel, or a port without this property, the field is emptied
// and its button disabled.
void TIOOptionsFrm::FillGPOSource() {
  Bo_ns::IQRBPropertyManager* values = logic_ && object_ ? object_->AsPM() : nullptr;
  Mpd_ns::ILogicID* id = values && values->HasProperty(L"Source", false) ? Mpd_ns::GetLogicIDProperty(values, L"Source") : nullptr;
  const bool before = GPOSource->blockSignals(true);
  GPOSource->SetLogicID(id);
  GPOSource->blockSignals(before);
  Button2->setEnabled(id != nullptr);
}

void TIOOptionsFrm::GPOSourceChosen() {
  if (updating_ || !logic_ || !object_ || !HasSelection(properties_)) return;
  Mpd_ns::ILogicID* id = GPOSource->GetAssignedID();
  Bo_ns::IQRBPropertyManager* values = object_->AsPM();
  Mpd_ns::TLogicID* current = values->HasProperty(L"Source", false) ? Mpd_ns::GetLogicIDProperty(values, L"Source") : nullptr;
  // Ends without an undo step if the port has no "Source", if nothing was chosen or if the chosen
  // ID equals the present one.
  if (!id || !current || current->GetValue() == id->GetValue()) return;
  // The logic port's own "Source", as a drop on its row writes it: one undo step.
  Bo_ns::IUndoManager* undo = properties_->GetUndoManager();
  const std::wstring caption = L"Set GPO Source";
  if (undo) {
    undo->BeginEdit();
    undo->SaveObject(object_->AsBO(), caption.c_str(), std::wstring(), std::wstring());
  }
  values->SetPropertyUInt32(L"Source", id->GetValue());
  if (undo) undo->EndEdit(caption);
  // The property was written directly and not through an action of the signal list, so the list
  // has to be told to redraw its row. The field is then read back from the port.
  if (Qrbobjedit::TQRBEditControllerBase* master = properties_->GetContextMaster()) master->UpdateGUI(true);
  FillGPOSource();
}

void TIOOptionsFrm::ShowGPOSourceWindow() {
  Qrbobjedit::SendLinkFieldRequest(Qrbobjedit::kMsgLogicLinkShow, Qrbobjedit::kLinkKindLogic, GPOSource,
                                   GPOSource->GetLogicID());
}

// Sends the subscription as action 179 with the selected row as its target. Unlike SourceChosen it
// passes the field's text and not an audio ID. Action 179 lies outside the range that the
// constructor's handler answers with a refresh.
void TIOOptionsFrm::SubscriptionChosen() {
  if (updating_ || !channel_ || !properties_->GetContext()) return;
  Qrbobjedit::TQRBEditControllerBase* master = properties_->GetContextMaster();
  if (!master || master->GetSelectedCount() != 1) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = master->CreateActionParams(179, ALSubscription, false, false);
  if (!parameters) return;
  parameters->SetParam(L"STREAM_SOURCE", ALSubscription->text().toStdWString());
  parameters->AddHitObject(master->GetFirstSelected(), false, 0, nullptr);
  master->ExecuteAction(179, parameters);
  parameters->Reset();
}

// ---- layout

void TIOOptionsFrm::LayoutPanels() {
  // Stacks the visible panels from top to bottom without gaps, each at its present height, and
  // records their names in the same order. Heights must therefore be right before this runs.
  shown_.clear();
  std::vector<QWidget*> panels;
  for (QObject* child : content_->children())
    if (auto* panel = qobject_cast<QWidget*>(child); panel && !panel->isHidden()) panels.push_back(panel);
  // The order is taken from where the panels stand now, so this keeps the order they were placed
  // in before and just closes up the gaps left by changed heights.
  std::sort(panels.begin(), panels.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  if (QLayout* groupLayout = GroupBox1->layout()) {
    // Qt applies layout changes later by itself. Forcing it here makes the viewport's width
    // current before it is read in the next step.
    groupLayout->invalidate();
    groupLayout->activate();
  }
  // At least 200 wide, so the controls stay usable in a very narrow frame; the part beyond the
  // viewport is then cut off, as the horizontal scroll bar is switched off.
  const int width = std::max(ScrollBox1->viewport()->width(), 200);
  int y = 0;
  for (QWidget* panel : panels) {
    panel->setGeometry(0, y, width, panel->height());
    y += panel->height();
    shown_.push_back(panel->objectName().toStdWString());
  }
  content_->resize(width, std::max(y, 1));
}

void TIOOptionsFrm::resizeEvent(QResizeEvent* event) {
  TBaseFrame::resizeEvent(event);
  // The content widget doesn't follow the scroll area by itself, so the panels' width has to be
  // set again on each change of the frame's size.
  LayoutPanels();
}

}  // namespace Mixplan
