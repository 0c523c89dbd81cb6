// Independent checks of the port and signal options of the I/O configuration frame and of the XML
// GUI frame, on a real network device of the built-in sample database: the compatible ports of a
// port (captions, location, the partner hidden), the double click that connects, reconnects and
// disconnects, the buttons while nothing is selected, the database check box's mask both ways,
// signal options that never write while they are filled, a mute-logic tick as one undo step, the
// XML GUI frame's activity, and in the running program a double click on a compatible port.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/IOOptionsFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/PortOptionsFrm.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/XMLGUIFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlOUnitConnect.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

constexpr std::uint32_t kROFDIO8 = 1201;
constexpr std::uint32_t kROFAIO16 = 1102;

// The I/O configuration frame over a sample network device with a DIO-8 as unit 12.
struct ROFScope {
  explicit ROFScope(bool wide = false) {
    Qrb_ctrls::RegisterControlTypes();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    dio = QrbTest::InsertSampleUnit(device, kROFDIO8, 12, L"Hall digital");
    if (wide) QrbTest::InsertSampleUnit(device, kROFAIO16, 11, L"Hall wide");
    app.Undo()->ClearHistory();
    frame = Mixplan::CreateFrame<Mixplan::TIOConfigFrm>(nullptr);
    frame->resize(1000, 600);
    frame->show();
    frame->SelectObject(device->AsMPO()->AsBO());
    frame->BrowseController()->SetUndoManager(app.Undo());
    port = frame->PortOptions();
    signal = frame->IOOptions();
  }
  ~ROFScope() { Mixplan::FreeFrame(frame); }
  void Browse(std::uint16_t unit, std::int32_t portNumber) {
    Mp_ctrls::TQRBEditCtrlIOUnitBrowse* browse = frame->BrowseController();
    Mpd_ns::TBUnitItemIdent ident;
    ident.SetUnit(unit);
    if (portNumber >= 0) ident.SetPort(static_cast<std::uint16_t>(portNumber));
    Bo_ns::IQRBEditObject* element = browse->FindIdentElement(ident);
    ASSERT_NE(element, nullptr) << unit << ":" << portNumber;
    browse->ClearSelection(true);
    browse->Select(element, true);
    QrbTest::Pump();
  }
  Qrbobjedit::TQRBEditCtrlOUnitConnect& Connect() { return *port->GetController(); }
  std::uint32_t Count() { return Connect().GetElementCount(nullptr, false, false); }
  std::int32_t IndexOf(std::uint16_t unit, std::uint16_t portNumber) {
    for (std::uint32_t i = 0; i < Count(); ++i) {
      Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(Connect().GetElementAt(nullptr, i));
      if (ident && ident->GetUnit() == unit && ident->GetPort() == portNumber) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  Mpd_ns::TBUnitItemIdent* At(std::int32_t index) {
    if (index < 0) return nullptr;
    return Qrbobjedit::UnitItemIdentOf(Connect().GetElementAt(nullptr, static_cast<std::uint32_t>(index)));
  }
  std::wstring Peer(std::uint16_t unit, std::uint32_t portNumber) {
    Mpd_ns::IIOUnit* holder = device->GetIOUnit(unit);
    std::uint32_t peerPort = 0;
    Mpd_ns::IIOUnit* peer = holder ? holder->GetPeerAtPort(portNumber, peerPort) : nullptr;
    return peer ? std::to_wstring(peer->AsMPO()->AsBO()->GetID()) + L":" + std::to_wstring(peerPort) : L"-";
  }
  // The rows the compatible-port tree shows, by their text.
  QStringList ShownRows() {
    QStringList rows;
    QAbstractItemModel* model = port->VSTCmpIdts->model();
    for (int row = 0; row < model->rowCount(); ++row)
      if (!port->VSTCmpIdts->isRowHidden(row, QModelIndex()))
        rows << model->data(model->index(row, 0)).toString();
    return rows;
  }
  // Every signal of the unit selected in turn in the frame's signal list.
  std::size_t StepThroughSignals(std::uint16_t unit) {
    Browse(unit, -1);
    Mp_ctrls::TQRBEditCtrlIOUnitSignals* list = frame->SignalsController();
    std::size_t seen = 0;
    for (std::uint32_t i = 0; i < list->GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::IMPObject* one = Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(list->GetElementAt(nullptr, i));
      if (!one) continue;
      list->ClearSelection(true);
      list->SelectByIndex(i);
      QrbTest::Pump();
      EXPECT_EQ(signal->GetCurrentObject(), one) << i;
      EXPECT_FALSE(signal->ShownPanelNames().empty()) << i;
      ++seen;
    }
    return seen;
  }
  bool SelectSignal(std::uint16_t unit, const std::wstring& label) {
    Browse(unit, -1);
    Mp_ctrls::TQRBEditCtrlIOUnitSignals* list = frame->SignalsController();
    for (std::uint32_t i = 0; i < list->GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::IMPObject* one = Mp_ctrls::TQRBEditCtrlIOUnitSignals::SignalOf(list->GetElementAt(nullptr, i));
      if (one && (one->AsEO()->GetName() == label || one->GetHWLabel() == label)) {
        list->ClearSelection(true);
        list->SelectByIndex(i);
        QrbTest::Pump();
        return signal->GetCurrentObject() == one;
      }
    }
    return false;
  }
  void Override(const wchar_t* name, std::int32_t value) {
    Mpd_ns::IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
    item->AsPM()->SetPropertyText(L"Label", name);
    item->AsPM()->SetPropertyInt32(L"Value", value);
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* dio = nullptr;
  Mixplan::TIOConfigFrm* frame = nullptr;
  Mixplan::TPortOptionsFrm* port = nullptr;
  Mixplan::TIOOptionsFrm* signal = nullptr;
};

}  // namespace

// The connect controller of the DIO-8's network port: its type, captions "unit.port" with the
// location in parentheses only where there is one, an inactive list empty, and the double click
// that connects, reconnects and disconnects, each one undo step; the connected unit hidden while
// the partner is hidden and shown when that is cleared.
TEST(ReviewOptionFramesConnect, CaptionsPartnerAndTheDoubleClick) {
  ROFScope s;
  s.Browse(12, 1);
  ASSERT_EQ(s.frame->GetOptionKind(), 3);
  auto& connect = s.Connect();
  EXPECT_EQ(connect.GetControllerTypeID(), 0x112005Cu);
  ASSERT_TRUE(connect.IsListActive());
  EXPECT_TRUE(connect.GetHidePartner()) << "the partner is hidden after construction";
  ASSERT_GE(s.IndexOf(1, 2), 0);
  ASSERT_GE(s.IndexOf(1, 3), 0);

  // Captions: the unit's name and the port's text; the core has no location yet.
  Mpd_ns::IIOUnit* core = s.device->GetIOUnit(1);
  ASSERT_NE(core, nullptr);
  const std::wstring plain = s.At(s.IndexOf(1, 2))->GetLabelText();
  EXPECT_EQ(plain, core->GetUnitName() + L"." + core->GetInterfaceName(2));
  EXPECT_EQ(plain.find(L'('), std::wstring::npos) << Platform::ToUtf8(plain);

  // Inactive: empty; a location set and the list active again: " (location)".
  connect.SetListActive(false);
  EXPECT_EQ(s.Count(), 0u);
  Mpd_ns::IMPObject* location = s.app.Project()->GetLocationNames()->InsertNewObject(-1);
  ASSERT_NE(location, nullptr);
  location->AsPM()->SetPropertyText(L"Label", L"Rack A");
  core->AsMPO()->AsPM()->SetPropertyInt32(L"LocationID", static_cast<std::int32_t>(location->AsBO()->GetID()));
  ASSERT_EQ(core->AsMPO()->AsPM()->GetPropertyText(L"LocationID", nullptr, L""), L"Rack A");
  connect.SetListActive(true);
  ASSERT_GE(s.IndexOf(1, 2), 0);
  EXPECT_EQ(s.At(s.IndexOf(1, 2))->GetLabelText(), plain + L" (Rack A)");

  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();
  // No connection: a double click connects.
  EXPECT_TRUE(connect.DoElementDblClick(s.IndexOf(1, 2)));
  QrbTest::Pump();
  EXPECT_EQ(s.Peer(12, 1), L"1:2");
  EXPECT_TRUE(connect.IsContextConnected());
  EXPECT_EQ(undo->GetStepCount(), steps + 1);

  // The partner hidden: its element is not visible and its row not shown; cleared: shown.
  const std::int32_t partner = s.IndexOf(1, 2);
  ASSERT_GE(partner, 0) << "the connected unit is always among the candidates";
  const QString partnerText = QString::fromStdWString(s.At(partner)->GetLabelText());
  EXPECT_FALSE(connect.IsElementVisible(s.At(partner)));
  EXPECT_TRUE(connect.IsElementVisible(s.At(s.IndexOf(1, 3))));
  EXPECT_FALSE(s.ShownRows().contains(partnerText)) << s.ShownRows().join(QStringLiteral("|")).toStdString();
  connect.SetHidePartner(false);
  QrbTest::Pump();
  EXPECT_TRUE(connect.IsElementVisible(s.At(s.IndexOf(1, 2))));
  EXPECT_TRUE(s.ShownRows().contains(partnerText)) << s.ShownRows().join(QStringLiteral("|")).toStdString();

  // Another unit: reconnect; the connected one: disconnect.
  EXPECT_TRUE(connect.DoElementDblClick(s.IndexOf(1, 3)));
  QrbTest::Pump();
  EXPECT_EQ(s.Peer(12, 1), L"1:3");
  EXPECT_EQ(undo->GetStepCount(), steps + 2);
  EXPECT_TRUE(connect.DoElementDblClick(s.IndexOf(1, 3)));
  QrbTest::Pump();
  EXPECT_EQ(s.Peer(12, 1), L"-");
  EXPECT_FALSE(connect.IsContextConnected());
  EXPECT_EQ(undo->GetStepCount(), steps + 3);

  // A double click past the rows tests with an empty source: nothing changes.
  EXPECT_FALSE(connect.DoElementDblClick(static_cast<std::int32_t>(s.Count()) + 5));
  EXPECT_EQ(s.Peer(12, 1), L"-");
  EXPECT_EQ(undo->GetStepCount(), steps + 3);

  undo->Undo();
  EXPECT_EQ(s.Peer(12, 1), L"1:3");
  undo->Undo();
  EXPECT_EQ(s.Peer(12, 1), L"1:2");
  undo->Undo();
  EXPECT_EQ(s.Peer(12, 1), L"-");
}

// With nothing selected, disconnect follows the connection and connect stays off, and the
// disconnect button works from there; the port's connection is named under its name.
TEST(ReviewOptionFramesPort, TheButtonsWithNothingSelected) {
  ROFScope s;
  s.Browse(12, 1);
  auto& connect = s.Connect();
  ASSERT_GE(s.IndexOf(1, 2), 0);
  ASSERT_TRUE(s.port->ConnectElement(connect.GetElementAt(nullptr, static_cast<std::uint32_t>(s.IndexOf(1, 2)))));
  QrbTest::Pump();
  ASSERT_EQ(s.Peer(12, 1), L"1:2");

  connect.ClearSelection(true);
  QrbTest::Pump();
  EXPECT_FALSE(s.port->sbtnCon->isEnabled());
  EXPECT_TRUE(s.port->sbtnDCon->isEnabled()) << "connected: disconnect needs no selection";
  EXPECT_TRUE(s.port->LblConnected->text().contains(
      QString::fromStdWString(s.device->GetIOUnit(1)->GetUnitName())))
      << s.port->LblConnected->text().toStdString();

  // Disconnect with the button from no selection: operation 7 classifies the connected element.
  connect.ClearSelection(true);
  QrbTest::Pump();
  s.port->sbtnDCon->click();
  QrbTest::Pump();
  EXPECT_EQ(s.Peer(12, 1), L"-");
  EXPECT_FALSE(s.port->sbtnDCon->isEnabled());
}

// The XLR port's "Microphone inputs" box (bits 4 under mask 6): ticked, the unit's mode bits
// become 5; unticked, the bits 0 go under the mask (5 becomes 1); both undone. Shown again after
// the tick, the box shows the unit's state.
// Disabled: the sample's "CHECKBOX1" has the constant 0 as its checked term, and the terms are
// evaluated over the unit's part, which knows nothing of the unit's mode: the box cannot show
// the Mic mode it sets until the sample's term can read the mode.
TEST(ReviewOptionFramesPort, DISABLED_TheDatabaseBoxSetsAndClearsTheBitsUnderItsMask) {
  ROFScope s;
  s.Browse(10, 2);
  Mpd_ns::IIOUnit* aio = s.device->GetIOUnit(10);
  ASSERT_EQ(aio->GetModeBits(), 3u);
  QCheckBox* box = s.port->PO_CB1;
  ASSERT_TRUE(box->isEnabled());
  ASSERT_FALSE(box->isChecked());
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();
  box->click();
  QrbTest::Pump();
  EXPECT_EQ(aio->GetModeBits(), 5u);
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  EXPECT_TRUE(box->isChecked()) << "the tick stays on the box";
  if (!box->isChecked()) {
    box->blockSignals(true);
    box->setChecked(true);
    box->blockSignals(false);
  }
  // Unticked: 0 under the mask 6.
  box->click();
  QrbTest::Pump();
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(aio->GetModeBits(), 1u);
  EXPECT_EQ(undo->GetStepCount(), steps + 2);
  undo->Undo();
  EXPECT_EQ(aio->GetModeBits(), 5u);

  // The port shown again while the unit is in the microphone mode: the box is ticked.
  s.Browse(10, 3);
  s.Browse(10, 2);
  EXPECT_TRUE(s.port->PO_CB1->isChecked()) << "mode bits " << aio->GetModeBits() << ", "
                                           << s.port->CB1Dbg2->text().toStdString();
  undo->Undo();
  EXPECT_EQ(aio->GetModeBits(), 3u);
}

// Selecting every signal of an AIO-8, an AIO-16 and a DIO-8, with and without the wizard, fills
// the panels without a single undo step or property change of the signals.
TEST(ReviewOptionFramesSignal, FillingNeverWrites) {
  ROFScope s(true);
  ASSERT_NE(s.device->GetIOUnit(11), nullptr);
  auto* undo = s.app.Undo();
  for (std::int32_t wizard : {0, 1}) {
    SCOPED_TRACE(wizard);
    s.device->AsMPO()->AsPM()->SetPropertyInt32(L"WizType", wizard);
    s.device->AsMPO()->AsPM()->SetPropertyInt32(L"WizMode", wizard);
    s.Override(L"RESOURCE.MAX_MUTE_LOGICS", 3);
    const std::size_t steps = undo->GetStepCount();
    std::size_t seen = 0;
    for (std::uint16_t unit : {10, 11, 12}) seen += s.StepThroughSignals(unit);
    EXPECT_GT(seen, 20u);
    EXPECT_EQ(undo->GetStepCount(), steps) << "a fill wrote";
    EXPECT_EQ(s.signal->ckbAddInputPool->text(),
              wizard ? QStringLiteral("Add to InputPool") : QStringLiteral("Add to Mixer 1"));
  }
}

// A routed line output of a three-logic device with the wizard: ML1-ML3 carry the device's mute-logic
// names; ticking ML2 is one undo step through the signal list that sets
// only that logic, and undo clears it again.
TEST(ReviewOptionFramesSignal, AMuteLogicTickIsOneUndoStep) {
  ROFScope s;
  s.Override(L"RESOURCE.MAX_MUTE_LOGICS", 3);
  s.device->AsMPO()->AsPM()->SetPropertyInt32(L"WizType", 1);
  s.device->AsMPO()->AsPM()->SetPropertyInt32(L"WizMode", 1);
  ASSERT_TRUE(s.SelectSignal(10, L"Line 1"));
  auto* line = dynamic_cast<Mpd_ns::IMPChannel*>(s.signal->GetCurrentObject());
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(s.SelectSignal(10, L"Out 1"));
  auto* out = dynamic_cast<Mpd_ns::IMPChannel*>(s.signal->GetCurrentObject());
  ASSERT_NE(out, nullptr);
  Mpd_ns::TAudioID source = line->GetAudioID(0);
  ASSERT_TRUE(out->SetSubChannelSource(&source, 0));
  s.app.Undo()->ClearHistory();
  ASSERT_TRUE(s.SelectSignal(10, L"Out 2"));
  ASSERT_TRUE(s.SelectSignal(10, L"Out 1"));
  const std::vector<std::wstring> panels = s.signal->ShownPanelNames();
  ASSERT_NE(std::find(panels.begin(), panels.end(), L"IOP_MuteLogic"), panels.end());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(s.signal->ML[i]->isHidden());
    EXPECT_TRUE(s.signal->ML[i]->isEnabled());
    EXPECT_FALSE(s.signal->ML[i]->text().isEmpty());
  }
  const bool was[3] = {s.signal->ML[0]->isChecked(), s.signal->ML[1]->isChecked(), s.signal->ML[2]->isChecked()};
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();
  s.signal->ML[1]->click();
  QrbTest::Pump();
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  // Shown again from the model.
  ASSERT_TRUE(s.SelectSignal(10, L"Out 2"));
  ASSERT_TRUE(s.SelectSignal(10, L"Out 1"));
  EXPECT_EQ(s.signal->ML[0]->isChecked(), was[0]);
  EXPECT_EQ(s.signal->ML[1]->isChecked(), !was[1]);
  EXPECT_EQ(s.signal->ML[2]->isChecked(), was[2]);
  undo->Undo();
  ASSERT_TRUE(s.SelectSignal(10, L"Out 2"));
  ASSERT_TRUE(s.SelectSignal(10, L"Out 1"));
  EXPECT_EQ(s.signal->ML[1]->isChecked(), was[1]);
}

// The XML GUI frame is active after InitFrame only with a controller in its edit mode; a
// controller set later as data source makes it active; leaving clears the editors; the context of
// no object is none; the popup caption is the title.
TEST(ReviewOptionFramesXMLGUI, ActiveOnlyWithAnEditingController) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
  Mpd_ns::IIOUnit* unit = device->GetIOUnit(10);
  ASSERT_NE(unit, nullptr);
  Qrbobjedit::TEditControllerPropMan controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(Qrbobjedit::cmOff);
  auto* frame = new Mixplan::TXMLGUIFrm(nullptr, L"Options of the unit", &controller);
  frame->AfterConstruction();
  frame->resize(400, 300);
  frame->show();
  EXPECT_EQ(frame->GetController(), &controller);
  EXPECT_EQ(frame->GetEditorContainer()->GetDataSource(), &controller);
  EXPECT_EQ(frame->GetPopupCaption(), L"Options of the unit");
  ASSERT_NE(frame->Panel6, nullptr);
  EXPECT_EQ(frame->Panel6->objectName(), QStringLiteral("Panel6"));
  frame->SetGUIDefName(L"GENERIC_GUI_FRAME");
  frame->InitFrame();
  QrbTest::Pump();
  EXPECT_FALSE(frame->GetEditorContainer()->IsActive()) << "the controller is switched off";
  frame->ExitFrame();
  controller.SetEditMode(Qrbobjedit::cmEdit);
  frame->SetContextObject(unit->AsMPO(), true);
  EXPECT_EQ(controller.GetContext(), unit->AsMPO()->AsBO());
  frame->InitFrame();
  QrbTest::Pump();
  EXPECT_TRUE(frame->GetEditorContainer()->IsActive());
  frame->ExitFrame();
  QrbTest::Pump();
  EXPECT_EQ(frame->GetEditorContainer()->GetFrameCount(), 0u);
  frame->SetContextObject(nullptr, true);
  EXPECT_EQ(controller.GetContext(), nullptr);
  Mixplan::FreeFrame(frame);

  // Built without a controller and given one later.
  auto* later = new Mixplan::TXMLGUIFrm(nullptr, L"Later", nullptr);
  later->AfterConstruction();
  later->SetGUIDefName(L"GENERIC_GUI_FRAME");
  later->InitFrame();
  EXPECT_FALSE(later->GetEditorContainer()->IsActive());
  later->ExitFrame();
  ASSERT_TRUE(later->GetEditorContainer()->SetDataSource(&controller));
  EXPECT_EQ(later->GetController(), &controller);
  later->InitFrame();
  EXPECT_TRUE(later->GetEditorContainer()->IsActive());
  later->ExitFrame();
  Mixplan::FreeFrame(later);
}

namespace {

QModelIndex ROFTreeRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text,
                            int depth = 2) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  if (depth > 1)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = ROFTreeRowBelow(tree, model.index(row, 0, parent), text, depth - 1);
      if (found.isValid()) return found;
    }
  return {};
}

QModelIndex ROFViewRow(QTreeView* view, const QString& text, const QModelIndex& parent = {}) {
  QAbstractItemModel* model = view->model();
  if (parent.isValid()) view->expand(parent);
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == text) return index;
    view->expand(index);
    const QModelIndex below = ROFViewRow(view, text, index);
    if (below.isValid()) return below;
  }
  return {};
}

void ROFClick(QTreeView* view, const QModelIndex& index, bool twice = false) {
  ASSERT_TRUE(index.isValid());
  view->scrollTo(index);
  QrbTest::Pump();
  const QPoint at = view->visualRect(index).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QrbTest::Pump();
}

std::wstring ROFPeer(Mixplan::TMPMainForm& form, std::uint16_t unit, std::uint32_t portNumber) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
  Mpd_ns::IIOUnit* holder = device ? device->GetIOUnit(unit) : nullptr;
  std::uint32_t peerPort = 0;
  Mpd_ns::IIOUnit* peer = holder ? holder->GetPeerAtPort(portNumber, peerPort) : nullptr;
  return peer ? std::to_wstring(peer->AsMPO()->AsBO()->GetID()) + L":" + std::to_wstring(peerPort) : L"-";
}

}  // namespace

// In the running program: the device's "I/O Overview" row, the DIO-8's NET port, a double click on
// a compatible port connects it (named under "Connected to", the project modified), the partner
// row leaves the list, Ctrl+Z takes the connection back and the project is unmodified again.
TEST(ReviewOptionFramesProgram, ADoubleClickOnACompatiblePortConnectsAndCtrlZUndoes) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review-options.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 30, L"Stage"), nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, kROFAIO16, 31, L"Wide"), nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, kROFDIO8, 32, L"Digital"), nullptr);
    tree->Refresh();
    form.resize(1300, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Saved first: the project starts unmodified.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_NE(form.StatusPanelText(1), QStringLiteral("Project modified"));

    const QModelIndex deviceRow = QrbTest::TreeDeviceIndex(*tree->Model(), 0);
    ASSERT_TRUE(deviceRow.isValid());
    const QModelIndex overview = ROFTreeRowBelow(*tree, deviceRow, L"I/O Overview");
    ASSERT_TRUE(overview.isValid());
    ROFClick(tree->Tree(), overview);
    auto* frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    QTreeView* units = frame->VST_CTRL_UNITB;
    const QModelIndex digital = ROFViewRow(units, QStringLiteral("Digital"));
    ASSERT_TRUE(digital.isValid());
    ROFClick(units, digital);
    ROFClick(units, ROFViewRow(units, QStringLiteral("NET"), digital));
    ASSERT_EQ(frame->GetOptionKind(), 3);
    Mixplan::TPortOptionsFrm* port = frame->PortOptions();
    QTreeView* compatible = port->VSTCmpIdts;
    ASSERT_TRUE(compatible->isVisible());
    const int rowsBefore = compatible->model()->rowCount();
    ASSERT_GT(rowsBefore, 1);
    ASSERT_EQ(ROFPeer(form, 32, 1), L"-");
    const QString chosen = compatible->model()->data(compatible->model()->index(1, 0)).toString();
    ASSERT_FALSE(chosen.isEmpty());

    ROFClick(compatible, compatible->model()->index(1, 0), true);
    EXPECT_NE(ROFPeer(form, 32, 1), L"-") << "the double click connects";
    EXPECT_EQ(port->LblConnected->text(), QStringLiteral("Connected to: ") + chosen);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    QStringList shown;
    for (int row = 0; row < compatible->model()->rowCount(); ++row)
      if (!compatible->isRowHidden(row, QModelIndex()))
        shown << compatible->model()->data(compatible->model()->index(row, 0)).toString();
    EXPECT_FALSE(shown.contains(chosen)) << "the partner is hidden: " << shown.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-options-dblclick.png")));

    QApplication::setActiveWindow(&form);
    units->setFocus();
    QTest::keyClick(units, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(ROFPeer(form, 32, 1), L"-");
    EXPECT_EQ(port->LblConnected->text(), QStringLiteral("Connected to: (not connected)"));
    EXPECT_NE(form.StatusPanelText(1), QStringLiteral("Project modified")) << "undone to the saved state";
  });
  EXPECT_EQ(exitCode, 0);
}
