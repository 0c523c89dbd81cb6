// The units tree over the sample network device: what each display kind lists (roots, children,
// texts, header and columns), the connections and locations of kind 6, the selection handler,
// and drag and drop through the real unit edit controller: own drags onto a free and a connected
// port, foreign drags of the kinds 5, 8, 11 and 25, a hover that asks once, a refused test and a
// failed edit.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <memory>
#include <QTest>
#include <cstdint>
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

// Ports (interfaces) of a unit, as kind 6 lists them.
constexpr std::uint32_t kUTPorts = 0x400;
// Every unit that carries audio or logic of either direction, as kinds 1 and 2 list them.
constexpr std::uint32_t kUTAllUnits = Mpd_ns::IOCFG_AUDIO | Mpd_ns::IOCFG_LOGIC |
                                      Mpd_ns::IOCFG_INPUTS | Mpd_ns::IOCFG_OUTPUTS | kUTPorts;

// The whole tree, every node opened, one line per node: two spaces per level, the text, and
// " | " with the second column where the node has one.
std::vector<std::string> UTListing(TQRBUnitsTree& frame) {
  std::vector<std::string> lines;
  VTControls::TVTFilterableStringTree* tree = frame.Tree();
  for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) {
    if (!tree->IsEffectivelyVisible(node)) continue;
    int depth = 0;
    for (PVirtualNode up = node->Parent; up && up != tree->RootNode(); up = up->Parent) ++depth;
    TUnitTreeNodeData* data = TQRBUnitsTree::NodeData(node);
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += data ? Platform::ToUtf8(data->Text) : std::string("<no data>");
    if (data && !data->ConnectedText.empty()) line += " | " + Platform::ToUtf8(data->ConnectedText);
    lines.push_back(line);
  }
  return lines;
}

// The sample device "Hall": core 1, I/O unit 10, frame 20 (four slots), faders 21 and 22,
// centre 23; fader A mounted at slot 1, fader B at slot 3; the tree over the device's frame.
struct UnitsTree : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    faderA = device->GetIOUnit(21);
    faderB = device->GetIOUnit(22);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->ConnectPart(1, faderA, 1, false));
    ASSERT_TRUE(frame->ConnectPart(3, faderB, 1, false));
    undo = scope.Project()->GetUndoManager();
    undo->ClearHistory();
    controller.SetDevice(device);
    controller.OnGetUndoManager = [this](void*) -> Bo_ns::IUndoManager* { return undo; };
    tree.resize(320, 300);
    tree.FRoot.Device = device;
    tree.FDeviceSource = scope.Project();
    tree.FSelIdent = TBUnitItemIdent(20, 0, 1, nullptr, Number());
  }
  std::uint8_t Number() const {
    return static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID() & 0xFF);
  }
  IIOUnit* Peer(IIOUnit* unit, std::uint32_t port, std::uint32_t* peerPort = nullptr) {
    std::uint32_t p = 0;
    IIOUnit* peer = unit->GetPeerAtPort(port, p);
    if (peerPort) *peerPort = p;
    return peer;
  }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  IIOUnit* frame = nullptr;
  IIOUnit* faderA = nullptr;
  IIOUnit* faderB = nullptr;
  Bo_ns::TUndoManager* undo = nullptr;
  TQRBUnitEditController controller{L"Units"};
  TQRBUnitsTree tree;
};

// One row of the display-kind table: the kind, its filter, the unit and port shown, the
// listing's first lines and its length, and the header.
struct UTKindCase {
  std::int32_t kind;
  std::uint32_t filter;
  std::uint16_t unit;
  std::uint16_t port;
  std::vector<std::string> first;
  std::size_t lines;
  bool header;
  bool fullRow;
};

TEST_F(UnitsTree, EachDisplayKindListsItsRootsChildrenAndColumns) {
  const std::vector<UTKindCase> cases = {
      // The shown device is the project's only one.
      {1, kUTAllUnits, 20, 0, {"(no other devices present)"}, 1, false, false},
      {2, kUTAllUnits, 20, 0, {"All Units", "  ORX Core L-1", "    NET 1"}, 26, false, false},
      {3, kUTPorts, 20, 0, {"Hall frame", "  Slot 1", "  Slot 2", "  Slot 3", "  Slot 4",
                            "  Console link"}, 10, false, false},
      {3, kUTAllUnits, 10, 0, {"Hall stage", "  NET", "    GPI 1: GPI 1", "  XLR 1",
                               "    Line 1: Line 1", "    GPI 2: GPI 2"}, 22, false, false},
      {4, kUTAllUnits, 20, 3, {"Slot 3"}, 1, false, false},
      {4, kUTAllUnits, 10, 2, {"XLR 1", "  Line 1: Line 1", "  GPI 2: GPI 2"}, 3, false, false},
      // A unit the device does not have: one node without object and children.
      {3, kUTAllUnits, 99, 0, {""}, 1, false, false},
      {6, kUTPorts, 99, 0, {}, 0, true, true},
      {5, kUTAllUnits, 20, 0, {}, 0, false, false},
      {6, kUTPorts, 20, 0, {"Slot 1 | Hall fader A.Slot", "Slot 2", "Slot 3 | Hall fader B.Slot",
                            "Slot 4", "Console link", "Controller 1 | Hall fader A.Module net"},
       9, true, true},
      // An empty type filter lists every unit and shows none.
      {7, kUTAllUnits, 20, 0, {}, 0, false, true},
  };
  for (const UTKindCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " unit " << c.unit);
    tree.FSelIdent = TBUnitItemIdent(c.unit, c.port, 1, nullptr, Number());
    tree.SetDisplayKind(c.kind, c.filter, true);
    const std::vector<std::string> listing = UTListing(tree);
    EXPECT_EQ(listing.size(), c.lines);
    for (std::size_t i = 0; i < c.first.size() && i < listing.size(); ++i)
      EXPECT_EQ(listing[i], c.first[i]) << "line " << i;
    QHeaderView* header = tree.Tree()->header();
    EXPECT_EQ(tree.Tree()->HeaderVisible(), c.header);
    EXPECT_EQ(tree.Tree()->FullRowSelect(), c.fullRow);
    if (c.header) {
      ASSERT_EQ(tree.Tree()->ColumnCount(), 2);
      EXPECT_EQ(tree.Tree()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Port"));
      EXPECT_EQ(tree.Tree()->model()->headerData(1, Qt::Horizontal).toString(),
                QStringLiteral("Connected to"));
      EXPECT_EQ(header->sectionSize(0), 100);
      EXPECT_EQ(header->sectionSize(1), 200);
      EXPECT_FALSE(header->sectionsClickable());
      EXPECT_FALSE(header->sectionsMovable());
    } else {
      EXPECT_EQ(tree.Tree()->ColumnCount(), 0);
      // The one column fills the tree, also after kind 6 set its widths.
      EXPECT_TRUE(header->stretchLastSection());
    }
  }
  // The stage unit with its ports and signals, opened, for a look.
  tree.FSelIdent = TBUnitItemIdent(10, 0, 1, nullptr, Number());
  tree.SetDisplayKind(3, kUTAllUnits, true);
  tree.Tree()->FullExpand();
  EXPECT_TRUE(tree.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/units-tree-kind3.png")));
  // Kind 7 lists every unit of the device, hidden unless its type is in the filter.
  tree.SetDisplayKind(7, kUTAllUnits, true);
  EXPECT_EQ(tree.Tree()->RootNode()->Children.size(), device->GetIOUnits()->Size());
  tree.FTypeFilter.Add(Bo_ns::TListObject(static_cast<std::int32_t>(QrbTest::kSampleFader4), L""));
  tree.Refresh();
  EXPECT_EQ(UTListing(tree), (std::vector<std::string>{"Hall fader A", "Hall fader B"}));
  TUnitTreeNodeData* first = tree.GetSelectedNodeData();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Text, L"Hall fader A");
  EXPECT_EQ(first->Kind, utnk_Unit);
  EXPECT_EQ(first->Ident.GetUnit(), 21);
}

TEST_F(UnitsTree, KindOneListsTheOtherDevicesWithTheirUnitsAndPorts) {
  // Alone in the project: one placeholder without children.
  tree.SetDisplayKind(1, kUTAllUnits, true);
  ASSERT_EQ(tree.Tree()->RootNode()->Children.size(), 1u);
  PVirtualNode only = tree.Tree()->RootNode()->Children[0].get();
  EXPECT_EQ(TQRBUnitsTree::NodeData(only)->Kind, utnk_Placeholder);
  EXPECT_EQ(TQRBUnitsTree::NodeData(only)->Text, L"(no other devices present)");
  EXPECT_FALSE(tree.Tree()->model()->hasChildren(tree.Tree()->IndexOf(only)));

  Mpd_ns::TNetDevice* studio = scope.AddSampleDevice(L"Studio");
  ASSERT_NE(studio, nullptr);
  tree.Refresh();
  const std::vector<std::string> listing = UTListing(tree);
  ASSERT_GE(listing.size(), 3u);
  EXPECT_EQ(listing[0], "Studio");
  EXPECT_EQ(listing[1], "  ORX Core L-1");
  EXPECT_EQ(listing[2], "    NET 1");
  for (const std::string& line : listing) EXPECT_EQ(line.find("Hall"), std::string::npos) << line;
  TUnitTreeNodeData* root = TQRBUnitsTree::NodeData(tree.Tree()->RootNode()->Children[0].get());
  EXPECT_EQ(root->Kind, utnk_Device);
  EXPECT_EQ(root->Device, static_cast<Mpd_ns::IBaseDevice*>(studio));
  // Without a shown device no device is left out.
  tree.FRoot.Device = nullptr;
  tree.Refresh();
  EXPECT_EQ(tree.Tree()->RootNode()->Children.size(), 2u);
}

TEST_F(UnitsTree, KindSixNamesTheConnectedUnitItsPortAndALocationThatIsNotTheDefault) {
  tree.SetDisplayKind(6, kUTPorts, true);
  auto node = [&](int row) {
    return TQRBUnitsTree::NodeData(tree.Tree()->RootNode()->Children[static_cast<std::size_t>(row)].get());
  };
  EXPECT_EQ(node(0)->ConnectedText, L"Hall fader A.Slot");
  EXPECT_EQ(node(0)->Object, faderA->AsMPO());
  EXPECT_EQ(node(0)->ConnectedIdent.GetUnit(), 21);
  EXPECT_EQ(node(0)->ConnectedIdent.GetPort(), 1);
  EXPECT_EQ(node(0)->Ident.GetUnit(), 20);
  EXPECT_EQ(node(0)->Ident.GetPort(), 1);
  // A free port: no object, no second column.
  EXPECT_EQ(node(1)->Object, nullptr);
  EXPECT_EQ(node(1)->ConnectedText, L"");
  EXPECT_EQ(tree.Tree()->Text(tree.Tree()->RootNode()->Children[0].get(), 1), L"Hall fader A.Slot");
  EXPECT_EQ(tree.Tree()->Text(tree.Tree()->RootNode()->Children[0].get(), 0), L"Slot 1");

  // Fader A stands in "Studio A": the second column says so.
  Mpd_ns::TMPObjectVec* names = scope.Project()->GetLocationNames();
  Mpd_ns::IMPObject* name = names->InsertNewObject(-1);
  ASSERT_NE(name, nullptr);
  ASSERT_GE(name->AsPM()->SetPropertyText(L"Label", L"Studio A"), 0);
  const std::uint32_t id = name->AsBO()->GetID();
  ASSERT_NE(id, 0u);
  ASSERT_GE(faderA->AsMPO()->AsPM()->SetPropertyUInt32(L"LocationID", id), 0);
  tree.Refresh();
  EXPECT_EQ(node(0)->ConnectedText, L"Hall fader A.Slot (Studio A)");
  EXPECT_EQ(node(2)->ConnectedText, L"Hall fader B.Slot");
  // Back at no location: no parentheses.
  ASSERT_GE(faderA->AsMPO()->AsPM()->SetPropertyUInt32(L"LocationID", 0), 0);
  tree.Refresh();
  EXPECT_EQ(node(0)->ConnectedText, L"Hall fader A.Slot");
}

TEST_F(UnitsTree, AnUnchangedKindAndFilterDoNothingWithoutForce) {
  std::vector<TUnitTreeNodeData*> changes;
  tree.FOnNodeChange = [&](TQRBUnitsTree* sender, TUnitTreeNodeData* data) {
    EXPECT_EQ(sender, &tree);
    changes.push_back(data);
  };
  tree.SetDisplayKind(6, kUTPorts, false);
  ASSERT_EQ(changes.size(), 1u);
  ASSERT_NE(changes[0], nullptr);
  EXPECT_EQ(changes[0]->Text, L"Slot 1");
  PVirtualNode before = tree.Tree()->RootNode()->Children[0].get();
  tree.SetDisplayKind(6, kUTPorts, false);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(tree.Tree()->RootNode()->Children[0].get(), before);
  // A new filter, or force, fills the tree again.
  tree.SetDisplayKind(6, kUTAllUnits, false);
  EXPECT_EQ(changes.size(), 2u);
  tree.SetDisplayKind(6, kUTAllUnits, true);
  EXPECT_EQ(changes.size(), 3u);
  // A click selects after the change delay.
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  PVirtualNode third = tree.Tree()->RootNode()->Children[2].get();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::LeftButton, {},
                    tree.Tree()->visualRect(tree.Tree()->IndexOf(third)).center());
  // Entering the tree reports the selection it had.
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes.back(), TQRBUnitsTree::NodeData(tree.Tree()->RootNode()->Children[0].get()));
  QTest::qWait(100);
  EXPECT_EQ(changes.size(), 4u);
  QTest::qWait(300);
  ASSERT_EQ(changes.size(), 5u);
  EXPECT_EQ(changes.back(), TQRBUnitsTree::NodeData(third));
  EXPECT_EQ(tree.GetSelectedNodeData(), TQRBUnitsTree::NodeData(third));
  // A right click selects the node under the pointer.
  PVirtualNode second = tree.Tree()->RootNode()->Children[1].get();
  QTest::mouseClick(tree.Tree()->viewport(), Qt::RightButton, {},
                    tree.Tree()->visualRect(tree.Tree()->IndexOf(second)).center());
  EXPECT_EQ(tree.GetSelectedNodeData(), TQRBUnitsTree::NodeData(second));
}

// ---- drag and drop

struct UnitsTreeDrag : UnitsTree {
  void SetUp() override {
    UnitsTree::SetUp();
    tree.FEditController = &controller;
    controller.OnEditBegin = [this](void*) { ++asked; };
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    tree.SetDisplayKind(6, kUTPorts, true);
  }
  PVirtualNode Row(int row) {
    return tree.Tree()->RootNode()->Children[static_cast<std::size_t>(row)].get();
  }
  QPoint At(int row) { return tree.Tree()->visualRect(tree.Tree()->IndexOf(Row(row))).center(); }
  // The tree's own drag of the port at the row.
  TQRBUnitDragCtrlObj* StartOwnDrag(int row) {
    tree.Tree()->SelectNode(Row(row));
    bool allowed = false;
    tree.VSTIOUnitsDragAllowed(Row(row), 0, allowed);
    EXPECT_TRUE(allowed);
    return dynamic_cast<TQRBUnitDragCtrlObj*>(tree.VSTIOUnitsStartDrag());
  }
  bool Over(Qrbobjedit::TQRBEditCtrlDragObject* source, int row,
            TUnitsTreeDragState state = utdsMove) {
    bool accept = false;
    tree.VSTIOUnitsDragOver(source, state, At(row), accept);
    return accept;
  }
  std::wstring LastStep() {
    auto* step = static_cast<Bo_ns::TUndoStep*>(undo->GetLastStep());
    return step ? step->name : std::wstring();
  }
  int asked = 0;
};

TEST_F(UnitsTreeDrag, UnitNodesNeverDragAndPortsOnlyWithAControllerAndAUnit) {
  bool allowed = true;
  tree.SetDisplayKind(3, kUTPorts, true);
  PVirtualNode unit = Row(0);
  ASSERT_EQ(TQRBUnitsTree::NodeData(unit)->Kind, utnk_Unit);
  allowed = false;
  tree.VSTIOUnitsDragAllowed(unit, 0, allowed);
  EXPECT_FALSE(allowed);
  tree.SetDisplayKind(6, kUTPorts, true);
  tree.VSTIOUnitsDragAllowed(Row(0), 0, allowed);
  EXPECT_TRUE(allowed);
  tree.FEditController = nullptr;
  tree.VSTIOUnitsDragAllowed(Row(0), 0, allowed);
  EXPECT_FALSE(allowed);
  // Drag and drop does nothing while there is no controller.
  tree.Tree()->SelectNode(Row(0));
  auto* drag = dynamic_cast<TQRBUnitDragCtrlObj*>(tree.VSTIOUnitsStartDrag());
  ASSERT_EQ(drag, tree.GetDragObject());
  EXPECT_FALSE(Over(drag, 1, utdsEnter));
  EXPECT_EQ(asked, 0);
  // The drag object of the selected port: its connection as destination, the port as source.
  EXPECT_EQ(drag->GetSrcIdent(), TUnitItemIdent(Number(), 20, 1));
  EXPECT_EQ(drag->GetDstIdent(), TUnitItemIdent(Number(), 21, 1));
  EXPECT_EQ(drag->Kind, uet_Unkown);
  EXPECT_EQ(drag->Value, -1);
}

TEST_F(UnitsTreeDrag, AnOwnDragOntoAFreePortReconnectsInOneUndoStep) {
  TQRBUnitDragCtrlObj* drag = StartOwnDrag(0);
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(Over(drag, 1, utdsEnter));
  EXPECT_EQ(tree.GetEditObject()->Kind, uet_ReConnectUnit);
  EXPECT_EQ(asked, 1);
  // The same pair and port again: the controller is not asked again.
  EXPECT_TRUE(Over(drag, 1));
  EXPECT_TRUE(Over(drag, 1));
  EXPECT_EQ(asked, 1);
  tree.VSTIOUnitsDragDrop(drag, At(1));
  EXPECT_EQ(tree.GetEditObject()->Result, uer_Success);
  std::uint32_t peerPort = 0;
  EXPECT_EQ(Peer(frame, 2, &peerPort), faderA);
  EXPECT_EQ(peerPort, 1u);
  EXPECT_EQ(Peer(frame, 1), nullptr);
  EXPECT_EQ(LastStep(), L"Reconnect IOUnit");
  // The tree was filled again.
  const std::vector<std::string> listing = UTListing(tree);
  ASSERT_GE(listing.size(), 3u);
  EXPECT_EQ(listing[0], "Slot 1");
  EXPECT_EQ(listing[1], "Slot 2 | Hall fader A.Slot");
  const QImage picture = tree.grab().toImage();
  EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/units-tree-reconnected.png")));
  // Undone: the fader is back at slot 1.
  undo->Undo();
  device = dynamic_cast<Mpd_ns::TNetDevice*>(scope.Project()->GetNetDevices()->GetByIndex(0));
  ASSERT_NE(device, nullptr);
  frame = device->GetIOUnit(20);
  EXPECT_EQ(Peer(frame, 1), device->GetIOUnit(21));
  EXPECT_EQ(Peer(frame, 2), nullptr);
}

TEST_F(UnitsTreeDrag, QtsDragEventsOverTheTreeCarryTheDragObjectToTheDrop) {
  TQRBUnitDragCtrlObj* drag = StartOwnDrag(0);
  Qrbobjedit::TQRBDragManager& manager = Qrbobjedit::TQRBDragManager::Instance();
  std::unique_ptr<QMimeData> data(manager.CreateMimeData(drag));
  ASSERT_NE(data, nullptr);
  QWidget* viewport = tree.Tree()->viewport();
  QDragEnterEvent enter(At(1), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &enter);
  EXPECT_TRUE(enter.isAccepted());
  // Over the port itself nothing is offered; over the free slot 2 the move is.
  QDragMoveEvent self(At(0), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &self);
  EXPECT_FALSE(self.isAccepted());
  QDragMoveEvent move(At(1), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &move);
  EXPECT_TRUE(move.isAccepted());
  QDropEvent drop(QPointF(At(1)), Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(Peer(frame, 2), faderA);
  EXPECT_EQ(LastStep(), L"Reconnect IOUnit");
  manager.Forget(drag);
  // Data of no drag names no object: the tree takes no part in it.
  QMimeData foreign;
  foreign.setData(QString::fromLatin1(Qrbobjedit::kEditCtrlDragMimeType), "not a token");
  QDragEnterEvent stranger(At(2), Qt::MoveAction, &foreign, Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &stranger);
  EXPECT_FALSE(stranger.isAccepted());
}

TEST_F(UnitsTreeDrag, AnOwnDragOntoAConnectedPortSwapsTheUnits) {
  TQRBUnitDragCtrlObj* drag = StartOwnDrag(0);
  ASSERT_TRUE(Over(drag, 2, utdsEnter));
  EXPECT_EQ(tree.GetEditObject()->Kind, uet_SwapUnits);
  EXPECT_EQ(tree.GetEditObject()->GetSrcIdent(), TUnitItemIdent(Number(), 20, 3));
  tree.VSTIOUnitsDragDrop(drag, At(2));
  EXPECT_EQ(tree.GetEditObject()->Result, uer_Success);
  EXPECT_EQ(Peer(frame, 1), faderB);
  EXPECT_EQ(Peer(frame, 3), faderA);
  EXPECT_EQ(LastStep(), L"Swap IOUnits");
  EXPECT_EQ(UTListing(tree)[0], "Slot 1 | Hall fader B.Slot");
  // Its own port, or a port of the unit it is connected to, is no target.
  drag = StartOwnDrag(0);
  EXPECT_FALSE(Over(drag, 0, utdsEnter));
}

// One row of the foreign-drag table: what the other view's drag object carries, the row it
// is held over, the edit kind the tree then holds (0: refused) and what the drop leaves.
struct UTForeignCase {
  const char* name;
  std::int32_t kind;
  TUnitItemIdent destination;
  int row;
  std::int32_t editKind;
};

TEST_F(UnitsTreeDrag, ForeignDragsChooseTheirPairByTheKindTheyCarry) {
  IIOUnit* spare = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 24, L"Hall spare");
  ASSERT_NE(spare, nullptr);
  const std::uint8_t n = Number();
  const std::vector<UTForeignCase> cases = {
      // Fader A's slot, dragged from the painter, over the free slot 2: reconnect.
      {"reconnect", uet_ReConnectUnitAccept, {n, 21, 1}, 1, uet_ReConnectUnit},
      // ... over fader B's slot 3: swap with the unit there.
      {"swap", uet_ReConnectUnitAccept, {n, 21, 1}, 2, uet_SwapUnits},
      // The unconnected spare fader over the free slot 4: connect.
      {"connect", uet_ConnectUnitAccept, {n, 24, 1}, 3, uet_ConnectUnit},
      // Kind 5 of a connected port asks for nothing.
      {"connect a connected port", uet_ConnectUnitAccept, {n, 21, 1}, 3, 0},
      // A disconnection, and kind 25, over a port with a unit: disconnect that port.
      {"disconnect", uet_DisconnectUnit, {n, 21, 1}, 2, uet_DisconnectUnit},
      {"kind 25", 25, {n, 0, 0}, 0, uet_DisconnectUnit},
      // ... over a free port: nothing.
      {"kind 25 on a free port", 25, {n, 0, 0}, 1, 0},
      // A unit of another view's drag that is not connected to this unit: nothing.
      {"reconnect of another unit", uet_ReConnectUnitAccept, {n, 24, 1}, 1, 0},
  };
  for (const UTForeignCase& c : cases) {
    SCOPED_TRACE(c.name);
    tree.Refresh();
    TQRBUnitDragCtrlObj other(nullptr);
    other.Kind = c.kind;
    other.Result = uer_Accepted;
    other.SetDstIdent(c.destination);
    const bool accepted = Over(&other, c.row, utdsEnter);
    EXPECT_EQ(accepted, c.editKind != 0);
    if (!accepted) {
      tree.VSTIOUnitsDragDrop(&other, At(c.row));
      continue;
    }
    EXPECT_EQ(tree.GetEditObject()->Kind, c.editKind);
    undo->ClearHistory();
    tree.VSTIOUnitsDragDrop(&other, At(c.row));
    EXPECT_EQ(tree.GetEditObject()->Result, uer_Success);
    EXPECT_FALSE(LastStep().empty());
    // The drag object the other view holds is left alone.
    EXPECT_EQ(other.Kind, c.kind);
    undo->Undo();
    device = dynamic_cast<Mpd_ns::TNetDevice*>(scope.Project()->GetNetDevices()->GetByIndex(0));
    frame = device->GetIOUnit(20);
    faderA = device->GetIOUnit(21);
    faderB = device->GetIOUnit(22);
    controller.SetDevice(device);
    tree.FRoot.Device = device;
    EXPECT_EQ(Peer(frame, 1), faderA);
    EXPECT_EQ(Peer(frame, 3), faderB);
  }
}

TEST_F(UnitsTreeDrag, ARefusedTestRejectsTheDropAndAFailedEditLeavesTheTree) {
  // Slot 1's fader onto the console link: the controller refuses.
  TQRBUnitDragCtrlObj* drag = StartOwnDrag(0);
  EXPECT_FALSE(Over(drag, 4, utdsEnter));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(Over(drag, 4));
  EXPECT_EQ(asked, 1);
  tree.VSTIOUnitsDragDrop(drag, At(4));
  EXPECT_EQ(Peer(frame, 1), faderA);
  EXPECT_EQ(undo->GetLastStep(), nullptr);
  // Accepted over slot 2, then dropped elsewhere: refused as well.
  EXPECT_TRUE(Over(drag, 1));
  tree.VSTIOUnitsDragDrop(drag, At(3));
  EXPECT_EQ(Peer(frame, 1), faderA);
  EXPECT_EQ(undo->GetLastStep(), nullptr);

  // Accepted over slot 2; before the drop another unit takes slot 2, so the edit fails.
  EXPECT_TRUE(Over(drag, 1));
  IIOUnit* spare = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 24, L"Hall spare");
  ASSERT_TRUE(frame->ConnectPart(2, spare, 1, false));
  const std::vector<std::string> before = UTListing(tree);
  tree.VSTIOUnitsDragDrop(drag, At(1));
  EXPECT_EQ(tree.GetEditObject()->Result, uer_Failed);
  EXPECT_EQ(Peer(frame, 1), faderA);
  EXPECT_EQ(Peer(frame, 2), spare);
  EXPECT_EQ(UTListing(tree), before);
  // A second drop after the edit ran does not run it again.
  const int calls = asked;
  tree.VSTIOUnitsDragDrop(drag, At(1));
  EXPECT_EQ(asked, calls);
}

}  // namespace
}  // namespace Unitslink_ns
