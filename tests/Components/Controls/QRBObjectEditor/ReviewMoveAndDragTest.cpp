// Reordering, sorting, dragging and dropping on the fader channels of a real device of the sample
// hardware database: each move and sort is one named step of the project's undo manager that
// undoes to the order before, the drag object is accepted by the drag-move action alone, and a
// drop on the drop row runs the row's action.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "support/SampleNetDevice.h"

namespace {

using Qrbobjedit::TQRBEditCtrlDragObject;
using QrbTest::TECTestController;

// Forwards to the project's own undo manager and keeps the captions it is given.
class CaptionUndo final : public Bo_ns::IUndoManager {
 public:
  explicit CaptionUndo(Bo_ns::IUndoManager* real) : real_(real) {}
  void ClearHistory() override { real_->ClearHistory(); }
  void BeginEdit() override {
    calls.push_back(L"Begin");
    real_->BeginEdit();
  }
  void SaveObject(Bo_ns::IBlockObject* object, const wchar_t* caption, const std::wstring& name,
                  const std::wstring& value) override {
    calls.push_back(std::wstring(L"Save ") + caption);
    real_->SaveObject(object, caption, name, value);
  }
  void DiscardSaved() override { real_->DiscardSaved(); }
  bool CancelEdit(const std::wstring& caption) override { return real_->CancelEdit(caption); }
  void EndEdit(const std::wstring& caption) override {
    calls.push_back(L"End " + caption);
    real_->EndEdit(caption);
  }
  void Undo() override { real_->Undo(); }
  void FillStepList(Bo_ns::TUndoStepList* list, std::int32_t since) override { real_->FillStepList(list, since); }
  void GetHistoryText(std::wstring& text, std::int32_t count) override { real_->GetHistoryText(text, count); }
  Bo_ns::IUndoStep* GetLastStep() override { return real_->GetLastStep(); }
  std::wstring GetStatusText() override { return real_->GetStatusText(); }
  void SetProgressCallback(Bo_ns::TUndoEvent event) override { real_->SetProgressCallback(event); }
  void SetRestoredCallback(Bo_ns::TUndoEvent event) override { real_->SetRestoredCallback(event); }
  std::int32_t CountObjectSaved(Bo_ns::IBlockObject* object) override { return real_->CountObjectSaved(object); }
  std::int32_t GetSavedObjectCount(bool all) override { return real_->GetSavedObjectCount(all); }
  bool IsIdle() override { return real_->IsIdle(); }
  std::wstring GetLastError() override { return real_->GetLastError(); }
  std::vector<std::wstring> calls;

 private:
  Bo_ns::IUndoManager* real_;
};

// A real device with five fader channels, listed flat by a block-object controller over the
// device's fader channel vector, with the project's undo manager.
struct ReviewMoveAndDragFaderChannels : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    channels = device->GetAudio()->GetFaderChannels();
    ASSERT_NE(channels, nullptr);
    ASSERT_EQ(channels->Size(), 0u) << "a new device has no fader channels";
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"}) {
      auto* channel = dynamic_cast<Bo_ns::IQRBEditObject*>(channels->InsertNew(-1));
      ASSERT_NE(channel, nullptr);
      ASSERT_TRUE(channel->SetLabel(name));
      ASSERT_EQ(channel->GetName(), name);
    }
    undoManager = scope.Project()->GetUndoManager();
    ASSERT_NE(undoManager, nullptr);
    undoManager->ClearHistory();
    undo = std::make_unique<CaptionUndo>(undoManager);
    controller.Support(0x34);
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(channels), true, nullptr);
    controller.SetUndoManager(undo.get());
    ASSERT_EQ(controller.GetElementCount(nullptr, false, false), 5u);
  }
  void TearDown() override { controller.SetEditMode(Qrbobjedit::cmOff); }
  Bo_ns::IQRBEditObject* Channel(std::uint32_t i) {
    return dynamic_cast<Bo_ns::IQRBEditObject*>(channels->GetByIndex(i));
  }
  // The first letters of the channels' names, in the vector's order.
  std::wstring Order() {
    std::wstring order;
    for (std::uint32_t i = 0; i < channels->Size(); ++i) order += Channel(i)->GetName().substr(0, 1);
    return order;
  }
  // The channels named, selected alone.
  void SelectNames(const std::wstring& names) {
    controller.ClearSelection(false);
    for (wchar_t name : names)
      for (std::uint32_t i = 0; i < channels->Size(); ++i)
        if (Channel(i)->GetName().substr(0, 1) == std::wstring(1, name)) controller.Select(Channel(i), false);
    ASSERT_EQ(controller.GetSelectedCount(), names.size());
  }
  std::wstring MoveCaption() { return L"End Move " + controller.GetElementTypeName(); }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Bo_ns::IBOBaseVector* channels = nullptr;
  Bo_ns::TUndoManager* undoManager = nullptr;
  std::unique_ptr<CaptionUndo> undo;
  TECTestController controller;
};

TEST_F(ReviewMoveAndDragFaderChannels, MovingByADistanceClampsAndIsUndoneInOneStep) {
  struct Case {
    const wchar_t* selected;
    std::int32_t target, source;
    const wchar_t* order;
  } cases[] = {
      {L"CD", 6, 3, L"ABECD"},  // down by three: D stops at the last row, C keeps its distance
      {L"DE", 7, 4, L"ABCDE"},  // the last two down by three: already at the end, nothing moves
      {L"BD", 0, 3, L"BADCE"},  // up by three: B stops at the top, D moves as far as B did
      {L"AC", 1, 0, L"BADCE"},  // down by one, the later one first
      {L"B", -1, 1, L"ACDEB"},  // a negative target: to the last row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selected " << testing::PrintToString(std::wstring(c.selected))
                                    << " target " << c.target << " source " << c.source);
    ASSERT_EQ(Order(), L"ABCDE");
    controller.UpdateObjectsList();
    SelectNames(c.selected);
    undo->calls.clear();
    const std::size_t steps = undoManager->GetStepCount();
    controller.MoveSelectionToIndex(c.target, c.source);
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(controller.GetElementAt(nullptr, 0)->GetName(), std::wstring(1, c.order[0])) << "rows follow";
    EXPECT_TRUE(undoManager->IsIdle());
    if (std::wstring(c.order) == L"ABCDE") {
      EXPECT_EQ(undoManager->GetStepCount(), steps) << "a move that moves nothing leaves no step";
      continue;
    }
    ASSERT_FALSE(undo->calls.empty());
    EXPECT_EQ(undo->calls.front(), L"Begin");
    EXPECT_EQ(undo->calls.back(), MoveCaption());
    EXPECT_EQ(std::count(undo->calls.begin(), undo->calls.end(), L"Begin"), 1);
    EXPECT_EQ(undoManager->GetStepCount(), steps + 1) << "one undo step for the whole move";
    for (const wchar_t name : std::wstring(c.selected)) {
      for (std::uint32_t i = 0; i < channels->Size(); ++i)
        if (Channel(i)->GetName().substr(0, 1) == std::wstring(1, name)) {
          EXPECT_TRUE(controller.IsSelected(Channel(i))) << "the moved channels stay selected";
        }
    }
    undoManager->Undo();
    controller.UpdateObjectsList();
    EXPECT_EQ(Order(), L"ABCDE") << "the undo gives the order back";
  }
}

TEST_F(ReviewMoveAndDragFaderChannels, MovingToARowKeepsTheRelativeOrderAndSavesTheVector) {
  struct Case {
    const wchar_t* selected;
    std::int32_t target;
  } cases[] = {{L"BD", 0}, {L"AC", 4}, {L"BE", 2}, {L"BE", 1}, {L"AD", 3}, {L"CE", 4}, {L"A", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selected " << testing::PrintToString(std::wstring(c.selected))
                                    << " target " << c.target);
    ASSERT_EQ(Order(), L"ABCDE");
    controller.UpdateObjectsList();
    SelectNames(c.selected);
    undo->calls.clear();
    EXPECT_TRUE(controller.MoveSelection(c.target));
    const std::wstring order = Order();
    // The selected channels stand together, in their order before the move, and one of them
    // is at the target row (the last row for -1).
    const std::wstring selected(c.selected);
    const std::size_t first = order.find(selected.front());
    EXPECT_EQ(order.substr(first, selected.size()), selected) << order;
    const std::int32_t row = c.target < 0 ? 4 : c.target;
    EXPECT_NE(selected.find(order[static_cast<std::size_t>(row)]), std::wstring::npos) << order;
    // The others keep their order too.
    std::wstring others;
    for (wchar_t name : order)
      if (selected.find(name) == std::wstring::npos) others += name;
    std::wstring othersBefore;
    for (wchar_t name : std::wstring(L"ABCDE"))
      if (selected.find(name) == std::wstring::npos) othersBefore += name;
    EXPECT_EQ(others, othersBefore);
    ASSERT_GE(undo->calls.size(), 3u);
    EXPECT_EQ(undo->calls[0], L"Begin");
    EXPECT_EQ(undo->calls[1], L"Save MoveSelection");
    EXPECT_EQ(undo->calls.back(), MoveCaption());
    EXPECT_TRUE(undoManager->IsIdle());
    undoManager->Undo();
    controller.UpdateObjectsList();
    EXPECT_EQ(Order(), L"ABCDE") << "the undo gives the order back";
  }
}

TEST_F(ReviewMoveAndDragFaderChannels, SortingByNameIsOneCaptionedStepThatUndoes) {
  // Relabelled to Delta Bravo Echo Alpha Charlie (a label is unique among the channels).
  const wchar_t* names[] = {L"Delta", L"Bravo", L"Echo", L"Alpha", L"Charlie"};
  for (std::uint32_t i = 0; i < 5; ++i) ASSERT_TRUE(Channel(i)->SetLabel(names[i]));
  controller.UpdateObjectsList();
  undoManager->ClearHistory();
  const std::wstring type = controller.GetElementTypeName();

  undo->calls.clear();
  EXPECT_TRUE(controller.SortAscending());
  EXPECT_EQ(Order(), L"ABCDE");
  EXPECT_EQ(undo->calls, (std::vector<std::wstring>{L"Begin", L"Save Sort ascending",
                                                     L"End Sort " + type + L"'s by name in ascending order"}));
  EXPECT_EQ(controller.GetElementAt(nullptr, 0)->GetName(), L"Alpha") << "rows follow";

  undo->calls.clear();
  EXPECT_TRUE(controller.SortDescending());
  EXPECT_EQ(Order(), L"EDCBA");
  ASSERT_EQ(undo->calls.size(), 3u);
  EXPECT_EQ(undo->calls[1], L"Save Sort descending");
  EXPECT_NE(undo->calls[2].find(L"descending"), std::wstring::npos) << Platform::ToUtf8(undo->calls[2]);
  EXPECT_NE(undo->calls[2].find(type), std::wstring::npos) << Platform::ToUtf8(undo->calls[2]);
  EXPECT_EQ(undoManager->GetStepCount(), 2u);

  undoManager->Undo();
  controller.UpdateObjectsList();
  EXPECT_EQ(Order(), L"ABCDE");
  undoManager->Undo();
  controller.UpdateObjectsList();
  EXPECT_EQ(Order(), L"DBEAC");
}

TEST_F(ReviewMoveAndDragFaderChannels, TheOwnDragObjectIsAcceptedByTheMoveActionAndDropsAMove) {
  QrbTest::TECVisualizerScope visualizers;
  QrbTest::TECTestControl control;
  ASSERT_TRUE(controller.SetVisualControl(&control, false));
  ASSERT_NE(controller.GetVisualizer(), nullptr);
  controller.Support(54);
  SelectNames(L"B");

  TQRBEditCtrlDragObject* drag = controller.OnDragStart();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag, controller.GetOwnDragObject());
  EXPECT_EQ(drag->ActionID, 54u);
  EXPECT_EQ(drag->GetController(), &controller);
  ASSERT_EQ(drag->SrcObjects().Count(), 1u);
  EXPECT_EQ(drag->SrcObjects().GetItem(0).TryGetEditObject(), Channel(1));

  // Without 53 the own drag is not accepted; a reorder level brings 53 (state 0x400) and the
  // accept; another drag object needs 55.
  drag->DragState = Qrbobjedit::eds_Enter;
  drag->Accept = true;
  controller.QueryDropHandler(drag);
  EXPECT_FALSE(drag->Accept);
  EXPECT_FALSE(controller.IsActionSupported(53));
  controller.RegisterMoveLevel(1, 0);
  EXPECT_TRUE(controller.IsActionSupported(53));
  EXPECT_TRUE(controller.HasState(0x400));
  drag->DragState = Qrbobjedit::eds_Move;
  controller.QueryDropHandler(drag);
  EXPECT_TRUE(drag->Accept);
  EXPECT_EQ(drag->ActionInfo.Handler, &controller);
  TQRBEditCtrlDragObject other(nullptr, nullptr);
  EXPECT_TRUE(controller.CanAcceptDrag(&other));
  EXPECT_FALSE(other.Accept) << "another drag object needs 55";
  controller.Support(55);
  EXPECT_TRUE(controller.CanAcceptDrag(&other));
  EXPECT_TRUE(other.Accept);

  // The drop onto the fourth row moves the second channel there, as one step.
  drag->SourcePos.index = 1;
  drag->TargetIndex = 3;
  undo->calls.clear();
  const std::size_t steps = undoManager->GetStepCount();
  controller.DoDragDrop(drag, 3, 3);
  EXPECT_EQ(Order(), L"ACDBE");
  EXPECT_EQ(undoManager->GetStepCount(), steps + 1);
  EXPECT_EQ(undo->calls.back(), MoveCaption());
  EXPECT_TRUE(controller.DoEndDrag(nullptr));
  EXPECT_EQ(drag->SrcObjects().Count(), 0u) << "the end of the drag resets the drag object";
  undoManager->Undo();
  controller.UpdateObjectsList();
  EXPECT_EQ(Order(), L"ABCDE");

  // The last level taken away takes 53 and the state with it.
  controller.UnregisterMoveLevel(0);
  EXPECT_FALSE(controller.IsActionSupported(53));
  EXPECT_FALSE(controller.HasState(0x400));
  controller.SetEditMode(Qrbobjedit::cmOff);
  controller.SetVisualControl(nullptr, false);
}

// The undo runs on the manager alone: the controller hears of the rollback itself, lets go of the
// channel the undo deletes and lists and selects what is left.
TEST_F(ReviewMoveAndDragFaderChannels, ADropOnTheDropRowAddsAChannelThatUndoes) {
  controller.SetOption(Qrbobjedit::eco_DropTarget, true);
  controller.Support(1);
  controller.Support(54);
  controller.Support(53);
  controller.UpdateObjectsList();
  // The drop row follows the five channels.
  Bo_ns::IQRBEditObject* dropRow = controller.GetElementAt(nullptr, 5);
  ASSERT_NE(dropRow, nullptr);
  EXPECT_TRUE(controller.IsDropTargetIndex(5));
  SelectNames(L"B");
  TQRBEditCtrlDragObject* drag = controller.GetDragObject(nullptr, 54, true, true);
  ASSERT_NE(drag, nullptr);
  drag->DragState = Qrbobjedit::eds_Move;
  drag->TargetIndex = 5;
  controller.SetDragHit(drag, dropRow);
  ASSERT_EQ(drag->HitObjects().Count(), 1u);
  controller.QueryDropHandler(drag);
  EXPECT_TRUE(drag->Accept);
  const std::size_t steps = undoManager->GetStepCount();
  controller.DoDragDrop(drag, 5, 5);
  ASSERT_EQ(channels->Size(), 6u) << "the drop row's action 1 added a channel";
  EXPECT_EQ(Order().substr(0, 5), L"ABCDE") << "nothing moved";
  EXPECT_EQ(drag->HitObjects().Count(), 0u) << "the hit objects are cleared";
  EXPECT_EQ(undoManager->GetStepCount(), steps + 1);
  controller.DoEndDrag(nullptr);
  Bo_ns::IQRBEditObject* added = Channel(5);
  ASSERT_NE(added, nullptr);
  controller.Select(added, false);
  ASSERT_TRUE(controller.IsSelected(added));
  undoManager->Undo();
  EXPECT_EQ(channels->Size(), 5u) << "the undo takes the added channel away";
  // Without being asked, the controller lists the five channels and the drop row again, and
  // its selection holds only channels that are still there.
  EXPECT_EQ(controller.GetElementCount(nullptr, false, false), 6u);
  EXPECT_TRUE(controller.IsDropTargetIndex(5));
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(controller.GetElementAt(nullptr, i), Channel(i)) << i;
  Bo_ns::TObjectsList& selected = controller.GetSelectedList();
  for (std::uint32_t i = 0; i < selected.Count(); ++i) {
    Bo_ns::IQRBEditObject* held = selected.GetItem(i).TryGetEditObject();
    bool listed = false;
    for (std::uint32_t c = 0; c < channels->Size(); ++c) listed = listed || held == Channel(c);
    EXPECT_TRUE(listed) << "selected entry " << i << " is no channel of the vector";
  }
  controller.UpdateObjectsList();
  EXPECT_EQ(channels->Size(), 5u);
  EXPECT_EQ(Order(), L"ABCDE");
}

}  // namespace
