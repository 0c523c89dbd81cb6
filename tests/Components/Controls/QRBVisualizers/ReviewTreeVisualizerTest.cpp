// The tree visualizer over the fader channels of a real device of the sample hardware database:
// cell backgrounds by state and the selection of two-column trees in the grabbed pixels, colour
// stripes, check boxes and the message they post, a cell edited in place through the
// controller's interface and undone, row heights asked of the controller, and rows dragged
// within the tree as one undo step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QStyleHints>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBObjectEditor/ECValueFixture.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VSTInplaceEdit.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "support/MainThreadPump.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace review_tree_visualizer {

using Qrbobjedit::TQRBDragManager;
using Qrbobjedit::TQRBEditCtrlDragObject;
using Qrbobjedit::TVSTVisualizer;
using VTControls::PVirtualNode;
using VTControls::TVTFilterableStringTree;

// States, tags, check boxes and row heights by the first letter of a channel's name; edits the
// name column in place through the rename action ("throw" makes the write throw).
class ChannelController : public QrbTest::TECTestController, public Qrbobjedit::IVSTInplaceEdit {
 public:
  // Column 0 and negative columns give the name. Any later column gives the fixed text "x", and a
  // null element gives empty text.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override {
    if (!element) return L"";
    return column <= 0 ? element->GetName() : L"x";
  }
  // Returns 1 with the state written when the element's first letter has an entry in states,
  // otherwise 0 with the caller's variable untouched. A state of 0 therefore differs from having
  // no entry: the first gets a background of its own, the second keeps the base colour.
  std::int32_t GetElementState(Bo_ns::IQRBEditObject* element, std::int32_t, std::int32_t,
                               std::int32_t& state) override {
    auto found = element ? states.find(Key(element)) : states.end();
    if (found == states.end()) return 0;
    state = found->second;
    return 1;
  }
  // Hands out a pointer into the tags map, so the entry must stay in place for as long as the tree
  // may use the tag. Columns above 0 get null, which is why the second cell of a tagged row shows
  // no stripes.
  Bo_ns::IObjectTag* GetTaggedValue(Bo_ns::IQRBEditObject* element, std::int32_t column, std::int32_t) override {
    auto found = element && column <= 0 ? tags.find(Key(element)) : tags.end();
    return found == tags.end() ? nullptr : &found->second;
  }
  std::int32_t GetElementCheckType(Bo_ns::IQRBEditObject*) override { return checks ? 1 : 0; }
  // Stays 0 whatever the user ticks, so a box reads as unchecked before a test sets it. The new
  // state is seen through the posted message instead.
  std::int32_t GetElementCheckState(Bo_ns::IQRBEditObject*) override { return 0; }
  void DoVisualizerMessage(Platform::WParam wParam) override { messages.push_back(wParam); }
  void DoGetNodeHeight(Bo_ns::IQRBEditObject*, Qrbobjedit::IElementCanvas*, std::int32_t& height) override {
    height = rowHeight;
  }
  // IVSTInplaceEdit: the plain editor of the tree, every column but 1.
  void CreateEditor(TVTFilterableStringTree*, Bo_ns::IQRBEditObject*, std::int32_t,
                    std::shared_ptr<VTControls::IVTEditLink>&) override {
    // Counts the call and leaves the edit link as it was passed in, so the tree falls back to its
    // own line edit, which EditChanged then expects.
    ++created;
  }
  void Editing(TVTFilterableStringTree*, Bo_ns::IQRBEditObject*, std::int32_t column, bool& allowed) override {
    // Refusing column 1 gives the tests a cell where EditNode must fail before any lock is taken.
    allowed = column != 1;
  }
  void EditChanged(TVTFilterableStringTree*, Bo_ns::IQRBEditObject*, std::int32_t, QWidget* editor) override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return;
    // Throws before RenameTo is reached, so the channel still has its old name when the exception
    // leaves this method.
    if (edit->text() == QStringLiteral("throw")) throw std::runtime_error("refused");
    RenameTo(edit->text().toStdWString(), nullptr);
  }
  // The first letter serves as the key, so a channel renamed from "C ch" to "Cello" still finds
  // its entries. The element must not be null; callers check that first.
  static std::wstring Key(Bo_ns::IQRBEditObject* element) { return element->GetName().substr(0, 1); }

  std::map<std::wstring, std::int32_t> states;
  std::map<std::wstring, QrbTest::TECColourTag> tags;
  bool checks = false;
  std::int32_t rowHeight = 18;
  std::vector<Platform::WParam> messages;
  // Number of CreateEditor calls, which shows that the tree did ask this interface for an editor.
  int created = 0;
};

// A real device's five fader channels (A to E) in a shown tree, with the project's undo manager.
struct ChannelTree {
  // Builds the device, fills it, shows the tree and then connects the controller. The prepare
  // callback runs before SetVisualControl and Initialize, so options, check boxes and heights are
  // already set when the visualizer is attached and the rows are first filled. With columns at 0
  // the tree gets no column descriptors, and its cells are addressed as column 0.
  explicit ChannelTree(int columns = 0, std::function<void(ChannelController&)> prepare = nullptr) {
    Qrbobjedit::RegisterTreeVisualizer();
    QrbTest::RegisterTestParamTypes();
    device = scope.AddSampleDevice(L"Hall");
    channels = device ? device->GetAudio()->GetFaderChannels() : nullptr;
    for (const wchar_t* name : {L"A ch", L"B ch", L"C ch", L"D ch", L"E ch"}) {
      // If the device or its channel list is missing, channel stays null and the expectation below
      // fails instead of the loop dereferencing null.
      auto* channel = channels ? dynamic_cast<Bo_ns::IQRBEditObject*>(channels->InsertNew(-1)) : nullptr;
      EXPECT_TRUE(channel && channel->SetLabel(name));
    }
    undo = scope.Project()->GetUndoManager();
    // Drops the steps left by inserting and labelling the channels, so an Undo in a test cannot
    // reach back into this setup.
    undo->ClearHistory();
    tree.resize(360, 240);
    if (columns > 0) {
      const TVSTVisualizer::TColumnDescriptor descriptors[] = {{L"Name", 150, 0}, {L"Value", 100, 0}};
      // The count decides how many descriptors are used: 1 gives the name column alone, 2 adds the
      // value column. It must not exceed the two entries of the array.
      TVSTVisualizer::SetTreeColumns(&tree, descriptors, columns);
    }
    tree.show();
    if (prepare) prepare(controller);
    EXPECT_TRUE(controller.SetVisualControl(static_cast<QWidget*>(&tree), false));
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetUndoManager(undo);
    controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(channels), true, nullptr);
    QApplication::processEvents();
  }
  // Ends edit mode while the tree, the undo manager and the device still exist, since the members
  // are destroyed after this body has run.
  ~ChannelTree() { controller.SetEditMode(Qrbobjedit::cmOff); }
  TVSTVisualizer* Visualizer() { return dynamic_cast<TVSTVisualizer*>(controller.GetVisualizer()); }
  Bo_ns::IQRBEditObject* Channel(std::uint32_t i) {
    return dynamic_cast<Bo_ns::IQRBEditObject*>(channels->GetByIndex(i));
  }
  // Row index in the tree, counted from 0 at the top level. The pointer is not owned, and the
  // tests fetch it again after a refill rather than keep it. An index out of range throws through
  // at().
  PVirtualNode Row(int i) { return tree.RootNode()->Children.at(static_cast<std::size_t>(i)).get(); }
  QPoint Centre(int row, int column = 0) { return tree.CellRect(Row(row), column).center(); }
  // Colour at x pixels from the left edge of the cell, at half its height. Each call grabs the
  // viewport afresh, so it sees the current selection and focus.
  QColor Pixel(int row, int column, int x) {
    const QImage picture = tree.viewport()->grab().toImage();
    const QRect cell = tree.CellRect(Row(row), column);
    return picture.pixelColor(cell.left() + x, cell.center().y());
  }
  // Reads the order from the channel list and not from the tree, so a move is checked in the data
  // itself; "ACDBE" means the second channel now stands fourth.
  std::wstring Order() {
    std::wstring order;
    for (std::uint32_t i = 0; i < channels->Size(); ++i) order += Channel(i)->GetName().substr(0, 1);
    return order;
  }
  // Walks the channels in list order, so the result does not depend on the order in which they
  // were selected: choosing B and then A still gives "AB".
  std::wstring Selected() {
    std::wstring selected;
    for (std::uint32_t i = 0; i < channels->Size(); ++i)
      if (controller.IsSelected(Channel(i))) selected += Channel(i)->GetName().substr(0, 1);
    return selected;
  }
  // Replaces the selection by the channels named by letter; an empty string just clears it.
  // Letters are turned into positions, 'D' - 'A' = 3, which holds only while the channels are in
  // their original order. The GUI lock keeps the clearing and the selecting together as one
  // change.
  void Select(const std::wstring& names) {
    controller.LockGUI();
    controller.ClearSelection(false);
    for (wchar_t name : names) controller.Select(Channel(static_cast<std::uint32_t>(name - L'A')), false);
    controller.UnlockGUI();
    QApplication::processEvents();
  }
  // Taking the focus away needs another widget to receive it, so a separate line edit is shown and
  // activated. The events are pumped before returning so that the tree has handled the change.
  void Focus(bool on) {
    if (on) {
      tree.activateWindow();
      tree.setFocus();
    } else {
      other.show();
      other.activateWindow();
      other.setFocus();
    }
    QApplication::processEvents();
  }
  // Finds the open in-place editor among the viewport's children. Hidden line edits are skipped,
  // and null means that no editor is showing.
  QLineEdit* Editor() {
    for (QLineEdit* edit : tree.viewport()->findChildren<QLineEdit*>())
      if (edit->isVisible()) return edit;
    return nullptr;
  }

  // Declared first and so destroyed last: the device and project outlive the tree and the
  // controller that refer to them.
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Bo_ns::IBOBaseVector* channels = nullptr;
  Bo_ns::TUndoManager* undo = nullptr;
  TVTFilterableStringTree tree;
  QLineEdit other;
  // Declared last and so destroyed first, before the tree it is attached to.
  ChannelController controller;
};

TEST(ReviewTreeVisualizer, StateBackgroundsSelectionAndStripesArePaintedInTheCells) {
  const QPalette palette = TVTFilterableStringTree().palette();
  const QColor focused = palette.color(QPalette::Active, QPalette::Highlight);
  struct Case {
    const char* name;
    int state;
    int columns;
    bool selected, focus;
    // An invalid colour marks the case whose colour is not known beforehand and is read from the
    // picture instead.
    QColor expected;
  } cases[] = {
      {"state 0", 0, 1, false, true, QColor(230, 210, 168)},
      {"state 1", 1, 1, false, true, QColor(230, 223, 195)},
      {"state 2", 2, 1, false, true, QColor(240, 128, 128)},
      {"state 3", 3, 1, false, true, palette.color(QPalette::Disabled, QPalette::Text)},
      {"state -1", -1, 1, false, true, palette.color(QPalette::Base)},
      {"state 4", 4, 2, false, true, palette.color(QPalette::Base)},
      {"state 2 in two columns", 2, 2, false, true, QColor(240, 128, 128)},
      {"state 2 selected in two columns, focused", 2, 2, true, true, focused},
      {"state 1 selected in two columns, not focused", 1, 2, true, false, QColor()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only channel B, row 1, gets a state; row 3 has none and serves as the unpainted comparison.
    ChannelTree t(c.columns, [&](ChannelController& controller) { controller.states[L"B"] = c.state; });
    if (c.selected) t.Select(L"B");
    t.Focus(c.focus);
    QColor expected = c.expected;
    if (!expected.isValid()) {
      // Not focused: the unfocused selection colour, whichever the tree uses, but not the
      // state's own and not the focused one unless both are the same.
      expected = t.Pixel(1, 0, t.tree.CellRect(t.Row(1), 0).width() - 4);
      EXPECT_NE(expected, QColor(230, 223, 195));
    }
    // Sampling 4 pixels before the right edge keeps clear of the short text at the left of the
    // cell, so the background is read and not a letter.
    const int width = t.tree.CellRect(t.Row(1), 0).width();
    EXPECT_EQ(t.Pixel(1, 0, width - 4), expected);
    if (c.columns == 2) {
      EXPECT_EQ(t.Pixel(1, 1, t.tree.CellRect(t.Row(1), 1).width() - 4), expected) << "the second cell too";
    }
    EXPECT_EQ(t.Pixel(3, 0, width - 4), palette.color(QPalette::Base)) << "a row without a state";
  }

  // Three colours (0x00BBGGRR) share the first cell in equal thirds.
  ChannelTree t(2, [](ChannelController& controller) {
    // The lowest byte is red, so 0x000000FF is expected as QColor(255, 0, 0) and 0x00FF0000 as
    // blue.
    controller.tags[L"C"] = QrbTest::TECColourTag({0x000000FFu, 0x0000FF00u, 0x00FF0000u});
    controller.tags[L"D"] = QrbTest::TECColourTag({0x0000FFFFu});
  });
  // The samples fall in different thirds. For a width of 150 the stripes meet at 50 and 100, and
  // the pixels read are 25, 75 and 142.
  const int width = t.tree.CellRect(t.Row(2), 0).width();
  EXPECT_EQ(t.Pixel(2, 0, width / 6), QColor(255, 0, 0));
  EXPECT_EQ(t.Pixel(2, 0, width / 2), QColor(0, 255, 0));
  EXPECT_EQ(t.Pixel(2, 0, width - 8), QColor(0, 0, 255));
  // 0x0000FFFF has both red and green at full strength, hence yellow.
  EXPECT_EQ(t.Pixel(3, 0, width / 2), QColor(255, 255, 0)) << "one colour fills the cell";
  EXPECT_EQ(t.Pixel(2, 1, t.tree.CellRect(t.Row(2), 1).width() - 4), palette.color(QPalette::Base))
      << "no stripes beyond the first column";
  t.tree.viewport()->grab().save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/review-tree-stripes.png"));
}

TEST(ReviewTreeVisualizer, CheckingABoxOfAnUnselectedRowSelectsItAndPosts1232) {
  struct Case {
    const wchar_t* before;
    int row;
    const wchar_t* after;
  } cases[] = {
      {L"", 3, L"D"},      // nothing selected
      {L"A", 3, L"D"},     // one other: the checked row alone
      {L"AB", 3, L"AB"},   // two: left as it is
      {L"D", 3, L"D"},     // the selected row itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.before)));
    ChannelTree t(0, [](ChannelController& controller) {
      controller.checks = true;
      controller.Support(0x34);
    });
    t.Select(c.before);
    ASSERT_EQ(t.Selected(), c.before);
    // Forgets whatever arrived during setup and selection, so the count of one below belongs to
    // the check box alone.
    t.controller.messages.clear();
    const QModelIndex index = t.tree.IndexOf(t.Row(c.row));
    ASSERT_EQ(t.tree.model()->data(index, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Sets the box through the model's check state role, so no mouse position is needed. The
    // selection rule is applied on this path: with A and B selected, D is checked but not added to
    // them.
    ASSERT_TRUE(t.tree.model()->setData(index, Qt::Checked, Qt::CheckStateRole));
    // Posted: nothing arrives before the events are pumped.
    EXPECT_TRUE(t.controller.messages.empty()) << "the message is posted, not sent";
    ASSERT_TRUE(QrbTest::PumpUntil([&] { return !t.controller.messages.empty(); }));
    EXPECT_EQ(t.Selected(), c.after);
    ASSERT_EQ(t.controller.messages.size(), 1u);
    // The message carries the new check state as its parameter.
    EXPECT_EQ(t.controller.messages.front(), static_cast<Platform::WParam>(Qt::Checked));
  }
}

TEST(ReviewTreeVisualizer, AChannelIsRenamedInItsCellUndoneAndAThrowingWriteIsLogged) {
  ChannelTree t(2);
  t.Focus(true);
  // Selecting another row first makes the selection of C below a result of starting the edit and
  // not a leftover.
  t.Select(L"A");
  // Renamed in place: the edited row alone selected, the GUI locked while the editor is open.
  ASSERT_TRUE(t.tree.EditNode(t.Row(2), 0));
  EXPECT_EQ(t.controller.created, 1);
  EXPECT_EQ(t.Selected(), L"C");
  EXPECT_EQ(t.controller.GetGUILockLevel(), 1);
  ASSERT_NE(t.Editor(), nullptr);
  t.Editor()->setText(QStringLiteral("Cello"));
  // Taken before EndEditNode, because the name is written when the edit ends, not while the text
  // is typed.
  const std::size_t steps = t.undo->GetStepCount();
  EXPECT_TRUE(t.tree.EndEditNode());
  EXPECT_EQ(t.Channel(2)->GetName(), L"Cello");
  EXPECT_EQ(t.controller.GetGUILockLevel(), 0);
  QApplication::processEvents();
  EXPECT_EQ(t.tree.Text(t.Row(2), 0), L"Cello");
  EXPECT_EQ(t.undo->GetStepCount(), steps + 1) << "the rename is one undo step";
  t.undo->Undo();
  // Undo changes the channel; the refill requested here and the pumped events bring the old name
  // back into the cell.
  t.controller.UpdateObjectsList();
  QApplication::processEvents();
  EXPECT_EQ(t.Channel(2)->GetName(), L"C ch");
  EXPECT_EQ(t.tree.Text(t.Row(2), 0), L"C ch");

  // A refused column takes no lock.
  EXPECT_FALSE(t.tree.EditNode(t.Row(1), 1));
  EXPECT_EQ(t.controller.GetGUILockLevel(), 0);

  // A throwing write is logged at error level, the name is kept and the lock released.
  ASSERT_TRUE(t.tree.EditNode(t.Row(1), 0));
  ASSERT_NE(t.Editor(), nullptr);
  t.Editor()->setText(QStringLiteral("throw"));
  // The exception must not escape from EndEditNode: it is caught on the way and turned into the
  // log line looked for below.
  const auto lines = QrbTest::CaptureLog([&] { t.tree.EndEditNode(); });
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"TVSTVisualizer::OnEditChanged - Unknown Exception!"));
  EXPECT_EQ(t.Channel(1)->GetName(), L"B ch");
  EXPECT_EQ(t.controller.GetGUILockLevel(), 0);

  // Leaving the tree cancels the edit.
  t.Focus(true);
  ASSERT_TRUE(t.tree.EditNode(t.Row(4), 0));
  QApplication::processEvents();
  ASSERT_NE(t.Editor(), nullptr);
  t.Editor()->setText(QStringLiteral("Echo"));
  // Moving the focus to the other line edit ends the edit without writing "Echo", and the lock
  // taken when the edit began must be released on this path too.
  t.Focus(false);
  EXPECT_FALSE(t.tree.IsEditing());
  EXPECT_EQ(t.Channel(4)->GetName(), L"E ch");
  EXPECT_EQ(t.controller.GetGUILockLevel(), 0);
}

TEST(ReviewTreeVisualizer, RowHeightsComeFromTheControllerUnderOption8AndTheDropRowKeeps18) {
  // Without 0x8 the controller's height is not asked.
  {
    ChannelTree t(0, [](ChannelController& controller) { controller.rowHeight = 31; });
    // 0x8 is one bit of a set of flags, so it is masked out and the other options may have any
    // value.
    ASSERT_EQ(t.Visualizer()->GetViewOptions() & 0x8u, 0u);
    // Renders the tree first, so the heights are read after a paint.
    t.tree.viewport()->grab();
    for (int row = 0; row < 5; ++row)
      EXPECT_EQ(t.tree.CellRect(t.Row(row), 0).height(), Qrbobjedit::kVSTDefaultNodeHeight) << row;
  }
  // The drop-target option brings 0x8: the channels' rows take the controller's height, the
  // drop row keeps the default.
  ChannelTree t(0, [](ChannelController& controller) {
    // 31 differs from the default height, so a row that ignored the controller would show up.
    controller.rowHeight = 31;
    controller.SetOption(Qrbobjedit::eco_DropTarget, true);
    controller.Support(1);
  });
  ASSERT_EQ(t.tree.RootNode()->Children.size(), 6u) << "five channels and the drop row";
  ASSERT_NE(t.Visualizer()->GetViewOptions() & 0x8u, 0u);
  t.tree.viewport()->grab();
  for (int row = 0; row < 5; ++row) EXPECT_EQ(t.tree.CellRect(t.Row(row), 0).height(), 31) << row;
  EXPECT_EQ(t.tree.CellRect(t.Row(5), 0).height(), Qrbobjedit::kVSTDefaultNodeHeight) << "the drop row";
  // A changed height is measured again at the next refill.
  t.controller.rowHeight = 25;
  t.controller.UpdateObjectsList();
  QApplication::processEvents();
  t.tree.viewport()->grab();
  EXPECT_EQ(t.tree.CellRect(t.Row(2), 0).height(), 25);
  EXPECT_EQ(t.tree.CellRect(t.Row(5), 0).height(), Qrbobjedit::kVSTDefaultNodeHeight);
  // With 0x8 taken away the rows keep readable heights, and a refill gives them the default.
  t.Visualizer()->SetViewOptions(t.Visualizer()->GetViewOptions() & ~0x8u);
  QApplication::processEvents();
  t.tree.viewport()->grab();
  // Between the option change and the refill the exact height is left open; a row just must not
  // collapse to nothing.
  EXPECT_GT(t.tree.CellRect(t.Row(0), 0).height(), 0) << "before the refill; tree shown " << t.tree.isVisible() << ", rows " << t.tree.model()->rowCount();
  t.controller.UpdateObjectsList();
  QApplication::processEvents();
  const QImage picture = t.tree.viewport()->grab().toImage();
  picture.save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/review-tree-heights-without-0x8.png"));
  ASSERT_EQ(t.tree.RootNode()->Children.size(), 6u);
  for (int row = 0; row < 6; ++row)
    EXPECT_EQ(t.tree.CellRect(t.Row(row), 0).height(), Qrbobjedit::kVSTDefaultNodeHeight)
        << "row " << row << ", view options 0x" << std::hex << t.Visualizer()->GetViewOptions();
}

// Plays a drag over the viewport with hand-made events, so no real drag loop runs. The enter event
// goes first, as in a real drag, but the result is the answer to the move event alone. The mime
// data stays with the caller.
bool ReviewDragOver(TVTFilterableStringTree& tree, QMimeData* data, QPoint at) {
  QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree.viewport(), &enter);
  QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree.viewport(), &move);
  return move.isAccepted();
}

// The moved channel ends at the index of the row it is dropped on. From ABCDE, B dropped on row 3
// gives ACDBE, with B at index 3; dropped on row 0 it gives BACDE, with B at index 0.
TEST(ReviewTreeVisualizer, TheSecondChannelDroppedOnTheFourthMovesInOneUndoStep) {
  struct Case {
    const char* name;
    int row;  // -1: one pixel short of the drag threshold from the press
    const wchar_t* order;
  } cases[] = {
      {"onto the fourth row", 3, L"ACDBE"},
      {"onto the first row", 0, L"BACDE"},
      {"one pixel short of the threshold", -1, L"ABCDE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChannelTree t(0, [](ChannelController& controller) {
      controller.Support(54);
      controller.Support(53);
    });
    // The click both selects B and leaves the press position that TreeStartDrag reports as its
    // start point, from which the drag distance is measured.
    QTest::mouseClick(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, t.Centre(1));
    ASSERT_EQ(t.Selected(), L"B");
    TQRBEditCtrlDragObject* drag = t.Visualizer()->TreeStartDrag();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->StartPoint.x, t.Centre(1).x());
    EXPECT_EQ(drag->StartPoint.y, t.Centre(1).y());
    EXPECT_EQ(drag->SourcePos.index, 1);
    std::unique_ptr<QMimeData> data(TQRBDragManager::Instance().CreateMimeData(drag));
    const int threshold = QApplication::styleHints()->startDragDistance();
    // With a drag distance of 10 the short case lands 9 pixels to the right of the press, at the
    // same height.
    const QPoint at = c.row >= 0 ? t.Centre(c.row) : t.Centre(1) + QPoint(threshold - 1, 0);
    // Acceptance is expected in the short case as well; what must not happen there is the move at
    // the drop.
    EXPECT_TRUE(ReviewDragOver(t.tree, data.get(), at));
    const std::size_t steps = t.undo->GetStepCount();
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.tree.viewport(), &drop);
    // No drag loop runs here to report its end, so the end is signalled by hand. This is what
    // empties the source objects checked below.
    t.Visualizer()->TreeDragEnded(nullptr);
    TQRBDragManager::Instance().Forget(drag);
    QApplication::processEvents();
    EXPECT_EQ(t.Order(), c.order);
    const bool moved = std::wstring(c.order) != L"ABCDE";
    EXPECT_EQ(t.undo->GetStepCount(), steps + (moved ? 1u : 0u));
    EXPECT_EQ(drag->SrcObjects().Count(), 0u) << "reset at the end";
    // The short case made no undo step, so there is nothing to take back.
    if (!moved) continue;
    // The target row is also the channel's new row, so the same index finds "B ch" in the tree.
    EXPECT_EQ(t.tree.Text(t.Row(c.row), 0), L"B ch") << "the tree shows the new order";
    t.undo->Undo();
    t.controller.UpdateObjectsList();
    QApplication::processEvents();
    EXPECT_EQ(t.Order(), L"ABCDE");
    EXPECT_EQ(t.tree.Text(t.Row(1), 0), L"B ch");
  }
}

}  // namespace review_tree_visualizer
