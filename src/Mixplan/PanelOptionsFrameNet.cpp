/*
 * Shows and edits the options of one unit as a stack of panels in a scroll box. SetUnit takes the
 * module, ShowOptions picks the panel names from the hardware database, PanelShown fills a panel
 * from the module's or its mixer's properties, and LayoutPanels stacks the shown ones. The
 * handlers write through the bound controller and then select the edited module again. Because an
 * edit or an undo can delete the module, its pointers are kept with enough identity to be checked
 * before use. While filling_ is set the handlers write nothing.
 */
#include "Mixplan/PanelOptionsFrameNet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cwctype>
#include <exception>

#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBEdSlaveVclAdapter.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/GenericPagesFrame.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MainFormDialogs.h"
#include "Mixplan/PropertyFrm.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/SourceLinkMessages.h"
#include "Mixplan/XMLGUIFrm.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BVVector.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/EditorContainerProvider.h"
#include "services/QRBAppBase.h"

namespace Mixplan {

namespace {

constexpr std::uint32_t kPOFErrorLevel = 0x20002;
// Part type whose mute panel is headed "Auto Mute" instead of "Mute Condition".
constexpr std::uint32_t kPOFAutoMutePart = 4489;
// Part type for which the default view panel hides its access view.
constexpr std::uint32_t kPOFNoAccessViewPart = 8953;

// The constructor makes one panel for each name, in this order. A name added here needs a branch
// there as well, or a null panel would be registered. The names become object names, by which
// PanelShown and LayoutPanels recognise the panels.
const char* const kPOFPanels[] = {"OP_Common",       "OP_Description",    "OP_Location",  "OP_Mode",
                                  "OP_FaderInvert",  "OP_FaderZeroTop",   "OP_FaderSpeed", "OP_NoMixer",
                                  "OP_NoPanel",      "OP_NoOptions",      "OP_MuteCondition",
                                  "OP_EncoderBus",   "OP_DefaultView",    "OP_TFTGroup",  "OP_Props",
                                  "OP_ControllerConnect", "OP_XMLOpt",    "OP_ModID",     "OP_AccessGroup_RO",
                                  "OP_FaderOffset"};

QString POFText(const std::wstring& text) { return QString::fromStdWString(text); }

Hwinfo_ns::IHWInfoDB* POFDatabase() { return Hwinfo_ns::GetHWInfoDB(); }

Qrbapp::IQRBEditorContainerProvider* POFEditorProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

// Panel names occur in different cases, such as "OP_NOPANEL" in the option list and "OP_NoPanel"
// as object name. Both sides of a comparison go through this function.
std::wstring POFUpper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// Without a database the result is empty, and an empty list given to POFFilter as the allowed
// names removes everything.
std::vector<std::wstring> POFTerms(Hwinfo_ns::IHWInfoDB* database, const wchar_t* keyword) {
  std::vector<std::wstring> names;
  if (!database) return names;
  Bo_ns::TObjectsList terms(nullptr, L"POF_Terms");
  database->ListKeyTerms(keyword, terms, nullptr);
  for (std::uint32_t i = 0; i < terms.Count(); ++i) names.emplace_back(terms.GetItemConst(i).GetCaption());
  return names;
}

// Keeps the names that are among the allowed ones, compared case-insensitively.
void POFFilter(std::vector<std::wstring>& names, const std::vector<std::wstring>& allowed) {
  std::vector<std::wstring> upper;
  for (const std::wstring& name : allowed) upper.push_back(POFUpper(name));
  // The whole name has to match, including anything after a dot. From "OP_Mode" and "OP_Props"
  // with "OP_MODE" allowed, "OP_Mode" stays in its own spelling.
  std::erase_if(names, [&](const std::wstring& name) {
    return std::find(upper.begin(), upper.end(), POFUpper(name)) == upper.end();
  });
}

// Null means that there is no module or that it belongs to no virtual mixer. ShowOptions uses this
// to choose the hint about assigning the unit.
Mpd_ns::IVirtualMixer* POFMixer(Mpd_ns::IIOUnit* module) {
  Mpd_ns::IVirtualMixerVirtualChild* child = module ? module->AsVirtualMixerChild() : nullptr;
  return child ? child->GetVirtualMixer() : nullptr;
}

// A missing property reads as 0, the same as a stored 0, so callers need no test for null or for
// properties a part does not have.
std::int32_t POFNumber(Bo_ns::IQRBPropertyManager* values, const wchar_t* name) {
  return values && values->HasProperty(name, false) ? values->GetPropertyInt32(name) : 0;
}

std::uint32_t POFPartType(Mpd_ns::IIOUnit* module) { return module ? module->GetTypeID() : 0; }

}  // namespace

// Turns the part's class into the kind by which ShowOptions picks its lists of allowed panels: 2
// takes the fader list, 0 and 1 the control list, 3 both. Classes 1 and 2 change places, so class
// 1 gives kind 2. A missing module or part gives 0 and so the control list.
std::uint32_t PanelOptionsConsoleKind(Mpd_ns::IIOUnit* module) {
  Hwinfo_ns::IHWPartInfo* part = module ? module->GetPartInfo() : nullptr;
  switch (part ? part->GetClass() : 0) {
    case 1: return 2;
    case 2: return 1;
    case 14: return 3;
    default: return 0;
  }
}

TPanelOptionsFrmNet::TPanelOptionsFrmNet(QWidget* owner)
    : TBaseFrame(owner), adapter_(std::make_unique<Qrbobjedit::TQRBEdSlaveVclAdapter>()) {
  setObjectName(QStringLiteral("PanelOptionsFrmNet"));
  adapter_->Reasons = Qrbobjedit::surContext | Qrbobjedit::surSelection | Qrbobjedit::surGUIUpdate;
  adapter_->OnUpdateEvent = [this](Qrbobjedit::TQRBEditControllerBase* master, std::uint32_t reason) {
    ControllerUpdate(master, reason);
  };
  // Runs when the controller drops the adapter. From here on controller_ is null, so Usable fails
  // and no handler reaches the old controller.
  adapter_->OnRemoveFromMaster = [this](Qrbobjedit::TQRBEditControllerBase*) {
    // The controller goes: nothing of it is kept.
    if (XMLOptions) XMLOptions->GetEditorContainer()->SetDataSource(nullptr);
    controller_ = nullptr;
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(QStringLiteral("Module Options"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  layout->addWidget(GroupBox1);
  auto* groupLayout = new QVBoxLayout(GroupBox1);
  groupLayout->setContentsMargins(2, 2, 2, 2);
  ScrollBox1 = new QScrollArea(GroupBox1);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  // LayoutPanels sets the size of the content itself, so the scroll area must not resize it.
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  groupLayout->addWidget(ScrollBox1);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("ScrollContent"));
  ScrollBox1->setWidget(content_);
  // The viewport can change its width without the frame being resized, for instance when the
  // vertical scroll bar appears. eventFilter lays the panels out again then.
  ScrollBox1->viewport()->installEventFilter(this);

  // These helpers add their control to the panel's layout, so the panel has to come from MakePanel
  // first.
  auto label = [](QWidget* panel, const char* text, const char* name = nullptr) {
    auto* item = new QLabel(QString::fromUtf8(text), panel);
    if (name) item->setObjectName(QString::fromUtf8(name));
    item->setWordWrap(true);
    panel->layout()->addWidget(item);
    return item;
  };
  auto combo = [](QWidget* panel, const char* name) {
    auto* box = new QComboBox(panel);
    box->setObjectName(QString::fromUtf8(name));
    box->setEditable(false);
    panel->layout()->addWidget(box);
    return box;
  };
  auto readOnly = [](QWidget* panel, const char* name) {
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setReadOnly(true);
    panel->layout()->addWidget(edit);
    return edit;
  };

  // Each branch passes MakePanel the panel's height, which LayoutPanels later keeps. "OP_Props"
  // and "OP_XMLOpt" only start with a small height and grow with their content.
  for (const char* name : kPOFPanels) {
    const std::string which(name);
    QWidget* panel = nullptr;
    if (which == "OP_Common") {
      panel = MakePanel(name, 150);
      label(panel, "Module Type");
      ModuleType = readOnly(panel, "ModuleType");
      label(panel, "Fader ID");
      ModuleID = readOnly(panel, "ModuleID");
      label(panel, "Access Group:");
      cbAccessGroup = combo(panel, "cbAccessGroup");
    } else if (which == "OP_Description") {
      panel = MakePanel(name, 48);
      label(panel, "Description:");
      Description = new QLineEdit(panel);
      Description->setObjectName(QStringLiteral("Description"));
      Description->setMaxLength(16);
      panel->layout()->addWidget(Description);
    } else if (which == "OP_Location") {
      panel = MakePanel(name, 48);
      label(panel, "Mounting Location");
      cbLocation = combo(panel, "cbLocation");
    } else if (which == "OP_Mode") {
      panel = MakePanel(name, 48);
      label(panel, "Select Variant");
      cbModes = combo(panel, "cbModes");
    } else if (which == "OP_FaderInvert") {
      panel = MakePanel(name, 30);
      InvertFader = new QCheckBox(QStringLiteral("Invert fader scale (affects whole mixer)"), panel);
      InvertFader->setObjectName(QStringLiteral("InvertFader"));
      panel->layout()->addWidget(InvertFader);
    } else if (which == "OP_FaderZeroTop") {
      panel = MakePanel(name, 30);
      ZeroDbAtTop = new QCheckBox(QStringLiteral("0 dB at fader max position (affects whole mixer)"), panel);
      ZeroDbAtTop->setObjectName(QStringLiteral("ZeroDbAtTop"));
      panel->layout()->addWidget(ZeroDbAtTop);
    } else if (which == "OP_FaderSpeed") {
      panel = MakePanel(name, 52);
      label(panel, "Fader Speed:");
      auto* row = new QWidget(panel);
      auto* rowLayout = new QHBoxLayout(row);
      rowLayout->setContentsMargins(0, 0, 0, 0);
      rowLayout->addWidget(new QLabel(QStringLiteral("slow"), row));
      FaderSpeed = new QSlider(Qt::Horizontal, row);
      FaderSpeed->setObjectName(QStringLiteral("FaderSpeed"));
      // The slider has just two positions. PanelShown maps any speed above 0 to 1, and
      // FaderSpeedChange writes 0 or 7.
      FaderSpeed->setRange(0, 1);
      FaderSpeed->setPageStep(1);
      FaderSpeed->setTickPosition(QSlider::TicksBelow);
      rowLayout->addWidget(FaderSpeed, 1);
      rowLayout->addWidget(new QLabel(QStringLiteral("fast"), row));
      panel->layout()->addWidget(row);
    } else if (which == "OP_NoMixer") {
      panel = MakePanel(name, 44);
      label(panel, "Unit options can be changed after assigning the unit to a virtual mixer");
    } else if (which == "OP_NoPanel") {
      panel = MakePanel(name, 30);
      label(panel, "Please select a unit");
    } else if (which == "OP_NoOptions") {
      panel = MakePanel(name, 30);
      label(panel, "This unit has no options");
    } else if (which == "OP_MuteCondition") {
      panel = MakePanel(name, 52);
      Label14 = label(panel, "Mute Condition", "Label14");
      auto* row = new QWidget(panel);
      auto* rowLayout = new QHBoxLayout(row);
      rowLayout->setContentsMargins(0, 0, 0, 0);
      MuteCondition2 = new QRBLogicFrame::TQRBLogicLink(row);
      MuteCondition2->setObjectName(QStringLiteral("MuteCondition2"));
      MuteCondition2->setReadOnly(true);
      MuteCondition2->setPlaceholderText(QStringLiteral("(not assigned)"));
      rowLayout->addWidget(MuteCondition2, 1);
      Button1 = new QPushButton(QStringLiteral("Select ..."), row);
      Button1->setObjectName(QStringLiteral("Button1"));
      rowLayout->addWidget(Button1);
      panel->layout()->addWidget(row);
    } else if (which == "OP_EncoderBus") {
      panel = MakePanel(name, 52);
      auto* top = new QWidget(panel);
      auto* topLayout = new QHBoxLayout(top);
      topLayout->setContentsMargins(0, 0, 0, 0);
      topLayout->addWidget(new QLabel(QStringLiteral("Encoder bus range"), top));
      LblEncBusRange = new QLabel(top);
      LblEncBusRange->setObjectName(QStringLiteral("LblEncBusRange"));
      topLayout->addWidget(LblEncBusRange, 1);
      panel->layout()->addWidget(top);
      auto* row = new QWidget(panel);
      auto* rowLayout = new QHBoxLayout(row);
      rowLayout->setContentsMargins(0, 0, 0, 0);
      CBEncoderBus = new QComboBox(row);
      CBEncoderBus->setObjectName(QStringLiteral("CBEncoderBus"));
      rowLayout->addWidget(CBEncoderBus, 1);
      BtnRenameEncBus = new QToolButton(row);
      BtnRenameEncBus->setObjectName(QStringLiteral("BtnRenameEncBus"));
      BtnRenameEncBus->setText(QStringLiteral("..."));
      BtnRenameEncBus->setToolTip(QStringLiteral("Rename the encoder bus"));
      rowLayout->addWidget(BtnRenameEncBus);
      panel->layout()->addWidget(row);
    } else if (which == "OP_DefaultView") {
      panel = MakePanel(name, 104);
      label(panel, "Default View");
      DefaultViewBox = combo(panel, "DefaultViewBox");
      DefaultFaderViewNotice = readOnly(panel, "DefaultFaderViewNotice");
      DefaultFaderViewNotice->setText(QStringLiteral("(Depends on Fader Channel)"));
      DefaultFaderViewNotice->setEnabled(false);
      DefaultFaderViewNotice->setVisible(false);
      Label21 = label(panel, "Access View", "Label21");
      AccessViewBox = combo(panel, "AccessViewBox");
    } else if (which == "OP_TFTGroup") {
      panel = MakePanel(name, 48);
      label(panel, "Display Group");
      TFTGroupBox = combo(panel, "TFTGroupBox");
    } else if (which == "OP_Props") {
      panel = MakePanel(name, 15);
      PropertyFrm = new TPropertyFrm(panel);
      // Frames are built in two steps: AfterConstruction is called once the constructor has
      // finished, here as for the other frames made below.
      PropertyFrm->AfterConstruction();
      panel->layout()->setContentsMargins(0, 0, 0, 0);
      panel->layout()->addWidget(PropertyFrm);
    } else if (which == "OP_ControllerConnect") {
      panel = MakePanel(name, 48);
      label(panel, "Controller Unit");
      CtrlrSelectBox = combo(panel, "CtrlrSelectBox");
    } else if (which == "OP_XMLOpt") {
      panel = MakePanel(name, 10);
      panel->layout()->setContentsMargins(0, 0, 0, 0);
    } else if (which == "OP_ModID") {
      panel = MakePanel(name, 48);
      label(panel, "ModID");
      UnitModID = readOnly(panel, "UnitModID");
    } else if (which == "OP_AccessGroup_RO") {
      panel = MakePanel(name, 48);
      label(panel, "Access Group");
      TxtAccessGroupRO = readOnly(panel, "TxtAccessGroupRO");
    } else if (which == "OP_FaderOffset") {
      panel = MakePanel(name, 48);
      label(panel, "Fader Offset");
      FaderOffsetBox = combo(panel, "FaderOffsetBox");
    }
    AddPanel(panel);
    // A list of its own besides the base class's registration, because LayoutPanels and the name
    // queries walk the panels themselves.
    panels_.push_back(panel);
  }

  connect(InvertFader, &QCheckBox::clicked, this, [this] { InvertFaderClick(); });
  connect(ZeroDbAtTop, &QCheckBox::clicked, this, [this] { ZeroDbAtTopClick(); });
  // Unlike clicked and activated, valueChanged also fires when the program sets the slider.
  // PanelShown therefore blocks its signals while setting it, and Usable refuses writes while
  // filling_ is set.
  connect(FaderSpeed, &QSlider::valueChanged, this, [this] { FaderSpeedChange(); });
  connect(CBEncoderBus, qOverload<int>(&QComboBox::activated), this, [this](int i) { CBEncoderBusSelect(i); });
  connect(BtnRenameEncBus, &QToolButton::clicked, this, [this] { BtnRenameEncBusClick(); });
  connect(AccessViewBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { AccessViewBoxSelect(i); });
  connect(DefaultViewBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { DefaultViewBoxSelect(i); });
  connect(TFTGroupBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { TFTGroupBoxSelect(i); });
  connect(CtrlrSelectBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { CtrlrSelectBoxChange(i); });
  connect(cbModes, qOverload<int>(&QComboBox::activated), this, [this](int i) { cbModesSelect(i); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(cbLocation, qOverload<int>(&QComboBox::activated), this, [this](int i) { cbLocationSelect(i); });
  connect(cbAccessGroup, qOverload<int>(&QComboBox::activated), this, [this](int i) { cbAccessGroupSelect(i); });
  connect(FaderOffsetBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { FaderOffsetBoxSelect(i); });
  // A callback member, not a Qt signal. The Usable test in the handler keeps it from writing while
  // the panels are being filled.
  MuteCondition2->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink*) { MuteCondition2IDChange(); };

  if (auto* app = dynamic_cast<Qrbapp::TQRBAppBase*>(Qrbapp::GetProcessQRBApp()))
    dispatching_ = app->SetMessageDispatching(kMsgCreateToolWindow, Handle(), true, true);
  // No module is set yet, so this first call shows the request to select a unit.
  ShowOptions();
}

// The message registration is undone only if it succeeded. The controller is released next, so
// that it no longer calls into a frame being destroyed.
TPanelOptionsFrmNet::~TPanelOptionsFrmNet() {
  if (dispatching_)
    if (auto* app = dynamic_cast<Qrbapp::TQRBAppBase*>(Qrbapp::GetProcessQRBApp()))
      app->SetMessageDispatching(kMsgCreateToolWindow, Handle(), false, true);
  BeforeDestruction();
  Unbind();
  // Unbind returns early without a controller, so the data source is taken away here in either
  // case before the editors are left.
  if (XMLOptions) {
    XMLOptions->GetEditorContainer()->SetDataSource(nullptr);
    XMLOptions->ExitFrame();
  }
}

// The width of 240 is provisional, as LayoutPanels replaces it. The height lasts until the content
// sets another. content_ has to exist already, since it becomes the parent.
QWidget* TPanelOptionsFrmNet::MakePanel(const char* name, int height) {
  auto* panel = new QWidget(content_);
  panel->setObjectName(QString::fromUtf8(name));
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(4, 2, 4, 2);
  panelLayout->setSpacing(1);
  panel->resize(240, height);
  return panel;
}

// Reads the module, so it may be called only while the module lives. What it collects lets Exists
// judge the module later without touching it. A null module gives an empty record, which Exists
// rejects.
TPanelOptionsFrmNet::THeldModule TPanelOptionsFrmNet::Hold(Mpd_ns::IIOUnit* module) {
  THeldModule held;
  Mpd_ns::IMPObject* object = module ? module->AsMPO() : nullptr;
  if (!object) return held;
  held.unit = module;
  held.object = object->AsBO();
  held.device = object->GetDevice();
  held.deviceObject = held.device && held.device->AsMPO() ? held.device->AsMPO()->AsBO() : nullptr;
  return held;
}

// Checks in an order that never reads a dead object: first the registry is asked about the
// module's object, then about the device, and only then is the ID read.
bool TPanelOptionsFrmNet::Exists(const THeldModule& held) {
  // Only the registry of live objects is asked about the pointers kept; the module is not read.
  if (!held.unit || !Bo_ns::IBlockObject::IsBlockObject(held.object, "TPanelOptionsFrmNet::Exists")) return false;
  if (!held.device) return true;
  // Its memory may hold another object by now: it is the module still only while its device
  // lives and names it by its ID.
  if (!Bo_ns::IBlockObject::IsBlockObject(held.deviceObject, "TPanelOptionsFrmNet::Exists")) return false;
  // If the object now at that address has the ID 5 and the device's unit 5 lies elsewhere, the
  // kept pointer is stale and the answer is false.
  return held.device->GetIOUnit(held.object->GetID()) == held.unit;
}

// A stale module is forgotten together with its record, so module_ can be tested for null
// afterwards. Some callers want just this effect and ignore the result.
Mpd_ns::IIOUnit* TPanelOptionsFrmNet::LiveModule() {
  if (module_ && !Exists(held_)) {
    module_ = nullptr;
    held_ = THeldModule{};
  }
  return module_;
}

// The device is checked apart from the module because it can outlast it: SetUnit with null clears
// the module but keeps the device.
Mpd_ns::IBaseDevice* TPanelOptionsFrmNet::LiveDevice() {
  if (device_ && !Bo_ns::IBlockObject::IsBlockObject(deviceObject_, "TPanelOptionsFrmNet::LiveDevice")) {
    device_ = nullptr;
    deviceObject_ = nullptr;
  }
  return device_;
}

// The gate of the handlers. It needs a controller, a module that still exists, and no filling in
// progress; otherwise setting a control from the program could be written back as an edit.
bool TPanelOptionsFrmNet::Usable() { return controller_ && !filling_ && LiveModule(); }

void TPanelOptionsFrmNet::KeepModuleSelected(const THeldModule& held) {
  // The controller builds its list anew after an edit: the module edited stays the selected one,
  // if the edit left it.
  if (!controller_ || !held.device || !Exists(held) || controller_->GetCurrentIOUnit() == held.unit) return;
  // The row identities hold unit numbers, so the module's ID is cut to 16 bits for the comparison.
  const auto number = static_cast<std::uint16_t>(held.object->GetID());
  // Searches the controller's tree level by level: child lists are appended to the vector while it
  // is being walked, which is why it is indexed and not iterated. At most 4096 lists are visited,
  // so the search ends even if lists led back to each other.
  std::vector<Bo_ns::TObjectsList*> lists{controller_->GetRootList()};
  for (std::size_t at = 0; at < lists.size() && at < 4096; ++at)
    for (std::uint32_t i = 0; lists[at] && i < lists[at]->Count(); ++i) {
      Bo_ns::IQRBEditObject* element = lists[at]->GetItem(i).TryGetEditObject();
      Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(element);
      // Unit number and row type both have to match, since other kinds of rows can carry the same
      // unit number.
      if (ident && ident->GetUnit() == number && ident->GetType() == Mpd_ns::UNIT_ITEM_UNIT_OR_PORT) {
        controller_->ClearSelection(false);
        controller_->Select(element, true);
        return;
      }
      if (Bo_ns::TObjectsList* below = element ? controller_->GetChildList(element, nullptr) : nullptr)
        lists.push_back(below);
    }
}

void TPanelOptionsFrmNet::Unbind() {
  if (!controller_) return;
  // The label editor is released only while it still points at this Description field. Both here
  // and in SetController the pointer goes through QWidget, so that the addresses compare equal as
  // void pointers.
  if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider())
    if (labels->GetControl() == static_cast<void*>(static_cast<QWidget*>(Description))) labels->SetControl(nullptr);
  if (XMLOptions) XMLOptions->GetEditorContainer()->SetDataSource(nullptr);
  controller_->RemoveSlave(adapter_.get());
  controller_ = nullptr;
}

// The old controller is released completely before the new one is taken. Null just unbinds, and
// setting the same controller again does nothing, so the adapter is not added twice.
void TPanelOptionsFrmNet::SetController(Qrbobjedit::TEditControllerConsoleUnit* controller) {
  if (controller == controller_) return;
  Unbind();
  controller_ = controller;
  if (!controller_) return;
  if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider())
    labels->SetControl(static_cast<QWidget*>(Description));
  controller_->AddSlave(adapter_.get());
}

void TPanelOptionsFrmNet::ControllerUpdate(Qrbobjedit::TQRBEditControllerBase* master, std::uint32_t reason) {
  if (master != controller_) return;
  // The XML editors let go of the controller when the selection changes. PanelVisibilityChanged
  // gives them the data source again when their panel is shown.
  if ((reason & Qrbobjedit::surSelection) != 0 && XMLOptions)
    XMLOptions->GetEditorContainer()->SetDataSource(nullptr);
  if ((reason & Qrbobjedit::surGUIUpdate) != 0 && module_) {
    // The module or its mixer may have changed under the panels (an edit or an undo): they are
    // read again once the controller has finished.
    QTimer::singleShot(0, this, [this] {
      // By the time this runs the module may have been cleared or another fill begun, so both are
      // tested again. The timer is bound to the frame and does not fire once the frame is
      // destroyed.
      if (module_ && !filling_) SetUnit(module_);
    });
  }
}

// Keeps the device's object beside the device, so that LiveDevice can ask the registry without
// reading the device.
void TPanelOptionsFrmNet::SetDevice(Mpd_ns::IBaseDevice* device) {
  device_ = device;
  deviceObject_ = device && device->AsMPO() ? device->AsMPO()->AsBO() : nullptr;
  if (!device_) DefaultViewBox->clear();
}

// Takes the module to show, or null for none. A new pointer is expected to be readable and is
// checked through its object, while the one already held is checked through its record alone.
// Either way a module that fails ends up as null and the panels show that no unit is selected.
void TPanelOptionsFrmNet::SetUnit(Mpd_ns::IIOUnit* module) {
  if (module && module == module_) {
    // The module held (set up again, or re-read after an edit or an undo) may have been deleted
    // since: it is asked about without being touched.
    if (!Exists(held_)) module = nullptr;
  } else if (module && (!module->AsMPO() || !Bo_ns::IBlockObject::IsBlockObject(module->AsMPO()->AsBO(),
                                                                                "TPanelOptionsFrmNet::SetUnit"))) {
    module = nullptr;
  }
  module_ = module;
  // Taken right after the check, while the module is known to live. Every later existence test
  // rests on this record.
  held_ = Hold(module);
  if (module_) {
    SetDevice(module_->AsMPO()->GetDevice());
    // PanelShown has no branch for the common, ModID and read-only access group panels, so their
    // fields are filled here, whether or not the panels are shown.
    Bo_ns::IQRBPropertyManager* values = module_->AsMPO()->AsPM();
    ModuleType->setText(POFText(values->GetPropertyText(L"Type", nullptr, L"")));
    // At least three digits: ID 7 reads "007", ID 1200 stays "1200".
    UnitModID->setText(POFText(Platform::FormatW(L"%03u", static_cast<unsigned>(module_->AsMPO()->AsBO()->GetID()))));
    ModuleID->setText(POFText(module_->GetFaderAssignmentText()));
    TxtAccessGroupRO->setText(POFText(values->GetPropertyText(L"AccessGroup", nullptr, L"")));
    const bool blocked = cbAccessGroup->blockSignals(true);
    cbAccessGroup->clear();
    Qrbobjedit::FillGUIControl(cbAccessGroup, values, POFEditorProvider(), L"AccessGroup");
    cbAccessGroup->blockSignals(blocked);
  }
  ShowOptions();
}

// Chooses the panels in steps: a hint if there is no module or no mixer, otherwise what the
// database lists for the part and its mode bits. Except without a module, the names are then cut
// down to those allowed for the kind of part. Filling comes before the layout because it can
// change panel heights.
void TPanelOptionsFrmNet::ShowOptions() {
  LiveModule();
  std::vector<std::wstring> list;
  Hwinfo_ns::IHWInfoDB* database = POFDatabase();
  if (!module_) {
    list = {L"OP_NOPANEL"};
  } else {
    if (!POFMixer(module_)) {
      list = {L"OP_NOMIXER"};
    } else if (Hwinfo_ns::IHWPartInfo* part = module_->GetPartInfo(); part && database) {
      Bo_ns::TObjectsList wanted(nullptr, L"POF_Panels");
      database->ListPartOptions(part, module_->GetModeBits(), L"PanelOptions", wanted);
      for (std::uint32_t i = 0; i < wanted.Count(); ++i) list.emplace_back(wanted.GetItemConst(i).GetCaption());
    }
    // The hint "OP_NOMIXER" passes through this filter too, so it survives only if the terms of
    // the module's kind contain it. Otherwise the list ends up empty and "OP_NOOPTIONS" takes its
    // place.
    std::vector<std::wstring> allowed;
    const std::uint32_t kind = PanelOptionsConsoleKind(module_);
    if (kind == 2 || kind == 3) allowed = POFTerms(database, L"UNIT_OPTION_PANELS_FADER");
    if (kind == 0 || kind == 1 || kind == 3) {
      const std::vector<std::wstring> control = POFTerms(database, L"UNIT_OPTION_PANELS_CONTROL");
      allowed.insert(allowed.end(), control.begin(), control.end());
    }
    POFFilter(list, allowed);
    Mpd_ns::IBaseDevice* device = module_->AsMPO()->GetDevice();
    // A device whose WizType is 1 gets a second, narrower filter: a name has to be in both lists
    // to stay.
    if (device && POFNumber(device->AsMPO()->AsPM(), L"WizType") == 1)
      POFFilter(list, POFTerms(database, L"WIZARD_PANELOPTIONS"));
    if (list.empty()) list = {L"OP_NOOPTIONS"};
  }
  // LayoutPanels takes the order from here, also on later resizes.
  options_ = list;
  // The rows of another module's words go; a shown "OP_Props" builds them again.
  PropertyFrm->SetDataHolder(nullptr, nullptr);
  PropertyFrm->SetProperties(nullptr, nullptr);
  // Makes Usable false while the panels are filled, so that changes the program makes in the
  // controls are not taken for the user's.
  filling_ = true;
  ShowPanels(list);
  filling_ = false;
  LayoutPanels();
}

// Returns the names from top to bottom as laid out. isHidden looks at the panel's own flag, so the
// result is right even while the frame itself is not visible. Panels at equal heights keep their
// order of creation.
std::vector<std::wstring> TPanelOptionsFrmNet::ShownPanelNames() const {
  std::vector<QWidget*> shown;
  for (QWidget* panel : panels_)
    if (!panel->isHidden()) shown.push_back(panel);
  std::stable_sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  std::vector<std::wstring> names;
  for (QWidget* panel : shown) names.push_back(panel->objectName().toStdWString());
  return names;
}

std::vector<std::wstring> TPanelOptionsFrmNet::RegisteredPanelNames() const {
  std::vector<std::wstring> names;
  for (QWidget* panel : panels_) names.push_back(panel->objectName().toStdWString());
  return names;
}

void TPanelOptionsFrmNet::LayoutPanels() {
  // The shown panels in list order from the top, as wide as the box.
  std::vector<QWidget*> shown;
  for (const std::wstring& name : options_) {
    // Anything after a dot is ignored when looking for the panel, so a name like "OP_Props.A"
    // would use "OP_Props". A name without a dot is taken whole.
    const std::wstring upper = POFUpper(name.substr(0, name.find(L'.')));
    for (QWidget* panel : panels_)
      if (!panel->isHidden() && POFUpper(panel->objectName().toStdWString()) == upper &&
          std::find(shown.begin(), shown.end(), panel) == shown.end()) {
        // A panel is placed once, at its first mention, even if several options name it.
        shown.push_back(panel);
        break;
      }
  }
  // The group's layout is carried out at once, as the viewport's width read below could otherwise
  // still be the old one.
  if (QLayout* groupLayout = GroupBox1->layout()) {
    groupLayout->invalidate();
    groupLayout->activate();
  }
  const int width = std::max(ScrollBox1->viewport()->width(), 200);
  int y = 0;
  for (QWidget* panel : shown) {
    // Panels of heights 150 and 48 start at 0 and 150, and the content becomes 198 high.
    panel->setGeometry(0, y, width, panel->height());
    y += panel->height();
  }
  content_->resize(width, std::max(y, 1));
}

void TPanelOptionsFrmNet::resizeEvent(QResizeEvent* event) {
  TBaseFrame::resizeEvent(event);
  LayoutPanels();
}

bool TPanelOptionsFrmNet::eventFilter(QObject* watched, QEvent* event) {
  // Only a changed width matters. The comparison uses the same least width of 200 as LayoutPanels,
  // so the filter does nothing once the content fits.
  if (event->type() == QEvent::Resize && ScrollBox1 && watched == ScrollBox1->viewport() &&
      content_->width() != std::max(ScrollBox1->viewport()->width(), 200))
    LayoutPanels();
  return TBaseFrame::eventFilter(watched, event);
}

void TPanelOptionsFrmNet::InitFrame() {
  PropertyFrm->move(0, 0);
  // Sets the held module again. SetUnit then checks it by its record and reads all its values
  // anew.
  SetUnit(module_);
}

void TPanelOptionsFrmNet::ExitFrame() {
  if (XMLOptions) XMLOptions->ExitFrame();
}

// Fills one panel, chosen by its object name; a name without a branch needs nothing here. The
// property managers may be null, which empties the boxes and makes the numbers read as 0. Signals
// are blocked around the changes so that filling does not start the handlers.
void TPanelOptionsFrmNet::PanelShown(QWidget* panel) {
  LiveModule();
  const QString name = panel->objectName();
  Mpd_ns::IMPObject* object = module_ ? module_->AsMPO() : nullptr;
  Bo_ns::IQRBPropertyManager* values = object ? object->AsPM() : nullptr;
  Mpd_ns::IVirtualMixer* mixer = POFMixer(module_);
  Bo_ns::IQRBPropertyManager* mixerValues = mixer ? mixer->AsPM() : nullptr;
  auto fill = [&](QComboBox* box, const wchar_t* property) {
    const bool blocked = box->blockSignals(true);
    box->clear();
    if (values) Qrbobjedit::FillGUIControl(box, values, POFEditorProvider(), property);
    box->blockSignals(blocked);
  };
  if (name == QLatin1String("OP_Description")) {
    // The label provider tells whether the user has an unfinished edit in the field.
    Qrbobjedit::TECLabelEditGUIProvider* labels = controller_ ? controller_->GetLabelEditGUIProvider() : nullptr;
    // A name being typed stays as it is.
    if (!labels || !labels->IsModified()) Description->setText(object ? POFText(object->AsEO()->GetName()) : QString());
    Description->setEnabled(module_ != nullptr);
  } else if (name == QLatin1String("OP_Location")) {
    fill(cbLocation, L"LocationID");
  } else if (name == QLatin1String("OP_Mode")) {
    FillModes();
  } else if (name == QLatin1String("OP_FaderZeroTop")) {
    const bool blocked = ZeroDbAtTop->blockSignals(true);
    // This and the next two settings belong to the virtual mixer, not to the module, so they are
    // read from the mixer's properties and are the same for its other modules.
    ZeroDbAtTop->setChecked(POFNumber(mixerValues, L"ZerodBTop") != 0);
    ZeroDbAtTop->blockSignals(blocked);
  } else if (name == QLatin1String("OP_FaderInvert")) {
    const bool blocked = InvertFader->blockSignals(true);
    InvertFader->setChecked(POFNumber(mixerValues, L"InvertFader") != 0);
    // The inversion can be changed only while the mixer's EnableBackPress is 0.
    InvertFader->setEnabled(POFNumber(mixerValues, L"EnableBackPress") == 0);
    InvertFader->blockSignals(blocked);
  } else if (name == QLatin1String("OP_FaderSpeed")) {
    const bool blocked = FaderSpeed->blockSignals(true);
    // Only the low byte counts: a stored 7 puts the slider at 1, a stored 0 at 0.
    FaderSpeed->setValue((POFNumber(mixerValues, L"FaderSpeed") & 0xFF) > 0 ? 1 : 0);
    FaderSpeed->blockSignals(blocked);
  } else if (name == QLatin1String("OP_EncoderBus")) {
    FillEncoderBuses(POFNumber(values, L"FaderEncoderBus"));
  } else if (name == QLatin1String("OP_MuteCondition")) {
    const bool blocked = MuteCondition2->blockSignals(true);
    MuteCondition2->SetLogicID(nullptr);
    MuteCondition2->blockSignals(blocked);
    Label14->setText(POFPartType(module_) == kPOFAutoMutePart ? QStringLiteral("Auto Mute")
                                                              : QStringLiteral("Mute Condition"));
  } else if (name == QLatin1String("OP_DefaultView")) {
    fill(DefaultViewBox, L"DefaultView");
    fill(AccessViewBox, L"AccessView");
    DefaultFaderViewNotice->setVisible(false);
    DefaultViewBox->setVisible(true);
    AccessViewBox->setEnabled(true);
    // The access view and its caption are shown together, and only if the part is not the excluded
    // one and the module's WizType is 0 or missing.
    const bool access = POFPartType(module_) != kPOFNoAccessViewPart && POFNumber(values, L"WizType") == 0;
    AccessViewBox->setVisible(access);
    Label21->setVisible(access);
  } else if (name == QLatin1String("OP_TFTGroup")) {
    fill(TFTGroupBox, L"TFTGroup");
  } else if (name == QLatin1String("OP_FaderOffset")) {
    fill(FaderOffsetBox, L"PFader");
  } else if (name == QLatin1String("OP_Props")) {
    FillProperties(panel);
  } else if (name == QLatin1String("OP_ControllerConnect")) {
    FillControllerUnits();
  } else if (name == QLatin1String("OP_XMLOpt")) {
    ShowXMLOptions(panel);
  }
}

// Binds the XML editors to the controller only while their panel is visible. The data source is
// set before InitFrame, and the height is read after it. A content height of 120 gives a panel of
// 130.
void TPanelOptionsFrmNet::PanelVisibilityChanged(QWidget* panel, bool visible) {
  if (!XMLOptions || panel->objectName() != QLatin1String("OP_XMLOpt")) return;
  Qrbobjedit::TQRBEditorContainer* editors = XMLOptions->GetEditorContainer();
  if (visible) {
    editors->SetDataSource(controller_);
    XMLOptions->InitFrame();
    panel->resize(panel->width(), std::max(editors->GetContentHeight(), 0) + 10);
  } else {
    editors->SetDataSource(nullptr);
    XMLOptions->ExitFrame();
  }
}

// Builds the rows for the module's property words. Which properties exist depends on the part and
// its mode bits, so this has to run again after a change of mode.
void TPanelOptionsFrmNet::FillProperties(QWidget* panel) {
  LiveModule();
  Hwinfo_ns::IHWInfoDB* database = POFDatabase();
  Hwinfo_ns::IHWPartInfo* part = module_ ? module_->GetPartInfo() : nullptr;
  Bo_ns::TObjectsList properties(nullptr, L"POF_Props");
  Bo_ns::TBVVector<unsigned int>* words = nullptr;
  if (part && database) {
    database->ListProperties(part, module_->GetModeBits(), properties);
    // The editor works on a vector of unsigned words. If the module has none, the cast gives null
    // and the property frame gets neither words nor properties.
    words = dynamic_cast<Bo_ns::TBVVector<unsigned int>*>(module_->GetPropertyWords());
  }
  // A write of a word is one undo step of the console-unit controller's manager.
  PropertyFrm->SetDataHolder(module_ ? module_->AsMPO()->AsBO() : nullptr,
                             controller_ ? controller_->GetUndoManager() : nullptr);
  PropertyFrm->SetProperties(words, words ? &properties : nullptr);
  PropertyFrm->move(0, 0);
  // The panel takes the height the rows need plus 5, replacing the one given when it was made.
  panel->resize(panel->width(), PropertyFrm->GetRequiredHeight() + 5);
}

void TPanelOptionsFrmNet::ShowXMLOptions(QWidget* panel) {
  // The frame is made on first use and then kept, with the panel as its parent. XMLOptions stays
  // null until then, which is why the other methods test it.
  if (!XMLOptions) {
    XMLOptions = new TXMLGUIFrm(panel, std::wstring(), nullptr);
    XMLOptions->AfterConstruction();
    panel->layout()->addWidget(XMLOptions);
    XMLOptions->SetGUIDefName(L"GUI_FRAME_UNITOPTIONS");
    if (QScrollArea* host = XMLOptions->GetEditorContainer()->GetHostFrame()) {
      // The panel grows to the full height of the editors and the outer box does the scrolling, so
      // this inner area needs neither a frame nor scroll bars.
      host->setFrameShape(QFrame::NoFrame);
      host->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      host->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The editors may be built after the panel was shown: the panel follows their height.
    XMLOptions->GetEditorContainer()->OnAfterUpdate = [this, panel](Qrbobjedit::TQRBEditorContainer* editors) {
      const int height = std::max(editors->GetContentHeight(), 0) + 10;
      // Without a change of height there is nothing to lay out. This also ends the chain if the
      // layout causes another update.
      if (panel->height() == height) return;
      panel->resize(panel->width(), height);
      LayoutPanels();
    };
  }
  XMLOptions->move(0, 0);
  XMLOptions->setVisible(true);
}

// Offers the buses at which the module can start. It takes one bus for each strip, at least one,
// so the last start is the highest number that leaves room for all of them.
void TPanelOptionsFrmNet::FillEncoderBuses(std::int32_t selected) {
  LiveModule();
  Mpd_ns::IBaseDevice* device = LiveDevice();
  Hwinfo_ns::IHWPartInfo* part = module_ ? module_->GetPartInfo() : nullptr;
  const std::int32_t used = part ? std::max<std::int32_t>(static_cast<std::int32_t>(part->GetStripCount()), 1) : 1;
  const std::int32_t most = module_ ? module_->AsMPO()->GetConst(L"RESOURCE.MaxEncoderBuses") : 0;
  const bool blocked = CBEncoderBus->blockSignals(true);
  CBEncoderBus->setUpdatesEnabled(false);
  CBEncoderBus->clear();
  // With 8 buses and 2 strips the entries are 0 to 6. If the module needs more buses than there
  // are, the box stays empty.
  for (std::int32_t bus = 0; module_ && bus <= most - used; ++bus)
    CBEncoderBus->addItem(POFText(device ? device->GetEncoderBusText(static_cast<std::uint32_t>(bus))
                                          : Platform::FormatW(L"%d", static_cast<int>(bus))),
                          bus);
  CBEncoderBus->setUpdatesEnabled(true);
  // The entries start at bus 0 without gaps, so the index equals the bus number.
  if (selected >= 0 && selected < CBEncoderBus->count()) CBEncoderBus->setCurrentIndex(selected);
  CBEncoderBus->blockSignals(blocked);
  // A stored bus of 0 shows no range and cannot be renamed. Otherwise the label names the further
  // buses taken: with 2 strips it reads "... (+1)".
  const bool onBus = POFNumber(module_ ? module_->AsMPO()->AsPM() : nullptr, L"FaderEncoderBus") != 0;
  LblEncBusRange->setText(onBus ? POFText(Platform::FormatW(L"... (+%d)", static_cast<int>(used - 1))) : QString());
  BtnRenameEncBus->setEnabled(onBus);
}

void TPanelOptionsFrmNet::FillModes() {
  LiveModule();
  const bool blocked = cbModes->blockSignals(true);
  cbModes->clear();
  Hwinfo_ns::IHWInfoDB* database = POFDatabase();
  Hwinfo_ns::IHWPartInfo* part = module_ ? module_->GetPartInfo() : nullptr;
  if (controller_ && part && database) {
    Bo_ns::TObjectsList modes(nullptr, L"POF_Modes");
    database->ListPartModes(part, modes);
    // The console edit controller may strike modes from the list for this module. Without one, all
    // modes of the part are offered.
    if (Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = controller_->GetConsoleEditController())
      edit->FilterConsoleModes(module_, modes);
    Hwinfo_ns::IHWPartMode* current = module_->GetPartMode();
    const std::wstring currentName =
        current && current->GetHWInfo() ? current->GetHWInfo()->GetClassName() : std::wstring();
    for (std::uint32_t i = 0; i < modes.Count(); ++i) {
      Hwinfo_ns::IHWInfo* info = modes.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
      Bo_ns::TQRBPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
      const std::wstring text = info ? info->GetClassName() : std::wstring(modes.GetItemConst(i).GetCaption());
      const std::uint32_t bits =
          values && values->HasProperty(L"ActiveFctBlockBits", false) ? values->GetPropertyUInt32(L"ActiveFctBlockBits") : 0;
      const std::uint32_t mask =
          values && values->HasProperty(L"BitFilter", false) ? values->GetPropertyUInt32(L"BitFilter") : 0;
      // Each entry carries its block bits and its filter mask, in this order; cbModesSelect passes
      // them on to SetUnitMode. A missing property counts as 0.
      cbModes->addItem(POFText(text), QList<QVariant>{bits, mask});
      // The current mode is recognised by its class name. Qt makes the first entry current when it
      // is added, so a later match has to move the index.
      if (!currentName.empty() && text == currentName) cbModes->setCurrentIndex(cbModes->count() - 1);
    }
  }
  if (!module_) cbModes->setCurrentIndex(-1);
  cbModes->blockSignals(blocked);
}

void TPanelOptionsFrmNet::FillControllerUnits() {
  LiveModule();
  const bool blocked = CtrlrSelectBox->blockSignals(true);
  CtrlrSelectBox->clear();
  ctrlrTag_ = 0;
  if (controller_) {
    // The entry for no controller has the value 0, which CtrlrSelectBoxChange splits into port 0
    // and controller 0.
    CtrlrSelectBox->addItem(QStringLiteral("(none)"), 0u);
    std::uint32_t present = 0;
    Bo_ns::TObjectsList offers(nullptr, L"POF_Ctrlrs");
    if (module_) controller_->GetControllerPorts(module_, offers);
    for (std::uint32_t i = 0; i < offers.Count(); ++i) {
      const Bo_ns::TListObject& entry = offers.GetItemConst(i);
      const Mpd_ns::TUnitItemIdent ident(static_cast<std::uint32_t>(entry.GetValue()));
      // Packs the unit into the upper and the port into the lower 16 bits: unit 3 with port 2
      // becomes 196610. CtrlrSelectBoxChange takes the value apart again.
      const std::uint32_t object = (static_cast<std::uint32_t>(ident.unit) << 16) | ident.port;
      CtrlrSelectBox->addItem(POFText(entry.GetCaption()), object);
      // A subvalue other than 0 marks the offer now connected. The module's own port leading to
      // that unit is remembered, because the next change has to name it as the current port.
      if (entry.GetSubValue() != 0) {
        Mpd_ns::IBaseDevice* device = module_->AsMPO()->GetDevice();
        Mpd_ns::IIOUnit* target = device ? device->GetIOUnit(ident.unit) : nullptr;
        ctrlrTag_ = target ? static_cast<std::int32_t>(module_->GetPortOf(target)) : 0;
        present = object;
      }
    }
    // With nothing connected the search is for 0 and finds "(none)". If a value is not found, the
    // result -1 is raised to 0, the same entry.
    CtrlrSelectBox->setCurrentIndex(std::max(CtrlrSelectBox->findData(present), 0));
  }
  CtrlrSelectBox->setProperty("Tag", ctrlrTag_);
  CtrlrSelectBox->blockSignals(blocked);
}

// ---- handlers

void TPanelOptionsFrmNet::InvertFaderClick() {
  if (!Usable()) return;
  // A copy, because the edit can lead to SetUnit and so replace held_. The same pattern is used in
  // the other handlers that write.
  const THeldModule module = held_;
  controller_->SetProperty<std::uint8_t>(InvertFader->isChecked() ? 1 : 0, L"InvertFader", this);
  KeepModuleSelected(module);
}

void TPanelOptionsFrmNet::ZeroDbAtTopClick() {
  if (!Usable()) return;
  const THeldModule module = held_;
  controller_->SetProperty<std::uint8_t>(ZeroDbAtTop->isChecked() ? 1 : 0, L"ZerodBTop", this);
  KeepModuleSelected(module);
}

void TPanelOptionsFrmNet::FaderSpeedChange() {
  if (!Usable()) return;
  const THeldModule module = held_;
  // The two slider positions 0 and 1 are stored as 0 and 7.
  controller_->SetProperty<std::uint8_t>(static_cast<std::uint8_t>(FaderSpeed->value() * 7), L"FaderSpeed", this);
  KeepModuleSelected(module);
}

// The common path of the boxes whose entries were filled from a module property: the object behind
// the chosen entry is written, not its text or index. An index of -1, meaning no entry, writes
// nothing.
void TPanelOptionsFrmNet::SetModuleProperty(const wchar_t* name, std::int32_t index, QComboBox* box) {
  if (!Usable() || index < 0) return;
  const THeldModule module = held_;
  Qrbobjedit::WriteItemObject(controller_, module_->AsMPO()->AsPM(), name, Qrbobjedit::ComboObjectAt(box, index));
  KeepModuleSelected(module);
}

void TPanelOptionsFrmNet::CBEncoderBusSelect(int index) {
  if (!Usable() || index < 0) return;
  const THeldModule module = held_;
  // The bus number comes from the entry's data, where FillEncoderBuses put it.
  controller_->SetProperty<std::uint8_t>(static_cast<std::uint8_t>(CBEncoderBus->itemData(index).toInt()),
                                         L"FaderEncoderBus", this);
  KeepModuleSelected(module);
}

void TPanelOptionsFrmNet::BtnRenameEncBusClick() {
  if (!Usable()) return;
  // The bus is read before the question is asked, so the new label goes to the bus the user saw
  // even if the module's setting changes meanwhile.
  const std::int32_t bus = POFNumber(module_->AsMPO()->AsPM(), L"FaderEncoderBus");
  Mpd_ns::IBaseDevice* device = LiveDevice();
  std::wstring text = device ? device->GetEncoderBusText(static_cast<std::uint32_t>(bus)) : std::wstring();
  // Also taken before the dialog, so the test after it concerns the module the question was about
  // and not one selected in the meantime.
  const THeldModule module = held_;
  if (!MainFormDialogs().ExecuteInput(this, L"Enter new label or leave blank for default", L"Bus Label:", text))
    return;
  // The question waits for the user: the module may have gone meanwhile.
  if (!controller_ || !Exists(module)) return;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = controller_->CreateActionParams(118, this, true, false);
  if (!parameters) return;
  parameters->SetParam(L"EncBusID", static_cast<std::uint32_t>(bus));
  parameters->SetParam(L"EncBusName", text);
  const bool done = controller_->ExecuteAction(118, parameters);
  parameters->Reset();
  KeepModuleSelected(module);
  // The entries hold the bus labels, so they are built again once the renaming has succeeded, with
  // the same bus selected.
  if (done) FillEncoderBuses(bus);
}

void TPanelOptionsFrmNet::AccessViewBoxSelect(int index) { SetModuleProperty(L"AccessView", index, AccessViewBox); }

void TPanelOptionsFrmNet::DefaultViewBoxSelect(int index) { SetModuleProperty(L"DefaultView", index, DefaultViewBox); }

void TPanelOptionsFrmNet::TFTGroupBoxSelect(int index) { SetModuleProperty(L"TFTGroup", index, TFTGroupBox); }

void TPanelOptionsFrmNet::CtrlrSelectBoxChange(int index) {
  if (!Usable() || index < 0) return;
  // Unit and port are packed as in FillControllerUnits: 196610 gives controller 3 and port 2.
  const std::uint32_t object = CtrlrSelectBox->itemData(index).toUInt();
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = controller_->CreateActionParams(117, this, true, false);
  if (!parameters) return;
  parameters->SetParam(L"PortCurrent", static_cast<std::uint32_t>(ctrlrTag_));
  parameters->SetParam(L"PortNew", object & 0xFFFFu);
  parameters->SetParam(L"ControllerID", object >> 16);
  const THeldModule module = held_;
  controller_->ExecuteAction(117, parameters);
  parameters->Reset();
  KeepModuleSelected(module);
  // The action may have removed the controller, so it is tested again. Filling anew also updates
  // ctrlrTag_, which the next change sends as the current port.
  if (controller_) FillControllerUnits();
}

void TPanelOptionsFrmNet::cbModesSelect(int index) {
  if (!Usable() || index < 0) return;
  const QList<QVariant> data = cbModes->itemData(index).toList();
  // The entry must hold exactly the two numbers FillModes stored; anything else is ignored.
  if (data.size() != 2) return;
  const THeldModule module = held_;
  controller_->SetUnitMode(module.unit, data[0].toUInt(), data[1].toUInt());
  KeepModuleSelected(module);
}

void TPanelOptionsFrmNet::MuteCondition2IDChange() {
  if (!Usable()) return;
  Mpd_ns::ILogicID* id = MuteCondition2->GetAssignedID();
  // Without an assigned ID, or with one of another class, the parameter LogicID is left out and
  // the action runs with the index alone.
  const auto* object = id ? dynamic_cast<const Mpd_ns::TLogicID*>(id) : nullptr;
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = controller_->CreateActionParams(119, this, true, false);
  if (!parameters) return;
  parameters->SetParam(L"LogicIndex", std::uint32_t{0});
  if (object) parameters->SetParam(L"LogicID", object);
  const THeldModule module = held_;
  controller_->ExecuteAction(119, parameters);
  parameters->Reset();
  KeepModuleSelected(module);
}

// Only asks for the selection, passing the field and its present ID. The write is done in
// MuteCondition2IDChange, once the field's ID changes.
void TPanelOptionsFrmNet::Button1Click() {
  if (!Usable()) return;
  Qrbobjedit::SendLinkFieldRequest(Qrbobjedit::kMsgLogicLinkShow, Qrbobjedit::kLinkKindLogic, MuteCondition2,
                                   MuteCondition2->GetLogicID());
}

void TPanelOptionsFrmNet::cbLocationSelect(int index) { SetModuleProperty(L"LocationID", index, cbLocation); }

void TPanelOptionsFrmNet::cbAccessGroupSelect(int index) { SetModuleProperty(L"AccessGroup", index, cbAccessGroup); }

void TPanelOptionsFrmNet::FaderOffsetBoxSelect(int index) { SetModuleProperty(L"PFader", index, FaderOffsetBox); }

// ---- the TFT assistant

Platform::LResult TPanelOptionsFrmNet::WndProc(std::uint32_t message, Platform::WParam wParam,
                                               Platform::LParam lParam) {
  // Other messages go to the base class. This one is answered with 1 in any case, but only a
  // wParam of 1 opens the assistant.
  if (message != kMsgCreateToolWindow) return TBaseFrame::WndProc(message, wParam, lParam);
  if (wParam == 1) OpenTFTAssistant();
  return 1;
}

// Opens the pages of the module's assistant in a popup frame. Returns true only if the popup was
// shown without an exception; a module without an assistant or pages gives false before a frame is
// made.
bool TPanelOptionsFrmNet::OpenTFTAssistant() {
  Mpd_ns::IIOUnit* module = LiveModule();
  Mpd_ns::IKeyCarrierAssistant* assistant = module ? module->GetKeyCarrierAssistant() : nullptr;
  Bo_ns::IBOBaseVector* pages = assistant ? assistant->GetPages() : nullptr;
  if (!pages) return false;
  TGenericPagesFrame* frame = nullptr;
  bool shown = false;
  try {
    frame = new TGenericPagesFrame(this, L"TFT Assistant", kPOFTFTAssistantKind);
    frame->AfterConstruction();
    frame->hide();
    if (Qrbobjedit::TQRBEditControllerBase* pageController = frame->GetController()) {
      // The page controller shares the undo manager of the unit's controller and gets it before
      // its context, so that edits of the pages join the same undo history.
      if (controller_) pageController->SetUndoManager(controller_->GetUndoManager());
      pageController->SetContext(pages->GetBlockObject(), true, nullptr);
      const std::int32_t active = assistant->GetActiveViewIndex();
      // A negative index means that no view is active, and the page selection is then left alone.
      if (active >= 0) pageController->SelectByIndex(static_cast<std::uint32_t>(active));
      pageController->UpdateGUI(true);
      frame->ShowPopup(L"!O", false);
      shown = true;
    }
  } catch (const std::exception& error) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(kPOFErrorLevel,
                                             L"Exception while handling QRB_WM_MP5APP_CREATE_WINDOW message: %s",
                                             Platform::FromUtf8(error.what()).c_str());
  }
  // Reached after success and after an exception alike, so the frame is released either way. It is
  // null only if its construction failed.
  if (frame) FreeFrame(frame);
  // The pages may have been changed in the assistant, so the unit's controller refreshes its view.
  if (controller_) controller_->UpdateGUI(true);
  return shown;
}

}  // namespace Mixplan
