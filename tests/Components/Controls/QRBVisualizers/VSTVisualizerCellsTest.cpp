// The tree visualizer's cells and drags on a flat list of five items: state backgrounds and the
// selection of multi-column trees (pixels of the grabbed view), colour stripes, images asked
// again only when variable, check boxes, in-place editing through the controller's interface
// with its GUI lock, and drags of the controller's own rows and of files from outside.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <functional>
#include <set>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QTest>
#include <QUrl>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBObjectEditor/ECValueFixture.h"
#include "Components/Controls/QRBObjectEditor/EditControllerOLEDragDrop.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VSTInplaceEdit.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "Components/Controls/VTControls/VTEditors.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "QRBData/ObjectTag.h"
#include "support/MainThreadPump.h"
#include "support/ProtocolLog.h"

namespace {

using Qrbobjedit::TQRBDragManager;
using Qrbobjedit::TQRBEditCtrlDragObject;
using Qrbobjedit::TVSTVisualizer;
using VTControls::PVirtualNode;
using VTControls::TVTFilterableStringTree;

using ColourTag = QrbTest::TECColourTag;

// Answers states, tags, images and check boxes per item name; records its visualizer messages.
class CellController : public QrbTest::TECTestController {
 public:
  // Column 0 and the negative whole-element column both give the name; a higher column or a null
  // element gives an empty text, so the second and third columns of a CellTree stay blank.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override {
    if (!element) return L"";
    return column <= 0 ? element->GetName() : L"";
  }
  // Returns 1 with the state filled in, or 0 with the caller's value untouched. The 0 matters: an
  // item missing from the map counts as having no state at all, which is different from state 0, a
  // state with its own background colour.
  std::int32_t GetElementState(Bo_ns::IQRBEditObject* element, std::int32_t, std::int32_t,
                               std::int32_t& state) override {
    auto found = element ? states.find(element->GetName()) : states.end();
    if (found == states.end()) return 0;
    state = found->second;
    return 1;
  }
  // Hands out the address of the tag inside the map. A std::map keeps its entries in place when
  // others are added, so the pointer holds until that entry is erased or the controller goes.
  // Cells right of the first column have no tag.
  Bo_ns::IObjectTag* GetTaggedValue(Bo_ns::IQRBEditObject* element, std::int32_t column, std::int32_t) override {
    auto found = element && column <= 0 ? tags.find(element->GetName()) : tags.end();
    return found == tags.end() ? nullptr : &found->second;
  }
  // Counts each request under the item's name, which is how the image test tells a repaint that
  // asks again from one that does not. A null element is answered with -1 and not counted.
  std::int32_t GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t) override {
    if (!element) return -1;
    ++imageAsks[element->GetName()];
    return 0;
  }
  // Flag 1 marks an image as variable, to be asked for again at each paint; 0 lets the first
  // answer stand.
  std::uint32_t GetImageFlags(Bo_ns::IQRBEditObject* element, std::int32_t) override {
    return element && variable.count(element->GetName()) ? 1u : 0u;
  }
  std::int32_t GetElementCheckType(Bo_ns::IQRBEditObject*) override { return checks ? 1 : 0; }
  // Uses the numbers of Qt::CheckState: 2 reads back from the model as Qt::Checked, 0 as
  // Qt::Unchecked.
  std::int32_t GetElementCheckState(Bo_ns::IQRBEditObject* element) override {
    return element && checked.count(element->GetName()) ? 2 : 0;
  }
  void DoVisualizerMessage(Platform::WParam wParam) override { messages.push_back(wParam); }
  // Writes the height for C alone; for other items the value passed in stays, so they keep the
  // default of 18 pixels.
  void DoGetNodeHeight(Bo_ns::IQRBEditObject* element, Qrbobjedit::IElementCanvas*, std::int32_t& height) override {
    if (element && element->GetName() == L"C") height = 30;
  }
  // Notes each call as name/column/text, for instance "B/0/B", before deciding who draws. For D it
  // paints the box itself and clears defaultDraw; for the others defaultDraw is left as it came,
  // so the normal text drawing goes on.
  void DoDrawElement(Bo_ns::IQRBEditObject* element, Qrbobjedit::IElementCanvas* canvas, std::int32_t column,
                     const std::wstring& text, const Qrbobjedit::TECRect& rect, bool& defaultDraw) override {
    if (!element) return;
    drawn.insert(element->GetName() + L"/" + std::to_wstring(column) + L"/" + text);
    if (element->GetName() != L"D") return;
    // D's text is the controller's: a green box.
    canvas->SetBrushColor(0x0000C000);
    canvas->SetPenColor(0x0000C000);
    canvas->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    defaultDraw = false;
  }

  // The keys from states to checked are item names. Tests fill these in the prepare callback of
  // CellTree, so the answers are in place before the visualizer asks its first question.
  std::map<std::wstring, std::int32_t> states;
  std::map<std::wstring, ColourTag> tags;
  std::map<std::wstring, int> imageAsks;
  std::set<std::wstring> variable;
  std::set<std::wstring> checked;
  bool checks = false;
  // Message values in order of arrival; a test clears the list before the action whose message it
  // wants to look at.
  std::vector<Platform::WParam> messages;
  std::set<std::wstring> drawn;
};

// Edits its cells: column 1 is refused, a name is written through the rename action; "throw"
// makes the write throw.
class EditController : public CellController, public Qrbobjedit::IVSTInplaceEdit {
 public:
  // Leaves link empty for columns other than 2, and the tree then falls back to its plain line
  // editor. The call is counted before that choice, so created rises for plain edits too.
  void CreateEditor(TVTFilterableStringTree* tree, Bo_ns::IQRBEditObject*, std::int32_t column,
                    std::shared_ptr<VTControls::IVTEditLink>& link) override {
    ++created;
    if (column != 2 || !tree) return;
    // Column 2 picks a name from a list.
    auto* combo = new QComboBox(tree);
    combo->addItems({QStringLiteral("Left"), QStringLiteral("Right")});
    link = VTControls::TCustomEditLink::Create(combo);
  }
  // Asked before an edit begins. A refusal here must leave the controller's GUI lock level
  // unchanged, which the editing test checks with column 1.
  void Editing(TVTFilterableStringTree*, Bo_ns::IQRBEditObject*, std::int32_t column, bool& allowed) override {
    allowed = column != 1;
  }
  // The type of the editor widget decides how the value is read, not the column. With a combo box
  // the chosen text becomes the item's name even though the box stands in column 2. An editor of
  // another kind is ignored.
  void EditChanged(TVTFilterableStringTree*, Bo_ns::IQRBEditObject*, std::int32_t, QWidget* editor) override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      RenameTo(combo->currentText().toStdWString(), nullptr);
      return;
    }
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return;
    // Thrown before RenameTo runs, so the item keeps its old name and the test can look at the
    // error path by itself.
    if (edit->text() == QStringLiteral("throw")) throw std::runtime_error("refused");
    RenameTo(edit->text().toStdWString(), nullptr);
  }
  int created = 0;
};

// Takes files dragged in from outside when they are text files.
class FileController : public CellController, public Qrbobjedit::IEditControllerOLEDragDrop {
 public:
  std::int32_t DragEnter(const QMimeData*, std::uint32_t, std::int32_t, std::int32_t, std::uint32_t&) override {
    return 0;
  }
  // 0 accepts and 1 refuses. A single URL that is not a local .txt file refuses the whole drag, so
  // a mix of notes.txt and logo.png is turned down. Data without URLs passes the loop untouched
  // and is refused by the last line.
  std::int32_t CanDrop(const QMimeData* data, std::uint32_t, std::int32_t, std::int32_t, std::uint32_t&) override {
    ++asked;
    for (const QUrl& url : data->urls())
      if (!url.isLocalFile() || !url.path().endsWith(QStringLiteral(".txt"))) return 1;
    return data->hasUrls() ? 0 : 1;
  }
  // Does not filter again; it relies on CanDrop having been asked first, and records each path in
  // the order of the URLs.
  std::int32_t Drop(const QMimeData* data, std::uint32_t, std::int32_t, std::int32_t, std::uint32_t&) override {
    for (const QUrl& url : data->urls()) dropped.push_back(url.toLocalFile().toStdWString());
    return 0;
  }
  std::int32_t DragLeave() override { return 0; }
  std::uintptr_t GetDropWindow() override { return 0; }
  int asked = 0;
  std::vector<std::wstring> dropped;
};

// A shown tree with the items A to E, bound to a controller in cmEdit; two columns when asked.
template <typename Controller = CellController>
struct CellTree {
  // The order of the steps counts. The value types and the tree's columns are set up first, then
  // prepare gives the controller its options and answers, and only then is the controller bound to
  // the tree. The context comes last, after the edit mode, and the events are run so that the rows
  // stand when the constructor returns.
  explicit CellTree(int columns = 0, std::function<void(Controller&)> prepare = nullptr) : resolver(&root) {
    Qrbobjedit::RegisterTreeVisualizer();
    QrbTest::RegisterTestParamTypes();  // the action parameters' value types
    // The ids follow the size of the list before each insertion: A gets 10, B 11, and so on to E
    // with 14. The items vector keeps the same order, so items[1] is B throughout a test, even
    // after B has moved within root.
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
      items.push_back(root.items.Add(static_cast<std::uint32_t>(10 + items.size()), name));
    tree.resize(320, 200);
    // Zero columns leaves the tree without a header, as a plain tree. Otherwise the first so many
    // of the three descriptors are used, so columns must not go beyond 3.
    if (columns > 0) {
      const TVSTVisualizer::TColumnDescriptor descriptors[] = {
          {L"Name", 120, 0}, {L"Value", 90, 0}, {L"Side", 90, 0}};
      TVSTVisualizer::SetTreeColumns(&tree, descriptors, columns);
    }
    tree.show();
    // Runs before SetVisualControl, so options and supported actions are known by the time the
    // visualizer is made.
    if (prepare) prepare(controller);
    EXPECT_TRUE(controller.SetVisualControl(static_cast<QWidget*>(&tree), false));
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetContext(&root.items, true, nullptr);
    QApplication::processEvents();
  }
  // Runs before the members are destroyed, so edit mode is switched off while the tree, the items
  // and the visualizer are still there.
  ~CellTree() { controller.SetEditMode(Qrbobjedit::cmOff); }
  TVSTVisualizer* Visualizer() { return dynamic_cast<TVSTVisualizer*>(controller.GetVisualizer()); }
  // Counts the nodes under the root, which includes a drop row: with five items it is Row(5). An
  // index past the end makes at() throw, so a wrong row does not go by unnoticed.
  PVirtualNode Row(int i) { return tree.RootNode()->Children.at(static_cast<std::size_t>(i)).get(); }
  QPoint Centre(int row, int column = 0) { return tree.CellRect(Row(row), column).center(); }
  // A pixel near the right end of a cell, clear of its text.
  QColor CellPixel(int row, int column) {
    // Grabbing renders the viewport anew, so the pixel shows the present state and not an earlier
    // paint. The colour is taken 4 pixels in from the right edge, at half the row's height.
    const QImage picture = tree.viewport()->grab().toImage();
    const QRect cell = tree.CellRect(Row(row), column);
    return picture.pixelColor(cell.right() - 4, cell.center().y());
  }
  // Joins the names in the order of the data list, not of the tree's rows, so "ACDBE" means that
  // the elements themselves were moved.
  std::wstring Order() {
    std::wstring order;
    for (std::uint32_t i = 0; i < root.items.Size(); ++i)
      order += dynamic_cast<QrbTest::TECItem*>(root.items.GetByIndex(i))->name;
    return order;
  }
  // Clearing and selecting happen under one GUI lock, so the view is not brought up to date in
  // between with nothing selected. The events are run afterwards so that a grab shows the new
  // selection.
  void SelectOnly(int row) {
    controller.LockGUI();
    controller.ClearSelection(false);
    controller.Select(items[static_cast<std::size_t>(row)], true);
    controller.UnlockGUI();
    QApplication::processEvents();
  }
  // To take the focus away another window has to be activated: the line edit has no parent and so
  // is a window of its own. This also makes the tree's window inactive.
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

  // Members are destroyed in reverse order, so the controller goes first, while the tree and the
  // items it refers to still live. The resolver is built from root and therefore has to stand
  // after it.
  QrbTest::TECRoot root;
  std::vector<QrbTest::TECItem*> items;
  QrbTest::TECUIDResolver resolver;
  TVTFilterableStringTree tree;
  QLineEdit other;
  Controller controller;
};

TEST(VSTVisualizerCells, BackgroundsFollowTheStateAndMultiColumnTreesPaintTheirSelection) {
  // The expected colours come from a fresh tree's palette and not from constants, so they follow
  // the style and platform the test runs under.
  const QPalette palette = TVTFilterableStringTree().palette();
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
  // The second half of the table sets the order of precedence: in two columns a selected row shows
  // the selection colour in place of its state's colour, the highlight with focus and the button
  // colour without.
  struct Case {
    const char* name;
    int state;
    int columns;
    bool selected, focused, option101;
    QColor expected;
  } cases[] = {
      {"state 0", 0, 1, false, false, false, QColor(230, 210, 168)},
      {"state 1", 1, 1, false, false, false, QColor(230, 223, 195)},
      {"state 2", 2, 1, false, false, false, QColor(240, 128, 128)},
      {"state 3", 3, 1, false, false, false, grey},
      {"other state", 7, 1, false, false, false, palette.color(QPalette::Base)},
      {"state 2, two columns", 2, 2, false, true, false, QColor(240, 128, 128)},
      {"selected, two columns, focused", 2, 2, true, true, false, highlight},
      {"selected, two columns, unfocused", 2, 2, true, false, false, palette.color(QPalette::Button)},
      {"selected other state, two columns", 7, 2, true, true, false, highlight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellTree<> t(c.columns, [&](CellController& controller) {
      controller.states[L"B"] = c.state;
      if (c.option101) controller.SetOption(101, true);
    });
    if (c.selected) t.SelectOnly(1);
    t.Focus(c.focused);
    // The expected colour depends on the focus, so a platform that does not grant it stops the
    // case here and not at a puzzling pixel.
    ASSERT_EQ(t.tree.hasFocus(), c.focused);
    // The visualizer paints the selection itself in trees with several columns, unless option 101
    // leaves that to the tree. With one column it does not do so, whatever the option.
    EXPECT_EQ(t.Visualizer()->PaintsSelection(), c.columns == 2 && !c.option101);
    EXPECT_EQ(t.CellPixel(1, 0), c.expected);
    if (c.columns == 2) {
      EXPECT_EQ(t.CellPixel(1, 1), c.expected) << "the whole row";
    }
    // An unselected row without a state keeps the view's background.
    EXPECT_EQ(t.CellPixel(3, 0), palette.color(QPalette::Base));
  }
  // The tree's own selection in one column, and with option 101 in two: not the row's
  // background of its own, and not the visualizer's unfocused colour.
  for (int columns : {1, 2}) {
    CellTree<> t(columns, [&](CellController& controller) {
      controller.states[L"B"] = 2;
      controller.SetOption(101, true);
    });
    t.SelectOnly(1);
    t.Focus(false);
    EXPECT_FALSE(t.Visualizer()->PaintsSelection());
    // The tree draws this selection in a style-dependent way, so the test names only the colour
    // that must not appear: the one of state 2.
    EXPECT_NE(t.CellPixel(1, 0), QColor(240, 128, 128)) << columns;
  }
}

TEST(VSTVisualizerCells, StripesShareTheCellAndDarkOnesTurnTheTextWhite) {
  const QColor windowText = TVTFilterableStringTree().palette().color(QPalette::WindowText);
  struct Case {
    std::vector<std::uint32_t> colors;  // 0x00BBGGRR
    QColor text;
  } cases[] = {
      {{0x0080FFFF}, windowText},                          // one light yellow
      {{0x0080FFFF, 0x00FFD2FF, 0x008CC8FF}, windowText},  // three light ones
      {{0x0080FFFF, 0x00800000, 0x008CC8FF}, Qt::white},   // a dark blue among them
      {{0x00202020}, Qt::white},                           // one dark grey
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colors.size());
    CellTree<> t(0, [&](CellController& controller) { controller.tags[L"C"].colors = c.colors; });
    // The text colour is one answer for the whole cell: a single dark stripe among light ones is
    // enough to make it white. Without stripes the colour is invalid, which tells the caller to
    // keep its own.
    EXPECT_EQ(t.Visualizer()->StripeTextColor(t.Row(2), 0), c.text);
    EXPECT_FALSE(t.Visualizer()->StripeTextColor(t.Row(1), 0).isValid()) << "no stripes, no colour";
    const QImage picture = t.tree.viewport()->grab().toImage();
    const QRect cell = t.tree.CellRect(t.Row(2), 0);
    const int n = static_cast<int>(c.colors.size());
    // The probe lies three quarters into each stripe. In a cell 300 pixels wide with three
    // stripes, each takes 100, and stripe 1 is read at left + 100 + 75 = left + 175. With a single
    // stripe the probe is at left + 225.
    for (int i = 0; i < n; ++i) {
      // Inside each stripe, past the chord of the last one and clear of the text at the left.
      const int x = cell.left() + cell.width() * i / n + cell.width() / n * 3 / 4;
      EXPECT_EQ(picture.pixelColor(x, cell.center().y()), VTControls::QColorFromColor(c.colors[static_cast<std::size_t>(i)]))
          << "stripe " << i;
    }
    if (n == 3) picture.save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/vst-visualizer-stripes.png"));
  }
  EXPECT_TRUE(Qrbobjedit::IsLightColor(0x00FFFFFF));
  EXPECT_FALSE(Qrbobjedit::IsLightColor(0x00000000));
  // 0.31 * 255 + 0.59 * 136 = 159.2 is light, 0.59 * 230 = 135.7 is not.
  EXPECT_TRUE(Qrbobjedit::IsLightColor(0x000088FF));
  EXPECT_FALSE(Qrbobjedit::IsLightColor(0x0000E600));
}

TEST(VSTVisualizerCells, TheControllerMeasuresRowsAndDrawsCellTextsUnderItsViewOptions) {
  // Without the options: the default height, the tree's own texts.
  {
    CellTree<> t;
    // 18 pixels is the default height; C would ask for 30, so this shows that DoGetNodeHeight is
    // not used without the option. The empty drawn set below shows the same for DoDrawElement.
    EXPECT_EQ(t.tree.visualRect(t.tree.IndexOf(t.Row(2))).height(), 18);
    t.tree.viewport()->grab();
    EXPECT_TRUE(t.controller.drawn.empty());
  }
  CellTree<> t(0, [](CellController& controller) {
    controller.SetOption(Qrbobjedit::eco_VisualizerExtras, true);  // view options 0x4 and 0x8
    controller.SetOption(Qrbobjedit::eco_DropTarget, true);
    // The drop row needs both the option above and a supported action to stand for; together they
    // give the sixth row counted below.
    controller.Support(1);
  });
  ASSERT_EQ(t.tree.RootNode()->Children.size(), 6u);
  EXPECT_EQ(t.tree.visualRect(t.tree.IndexOf(t.Row(2))).height(), 30);
  EXPECT_EQ(t.tree.visualRect(t.tree.IndexOf(t.Row(1))).height(), 18);
  EXPECT_EQ(t.tree.visualRect(t.tree.IndexOf(t.Row(5))).height(), 18) << "the drop row keeps the default";
  const QImage picture = t.tree.viewport()->grab().toImage();
  EXPECT_TRUE(t.controller.drawn.count(L"B/0/B"));
  const QRect d = t.tree.CellRect(t.Row(3), 0);
  // Taken 3 pixels from the left edge, where the normal drawing would show the row's background or
  // its text; green there means that the controller's box was drawn.
  EXPECT_EQ(picture.pixelColor(d.left() + 3, d.center().y()), QColor(0, 0xC0, 0)) << "D drawn by the controller";
  picture.save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/vst-visualizer-own-drawing.png"));
  // The drop row's caption stands in the drop row: grey text there, none in the row above.
  const QRect drop = t.tree.CellRect(t.Row(5), 0);
  const QRect above = t.tree.CellRect(t.Row(4), 0);
  // Compares each pixel with the one just below the area's top edge in the same pixel column, so
  // an evenly filled row counts as zero whatever its colour. The red limit of 200 leaves out faint
  // edges of letters, and x stays between 25 and 199.
  const auto greyPixels = [&picture](const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = 25; x < 200; ++x)
        if (picture.pixelColor(x, y) != picture.pixelColor(x, area.top() + 1) &&
            picture.pixelColor(x, y).red() < 200)
          ++count;
    return count;
  };
  // Two pixels are cut off at the top and the bottom, so lines on the row's border are not taken
  // for text.
  EXPECT_GT(greyPixels(drop.adjusted(0, 2, 0, -2)), 20);
  EXPECT_EQ(picture.pixelColor(t.tree.viewport()->width() - 6, above.center().y()),
            TVTFilterableStringTree().palette().color(QPalette::Base));
}

TEST(VSTVisualizerCells, ColumnsTakeTheirOptionsAndTheHeaderItsOwnHeight) {
  TVTFilterableStringTree tree;
  tree.show();
  // Each descriptor holds the caption, the width and the option flags; 0 gives a visible column
  // that the user can resize.
  const TVSTVisualizer::TColumnDescriptor columns[] = {
      {L"Name", 140, 0}, {L"Fixed", 60, TVSTVisualizer::kColumnFixed}, {L"Hidden", 50, TVSTVisualizer::kColumnHidden}};
  TVSTVisualizer::SetTreeColumns(&tree, columns, 3);
  QHeaderView* header = tree.header();
  EXPECT_TRUE(tree.HeaderVisible());
  EXPECT_EQ(tree.ColumnCount(), 3);
  EXPECT_EQ(header->sectionSize(0), 140);
  EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Fixed);
  EXPECT_TRUE(header->isSectionHidden(2));
  EXPECT_EQ(header->height(), header->sizeHint().height());
  // A count of 0 removes the columns and hides the header, so the same call also turns a tree back
  // into a plain one; the null array is not a problem then.
  TVSTVisualizer::SetTreeColumns(&tree, nullptr, 0);
  EXPECT_FALSE(tree.HeaderVisible());
  EXPECT_EQ(tree.ColumnCount(), 0);
}

TEST(VSTVisualizerCells, AVariableImageIsAskedAgainAtEachPaintAFixedOneNever) {
  CellTree<> t(0, [](CellController& controller) { controller.variable.insert(L"B"); });
  t.Visualizer()->SetImageList([](std::int32_t) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::darkGreen);
    return QIcon(pixmap);
  });
  // Counted after the image list is set, because filling the rows has already asked for images.
  // Only the difference made by the two grabs below matters.
  const int fixedBefore = t.controller.imageAsks[L"A"];
  const int variableBefore = t.controller.imageAsks[L"B"];
  t.tree.viewport()->grab();
  t.tree.viewport()->grab();
  EXPECT_EQ(t.controller.imageAsks[L"A"], fixedBefore);
  // At least two more, one for each grab. The exact number is left open because one paint may ask
  // for an image more than once.
  EXPECT_GE(t.controller.imageAsks[L"B"], variableBefore + 2);
  // A refill asks every row once more.
  t.controller.UpdateGUI(true);
  t.controller.GetVisualizer()->UpdateView(&t.controller);
  EXPECT_GT(t.controller.imageAsks[L"A"], fixedBefore);
}

// The message expected depends on the state that is really set: 0 for unchecked, 2 for checked and
// 4 for partially checked.
TEST(VSTVisualizerCells, CheckingABoxSelectsAnUnselectedRowFirstAndTellsTheController) {
  struct Case {
    const wchar_t* selectedBefore;
    int row;
    Qt::CheckState state;
    const wchar_t* selectedAfter;
    Platform::WParam message;
  } cases[] = {
      {L"", 2, Qt::Checked, L"C", 2},     // nothing selected: the row is selected
      {L"A", 2, Qt::Checked, L"C", 2},    // one other selected: the row alone
      {L"AB", 3, Qt::Checked, L"AB", 2},  // several selected: left as it is
      {L"C", 2, Qt::Unchecked, L"C", 0},  // the selected row itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.selectedBefore)));
    CellTree<> t(0, [](CellController& controller) {
      // C starts out checked and the others unchecked, so the table's rows begin from different
      // states.
      controller.checks = true;
      controller.checked.insert(L"C");
      controller.Support(0x34);
    });
    ASSERT_EQ(t.tree.model()->data(t.tree.IndexOf(t.Row(2)), Qt::CheckStateRole).toInt(), Qt::Checked);
    ASSERT_EQ(t.tree.model()->data(t.tree.IndexOf(t.Row(0)), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    t.controller.LockGUI();
    t.controller.ClearSelection(false);
    // The letters double as indexes: 'B' - 'A' is 1, which is items[1]. The empty string selects
    // nothing.
    for (wchar_t name : std::wstring(c.selectedBefore)) t.controller.Select(t.items[static_cast<std::size_t>(name - L'A')], false);
    t.controller.UnlockGUI();
    t.controller.messages.clear();
    // Setting the state a row already has would be no change, so the partial state is used in its
    // place. Row 2 is C and already checked: asking for Qt::Checked becomes Qt::PartiallyChecked
    // and message 4 is expected, not the table's 2. Row 3 is D and unchecked, so its Qt::Checked
    // stands and gives 2.
    const Qt::CheckState state = c.state == t.Row(c.row)->CheckState ? Qt::PartiallyChecked : c.state;
    ASSERT_TRUE(t.tree.model()->setData(t.tree.IndexOf(t.Row(c.row)), state, Qt::CheckStateRole));
    // The message need not have come when setData returns, so events are run until it arrives;
    // reading the selection earlier could see the state before the row was selected.
    ASSERT_TRUE(QrbTest::PumpUntil([&] { return !t.controller.messages.empty(); }));
    std::wstring selected;
    // Collected in the order of the items, so the result compares with the table whatever order
    // the rows were selected in.
    for (QrbTest::TECItem* item : t.items)
      if (t.controller.IsSelected(item)) selected += item->name;
    EXPECT_EQ(selected, c.selectedAfter);
    EXPECT_EQ(t.controller.messages.front(), state == Qt::PartiallyChecked ? 4u : c.message);
  }
}

TEST(VSTVisualizerCells, CellsAreEditedThroughTheControllerUnderOneGUILockOfTheirOwn) {
  // Without the interface the tree edits nothing.
  {
    CellTree<> t;
    // CellController lacks IVSTInplaceEdit, and that interface is what makes a cell editable; the
    // refusal must not leave a lock behind either.
    EXPECT_FALSE(t.tree.EditNode(t.Row(1), 0));
    EXPECT_EQ(t.controller.GetGUILockLevel(), 0);
  }
  CellTree<EditController> t(2);
  t.SelectOnly(0);
  // The shown editor (the editors of ended edits go once the events under way are done).
  const auto editor = [&t]() -> QLineEdit* {
    for (QLineEdit* edit : t.tree.viewport()->findChildren<QLineEdit*>())
      if (edit->isVisible()) return edit;
    return nullptr;
  };

  // An accepted edit renames through the controller; the edited row alone is selected.
  ASSERT_TRUE(t.tree.EditNode(t.Row(1), 0));
  EXPECT_EQ(t.controller.created, 1);
  // The lock is taken when the edit begins and held while the editor is open. The controller's
  // level and the visualizer's own count are both checked, since the visualizer may release only
  // what it took itself.
  EXPECT_EQ(t.controller.GetGUILockLevel(), 1);
  EXPECT_EQ(t.Visualizer()->EditLockCount(), 1);
  EXPECT_TRUE(t.controller.IsSelected(t.items[1]));
  EXPECT_FALSE(t.controller.IsSelected(t.items[0]));
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->text(), QStringLiteral("B")) << "the plain editor starts with the cell's text";
  editor()->setText(QStringLiteral("Bee"));
  EXPECT_TRUE(t.tree.EndEditNode());
  EXPECT_EQ(t.items[1]->name, L"Bee");
  EXPECT_EQ(t.controller.GetGUILockLevel(), 0);
  EXPECT_EQ(t.tree.Text(t.Row(1), 0), L"Bee");

  // A refused cell takes no lock.
  EXPECT_FALSE(t.tree.EditNode(t.Row(2), 1));
  EXPECT_EQ(t.controller.GetGUILockLevel(), 0);

  // A view locked by someone else refuses the edit and keeps that lock.
  t.controller.LockGUI();
  // Someone else's lock is told from the visualizer's own by the edit lock count: the level stays
  // at 1 here, while in the next step the visualizer's own lock is let go.
  EXPECT_FALSE(t.tree.EditNode(t.Row(2), 0));
  EXPECT_EQ(t.controller.GetGUILockLevel(), 1);
  t.controller.UnlockGUI();

  // An edit asked for while the visualizer's own lock of an unfinished edit is held: refused,
  // that one lock released, and the end of the old edit releases nothing more.
  ASSERT_TRUE(t.tree.EditNode(t.Row(2), 0));
  bool allowed = true;
  // OnEditing is called directly, since going through EditNode could end the open edit first. The
  // level goes from 1 to 0 although the old editor is still open.
  t.Visualizer()->OnEditing(t.Row(3), 0, allowed);
  EXPECT_FALSE(allowed);
  EXPECT_EQ(t.controller.GetGUILockLevel(), 0);
  // This new lock brings the level back to 1 for a reason unknown to the visualizer. Cancelling
  // the old edit must not count it as its own, or the level would drop to 0 under its holder.
  t.controller.LockGUI();
  EXPECT_TRUE(t.tree.CancelEditNode());
  EXPECT_EQ(t.controller.GetGUILockLevel(), 1) << "a lock the visualizer did not take stays";
  t.controller.UnlockGUI();

  // A write that throws is logged and the lock is let go.
  {
    ASSERT_TRUE(t.tree.EditNode(t.Row(2), 0));
    ASSERT_NE(editor(), nullptr);
    editor()->setText(QStringLiteral("throw"));
    // EndEditNode still returns true: the exception stops at the visualizer, which writes it to
    // the log, so the edit ends and its lock is released like any other.
    const auto lines = QrbTest::CaptureLog([&] { EXPECT_TRUE(t.tree.EndEditNode()); });
    EXPECT_TRUE(QrbTest::AnyContains(lines, L"TVSTVisualizer::OnEditChanged - Unknown Exception!"));
    EXPECT_EQ(t.items[2]->name, L"C");
    EXPECT_EQ(t.controller.GetGUILockLevel(), 0);
  }

  // Leaving the tree cancels the edit.
  t.Focus(true);
  ASSERT_TRUE(t.tree.EditNode(t.Row(3), 0));
  QApplication::processEvents();
  ASSERT_NE(editor(), nullptr);
  editor()->setText(QStringLiteral("Dee"));
  t.Focus(false);
  EXPECT_FALSE(t.tree.IsEditing());
  // "Dee" was typed but not written, so losing the focus cancels the edit and does not accept it.
  EXPECT_EQ(t.items[3]->name, L"D");
  EXPECT_EQ(t.controller.GetGUILockLevel(), 0);
}

TEST(VSTVisualizerCells, AControllersOwnEditorKeepsTheEditWhileItsPopupHasTheFocus) {
  // Three columns are needed because the combo box is offered for column 2.
  CellTree<EditController> t(3);
  t.Focus(true);
  ASSERT_TRUE(t.tree.EditNode(t.Row(0), 2));
  QApplication::processEvents();
  auto* combo = t.tree.findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isVisible());
  EXPECT_TRUE(t.tree.IsEditing()) << "the list's window took the focus: still editing";
  EXPECT_EQ(t.controller.GetGUILockLevel(), 1);
  combo->setCurrentIndex(1);
  // Changing the index from code does not emit activated, which Qt sends for a choice made by the
  // user, so the test emits it. That signal is what ends the edit and writes the name.
  emit combo->activated(1);
  QApplication::processEvents();
  EXPECT_FALSE(t.tree.IsEditing());
  EXPECT_EQ(t.items[0]->name, L"Right");
  EXPECT_EQ(t.controller.GetGUILockLevel(), 0);
}

// Sends a drag's enter and move (or drop) to the tree's viewport.
bool DragOver(TVTFilterableStringTree& tree, QMimeData* data, QPoint at) {
  // A drag has to enter before it can move, so the enter event goes first. Both go to the
  // viewport, the widget that receives the drag events of a scroll area.
  QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree.viewport(), &enter);
  QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree.viewport(), &move);
  // The answer of the move event counts, since acceptance depends on the position and is decided
  // anew as the drag moves.
  return move.isAccepted();
}
void DropAt(TVTFilterableStringTree& tree, QMimeData* data, QPoint at) {
  QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree.viewport(), &drop);
}

TEST(VSTVisualizerCells, TheDragProbeOffersAnUnselectedRowAloneUnlessSeveralMaySelectAndResets) {
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi);
    CellTree<> t(0, [multi](CellController& controller) {
      controller.Support(54);
      if (multi) controller.Support(0x34);
    });
    std::vector<std::wstring> offered;
    // While action 54 is being asked about, the drag object is filled with the rows on offer; this
    // hook is the moment to look, as the object is emptied afterwards. It returns the state it was
    // given, so it does not sway the outcome.
    t.controller.OnActionEnabled = [&](Qrbobjedit::TQRBEditControllerBase* controller, std::uint32_t id,
                                       bool enabled) {
      if (id == 54)
        if (TQRBEditCtrlDragObject* drag = controller->GetOwnDragObject())
          for (std::uint32_t i = 0; i < drag->SrcObjects().Count(); ++i)
            offered.push_back(drag->SrcObjects().GetItem(i).TryGetEditObject()->GetName());
      return enabled;
    };
    t.SelectOnly(1);
    EXPECT_TRUE(t.Visualizer()->OnTreeDragAllowed(t.Row(3), 0));
    // B is selected and D is probed. With action 0x34 supported D joins the selection and both are
    // offered; without it D is offered alone.
    EXPECT_EQ(offered, multi ? (std::vector<std::wstring>{L"B", L"D"}) : (std::vector<std::wstring>{L"D"}));
    ASSERT_NE(t.controller.GetOwnDragObject(), nullptr);
    // The object itself stays with the controller and is used again; only its list of sources is
    // emptied.
    EXPECT_EQ(t.controller.GetOwnDragObject()->SrcObjects().Count(), 0u) << "reset after the probe";
    // A selected row is offered with the selection; without 54 nothing may be dragged.
    offered.clear();
    EXPECT_TRUE(t.Visualizer()->OnTreeDragAllowed(t.Row(1), 0));
    // Getting B alone, in the pass with multiple selection too, shows that probing D did not leave
    // D selected.
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"B"}));
    t.controller.OnActionEnabled = [](Qrbobjedit::TQRBEditControllerBase*, std::uint32_t id, bool enabled) {
      return id == 54 ? false : enabled;
    };
    EXPECT_FALSE(t.Visualizer()->OnTreeDragAllowed(t.Row(1), 0));
  }
}

TEST(VSTVisualizerCells, DraggingOwnRowsMovesThemBeyondTheThresholdInOneUndoStep) {
  // The order follows from taking B out and putting it in at the target's old index: ABCDE without
  // B is ACDE, and index 3 there gives ACDBE. Empty space below the rows puts it at the end,
  // ACDEB.
  struct Case {
    const char* name;
    bool move;       // 53 supported
    int dropRow;     // -1: within the threshold of the press
    const wchar_t* order;
  } cases[] = {
      {"onto the fourth row", true, 3, L"ACDBE"},
      {"within the threshold", true, -1, L"ABCDE"},
      {"without the move action", false, 3, L"ABCDE"},
      {"onto empty space: to the end", true, 9, L"ACDEB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellTree<> t(0, [&](CellController& controller) {
      controller.Support(54);
      if (c.move) controller.Support(53);
    });
    QrbTest::TECRecordingUndo undo;
    t.controller.SetUndoManager(&undo);
    // Press on the second row, then the drag starts with it.
    QTest::mousePress(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, t.Centre(1));
    QTest::mouseRelease(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, t.Centre(1));
    ASSERT_TRUE(t.controller.IsSelected(t.items[1]));
    // The test starts the drag itself and sends the events by hand, so no drag loop of the window
    // system is needed. The object remembers the row's index and the press point, from which the
    // threshold is measured.
    TQRBEditCtrlDragObject* drag = t.Visualizer()->TreeStartDrag();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->SourcePos.index, t.controller.GetElementIndex(t.items[1]));
    EXPECT_EQ(drag->StartPoint.x, t.Centre(1).x());
    std::unique_ptr<QMimeData> data(TQRBDragManager::Instance().CreateMimeData(drag));
    // One pixel off the press point stays within the threshold. For empty space the point is 3
    // pixels above the viewport's bottom edge: five rows of 18 pixels end at 90, well above that
    // in a tree 200 pixels high.
    const QPoint at = c.dropRow < 0 ? t.Centre(1) + QPoint(1, 1)
                      : c.dropRow < 5 ? t.Centre(c.dropRow)
                                      : QPoint(t.Centre(0).x(), t.tree.viewport()->height() - 3);
    // Acceptance depends on the move action and not on the distance: within the threshold the drag
    // is still accepted, and it is the drop that changes nothing.
    EXPECT_EQ(DragOver(t.tree, data.get(), at), c.move);
    if (c.dropRow >= 0 && c.dropRow < 5) {
      EXPECT_EQ(drag->TargetIndex, c.dropRow);
      ASSERT_EQ(drag->HitObjects().Count(), 1u);
      EXPECT_EQ(drag->HitObjects().GetItem(0).TryGetEditObject(), t.items[static_cast<std::size_t>(c.dropRow)]);
    }
    DropAt(t.tree, data.get(), at);
    // Ending the drag empties the drag object, then the manager forgets it. The object is still
    // read below, so neither step may destroy it.
    t.Visualizer()->TreeDragEnded(nullptr);
    TQRBDragManager::Instance().Forget(drag);
    EXPECT_EQ(t.Order(), c.order);
    const bool moved = std::wstring(c.order) != L"ABCDE";
    // The whole move must close as one step, so a single undo brings it back. A drop that moves
    // nothing must not leave an empty step, and a nesting of 0 shows that what was opened has been
    // closed.
    EXPECT_EQ(std::count(undo.calls.begin(), undo.calls.end(), L"End Move Element"), moved ? 1 : 0);
    EXPECT_EQ(undo.nesting, 0);
    EXPECT_EQ(drag->SrcObjects().Count(), 0u) << "the end of the drag resets the drag object";
    if (moved) {
      EXPECT_TRUE(t.controller.IsSelected(t.items[1])) << "the moved row stays selected";
    }
  }
}

TEST(VSTVisualizerCells, AFileFromOutsideGoesToAControllerWithTheDropInterfaceOnly) {
  // The files need not exist: FileController looks at the URLs alone and does not open them.
  QMimeData text;
  text.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
  QMimeData picture;
  picture.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/logo.png"))});
  {
    CellTree<FileController> t;
    EXPECT_TRUE(DragOver(t.tree, &text, t.Centre(1)));
    EXPECT_FALSE(DragOver(t.tree, &picture, t.Centre(1)));
    // At least one question for each of the two drags; the number may be higher because both enter
    // and move events are sent.
    EXPECT_GE(t.controller.asked, 2);
    DropAt(t.tree, &text, t.Centre(1));
    EXPECT_EQ(t.controller.dropped, (std::vector<std::wstring>{L"/tmp/notes.txt"}));
    EXPECT_EQ(t.Order(), L"ABCDE");
  }
  // CellController has no drop interface, so even the text file that was taken above is refused,
  // and a drop sent regardless leaves the items alone.
  CellTree<> plain;
  EXPECT_FALSE(DragOver(plain.tree, &text, plain.Centre(1)));
  DropAt(plain.tree, &text, plain.Centre(1));
  EXPECT_EQ(plain.Order(), L"ABCDE");
}

TEST(VSTVisualizerCells, ADropOnADropRowRunsItsActionAndTheRowIsPaintedGrey) {
  CellTree<> t(0, [](CellController& controller) {
    // The option and action 1 bring up the drop row, 54 lets a row be dragged and 53 lets the drag
    // be accepted over the tree.
    controller.SetOption(Qrbobjedit::eco_DropTarget, true);
    controller.Support(1);
    controller.Support(54);
    controller.Support(53);
  });
  ASSERT_EQ(t.tree.RootNode()->Children.size(), 6u) << "the five items and the drop row";
  EXPECT_EQ(t.tree.Text(t.Row(5), -1), L"Drop here to Add new Element ...");
  const QImage picture = t.tree.viewport()->grab().toImage();
  picture.save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/vst-visualizer-drop-row.png"));
  // Read near the right edge, clear of the caption, so the pixel is the row's background.
  EXPECT_EQ(picture.pixelColor(t.tree.viewport()->width() - 6, t.Centre(5).y()),
            VTControls::QColorFromColor(Qrbobjedit::kColorDropRow));
  QTest::mousePress(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, t.Centre(1));
  QTest::mouseRelease(t.tree.viewport(), Qt::LeftButton, Qt::NoModifier, t.Centre(1));
  TQRBEditCtrlDragObject* drag = t.Visualizer()->TreeStartDrag();
  ASSERT_NE(drag, nullptr);
  std::unique_ptr<QMimeData> data(TQRBDragManager::Instance().CreateMimeData(drag));
  EXPECT_TRUE(DragOver(t.tree, data.get(), t.Centre(5)));
  DropAt(t.tree, data.get(), t.Centre(5));
  t.Visualizer()->TreeDragEnded(nullptr);
  TQRBDragManager::Instance().Forget(drag);
  // Dropping B here does not move it: the row's action runs instead and the list grows from five
  // to six. The next check compares the first five names alone, leaving the new element's name
  // open.
  EXPECT_EQ(t.root.items.Size(), 6u) << "action 1 added an element";
  EXPECT_EQ(t.Order().substr(0, 5), L"ABCDE");
}

}  // namespace
