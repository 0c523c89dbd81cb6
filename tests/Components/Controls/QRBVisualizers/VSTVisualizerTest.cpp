// The tree visualizer on the filterable string tree with a controller of a three-level tree:
// the factory's choice, rows made lazily, selection both ways, expansion across a refill, the
// filter pass of tree mode, the view-update brackets, keys and double clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"

namespace {

using Qrbobjedit::TVSTVisualizer;
using VTControls::PVirtualNode;
using VTControls::TVTFilterableStringTree;

// Hides the items named in hidden; records where double clicks land.
class VSTTestController : public QrbTest::TECTestController {
 public:
  bool IsElementShown(Bo_ns::IQRBEditObject* element, std::uint32_t flatIndex) override {
    if (element && hidden.count(element->GetName())) return false;
    return TECTestController::IsElementShown(element, flatIndex);
  }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t) override {
    return element ? element->GetName() : L"";
  }
  void DoDropProperty(std::int32_t flatIndex, std::int32_t column) override {
    drops.push_back({flatIndex, column});
    dropSelection = GetFirstSelected() ? GetFirstSelected()->GetName() : L"";
  }
  std::set<std::wstring> hidden;
  std::vector<std::pair<std::int32_t, std::int32_t>> drops;
  std::wstring dropSelection;
};

// A shown tree bound to a controller in cmEdit that lists the fixture's items as a tree; the
// named items are not shown.
struct VSTBoundTree {
  explicit VSTBoundTree(std::set<std::wstring> hidden = {}) : resolver(&data.root) {
    Qrbobjedit::RegisterTreeVisualizer();
    tree.resize(300, 300);
    tree.show();
    controller.hidden = std::move(hidden);
    controller.SetOption(Qrbobjedit::eco_TreeList, true);
    EXPECT_TRUE(controller.SetVisualControl(static_cast<QWidget*>(&tree), false));
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetContext(&data.root.items, true, nullptr);
    QApplication::processEvents();
  }
  ~VSTBoundTree() { controller.SetEditMode(Qrbobjedit::cmOff); }
  TVSTVisualizer* Visualizer() { return dynamic_cast<TVSTVisualizer*>(controller.GetVisualizer()); }
  PVirtualNode Top(int i) { return tree.RootNode()->Children.at(static_cast<std::size_t>(i)).get(); }
  // The texts of the made nodes below the node, in tree order, hidden ones in brackets.
  std::vector<std::wstring> Made(PVirtualNode under = nullptr) {
    std::vector<std::wstring> texts;
    std::vector<PVirtualNode> pending{under ? under : tree.RootNode()};
    while (!pending.empty()) {
      PVirtualNode node = pending.back();
      pending.pop_back();
      if (node != tree.RootNode() && node != under) {
        const std::wstring text = tree.Text(node, -1);
        texts.push_back(node->Visible ? text : L"(" + text + L")");
      }
      for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it) pending.push_back(it->get());
    }
    return texts;
  }
  std::wstring Selected() {
    Bo_ns::IQRBEditObject* first = controller.GetFirstSelected();
    return first ? first->GetName() : L"";
  }

  QrbTest::TECTree data;
  QrbTest::TECUIDResolver resolver;
  TVTFilterableStringTree tree;
  VSTTestController controller;
};

TEST(VSTVisualizer, TheFactoryGivesTheTreeVisualizerToTheStringTreeOnly) {
  Qrbobjedit::RegisterTreeVisualizer();
  VSTTestController controller;
  TVTFilterableStringTree tree;
  QTreeView plain;
  QWidget widget;
  struct Case {
    QWidget* control;
    bool visualizer;
  } cases[] = {{&tree, true}, {&plain, false}, {&widget, false}, {nullptr, false}};
  for (const Case& c : cases) {
    std::unique_ptr<Qrbobjedit::IVisualizer> made(Qrbobjedit::CreateVisualizer(&controller, c.control));
    EXPECT_EQ(dynamic_cast<TVSTVisualizer*>(made.get()) != nullptr, c.visualizer);
    if (made) {
      EXPECT_EQ(made->GetControl(), static_cast<void*>(c.control));
      EXPECT_EQ(made->GetViewState(), 0u);
      made->ReleaseController();
    }
  }
}

TEST(VSTVisualizer, RowsAreMadeWhenTheTreeAsksAndReadTheirTextsFromTheController) {
  VSTBoundTree t({L"C"});
  ASSERT_NE(t.Visualizer(), nullptr);
  ASSERT_EQ(t.tree.RootNode()->Children.size(), 3u);
  EXPECT_EQ(t.Made(), (std::vector<std::wstring>{L"A", L"A1", L"A1a", L"A1b", L"A2", L"B", L"(C)"}));
  // The hidden C never had its children asked for; it still may have some. B has none.
  EXPECT_TRUE(t.Top(2)->MayHaveChildren);
  EXPECT_TRUE(t.Top(2)->Children.empty());
  EXPECT_FALSE(t.Top(1)->MayHaveChildren);
  EXPECT_TRUE(t.Top(1)->Children.empty());
  // A row knows its element and flat index.
  TVSTVisualizer::TTreeNodeData* data = TVSTVisualizer::DataOf(t.Top(2));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Element.TryGetEditObject(), static_cast<Bo_ns::IQRBEditObject*>(t.data.c));
  EXPECT_EQ(data->ListIndex, t.controller.GetElementIndex(t.data.c));
  EXPECT_EQ(t.Visualizer()->NodeOfIndex(data->ListIndex), t.Top(2));

  // A renamed item is drawn again alone when its row is refreshed.
  t.data.b->name = L"Bee";
  const int redrawn = t.Visualizer()->RedrawnRowCount();
  const int refills = t.Visualizer()->RefillCount();
  t.Visualizer()->UpdateElements({static_cast<std::uint32_t>(t.controller.GetElementIndex(t.data.b))});
  EXPECT_EQ(t.tree.Text(t.Top(1), -1), L"Bee");
  EXPECT_EQ(t.Visualizer()->RedrawnRowCount(), redrawn + 1);
  EXPECT_EQ(t.Visualizer()->RefillCount(), refills);

  const QImage picture = t.tree.grab().toImage();
  EXPECT_TRUE(picture.save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/vst-visualizer-rows.png")));
}

TEST(VSTVisualizer, AnEmptyListGivesAnEmptyTreeAndReleasingLeavesTheTreeEmptyAndUnhooked) {
  VSTBoundTree t;
  t.controller.SetContext(nullptr, true, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(t.tree.RootNode()->Children.empty());
  EXPECT_EQ(t.controller.GetVisualizer()->GetElementCount(), 0u);
  t.controller.SetContext(&t.data.root.items, true, nullptr);
  ASSERT_EQ(t.tree.RootNode()->Children.size(), 3u);
  // Another control: the old visualizer lets go and the tree is left empty.
  EXPECT_TRUE(t.controller.SetVisualControl(nullptr, false));
  EXPECT_EQ(t.controller.GetVisualizer(), nullptr);
  EXPECT_TRUE(t.tree.RootNode()->Children.empty());
  EXPECT_FALSE(t.tree.OnFreeNode);
  EXPECT_FALSE(t.tree.OnInitChildren);
}

TEST(VSTVisualizer, TheSelectionGoesBothWaysButNotDuringARefill) {
  VSTBoundTree t;
  // The tree's choice becomes the controller's.
  t.tree.setCurrentIndex(t.tree.IndexOf(t.Top(1)));
  EXPECT_EQ(t.Selected(), L"B");
  EXPECT_EQ(t.controller.GetSelectedCount(), 1u);
  // The controller's choice is shown by the tree when its GUI lock ends.
  t.controller.LockGUI();
  t.controller.ClearSelection(false);
  t.controller.Select(t.data.c, true);
  EXPECT_TRUE(t.tree.IsSelected(t.Top(1))) << "not before";
  t.controller.UnlockGUI();
  EXPECT_TRUE(t.tree.IsSelected(t.Top(2)));
  EXPECT_FALSE(t.tree.IsSelected(t.Top(1)));
  EXPECT_EQ(t.tree.FocusedNode(), t.Top(2));
  // While a view update is open a selection in the tree does not reach the controller.
  t.controller.LockGUI();
  t.tree.SetSelected(t.Top(0), true);
  EXPECT_FALSE(t.controller.IsSelected(t.data.a));
  t.controller.UnlockGUI();
  EXPECT_EQ(t.Selected(), L"C");
  EXPECT_FALSE(t.tree.IsSelected(t.Top(0))) << "the refill shows the controller's selection";
}

TEST(VSTVisualizer, ExpandedRowsStayExpandedAcrossARefillAndCollapsedOnesStayCollapsed) {
  VSTBoundTree t;
  t.tree.SetExpanded(t.Top(0), true);
  t.tree.SetExpanded(t.Top(2), true);
  t.tree.SetExpanded(t.Top(2), false);
  const std::uint32_t a = static_cast<std::uint32_t>(t.controller.GetElementIndex(t.data.a));
  EXPECT_EQ(t.Visualizer()->ExpandedIndices(), (std::set<std::uint32_t>{a}));
  const int refills = t.Visualizer()->RefillCount();
  t.controller.UpdateGUI(true);
  t.controller.GetVisualizer()->UpdateView(&t.controller);
  EXPECT_GT(t.Visualizer()->RefillCount(), refills);
  EXPECT_TRUE(t.tree.IsExpanded(t.Top(0)));
  EXPECT_FALSE(t.tree.IsExpanded(t.Top(2)));
  EXPECT_EQ(t.Visualizer()->ExpandedIndices(), (std::set<std::uint32_t>{a}));
}

TEST(VSTVisualizer, ViewUpdatesRefillOnceAtTheOutermostEnd) {
  VSTBoundTree t;
  Qrbobjedit::IVisualizer* visualizer = t.controller.GetVisualizer();
  const int refills = t.Visualizer()->RefillCount();
  visualizer->BeginUpdateView(&t.controller);
  visualizer->BeginUpdateView(&t.controller);
  visualizer->UpdateView(&t.controller);  // inside an open bracket: nothing
  visualizer->EndUpdateView(&t.controller);
  EXPECT_EQ(t.Visualizer()->RefillCount(), refills);
  visualizer->EndUpdateView(&t.controller);
  EXPECT_EQ(t.Visualizer()->RefillCount(), refills + 1);
  visualizer->UpdateView(&t.controller);
  EXPECT_EQ(t.Visualizer()->RefillCount(), refills + 2);
  EXPECT_EQ(t.Visualizer()->GetUpdateDepth(), 0);
}

TEST(VSTVisualizer, TreeModeHidesParentsWithoutShownChildrenAndOpensThePathsToTheSelection) {
  VSTBoundTree t;
  ASSERT_TRUE(t.controller.GetVisualizer()->GetViewOptions() & Qrbobjedit::kViewTree);
  t.controller.hidden = {L"A1a", L"A1b", L"C1"};
  t.controller.ClearSelection(false);
  t.controller.Select(t.data.a2, true);
  t.controller.UpdateGUI(true);
  t.controller.GetVisualizer()->UpdateView(&t.controller);
  // A1 passes the filter itself but all its children are hidden: it goes; C goes with C1.
  EXPECT_EQ(t.Made(), (std::vector<std::wstring>{L"A", L"(A1)", L"(A1a)", L"(A1b)", L"A2", L"B",
                                                 L"(C)", L"(C1)"}));
  // The path to the selected A2 is open, nothing else.
  EXPECT_TRUE(t.tree.IsExpanded(t.Top(0)));
  EXPECT_TRUE(t.tree.IsSelected(t.Top(0)->Children[1].get()));
  EXPECT_FALSE(t.tree.IsExpanded(t.Top(2)));
  EXPECT_FALSE(t.controller.GetOptions().Contains(Qrbobjedit::eco_SelectedChildOnly));
}

TEST(VSTVisualizer, DeleteAndEscapeAreHandledWhetherOrNotTheyDoAnything) {
  VSTBoundTree t;
  TVSTVisualizer* visualizer = t.Visualizer();
  // Escape with nothing selected, Delete without the visualizer's Delete action: handled, no change.
  t.controller.ClearSelection(false);
  EXPECT_TRUE(visualizer->HandleKeyDown(&t.tree, 27, 0));
  t.controller.Select(t.data.b, true);
  EXPECT_TRUE(visualizer->HandleKeyDown(&t.tree, 46, 0));
  EXPECT_EQ(t.data.root.items.Size(), 3u);
  EXPECT_EQ(t.Selected(), L"B");
  // Any other key is not.
  EXPECT_FALSE(visualizer->HandleKeyDown(&t.tree, 'A', 0));
  // Escape with a selection and its action enabled clears the selection.
  if (t.controller.IsActionEnabled(51)) {
    EXPECT_TRUE(visualizer->HandleKeyDown(&t.tree, 27, 0));
    EXPECT_EQ(t.controller.GetSelectedCount(), 0u);
  }
}

TEST(VSTVisualizer, ADoubleClickSelectsTheUnselectedRowAloneThenDropsOntoIt) {
  VSTBoundTree t;
  t.controller.ClearSelection(false);
  t.controller.Select(t.data.a, true);
  QApplication::processEvents();
  const QRect row = t.tree.visualRect(t.tree.IndexOf(t.Top(2)));
  QTest::mouseDClick(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
  ASSERT_FALSE(t.controller.drops.empty());
  EXPECT_EQ(t.controller.drops.back().first, t.controller.GetElementIndex(t.data.c));
  EXPECT_EQ(t.controller.dropSelection, L"C");
  EXPECT_EQ(t.controller.GetSelectedCount(), 1u);
  // Empty space: index -1, the selection stays.
  t.controller.drops.clear();
  QTest::mouseDClick(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 290));
  ASSERT_EQ(t.controller.drops.size(), 1u);
  EXPECT_EQ(t.controller.drops.front().first, -1);
  EXPECT_EQ(t.Selected(), L"C");
}

}  // namespace
