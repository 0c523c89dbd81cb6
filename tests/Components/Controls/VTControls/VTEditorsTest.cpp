// The edit link offscreen: an unchanged edit, the arrow keys in a combo box with its list open
// and closed, a link without a control, and the editor freed only after the link is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "Components/Controls/VTControls/VTEditors.h"
#include "Components/Controls/VTControls/XMLTree.h"

using namespace VTControls;

namespace {

// Fixture with two rows and two columns whose handlers only keep logs: writes takes the new texts,
// changes the node and column of each notification. Comparing the two logs tells an edit that was
// ended without a change from one that was stored.
struct TEditLinkFixture : ::testing::Test {
  void SetUp() override {
    tree.resize(300, 200);
    tree.SetColumns({QStringLiteral("Name"), QStringLiteral("Value")});
    first = tree.AddChild(nullptr, {L"first", L"one"});
    second = tree.AddChild(nullptr, {L"second", L"two"});
    tree.OnEditChanged = [this](TVTFilterableStringTree*, PVirtualNode node, int column, QWidget*) {
      changes.emplace_back(node, column);
    };
    // The handler puts the text into the node itself, so a later read through the tree gives the
    // edited value, such as "dos" in place of "two".
    tree.OnNewText = [this](TVTFilterableStringTree*, PVirtualNode node, int column,
                            const std::wstring& text) {
      writes.push_back(text);
      node->Texts[static_cast<std::size_t>(column)] = text;
    };
    tree.show();
    QApplication::setActiveWindow(&tree);
  }
  // Wraps the control in a new link when an edit starts. The link takes the control over and it is
  // freed after the edit, so each edit needs a fresh control and a new call.
  void EditWith(QWidget* control) {
    tree.OnCreateEditor = [control](TVTFilterableStringTree*, PVirtualNode, int, IVTEditLinkPtr& link) {
      link = TCustomEditLink::Create(control);
    };
  }

  TVTFilterableStringTree tree;
  PVirtualNode first = nullptr, second = nullptr;
  std::vector<std::pair<PVirtualNode, int>> changes;
  std::vector<std::wstring> writes;
};

using TCustomEditLinkTest = TEditLinkFixture;

TEST_F(TCustomEditLinkTest, UnchangedEditWritesNothingAChangedOneWritesAndNotifies) {
  auto* edit = new QLineEdit;
  EditWith(edit);
  ASSERT_TRUE(tree.EditNode(first, 1));
  EXPECT_EQ(edit->text(), QStringLiteral("one"));
  EXPECT_TRUE(edit->isVisible());
  // Being a child of the viewport puts the editor's geometry in the same coordinates as the
  // header's section position compared below.
  EXPECT_EQ(edit->parentWidget(), tree.viewport());
  // The editor spans its column.
  EXPECT_EQ(edit->geometry().left(), tree.header()->sectionViewportPosition(1));
  // Ending counts as a success even though "one" was left as it was; neither handler hears of it.
  EXPECT_TRUE(tree.EndEditNode());
  EXPECT_TRUE(writes.empty());
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(tree.IsEditing());

  auto* second_edit = new QLineEdit;
  EditWith(second_edit);
  ASSERT_TRUE(tree.EditNode(first, 1));
  second_edit->setText(QStringLiteral("uno"));
  // Return goes to the editor, not the tree, so the link itself has to end the edit.
  QTest::keyClick(second_edit, Qt::Key_Return);
  EXPECT_EQ(writes, std::vector<std::wstring>{L"uno"});
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], std::make_pair(first, 1));
  // The editor is only hidden by now; the raw pointer can still be read because freeing waits for
  // a posted event.
  EXPECT_FALSE(second_edit->isVisible());
}

TEST_F(TCustomEditLinkTest, EscapeCancelsAndTheEditorIsFreedLater) {
  // A QPointer turns null when its object is destroyed, so the freeing can be observed without
  // touching freed memory.
  QPointer<QLineEdit> edit = new QLineEdit;
  EditWith(edit);
  ASSERT_TRUE(tree.EditNode(second, 0));
  edit->setText(QStringLiteral("gone"));
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_FALSE(tree.IsEditing());
  EXPECT_TRUE(writes.empty());
  // Still there right after its own key handler returned; freed by the tree's posted event.
  ASSERT_FALSE(edit.isNull());
  QCoreApplication::sendPostedEvents(&tree);  // lets the link go, which hands the editor back
  // The editor handed back in the first pass is gone after this one at the latest.
  QCoreApplication::sendPostedEvents(&tree);
  EXPECT_TRUE(edit.isNull());
}

TEST_F(TCustomEditLinkTest, DownInAComboBoxStaysWithAnOpenListAndGoesToTheTreeOtherwise) {
  struct Case {
    bool listOpen;
    bool movesInTree;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    auto* combo = new QComboBox;
    // The items include "one", the value of the first row, so the combo box can show the cell's
    // text when the edit starts.
    combo->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    EditWith(combo);
    tree.SetFocusedNode(first);
    ASSERT_TRUE(tree.EditNode(first, 1));
    EXPECT_EQ(combo->currentText().toStdWString(), tree.Text(first, 1));
    // Starting the edit opens the list, so just the closed case needs a step of its own.
    if (!c.listOpen) combo->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(combo->view()->isVisible(), c.listOpen);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &down);
    // The link passes the key on as a posted event. Delivering key presses alone leaves the tree's
    // other posted events, such as letting a link go, for the end of the loop.
    QCoreApplication::sendPostedEvents(&tree, QEvent::KeyPress);
    // With the list open the focus stays on first; with it closed Down reaches the tree and the
    // focus moves to second.
    EXPECT_EQ(tree.FocusedNode() == second, c.movesInTree) << "list open " << c.listOpen;
    // An edit still open here would run into the next case, so it is cancelled and its posted
    // cleanup delivered first.
    if (tree.IsEditing()) tree.CancelEditNode();
    QCoreApplication::sendPostedEvents(&tree);
  }
}

TEST_F(TCustomEditLinkTest, ALinkWithoutControlEditsThroughItsOwnEdit) {
  auto link = TCustomEditLink::Create();
  auto* own = qobject_cast<QLineEdit*>(link->Editor());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->text(), QStringLiteral("NULL"));
  tree.OnCreateEditor = [&](TVTFilterableStringTree*, PVirtualNode, int, IVTEditLinkPtr& l) {
    // GetLink gives the tree the very link created above, so what is typed into own is what the
    // edit writes.
    l = link->GetLink();
  };
  ASSERT_TRUE(tree.EditNode(second, 1));
  EXPECT_EQ(own->text(), QStringLiteral("two"));
  own->setText(QStringLiteral("dos"));
  EXPECT_TRUE(tree.EndEditNode());
  EXPECT_EQ(tree.Text(second, 1), L"dos");
  // Refused while stopping: a second prepare during the end is not possible from outside, but
  // a link whose tree is gone prepares nothing.
  EXPECT_FALSE(link->PrepareEdit(nullptr, second, 1));
}

TEST_F(TCustomEditLinkTest, XMLTreeEditsAValueInPlace) {
  TXMLTree xml;
  xml.resize(300, 200);
  xml.show();
  xml.SetXml(L"<r><leaf>old</leaf></r>");
  // The root node is only an anchor: its first child is r, and the first child of r is leaf, with
  // "old" in column 1.
  PVirtualNode leaf = xml.RootNode()->Children[0]->Children[0].get();
  auto* edit = new QLineEdit;
  xml.OnCreateEditor = [edit](TVTFilterableStringTree*, PVirtualNode, int, IVTEditLinkPtr& link) {
    link = TCustomEditLink::Create(edit);
  };
  int notified = 0;
  xml.OnEditChanged = [&](TVTFilterableStringTree*, PVirtualNode, int, QWidget*) { ++notified; };
  ASSERT_TRUE(xml.EditNode(leaf, 1));
  EXPECT_EQ(edit->text(), QStringLiteral("old"));
  edit->setText(QStringLiteral("new"));
  // This is the keypad's Enter, a different key code from Return, and it must end the edit as
  // well.
  QTest::keyClick(edit, Qt::Key_Enter);
  EXPECT_EQ(notified, 1);
  // No OnNewText handler is set here, so the new value can be in the XML only if the tree wrote it
  // itself.
  EXPECT_NE(xml.GetXml().find(L"<leaf>new</leaf>"), std::wstring::npos);
}

}  // namespace
