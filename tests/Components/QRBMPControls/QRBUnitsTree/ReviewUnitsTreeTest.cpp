// The units tree, checked against the sample device's own model: the kind, ident, device and
// object every level of every display kind carries, the "Connected to" column of every port as
// the model reports its peer, the columns after a user resized them, the first visible unit of
// a type filter, and drags whose targets change under the pointer, foreign drags that follow
// one another, a free port's drag, and a rewiring by Qt's own drag events undone afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "Components/QRBMPControls/QRBUnitsTree/QRBUnitsListTree.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/IOConfig.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/SampleNetDevice.h"

namespace Unitslink_ns {
namespace {

using Mpd_ns::IIOUnit;
using Mpd_ns::TBUnitItemIdent;
using Mpd_ns::TUnitItemIdent;
using VTControls::PVirtualNode;

// Kind 6 is given this bit alone. kRUTAll adds it to the audio, logic, input and output flags, so
// that one filter asks for the units and their ports together.
constexpr std::uint32_t kRUTPorts = 0x400;
constexpr std::uint32_t kRUTAll = Mpd_ns::IOCFG_AUDIO | Mpd_ns::IOCFG_LOGIC |
                                  Mpd_ns::IOCFG_INPUTS | Mpd_ns::IOCFG_OUTPUTS | kRUTPorts;

// One node of the whole tree, every node opened: its depth and its data.
struct RUTNode {
  int depth;
  PVirtualNode node;
  // Both data pointers point into the tree and are not copies. A refill replaces the nodes, so a
  // test walks again after SetDisplayKind or Refresh and copies beforehand what it still wants to
  // compare.
  TUnitTreeNodeData* data;
  // Null for a node at depth 0, so the tests read it only inside their checks for depth 1 or 2.
  TUnitTreeNodeData* parent;
};

// Flattens the tree in the order GetFirst and GetNext give, so the position in the vector is the
// position in the listing. With visibleOnly false the hidden nodes count too; a test passes that
// when an empty result has to mean that the tree holds no node, not merely that none is shown.
std::vector<RUTNode> RUTWalk(TQRBUnitsTree& frame, bool visibleOnly = true) {
  std::vector<RUTNode> nodes;
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    if (visibleOnly && !tree->IsEffectivelyVisible(node)) continue;
    int depth = 0;
    // The climb stops at the tree's root node without counting it. A top-level node therefore has
    // depth 0, and for kind 2 the device is 0, its unit 1 and the unit's port 2.
    for (PVirtualNode up = node->Parent; up && up != tree->RootNode(); up = up->Parent) ++depth;
    TUnitTreeNodeData* parent =
        node->Parent && node->Parent != tree->RootNode() ? TQRBUnitsTree::NodeData(node->Parent)
                                                         : nullptr;
    nodes.push_back({depth, node, TQRBUnitsTree::NodeData(node), parent});
  }
  return nodes;
}

// A failed unit lookup can be passed straight in: it gives an empty name, so the comparison with
// the node's text fails as an expectation instead of the call going through a null pointer.
std::wstring RUTPortName(IIOUnit* unit, std::uint32_t port) {
  return unit ? unit->GetInterfaceName(port) : std::wstring();
}

// The sample device "Hall" (core 1, I/O unit 10, frame 20, faders 21 and 22, centre 23) with
// fader A in slot 1 of the frame; the tree over it, the controller on the project's undo.
struct ReviewUnitsTreeBase : ::testing::Test {
  // The order matters: Bind has to look up the units before ConnectPart uses them, and Number()
  // reads the device that Bind stored. FSelIdent starts at unit 20 with port 0, the frame as a
  // whole; tests for other units or for a single port overwrite it before they set the kind.
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    Bind();
    ASSERT_TRUE(frame->ConnectPart(1, faderA, 1, false));
    undo = scope.Project()->GetUndoManager();
    // Mounting fader A belongs to the starting state. With the history emptied afterwards, a test
    // can take a null last step as proof that its drag changed nothing.
    undo->ClearHistory();
    controller.OnGetUndoManager = [this](void*) -> Bo_ns::IUndoManager* { return undo; };
    // Counts how often the controller begins an edit test or an edit. The drag tests read it to
    // tell a new question to the controller from an answer the tree already held.
    controller.OnEditBegin = [this](void*) { ++asked; };
    tree.resize(360, 320);
    tree.FDeviceSource = scope.Project();
    tree.FSelIdent = TBUnitItemIdent(20, 0, 1, nullptr, Number());
  }
  // The device and units as the project holds them now (an undo reads them again).
  void Bind() {
    // The fixture adds Hall before any other device, and the tests that call Bind again after an
    // undo add none, so index 0 is Hall in each of these calls.
    device = dynamic_cast<Mpd_ns::TNetDevice*>(scope.Project()->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    faderA = device->GetIOUnit(21);
    faderB = device->GetIOUnit(22);
    ASSERT_NE(frame, nullptr);
    // The controller and the tree each keep a device pointer of their own. Both are set here
    // together with the fixture's pointers, because after an undo the old ones no longer stand for
    // the project's objects.
    controller.SetDevice(device);
    tree.FRoot.Device = device;
  }
  // An ident has eight bits for the device, so only the low byte of the object's ID goes in: an ID
  // of 0x102 would give 2. Expected idents have to be built with the same cut.
  std::uint8_t Number() const {
    return static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID() & 0xFF);
  }
  // The peer's own port number is dropped here; null means that the port is free.
  IIOUnit* Peer(IIOUnit* unit, std::uint32_t port) {
    std::uint32_t p = 0;
    return unit->GetPeerAtPort(port, p);
  }
  // Gives an empty string when the history holds no step, so a test can compare the name without
  // checking for null first.
  std::wstring LastStep() {
    auto* step = static_cast<Bo_ns::TUndoStep*>(undo->GetLastStep());
    return step ? step->name : std::wstring();
  }
  // Counts the top-level children, hidden ones included, and checks no bounds. In kind 6 of the
  // frame the slots come first, so slot n is row n - 1. Fetch the node again after a refill, since
  // the old pointer belongs to the previous listing.
  PVirtualNode Row(int row) {
    return tree.Tree()->RootNode()->Children[static_cast<std::size_t>(row)].get();
  }
  // The centre of the row in viewport coordinates, which is what both the tree's drag handlers and
  // Qt's drag events are given. The row needs a laid-out tree, hence the drag fixture shows the
  // widget first.
  QPoint At(int row) { return tree.Tree()->visualRect(tree.Tree()->IndexOf(Row(row))).center(); }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  IIOUnit* frame = nullptr;
  IIOUnit* faderA = nullptr;
  IIOUnit* faderB = nullptr;
  Bo_ns::TUndoManager* undo = nullptr;
  int asked = 0;
  TQRBUnitEditController controller{L"ReviewUnits"};
  // Members are destroyed in reverse order. Being last, the tree goes first, while the controller
  // and the project it holds raw pointers to still exist; the scope, declared first, goes last.
  TQRBUnitsTree tree;
};

using ReviewUnitsTreeLevels = ReviewUnitsTreeBase;

// Walks the listing once, checks each level by its depth and collects the unit IDs on the way. The
// expected IDs then come from the device's I/O configuration, so the test holds the tree to the
// model and not to a fixed table.
TEST_F(ReviewUnitsTreeLevels, KindTwoListsTheFilteredUnitsWithTheirPortsAndNoSignals) {
  tree.SetDisplayKind(2, kRUTAll, true);
  const std::vector<RUTNode> nodes = RUTWalk(tree);
  ASSERT_FALSE(nodes.empty());
  EXPECT_EQ(nodes[0].depth, 0);
  EXPECT_EQ(nodes[0].data->Text, L"All Units");
  EXPECT_EQ(nodes[0].data->Kind, utnk_Device);
  EXPECT_EQ(nodes[0].data->Device, static_cast<Mpd_ns::IBaseDevice*>(device));
  EXPECT_EQ(nodes[0].data->Ident.GetDevice(), Number());
  std::vector<std::uint32_t> units;
  std::set<TUnitTreeNodeData*> distinct;
  int ports = 0;
  for (const RUTNode& n : nodes) {
    ASSERT_NE(n.data, nullptr);
    // The set refuses a pointer it already has, so a node data object used for two nodes shows up
    // here.
    EXPECT_TRUE(distinct.insert(n.data).second) << "two nodes share one node data";
    SCOPED_TRACE(Platform::ToUtf8(n.data->Text));
    // Only display kind 3 lists the signals of a port.
    EXPECT_LE(n.depth, 2);
    if (n.depth == 1) {
      EXPECT_EQ(n.data->Kind, utnk_Unit);
      EXPECT_EQ(n.data->Device, static_cast<Mpd_ns::IBaseDevice*>(device));
      ASSERT_NE(n.data->Object, nullptr);
      const std::uint32_t id = n.data->Object->AsBO()->GetID();
      EXPECT_EQ(n.data->Ident.GetUnit(), id);
      EXPECT_EQ(n.data->Ident.GetDevice(), Number());
      EXPECT_FALSE(n.data->Text.empty());
      units.push_back(id);
    }
    if (n.depth == 2) {
      ++ports;
      EXPECT_EQ(n.data->Kind, utnk_Port);
      EXPECT_EQ(n.data->Ident.GetUnit(), n.parent->Ident.GetUnit());
      // Port 0 is what an ident carries when it means the whole unit, as in the fixture's
      // FSelIdent, so a port node must never have it.
      EXPECT_NE(n.data->Ident.GetPort(), 0);
      // A port below a unit carries the object of that unit. In kind 6 the same field holds the
      // unit connected to the port instead, or null.
      EXPECT_EQ(n.data->Object, n.parent->Object);
      auto* unit = device->GetIOUnit(n.data->Ident.GetUnit());
      EXPECT_EQ(n.data->Text, RUTPortName(unit, n.data->Ident.GetPort()));
    }
  }
  // The port checks above run only at depth 2; without this line a listing that lost all its ports
  // would pass them.
  EXPECT_GT(ports, 0);
  // The units are those the device's I/O configuration lists for the filter, in its order.
  Bo_ns::TObjectsList listed;
  device->GetIOConfig()->ListUnits(kRUTAll, listed, 0);
  std::vector<std::uint32_t> expected;
  for (std::uint32_t i = 0; i < listed.Count(); ++i) {
    auto* object = listed.GetItemConst(i).GetObject<Mpd_ns::IMPObject>();
    ASSERT_NE(object, nullptr);
    expected.push_back(object->AsBO()->GetID());
  }
  // Two empty lists would compare equal, so the model's list has to hold something before the
  // comparison says anything.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(units, expected);
  for (const RUTNode& n : nodes) {
    if (n.depth == 1 && n.data->Ident.GetUnit() == 10) {
      EXPECT_EQ(n.data->Text, L"Hall stage");
    }
  }
  // Other filters: the same agreement with the I/O configuration.
  for (std::uint32_t filter : {Mpd_ns::IOCFG_AUDIO | Mpd_ns::IOCFG_INPUTS | kRUTPorts,
                               Mpd_ns::IOCFG_LOGIC | Mpd_ns::IOCFG_OUTPUTS | kRUTPorts,
                               Mpd_ns::IOCFG_SHOW_ALWAYS | kRUTPorts}) {
    SCOPED_TRACE(testing::Message() << "filter 0x" << std::hex << filter);
    // Force is false on purpose: the kind stays 2, so the changed filter alone has to make the
    // tree fill itself again.
    tree.SetDisplayKind(2, filter, false);
    EXPECT_EQ(tree.GetFilter(), filter);
    Bo_ns::TObjectsList again;
    device->GetIOConfig()->ListUnits(filter, again, 0);
    std::vector<std::uint32_t> want;
    for (std::uint32_t i = 0; i < again.Count(); ++i)
      want.push_back(again.GetItemConst(i).GetObject<Mpd_ns::IMPObject>()->AsBO()->GetID());
    std::vector<std::uint32_t> got;
    for (const RUTNode& n : RUTWalk(tree))
      if (n.depth == 1) got.push_back(n.data->Ident.GetUnit());
    EXPECT_EQ(got, want);
  }
}

// Reads the signals of one port by two ways, first inside the whole unit with kind 3 and then with
// the port alone in kind 4, and expects the same texts in the same order.
TEST_F(ReviewUnitsTreeLevels, KindsThreeAndFourGiveTheUnitItsPortsAndTheirSignals) {
  IIOUnit* stage = device->GetIOUnit(10);
  ASSERT_NE(stage, nullptr);
  tree.FSelIdent = TBUnitItemIdent(10, 0, 1, nullptr, Number());
  tree.SetDisplayKind(3, kRUTAll, true);
  // The fill also describes the shown thing in FRoot: the unit for kind 3, the port for kind 4 and
  // the device for kind 7.
  EXPECT_EQ(tree.FRoot.Kind, utnk_Unit);
  EXPECT_EQ(tree.FRoot.Object, stage->AsMPO());
  EXPECT_EQ(tree.FRoot.Ident.GetUnit(), 10);
  const std::vector<RUTNode> nodes = RUTWalk(tree);
  ASSERT_FALSE(nodes.empty());
  EXPECT_EQ(nodes[0].data->Kind, utnk_Unit);
  EXPECT_EQ(nodes[0].data->Text, L"Hall stage");
  EXPECT_EQ(nodes[0].data->Object, stage->AsMPO());
  EXPECT_EQ(nodes[0].data->Ident.GetUnit(), 10);
  EXPECT_EQ(nodes[0].data->Ident.GetDevice(), Number());
  int signalCount = 0;
  std::uint16_t portWithSignals = 0;
  for (const RUTNode& n : nodes) {
    SCOPED_TRACE(Platform::ToUtf8(n.data->Text));
    EXPECT_LE(n.depth, 2);
    if (n.depth == 1) {
      EXPECT_EQ(n.data->Kind, utnk_Port);
      EXPECT_EQ(n.data->Ident.GetUnit(), 10);
      EXPECT_EQ(n.data->Text, RUTPortName(stage, n.data->Ident.GetPort()));
    }
    if (n.depth == 2) {
      ++signalCount;
      EXPECT_EQ(n.data->Kind, utnk_Signal);
      // A signal stands for the port it belongs to.
      EXPECT_EQ(n.data->Ident.GetUnit(), n.parent->Ident.GetUnit());
      EXPECT_EQ(n.data->Ident.GetPort(), n.parent->Ident.GetPort());
      EXPECT_NE(n.data->Text.find(L": "), std::wstring::npos);
      EXPECT_NE(n.data->Object, nullptr);
      // Each signal overwrites this, so after the loop it names the last port that has one. It
      // stays 0 if there is none, which the assertion on signalCount catches before the value is
      // used.
      portWithSignals = n.parent->Ident.GetPort();
    }
  }
  ASSERT_GT(signalCount, 0);

  // Kind 4: the selected port alone, with the same signalCount.
  std::vector<std::wstring> signalsThere;
  // The texts are copied now because the next SetDisplayKind replaces the nodes that this walk
  // points to.
  for (const RUTNode& n : nodes)
    if (n.depth == 2 && n.parent->Ident.GetPort() == portWithSignals)
      signalsThere.push_back(n.data->Text);
  tree.FSelIdent = TBUnitItemIdent(10, portWithSignals, 1, nullptr, Number());
  tree.SetDisplayKind(4, kRUTAll, true);
  EXPECT_EQ(tree.FRoot.Kind, utnk_Port);
  EXPECT_EQ(tree.FRoot.Ident.GetPort(), portWithSignals);
  const std::vector<RUTNode> port = RUTWalk(tree);
  // The extra row is the port itself, at index 0. A port with two signals gives three rows, and
  // row i matches signal i - 1 in the loop below.
  ASSERT_EQ(port.size(), signalsThere.size() + 1);
  EXPECT_EQ(port[0].data->Kind, utnk_Port);
  EXPECT_EQ(port[0].data->Text, RUTPortName(stage, portWithSignals));
  EXPECT_EQ(port[0].data->Ident.GetPort(), portWithSignals);
  EXPECT_EQ(port[0].data->Ident.GetUnit(), 10);
  for (std::size_t i = 1; i < port.size(); ++i) {
    EXPECT_EQ(port[i].data->Kind, utnk_Signal);
    EXPECT_EQ(port[i].data->Text, signalsThere[i - 1]);
  }
  // A port the unit does not know.
  tree.FSelIdent = TBUnitItemIdent(10, 77, 1, nullptr, Number());
  tree.SetDisplayKind(4, kRUTAll, true);
  const std::vector<RUTNode> unknown = RUTWalk(tree);
  ASSERT_EQ(unknown.size(), 1u);
  // An unknown port still gives one row, with this fixed text and no signals below it, so the
  // listing is not empty.
  EXPECT_EQ(unknown[0].data->Text, L"(unknown ifc)");
}

TEST_F(ReviewUnitsTreeLevels, KindOneLeavesOutOnlyTheShownDevice) {
  Mpd_ns::TNetDevice* studio = scope.AddSampleDevice(L"Studio");
  Mpd_ns::TNetDevice* booth = scope.AddSampleDevice(L"Booth");
  ASSERT_NE(studio, nullptr);
  ASSERT_NE(booth, nullptr);
  // The shown device is the middle one of three.
  tree.FRoot.Device = studio;
  tree.SetDisplayKind(1, kRUTAll, true);
  std::vector<RUTNode> roots;
  for (const RUTNode& n : RUTWalk(tree)) {
    EXPECT_LE(n.depth, 2) << Platform::ToUtf8(n.data->Text);
    if (n.depth == 0) roots.push_back(n);
    if (n.depth == 1) {
      EXPECT_EQ(n.data->Kind, utnk_Unit);
      EXPECT_EQ(n.data->Device, n.parent->Device);
      // The sample units carry their device's name in their labels, as in "Hall stage", so this
      // finds a unit of the left-out device even if it were listed below another root.
      EXPECT_EQ(n.data->Text.find(L"Studio"), std::wstring::npos);
    }
    if (n.depth == 2) {
      EXPECT_EQ(n.data->Kind, utnk_Port);
    }
  }
  ASSERT_EQ(roots.size(), 2u);
  std::set<Mpd_ns::IBaseDevice*> shown;
  for (const RUTNode& r : roots) {
    EXPECT_EQ(r.data->Kind, utnk_Device);
    shown.insert(r.data->Device);
    ASSERT_NE(r.data->Device, nullptr);
    EXPECT_EQ(r.data->Ident.GetDevice(),
              static_cast<std::uint8_t>(r.data->Device->AsMPO()->AsBO()->GetID() & 0xFF));
  }
  // Compared as sets, so the test asks which devices are listed and leaves their order open.
  EXPECT_EQ(shown, (std::set<Mpd_ns::IBaseDevice*>{device, booth}));
}

// Kind 7 creates a node for each unit and hides those whose type is not in FTypeFilter. Selecting
// simply the first node would therefore pick a hidden one; the test sees to it that the selection
// and the change handler both get the first visible unit. Adding to the filter is followed by a
// Refresh each time, which applies it.
TEST_F(ReviewUnitsTreeLevels, KindSevenSelectsTheFirstVisibleUnitOfTheFilter) {
  std::vector<TUnitTreeNodeData*> changes;
  tree.FOnNodeChange = [&](TQRBUnitsTree*, TUnitTreeNodeData* data) { changes.push_back(data); };
  // The centre module is the device's last unit: the units before it are hidden.
  tree.FTypeFilter.Add(Bo_ns::TListObject(static_cast<std::int32_t>(QrbTest::kSampleCentral), L""));
  tree.SetDisplayKind(7, kRUTAll, true);
  EXPECT_EQ(tree.FRoot.Kind, utnk_Device);
  EXPECT_EQ(tree.FRoot.Children.Count(), device->GetIOUnits()->Size());
  const std::vector<RUTNode> visible = RUTWalk(tree);
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].data->Text, L"Hall centre");
  EXPECT_EQ(visible[0].data->Ident.GetUnit(), 23);
  EXPECT_EQ(visible[0].data->Ident.GetPort(), 0);
  EXPECT_EQ(visible[0].data->Object, device->GetIOUnit(23)->AsMPO());
  TUnitTreeNodeData* selected = tree.GetSelectedNodeData();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->Ident.GetUnit(), 23);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), selected);
  // Two types: the frame and the faders, in the device's order.
  tree.FTypeFilter.Add(Bo_ns::TListObject(static_cast<std::int32_t>(QrbTest::kSampleFrame4), L""));
  tree.FTypeFilter.Add(Bo_ns::TListObject(static_cast<std::int32_t>(QrbTest::kSampleFader4), L""));
  tree.Refresh();
  std::vector<std::uint32_t> ids;
  for (const RUTNode& n : RUTWalk(tree)) ids.push_back(n.data->Ident.GetUnit());
  // The filter was filled with centre, frame, fader, yet the rows come in the device's order: the
  // filter only decides what is shown and does not sort.
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{20, 21, 22, 23}));
  // A type no unit has: nothing visible, nothing selected, the handler told so.
  tree.FTypeFilter.Clear();
  tree.FTypeFilter.Add(Bo_ns::TListObject(static_cast<std::int32_t>(999999), L""));
  // The fills before this one have reported too, so the handler's calls are counted from here: the
  // next Refresh must add exactly one, with null.
  const std::size_t before = changes.size();
  tree.Refresh();
  EXPECT_TRUE(RUTWalk(tree).empty());
  EXPECT_EQ(tree.GetSelectedNodeData(), nullptr);
  ASSERT_EQ(changes.size(), before + 1);
  EXPECT_EQ(changes.back(), nullptr);
}

// Needs neither controller nor undo, so it builds its own scope and tree. Each row is checked
// against what GetPeerAtPort reports for the port in the row's own ident, whatever the row's
// position.
TEST(ReviewUnitsTreeConnections, EveryPortRowNamesItsPeerAsTheModelHasIt) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  IIOUnit* frame = device->GetIOUnit(20);
  // Fader B in slot 4, fader A in slot 2: rows in the frame's port order, not the faders'.
  ASSERT_TRUE(frame->ConnectPart(4, device->GetIOUnit(22), 1, false));
  ASSERT_TRUE(frame->ConnectPart(2, device->GetIOUnit(21), 1, false));
  TQRBUnitsTree tree;
  tree.FRoot.Device = device;
  const auto number = static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID() & 0xFF);
  tree.FSelIdent = TBUnitItemIdent(20, 0, 1, nullptr, number);
  tree.SetDisplayKind(6, kRUTPorts, true);
  EXPECT_EQ(tree.FRoot.Object, frame->AsMPO());
  const std::vector<RUTNode> rows = RUTWalk(tree);
  ASSERT_GE(rows.size(), 5u);
  int connected = 0;
  for (const RUTNode& r : rows) {
    const std::uint16_t port = r.data->Ident.GetPort();
    SCOPED_TRACE(testing::Message() << "port " << port);
    EXPECT_EQ(r.depth, 0);
    EXPECT_EQ(r.data->Kind, utnk_Port);
    EXPECT_EQ(r.data->Ident.GetUnit(), 20);
    EXPECT_EQ(r.data->Ident.GetDevice(), number);
    EXPECT_EQ(r.data->Text, frame->GetInterfaceName(port));
    std::uint32_t peerPort = 0;
    IIOUnit* peer = frame->GetPeerAtPort(port, peerPort);
    if (!peer) {
      EXPECT_EQ(r.data->Object, nullptr);
      EXPECT_EQ(r.data->ConnectedText, L"");
      // Unit 0 in the connected ident stands for no connection, in step with the null object and
      // the empty second column.
      EXPECT_EQ(r.data->ConnectedIdent.GetUnit(), 0);
      continue;
    }
    ++connected;
    EXPECT_EQ(r.data->Object, peer->AsMPO());
    EXPECT_EQ(r.data->ConnectedIdent.GetUnit(), peer->AsMPO()->AsBO()->GetID());
    EXPECT_EQ(r.data->ConnectedIdent.GetPort(), peerPort);
    // The text is the peer's label, a point and the peer's port name: "Hall fader A" and "Slot"
    // give "Hall fader A.Slot". A location in parentheses would follow only for a unit with a
    // location set, and no fader here has one.
    EXPECT_EQ(r.data->ConnectedText, peer->GetLabelText() + L"." + peer->GetInterfaceName(peerPort));
    EXPECT_EQ(tree.Tree()->Text(r.node, 1), r.data->ConnectedText);
    EXPECT_EQ(tree.Tree()->Text(r.node, 0), r.data->Text);
  }
  // A lower bound, because the frame lists other ports after its slots and these can have a peer
  // as well.
  EXPECT_GE(connected, 2);
  // Slot n is row n - 1, so fader A in slot 2 is found at index 1 and fader B in slot 4 at index
  // 3.
  EXPECT_EQ(rows[1].data->ConnectedText, L"Hall fader A.Slot");
  EXPECT_EQ(rows[3].data->ConnectedText, L"Hall fader B.Slot");
  EXPECT_EQ(rows[0].data->ConnectedText, L"");
}

TEST(ReviewUnitsTreeColumns, RefreshRestoresTheColumnsAUserResizedAndOtherKindsListNothing) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  TQRBUnitsTree tree;
  tree.resize(400, 300);
  tree.FRoot.Device = device;
  tree.FDeviceSource = scope.Project();
  const auto number = static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID() & 0xFF);
  tree.FSelIdent = TBUnitItemIdent(20, 0, 1, nullptr, number);
  // Before any kind is set, nothing is listed.
  EXPECT_EQ(tree.GetDisplayKind(), 0);
  // Hidden nodes are included in this walk, so an empty result means that no node was created at
  // all.
  EXPECT_TRUE(RUTWalk(tree, false).empty());
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  tree.SetDisplayKind(6, kRUTPorts, true);
  QHeaderView* header = tree.Tree()->header();
  ASSERT_EQ(tree.Tree()->ColumnCount(), 2);
  // Stands in for the user's resizing. The widths 40 and 60 differ from the tree's own 100 and
  // 200, so the checks after Refresh can only pass if the refill sets them again.
  header->resizeSection(0, 40);
  header->resizeSection(1, 60);
  tree.Refresh();
  EXPECT_EQ(header->sectionSize(0), 100);
  EXPECT_EQ(header->sectionSize(1), 200);
  EXPECT_TRUE(tree.Tree()->HeaderVisible());
  EXPECT_FALSE(header->sectionsClickable());
  EXPECT_FALSE(header->sectionsMovable());
  std::vector<TUnitTreeNodeData*> changes;
  tree.FOnNodeChange = [&](TQRBUnitsTree*, TUnitTreeNodeData* data) { changes.push_back(data); };
  // None of these kinds has a listing. The tree must drop its rows and the kind 6 header and
  // report the lost selection once, with null; kind 6 is set again in each round so that the next
  // one starts from a full tree with a header.
  for (std::int32_t kind : {5, 0, 8, -1}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    changes.clear();
    tree.SetDisplayKind(kind, kRUTAll, true);
    EXPECT_TRUE(RUTWalk(tree, false).empty());
    EXPECT_FALSE(tree.Tree()->HeaderVisible());
    EXPECT_FALSE(tree.Tree()->FullRowSelect());
    EXPECT_EQ(tree.GetSelectedNodeData(), nullptr);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], nullptr);
    // Back to the ports: the columns as before.
    tree.SetDisplayKind(6, kRUTPorts, true);
    EXPECT_TRUE(tree.Tree()->HeaderVisible());
    EXPECT_EQ(header->sectionSize(1), 200);
  }
}

// ---- drag and drop over kind 6 of the frame

struct ReviewUnitsTreeDrag : ReviewUnitsTreeBase {
  // The handler is set before the first fill, which reports its selection, so changes is put back
  // to 0 at the end. From then on it counts only what the test itself causes, such as the refill
  // after a drop.
  void SetUp() override {
    ReviewUnitsTreeBase::SetUp();
    tree.FEditController = &controller;
    tree.FOnNodeChange = [this](TQRBUnitsTree*, TUnitTreeNodeData*) { ++changes; };
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.SetDisplayKind(6, kRUTPorts, true);
    changes = 0;
  }
  // Takes the steps of a real drag in order. The row must be selected first, because
  // VSTIOUnitsStartDrag builds the drag object from the selected node and not from a row it is
  // given. The result is the tree's own object, the one GetDragObject returns, so a later start
  // writes over it.
  TQRBUnitDragCtrlObj* OwnDrag(int row) {
    tree.Tree()->SelectNode(Row(row));
    bool allowed = false;
    tree.VSTIOUnitsDragAllowed(Row(row), 0, allowed);
    EXPECT_TRUE(allowed) << "row " << row;
    return dynamic_cast<TQRBUnitDragCtrlObj*>(tree.VSTIOUnitsStartDrag());
  }
  // Accept starts as false, so a true result comes from the handler itself.
  bool Over(Qrbobjedit::TQRBEditCtrlDragObject* source, int row, TUnitsTreeDragState state) {
    bool accept = false;
    tree.VSTIOUnitsDragOver(source, state, At(row), accept);
    return accept;
  }
  int changes = 0;
};

// Rows of the frame's kind 6: slot 1 (fader A), slot 2, slot 3, slot 4, console link.
TEST_F(ReviewUnitsTreeDrag, AFreePortMayBeDraggedButOffersNoEdit) {
  TQRBUnitDragCtrlObj* drag = OwnDrag(1);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->GetSrcIdent(), TUnitItemIdent(Number(), 20, 2));
  // A zero word means an empty destination: slot 2 has no unit that could be moved. The tree
  // refuses each row for that reason before it asks the controller, which is why asked stays 0
  // below.
  EXPECT_EQ(drag->GetDstIdent().GetWord(), 0u);
  for (int row : {0, 2, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    EXPECT_FALSE(Over(drag, row, row == 0 ? utdsEnter : utdsMove));
    tree.VSTIOUnitsDragDrop(drag, At(row));
  }
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Peer(frame, 1), faderA);
  EXPECT_EQ(undo->GetLastStep(), nullptr);
  // A refused drop must not fill the tree again either.
  EXPECT_EQ(changes, 0);
}

// The tree remembers only the last pair it tested. Going over slots 2, 4, 2, 4, 4 raises asked to
// 1, 2, 3, 4 and leaves it at 4 for the repeated hover.
TEST_F(ReviewUnitsTreeDrag, MovingBetweenTargetsTestsEachAndTheDropTakesTheLast) {
  TQRBUnitDragCtrlObj* drag = OwnDrag(0);
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(Over(drag, 1, utdsEnter));  // slot 2
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Over(drag, 3, utdsMove));  // slot 4
  EXPECT_EQ(asked, 2);
  // In the edit object the source is the port under the pointer, here slot 4, while the tree's
  // drag object keeps the port the drag began at.
  EXPECT_EQ(tree.GetEditObject()->GetSrcIdent(), TUnitItemIdent(Number(), 20, 4));
  // Back over slot 2, and on to slot 4 again: each a new question.
  EXPECT_TRUE(Over(drag, 1, utdsMove));
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(Over(drag, 3, utdsMove));
  EXPECT_EQ(asked, 4);
  EXPECT_TRUE(Over(drag, 3, utdsMove));
  EXPECT_EQ(asked, 4);
  undo->ClearHistory();
  tree.VSTIOUnitsDragDrop(drag, At(3));
  EXPECT_EQ(tree.GetEditObject()->Result, uer_Success);
  EXPECT_EQ(Peer(frame, 4), faderA);
  EXPECT_EQ(Peer(frame, 2), nullptr);
  EXPECT_EQ(Peer(frame, 1), nullptr);
  EXPECT_EQ(LastStep(), L"Reconnect IOUnit");
  // The drop filled the tree again, once.
  EXPECT_EQ(changes, 1);
  // Row is called again here, since the nodes from before the drop were replaced by the refill.
  EXPECT_EQ(TQRBUnitsTree::NodeData(Row(3))->ConnectedText, L"Hall fader A.Slot");
  EXPECT_EQ(TQRBUnitsTree::NodeData(Row(0))->ConnectedText, L"");
  // One undo step puts the fader back in slot 1.
  undo->Undo();
  Bind();
  EXPECT_EQ(Peer(frame, 1), faderA);
  EXPECT_EQ(Peer(frame, 4), nullptr);
}

// Both drags carry the same kind and hover over the same row; only the destination differs, fader
// A first and then fader B. An answer kept by target alone would leave asked at 1 and move the
// wrong fader.
TEST_F(ReviewUnitsTreeDrag, ANewForeignDragIsNotAnsweredFromTheOneBefore) {
  ASSERT_TRUE(frame->ConnectPart(3, faderB, 1, false));
  tree.Refresh();
  changes = 0;
  // The painter drags fader A's slot over the free slot 2: accepted, not dropped.
  TQRBUnitDragCtrlObj first(nullptr);
  first.Kind = uet_ReConnectUnitAccept;
  first.SetDstIdent(TUnitItemIdent(Number(), 21, 1));
  EXPECT_TRUE(Over(&first, 1, utdsEnter));
  EXPECT_EQ(asked, 1);
  bool accept = true;
  // The point lies outside the viewport, as when the pointer leaves the tree. What is checked is
  // not accept but the fresh question the second drag gets afterwards.
  tree.VSTIOUnitsDragOver(&first, utdsLeave, QPoint(-5, -5), accept);
  // Then fader B's slot, over the same free slot 2: its own question and its own edit.
  TQRBUnitDragCtrlObj second(nullptr);
  second.Kind = uet_ReConnectUnitAccept;
  second.SetDstIdent(TUnitItemIdent(Number(), 22, 1));
  EXPECT_TRUE(Over(&second, 1, utdsEnter));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(tree.GetEditObject()->GetDstIdent(), TUnitItemIdent(Number(), 22, 1));
  undo->ClearHistory();
  tree.VSTIOUnitsDragDrop(&second, At(1));
  EXPECT_EQ(tree.GetEditObject()->Result, uer_Success);
  // The first drag was accepted but never dropped, so its edit must not run: fader A stays in slot
  // 1.
  EXPECT_EQ(Peer(frame, 1), faderA);
  EXPECT_EQ(Peer(frame, 2), faderB);
  EXPECT_EQ(Peer(frame, 3), nullptr);
  EXPECT_EQ(LastStep(), L"Reconnect IOUnit");
  EXPECT_EQ(changes, 1);
}

TEST_F(ReviewUnitsTreeDrag, ADisconnectOverAConnectedPortFreesItAndAFreePortRefusesIt) {
  // kind 8 carried by another view, over each row.
  struct Case {
    int row;
    bool accepted;
  };
  // The refused rows come first because row 0 really frees slot 1. Until then the peer check in
  // the loop also proves that the refused drops left fader A mounted.
  for (const Case c : {Case{1, false}, Case{4, false}, Case{0, true}}) {
    SCOPED_TRACE(testing::Message() << "row " << c.row);
    TQRBUnitDragCtrlObj other(nullptr);
    other.Kind = uet_DisconnectUnit;
    other.SetDstIdent(TUnitItemIdent(Number(), 21, 1));
    EXPECT_EQ(Over(&other, c.row, utdsEnter), c.accepted);
    tree.VSTIOUnitsDragDrop(&other, At(c.row));
    EXPECT_EQ(Peer(frame, 1) == nullptr, c.accepted);
  }
  EXPECT_EQ(TQRBUnitsTree::NodeData(Row(0))->ConnectedText, L"");
  EXPECT_FALSE(LastStep().empty());
}

TEST_F(ReviewUnitsTreeDrag, TheDragObjectFollowsTheKeyboardSelectionAndStaysWithoutOne) {
  // Slot 1 is selected after the fill; two presses of Down select slot 3.
  tree.Tree()->setFocus();
  ASSERT_NE(tree.GetSelectedNodeData(), nullptr);
  EXPECT_EQ(tree.GetSelectedNodeData()->Ident.GetPort(), 1);
  changes = 0;
  QTest::keyClick(tree.Tree(), Qt::Key_Down);
  QTest::keyClick(tree.Tree(), Qt::Key_Down);
  // The tree reports a changed selection only after a short delay, so the test waits past it. Two
  // quick presses may then arrive as a single report, hence the lower bound on changes below.
  QTest::qWait(400);
  ASSERT_NE(tree.GetSelectedNodeData(), nullptr);
  EXPECT_EQ(tree.GetSelectedNodeData()->Ident.GetPort(), 3);
  EXPECT_GE(changes, 1);
  auto* drag = dynamic_cast<TQRBUnitDragCtrlObj*>(tree.VSTIOUnitsStartDrag());
  ASSERT_EQ(drag, tree.GetDragObject());
  EXPECT_EQ(drag->GetSrcIdent(), TUnitItemIdent(Number(), 20, 3));
  // Only fader A is mounted in this fixture, so slot 3 is free and its drag has no destination.
  EXPECT_EQ(drag->GetDstIdent().GetWord(), 0u);
  // Back on slot 1: its fader as destination; every edit field fresh, the work copy equal.
  QTest::keyClick(tree.Tree(), Qt::Key_Home);
  QTest::qWait(400);
  drag = dynamic_cast<TQRBUnitDragCtrlObj*>(tree.VSTIOUnitsStartDrag());
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->GetSrcIdent(), TUnitItemIdent(Number(), 20, 1));
  EXPECT_EQ(drag->GetDstIdent(), TUnitItemIdent(Number(), 21, 1));
  EXPECT_EQ(drag->Kind, uet_Unkown);
  EXPECT_EQ(drag->Result, uer_UnknownResult);
  EXPECT_EQ(drag->Value, -1);
  TQRBUnitDragCtrlObj* work = tree.GetEditObject();
  EXPECT_EQ(work->GetSrcIdent(), drag->GetSrcIdent());
  EXPECT_EQ(work->GetDstIdent(), drag->GetDstIdent());
  EXPECT_EQ(work->Kind, uet_Unkown);
  EXPECT_EQ(work->Value, -1);
  // Without a selected node the drag object is left as it was.
  tree.Tree()->clearSelection();
  EXPECT_EQ(tree.GetSelectedNodeData(), nullptr);
  // With no selection the same object comes back unchanged, so the idents checked below are still
  // those of slot 1 from the start before.
  EXPECT_EQ(tree.PrepareDragObject(), drag);
  EXPECT_EQ(drag->GetSrcIdent(), TUnitItemIdent(Number(), 20, 1));
  EXPECT_EQ(drag->GetDstIdent(), TUnitItemIdent(Number(), 21, 1));
}

// ---- the user's way: a click on the row, Qt's drag events, the drop, the undo

TEST_F(ReviewUnitsTreeDrag, AClickAndQtsDragEventsRewireAndOneUndoPutsItBack) {
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  tree.setParent(&host);
  layout->addWidget(&tree);
  // The host lets go of the fixture's tree before it goes, whatever the test's end.
  struct RUTUnparent {
    TQRBUnitsTree& t;
    // The tree is a member of the fixture, but a QWidget deletes its children. Declared after
    // host, this object is destroyed before it, also when a failed ASSERT leaves the test early,
    // so the host never deletes the tree.
    ~RUTUnparent() { t.setParent(nullptr); }
  } unparent{tree};
  host.resize(380, 340);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QWidget* viewport = tree.Tree()->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, At(0));
  QTest::qWait(350);
  TUnitTreeNodeData* picked = tree.GetSelectedNodeData();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->Ident.GetPort(), 1);
  auto* drag = dynamic_cast<TQRBUnitDragCtrlObj*>(tree.VSTIOUnitsStartDrag());
  ASSERT_EQ(drag, tree.GetDragObject());
  Qrbobjedit::TQRBDragManager& manager = Qrbobjedit::TQRBDragManager::Instance();
  // The MIME data only leads the tree back to the drag object through the manager. It is owned
  // here and has to outlive the events below, which hold a plain pointer to it.
  std::unique_ptr<QMimeData> data(manager.CreateMimeData(drag));
  ASSERT_NE(data, nullptr);
  QDragEnterEvent enter(At(2), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &enter);
  // Over the console link the controller refuses; over the free slot 4 it accepts.
  QDragMoveEvent link(At(4), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &link);
  EXPECT_FALSE(link.isAccepted());
  QDragMoveEvent slot4(At(3), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &slot4);
  EXPECT_TRUE(slot4.isAccepted());
  QDropEvent drop(QPointF(At(3)), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &drop);
  // The manager is a single shared instance that outlives this test's tree, so the drag object is
  // taken out of it once the drop is done.
  manager.Forget(drag);
  EXPECT_EQ(Peer(frame, 4), faderA);
  EXPECT_EQ(Peer(frame, 1), nullptr);
  EXPECT_EQ(LastStep(), L"Reconnect IOUnit");
  EXPECT_EQ(TQRBUnitsTree::NodeData(Row(3))->ConnectedText, L"Hall fader A.Slot");
  QTest::qWait(50);
  EXPECT_TRUE(host.grab().toImage().save(
      QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-units-tree-rewired.png")));
  // One undo step: the fader is back in slot 1, and the tree, shown again, says so.
  undo->Undo();
  Bind();
  EXPECT_EQ(Peer(frame, 1), faderA);
  EXPECT_EQ(Peer(frame, 4), nullptr);
  // The rows are filled again from the device Bind has just looked up, before their texts are
  // compared.
  tree.Refresh();
  EXPECT_EQ(TQRBUnitsTree::NodeData(Row(0))->ConnectedText, L"Hall fader A.Slot");
  EXPECT_EQ(TQRBUnitsTree::NodeData(Row(3))->ConnectedText, L"");
}

}  // namespace
}  // namespace Unitslink_ns
