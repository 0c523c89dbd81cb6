// Reordering, sorting and the drag-and-drop decisions of the edit controller on a flat list of
// five items: moves keep the moved elements' order and clamp at the ends, each is one named
// undo step, reorder levels bring and take the drag-move action, and a drag over the control
// finds its handler and acceptance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObjectVector.h"

using QrbTest::TECRecordingUndo;
using QrbTest::TECTestController;

namespace {

// A root with the items A to E, listed flat by a controller in cmEdit.
struct FiveItems : ::testing::Test {
  FiveItems() : resolver(&root) {
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
      items.push_back(root.items.Add(static_cast<std::uint32_t>(10 + items.size()), name));
  }
  void SetUp() override {
    controller.Support(0x34);  // several selected at a time
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetContext(&root.items, true, nullptr);
    controller.SetUndoManager(&undo);
  }
  void TearDown() override { controller.SetEditMode(Qrbobjedit::cmOff); }
  std::wstring Order() {
    std::wstring order;
    for (std::uint32_t i = 0; i < root.items.Size(); ++i)
      order += dynamic_cast<QrbTest::TECItem*>(root.items.GetByIndex(i))->name;
    return order;
  }
  void SelectNames(const std::wstring& names) {
    controller.ClearSelection(false);
    for (wchar_t name : names)
      for (QrbTest::TECItem* item : items)
        if (item->name == std::wstring(1, name)) controller.Select(item, false);
  }

  QrbTest::TECRoot root;
  std::vector<QrbTest::TECItem*> items;
  QrbTest::TECUIDResolver resolver;
  TECTestController controller;
  TECRecordingUndo undo;
};

TEST_F(FiveItems, MovingTheSelectionByADistanceKeepsItsOrderAndClampsAtBothEnds) {
  struct Case {
    const wchar_t* selected;
    std::int32_t target, source;
    const wchar_t* order;
  } cases[] = {
      {L"AB", 2, 0, L"CDABE"},   // down by two, the last selected first
      {L"CD", 6, 3, L"ABECD"},   // down by three: D stops at the end, C keeps its distance to it
      {L"DE", 7, 4, L"ABCDE"},   // the last two down by three: already at the end
      {L"BD", 0, 3, L"BADCE"},   // up by three: B stops at the top, D moves by what B moved
      {L"B", -1, 1, L"ACDEB"},   // a negative target: to the end
      {L"C", 2, 2, L"ABCDE"},    // no distance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selected " << testing::PrintToString(std::wstring(c.selected))
                                    << " target " << c.target);
    root.items.Sort(1);  // back to A to E by ID
    controller.UpdateObjectsList();
    SelectNames(c.selected);
    undo.calls.clear();
    controller.MoveSelectionToIndex(c.target, c.source);
    EXPECT_EQ(Order(), c.order);
    if (std::wstring(c.order) != L"ABCDE") {
      EXPECT_EQ(undo.calls.back(), L"End Move Element");
    }
    // The rows follow the container.
    EXPECT_EQ(controller.GetElementAt(nullptr, 0)->GetName(), std::wstring(1, c.order[0]));
  }
}

TEST_F(FiveItems, MovingTheSelectionToARowLinesItUpThereInOneNamedStep) {
  struct Case {
    const wchar_t* selected;
    std::int32_t target;
    const wchar_t* order;
  } cases[] = {
      {L"BD", 0, L"BDACE"},   // up: the block starts at the row
      {L"AC", 4, L"BDEAC"},   // down: the block ends at the row
      {L"BE", 2, L"ACBED"},   // one from above, one from below: the block starts at the row
      {L"A", -1, L"BCDEA"},   // -1: the last row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.target);
    root.items.Sort(1);
    controller.UpdateObjectsList();
    SelectNames(c.selected);
    undo.calls.clear();
    EXPECT_TRUE(controller.MoveSelection(c.target));
    EXPECT_EQ(Order(), c.order);
    ASSERT_GE(undo.calls.size(), 3u);
    EXPECT_EQ(undo.calls.front(), L"Begin");
    EXPECT_EQ(undo.calls[1], L"Save MoveSelection");
    EXPECT_EQ(undo.calls.back(), L"End Move Element");
    EXPECT_EQ(undo.nesting, 0);
  }
}

// The model's vectors of named elements sort by name; the fixture's own vector sorts only by ID.
class TNamedItems : public Bo_ns::TBaseObjectVector<QrbTest::TECItem> {
 public:
  explicit TNamedItems(Bo_ns::IBlockObject* parent) : TBaseObjectVector(nullptr, parent, 3, L"Item", 0) {}
  Bo_ns::IBlockObject* CreateElem() override { return new QrbTest::TECItem(this); }
};

TEST_F(FiveItems, SortingByNameIsOneStepWithItsCaption) {
  TNamedItems named(&root);
  for (const wchar_t* name : {L"D", L"B", L"E", L"A", L"C"}) {
    auto* item = dynamic_cast<QrbTest::TECItem*>(named.InsertNew(-1));
    item->SetID(static_cast<std::uint32_t>(named.Size() + 40), 0);
    item->name = name;
  }
  controller.SetContext(&named, true, nullptr);
  const auto order = [&named] {
    std::wstring text;
    for (std::uint32_t i = 0; i < named.Size(); ++i)
      text += dynamic_cast<QrbTest::TECItem*>(named.GetByIndex(i))->name;
    return text;
  };
  undo.calls.clear();
  EXPECT_TRUE(controller.SortAscending());
  EXPECT_EQ(order(), L"ABCDE");
  EXPECT_EQ(undo.calls, (std::vector<std::wstring>{L"Begin", L"Save Sort ascending",
                                                    L"End Sort Element's by name in ascending order"}));
  undo.calls.clear();
  EXPECT_TRUE(controller.SortDescending());
  EXPECT_EQ(order(), L"EDCBA");
  EXPECT_EQ(undo.calls.back(), L"End Sort Element's by name in descending order");
  EXPECT_EQ(controller.GetElementAt(nullptr, 0)->GetName(), L"E") << "the rows follow";
  // Without a context nothing is sorted or moved.
  controller.SetContext(nullptr, true, nullptr);
  EXPECT_FALSE(controller.SortAscending());
  EXPECT_FALSE(controller.MoveSelection(0));
  named.Clear();
}

TEST(EditControllerMoveLevels, RegisteringALevelBringsTheDragMoveAndTheLastOneTakesItAway) {
  struct Case {
    bool supportedBefore;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    TECTestController controller;
    if (c.supportedBefore) controller.Support(53);
    controller.RegisterMoveLevel(7, 0);
    controller.RegisterMoveLevel(9, 1);
    EXPECT_TRUE(controller.IsActionSupported(53));
    EXPECT_EQ(controller.HasState(Qrbobjedit::ecs_MoveLevels), !c.supportedBefore);
    EXPECT_EQ(controller.GetMoveLevel(1), 9);
    controller.UnregisterMoveLevel(0);
    EXPECT_TRUE(controller.IsActionSupported(53));
    controller.UnregisterMoveLevel(1);
    EXPECT_EQ(controller.IsActionSupported(53), c.supportedBefore) << "the controller's own 53 stays";
    EXPECT_FALSE(controller.HasState(Qrbobjedit::ecs_MoveLevels));
    EXPECT_EQ(controller.GetMoveLevel(1), 0);
  }
}

// Takes drags over its master when its flag says so.
class DropSlave : public TECTestController {
 public:
  bool CanAcceptDrag(Qrbobjedit::TQRBEditCtrlDragObject* drag) override {
    ++asked;
    if (!takes) return false;
    drag->Accept = true;
    return true;
  }
  bool takes = false;
  int asked = 0;
};

// Answers no drag itself, so its slaves are asked.
class PassingController : public TECTestController {
 public:
  bool CanAcceptDrag(Qrbobjedit::TQRBEditCtrlDragObject*) override { return false; }
};

TEST_F(FiveItems, TheOwnDragObjectIsKeptApartFromThePoolAndAcceptedByTheMoveAction) {
  SelectNames(L"BC");
  Qrbobjedit::TQRBEditCtrlDragObject* drag = controller.GetDragObject(nullptr, 54, true, true);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag, controller.GetOwnDragObject());
  EXPECT_EQ(drag->SrcObjects().Count(), 2u);
  EXPECT_EQ(drag->ActionID, 54u);
  // Parameter objects of actions never hand out the drag object.
  Qrbobjedit::TQRBEditCtrlDragObject* params = controller.CreateActionParams(8, nullptr, true, true);
  EXPECT_NE(params, drag);
  params->Reset();

  // Acceptance: 53 for the own object, 55 for another; entering clears an earlier accept.
  Qrbobjedit::TQRBEditCtrlDragObject other(nullptr, nullptr);
  struct Case {
    Qrbobjedit::TQRBEditCtrlDragObject* object;
    unsigned supported;
    bool accept;
  } cases[] = {{drag, 0, false}, {drag, 53, true}, {drag, 55, false}, {&other, 53, false}, {&other, 55, true}};
  for (const Case& c : cases) {
    TECTestController target;
    if (c.supported) target.Support(c.supported);
    c.object->Accept = !c.accept;
    c.object->DragState = Qrbobjedit::eds_Move;
    if (c.object == drag) {
      // The own object of the asked controller.
      target.Initialize();
      Qrbobjedit::TQRBEditCtrlDragObject* own = target.GetDragObject(nullptr, 54, true, false);
      own->Accept = !c.accept;
      target.QueryDropHandler(own);
      EXPECT_EQ(own->Accept, c.accept) << c.supported;
      EXPECT_EQ(own->ActionInfo.Handler, &target);
    } else {
      target.QueryDropHandler(c.object);
      EXPECT_EQ(c.object->Accept, c.accept) << c.supported;
    }
  }
  // The end of the drag resets the own object.
  EXPECT_TRUE(controller.DoEndDrag(nullptr));
  EXPECT_EQ(drag->SrcObjects().Count(), 0u);
  EXPECT_EQ(drag->GetController(), nullptr);

  // The event may hand out another object, prepared the same way.
  Qrbobjedit::TQRBEditCtrlDragObject supplied(nullptr, nullptr);
  controller.OnGetDragObject = [&supplied](Qrbobjedit::TQRBEditControllerBase*, void*,
                                           Qrbobjedit::TQRBEditCtrlDragObject*& out) { out = &supplied; };
  int control = 0;
  EXPECT_EQ(controller.GetDragObject(&control, 54, true, true), &supplied);
  EXPECT_EQ(supplied.SrcObjects().Count(), 2u);
  EXPECT_EQ(supplied.Sender, static_cast<void*>(&control));
  EXPECT_EQ(supplied.GetController(), &controller);
  supplied.Reset();
  controller.OnGetDragObject = nullptr;
}

TEST(EditControllerDrag, ASlaveRegisteredForDragOverHandlesWhatItsMasterDoesNot) {
  PassingController master;
  DropSlave slave;
  master.Initialize();
  slave.Initialize();
  master.SetEditMode(Qrbobjedit::cmEdit);
  slave.SetEditMode(Qrbobjedit::cmEdit);
  ASSERT_TRUE(slave.SetMaster(&master));
  slave.UpdateMasterLink(&master, true, Qrbobjedit::surDoDragOver, {});
  Qrbobjedit::TQRBEditCtrlDragObject drag(nullptr, nullptr);
  drag.DragState = Qrbobjedit::eds_Enter;
  drag.Accept = true;
  master.QueryDropHandler(&drag);
  EXPECT_EQ(drag.ActionInfo.Handler, &master) << "nobody answered";
  EXPECT_FALSE(drag.Accept) << "entering clears the accept";
  EXPECT_EQ(slave.asked, 1);
  slave.takes = true;
  master.QueryDropHandler(&drag);
  EXPECT_EQ(drag.ActionInfo.Handler, &slave);
  EXPECT_EQ(drag.ActionInfo.Executor, &master);
  EXPECT_TRUE(drag.Accept);
}

}  // namespace

namespace {

TEST(EditControllerMove, RowsOfTwoLevelsMoveNothingAndALevelWithoutContainerNeither) {
  QrbTest::TECTree data;
  QrbTest::TECUIDResolver resolver(&data.root);
  TECTestController controller;
  TECRecordingUndo undo;
  controller.Support(0x34);
  controller.SetOption(Qrbobjedit::eco_TreeList, true);
  controller.Initialize();
  controller.SetEditMode(Qrbobjedit::cmEdit);
  controller.SetContext(&data.root.items, true, nullptr);
  controller.SetUndoManager(&undo);
  const std::int32_t a1 = controller.GetElementIndex(data.a1);
  const std::int32_t b = controller.GetElementIndex(data.b);
  const std::int32_t a2 = controller.GetElementIndex(data.a2);
  ASSERT_TRUE(a1 > 0 && b > a1 && a2 > a1);
  controller.Select(data.a1, false);
  // A kid onto a top-level row: two levels.
  EXPECT_FALSE(controller.MoveSelectionToIndex(b, a1));
  // Kids among themselves: their level has no container of its own.
  EXPECT_FALSE(controller.MoveSelectionToIndex(a2, a1));
  EXPECT_FALSE(controller.MoveSelection(a2));
  EXPECT_EQ(data.a->kids[0].get(), data.a1);
  EXPECT_TRUE(undo.calls.empty());
  // Top-level rows move within the context.
  controller.ClearSelection(false);
  controller.Select(data.a, false);
  EXPECT_TRUE(controller.MoveSelectionToIndex(controller.GetElementIndex(data.c), controller.GetElementIndex(data.a)));
  EXPECT_EQ(data.root.items.GetByIndex(2), static_cast<Bo_ns::IBlockObject*>(data.a));
  EXPECT_EQ(undo.calls.back(), L"End Move Element");
  controller.SetEditMode(Qrbobjedit::cmOff);
}

}  // namespace
