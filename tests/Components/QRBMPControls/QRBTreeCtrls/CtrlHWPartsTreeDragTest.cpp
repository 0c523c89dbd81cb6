// The hardware parts tree as the parts browser of an I/O unit controller on a real device of the
// sample database: the unit edit controller's compatible parts for a free slot of the Frame-4
// reach the tree's filter; a Fader-4 dragged from the tree and dropped on that slot through the
// I/O unit controller is added and connected in one undo step that undo takes back; a unit
// dragged onto the tree reaches the linked controller as action 103.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "Components/QRBMPControls/QRBTreeCtrls/CtrlHWPartsTree.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;
using Mp_ctrls::TCtrlHWPartData;

namespace {

// Matches the creator signature the class broker's Register takes. The class info argument is left
// unnamed because the new row needs only its parent.
Bo_ns::IQRBClass* HWPTDragCreatePartData(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  return new TCtrlHWPartData(parent);
}

// Searches depth first and returns the first row that carries a part definition and the wanted ID.
// A row without a definition never matches, even with an equal ID, but its children are still
// searched. An entry that is not a TCtrlHWPartData is skipped together with whatever lies below
// it. A null list ends the recursion with null.
TCtrlHWPartData* HWPTDragFind(TCtrlHWPartsTree& tree, Bo_ns::TObjectsList* list, std::uint32_t partID) {
  for (std::uint32_t i = 0; list && i < list->Count(); ++i) {
    auto* element = dynamic_cast<TCtrlHWPartData*>(list->GetItem(i).TryGetEditObject());
    if (!element) continue;
    if (element->partDef && element->partID == partID) return element;
    if (TCtrlHWPartData* below = HWPTDragFind(tree, tree.GetChildList(element, nullptr), partID)) return below;
  }
  return nullptr;
}

// Gives the unit at the other end of the port, or null for a null unit. The peer's own port number
// is fetched because the call needs somewhere to write it, then dropped.
Mpd_ns::IIOUnit* HWPTDragPeer(Mpd_ns::IIOUnit* unit, std::uint32_t port) {
  std::uint32_t peerPort = 0;
  return unit ? unit->GetPeerAtPort(port, peerPort) : nullptr;
}

struct CtrlHWPartsTreeDragTest : ::testing::Test {
  void SetUp() override {
    Mp_ctrls::RegisterMpCtrlsClasses();
    Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
    // SetUp runs again for each test while the broker may already hold the class, so registration
    // happens only when it is absent.
    if (broker && !broker->IsRegistered(&Mp_ctrls::CLSID_TCtrlHWPartData))
      broker->Register(&Mp_ctrls::CLSID_TCtrlHWPartData, &HWPTDragCreatePartData, "Mp_ctrls::TCtrlHWPartData");
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
    // The two connections made above are setup. With the history cleared, an undo in a test can't
    // reach back to them.
    app.Undo()->ClearHistory();
    link = std::make_unique<THWInfoDBLinkBO>(nullptr, device->AsMPO()->GetHWInfoDB());
    TCtrlHWPartsTreeInit init(nullptr, L"UnitTreeRoot");
    tree = std::make_unique<TCtrlHWPartsTree>(nullptr, &init);
    tree->Initialize();
    tree->SetEditMode(cmEdit);
    tree->SetContext(link.get(), true, nullptr);
    items.Initialize();
    items.SetEditMode(cmEdit);
    items.SetUndoManager(app.Undo());
    items.SetContext(frame->AsMPO()->AsBO(), true, nullptr);
    items.SetPartsBrowser(tree.get());
  }
  void TearDown() override {
    // The controller lets go of the tree first, while the tree still exists, and only then do both
    // leave edit mode.
    items.SetPartsBrowser(nullptr);
    items.SetEditMode(cmOff);
    tree->SetEditMode(cmOff);
  }
  // False has two causes: no row for the part was found, or the row is there but the filter hides
  // it.
  bool Visible(std::uint32_t partID) {
    TCtrlHWPartData* element = HWPTDragFind(*tree, tree->GetRootList(), partID);
    return element && tree->IsElementVisible(element);
  }

  // Members are destroyed in reverse order, so the controller goes before the tree, the tree
  // before the link, and the application last. Keep this order, since the tree was given a raw
  // pointer to the link and the controller one to the tree.
  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  std::unique_ptr<THWInfoDBLinkBO> link;
  std::unique_ptr<TCtrlHWPartsTree> tree;
  TEditControllerMPIOUnit items{nullptr, nullptr};
};

TEST_F(CtrlHWPartsTreeDragTest, TheSelectedSlotFiltersTheTreeAndADroppedFaderIsAddedAndConnected) {
  Unitslink_ns::TQRBUnitEditController* edit = items.GetUnitEditController(true);
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(HWPTDragPeer(frame, 4), nullptr) << "slot 4 is free";
  // "Show only connectable to context" with the Frame-4's slot 4 selected.
  edit->SetSelectedIdent(Mpd_ns::TBUnitItemIdent(20, 4, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, frame->AsMPO(), 0), false);
  // Nothing here sets the filter on the tree directly; the selection made on the edit controller
  // has to arrive through the parts browser link.
  ASSERT_TRUE(tree->GetShowCompatibleOnly());
  ASSERT_FALSE(tree->GetCompatibleParts().empty());
  EXPECT_TRUE(Visible(QrbTest::kSampleFader4));
  EXPECT_TRUE(Visible(QrbTest::kSampleCentral));
  EXPECT_TRUE(Visible(2203)) << "Central-TA";
  EXPECT_FALSE(Visible(2301)) << "the Strip-8 does not fit the slot";

  // The drag: started on the Fader-4's row, entering the tree, dropped on slot 4.
  TCtrlHWPartData* fader = HWPTDragFind(*tree, tree->GetRootList(), QrbTest::kSampleFader4);
  ASSERT_NE(fader, nullptr);
  ASSERT_TRUE(tree->Select(fader, true));
  TQRBEditCtrlDragObject* started = tree->GetDragObject(nullptr, kHWPartsActionDrag, true, true);
  ASSERT_NE(started, nullptr);
  started->ActionInfo.Enabled = true;
  tree->DoOnDragStart(started);
  auto* drag = dynamic_cast<Unitslink_ns::TQRBUnitDragCtrlObj*>(started);
  ASSERT_NE(drag, nullptr);
  std::vector<std::uint32_t> heard;
  // Hooked up after DoOnDragStart, so the list holds only what the later calls report.
  // Notifications with a state other than 1 are ignored.
  items.OnNotifyActionState = [&](TQRBEditControllerBase*, TQRBEditControllerBase*, std::uint32_t id,
                                  std::uint32_t state, TQRBEditCtrlDragObject*) {
    if (state == 1) heard.push_back(id);
  };
  EXPECT_TRUE(tree->CanAcceptDrag(drag));
  EXPECT_EQ(drag->ActionID, kHWPartsActionShowAll);
  Mpd_ns::TBUnitItemIdent slot(20, 4, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, frame->AsMPO(), 0);
  drag->AddHitObject(&slot, false, 0, nullptr);
  drag->DragState = eds_Move;
  // This query settles the action before the drop: it sets Accept and changes ActionID from the
  // tree's show-all action to 106.
  ASSERT_TRUE(items.CanAcceptDrop(drag));
  EXPECT_TRUE(drag->Accept);
  EXPECT_EQ(drag->ActionID, 106u);
  // Taken just before the drop, so the check below is relative: adding the unit and connecting it
  // must raise the count by exactly one.
  const std::size_t steps = app.Undo()->GetStepCount();
  EXPECT_EQ(items.HandleDrop(drag), 1);
  Mpd_ns::IIOUnit* added = HWPTDragPeer(frame, 4);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetTypeID(), QrbTest::kSampleFader4);
  EXPECT_EQ(app.Undo()->GetStepCount(), steps + 1);
  int target = 0;
  tree->DoEndDrag(&target);
  EXPECT_EQ(heard, (std::vector<std::uint32_t>{100, 106, 101}));
  app.Undo()->Undo();
  EXPECT_EQ(HWPTDragPeer(frame, 4), nullptr);

  // A unit of the painter dragged onto the tree: action 103 for the linked controller.
  Mpd_ns::TBUnitItemIdent unit(22, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, device->GetIOUnit(22)->AsMPO(), 0);
  Unitslink_ns::TQRBUnitDragCtrlObj other(nullptr, &items);
  // The source ident is a local variable, so the drag object must not own it.
  other.SetFlags(edo_OwnedSrcObjects, false);
  other.AddSrcObject(&unit, false, nullptr);
  // The refusal still fills in ActionID, so the return value alone doesn't tell whether the tree
  // has an action for the drag.
  EXPECT_FALSE(tree->CanAcceptDrag(&other));
  EXPECT_EQ(other.ActionID, kHWPartsActionDropOnTree);
  heard.clear();
  tree->DropOwnObjects(&other);
  EXPECT_EQ(heard, (std::vector<std::uint32_t>{103}));
  EXPECT_NE(other.Result, Unitslink_ns::uer_UnknownResult);
}

}  // namespace
