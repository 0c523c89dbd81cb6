// The combo box, tab bar, text and grid visualizers over the fader channels of a real device of
// the sample hardware database: which controls the factory serves, what each view shows for
// the controller's state, what a choice, a tab change, typing and a grid press do, the
// selection announced to the application window; and the start-up registrations of the
// project controls' classes, their parameter types and the logic node class.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBObjectEditor/ECTextProvider.h"
#include "Components/Controls/QRBObjectEditor/MPLogicTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "Components/Controls/QRBVisualizers/GridVisualizer.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "services/QRBAppBase.h"
#include "support/SampleNetDevice.h"

namespace review168 {

using Qrbobjedit::TCBVisualizer;
using Qrbobjedit::TGridVisualizer;
using Qrbobjedit::TTABVisualizer;
using Qrbobjedit::TVisualizerText;

// Keeps the selections announced to the application window (1078).
class Review168App : public Qrbapp::TQRBAppBase {
 public:
  // Message 1078 ends here and is not passed to the base class; others take the usual way. Its
  // lParam is kept as a number and later compared with the address of a channel.
  bool DoHandleMsg(Qrbapp::WindowMessage& message) override {
    if (message.message != 1078) return TQRBAppBase::DoHandleMsg(message);
    announced.push_back(message.lParam);
    return true;
  }
  std::vector<Platform::LParam> announced;
};

// Ties StartUp and Shutdown to the lifetime of an object, so a fixture that holds it as its first
// member has the application running before its other members are built and until they are gone.
struct Review168StartedApp {
  Review168StartedApp() { EXPECT_TRUE(app.StartUp()); }
  ~Review168StartedApp() { app.Shutdown(); }
  Review168App app;
};

// Lists the channels; a channel whose name is in `unlisted` has no element, tab captions are
// "Tab <name>/<column>", one text per tag when it provides texts, and every drawn cell of the
// grid registers a region over part 1 that records its row.
class Review168Controller : public QrbTest::TECTestController, public Qrbobjedit::IQRBECTextProvider {
 public:
  // Every request is counted, even one that throws, so asks shows whether a view was filled at
  // all. An unlisted channel stays in the model and can still be selected; the view is just given
  // no element for its index.
  Bo_ns::IQRBEditObject* GetElementAt(Bo_ns::IQRBEditObject* parent, std::uint32_t index) override {
    ++asks;
    if (throwing) throw std::runtime_error("fill failed");
    Bo_ns::IQRBEditObject* element = TECTestController::GetElementAt(parent, index);
    return element && unlisted.count(element->GetName()) ? nullptr : element;
  }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override {
    return element ? L"Tab " + element->GetName() + L"/" + std::to_wstring(column) : L"";
  }
  void* GetInterface(const Platform::Guid& id) override {
    // The cast picks the provider part of this object before it becomes a void pointer. With
    // several base classes that part can have another address than the object itself, and the
    // caller turns the pointer back into the interface.
    if (provides && id == Qrbobjedit::IID_IQRBECTextProvider) return static_cast<IQRBECTextProvider*>(this);
    return TECTestController::GetInterface(id);
  }
  std::wstring GetText(std::int32_t tag) override { return tag == 3 ? text3 : L"other tag"; }
  // Each store is logged as "tag:text", whatever the tag, so a text stored under a wrong tag is
  // visible. Tag 3 is also kept, so a later refill shows what was typed.
  void SetText(const std::wstring& text, std::int32_t tag) override {
    stored.push_back(std::to_wstring(tag) + L":" + text);
    if (tag == 3) text3 = text;
  }
  void DoDrawElement(Bo_ns::IQRBEditObject*, Qrbobjedit::IElementCanvas*, std::int32_t column,
                     const std::wstring&, const Qrbobjedit::TECRect& rect, bool&) override {
    // Cells outside column 1 register nothing, and neither does any cell until grid has been set.
    if (!grid || column != 1) return;
    // The row of the cell is found from its rectangle through the grid.
    std::int32_t col = -1, row = -1;
    // One pixel inside the top left corner belongs safely to this cell and not to a neighbour, so
    // the hit test answers the row being drawn.
    grid->HitCellPart(rect.left + 1, rect.top + 1, col, row, drawnPart);
    if (row < 0) return;
    grid->GetActionMgr().AddArea(row, 0, 0, TGridVisualizer::kPressKind,
                                 [this](std::int32_t id, std::int32_t) { pressed.push_back(id); },
                                 grid->GetCellPartRect(col, row, 1));
  }

  std::set<std::wstring> unlisted;
  bool throwing = false;
  int asks = 0;
  bool provides = true;
  std::wstring text3 = L"Hello world";
  std::vector<std::wstring> stored;
  // Null in the tests without a grid. It is set after the binding, so cells painted before that
  // have no regions.
  TGridVisualizer* grid = nullptr;
  std::int32_t drawnPart = 0;
  std::vector<std::int32_t> pressed;
};

// A real device with the given number of fader channels "Ch 1" .. "Ch n" and a controller in
// cmEdit over them, bound to the given control.
struct Review168Channels {
  // Registers the visualizers before any control is bound. When the device or its channels cannot
  // be had, the failure is recorded and the loop is skipped instead of using a null pointer.
  explicit Review168Channels(int count) {
    Qrbobjedit::RegisterControlVisualizers();
    device = scope.AddSampleDevice(L"Hall");
    channels = device ? device->GetAudio()->GetFaderChannels() : nullptr;
    EXPECT_NE(channels, nullptr);
    // The labels count from 1 and the indexes from 0, so "Ch 3" is channel index 2 in all the
    // tests.
    for (int i = 1; channels && i <= count; ++i) {
      auto* channel = dynamic_cast<Bo_ns::IQRBEditObject*>(channels->InsertNew(-1));
      EXPECT_TRUE(channel && channel->SetLabel(L"Ch " + std::to_wstring(i)));
    }
  }
  // The controller stops editing and lets go of its control in the destructor's body, before the
  // members, the controller among them, are destroyed.
  ~Review168Channels() {
    controller.SetEditMode(Qrbobjedit::cmOff);
    controller.SetVisualControl(nullptr, false);
  }
  // The control and the edit mode are set first and the context last, so that the view is filled
  // in the state the test wants. Announcements are switched on here; the tests that look at
  // app.announced depend on it. Null is accepted too and gives a controller with a context but no
  // view.
  void Bind(QWidget* control) {
    EXPECT_TRUE(controller.SetVisualControl(static_cast<QWidget*>(control), false));
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetSelectionAnnouncement(true);
    controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(channels), true, nullptr);
    QApplication::processEvents();
  }
  Bo_ns::IQRBEditObject* Channel(std::uint32_t i) {
    return dynamic_cast<Bo_ns::IQRBEditObject*>(channels->GetByIndex(i));
  }
  // The channel is cast to IBlockObject before its address is taken. The same object seen as
  // IQRBEditObject may have another address, and the comparison with the announced number would
  // then fail.
  Platform::LParam Announced(std::uint32_t i) {
    return reinterpret_cast<Platform::LParam>(dynamic_cast<Bo_ns::IBlockObject*>(Channel(i)));
  }
  // An index of -1 leaves everything unselected. The lock joins clearing and selecting into one
  // change for the view, and the events are processed so that deferred updates are done when this
  // returns.
  void Select(int i) {
    controller.LockGUI();
    controller.ClearSelection(false);
    if (i >= 0) controller.Select(Channel(static_cast<std::uint32_t>(i)), false);
    controller.UnlockGUI();
    QApplication::processEvents();
  }
  std::wstring Selected() {
    Bo_ns::IQRBEditObject* first = controller.GetFirstSelected();
    return first ? first->GetName() : L"(none)";
  }

  // The application is started before the model is set up and shut down after it is gone.
  Review168StartedApp started;
  Review168App& app = started.app;
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Bo_ns::IBOBaseVector* channels = nullptr;
  Review168Controller controller;
};

// Registering twice must be harmless, because each fixture in this program registers again. Rich
// text gets a visualizer but plain text and line edits do not, although the same class can serve
// them when it is made directly.
TEST(Review168Visualizers, FactoryServesComboTabRichTextAndGridAndNothingElse) {
  Qrbobjedit::RegisterControlVisualizers();
  Qrbobjedit::RegisterControlVisualizers();
  Review168Controller controller;
  QComboBox combo;
  QTabBar tabs;
  QTextEdit rich;
  QPlainTextEdit plain;
  QLineEdit line;
  QPushButton button;
  Qrb_ctrls::TQRBGrid grid;
  struct Case {
    const char* name;
    QWidget* control;
    const char* expected;  // "" for none
  } cases[] = {
      {"combo box", &combo, "combo"},   {"tab bar", &tabs, "tabs"},    {"rich text", &rich, "text"},
      {"grid", &grid, "grid"},          {"plain text", &plain, ""},   {"line edit", &line, ""},
      {"push button", &button, ""},     {"no control", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Qrbobjedit::IVisualizer* made = Qrbobjedit::CreateVisualizer(&controller, c.control);
    std::string kind;
    if (dynamic_cast<TCBVisualizer*>(made)) kind = "combo";
    else if (dynamic_cast<TTABVisualizer*>(made)) kind = "tabs";
    else if (dynamic_cast<TVisualizerText*>(made)) kind = "text";
    else if (dynamic_cast<TGridVisualizer*>(made)) kind = "grid";
    else if (made) kind = "other";
    EXPECT_EQ(kind, c.expected);
    if (made) {
      // Both sides are the address of the QWidget part, so the visualizer must have kept exactly
      // the pointer it was given.
      EXPECT_EQ(made->GetControl(), static_cast<void*>(c.control));
    }
    // The factory was called directly and no controller took the object over, so the test deletes
    // it. For a null result the cast gives null and the delete does nothing.
    delete dynamic_cast<Qrbobjedit::TVisualizerBase*>(made);
  }
}

// An empty list disables the box. A selected channel that is not listed leaves the box without a
// current item rather than on a neighbour: with "Ch 2" unlisted the items are "Ch 1" and "Ch 3"
// and the index is -1.
TEST(Review168Visualizers, ComboBoxListsChannelsShowsTheSelectionAndAChoiceSelectsAndAnnounces) {
  struct Case {
    const char* name;
    int channels;
    std::set<std::wstring> unlisted;
    int selected;  // -1 none
    std::vector<std::wstring> items;
    int index;
    bool enabled;
  } cases[] = {
      {"no elements", 0, {}, -1, {}, -1, false},
      {"three, none selected", 3, {}, -1, {L"Ch 1", L"Ch 2", L"Ch 3"}, -1, true},
      {"three, second selected", 3, {}, 1, {L"Ch 1", L"Ch 2", L"Ch 3"}, 1, true},
      {"selected element not listed", 3, {L"Ch 2"}, 1, {L"Ch 1", L"Ch 3"}, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Review168Channels t(c.channels);
    // Set before the binding, so that the first fill already leaves the channel out.
    t.controller.unlisted = c.unlisted;
    QComboBox combo;
    combo.show();
    t.Bind(&combo);
    t.Select(c.selected);
    std::vector<std::wstring> items;
    for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i).toStdWString());
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(combo.currentIndex(), c.index);
    EXPECT_EQ(combo.isEnabled(), c.enabled);
    ASSERT_NE(t.controller.GetVisualizer(), nullptr);
    EXPECT_EQ(t.controller.GetVisualizer()->GetElementCount(), items.size());
  }

  // The user steps to the third channel with the Down key: it is selected and announced.
  Review168Channels t(3);
  QComboBox combo;
  combo.show();
  t.Bind(&combo);
  t.Select(1);
  // Selecting the second channel may have announced it, so the list is emptied before the key.
  // Afterwards the last announcement is compared, not their number.
  t.app.announced.clear();
  combo.setFocus();
  QTest::keyClick(&combo, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(t.Selected(), L"Ch 3");
  EXPECT_EQ(combo.currentIndex(), 2);
  ASSERT_FALSE(t.app.announced.empty());
  EXPECT_EQ(t.app.announced.back(), t.Announced(2));
}

// The captions end in "/0" because the tab bar asks for the text of column 0. Without a selection
// the first tab is the current one, unlike the combo box, which then shows no item.
TEST(Review168Visualizers, TabBarCaptionsIndexAndAChangeBeyondTheTabsSelectsNothingButAnnounces) {
  struct Case {
    const char* name;
    int channels;
    int selected;
    std::vector<std::wstring> captions;
    int index;
  } cases[] = {
      {"no tabs", 0, -1, {}, -1},
      {"tabs, no selection", 3, -1, {L"Tab Ch 1/0", L"Tab Ch 2/0", L"Tab Ch 3/0"}, 0},
      {"third selected", 3, 2, {L"Tab Ch 1/0", L"Tab Ch 2/0", L"Tab Ch 3/0"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Review168Channels t(c.channels);
    QTabBar tabs;
    tabs.show();
    t.Bind(&tabs);
    t.Select(c.selected);
    std::vector<std::wstring> captions;
    for (int i = 0; i < tabs.count(); ++i) captions.push_back(tabs.tabText(i).toStdWString());
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(tabs.currentIndex(), c.index);
  }

  Review168Channels t(3);
  QTabBar tabs;
  tabs.resize(400, 40);
  tabs.show();
  t.Bind(&tabs);
  t.Select(0);
  auto* visualizer = dynamic_cast<TTABVisualizer*>(t.controller.GetVisualizer());
  ASSERT_NE(visualizer, nullptr);
  // The user clicks the second tab.
  t.app.announced.clear();
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
  QApplication::processEvents();
  EXPECT_EQ(t.Selected(), L"Ch 2");
  ASSERT_FALSE(t.app.announced.empty());
  EXPECT_EQ(t.app.announced.back(), t.Announced(1));
  // A tab past the count selects nothing and still announces the selection that stays.
  t.app.announced.clear();
  // Called directly, because a bar with three tabs cannot report a change to index 7 by itself.
  // Exactly one announcement is expected here, and it carries the channel that was selected
  // before.
  visualizer->OnChange(7);
  EXPECT_EQ(t.Selected(), L"Ch 2");
  EXPECT_EQ(t.app.announced, (std::vector<Platform::LParam>{t.Announced(1)}));
}

// Begin and End calls nest, and a view fills when the outermost bracket closes. The number of
// requests to the controller shows when that happens, since a fill cannot get the elements without
// asking for them.
TEST(Review168Visualizers, ComboAndTabFillOnceAtTheOutermostBracketAndRecoverFromAThrowingFill) {
  for (const char* kind : {"combo", "tabs"}) {
    SCOPED_TRACE(kind);
    Review168Channels t(3);
    QComboBox combo;
    QTabBar tabs;
    QWidget* control = std::string(kind) == "combo" ? static_cast<QWidget*>(&combo) : static_cast<QWidget*>(&tabs);
    control->show();
    // Both controls exist in each pass, but just the one named by kind is shown and bound; the
    // helpers below read that same one.
    t.Bind(control);
    auto count = [&] { return std::string(kind) == "combo" ? combo.count() : tabs.count(); };
    ASSERT_EQ(count(), 3);
    Qrbobjedit::IVisualizer* visualizer = t.controller.GetVisualizer();
    ASSERT_NE(visualizer, nullptr);

    // Nested brackets with an update inside: nothing is asked until the outermost end.
    t.controller.asks = 0;
    visualizer->BeginUpdateView(&t.controller);
    visualizer->BeginUpdateView(&t.controller);
    visualizer->UpdateView(&t.controller);
    visualizer->EndUpdateView(&t.controller);
    // Two brackets are open and one has been closed, so the update requested inside is still
    // waiting.
    EXPECT_EQ(t.controller.asks, 0);
    visualizer->EndUpdateView(&t.controller);
    EXPECT_GT(t.controller.asks, 0);
    EXPECT_EQ(count(), 3);

    // A fill that throws closes every bracket; the next update fills again.
    t.controller.throwing = true;
    // The test accepts both a fill error that reaches the caller and one that is handled inside;
    // what matters is the state afterwards.
    try {
      visualizer->UpdateView(&t.controller);
    } catch (const std::exception&) {
    }
    t.controller.throwing = false;
    auto* base = dynamic_cast<Qrbobjedit::TVisualizerBase*>(visualizer);
    ASSERT_NE(base, nullptr);
    // A bracket left open would hold back every later fill. In the same way the control must
    // repaint and send its signals again, or it would look frozen and miss the user's choices.
    EXPECT_EQ(base->GetUpdateDepth(), 0);
    EXPECT_TRUE(control->updatesEnabled());
    EXPECT_FALSE(control->signalsBlocked());
    visualizer->UpdateView(&t.controller);
    EXPECT_EQ(count(), 3);
    // Selecting after the failed fill shows that the view also follows the selection again, not
    // just that its items are back.
    t.Select(1);
    EXPECT_EQ(std::string(kind) == "combo" ? combo.currentIndex() : tabs.currentIndex(), 1);
  }
}

// Each control carries the number 3 in its "Tag" property, and this number goes with every request
// and every store. A visualizer that ignored it would show "other tag" or log another number.
// Without the provider interface the control stays empty and typing stores nothing.
TEST(Review168Visualizers, TextControlsShowAndStoreTheTextOfTheirTagOnlyWithTheInterface) {
  for (const char* kind : {"rich", "plain", "line"}) {
    for (bool provides : {true, false}) {
      SCOPED_TRACE(std::string(kind) + (provides ? " with the interface" : " without the interface"));
      Review168Channels t(2);
      t.controller.provides = provides;
      QTextEdit rich;
      QPlainTextEdit plain;
      QLineEdit line;
      QWidget* control = std::string(kind) == "rich" ? static_cast<QWidget*>(&rich)
                         : std::string(kind) == "plain" ? static_cast<QWidget*>(&plain)
                                                        : static_cast<QWidget*>(&line);
      // Set before the visualizer exists, so that the first fill already asks for the right tag.
      control->setProperty("Tag", 3);
      control->show();
      auto shown = [&] {
        return std::string(kind) == "rich"    ? rich.toPlainText().toStdWString()
               : std::string(kind) == "plain" ? plain.toPlainText().toStdWString()
                                              : line.text().toStdWString();
      };
      std::unique_ptr<TVisualizerText> own;
      if (std::string(kind) == "rich") {
        t.Bind(control);
      } else {
        // The factory serves rich text only; the class serves the others when made directly.
        t.Bind(nullptr);
        own = std::make_unique<TVisualizerText>(&t.controller, control);
        own->UpdateView(&t.controller);
      }
      Qrbobjedit::IVisualizer* visualizer = own ? own.get() : t.controller.GetVisualizer();
      ASSERT_NE(visualizer, nullptr);
      EXPECT_EQ(shown(), provides ? L"Hello world" : L"");

      // The caret stays where it was across a refill of the rich and plain views.
      if (provides && std::string(kind) != "line") {
        if (std::string(kind) == "rich") {
          QTextCursor cursor = rich.textCursor();
          cursor.setPosition(5);
          rich.setTextCursor(cursor);
        } else {
          QTextCursor cursor = plain.textCursor();
          cursor.setPosition(5);
          plain.setTextCursor(cursor);
        }
        visualizer->UpdateView(&t.controller);
        const int caret = std::string(kind) == "rich" ? rich.textCursor().position() : plain.textCursor().position();
        EXPECT_EQ(caret, 5);
      }

      // Typing stores the text under the control's tag, or nothing without the interface.
      t.controller.stored.clear();
      control->setFocus();
      // The caret goes to the end first; the typed character would otherwise land in the middle
      // and the stored text would not be "Hello world!".
      if (std::string(kind) == "line") line.setCursorPosition(static_cast<int>(line.text().size()));
      else if (std::string(kind) == "rich") rich.moveCursor(QTextCursor::End);
      else plain.moveCursor(QTextCursor::End);
      QTest::keyClicks(control, "!");
      QApplication::processEvents();
      if (provides) {
        ASSERT_FALSE(t.controller.stored.empty());
        EXPECT_EQ(t.controller.stored.back(), L"3:Hello world!");
      } else {
        EXPECT_TRUE(t.controller.stored.empty());
      }
      own.reset();
    }
  }
}

// Cells of 60 x 30 against defaults of 40 x 20 unless a cell is made smaller.
struct Review168Grid {
  // The default cell size is set before the binding. The controller learns of the visualizer after
  // it, so tests that need regions paint the grid once more themselves.
  explicit Review168Grid(int count) : t(count) {
    grid.SetDefaultColWidth(40);
    grid.SetDefaultRowHeight(20);
    grid.resize(420, 320);
    grid.show();
    t.Bind(&grid);
    visualizer = dynamic_cast<TGridVisualizer*>(t.controller.GetVisualizer());
    EXPECT_NE(visualizer, nullptr);
    t.controller.grid = visualizer;
  }
  Review168Channels t;
  Qrb_ctrls::TQRBGrid grid;
  TGridVisualizer* visualizer = nullptr;
};

// The current row is preset to something other than the selected one where it matters: with four
// channels it goes from 1 to 2 for the third, but stays on 3 for element 0, whose row is the fixed
// header.
TEST(Review168Visualizers, GridIsASquareMatrixWithFixedHeadersAndTheSelectedRowCurrent) {
  struct Case {
    const char* name;
    int channels;
    int presetRow;  // the current row before the refill
    int selected;
    // A currentRow of -2 means that the row is not checked in this case.
    int rows, fixed, currentRow;
  } cases[] = {
      {"one element", 1, 0, -1, 1, 0, 0},
      {"two elements", 2, 0, -1, 2, 1, -2},
      {"third of four selected", 4, 1, 2, 4, 1, 2},
      {"element 0 selected keeps the row", 4, 3, 0, 4, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Review168Grid g(c.channels);
    ASSERT_NE(g.visualizer, nullptr);
    // A row beyond the last one is not set.
    if (c.channels > c.presetRow) g.grid.SetRow(c.presetRow);
    g.t.Select(c.selected);
    g.visualizer->UpdateView(&g.t.controller);
    EXPECT_EQ(g.grid.GetRowCount(), c.rows);
    EXPECT_EQ(g.grid.GetColCount(), c.rows);
    EXPECT_EQ(g.grid.GetFixedRows(), c.fixed);
    EXPECT_EQ(g.grid.GetFixedCols(), c.fixed);
    if (c.currentRow != -2) {
      EXPECT_EQ(g.grid.GetRow(), c.currentRow);
    }
  }
}

// A cell with one side below the default counts as 40 x 20 altogether, so its larger side shrinks:
// column 2, row 2 measures 10 x 30 and is taken as 40 x 20. Just the cell at column 1, row 2 is
// large enough on both sides and keeps its 60 x 30.
TEST(Review168Visualizers, GridCellPartsAreThirdsAndHalvesOfTheCellGrownToTheDefaultSize) {
  Review168Grid g(3);
  ASSERT_NE(g.visualizer, nullptr);
  g.grid.SetColWidth(1, 60);
  g.grid.SetRowHeight(2, 30);
  g.grid.SetColWidth(2, 10);   // narrower than the default 40
  g.grid.SetRowHeight(1, 12);  // lower than the default 20
  struct Case {
    const char* name;
    int col, row, part;
    int w, h;  // the cell's size after growing: either side too small makes both the default
    int expect;  // 0..3: which rectangle
  } cases[] = {
      {"part 0 of a large cell", 1, 2, 0, 60, 30, 0}, {"part 1 of a large cell", 1, 2, 1, 60, 30, 1},
      {"part 2 of a large cell", 1, 2, 2, 60, 30, 2}, {"part 5 is the cell", 1, 2, 5, 60, 30, 3},
      {"part 0 of a narrow cell", 2, 2, 0, 40, 20, 0}, {"part 2 of a narrow cell", 2, 2, 2, 40, 20, 2},
      {"part 1 of a low cell", 1, 1, 1, 40, 20, 1},    {"part 2 of a small cell", 2, 1, 2, 40, 20, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect cell = g.grid.CellRect(c.col, c.row);
    const int L = cell.left(), T = cell.top(), R = L + c.w, B = T + c.h;
    Qrbpaint_ns::TQRBRect expected;
    // For 60 x 30 part 1 runs from L + 20 to L + 59 and from T to T + 15, and part 2 from T + 15
    // to T + 29. For 40 x 20 the third is rounded down to 13, so part 2 starts at L + 13, T + 10.
    switch (c.expect) {
      case 0: expected = {L, T, L + c.w / 3, T + c.h}; break;
      case 1: expected = {L + c.w / 3, T, R - 1, T + c.h / 2}; break;
      case 2: expected = {L + c.w / 3, T + c.h / 2, R - 1, B - 1}; break;
      default: expected = {L, T, R, B}; break;
    }
    const Qrbpaint_ns::TQRBRect got = g.visualizer->GetCellPartRect(c.col, c.row, c.part);
    EXPECT_EQ(got, expected) << "got (" << got.left << ", " << got.top << ", " << got.right << ", "
                             << got.bottom << ") expected (" << expected.left << ", " << expected.top
                             << ", " << expected.right << ", " << expected.bottom << ")";
  }
}

TEST(Review168Visualizers, GridPressSelectsTheRowRunsTheDrawnRegionAndScrollingDropsRegions) {
  {
    // The inner block ends this fixture, and with it its application, before the second fixture
    // starts one of its own.
    Review168Grid g(3);
    ASSERT_NE(g.visualizer, nullptr);
    // Starts from the first channel, so that the third one being selected later can come only from
    // the click.
    g.t.Select(0);
    // Painting the grid lets the controller register a region over part 1 of every drawn cell.
    (void)g.grid.grab();
    ASSERT_GT(g.visualizer->GetActionMgr().Count(), 0u);

    // A click in part 1 of the cell of column 1, row 2: the third channel is selected and
    // announced and the region drawn there runs.
    const Qrbpaint_ns::TQRBRect part = g.visualizer->GetCellPartRect(1, 2, 1);
    const QPoint inPart((part.left + part.right) / 2, (part.top + part.bottom) / 2);
    // The start value -9 is neither a valid index nor the -1 of a miss, so it shows that the hit
    // test has written all three results.
    std::int32_t col = -9, row = -9, hitPart = -9;
    g.visualizer->HitCellPart(inPart.x(), inPart.y(), col, row, hitPart);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(hitPart, 1);
    g.t.app.announced.clear();
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, inPart);
    QApplication::processEvents();
    EXPECT_EQ(g.t.Selected(), L"Ch 3");
    // The recorded id is the row of the cell, and a single entry shows that the region ran once
    // for the click.
    EXPECT_EQ(g.t.controller.pressed, (std::vector<std::int32_t>{2}));
    ASSERT_FALSE(g.t.app.announced.empty());
    EXPECT_EQ(g.t.app.announced.back(), g.t.Announced(2));

    // A press outside every cell changes no selection but reaches the action manager.
    g.t.controller.pressed.clear();
    // The area lies well outside the three columns and rows, which take about 120 x 60 pixels. Id
    // 99 cannot be confused with a row.
    g.visualizer->GetActionMgr().AddArea(99, 0, 0, TGridVisualizer::kPressKind,
                                         [&](std::int32_t id, std::int32_t) { g.t.controller.pressed.push_back(id); },
                                         {300, 250, 419, 319});
    g.visualizer->HitCellPart(350, 280, col, row, hitPart);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(hitPart, 0);
    // Called directly with the same point that the hit test has just reported as a miss, so the
    // selection has to stay on "Ch 3".
    g.visualizer->OnMouseDown(350, 280);
    EXPECT_EQ(g.t.Selected(), L"Ch 3");
    EXPECT_EQ(g.t.controller.pressed, (std::vector<std::int32_t>{99}));
  }

  // Scrolling drops every region until the cells are drawn again.
  Review168Grid big(40);
  ASSERT_NE(big.visualizer, nullptr);
  (void)big.grid.grab();
  ASSERT_GT(big.visualizer->GetActionMgr().Count(), 0u);
  // Moves the grid by its own top row instead of by the scroll bar. The regions have to be gone at
  // once, before anything is painted.
  big.grid.SetTopRow(5);
  EXPECT_EQ(big.visualizer->GetActionMgr().Count(), 0u);
  (void)big.grid.grab();
  EXPECT_GT(big.visualizer->GetActionMgr().Count(), 0u);
}

// ---- the start-up registrations

TEST(Review168Registrations, ProjectControlClassesAndParameterTypesRegisterOnceAndMakeTheirObjects) {
  Mp_ctrls::RegisterMpCtrlsClasses();
  Bo_ns::TQRBPropertyInfoTypesEx* logicID = Qrbobjedit::FindParamType(typeid(const Mpd_ns::TLogicID*));
  EXPECT_NE(logicID, nullptr);
  // These types are looked up by their type_info. The pointer types with and without const are
  // different types here and need an entry each.
  for (const std::type_info* type : {&typeid(std::uint8_t), &typeid(bool), &typeid(std::uint32_t),
                                     &typeid(std::int32_t), &typeid(double), &typeid(std::wstring),
                                     &typeid(const wchar_t*), &typeid(Bo_ns::IQRBClass*),
                                     &typeid(const Bo_ns::IQRBClass*)}) {
    EXPECT_NE(Qrbobjedit::FindParamType(*type), nullptr) << type->name();
  }
  // A second call registers nothing and raises nothing; the first description stays.
  EXPECT_NO_THROW(Mp_ctrls::RegisterMpCtrlsClasses());
  // The same address as before shows that the second call neither replaced the description nor
  // added another one in front of it.
  EXPECT_EQ(Qrbobjedit::FindParamType(typeid(const Mpd_ns::TLogicID*)), logicID);

  Qrbobjedit::RegisterMPLogicTypes();
  EXPECT_NO_THROW(Qrbobjedit::RegisterMPLogicTypes());

  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  ASSERT_NE(broker, nullptr);
  struct Case {
    const char* name;
    const Bo_ns::TQRBClassID* id;
  } cases[] = {
      {"part data", &Mp_ctrls::CLSID_TCtrlHWPartData},
      {"unit browse data", &Mp_ctrls::CLSID_TCtrlIOUnitBrowseData},
      {"port node data", &Mp_ctrls::CLSID_TCtrlPortNodeData},
      {"flex key position button info node", &Qrbobjedit::CLSID_TFlexKeyPosButtonInfoNode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(broker->IsRegistered(c.id));
    // The project controls' create functions set their own class ID; the logic node takes the
    // class information the caller hands over (and owns it from then on).
    Bo_ns::TQRBClassInfo* info =
        c.id == &Qrbobjedit::CLSID_TFlexKeyPosButtonInfoNode ? new Bo_ns::TQRBClassInfo(c.id) : nullptr;
    // The caller owns the created object. It is held as IQRBClass, so its real class is found out
    // further down by casting.
    std::unique_ptr<Bo_ns::IQRBClass> made(broker->Create(c.id, nullptr, info, false));
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetClassInfo(), nullptr);
    ASSERT_NE(made->GetClassInfo()->GetClassID(), nullptr);
    // The IDs are compared by value, since the object may carry its own copy of the ID rather than
    // the address from the table.
    EXPECT_TRUE(*made->GetClassInfo()->GetClassID() == *c.id);
    // Stays false when none of the branches matches the ID, so a new row in the table needs a
    // branch of its own here or it fails.
    bool rightClass = false;
    if (c.id == &Mp_ctrls::CLSID_TCtrlHWPartData) rightClass = dynamic_cast<Mp_ctrls::TCtrlHWPartData*>(made.get());
    if (c.id == &Mp_ctrls::CLSID_TCtrlIOUnitBrowseData)
      rightClass = dynamic_cast<Mp_ctrls::TCtrlIOUnitBrowseData*>(made.get());
    if (c.id == &Mp_ctrls::CLSID_TCtrlPortNodeData) rightClass = dynamic_cast<Mp_ctrls::TCtrlPortNodeData*>(made.get());
    if (c.id == &Qrbobjedit::CLSID_TFlexKeyPosButtonInfoNode)
      rightClass = dynamic_cast<Qrbobjedit::TFlexKeyPosButtonInfoNode*>(made.get());
    EXPECT_TRUE(rightClass);
  }
}

// Two nodes need the same tree key in any case. With a part they are the same when part, value and
// status agree, whatever their names and captions. Without a part the name decides, case included,
// and value and status do not count: 0, 0 and 5, 7 still match.
TEST(Review168Registrations, PartNodesAreTheSameByTreeKeyAndNameOrByPartValueAndStatus) {
  QrbTest::SampleModelScope model;
  // A clone is made through the class broker.
  Mp_ctrls::RegisterMpCtrlsClasses();
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  ASSERT_NE(db, nullptr);
  Hwinfo_ns::IHWPartInfo* fader = db->GetPartInfo(QrbTest::kSampleFader4);
  Hwinfo_ns::IHWPartInfo* frame = db->GetPartInfo(QrbTest::kSampleFrame4);
  ASSERT_NE(fader, nullptr);
  ASSERT_NE(frame, nullptr);
  struct Node {
    std::uint32_t treeKey;
    const wchar_t* caption;
    const wchar_t* name;
    Hwinfo_ns::IHWPartInfo* part;
    std::uint32_t value, status;
  };
  struct Case {
    const char* name;
    Node a, b;
    bool same;
  } cases[] = {
      {"same part, value, status; other captions", {1, L"Fader", L"F4", fader, 2, 1}, {1, L"Other", L"X", fader, 2, 1}, true},
      {"other status", {1, L"Fader", L"F4", fader, 2, 1}, {1, L"Fader", L"F4", fader, 2, 0}, false},
      {"other value", {1, L"Fader", L"F4", fader, 2, 1}, {1, L"Fader", L"F4", fader, 3, 1}, false},
      {"other part", {1, L"Fader", L"F4", fader, 2, 1}, {1, L"Fader", L"F4", frame, 2, 1}, false},
      {"other tree", {1, L"Fader", L"F4", fader, 2, 1}, {2, L"Fader", L"F4", fader, 2, 1}, false},
      {"no part, same name", {1, L"A", L"Group", nullptr, 0, 0}, {1, L"B", L"Group", nullptr, 5, 7}, true},
      {"no part, name in other case", {1, L"A", L"Group", nullptr, 0, 0}, {1, L"A", L"group", nullptr, 0, 0}, false},
      {"no part, other tree", {1, L"A", L"Group", nullptr, 0, 0}, {3, L"A", L"Group", nullptr, 0, 0}, false},
  };
  // The part is a plain pointer to an entry of the hardware database, which the node just refers
  // to; the caption and the names are copied into the node.
  auto make = [](const Node& n) {
    auto node = std::make_unique<Mp_ctrls::TCtrlHWPartData>(nullptr);
    node->treeKey = n.treeKey;
    node->caption = n.caption;
    node->name = n.name;
    node->partDef = n.part;
    node->partValue = n.value;
    node->itemStatus = n.status;
    return node;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = make(c.a);
    auto b = make(c.b);
    // Asked from both sides, because the answer must not depend on which of the two nodes is
    // asked.
    EXPECT_EQ(a->IsSameObject(b.get()), c.same);
    EXPECT_EQ(b->IsSameObject(a.get()), c.same);
  }
  // The caption is what the tree shows and a new one is refused; a clone keeps every field.
  auto node = make({4, L"Fader", L"F4", fader, 2, 1});
  // The answer comes from the caption, not from the name field, which is "F4" here.
  EXPECT_EQ(node->GetName(), L"Fader");
  EXPECT_FALSE(node->SetLabel(L"Renamed"));
  EXPECT_EQ(node->GetName(), L"Fader");
  std::unique_ptr<Bo_ns::IQRBClass> copy(node->Clone());
  auto* clone = dynamic_cast<Mp_ctrls::TCtrlHWPartData*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->caption, L"Fader");
  EXPECT_EQ(clone->name, L"F4");
  // The clone points to the same database entry as the original; the part itself is not copied.
  EXPECT_EQ(clone->partDef, fader);
  EXPECT_EQ(clone->partValue, 2u);
  EXPECT_EQ(clone->itemStatus, 1u);
  EXPECT_EQ(clone->treeKey, 4u);
  EXPECT_TRUE(clone->IsSameObject(node.get()));
}

}  // namespace review168
