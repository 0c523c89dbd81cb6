// The type-ahead filter of the string tree, offscreen: timing, matching, the owner's vetoes,
// filter indexes, the search bar's keys and an external edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"

using namespace VTControls;

namespace {

// A small tree: fruit (apple, banana (cabbage)), vegetable (beans, carrot); two columns.
struct TFilterTreeFixture : ::testing::Test {
  // Builds seven nodes, the number the tests expect from Shown when nothing is filtered. The
  // window is shown and made active before the tree takes the focus, since Qt gives keyboard focus
  // only within the active window.
  void SetUp() override {
    window.resize(300, 300);
    auto* layout = new QVBoxLayout(&window);
    tree = new TVTFilterableStringTree(&window);
    layout->addWidget(tree);
    tree->SetColumns({QStringLiteral("Name"), QStringLiteral("Note")});
    fruit = tree->AddChild(nullptr, {L"Fruit", L""});
    apple = tree->AddChild(fruit, {L"Apple", L"red"});
    banana = tree->AddChild(fruit, {L"Banana", L"yellow"});
    cabbage = tree->AddChild(banana, {L"Cabbage", L"green"});
    vegetable = tree->AddChild(nullptr, {L"Vegetable", L""});
    beans = tree->AddChild(vegetable, {L"Beans", L"green Abstract"});
    carrot = tree->AddChild(vegetable, {L"Carrot", L"orange"});
    window.show();
    QApplication::setActiveWindow(&window);
    tree->setFocus();
    QApplication::processEvents();
  }

  // Lists the shown nodes in tree order, asking the view's own row state and not the nodes' flags,
  // so it also catches a view that lags behind them. Collapsed parents do not count as hiding: the
  // children of a closed group are still listed.
  std::vector<PVirtualNode> Shown() const {
    std::vector<PVirtualNode> shown;
    // A row is shown when the view shows it and every row above it.
    auto rowShown = [&](PVirtualNode node) {
      // The view keeps its hidden flag for a single row, so a child of a hidden parent is not
      // marked itself. Climbing to the root finds such a parent: with fruit hidden, cabbage fails
      // only at the third step, after banana.
      for (; node && node != tree->RootNode(); node = node->Parent)
        if (tree->isRowHidden(node->Index, tree->IndexOf(node->Parent))) return false;
      return true;
    };
    for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node))
      if (rowShown(node)) shown.push_back(node);
    return shown;
  }

  QWidget window;
  TVTFilterableStringTree* tree = nullptr;
  PVirtualNode fruit, apple, banana, cabbage, vegetable, beans, carrot;
};

using TFilterableStringTree = TFilterTreeFixture;

TEST_F(TFilterableStringTree, TypingQuicklyFiltersOnceAfterTheDelayAndClearingShowsAllAfterOneMs) {
  int runs = 0;
  qint64 ranAt = -1;
  QElapsedTimer clock;
  // Each filter run asks the user-defined text of the first node's first column once.
  tree->OnGetUserdefinedTextFilter = [&](TVTFilterableStringTree*, PVirtualNode node, int column,
                                         TVSTTextType, std::wstring&) {
    // The node and column tests come first, so the counter goes up once a run and not once a cell.
    // The time is taken for the first run only.
    if (node == fruit && column == 0 && ++runs == 1) ranAt = clock.elapsed();
  };
  QTest::keyClicks(tree, QStringLiteral("ab"));
  // The clock starts after the last key, so it reads slightly less than the timer's 500 ms; the
  // bound of 450 below leaves room for that.
  clock.start();
  // The text is upper-cased and stored at once; only the filter run waits.
  EXPECT_EQ(tree->GetTextFilter(), L"AB");
  EXPECT_EQ(tree->KeyPressTimerInterval(), 500);
  while (runs == 0 && clock.elapsed() < 5000) QTest::qWait(10);
  EXPECT_GE(ranAt, 450);
  // Waits a little longer to catch a second run, which would mean that each of the two keys had
  // started its own.
  QTest::qWait(100);
  EXPECT_EQ(runs, 1);
  // Banana's "Cabbage" child and the beans' "Abstract" note match; their parents show, expanded.
  EXPECT_EQ(Shown(), (std::vector<PVirtualNode>{fruit, banana, cabbage, vegetable, beans}));
  EXPECT_TRUE(tree->IsExpanded(fruit));
  EXPECT_TRUE(tree->IsExpanded(banana));
  EXPECT_TRUE(tree->IsSearchModeActive());

  QTest::keyClick(tree, Qt::Key_Backspace);
  QTest::keyClick(tree, Qt::Key_Backspace);
  EXPECT_EQ(tree->GetTextFilter(), L"");
  EXPECT_EQ(tree->KeyPressTimerInterval(), 1);
  // No events have been processed since the keys, so the short timer has not fired and the five
  // nodes of the old filter still show.
  EXPECT_EQ(Shown().size(), 5u);
  clock.restart();
  while (Shown().size() != 7u && clock.elapsed() < 5000) QTest::qWait(5);
  EXPECT_EQ(Shown().size(), 7u);
}

TEST_F(TFilterableStringTree, MatchesUpperCasedTextsInAnyColumn) {
  struct Case {
    const wchar_t* text;
    std::vector<PVirtualNode> shown;
  };
  // "green" gives the same rows as "ab" by another way: it is found in the notes of Cabbage and
  // Beans, not in their names. "ORANGE" is only in Carrot's note, and "zz" matches nothing, so
  // even the top rows go.
  const std::vector<Case> cases = {
      {L"ab", {fruit, banana, cabbage, vegetable, beans}},
      {L"AB", {fruit, banana, cabbage, vegetable, beans}},
      {L"green", {fruit, banana, cabbage, vegetable, beans}},
      {L"ORANGE", {vegetable, carrot}},
      {L"zz", {}},
  };
  for (const Case& c : cases) {
    tree->SetTextFilter(c.text);
    // Runs the filter directly, without waiting for the typing timer.
    tree->ApplyTextFilter(false);
    EXPECT_EQ(Shown(), c.shown) << QString::fromWCharArray(c.text).toStdString();
  }
}

TEST_F(TFilterableStringTree, OwnerVetoesOfNodesAndColumns) {
  // The node filter refuses the cabbage: it shows, but its hidden parents stay hidden.
  tree->OnNodeFilter = [&](TVTFilterableStringTree*, PVirtualNode node, bool& allowed) {
    // Cabbage is the only match for "cabb", so refusing it leaves no node that could bring its
    // parents back.
    if (node == cabbage) allowed = false;
  };
  tree->SetTextFilter(L"cabb");
  tree->ApplyTextFilter(false);
  // IsFiltered tells whether the filter hides the node itself. Cabbage is not filtered, yet it
  // cannot be seen, because banana and fruit above it are; IsEffectivelyVisible below takes the
  // parents into account.
  EXPECT_FALSE(tree->IsFiltered(cabbage));
  EXPECT_TRUE(tree->IsFiltered(banana));
  EXPECT_TRUE(tree->IsFiltered(fruit));
  EXPECT_FALSE(tree->IsExpanded(fruit));
  EXPECT_FALSE(tree->IsEffectivelyVisible(cabbage));

  // The text filter refuses the note column: "green" matches only there, so nothing shows;
  // "Beans" still matches by name.
  tree->OnNodeFilter = nullptr;
  tree->OnTextFilter = [](TVTFilterableStringTree*, PVirtualNode, int column, bool& allowed) {
    allowed = column != 1;
  };
  tree->SetTextFilter(L"green");
  tree->ApplyTextFilter(false);
  EXPECT_TRUE(Shown().empty());
  tree->SetTextFilter(L"beans");
  tree->ApplyTextFilter(false);
  EXPECT_EQ(Shown(), (std::vector<PVirtualNode>{vegetable, beans}));
  // The run also selects the match, so the user can go on from it with the keyboard.
  EXPECT_TRUE(tree->IsSelected(beans));
}

TEST_F(TFilterableStringTree, ChildrenChangedUnderAHiddenParentShowTheirStateWhenItReturns) {
  // Outside an update each change goes to the view at once; under a hidden parent it waits
  // until the parent shows again, and then the whole subtree is right.
  tree->SetVisibleNode(fruit, false);
  // Filtered and visible are separate states, and either one hides a row. Apple gets the first and
  // cabbage the second, both while fruit is hidden and the view shows no change.
  tree->SetFiltered(apple, true);
  tree->SetVisibleNode(cabbage, false);
  EXPECT_EQ(Shown(), (std::vector<PVirtualNode>{vegetable, beans, carrot}));
  tree->SetVisibleNode(fruit, true);
  // Showing fruit brings back banana alone below it: apple is still filtered and cabbage still
  // invisible.
  EXPECT_EQ(Shown(), (std::vector<PVirtualNode>{fruit, banana, vegetable, beans, carrot}));
  tree->SetFiltered(apple, false);
  tree->SetVisibleNode(cabbage, true);
  EXPECT_EQ(Shown().size(), 7u);

  // A filter run that hides a group and then one that shows it again restore its children.
  tree->SetTextFilter(L"carrot");
  // Hides the whole fruit group. The next run must then show fruit and apple again but leave
  // banana and cabbage hidden, so the children's rows cannot simply follow their parent.
  tree->ApplyTextFilter(false);
  tree->SetTextFilter(L"apple");
  tree->ApplyTextFilter(false);
  EXPECT_EQ(Shown(), (std::vector<PVirtualNode>{fruit, apple}));
  tree->SetTextFilter(L"");
  tree->ApplyTextFilter(false);
  EXPECT_EQ(Shown().size(), 7u);
}

TEST_F(TFilterableStringTree, FilterIndexesKeepTheirTexts) {
  tree->SetTextFilter(L"carrot");
  tree->ApplyTextFilter(false);
  EXPECT_EQ(Shown(), (std::vector<PVirtualNode>{vegetable, carrot}));
  // Changing the index applies that index's text at once; no separate filter run is needed.
  tree->SetIdxActiveFT(3);  // a new index: an empty text, every node shown
  // Each entry is the index, an equals sign and the text. The text of index 0 is kept while index
  // 3 is active.
  EXPECT_EQ(tree->FilterTexts(), (QStringList{QStringLiteral("0=CARROT"), QStringLiteral("3=")}));
  EXPECT_EQ(tree->GetTextFilter(), L"");
  EXPECT_EQ(Shown().size(), 7u);
  tree->SetIdxActiveFT(0);
  // Going back puts the kept text into the edit as well as into the filter, so the two agree.
  EXPECT_EQ(tree->InternalSearchEdit()->text(), QStringLiteral("CARROT"));
  EXPECT_EQ(Shown(), (std::vector<PVirtualNode>{vegetable, carrot}));
}

TEST_F(TFilterableStringTree, EscapeInTheBarClosesItClearsTheFilterAndFocusesTheTree) {
  // The keys go to the tree, which opens the bar by itself and passes the text on to it.
  QTest::keyClicks(tree, QStringLiteral("carrot"));
  QWidget* panel = tree->SearchPanel();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(tree->BottomSpace(), 22);
  EXPECT_EQ(tree->InternalSearchEdit()->objectName(), QStringLiteral("VSTInternalSearchEdit"));
  // Filters now, so the test need not wait for the delay; vegetable and carrot remain.
  tree->ApplyTextFilter(false);
  EXPECT_EQ(Shown().size(), 2u);
  // The bar lies over the tree's bottom edge, in the space kept below the nodes.
  EXPECT_EQ(panel->geometry().bottom(), tree->height() - tree->frameWidth() - 1);
  // The picture is for looking at only; nothing is compared with it. The whole window is grabbed,
  // so the bar appears in its place over the tree.
  QImage picture = window.grab().toImage();
  picture.save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/filter-bar.png"));

  // Escape goes to the bar's edit, not the tree. All checks up to the wait hold without the event
  // loop running, so closing must clear the filter directly and not through the timer.
  QTest::keyClick(tree->InternalSearchEdit(), Qt::Key_Escape);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(tree->IsSearchModeActive());
  EXPECT_EQ(tree->GetTextFilter(), L"");
  EXPECT_EQ(tree->InternalSearchEdit()->text(), QString());
  EXPECT_EQ(tree->BottomSpace(), 0);
  EXPECT_EQ(Shown().size(), 7u);
  EXPECT_TRUE(tree->hasFocus());
  // Gives a timer of one millisecond time to run out; after it the interval reads 0.
  QTest::qWait(20);
  EXPECT_EQ(tree->KeyPressTimerInterval(), 0);
}

TEST_F(TFilterableStringTree, AnExternalEditTakesTheTypingAndKeepsItsColour) {
  QLineEdit external(&window);
  QPalette palette = external.palette();
  // An unusual background colour, so that its return can be told from a default one.
  palette.setColor(QPalette::Base, QColor(0x10, 0x20, 0x30));
  external.setPalette(palette);
  tree->SetSearchEdit(&external);
  // The Tag property keeps the edit's own colour while the search colour covers it; clNoColor
  // means that none is kept.
  EXPECT_EQ(external.property("Tag").toUInt(), clNoColor);
  tree->setFocus();
  QTest::keyClicks(tree, QStringLiteral("be"));
  // The edit shows the text as typed, in small letters; only the filter text is upper-cased.
  EXPECT_EQ(external.text(), QStringLiteral("be"));
  EXPECT_FALSE(tree->SearchPanel()->isVisible());
  EXPECT_EQ(tree->BottomSpace(), 0);
  EXPECT_EQ(external.palette().color(QPalette::Base), QColorFromColor(0x80FFFF));
  // The search colour is now on the edit and its own one waits in Tag, from where it can be put
  // back.
  EXPECT_EQ(external.property("Tag").toUInt(), ColorFromQColor(QColor(0x10, 0x20, 0x30)));
  // The focus returns to the tree before each key, so the typing starts from the tree and still
  // has to reach the external edit.
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Backspace);
  EXPECT_EQ(external.text(), QStringLiteral("b"));
  EXPECT_EQ(tree->GetTextFilter(), L"B");
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Backspace);
  // The second Backspace empties the text. That ends the search, so the own colour returns and Tag
  // is reset.
  EXPECT_EQ(external.palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(external.property("Tag").toUInt(), clNoColor);
  EXPECT_FALSE(tree->SearchPanel()->isVisible());
  // The external edit is destroyed at the end of this test while the tree lives on with the
  // fixture's window, so it is detached while both exist. The tree then falls back on its internal
  // edit.
  tree->SetSearchEdit(nullptr);
  EXPECT_TRUE(tree->IsInternalEditVisible());
}

TEST_F(TFilterableStringTree, TreeKeysMoveFocusAndToggleSelection) {
  tree->SetFocusedNode(fruit);
  QTest::keyClick(tree, Qt::Key_Down, Qt::ControlModifier);
  // Compared with GetNextVisible and not a fixed node, because the next row is apple or vegetable
  // depending on whether fruit is expanded.
  EXPECT_EQ(tree->FocusedNode(), tree->GetNextVisible(fruit));
  QTest::keyClick(tree, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(tree->FocusedNode(), fruit);
  QTest::keyClick(tree, Qt::Key_Up, Qt::ControlModifier);  // none above: the first visible
  EXPECT_EQ(tree->FocusedNode(), fruit);
  // Moving the focus may have changed the selection, so the test relies on the state found here
  // and checks only that Ctrl+Space flips it.
  const bool before = tree->IsSelected(fruit);
  QTest::keyClick(tree, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_NE(tree->IsSelected(fruit), before);
  // This shortcut opens search mode with no text typed.
  QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(tree->IsSearchModeActive());
}

TEST_F(TFilterableStringTree, UpdatesLeaveSearchModeAndTheEndFiltersAgain) {
  tree->SetTextFilter(L"apple");
  tree->ApplyTextFilter(false);
  tree->BeginUpdate();
  EXPECT_FALSE(tree->IsSearchModeActive());
  // The node comes in between the brackets, when no filter is active. "PINEAPPLE" contains
  // "APPLE", so the run at the end must let it through and hide carrot again; a filter not run
  // again would leave carrot showing.
  PVirtualNode pineapple = tree->AddChild(vegetable, {L"Pineapple", L""});
  tree->EndUpdate();
  EXPECT_TRUE(tree->IsSearchModeActive());
  EXPECT_FALSE(tree->IsFiltered(pineapple));
  EXPECT_TRUE(tree->IsFiltered(carrot));
}

TEST_F(TFilterableStringTree, ColoursAndPaintVeto) {
  TVTAdditionalColors& colors = tree->AdditionalColor();
  EXPECT_EQ(colors.FocusedSelectionTextColor(), 0xFFFFFFu);
  EXPECT_EQ(colors.DefaultSearchEditColor(), 0x80FFFFu);
  // An index without a colour gives clNoColor rather than failing.
  EXPECT_EQ(colors.GetColor(5), clNoColor);
  // Light yellow is bright: its contrast colour is the window-text colour.
  EXPECT_EQ(colors.GetColor(3), ColorFromQColor(QApplication::palette().color(QPalette::WindowText)));
  // The focused selection colour applies only while the tree has the focus.
  tree->setFocus();
  tree->SelectNode(apple);
  EXPECT_EQ(tree->CellTextColor(apple, 0), QColorFromColor(0xFFFFFF));
  // Without full-row selection only column 0 has the focused colour; the row's other cell is drawn
  // as an unfocused selection. Switching full-row selection on below gives both cells the same
  // white.
  EXPECT_EQ(tree->CellTextColor(apple, 1), QColorFromColor(colors.UnFocusedSelectionTextColor()));
  tree->SetFullRowSelect(true);
  EXPECT_EQ(tree->CellTextColor(apple, 1), QColorFromColor(0xFFFFFF));

  int asked = 0;
  tree->OnPaintAllowed = [&](TVTFilterableStringTree*, bool& allowed) {
    ++asked;
    allowed = false;
  };
  // Grabbing renders the viewport right away, so the handler is asked without the event loop
  // running.
  const QImage vetoed = tree->viewport()->grab().toImage();
  // Makes sure the veto was really asked for; otherwise the two pictures could differ for some
  // other reason.
  EXPECT_GT(asked, 0);
  tree->OnPaintAllowed = nullptr;
  const QImage painted = tree->viewport()->grab().toImage();
  painted.save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/filter-tree.png"));
  EXPECT_NE(vetoed, painted);
}

}  // namespace

namespace {

// A tree whose selection handler rebuilds it, as a list that follows its own selection does.
TEST_F(TFilterableStringTree, NodesRemovedWhileTheSelectionChangeIsReportedStayReadableUntilItIsDone) {
  int rebuilds = 0;
  PVirtualNode kept = nullptr;
  QObject::connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, tree, [&] {
    // Rebuilding changes the selection again and so calls this handler from within itself. Only
    // the first call rebuilds; later ones are just counted, which keeps it from recursing.
    if (rebuilds++ > 0) return;
    TVTNodeModel* model = tree->NodeModel();
    // Must come before Clear: from here on removed nodes are kept in memory until
    // ReleaseRemovedNodes. The view is still in the middle of reporting the change and may hold
    // indexes that point to them.
    model->HoldRemovedNodes();
    // Taken before the tree is emptied, so this is the old Fruit node.
    kept = tree->GetFirst();
    tree->Clear();
    tree->AddChild(nullptr, {L"Again", L""});
    tree->AddChild(nullptr, {L"Other", L""});
    // Removed, yet still memory the view may read while the change is reported.
    EXPECT_EQ(kept->Parent, nullptr);
    EXPECT_EQ(QString::fromStdWString(kept->Texts.front()), QStringLiteral("Fruit"));
    // A removed node has no parent, so the model answers with an invalid index and does not climb
    // into nodes that are gone.
    EXPECT_EQ(tree->NodeModel()->parent(tree->NodeModel()->IndexOf(kept)), QModelIndex());
    // Ends the hold; kept must not be read after this.
    model->ReleaseRemovedNodes();
  });
  // The key changes the selection from within the view's own handling, so the rebuild happens
  // while the view is still working with the old rows.
  QTest::keyClick(tree, Qt::Key_Down);
  QApplication::processEvents();
  // Without this check the test would also pass if the handler had never run and nothing had been
  // rebuilt.
  ASSERT_GE(rebuilds, 1);
  ASSERT_NE(tree->GetFirst(), nullptr);
  EXPECT_EQ(tree->GetFirst()->Texts.front(), L"Again");
  // A second move shows that the view can still be used on the new nodes, with no index left from
  // the old ones.
  QTest::keyClick(tree, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(tree->NodeModel()->rowCount(QModelIndex()), 2);
}

}  // namespace
