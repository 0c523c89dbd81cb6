// The connect controller on a real network device of the built-in sample database: the
// compatible ports of a unit's network port, the connected one among them (hidden while the
// partner is hidden), the list empty while inactive, and the double click that connects,
// reconnects and disconnects, each one undo step that undo takes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlOUnitConnect.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

constexpr std::uint32_t kConnDIO8 = 1201;
constexpr std::uint16_t kConnNetPort = 1;

struct ConnScope {
  ConnScope() {
    Qrb_ctrls::RegisterControlTypes();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    dio = QrbTest::InsertSampleUnit(device, kConnDIO8, 12, L"Hall digital");
    app.Undo()->ClearHistory();
    connect.Initialize();
    connect.SetEditMode(cmEdit);
    connect.SetUndoManager(app.Undo());
  }
  // The controller on the unit's port.
  void Show(Mpd_ns::IIOUnit* unit, std::uint16_t port) {
    connect.SetContext(unit->AsMPO()->AsBO(), true, nullptr);
    connect.SetPort(port, false);
    connect.UpdateContextRemoteIdent();
    connect.UpdateObjectsList();
  }
  // The listed candidates as "unit:port" words, the visible ones only unless all.
  std::vector<std::wstring> Rows(bool all = false) {
    std::vector<std::wstring> rows;
    for (std::uint32_t i = 0; i < connect.GetElementCount(nullptr, false, false); ++i) {
      Bo_ns::IQRBEditObject* element = connect.GetElementAt(nullptr, i);
      Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element);
      if (!ident || (!all && !connect.IsElementVisible(element))) continue;
      rows.push_back(std::to_wstring(ident->GetUnit()) + L":" + std::to_wstring(ident->GetPort()));
    }
    return rows;
  }
  std::int32_t IndexOf(std::uint16_t unit, std::uint16_t port) {
    for (std::uint32_t i = 0; i < connect.GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(connect.GetElementAt(nullptr, i));
      if (ident && ident->GetUnit() == unit && ident->GetPort() == port) return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  std::wstring Peer(Mpd_ns::IIOUnit* unit, std::uint32_t port) {
    std::uint32_t peerPort = 0;
    Mpd_ns::IIOUnit* peer = unit->GetPeerAtPort(port, peerPort);
    return peer ? std::to_wstring(peer->AsMPO()->AsBO()->GetID()) + L":" + std::to_wstring(peerPort) : L"-";
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* dio = nullptr;
  TQRBEditCtrlOUnitConnect connect{nullptr, nullptr};
};

}  // namespace

TEST(CtrlOUnitConnect, TypeFlagsAndFactory) {
  ConnScope s;
  EXPECT_EQ(s.connect.GetControllerTypeID(), kCtrlTypeOUnitConnect);
  EXPECT_FALSE(s.connect.IsListActive());
  EXPECT_TRUE(s.connect.GetHidePartner());
  // Frames make it: the factory's table has no such kind.
  TMPCtrlFactory factory;
  EXPECT_FALSE(IsControllerClassRegistered(kCtrlTypeOUnitConnect));
  EXPECT_EQ(TQRBEditCtrlOUnitBase::GetActionOperation(110), Unitslink_ns::uet_ConnectUnit);
  EXPECT_EQ(TQRBEditCtrlOUnitBase::GetActionOperation(107), Unitslink_ns::uet_ReConnectUnit);
  EXPECT_EQ(TQRBEditCtrlOUnitBase::GetActionOperation(108), Unitslink_ns::uet_DisconnectUnit);
  EXPECT_EQ(TQRBEditCtrlOUnitBase::GetActionOperation(105), 0);
}

// Inactive the list is empty; active it holds the free network ports of the device, each
// "unit.port" and no location for a unit placed nowhere; a unit placed at a location names it.
TEST(CtrlOUnitConnect, TheCompatiblePortsOfANetworkPort) {
  ConnScope s;
  s.Show(s.dio, kConnNetPort);
  EXPECT_FALSE(s.connect.IsConnected());
  EXPECT_TRUE(s.Rows(true).empty()) << "inactive";
  s.connect.SetListActive(true);
  const std::vector<std::wstring> rows = s.Rows();
  EXPECT_EQ(rows, (std::vector<std::wstring>{L"1:1", L"1:2", L"1:3", L"1:4", L"1:5", L"1:6", L"1:7", L"1:8", L"10:1"}));
  const std::int32_t stage = s.IndexOf(10, 1);
  ASSERT_GE(stage, 0);
  EXPECT_EQ(s.connect.GetElementText(s.connect.GetElementAt(nullptr, static_cast<std::uint32_t>(stage)), 0),
            s.device->GetIOUnit(10)->AsMPO()->AsEO()->GetName() + L".NET");
  s.connect.SetListActive(false);
  EXPECT_TRUE(s.Rows(true).empty());
}

// With no connection a double click connects; the connected unit is then listed but hidden while
// the partner is hidden; another one reconnects; the connected one disconnects. Each is one undo
// step, and undo takes them back in turn.
TEST(CtrlOUnitConnect, TheDoubleClickConnectsReconnectsAndDisconnects) {
  ConnScope s;
  s.Show(s.dio, kConnNetPort);
  s.connect.SetListActive(true);
  auto* undo = s.app.Undo();
  const std::size_t steps = undo->GetStepCount();

  ASSERT_TRUE(s.connect.DoElementDblClick(s.IndexOf(1, 2)));
  EXPECT_EQ(s.Peer(s.dio, kConnNetPort), L"1:2");
  EXPECT_TRUE(s.connect.IsConnected());
  EXPECT_EQ(undo->GetStepCount(), steps + 1);
  EXPECT_GE(s.IndexOf(1, 2), 0) << "the connected port is a candidate";
  EXPECT_EQ(s.connect.ConnectedIndex(), s.IndexOf(1, 2));
  const std::vector<std::wstring> hidden = s.Rows();
  EXPECT_EQ(std::count(hidden.begin(), hidden.end(), L"1:2"), 0) << "hidden while the partner is hidden";
  s.connect.SetHidePartner(false);
  const std::vector<std::wstring> shown = s.Rows();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), L"1:2"), 1);

  ASSERT_TRUE(s.connect.DoElementDblClick(s.IndexOf(1, 3)));
  EXPECT_EQ(s.Peer(s.dio, kConnNetPort), L"1:3");
  EXPECT_EQ(undo->GetStepCount(), steps + 2);

  ASSERT_TRUE(s.connect.DoElementDblClick(s.connect.ConnectedIndex()));
  EXPECT_EQ(s.Peer(s.dio, kConnNetPort), L"-");
  EXPECT_FALSE(s.connect.IsConnected());
  EXPECT_EQ(undo->GetStepCount(), steps + 3);

  // An empty row tests with an empty source: refused, nothing changes.
  EXPECT_FALSE(s.connect.DoElementDblClick(-1));
  EXPECT_EQ(undo->GetStepCount(), steps + 3);

  undo->Undo();
  EXPECT_EQ(s.Peer(s.dio, kConnNetPort), L"1:3");
  undo->Undo();
  EXPECT_EQ(s.Peer(s.dio, kConnNetPort), L"1:2");
  undo->Undo();
  EXPECT_EQ(s.Peer(s.dio, kConnNetPort), L"-");
  EXPECT_EQ(s.connect.GetGUILockLevel(), 0);
}
