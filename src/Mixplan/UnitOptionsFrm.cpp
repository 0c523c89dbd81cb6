/*
 * Shows and edits the options of the I/O unit that the bound controller has selected, as a stack
 * of panels in a scroll area. Updates arrive through a slave adapter and lead to UpdatePanels,
 * which asks the hardware database which panels the unit's part and mode call for, has them shown
 * and stacks them. PanelShown fills a panel by its object name from the unit, and the choice
 * handlers write back through the controller and, where the result may differ, fill again. The
 * shared state is controller_, unit_ and part_, each of which may be null, so the methods test
 * them before use.
 */
#include "Mixplan/UnitOptionsFrm.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "Components/Controls/QRBCtrls/ECLabelEditBinding.h"
#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBEdSlaveVclAdapter.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/PropertyFrm.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/XMLGUIFrm.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BVVector.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "services/EditorContainerProvider.h"

namespace Mixplan {

namespace {

// Item data of the "(various)" entry. The levels run from -30 to 0, so 128 cannot collide with
// one, and it still fits the unsigned byte that LevelChosen passes on.
constexpr std::int32_t kUOPVarious = 128;
constexpr std::uint32_t kUOPModeWarning = 0x6002005A;
// A warning: message-box kind 1 in bits 29 to 31, category bit 17.
constexpr std::uint32_t kUOPSubTypeWarning = (1u << 29) | (1u << 17);
// Default handed to GetConst in FillSubTypes, so that a missing base mode can be told from a real
// one, 0 included.
constexpr std::uint32_t kUOPNoBaseMode = 0x7FFFFFFA;

QString UOPText(const std::wstring& text) { return QString::fromStdWString(text); }

Hwinfo_ns::IHWInfoDB* UOPDatabase() { return Hwinfo_ns::GetHWInfoDB(); }

// Finds the ID by listing the part's modes and looking for the entry that has the same hardware
// info object as the unit's current mode. The answer is 0 without a unit, part, database or
// current mode, and also when no entry matches.
std::uint32_t UOPModeID(Mpd_ns::IIOUnit* unit) {
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  Hwinfo_ns::IHWInfoDB* database = UOPDatabase();
  Hwinfo_ns::IHWPartMode* current = unit ? unit->GetPartMode() : nullptr;
  if (!part || !database || !current) return 0;
  Bo_ns::TObjectsList modes(nullptr, L"UOPModes");
  database->ListPartModes(part, modes);
  for (std::uint32_t i = 0; i < modes.Count(); ++i)
    if (modes.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>() == current->GetHWInfo())
      return static_cast<std::uint32_t>(modes.GetItemConst(i).GetValue());
  return 0;
}

// A missing info, property manager or property reads as 0, so callers cannot tell an absent number
// from a stored 0.
std::uint32_t UOPHWNumber(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  Bo_ns::TQRBPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
  return values && values->HasProperty(name, false) ? values->GetPropertyUInt32(name) : 0;
}

Qrbapp::IQRBEditorContainerProvider* UOPEditorProvider() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  return app ? app->GetEditorContainerProvider() : nullptr;
}

// Without an application object the setting reads as 0, which FillSubTypes takes as no filter.
std::int32_t UOPUserSetting(const wchar_t* name) {
  Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
  return app ? app->GetConfig().GetPropertyManager()->GetPropertyInt32(name) : 0;
}

}  // namespace

// Makes every panel once, empty; later updates only show, fill and stack them. The controls are
// made without a parent because MakePanel puts them into their panel.
TUnitOptionsFrm::TUnitOptionsFrm(QWidget* owner)
    : TBaseFrame(owner), adapter_(std::make_unique<Qrbobjedit::TQRBEdSlaveVclAdapter>()) {
  setObjectName(QStringLiteral("UnitOptionsFrm"));
  Qrb_ctrls::RegisterLabelEditBinding();
  // These are the three reasons that DSSlave_Handle_OnUpdate acts on; a new branch there needs its
  // reason added here.
  adapter_->Reasons = Qrbobjedit::surContext | Qrbobjedit::surSelection | Qrbobjedit::surGUIUpdate;
  adapter_->OnUpdateEvent = [this](Qrbobjedit::TQRBEditControllerBase* master, std::uint32_t reason) {
    DSSlave_Handle_OnUpdate(master, reason);
  };
  adapter_->OnRemoveFromMaster = [this](Qrbobjedit::TQRBEditControllerBase*) {
    // The master goes: nothing of it is kept.
    controller_ = nullptr;
    unit_ = nullptr;
    part_ = nullptr;
    if (XMLOptions) XMLOptions->GetEditorContainer()->SetDataSource(nullptr);
    PropertyFrm->SetDataHolder(nullptr, nullptr);
    PropertyFrm->SetProperties(nullptr, nullptr);
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(QStringLiteral("Unit Options"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  layout->addWidget(GroupBox1);
  auto* groupLayout = new QVBoxLayout(GroupBox1);
  groupLayout->setContentsMargins(2, 2, 2, 2);
  ScrollBox1 = new QScrollArea(GroupBox1);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  // The scroll area must not size the content itself: LayoutPanels sets its width and height.
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  groupLayout->addWidget(ScrollBox1);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("ScrollContent"));
  ScrollBox1->setWidget(content_);
  // The viewport can change width without the frame being resized, for example when the vertical
  // scroll bar appears; eventFilter catches that.
  ScrollBox1->viewport()->installEventFilter(this);

  // UOP_Info
  auto* info = new QWidget(content_);
  info->setObjectName(QStringLiteral("UOP_Info"));
  auto* infoLayout = new QVBoxLayout(info);
  infoLayout->setContentsMargins(4, 2, 4, 2);
  Label6 = new QLabel(info);
  Label6->setObjectName(QStringLiteral("Label6"));
  QFont bold = Label6->font();
  bold.setBold(true);
  Label6->setFont(bold);
  Label7 = new QLabel(info);
  Label7->setObjectName(QStringLiteral("Label7"));
  Label7->setWordWrap(true);
  infoLayout->addWidget(Label6);
  infoLayout->addWidget(Label7);
  info->resize(240, 48);
  RegisterPanel(info);

  EditName = new QLineEdit;
  EditName->setObjectName(QStringLiteral("EditName"));
  EditName->setMaxLength(16);
  MakePanel(QStringLiteral("UOP_Name"), QStringLiteral("Module Name"), EditName);
  LinkName = new QLineEdit;
  LinkName->setObjectName(QStringLiteral("LinkName"));
  LinkName->setMaxLength(16);
  MakePanel(QStringLiteral("UOP_LinkName"), QStringLiteral("Link Name"), LinkName);
  cbLocation = new QComboBox;
  cbLocation->setObjectName(QStringLiteral("cbLocation"));
  MakePanel(QStringLiteral("UOP_Location"), QStringLiteral("Mounting Location"), cbLocation);
  lblPowerInfo = new QLabel;
  lblPowerInfo->setObjectName(QStringLiteral("lblPowerInfo"));
  lblPowerInfo->setWordWrap(true);
  MakePanel(QStringLiteral("UOP_PowerInfo"), QString(), lblPowerInfo, 28);
  cbModes = new QComboBox;
  cbModes->setObjectName(QStringLiteral("cbModes"));
  MakePanel(QStringLiteral("UOP_Mode"), QStringLiteral("Operation Mode"), cbModes);
  cbDigiLevel = new QComboBox;
  cbDigiLevel->setObjectName(QStringLiteral("cbDigiLevel"));
  MakePanel(QStringLiteral("UOP_DigiLevel"), QStringLiteral("Digital Level Adjust"), cbDigiLevel);
  cbAnalogLevel = new QComboBox;
  cbAnalogLevel->setObjectName(QStringLiteral("cbAnalogLevel"));
  MakePanel(QStringLiteral("UOP_AnalogLevel"), QStringLiteral("Analog Level Adjust"), cbAnalogLevel);
  cbHeadroom250 = new QComboBox;
  cbHeadroom250->setObjectName(QStringLiteral("cbHeadroom250"));
  MakePanel(QStringLiteral("UOP_Headroom250"), QStringLiteral("Headroom"), cbHeadroom250);
  auto* props = new QWidget(content_);
  props->setObjectName(QStringLiteral("UOP_Props"));
  auto* propsLayout = new QVBoxLayout(props);
  propsLayout->setContentsMargins(0, 0, 0, 0);
  PropertyFrm = new TPropertyFrm(props);
  PropertyFrm->AfterConstruction();
  propsLayout->addWidget(PropertyFrm);
  props->resize(240, 15);
  RegisterPanel(props);
  cbSubTypes = new QComboBox;
  cbSubTypes->setObjectName(QStringLiteral("cbSubTypes"));
  MakePanel(QStringLiteral("UOP_SubTypes"), QStringLiteral("Change Type:"), cbSubTypes);
  auto* xml = new QWidget(content_);
  xml->setObjectName(QStringLiteral("UOP_XMLOpt"));
  auto* xmlLayout = new QVBoxLayout(xml);
  xmlLayout->setContentsMargins(0, 0, 0, 0);
  xml->resize(240, 10);
  RegisterPanel(xml);

  connect(EditName, &QLineEdit::returnPressed, EditName, &QLineEdit::selectAll);
  connect(LinkName, &QLineEdit::returnPressed, LinkName, &QLineEdit::selectAll);
  // The boxes are connected to activated, which Qt sends only for a choice by the user, not for
  // setCurrentIndex. It is also sent when the current entry is picked again, so a handler can be
  // called with an unchanged value.
  connect(cbDigiLevel, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { LevelChosen(cbDigiLevel, true, index); });
  connect(cbAnalogLevel, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { LevelChosen(cbAnalogLevel, false, index); });
  connect(cbModes, qOverload<int>(&QComboBox::activated), this, [this](int index) { ModeChosen(index); });
  connect(cbSubTypes, qOverload<int>(&QComboBox::activated), this, [this](int index) { SubTypeChosen(index); });
  connect(cbHeadroom250, qOverload<int>(&QComboBox::activated), this, [this](int index) { HeadroomChosen(index); });
  connect(cbLocation, qOverload<int>(&QComboBox::activated), this, [this](int index) { LocationChosen(index); });
  // Comes last because filling the panels uses the controls made above. With no unit it leads to
  // the list UOP_Info, UOP_Name and UOP_Location.
  UpdatePanels(nullptr, true);
}

TUnitOptionsFrm::~TUnitOptionsFrm() {
  BeforeDestruction();
  // Takes the adapter off the controller while both still exist; otherwise the controller would
  // keep a slave that is about to be freed.
  SetController(nullptr);
  if (XMLOptions) {
    // SetController returns at once when no controller was bound, so the page is detached here in
    // any case. Its editors must let go of xmlUnit_ before that controller is deleted below.
    XMLOptions->GetEditorContainer()->SetDataSource(nullptr);
    XMLOptions->ExitFrame();
  }
  if (xmlUnit_) {
    xmlUnit_->SetEditMode(Qrbobjedit::cmOff);
    delete xmlUnit_;
    xmlUnit_ = nullptr;
  }
}

// Wraps one control in a registered panel. An empty caption leaves out the label, as for
// UOP_PowerInfo, whose control is itself a label. The width of 240 is only a start value, replaced
// by LayoutPanels, while the height given here is kept until something resizes the panel.
QWidget* TUnitOptionsFrm::MakePanel(const QString& name, const QString& caption, QWidget* control,
                                    int height) {
  auto* panel = new QWidget(content_);
  panel->setObjectName(name);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(4, 2, 4, 2);
  panelLayout->setSpacing(1);
  if (!caption.isEmpty()) {
    auto* label = new QLabel(caption, panel);
    panelLayout->addWidget(label);
  }
  control->setParent(panel);
  panelLayout->addWidget(control);
  panel->resize(240, height);
  RegisterPanel(panel);
  return panel;
}

void TUnitOptionsFrm::Unbind() {
  if (!controller_) return;
  // The label provider belongs to the controller and may by now serve an edit elsewhere, so its
  // control is cleared only when it is one of this frame's two. The casts pass through QWidget*
  // because that is the pointer type SetControl was given, and untyped pointers compare equal only
  // for the same base address.
  if (Qrbobjedit::TECLabelEditGUIProvider* labels = controller_->GetLabelEditGUIProvider())
    if (labels->GetControl() == static_cast<void*>(static_cast<QWidget*>(EditName)) ||
        labels->GetControl() == static_cast<void*>(static_cast<QWidget*>(LinkName)))
      labels->SetControl(nullptr);
  controller_->RemoveSlave(adapter_.get());
  controller_ = nullptr;
}

// A null controller is allowed and leaves the frame unbound.
void TUnitOptionsFrm::Bind(Qrbobjedit::TQRBEditCtrlOUnitBase* controller) {
  controller_ = controller;
  if (controller_) controller_->AddSlave(adapter_.get());
}

// Changes the master. The old one is released before the new one is taken, so the adapter is not a
// slave of two controllers at once. The XML page, when it has been built, has its data source only
// while a controller is bound.
void TUnitOptionsFrm::SetController(Qrbobjedit::TQRBEditCtrlOUnitBase* controller) {
  if (controller == controller_) return;
  Unbind();
  Bind(controller);
  if (XMLOptions) XMLOptions->GetEditorContainer()->SetDataSource(controller_ ? xmlUnit_ : nullptr);
  UpdatePanels(controller_ ? controller_->GetCurrentIOUnit() : nullptr, false);
}

void TUnitOptionsFrm::DSSlave_Handle_OnUpdate(Qrbobjedit::TQRBEditControllerBase* master, std::uint32_t reason) {
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2005, L"%s - UpdtReason(%s) master(%s)", L"TUnitOptionsFrm", Qrbobjedit::GetUpdateReasonName(reason),
      master ? master->GetDiagName().c_str() : L"<NO Master>");
  auto* unitMaster = dynamic_cast<Qrbobjedit::TQRBEditCtrlOUnitBase*>(master);
  // Updates from a controller of another class, or from one that is not the bound master, change
  // nothing.
  if (!unitMaster || unitMaster != controller_) return;
  if (reason == Qrbobjedit::surContext || reason == Qrbobjedit::surSelection) {
    Mpd_ns::IIOUnit* unit = unitMaster->GetCurrentIOUnit();
    // Not forced: a repeated selection of the unit already shown leaves the panels as they are.
    UpdatePanels(unit, false);
  } else if (reason == Qrbobjedit::surGUIUpdate) {
    // The unit may have changed under the panels (an edit or an undo): they are read again.
    Mpd_ns::IIOUnit* unit = unitMaster->GetCurrentIOUnit();
    UpdatePanels(unit, true);
  }
}

// Makes the frame show the given unit, or the state without one for null. Without force, a unit
// that is already shown is skipped; callers pass force when the same unit object may hold other
// values or another mode.
void TUnitOptionsFrm::UpdatePanels(Mpd_ns::IIOUnit* unit, bool force) {
  // An object that fails this check is treated as no unit, so nothing below reads from it.
  if (unit && !Bo_ns::IBlockObject::IsBlockObject(unit->AsMPO()->AsBO(), "TUnitOptionsFrm::UpdatePanels"))
    unit = nullptr;
  // filled_ lets the first call through even for a null unit, which would otherwise equal the
  // initial unit_.
  if (!force && filled_ && unit == unit_) return;
  filled_ = true;
  unit_ = unit;
  part_ = unit ? unit->GetPartInfo() : nullptr;
  std::vector<std::wstring> names;
  Hwinfo_ns::IHWInfoDB* database = UOPDatabase();
  if (unit && part_ && database) {
    Bo_ns::TObjectsList options(nullptr, L"UOP_List");
    // The panel names depend on the unit's mode bits as well as on its part, so a change of mode
    // can change which panels appear, not just their contents.
    database->ListPartOptions(part_, unit->GetModeBits(), L"UnitOptions", options);
    for (std::uint32_t i = 0; i < options.Count(); ++i) names.push_back(options.GetItemConst(i).GetCaption());
  }
  // Used without a unit and also for a part that names no options. UOP_Info is then put in front,
  // so the info panel heads the list in either case.
  if (names.empty()) names = {L"UOP_Name", L"UOP_Location"};
  names.insert(names.begin(), L"UOP_Info");
  // The rows of another unit's words go; a shown "UOP_Props" builds them again.
  PropertyFrm->SetDataHolder(nullptr, nullptr);
  PropertyFrm->SetProperties(nullptr, nullptr);
  filling_ = true;
  ShowPanels(names);
  filling_ = false;
  shown_.clear();
  LayoutPanels();
}

std::vector<std::wstring> TUnitOptionsFrm::ShownPanelNames() const { return shown_; }

// Stacks the shown panels without gaps and appends their names to shown_, which is why each caller
// clears that list first. With UOP_Info 48 high and UOP_PowerInfo 28 high below it, they land at 0
// and 48 and the content becomes 76 high.
void TUnitOptionsFrm::LayoutPanels() {
  // The shown panels in their order from the top, as wide as the box.
  std::vector<QWidget*> panels;
  // isHidden is tested rather than isVisible because a panel inside a window that is not yet on
  // screen is not visible, though it was not hidden and must be stacked.
  for (QObject* child : content_->children())
    if (auto* panel = qobject_cast<QWidget*>(child); panel && !panel->isHidden()) panels.push_back(panel);
  // The order comes from the present positions, so panels have to be placed in the wanted order
  // before this runs.
  std::sort(panels.begin(), panels.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  // The box fills the group again after the panels were stacked.
  if (QLayout* groupLayout = GroupBox1->layout()) {
    groupLayout->invalidate();
    groupLayout->activate();
  }
  // Below 200 pixels the panels stop shrinking and are cut off at the right, since the horizontal
  // scroll bar is off. eventFilter uses the same expression and has to be changed along with this
  // one.
  const int width = std::max(ScrollBox1->viewport()->width(), 200);
  int y = 0;
  for (QWidget* panel : panels) {
    panel->setGeometry(0, y, width, panel->height());
    y += panel->height();
    shown_.push_back(panel->objectName().toStdWString());
  }
  content_->resize(width, std::max(y, 1));
}

void TUnitOptionsFrm::resizeEvent(QResizeEvent* event) {
  TBaseFrame::resizeEvent(event);
  shown_.clear();
  LayoutPanels();
}

// Stacks again only when the width the panels should have differs from the width they have. A mere
// change of height is skipped, and once LayoutPanels has set the width the test fails, so the two
// do not keep triggering each other. The event is passed on to the base class in either case.
bool TUnitOptionsFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && ScrollBox1 && watched == ScrollBox1->viewport() &&
      content_->width() != std::max(ScrollBox1->viewport()->width(), 200)) {
    shown_.clear();
    LayoutPanels();
  }
  return TBaseFrame::eventFilter(watched, event);
}

// Builds the text from figures in thousandths of a watt, whose signs are dropped. A capacity of
// 60000, a consumption of 12000 and a remainder of 15000 give "12W (PSU: 45W of 60W, 75% load)".
// The division by 1000 cuts off, so 1999 shows as 1W.
std::wstring TUnitOptionsFrm::PowerText(bool haveUnit, bool known, const TUnitPowerBudget& budget) {
  if (!haveUnit) return L"Power Consumption: (-)";
  if (!known) return L"Power Consumption: (unable to determine)";
  // Widened to 64 bits before the sign is dropped, which also leaves room for the multiplication
  // by 100 below.
  const std::int64_t c = std::abs(static_cast<std::int64_t>(budget.capacity));
  const std::int64_t p = std::abs(static_cast<std::int64_t>(budget.consumption));
  const std::int64_t r = std::abs(static_cast<std::int64_t>(budget.remaining));
  // A capacity of 0 shows 0% and avoids the division by zero. The free share is cut off to a whole
  // percent, so the load is rounded up: 100 left of 60000 gives 100%.
  const std::int64_t load = c == 0 ? 0 : 100 - r * 100 / c;
  return Platform::FormatW(L"Power Consumption: %dW (PSU: %dW of %dW, %d%% load)", static_cast<int>(p / 1000),
                           static_cast<int>((c - r) / 1000), static_cast<int>(c / 1000), static_cast<int>(load));
}

std::wstring TUnitOptionsFrm::GetPowerText() const {
  if (!unit_) return PowerText(false, false, {});
  TUnitPowerBudget budget;
  // The power figures are an optional interface of the unit. One that lacks it, or whose query
  // fails, gets the "unable to determine" text.
  auto* figures = dynamic_cast<IIOUnitPowerBudget*>(unit_);
  const bool known = figures && figures->GetPowerBudget(budget);
  return PowerText(true, known, budget);
}

void TUnitOptionsFrm::InitFrame() { PropertyFrm->move(0, 0); }

void TUnitOptionsFrm::ExitFrame() {
  if (XMLOptions) XMLOptions->ExitFrame();
  part_ = nullptr;
}

// Acts only when the XML panel is hidden: the page lets go of its data so that it does not go on
// editing a unit out of sight. ShowXMLOptions connects it again the next time the panel is shown.
void TUnitOptionsFrm::PanelVisibilityChanged(QWidget* panel, bool visible) {
  if (visible || !XMLOptions || panel->objectName() != QLatin1String("UOP_XMLOpt")) return;
  XMLOptions->GetEditorContainer()->SetDataSource(nullptr);
  XMLOptions->ExitFrame();
}

void TUnitOptionsFrm::FillProperties(QWidget* panel) {
  Hwinfo_ns::IHWInfoDB* database = UOPDatabase();
  Bo_ns::TObjectsList properties(nullptr, L"UOP_Props");
  Bo_ns::TBVVector<unsigned int>* words = nullptr;
  if (unit_ && part_ && database) {
    // The part's properties of the function blocks that the unit's mode makes active ("Blocks":
    // block 0 when none are named).
    Bo_ns::TObjectsList all(nullptr, L"UOP_AllProps");
    database->ListProperties(part_, unit_->GetModeBits(), all);
    const std::uint32_t active = unit_->GetModeBits();
    for (std::uint32_t i = 0; i < all.Count(); ++i) {
      // One common bit is enough: with mode bits 5, a property with FctBits 4 is listed and one
      // with FctBits 2 is not.
      const std::uint32_t blocks = UOPHWNumber(all.GetItemConst(i).GetHWInfo(), L"FctBits");
      if ((blocks & active) != 0) properties.Add(all.GetItemConst(i));
    }
    // The rows edit the unit's property words directly. When the unit does not offer them as this
    // vector type, words stays null and the property list is emptied below.
    words = dynamic_cast<Bo_ns::TBVVector<unsigned int>*>(unit_->GetPropertyWords());
  }
  PropertyFrm->SetDataHolder(unit_ ? unit_->AsMPO()->AsBO() : nullptr,
                             controller_ ? controller_->GetUndoManager() : nullptr);
  PropertyFrm->SetProperties(words, words ? &properties : nullptr);
  // The panel grows and shrinks with its rows; LayoutPanels keeps this height when it stacks the
  // panels.
  panel->resize(panel->width(), PropertyFrm->GetRequiredHeight() + 5);
}

// Builds the page and its controller on the first call and keeps both; later calls only point them
// at the current unit and undo manager. The frame deletes xmlUnit_ itself in its destructor.
void TUnitOptionsFrm::ShowXMLOptions(QWidget* panel) {
  if (!XMLOptions) {
    // The unit list's element is a row of the unit: the page edits the unit itself through a
    // controller of its own, the unit its one element, with the list's undo manager.
    xmlUnit_ = new Qrbobjedit::TEditControllerPropMan(GetECContainer(), nullptr);
    xmlUnit_->Initialize();
    xmlUnit_->SetEditMode(Qrbobjedit::cmEdit);
    XMLOptions = new TXMLGUIFrm(panel, std::wstring(), xmlUnit_);
    XMLOptions->AfterConstruction();
    panel->layout()->addWidget(XMLOptions);
    XMLOptions->SetGUIDefName(L"GUI_FRAME_UNITOPTIONS");
    // The page grows with its editors: no scroll bar takes a row's room.
    // Without a frame of its own, the page's editors get the panel's whole width.
    if (QScrollArea* host = XMLOptions->GetEditorContainer()->GetHostFrame()) {
      host->setFrameShape(QFrame::NoFrame);
      host->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      host->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    XMLOptions->move(0, 0);
    XMLOptions->show();
    // The editors may be built after the panel was shown: the panel follows their height.
    XMLOptions->GetEditorContainer()->OnAfterUpdate = [this, panel](Qrbobjedit::TQRBEditorContainer* editors) {
      const int height = std::max(editors->GetContentHeight(), 0) + 10;
      // Without a change of height there is nothing to stack again. Content 120 high asks for a
      // panel of 130, and a second report of 120 ends here.
      if (panel->height() == height) return;
      panel->resize(panel->width(), height);
      shown_.clear();
      LayoutPanels();
    };
  }
  // Set on each call because the page outlives the bound controller, and edits have to land in the
  // undo list of the present one.
  xmlUnit_->SetUndoManager(controller_ ? controller_->GetUndoManager() : nullptr);
  Qrbobjedit::TQRBEditorContainer* editors = XMLOptions->GetEditorContainer();
  // The source may have been dropped since the last call, when the panel was hidden or the
  // controller changed.
  if (editors->GetDataSource() != xmlUnit_) editors->SetDataSource(xmlUnit_);
  XMLOptions->SetContextObject(unit_ ? unit_->AsMPO() : nullptr, true);
  // The old selection is dropped first, so without a unit nothing stays selected.
  xmlUnit_->ClearSelection(true);
  if (unit_) xmlUnit_->SelectByIndex(0);
  XMLOptions->InitFrame();
  // Uses the same margin of 10 as the callback above, so a later report of the same content height
  // finds the panel already right.
  panel->resize(panel->width(), std::max(editors->GetContentHeight(), 0) + 10);
}

// Fills one panel, chosen by its object name, from unit_ and part_; a name without a branch is
// left as it is. The names must match those given in the constructor.
void TUnitOptionsFrm::PanelShown(QWidget* panel) {
  const QString name = panel->objectName();
  Mpd_ns::IIOUnit* unit = unit_;
  Mpd_ns::IMPObject* object = unit ? unit->AsMPO() : nullptr;
  // Blocks signals of the panel object only, not of its children, so the combo boxes are blocked
  // separately while they are filled. The former state is put back at the end.
  const bool blocked = panel->blockSignals(true);
  if (name == QLatin1String("UOP_Info")) {
    if (unit && part_) {
      const std::uint32_t mode = UOPModeID(unit);
      Label6->setText(UOPText(Platform::FormatW(L"Type: %s", part_->GetHWInfo()->GetClassName().c_str())));
      Label7->setText(UOPText(Platform::FormatW(L"Description: %s", part_->GetModeDescription(&mode).c_str())));
    } else {
      Label6->setText(QStringLiteral("No unit selected!"));
      Label7->clear();
    }
  } else if (name == QLatin1String("UOP_PowerInfo")) {
    lblPowerInfo->setText(UOPText(GetPowerText()));
  } else if (name == QLatin1String("UOP_Name") || name == QLatin1String("UOP_LinkName")) {
    QLineEdit* edit = name == QLatin1String("UOP_Name") ? EditName : LinkName;
    Qrbobjedit::TECLabelEditGUIProvider* labels = controller_ ? controller_->GetLabelEditGUIProvider() : nullptr;
    // A name being typed stays as it is.
    if (!labels || !labels->IsModified() || labels->GetControl() != static_cast<void*>(static_cast<QWidget*>(edit)))
      edit->setText(object ? UOPText(object->AsEO()->GetName()) : QString());
    // The provider holds one control at a time, so it is handed this edit only when it has another
    // one or none.
    if (labels && labels->GetControl() != static_cast<void*>(static_cast<QWidget*>(edit)))
      labels->SetControl(static_cast<QWidget*>(edit));
    edit->setEnabled(unit != nullptr);
  } else if (name == QLatin1String("UOP_Location")) {
    cbLocation->blockSignals(true);
    cbLocation->clear();
    if (object) Qrbobjedit::FillGUIControl(cbLocation, object->AsPM(), UOPEditorProvider(), L"LocationID");
    cbLocation->blockSignals(false);
    cbLocation->setEnabled(unit != nullptr);
  } else if (name == QLatin1String("UOP_Mode")) {
    FillModes();
  } else if (name == QLatin1String("UOP_DigiLevel")) {
    FillLevels(cbDigiLevel, true);
  } else if (name == QLatin1String("UOP_AnalogLevel")) {
    FillLevels(cbAnalogLevel, false);
  } else if (name == QLatin1String("UOP_Headroom250")) {
    FillHeadroom();
  } else if (name == QLatin1String("UOP_SubTypes")) {
    FillSubTypes();
  } else if (name == QLatin1String("UOP_Props")) {
    FillProperties(panel);
  } else if (name == QLatin1String("UOP_XMLOpt")) {
    ShowXMLOptions(panel);
  }
  panel->blockSignals(blocked);
}

// Offers the levels -30 to 0 and selects the one that the unit's first channel of the wanted
// signal types holds. The box stays empty without a unit or controller, and shows a placeholder
// when the unit has no such channel. Each early return has to unblock the signals again.
void TUnitOptionsFrm::FillLevels(QComboBox* box, bool digital) {
  box->blockSignals(true);
  box->clear();
  box->setEditable(false);
  if (!unit_ || !controller_) {
    box->blockSignals(false);
    return;
  }
  const std::set<std::uint32_t>& types =
      digital ? controller_->GetDigitalSignalTypes() : controller_->GetAnalogSignalTypes();
  Mpd_ns::IMPObject* first = unit_->GetPortAudioChannel(0, 0, types);
  if (!first) {
    box->setPlaceholderText(QStringLiteral("(no such channel)"));
    box->setCurrentIndex(-1);
    box->blockSignals(false);
    return;
  }
  // Channels with different values get an extra first entry, which is then the selected one. It
  // shifts the levels by a row: -10 is at index 20 without it and at 21 with it, so entries are
  // looked up by their data.
  const bool various = unit_->HasMixedHeadroom(types);
  if (various) box->addItem(QStringLiteral("(various)"), kUOPVarious);
  for (int level = -30; level <= 0; ++level)
    box->addItem(UOPText(unit_->GetLevelText(first, level)), level);
  const int wanted = various ? kUOPVarious : first->AsPM()->GetPropertyInt8(L"Headroom");
  // A value outside the list is not found, and the resulting -1 leaves the box without a
  // selection.
  box->setCurrentIndex(box->findData(wanted));
  box->blockSignals(false);
}

void TUnitOptionsFrm::LevelChosen(QComboBox* box, bool digital, int index) {
  if (!unit_ || !controller_ || index < 0) return;
  const int value = box->itemData(index).toInt();
  // The level travels as the bit pattern of a signed byte: -10 becomes 246. The "(various)" value
  // passes as 128, which as a signed byte would be -128 and so is no level of the list.
  const auto level = static_cast<std::uint8_t>(value == kUOPVarious ? kUOPVarious : static_cast<std::int8_t>(value));
  if (digital) controller_->SetDigitalLevel(level);
  else controller_->SetAnalogLevel(level);
  // The box shows what the channels hold now.
  if (unit_ && controller_) FillLevels(box, digital);
}

// Fills cbModes and modes_ in step, so that a row of the box is also the index into modes_, on
// which ModeChosen relies. Without a unit, controller, part or database both stay empty.
void TUnitOptionsFrm::FillModes() {
  cbModes->blockSignals(true);
  cbModes->clear();
  modes_.clear();
  Hwinfo_ns::IHWInfoDB* database = UOPDatabase();
  if (unit_ && controller_ && controller_->GetCurrentIOUnit() && part_ && database) {
    Bo_ns::TObjectsList modes(nullptr, L"FModesList");
    database->ListPartModes(part_, modes);
    const std::uint32_t current = UOPModeID(unit_);
    for (std::uint32_t i = 0; i < modes.Count(); ++i) {
      const auto id = static_cast<std::uint32_t>(modes.GetItemConst(i).GetValue());
      // A mode with fewer channels of an output that has routings discards them.
      const bool discards = false;
      modes_.emplace_back(id, discards);
      // The mode's own name ("Name" of the part mode); the part's name for a mode without one.
      Hwinfo_ns::IHWInfo* info = modes.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
      std::wstring name = info ? info->GetClassName() : std::wstring();
      if (name.empty()) name = part_->GetModeName(&id);
      cbModes->addItem(UOPText(name + (discards ? L" *" : L"")));
      if (id == current) cbModes->setCurrentIndex(static_cast<int>(i));
    }
  } else {
    cbModes->setCurrentIndex(-1);
  }
  cbModes->blockSignals(false);
}

void TUnitOptionsFrm::ModeChosen(int index) {
  if (!unit_ || !controller_ || index < 0 || static_cast<std::size_t>(index) >= modes_.size()) return;
  if (modes_[static_cast<std::size_t>(index)].second &&
      Qrbinfo_ns::InfoFormatter().ShowMessageBox(
          kUOPModeWarning,
          L"There are output routings for the discarded channels!\nDo you want to reduce channels and remove the related output routings?",
          L"YN") != Qrbinfo_ns::kAnswerYes) {
    FillModes();
    return;
  }
  Hwinfo_ns::IHWInfoDB* database = UOPDatabase();
  const std::uint32_t id = modes_[static_cast<std::size_t>(index)].first;
  Hwinfo_ns::IHWPartMode* mode = database && part_ ? database->GetPartMode(part_, id) : nullptr;
  if (!mode) return;
  // The mode is applied as two numbers from its hardware entry, the active block bits and a filter
  // mask; either one reads as 0 when the entry lacks it.
  const std::uint32_t mask = UOPHWNumber(mode->GetHWInfo(), L"BitFilter");
  const std::uint32_t bits = UOPHWNumber(mode->GetHWInfo(), L"ActiveFctBlockBits");
  controller_->SetUnitMode(unit_, bits, mask);
  // Has to be forced: the unit object is usually the same as before, but its mode bits select the
  // panels and the properties listed in them.
  UpdatePanels(controller_ ? controller_->GetCurrentIOUnit() : nullptr, true);
}

// Lists whole decibels from 0 up to the card's limit, at most 250. A limit of 20 gives 21 rows,
// and a negative limit gives none.
void TUnitOptionsFrm::FillHeadroom() {
  cbHeadroom250->blockSignals(true);
  cbHeadroom250->clear();
  if (unit_) {
    const std::int32_t most = unit_->AsMPO()->GetConst(L"RESOURCE.CARD_HEADROOM_MAX");
    for (std::int32_t value = 0; value <= most && value <= 250; ++value)
      cbHeadroom250->addItem(UOPText(Platform::FormatW(L"%d dB", static_cast<int>(value))), value);
    Bo_ns::IQRBPropertyManager* properties = unit_->AsMPO()->AsPM();
    // The unit's own value wins; the constant stands in when the unit has no such property. A
    // value above the limit is not in the list and leaves nothing selected.
    const std::int32_t current = properties && properties->HasProperty(L"MaxLevelIn", false)
                                     ? properties->GetPropertyInt32(L"MaxLevelIn")
                                     : unit_->AsMPO()->GetConst(L"MaxLevelIn");
    cbHeadroom250->setCurrentIndex(cbHeadroom250->findData(current));
  }
  cbHeadroom250->blockSignals(false);
}

void TUnitOptionsFrm::HeadroomChosen(int index) {
  if (!unit_ || !controller_ || index < 0) return;
  const std::int32_t value = cbHeadroom250->itemData(index).toInt();
  controller_->SetProperty<std::int32_t>(value, L"MaxLevelIn", this);
}

void TUnitOptionsFrm::LocationChosen(int index) {
  if (!unit_ || !controller_ || index < 0) return;
  // The box entry stands for an object, not a number, so the object behind the row is what gets
  // written, through the controller.
  Qrbobjedit::WriteItemObject(controller_, unit_->AsMPO()->AsPM(), L"LocationID",
                              Qrbobjedit::ComboObjectAt(cbLocation, index));
}

// Lists the parts that may replace the unit's part, each as a pair of type ID and mode ID,
// together with the unit's own pair. At the end subTypes_ holds exactly the pairs that have a row,
// in the same order, since SubTypeChosen uses the row as index.
void TUnitOptionsFrm::FillSubTypes() {
  cbSubTypes->blockSignals(true);
  cbSubTypes->clear();
  subTypes_.clear();
  Hwinfo_ns::IHWInfoDB* database = UOPDatabase();
  if (unit_ && part_ && database) {
    Bo_ns::TObjectsList replacements(nullptr, L"UOP_SubTypes");
    database->ListPartOptions(part_, unit_->GetModeBits(), L"ReplacableBy", replacements);
    const std::int32_t filter = UOPUserSetting(L"ItemFilter");
    for (std::uint32_t i = 0; i < replacements.Count(); ++i) {
      const Bo_ns::TListObject& entry = replacements.GetItemConst(i);
      subTypes_.emplace_back(static_cast<std::uint32_t>(entry.GetValue()), static_cast<std::uint32_t>(entry.GetSubValue()));
    }
    // Parts whose item status the user's filter hides are not offered.
    if (filter != 0)
      std::erase_if(subTypes_, [&](const std::pair<std::uint32_t, std::uint32_t>& pair) {
        Hwinfo_ns::IHWPartInfo* part = database->GetPartInfo(pair.first);
        const std::uint32_t status = part ? UOPHWNumber(part->GetHWInfo(), L"ItemStatus") : 0;
        // A part without a status is kept. With filter 5, status 4 stays and status 2 goes. A type
        // the database does not know also counts as status 0 here and is dropped in the loop
        // below.
        return status != 0 && (status & static_cast<std::uint32_t>(filter)) == 0;
      });
    std::uint32_t base = static_cast<std::uint32_t>(unit_->AsMPO()->GetConst(L"Resource.TypeBaseMode", nullptr,
                                                                               static_cast<std::int32_t>(kUOPNoBaseMode)));
    // Without a base mode constant, the mode the unit runs in now makes up its own pair.
    if (base == kUOPNoBaseMode) base = UOPModeID(unit_);
    const std::pair<std::uint32_t, std::uint32_t> own{unit_->GetTypeID(), base};
    // Added after the filter has run, so the unit's present type is in the list even when its
    // status is hidden or it is not among its own replacements.
    if (std::find(subTypes_.begin(), subTypes_.end(), own) == subTypes_.end()) subTypes_.push_back(own);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> known;
    for (const auto& pair : subTypes_) {
      Hwinfo_ns::IHWPartInfo* part = database->GetPartInfo(pair.first);
      if (!part || !part->GetHWInfo()) continue;
      known.push_back(pair);
      cbSubTypes->addItem(UOPText(Platform::FormatW(L"%s (%s)", part->GetHWInfo()->GetClassName().c_str(),
                                                    part->GetModeDescription(&pair.second).c_str())));
      // The row is taken from the box because skipped parts make it differ from the position in
      // subTypes_.
      if (pair == own) cbSubTypes->setCurrentIndex(cbSubTypes->count() - 1);
    }
    subTypes_ = known;
    Qrbobjedit::AdjustComboDropDownWidth(cbSubTypes);
  }
  cbSubTypes->blockSignals(false);
}

void TUnitOptionsFrm::SubTypeChosen(int index) {
  if (!unit_ || !controller_ || index < 0 || static_cast<std::size_t>(index) >= subTypes_.size()) return;
  Hwinfo_ns::IHWInfoDB* database = UOPDatabase();
  const std::wstring warning = database ? database->GetText(L"MSGID_WARN_SUBTYPECHANGE") : std::wstring();
  // Copied rather than referenced, because FillSubTypes rebuilds subTypes_ and would leave a
  // reference dangling.
  const auto [typeID, modeID] = subTypes_[static_cast<std::size_t>(index)];
  // Picking the type and mode the unit already has ends here, before the question is asked.
  if (typeID == unit_->GetTypeID() && modeID == UOPModeID(unit_)) return;
  if (Qrbinfo_ns::InfoFormatter().ShowMessageBox(kUOPSubTypeWarning, warning, L"YN") != Qrbinfo_ns::kAnswerYes) {
    // The selection goes back to the unit's own type.
    FillSubTypes();
    return;
  }
  // A separate variable, since modeID is const and the controller takes a pointer to the mode.
  std::uint32_t mode = modeID;
  // After a successful change the unit is fetched from the controller again instead of reusing
  // unit_, and the update is forced because type and mode decide the panels.
  if (controller_->SetIOUnitType(typeID, &mode, nullptr))
    UpdatePanels(controller_->GetCurrentIOUnit(), true);
}

}  // namespace Mixplan
