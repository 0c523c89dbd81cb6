// The port options of the I/O configuration frame on a real network device of the built-in sample
// database, following the frame's browser: the panels of a port ("PortOptions", else the
// database's "DefaultPortOptions", the connect panel for "UPO_CONNECT"), the buttons' rule, the
// connect, reconnect and disconnect buttons each one undo step, a refused check changing nothing,
// the database check box switching the unit's mode, and the name taken through the browser.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/PortOptionsFrm.h"
#include "MixplanTestSupport.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlOUnitConnect.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TPortOptionsFrm;

constexpr std::uint32_t kPOFDIO8 = 1201;

// A unit's port as the browser lists it, found and selected.
struct POFScope {
  POFScope() {
    Qrb_ctrls::RegisterControlTypes();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    dio = QrbTest::InsertSampleUnit(device, kPOFDIO8, 12, L"Hall digital");
    app.Undo()->ClearHistory();
    frame = Mixplan::CreateFrame<Mixplan::TIOConfigFrm>(nullptr);
    frame->resize(1000, 600);
    frame->show();
    frame->SelectObject(device->AsMPO()->AsBO());
    frame->BrowseController()->SetUndoManager(app.Undo());
    options = frame->PortOptions();
  }
  ~POFScope() { Mixplan::FreeFrame(frame); }
  void SelectPort(std::uint16_t unit, std::uint16_t port) {
    Mp_ctrls::TQRBEditCtrlIOUnitBrowse* browse = frame->BrowseController();
    Mpd_ns::TBUnitItemIdent ident;
    ident.SetUnit(unit);
    ident.SetPort(port);
    Bo_ns::IQRBEditObject* element = browse->FindIdentElement(ident);
    ASSERT_NE(element, nullptr) << unit << ":" << port;
    browse->ClearSelection(true);
    browse->Select(element, true);
    QrbTest::Pump();
    ASSERT_EQ(frame->GetOptionKind(), 3);
  }
  Qrbobjedit::TQRBEditCtrlOUnitConnect& Connect() { return *options->GetController(); }
  std::int32_t IndexOf(std::uint16_t unit, std::uint16_t port) {
    for (std::uint32_t i = 0; i < Connect().GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(Connect().GetElementAt(nullptr, i));
      if (ident && ident->GetUnit() == unit && ident->GetPort() == port) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  void SelectCandidate(std::int32_t index) {
    Connect().ClearSelection(true);
    if (index >= 0) Connect().SelectByIndex(static_cast<std::uint32_t>(index));
    QrbTest::Pump();
  }
  std::wstring Peer(Mpd_ns::IIOUnit* unit, std::uint32_t port) {
    std::uint32_t peerPort = 0;
    Mpd_ns::IIOUnit* peer = unit->GetPeerAtPort(port, peerPort);
    return peer ? std::to_wstring(peer->AsMPO()->AsBO()->GetID()) + L":" + std::to_wstring(peerPort) : L"-";
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* dio = nullptr;
  Mixplan::TIOConfigFrm* frame = nullptr;
  TPortOptionsFrm* options = nullptr;
};

}  // namespace

// The panels: a network port's "PortOptions" with the connect panel; an XLR port's with its
// check box; a port whose interface lists none the database's default.
TEST(PortOptionsFrm, ThePanelsOfAPort) {
  POFScope s;
  struct Case {
    std::uint16_t unit;
    std::uint16_t port;
    std::vector<std::wstring> panels;
    QString name;
  };
  const std::vector<Case> cases{
      {12, 1, {L"UPO_Name", L"UPO_EditConnect"}, QStringLiteral("NET")},
      {10, 2, {L"UPO_Name", L"UPO_CheckBox1"}, QStringLiteral("XLR 1")},
      {10, 3, {L"UPO_Name"}, QStringLiteral("XLR 2")},
      {12, 2, {L"UPO_Name"}, QStringLiteral("AES 1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.unit) + ":" + std::to_string(c.port));
    s.SelectPort(c.unit, c.port);
    EXPECT_TRUE(s.options->isVisible());
    EXPECT_EQ(s.options->ShownPanelNames(), c.panels);
    EXPECT_EQ(s.options->EditName->text(), c.name);
  }
  // The XLR port's box: its caption, enabled, ticked by the unit's mode (Line: not ticked).
  s.SelectPort(10, 2);
  EXPECT_EQ(s.options->PO_CB1->text(), QStringLiteral("Microphone inputs"));
  EXPECT_TRUE(s.options->PO_CB1->isEnabled());
  EXPECT_FALSE(s.options->PO_CB1->isChecked());
  for (QLabel* label : {s.options->CB1Dbg1, s.options->CB1Dbg2}) EXPECT_TRUE(label->isHidden());
}

// The DIO-8's network port: the compatible ports listed, the buttons by the rule, connect, connect
// to another and disconnect each one undo step that undo takes back.
TEST(PortOptionsFrm, ConnectReconnectAndDisconnectByTheButtons) {
  POFScope s;
  s.SelectPort(12, 1);
  ASSERT_TRUE(s.Connect().IsListActive());
  ASSERT_GE(s.IndexOf(1, 2), 0) << "the core's free network ports are listed";
  s.SelectCandidate(-1);
  EXPECT_FALSE(s.options->sbtnCon->isEnabled());
  EXPECT_FALSE(s.options->sbtnDCon->isEnabled()) << "nothing selected, nothing connected";
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();

  s.SelectCandidate(s.IndexOf(1, 2));
  EXPECT_TRUE(s.options->sbtnCon->isEnabled());
  EXPECT_FALSE(s.options->sbtnDCon->isEnabled());
  s.options->sbtnCon->click();
  QrbTest::Pump();
  EXPECT_EQ(s.Peer(s.dio, 1), L"1:2");
  EXPECT_EQ(undo->GetStepCount(), steps + 1);

  // The connected port selected (shown with the partner): connect off, disconnect on.
  s.Connect().SetHidePartner(false);
  s.SelectCandidate(s.IndexOf(1, 2));
  EXPECT_FALSE(s.options->sbtnCon->isEnabled());
  EXPECT_TRUE(s.options->sbtnDCon->isEnabled());
  // Another port: connect to another.
  s.SelectCandidate(s.IndexOf(1, 3));
  EXPECT_TRUE(s.options->sbtnCon->isEnabled());
  EXPECT_TRUE(s.options->sbtnDCon->isEnabled());
  s.options->sbtnCon->click();
  QrbTest::Pump();
  EXPECT_EQ(s.Peer(s.dio, 1), L"1:3");
  EXPECT_EQ(undo->GetStepCount(), steps + 2);

  s.options->sbtnDConClick();
  QrbTest::Pump();
  EXPECT_EQ(s.Peer(s.dio, 1), L"-");
  EXPECT_EQ(undo->GetStepCount(), steps + 3);

  undo->Undo();
  EXPECT_EQ(s.Peer(s.dio, 1), L"1:3");
  undo->Undo();
  EXPECT_EQ(s.Peer(s.dio, 1), L"1:2");
  undo->Undo();
  EXPECT_EQ(s.Peer(s.dio, 1), L"-");
}

// The classification of an element, and a check that is refused (an element that names no unit
// of the device) changing nothing.
TEST(PortOptionsFrm, ARefusedCheckChangesNothing) {
  POFScope s;
  s.SelectPort(12, 1);
  std::int32_t operation = 0;
  std::uint32_t action = 0;
  s.options->ClassifyElement(s.Connect().GetElementAt(nullptr, static_cast<std::uint32_t>(s.IndexOf(1, 2))), operation,
                             action);
  EXPECT_EQ(operation, 5);
  EXPECT_EQ(action, 110u);
  s.options->ClassifyElement(nullptr, operation, action);
  EXPECT_EQ(operation, 7);
  EXPECT_EQ(action, 108u);
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();
  Mpd_ns::TBUnitItemIdent stranger(static_cast<std::uint32_t>(99u << 16 | 1u), 0, 1, nullptr);
  EXPECT_FALSE(s.options->ConnectElement(&stranger));
  EXPECT_FALSE(s.options->ConnectElement(nullptr)) << "nothing connected to disconnect";
  EXPECT_EQ(s.Peer(s.dio, 1), L"-");
  EXPECT_EQ(undo->GetStepCount(), steps);
}

// The XLR port's check box, "Microphone inputs" (terms over the part: enabled 1, checked 0, the
// bits 4 under the mask 6): its tick turns the Line mode (function blocks 3) into the Mic mode (5),
// one undo step that undo takes back; a box whose list has four terms or fewer is not filled.
TEST(PortOptionsFrm, TheDatabaseCheckBoxSetsTheUnitMode) {
  POFScope s;
  s.SelectPort(10, 2);
  ASSERT_EQ(s.device->GetIOUnit(10)->GetModeBits(), 3u);
  EXPECT_TRUE(s.options->PO_CB1->isEnabled());
  EXPECT_FALSE(s.options->PO_CB1->isChecked());
  EXPECT_EQ(s.options->CB1Dbg1->text(), QStringLiteral("Enabled = {1} = 1"));
  EXPECT_EQ(s.options->CB1Dbg2->text(), QStringLiteral("Checked = {0} = 0"));
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();
  s.options->PO_CB1->click();
  QrbTest::Pump();
  EXPECT_EQ(s.device->GetIOUnit(10)->GetModeBits(), 5u);
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  undo->Undo();
  EXPECT_EQ(s.device->GetIOUnit(10)->GetModeBits(), 3u);
}

// The port's name is taken when the edit is left, through the browser, one undo step.
TEST(PortOptionsFrm, ThePortNameIsTakenThroughTheBrowser) {
  POFScope s;
  s.SelectPort(12, 2);
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();
  s.options->EditName->setText(QStringLiteral("Studio AES"));
  s.options->EditNameExit();
  EXPECT_EQ(s.dio->GetInterfaceName(2), L"Studio AES");
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  undo->Undo();
  EXPECT_EQ(s.device->GetIOUnit(12)->GetInterfaceName(2), L"AES 1");
}

// A double click connects, and on another row reconnects: the selection stays on the port now
// connected wherever the rows stand after the list is read again; with the partner hidden no
// row is selected, not its neighbour.
TEST(PortOptionsFrm, ADoubleClickReconnectKeepsTheSelectionOnTheConnectedPort) {
  POFScope s;
  s.SelectPort(12, 1);
  s.Connect().SetHidePartner(false);
  ASSERT_GE(s.IndexOf(1, 2), 0);
  ASSERT_GE(s.IndexOf(1, 3), 0);
  s.SelectCandidate(s.IndexOf(1, 2));
  ASSERT_TRUE(s.Connect().DoElementDblClick(s.IndexOf(1, 2)));
  QrbTest::Pump();
  ASSERT_EQ(s.Peer(s.dio, 1), L"1:2");
  ASSERT_EQ(s.Connect().GetSelectedCount(), 1u);
  EXPECT_EQ(s.Connect().GetFirstSelected(), s.Connect().GetElementAt(nullptr, static_cast<std::uint32_t>(s.IndexOf(1, 2))));

  // Reconnected to 1:3 by a double click on its row.
  s.SelectCandidate(s.IndexOf(1, 3));
  ASSERT_TRUE(s.Connect().DoElementDblClick(s.IndexOf(1, 3)));
  QrbTest::Pump();
  ASSERT_EQ(s.Peer(s.dio, 1), L"1:3");
  ASSERT_EQ(s.Connect().GetSelectedCount(), 1u);
  EXPECT_EQ(s.Connect().GetFirstSelected(), s.Connect().GetElementAt(nullptr, static_cast<std::uint32_t>(s.IndexOf(1, 3))));

  // The partner hidden: a reconnect leaves no row selected.
  s.Connect().SetHidePartner(true);
  QrbTest::Pump();
  s.SelectCandidate(s.IndexOf(1, 2));
  ASSERT_TRUE(s.Connect().DoElementDblClick(s.IndexOf(1, 2)));
  QrbTest::Pump();
  ASSERT_EQ(s.Peer(s.dio, 1), L"1:2");
  EXPECT_EQ(s.Connect().GetSelectedCount(), 0u);
}
