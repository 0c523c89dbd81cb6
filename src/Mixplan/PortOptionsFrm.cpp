/*
 * Shows and edits the options of one port, following a connect controller that holds the current
 * unit and port. A change of context runs Refresh, then ShowPort, which turns the interface's
 * option terms into a list of panel names and lays the panels out; PanelShown fills a panel
 * according to its object name. Edits go back through controllers: connections through
 * ConnectElement and the shared drag object, check boxes through SetUnitMode, and the port name
 * through an action of the controller's master. The stored owner and key say which port is shown,
 * and the helpers read them, so they must be set before any panel is filled.
 */
#include "Mixplan/PortOptionsFrm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlOUnitConnect.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "Mixplan/MP5App.h"

namespace Mixplan {

namespace {

Hwinfo_ns::IHWInfoDB* PortOptDatabase() { return Hwinfo_ns::GetHWInfoDB(); }

QString PortOptText(const std::wstring& text) { return QString::fromStdWString(text); }

// An owner that is itself a device is used directly; any other object is asked for the device it
// belongs to.
Mpd_ns::IBaseDevice* PortOptDevice(Mpd_ns::IMPObject* owner) {
  if (!owner) return nullptr;
  if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(owner)) return device;
  return owner->GetDevice();
}

// Packs the unit into the high 16 bits and the port below it, so unit 3, port 2 gives 0x00030002.
// Two idents that differ only in device or type therefore compare equal in ShowPort.
std::uint32_t PortOptWord(const Mpd_ns::TBUnitItemIdent& ident) {
  return (static_cast<std::uint32_t>(ident.GetUnit()) << 16) | ident.GetPort();
}

// The terms of an interface's option list, as texts.
std::vector<std::wstring> PortOptTerms(Hwinfo_ns::IHWInterface* interface, const wchar_t* keyword) {
  std::vector<std::wstring> terms;
  Hwinfo_ns::IHWInfoDB* database = PortOptDatabase();
  // A missing interface or database gives an empty list, which callers handle just like a port
  // without such options.
  if (!interface || !database) return terms;
  Bo_ns::TObjectsList list(nullptr, keyword);
  database->ListInterfaceOptions(interface, keyword, list);
  for (std::uint32_t i = 0; i < list.Count(); ++i) terms.emplace_back(list.GetItemConst(i).GetCaption());
  return terms;
}

// The expressions of the check boxes read the resources of the unit's part.
Bo_ns::IQRBClass* PortOptContext(Mpd_ns::IIOUnit* unit) {
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  // The context is null when there is no unit, no part or no matching class, and it is passed to
  // Evaluate as it is.
  return part ? dynamic_cast<Bo_ns::IQRBClass*>(part->GetHWInfo()) : nullptr;
}

}  // namespace

TPortOptionsFrm::TPortOptionsFrm(QWidget* owner)
    : TBaseFrame(owner) {
  setObjectName(QStringLiteral("PortOptionsFrm"));
  Qrbobjedit::RegisterTreeVisualizer();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(QStringLiteral("Port Options"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  layout->addWidget(GroupBox1);
  auto* groupLayout = new QVBoxLayout(GroupBox1);
  groupLayout->setContentsMargins(2, 2, 2, 2);
  ScrollBox1 = new QScrollArea(GroupBox1);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  // The scroll area must not size the content, because LayoutPanels sets its width and height
  // itself.
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  groupLayout->addWidget(ScrollBox1);
  // Made without a parent because setWidget below takes ownership of it.
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("ScrollContent"));
  ScrollBox1->setWidget(content_);

  // UPO_Name
  QWidget* name = MakePanel(QStringLiteral("UPO_Name"), 44);
  name->layout()->addWidget(new QLabel(QStringLiteral("Port Name"), name));
  EditName = new QLineEdit(name);
  EditName->setObjectName(QStringLiteral("EditName"));
  // The filter catches loss of focus and the Enter key, the two moments at which a new name is
  // written.
  EditName->installEventFilter(this);
  name->layout()->addWidget(EditName);

  // UPO_EditConnect
  QWidget* edit = MakePanel(QStringLiteral("UPO_EditConnect"), 250);
  LblConnected = new QLabel(edit);
  LblConnected->setObjectName(QStringLiteral("LblConnected"));
  LblConnected->setWordWrap(true);
  edit->layout()->addWidget(LblConnected);
  edit->layout()->addWidget(new QLabel(QStringLiteral("Compatible Ports"), edit));
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  sbtnCon = new QToolButton(edit);
  sbtnCon->setObjectName(QStringLiteral("sbtnCon"));
  sbtnCon->setText(QStringLiteral("Connect"));
  sbtnCon->setToolTip(QStringLiteral("Connect selected port."));
  sbtnDCon = new QToolButton(edit);
  sbtnDCon->setObjectName(QStringLiteral("sbtnDCon"));
  sbtnDCon->setText(QStringLiteral("Disconnect"));
  sbtnDCon->setToolTip(QStringLiteral("Disconnect selected port."));
  row->addWidget(sbtnCon);
  row->addWidget(sbtnDCon);
  // The cast holds because MakePanel gives its panels a QVBoxLayout; the plain QLayout type offers
  // no addLayout.
  static_cast<QVBoxLayout*>(edit->layout())->addLayout(row);
  VSTCmpIdts = new VTControls::TVTFilterableStringTree(edit);
  VSTCmpIdts->setObjectName(QStringLiteral("VSTCmpIdts"));
  VSTCmpIdts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  edit->layout()->addWidget(VSTCmpIdts);

  // UPO_ShowConnect
  QWidget* show = MakePanel(QStringLiteral("UPO_ShowConnect"), 44);
  show->layout()->addWidget(new QLabel(QStringLiteral("Connected Port"), show));
  TxtConPort = new QLabel(show);
  TxtConPort->setObjectName(QStringLiteral("TxtConPort"));
  show->layout()->addWidget(TxtConPort);

  // UPO_CheckBox1, UPO_CheckBox2
  auto checkPanel = [this](const char* panelName, const char* boxName, QCheckBox*& box, QLabel*& dbg1,
                           QLabel*& dbg2) {
    QWidget* panel = MakePanel(QLatin1String(panelName), 30);
    box = new QCheckBox(panel);
    box->setObjectName(QLatin1String(boxName));
    panel->layout()->addWidget(box);
    dbg1 = new QLabel(panel);
    dbg2 = new QLabel(panel);
    dbg1->hide();
    dbg2->hide();
    QCheckBox* sender = box;
    // clicked is sent for user clicks but not for setChecked, so filling a box from the data
    // doesn't write back to the unit.
    connect(box, &QCheckBox::clicked, this, [this, sender](bool) {
      // A box whose terms were missing or incomplete is inactive, and its clicks are dropped here.
      if ((sender == PO_CB1 && cb1Active_) || (sender == PO_CB2 && cb2Active_)) PO_CB1Click(sender);
    });
  };
  checkPanel("UPO_CheckBox1", "PO_CB1", PO_CB1, CB1Dbg1, CB1Dbg2);
  checkPanel("UPO_CheckBox2", "PO_CB2", PO_CB2, CB2Dbg1, CB2Dbg2);
  CB1Dbg1->setObjectName(QStringLiteral("CB1Dbg1"));
  CB1Dbg2->setObjectName(QStringLiteral("CB1Dbg2"));
  CB2Dbg1->setObjectName(QStringLiteral("CB2Dbg1"));
  CB2Dbg2->setObjectName(QStringLiteral("CB2Dbg2"));

  connect(sbtnCon, &QToolButton::clicked, this, &TPortOptionsFrm::sbtnConClick);
  connect(sbtnDCon, &QToolButton::clicked, this, &TPortOptionsFrm::sbtnDConClick);

  // The connect controller: made here, following the host's browser as its master.
  Qrbobjedit::TQRBEditCtrlInitIOUnitBase init;
  init.control = static_cast<QWidget*>(VSTCmpIdts);
  connect_ = new Qrbobjedit::TQRBEditCtrlOUnitConnect(GetECContainer(), &init);
  connect_->Initialize();
  if (Qrbobjedit::IQRBEC_Container* container = GetECContainer()) container->OnControllerCreated(connect_);
  // Made after the controller because it is given the controller's pointer; the destructor takes
  // them down in the reverse order.
  drag_ = std::make_unique<Unitslink_ns::TQRBUnitDragCtrlObj>(static_cast<void*>(VSTCmpIdts), connect_);
  // This and the next callback may both come for one change. ShowPort ignores the repeat when
  // owner, unit and port are the same, so only the buttons are worked out again.
  connect_->OnContextChanged = [this](Qrbobjedit::TQRBEditControllerBase*) { Refresh(); };
  connect_->OnBeforeGUIUpdate = [this](Qrbobjedit::TQRBEditControllerBase*) { Refresh(); };
  connect_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { UpdateButtons(); };
  // Answers true only when there is no remote controller, and leaves the block object untouched in
  // both cases.
  connect_->OnGetContext = [](Qrbobjedit::TQRBEditControllerBase*, Qrbobjedit::TQRBEditControllerBase* remote,
                              Bo_ns::IBlockObject*&) { return remote == nullptr; };
  SetConnectMode(0);
  sbtnCon->setEnabled(false);
  sbtnDCon->setEnabled(false);
}

// The drag object goes first, as it was built on the controller. The callbacks capture this frame,
// so they are cleared before the controller is released and can't call into a frame that is being
// destroyed.
TPortOptionsFrm::~TPortOptionsFrm() {
  BeforeDestruction();
  drag_.reset();
  if (connect_) {
    connect_->OnContextChanged = nullptr;
    connect_->OnBeforeGUIUpdate = nullptr;
    connect_->FOnMultiSelect = nullptr;
    connect_->OnGetContext = nullptr;
    connect_->SetContextMaster(nullptr);
    Qrbobjedit::TQRBEditControllerBase* controller = connect_;
    // Cleared before the release, so that a method reached during it sees no controller and
    // returns early.
    connect_ = nullptr;
    Mpd_ns::IQrbMP5App* app = Mpd_ns::GetProcessMP5App();
    Qrbobjedit::TMPCtrlFactory* factory = app ? app->AsMP5App()->GetCtrlFactory() : nullptr;
    Qrbobjedit::IQRBEC_Container* container = controller->GetContainer();
    // The factory releases the controller when both it and a container exist; otherwise the
    // controller is switched off and deleted here.
    if (factory && container) {
      factory->ReleaseController(container, controller);
    } else {
      controller->SetEditMode(Qrbobjedit::cmOff);
      delete controller;
    }
  }
}

// Makes a panel with a vertical layout and registers it with the base frame. The width of 240 is
// provisional, since LayoutPanels replaces it, but the height given here is kept.
QWidget* TPortOptionsFrm::MakePanel(const QString& name, int height) {
  auto* panel = new QWidget(content_);
  panel->setObjectName(name);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(4, 2, 4, 2);
  panelLayout->setSpacing(1);
  panel->resize(240, height);
  RegisterPanel(panel);
  return panel;
}

// Mode 0 lists compatible ports, mode 1 doesn't, and any other value turns the controller's
// editing off. ShowPort reads the same mode to choose the connection panel: the editable one for
// 0, the read-only one for 1, none otherwise. Setting the mode does not rebuild the panels by
// itself.
void TPortOptionsFrm::SetConnectMode(std::int32_t mode) {
  if (mode == connectMode_ || !connect_) return;
  connectMode_ = mode;
  if (mode == 0) connect_->SetShowCompatible(true);
  else if (mode == 1) connect_->SetShowCompatible(false);
  else connect_->SetEditMode(Qrbobjedit::cmOff);
}

// Looks the unit up afresh from the stored owner and key on each call. Unit number 0 means no unit
// and gives null.
Mpd_ns::IIOUnit* TPortOptionsFrm::GetShownUnit() const {
  Mpd_ns::IBaseDevice* device = PortOptDevice(owner_);
  return device && key_.GetUnit() ? device->GetIOUnit(key_.GetUnit()) : nullptr;
}

// Port number 0 means the unit is shown without a port, so there is no interface and no option
// terms.
Hwinfo_ns::IHWInterface* TPortOptionsFrm::ShownInterface() const {
  Mpd_ns::IIOUnit* unit = GetShownUnit();
  return unit && key_.GetPort() ? unit->GetInterfaceAtPort(key_.GetPort()) : nullptr;
}

void TPortOptionsFrm::Refresh() {
  if (!connect_) return;
  Mpd_ns::TBUnitItemIdent key;
  connect_->GetContextIdent(key);
  Mpd_ns::IBaseDevice* device = connect_->GetDevice();
  // Without a device or a unit the owner is passed as null, which leaves the list of panels empty.
  ShowPort(device && connect_->GetIOUnit() ? device->AsMPO() : nullptr, false, key);
  UpdateButtons();
}

void TPortOptionsFrm::ShowPort(Mpd_ns::IMPObject* owner, bool force, const Mpd_ns::TBUnitItemIdent& key) {
  // Repeated callbacks for the same port stop here, which spares a rebuild. The first call passes
  // even with a null owner and an empty key, as does a forced one from InitFrame.
  if (shownOnce_ && !force && owner == owner_ && PortOptWord(key) == PortOptWord(key_)) return;
  shownOnce_ = true;
  // Owner and key are stored before anything else, because ShownInterface and PanelShown find the
  // port through them.
  owner_ = owner;
  key_ = key;
  std::vector<std::wstring> names;
  if (owner) {
    names.emplace_back(L"UPO_Name");
    if (Hwinfo_ns::IHWInterface* interface = ShownInterface()) {
      std::vector<std::wstring> options = PortOptTerms(interface, L"PortOptions");
      // The defaults stand in only when an interface was found but lists no options of its own; a
      // port without an interface shows just its name.
      if (options.empty()) {
        Bo_ns::TObjectsList defaults(nullptr, L"DefaultPortOptions");
        if (Hwinfo_ns::IHWInfoDB* database = PortOptDatabase()) database->ListKeyTerms(L"DefaultPortOptions", defaults, nullptr);
        for (std::uint32_t i = 0; i < defaults.Count(); ++i) options.emplace_back(defaults.GetItemConst(i).GetCaption());
      }
      names.insert(names.end(), options.begin(), options.end());
    }
    // The comparison ignores case and outer blanks, so " upo_connect " counts too. This term is
    // not the name of a panel made here; it asks for one of the two connection panels added below.
    const bool connects = std::any_of(names.begin(), names.end(), [](const std::wstring& name) {
      return Platform::ToUpper(Platform::Trim(name)) == L"UPO_CONNECT";
    });
    if (connects && connectMode_ == 0) names.emplace_back(L"UPO_EditConnect");
    if (connects && connectMode_ == 1) names.emplace_back(L"UPO_ShowConnect");
  }
  ShowPanels(names);
  // Comes after ShowPanels because the layout takes up only panels that are not hidden.
  LayoutPanels();
}

void TPortOptionsFrm::PanelShown(QWidget* panel) {
  const QString name = panel->objectName();
  Mpd_ns::IIOUnit* unit = GetShownUnit();
  if (name == QLatin1String("UPO_Name")) {
    // Keeps the text set by code from being signalled as a change; the earlier blocking state is
    // put back rather than simply switched off.
    const bool blocked = EditName->blockSignals(true);
    EditName->setText(unit ? PortOptText(unit->GetInterfaceName(key_.GetPort())) : QString());
    EditName->blockSignals(blocked);
  } else if (name == QLatin1String("UPO_EditConnect")) {
    // Remembers the connected row for UpdateButtons, with -1 for none.
    connectedIndex_ = connect_ ? connect_->ConnectedIndex() : -1;
  } else if (name == QLatin1String("UPO_ShowConnect")) {
    Bo_ns::IQRBEditObject* connected = connect_ ? connect_->FindConnectedElement() : nullptr;
    TxtConPort->setText(connected ? PortOptText(connect_->GetElementText(connected, 0)) : QString());
  } else if (name == QLatin1String("UPO_CheckBox1")) {
    FillCheckBox(PO_CB1, CB1Dbg1, CB1Dbg2, L"CHECKBOX1");
  } else if (name == QLatin1String("UPO_CheckBox2")) {
    FillCheckBox(PO_CB2, CB2Dbg1, CB2Dbg2, L"CHECKBOX2");
  }
}

// Fills a box from five terms: caption, enabled expression, checked expression, value and mask.
// The box is marked inactive first and active only at the very end, so with fewer than five terms
// it keeps its old look but its clicks do nothing.
void TPortOptionsFrm::FillCheckBox(QCheckBox* box, QLabel* enabledLabel, QLabel* checkedLabel,
                                   const wchar_t* keyword) {
  bool& active = box == PO_CB1 ? cb1Active_ : cb2Active_;
  active = false;
  const std::vector<std::wstring> terms = PortOptTerms(ShownInterface(), keyword);
  if (terms.size() <= 4) return;
  Hwinfo_ns::IHWInfoDB* database = PortOptDatabase();
  Bo_ns::IQRBClass* context = PortOptContext(GetShownUnit());
  box->setText(PortOptText(database ? database->GetText(terms[0]) : terms[0]));
  const std::int32_t enabled = Hwinfo_ns::TStringParser::Evaluate(context, terms[1], std::wstring(), 0);
  const std::int32_t checked = Hwinfo_ns::TStringParser::Evaluate(context, terms[2], std::wstring(), 0);
  // Only a result of exactly 1 enables or checks the box; 2 counts as no, like 0.
  box->setEnabled(enabled == 1);
  const bool blocked = box->blockSignals(true);
  box->setChecked(checked == 1);
  box->blockSignals(blocked);
  enabledLabel->setText(PortOptText(Platform::FormatW(L"Enabled = {%s} = %x", terms[1].c_str(), static_cast<unsigned>(enabled))));
  checkedLabel->setText(PortOptText(Platform::FormatW(L"Checked = {%s} = %x", terms[2].c_str(), static_cast<unsigned>(checked))));
  // Value and mask are joined as "V, M" and stored in the database's string table. The box keeps
  // just the id, from which PO_CB1Click gets the text back.
  const std::wstring tag = Platform::FormatW(L"%s, %s", terms[3].c_str(), terms[4].c_str());
  if (database) {
    const std::uint32_t id = database->GetStringHash(tag);
    database->SetStringHash(id, tag);
    box->setProperty("tag", QVariant::fromValue(id));
  }
  active = true;
}

// Serves both check boxes, telling them apart by the tag on the sender. It does nothing without a
// unit, a controller or a database, or while action 109 is running.
void TPortOptionsFrm::PO_CB1Click(QCheckBox* sender) {
  Mpd_ns::IIOUnit* unit = GetShownUnit();
  Hwinfo_ns::IHWInfoDB* database = PortOptDatabase();
  if (!unit || !sender || !connect_ || !database || connect_->IsActionRunning(109)) return;
  const std::wstring text = database->GetHashString(sender->property("tag").toUInt());
  // The split is at the first comma, so "V, M" gives "V" and "M" after trimming. A value
  // expression with a comma of its own would be cut short, the rest going to the mask.
  const std::size_t comma = text.find(L',');
  if (comma == std::wstring::npos) return;
  const std::wstring first = Platform::Trim(text.substr(0, comma));
  const std::wstring second = Platform::Trim(text.substr(comma + 1));
  if (first.empty() || second.empty()) return;
  Bo_ns::IQRBClass* context = PortOptContext(unit);
  const std::int32_t value = Hwinfo_ns::TStringParser::Evaluate(context, first, std::wstring(), 0);
  const std::int32_t mask = Hwinfo_ns::TStringParser::Evaluate(context, second, std::wstring(), 0);
  // The mask is passed in both cases, and only the value changes. With value 0x10 and mask 0x30,
  // checking sends 0x10 and 0x30, clearing sends 0 and 0x30.
  connect_->SetUnitMode(unit, sender->isChecked() ? static_cast<std::uint32_t>(value) : 0u,
                        static_cast<std::uint32_t>(mask));
}

// Starts with both buttons off, so each early return leaves them disabled. With several rows
// selected it stops there and the connection label keeps its text.
void TPortOptionsFrm::UpdateButtons() {
  sbtnCon->setEnabled(false);
  sbtnDCon->setEnabled(false);
  if (!connect_) return;
  const std::uint32_t count = connect_->GetSelectedCount();
  if (count > 1) return;
  const bool connected = connect_->IsConnected();
  if (count == 1) {
    const std::int32_t selected = connect_->GetSelectedIndex();
    // The remembered index is renewed only while the controller has a port; otherwise the last
    // known one is used.
    if (connect_->GetPort() != 0) connectedIndex_ = connect_->ConnectedIndex();
    const std::int32_t c = connectedIndex_;
    // Connect is offered when the selection differs from the connected row. With row 2 connected,
    // selecting row 5 enables it and selecting row 2 doesn't; with nothing connected (-1), any
    // valid row enables it.
    sbtnCon->setEnabled((selected == -1 && c != -1) || (selected != -1 && (c == -1 || selected != c)));
  }
  sbtnDCon->setEnabled(connected);
  ShowConnected();
}

void TPortOptionsFrm::ShowConnected() {
  std::wstring text;
  Mpd_ns::IIOUnit* unit = connect_ ? connect_->GetIOUnit() : nullptr;
  std::uint32_t peerPort = 0;
  // GetPeerAtPort also fills in the port number at the other end, which is needed for the second
  // half of the label, as in "Unit.Port".
  Mpd_ns::IIOUnit* peer = unit && connect_->GetPort() ? unit->GetPeerAtPort(connect_->GetPort(), peerPort) : nullptr;
  if (peer) text = peer->AsMPO()->AsEO()->GetName() + L"." + peer->GetInterfaceName(peerPort);
  LblConnected->setText(QStringLiteral("Connected to: %1")
                            .arg(peer ? PortOptText(text) : QStringLiteral("(not connected)")));
}

// Chooses the action from the element's row and the present connection. With nothing connected,
// row 4 gives connect (110); with row 2 connected, row 4 gives reconnect (107). Row 2 itself, or
// an element that is null or not in the list, gives disconnect (108).
void TPortOptionsFrm::ClassifyElement(Bo_ns::IQRBEditObject* element, std::int32_t& operation,
                                      std::uint32_t& actionID) {
  const std::int32_t index = element && connect_ ? connect_->GetElementIndex(element) : -1;
  const std::int32_t connected = connect_ ? connect_->ConnectedIndex() : -1;
  const bool isConnected = connect_ && connect_->IsConnected();
  if (index != -1 && !isConnected) {
    operation = Unitslink_ns::uet_ConnectUnitAccept;
    actionID = 110;
  } else if (index != -1 && isConnected && index != connected) {
    operation = Unitslink_ns::uet_ReConnectUnitAccept;
    actionID = 107;
  } else {
    operation = Unitslink_ns::uet_DisconnectUnitAccept;
    actionID = 108;
  }
}

// Works in two steps with one drag object: action 105 first asks whether the operation is
// accepted, and only then does the chosen action run. Returns true only when that second action
// reports success; a refusal returns without touching the buttons.
bool TPortOptionsFrm::ConnectElement(Bo_ns::IQRBEditObject* element) {
  if (!connect_ || !drag_) return false;
  std::int32_t operation = 0;
  std::uint32_t actionID = 0;
  ClassifyElement(element, operation, actionID);
  Mpd_ns::TBUnitItemIdent port;
  connect_->GetContextIdent(port);
  Mpd_ns::TBUnitItemIdent* other = Qrbobjedit::UnitItemIdentOf(element);
  // The unit edit controller takes the port being edited as the destination of each edit and
  // the other end as its source: a reconnect needs the connected port as the destination.
  drag_->Reset();
  drag_->SetDstIdent(Mpd_ns::TUnitItemIdent(0, port.GetUnit(), port.GetPort()));
  drag_->SetSrcIdent(other ? Mpd_ns::TUnitItemIdent(0, other->GetUnit(), other->GetPort()) : Mpd_ns::TUnitItemIdent());
  // A disconnect is sent with an empty source, even though the element names the other end.
  if (actionID == 108) drag_->SetSrcIdent(Mpd_ns::TUnitItemIdent());
  drag_->Kind = operation;
  drag_->Result = 0;
  connect_->ExecuteAction(105, drag_.get());
  if (drag_->Result != Unitslink_ns::uer_Accepted) return false;
  // The accept kind used for the question is replaced by the operation that belongs to the action.
  drag_->Kind = Qrbobjedit::TQRBEditCtrlOUnitBase::GetActionOperation(actionID);
  drag_->DstItemType = port.GetType();
  // The answer to the question is still in the result field, so it is cleared before the real
  // action fills it.
  drag_->Result = 0;
  connect_->ExecuteAction(actionID, drag_.get());
  const bool changed = drag_->Result == Unitslink_ns::uer_Success;
  UpdateButtons();
  return changed;
}

void TPortOptionsFrm::sbtnConClick() {
  // Only the first selected row is used; UpdateButtons disables Connect when more than one is
  // selected.
  if (connect_ && connect_->GetSelectedCount() > 0) ConnectElement(connect_->GetFirstSelected());
}

void TPortOptionsFrm::sbtnDConClick() {
  // The connected element has the connected row's index, so ClassifyElement arrives at the
  // disconnect case; a null element leads there too.
  if (connect_) ConnectElement(connect_->FindConnectedElement());
}

// Writes the edited name through the master controller, and only when both it and the connect
// controller are in edit mode. It also stays out while the base frame is arranging.
void TPortOptionsFrm::EditNameExit() {
  if (IsArranging() || !connect_ || connect_->GetEditMode() != Qrbobjedit::cmEdit) return;
  Qrbobjedit::TQRBEditControllerBase* master = connect_->GetContextMaster();
  if (!master || master->GetEditMode() != Qrbobjedit::cmEdit) return;
  Mpd_ns::IIOUnit* unit = GetShownUnit();
  // An unchanged name runs no action, so merely passing through the field changes nothing. It also
  // stops a second write when the field loses focus after Enter has already renamed the port.
  if (unit && PortOptText(unit->GetInterfaceName(key_.GetPort())) == EditName->text()) return;
  if (!unit) return;
  // The port itself is the source: the browser's rows are copied as other objects.
  Mpd_ns::TBUnitItemIdent port(PortOptWord(key_), key_.GetDevice(), Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, unit->AsMPO());
  // The parameters are filled before the action runs and reset only afterwards, as the action
  // reads the port and the new label from them.
  Qrbobjedit::TQRBEditCtrlDragObject* parameters = master->CreateActionParams(121, EditName, false, false);
  if (!parameters) return;
  parameters->AddSrcObject(&port, false, nullptr);
  parameters->SetParam(L"NewLabel", EditName->text().toStdWString());
  master->ExecuteAction(121, parameters);
  parameters->Reset();
}

bool TPortOptionsFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditName) {
    if (event->type() == QEvent::FocusOut) {
      // The event still goes on to the base filter, so the line edit handles its loss of focus as
      // usual.
      EditNameExit();
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        EditNameExit();
        // Enter is consumed; a line edit would otherwise pass it up, and a surrounding dialog
        // could press its default button.
        return true;
      }
    }
  }
  return TBaseFrame::eventFilter(watched, event);
}

void TPortOptionsFrm::InitFrame() {
  if (connect_) {
    Mpd_ns::TBUnitItemIdent key;
    connect_->GetContextIdent(key);
    Mpd_ns::IBaseDevice* device = connect_->GetDevice();
    // Forced, because the port may be the same as before and ShowPort would then skip filling the
    // panels.
    ShowPort(device && connect_->GetIOUnit() ? device->AsMPO() : nullptr, true, key);
  }
  // FillCheckBox writes the evaluated expressions into these labels, but they are kept out of
  // sight.
  for (QLabel* label : {CB1Dbg1, CB1Dbg2, CB2Dbg1, CB2Dbg2}) label->hide();
}

// Stacks the panels that are not hidden from top to bottom and records their names in that order.
// Heights of 44, 250 and 30 give tops at 0, 44 and 294 and a content height of 324.
void TPortOptionsFrm::LayoutPanels() {
  shown_.clear();
  std::vector<QWidget*> panels;
  // Tests isHidden rather than isVisible, which would be false for every panel while the frame
  // itself is not on screen.
  for (QObject* child : content_->children())
    if (auto* panel = qobject_cast<QWidget*>(child); panel && !panel->isHidden()) panels.push_back(panel);
  // The present vertical positions decide the order, so a panel keeps its place relative to the
  // others from one layout to the next.
  std::sort(panels.begin(), panels.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  if (QLayout* groupLayout = GroupBox1->layout()) {
    // Brings the group box's layout up to date, so that the viewport width read next is the
    // current one.
    groupLayout->invalidate();
    groupLayout->activate();
  }
  const int width = std::max(ScrollBox1->viewport()->width(), 200);
  int y = 0;
  for (QWidget* panel : panels) {
    panel->setGeometry(0, y, width, panel->height());
    y += panel->height();
    shown_.push_back(panel->objectName().toStdWString());
  }
  // The content is kept at least 1 high when no panel is shown.
  content_->resize(width, std::max(y, 1));
}

void TPortOptionsFrm::resizeEvent(QResizeEvent* event) {
  TBaseFrame::resizeEvent(event);
  // The panels don't follow the width by themselves, as the content widget has no layout of its
  // own.
  LayoutPanels();
}

}  // namespace Mixplan
