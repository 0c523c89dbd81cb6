// The selection of an edit controller: what each change leaves in the current list, how often it
// is reported, what the slaves hear; the queries and property texts over a selection; the
// default answers to the visualizers; the property writes of the editors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECValueFixture.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "support/ProtocolLog.h"

namespace {

using namespace Qrbobjedit;
using QrbTest::TECValueFixture;
using QrbTest::TECValueItem;
using Names = std::vector<std::wstring>;

struct SelectionCase {
  const char* name;
  bool multi;   // action 0x34 supported
  bool owned;   // option 5
  bool locked;  // the steps run inside a GUI lock
  bool frozen;  // bit 16 set before the steps
  std::function<void(TECValueFixture&)> steps;
  Names selected;
  int reports;
  std::size_t slaveSelections;
  Names deselected;
};

TEST(EditControllerSelection, EachChangeLeavesTheListAndTheReportsTheTableGives) {
  auto item = [](TECValueFixture& f, std::size_t i) { return f.Item(i); };
  const std::vector<SelectionCase> cases = {
      {"a second element replaces the first without multi-select", false, false, false, false,
       [&](TECValueFixture& f) {
         f.controller.Select(item(f, 1), true);
         f.controller.Select(item(f, 2), true);
       },
       {L"C"}, 2, 2, {}},
      {"the only selected element selected again changes nothing", false, false, false, false,
       [&](TECValueFixture& f) {
         f.controller.Select(item(f, 1), true);
         f.controller.Select(item(f, 1), true);
       },
       {L"B"}, 1, 1, {}},
      {"multi-select adds in list order", true, false, false, false,
       [&](TECValueFixture& f) {
         f.controller.Select(item(f, 2), true);
         f.controller.Select(item(f, 0), true);
       },
       {L"A", L"C"}, 2, 2, {}},
      {"clearing with notify tells each element and the slaves once more", true, false, false,
       false,
       [&](TECValueFixture& f) {
         f.controller.Select(item(f, 0), true);
         f.controller.Select(item(f, 1), true);
         EXPECT_TRUE(f.controller.ClearSelection(true));
       },
       {}, 3, 4, {L"A", L"B"}},
      {"clearing again from a deselect hook does nothing", true, false, false, false,
       [&](TECValueFixture& f) {
         f.controller.Select(item(f, 0), true);
         f.controller.Select(item(f, 2), true);
         f.controller.onDeselect = [&f] { EXPECT_FALSE(f.controller.ClearSelection(true)); };
         EXPECT_TRUE(f.controller.ClearSelection(true));
       },
       {}, 3, 4, {L"A", L"C"}},
      {"a frozen selection is not cleared", true, false, false, true,
       [&](TECValueFixture& f) {
         f.controller.Select(item(f, 0), true);
         f.controller.Select(item(f, 1), true);
         EXPECT_FALSE(f.controller.ClearSelection(true));
       },
       {L"A", L"B"}, 2, 2, {}},
      {"owned clones while locked are not told when cleared", true, true, true, false,
       [&](TECValueFixture& f) {
         f.controller.Select(item(f, 0), true);
         f.controller.Select(item(f, 1), true);
         Bo_ns::TListObject* first = f.controller.GetSelectedLO();
         ASSERT_NE(first, nullptr);
         EXPECT_TRUE(first->IsOwned());
         EXPECT_NE(first->TryGetEditObject(), item(f, 0));
         EXPECT_TRUE(f.controller.ClearSelection(true));
       },
       {}, 3, 4, {}},
      {"without option 5 a locked selection holds the elements", true, false, true, false,
       [&](TECValueFixture& f) {
         f.controller.Select(item(f, 1), true);
         EXPECT_FALSE(f.controller.GetSelectedLO()->IsOwned());
         EXPECT_EQ(f.controller.GetFirstSelected(), item(f, 1));
       },
       {L"B"}, 1, 1, {}},
      {"deselecting one of three", true, false, false, false,
       [&](TECValueFixture& f) {
         f.controller.SelectIndices({0, 1, 2}, true, false);
         EXPECT_TRUE(f.controller.Deselect(item(f, 1), true));
         EXPECT_FALSE(f.controller.Deselect(item(f, 1), true));
       },
       {L"A", L"C"}, 2, 2, {L"B"}},
      {"an index set changes the selection once; the deselect set loses what is selected",
       true, false, false, false,
       [&](TECValueFixture& f) {
         f.controller.Select(item(f, 0), true);
         EXPECT_TRUE(f.controller.ChangeSelection(TECIndexSet{1, 2}, TECIndexSet{0, 1}, true));
       },
       {L"B", L"C"}, 2, 2, {L"A"}},
      {"select all, then the next after the first", false, false, false, false,
       [&](TECValueFixture& f) {
         f.controller.SelectAll();
         EXPECT_EQ(f.controller.GetSelectedCount(), 3u);
         EXPECT_EQ(f.controller.GetSelectedIndex(), -1);
         EXPECT_TRUE(f.controller.SelectNext(item(f, 0)));
         EXPECT_EQ(f.controller.GetSelectedIndex(), 1);
         EXPECT_FALSE(f.controller.SelectNext(item(f, 2)));
       },
       {L"B"}, 2, 2, {}},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TECValueFixture f;
    if (c.multi) f.controller.Support(0x34);
    if (c.owned) f.controller.SetOption(eco_OwnedObjects, true);
    if (c.frozen) f.controller.SetStates(ecs_SelectionFrozen, true);
    f.reports = 0;
    f.slave.received.clear();
    if (c.locked) f.controller.LockGUI();
    c.steps(f);
    EXPECT_EQ(f.Selected(), c.selected);
    EXPECT_EQ(&f.controller.GetCurrentSelectionList(), &f.controller.GetSelectedList());
    EXPECT_EQ(f.controller.GetCurrentSelectionList().GetName(), c.locked ? L"ReSelObjs" : L"SelObjs");
    EXPECT_EQ(f.reports, c.reports);
    EXPECT_EQ(f.slave.received, std::vector<std::uint32_t>(c.slaveSelections, surSelection));
    EXPECT_EQ(f.controller.deselected, c.deselected);
    if (c.locked) f.controller.UnlockGUI();
  }
}

TEST(EditControllerSelection, AnOwnedCloneTakenWhileLockedIsMatchedBackToItsElement) {
  const int before = QrbTest::LiveValueItems();
  {
    TECValueFixture f;
    f.controller.SetOption(eco_OwnedObjects, true);
    f.controller.LockGUI();
    f.controller.Select(f.Item(2), true);
    EXPECT_EQ(QrbTest::LiveValueItems(), before + 4);  // three items and the clone
    f.controller.UnlockGUI();
    // The clone is gone and the element itself is selected, in the plain list.
    EXPECT_EQ(QrbTest::LiveValueItems(), before + 3);
    EXPECT_EQ(f.controller.GetFirstSelected(), f.Item(2));
    EXPECT_FALSE(f.controller.GetSelectedLO()->IsOwned());
    EXPECT_EQ(f.controller.GetSelectedIndex(), 2);
  }
  EXPECT_EQ(QrbTest::LiveValueItems(), before);
}

TEST(EditControllerSelection, StateBitsAreTestAndChangeOrUnconditional) {
  TECValueFixture f;
  TQRBEditControllerBase& c = f.controller;
  EXPECT_TRUE(c.SetState(0x3000000, true));
  EXPECT_FALSE(c.SetState(0x1000000, true));      // one of them is set: nothing changes
  EXPECT_FALSE(c.SetState(0x5000000, true));
  EXPECT_FALSE(c.HasState(0x4000000));
  EXPECT_TRUE(c.SetState(0x5000000, false));      // any was set
  EXPECT_FALSE(c.SetState(0x5000000, false));
  EXPECT_TRUE(c.HasState(0x2000000));
  EXPECT_TRUE(c.SetStates(0x6000000, true));       // sets what is missing
  EXPECT_FALSE(c.SetStates(0x6000000, true));
  EXPECT_TRUE(c.SetStates(0x6000000, false));
  EXPECT_FALSE(c.HasState(0x6000000));
}

TEST(EditControllerSelection, ReportsOnlyInEditModeAndNeverNested) {
  TECValueFixture f;
  // A report that selects again from inside the multi-select event is not reported twice.
  int nested = 0;
  f.controller.FOnMultiSelect = [&](const Bo_ns::TObjectsList&) {
    ++f.reports;
    if (nested++ == 0) f.controller.Select(f.Item(2), true);
  };
  f.controller.Select(f.Item(1), true);
  EXPECT_EQ(f.reports, 1);
  EXPECT_EQ(f.Selected(), (Names{L"C"}));
  // Asleep, an update only clears the pending bits.
  f.controller.SetStates(ecs_GUIUpdatePending | ecs_SelectionChanged, true);
  f.controller.SetEditMode(cmHibernate);
  f.controller.UpdateObjectGUI(nullptr, nullptr);
  EXPECT_FALSE(f.controller.HasState(ecs_GUIUpdatePending | ecs_SelectionChanged));
  EXPECT_EQ(f.reports, 1);
}

// A visualizer that shows nothing.
struct EmptyVisualizer : QrbTest::TECRecordingVisualizer {
  using TECRecordingVisualizer::TECRecordingVisualizer;
  std::uint32_t GetElementCount() override { return 0; }
};
IVisualizer* CreateEmptyVisualizer(TQRBEditControllerBase*, void* control) {
  return new EmptyVisualizer(control);
}

TEST(EditControllerSelection, AnEmptyVisualizerIsRefilledOnceFromTheRoot) {
  RegisterVisualizerCreator(&CreateEmptyVisualizer);
  {
    QrbTest::TECTree data;
    QrbTest::TECUIDResolver resolver(&data.root);
    QrbTest::TECTestControl control;
    TQRBEditCtrlBaseInit init;
    init.control = &control;
    QrbTest::TECTestController c(nullptr, &init);
    c.SetEditMode(cmEdit);
    c.SetContext(&data.root.items, false, nullptr);
    ASSERT_EQ(c.GetElementCount(nullptr, true, false), 3u);
    // The lists emptied behind the controller's back: the refresh fills them again, once.
    c.ClearObjectLists();
    int fills = c.fills;
    c.UpdateGUI(true);
    EXPECT_EQ(c.fills, fills + 1);
    EXPECT_EQ(c.GetElementCount(nullptr, true, false), 3u);
    EXPECT_FALSE(c.HasState(ecs_RefillingGUI));
    // Lists that hold the elements are not filled again, even for an empty view.
    fills = c.fills;
    c.UpdateGUI(true);
    EXPECT_EQ(c.fills, fills);
    EXPECT_EQ(c.GetElementCount(nullptr, true, false), 3u);
  }
  UnregisterVisualizerCreator(&CreateEmptyVisualizer);
}

TEST(EditControllerSelection, SelectionQueriesAndPropertyTexts) {
  TECValueFixture f;
  TQRBEditControllerBase& c = f.controller;
  f.controller.Support(0x34);
  EXPECT_EQ(c.GetSelectionPropertyText(L"Gain", true), L"Please select an element.");
  EXPECT_EQ(c.GetSelectedIndex(), -1);
  f.Item(0)->SetPropertyInt32(L"Gain", 5);
  f.Item(1)->SetPropertyInt32(L"Gain", 6);
  f.Item(2)->SetPropertyInt32(L"Gain", 5);
  c.Select(f.Item(0), true);
  EXPECT_EQ(c.GetSelectedIndex(), 0);
  EXPECT_EQ(c.GetSelectionPropertyText(L"gain", true), L"5");
  c.Select(f.Item(2), true);
  EXPECT_EQ(c.GetSelectionPropertyText(L"Gain", true), L"5");
  c.Select(f.Item(1), true);
  f.controller.textsAsked.clear();
  EXPECT_EQ(c.GetSelectionPropertyText(L"Gain", true), L"5(Not unique!)");
  // The comparison stops at the first mismatch: the third is not asked.
  EXPECT_EQ(f.controller.textsAsked, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(c.GetSelectionPropertyText(L"Gain", false), L"5");
  EXPECT_EQ(c.GetElementPropertyText(1, L"Level"), L"B does not provide property(Level)!");
  EXPECT_EQ(c.GetElementPropertyText(9, L"Gain"), L"<NO Element> has no property support!");
  EXPECT_EQ(c.GetSelectedPropertyText(L"Gain"), L"5");
  EXPECT_EQ(c.GetSelectedIndex(), -1);
}

TEST(EditControllerSelection, TheBaseAnswersOfThePresentationQueries) {
  QrbTest::TECTree data;
  QrbTest::TECUIDResolver resolver(&data.root);
  QrbTest::TECTestController c;
  c.Support(1);
  c.SetOption(eco_DropTarget, true);
  c.SetEditMode(cmEdit);
  c.SetContext(&data.root.items, false, nullptr);
  // A, B, C and the drop row.
  ASSERT_EQ(c.GetElementCount(nullptr, true, false), 4u);
  Bo_ns::IQRBEditObject* a = c.GetElementAt(nullptr, 0);
  Bo_ns::IQRBEditObject* drop = c.GetElementAt(nullptr, 3);
  EXPECT_EQ(c.GetElementText(a, 0), L"(not implemented)");
  EXPECT_EQ(c.GetImageIndex(a, 0), -1);
  std::int32_t state = 7;
  EXPECT_EQ(c.GetElementState(a, 0, 0, state), 0);
  EXPECT_EQ(state, 7);
  EXPECT_EQ(c.GetElementState(drop, 0, 3, state), 0);
  EXPECT_EQ(state, 3);
  EXPECT_FALSE(c.CanShowElement(drop));
  EXPECT_TRUE(c.IsElementShown(drop, 3));  // action 1 is enabled
  EXPECT_TRUE(c.IsElementShown(a, 0));
  EXPECT_FALSE(c.AsksNodeHeight(3));
  EXPECT_TRUE(c.AsksNodeHeight(0));
  c.OnActionEnabled = [](TQRBEditControllerBase*, std::uint32_t id, bool enabled) {
    return id == 1 ? false : enabled;
  };
  EXPECT_FALSE(c.IsElementShown(drop, 3));
  c.OnActionEnabled = nullptr;

  // The drop row is a grey bar with its caption 25 pixels in; the colours come back.
  struct Canvas : IElementCanvas {
    std::uint32_t pen = 1, brush = 2, font = 3;
    std::vector<std::uint32_t> brushes, fonts;
    std::vector<std::vector<std::int32_t>> rectangles;
    std::vector<std::pair<std::vector<std::int32_t>, std::wstring>> texts;
    std::uint32_t GetPenColor() override { return pen; }
    void SetPenColor(std::uint32_t c) override { pen = c; }
    std::uint32_t GetBrushColor() override { return brush; }
    void SetBrushColor(std::uint32_t c) override { brushes.push_back(brush = c); }
    std::uint32_t GetFontColor() override { return font; }
    void SetFontColor(std::uint32_t c) override { fonts.push_back(font = c); }
    void Rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
      rectangles.push_back({l, t, r, b});
    }
    std::int32_t TextHeight(const std::wstring&) override { return 13; }
    void TextOut(std::int32_t x, std::int32_t y, const std::wstring& text) override {
      texts.push_back({{x, y}, text});
    }
  } canvas;
  bool defaultDraw = true;
  c.DrawElement(drop, 3, &canvas, -1, L"", TECRect{10, 40, 210, 60}, defaultDraw);
  ASSERT_EQ(canvas.brushes.size(), 2u);
  EXPECT_EQ(canvas.brushes[0], 0xE6E7E6u);
  EXPECT_EQ(canvas.fonts[0], kColorGrayText);
  EXPECT_EQ(canvas.rectangles, (std::vector<std::vector<std::int32_t>>{{0, 41, 200, 59}}));
  ASSERT_EQ(canvas.texts.size(), 1u);
  EXPECT_EQ(canvas.texts[0].first, (std::vector<std::int32_t>{35, 23}));
  EXPECT_EQ(canvas.texts[0].second, L"Drop here to Add new Element ...");
  EXPECT_EQ(canvas.pen, 1u);
  EXPECT_EQ(canvas.brush, 2u);
  EXPECT_EQ(canvas.font, 3u);
  // Other rows draw nothing of their own.
  c.DrawElement(a, 0, &canvas, -1, L"A", TECRect{10, 0, 210, 20}, defaultDraw);
  EXPECT_EQ(canvas.rectangles.size(), 1u);

  // While the paths to the selection open, only rows above a selected one expand.
  c.SetOption(eco_TreeList, true);
  c.UpdateObjectsList();
  Bo_ns::IQRBEditObject* first = c.GetElementAt(nullptr, 0);
  EXPECT_TRUE(c.CanExpandElement(first));
  c.SetOption(eco_SelectedChildOnly, true);
  c.ClearSelection(false);
  EXPECT_FALSE(c.CanExpandElement(first));
  c.Select(c.GetElementAt(nullptr, 1), true);
  EXPECT_TRUE(c.CanExpandElement(first));
}

TEST(EditControllerSelection, APickedPropertyIsStoredOnceAndAnnounced) {
  TECValueFixture f;
  std::vector<std::wstring> told;
  f.controller.OnPickedProperty = [&](const std::wstring& caption) { told.push_back(caption); };
  EXPECT_TRUE(f.controller.SetPickedProperty(7, L"Gain"));
  EXPECT_TRUE(f.controller.SetPickedProperty(7, L"Gain"));
  EXPECT_TRUE(f.controller.SetPickedProperty(8, L"Gain"));
  EXPECT_EQ(told, (Names{L"Gain", L"Gain"}));
  EXPECT_EQ(f.controller.GetPickedProperty(), 8u);
}

// ---- property writes

class EditControllerSetProperty : public ::testing::Test {
 protected:
  // Per case: an application that shuts down takes the classes it knew with it.
  void SetUp() override { QrbTest::RegisterTestParamTypes(); }
};

TEST_F(EditControllerSetProperty, AChangedValueRebuildsTheListsAndAnUnchangedOneDoesNot) {
  TECValueFixture f;
  f.controller.Select(f.Item(1), true);
  int fills = f.controller.fills;
  EXPECT_TRUE(f.controller.SetProperty(std::int32_t{12}, L"Gain", nullptr, L"12"));
  EXPECT_EQ(f.Item(1)->GetPropertyInt32(L"Gain"), 12);
  EXPECT_EQ(f.controller.executed, (std::vector<std::uint32_t>{58}));
  EXPECT_GT(f.controller.fills, fills);
  // The parameter object went back to the pool, empty.
  EXPECT_EQ(f.controller.GetUsedActionParamsCount(), 0u);
  ASSERT_EQ(f.controller.GetFreeActionParamsCount(), 1u);

  fills = f.controller.fills;
  EXPECT_FALSE(f.controller.SetProperty(std::int32_t{12}, L"Gain", nullptr, L"12"));
  EXPECT_EQ(f.controller.executed.size(), 2u);
  EXPECT_EQ(f.controller.fills, fills);
  EXPECT_EQ(f.controller.GetFreeActionParamsCount(), 1u);
  // The selection survives the rebuild.
  EXPECT_EQ(f.controller.GetFirstSelected(), f.Item(1));
}

TEST_F(EditControllerSetProperty, AWriteDuringTheGUIUpdateNeitherRunsNorRebuilds) {
  TECValueFixture f;
  bool answered = true;
  int fills = 0;
  f.controller.FOnMultiSelect = [&](const Bo_ns::TObjectsList&) {
    EXPECT_TRUE(f.controller.IsUpdatingGUI());
    fills = f.controller.fills;
    answered = f.controller.SetProperty(std::int32_t{3}, L"Gain", nullptr, nullptr);
  };
  f.controller.Select(f.Item(0), true);
  EXPECT_FALSE(answered);
  EXPECT_TRUE(f.controller.executed.empty());
  EXPECT_EQ(f.controller.fills, fills);
  EXPECT_EQ(f.Item(0)->GetPropertyInt32(L"Gain"), 0);
  // No parameter object was taken.
  EXPECT_EQ(f.controller.GetFreeActionParamsCount() + f.controller.GetUsedActionParamsCount(), 0u);
}

}  // namespace
