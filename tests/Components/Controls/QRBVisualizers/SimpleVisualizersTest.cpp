// The visualizers of the plain controls with a controller of three items: which control gets
// which visualizer, what the combo box, the tab bar and the text controls show for each state
// of the controller, what the user's choice does, and the view-update brackets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBObjectEditor/ECTextProvider.h"
#include "Components/Controls/QRBVisualizers/GridVisualizer.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"

namespace {

using Qrbobjedit::TCBVisualizer;
using Qrbobjedit::TTABVisualizer;
using Qrbobjedit::TVisualizerText;

// Lists the root's items; the hidden ones have no element, a fill can be made to throw, and
// under provides it keeps one text per tag.
class SimpleTestController : public QrbTest::TECTestController, public Qrbobjedit::IQRBECTextProvider {
 public:
  // The element comes from the base and is dropped if its current name is in the hidden set, so a
  // renamed element must be hidden under its new name.
  Bo_ns::IQRBEditObject* GetElementAt(Bo_ns::IQRBEditObject* parent, std::uint32_t index) override {
    // Counted before the throw, so a call that fails is counted as well.
    ++asks;
    if (throwing) throw std::runtime_error("fill failed");
    Bo_ns::IQRBEditObject* element = TECTestController::GetElementAt(parent, index);
    return element && hidden.count(element->GetName()) ? nullptr : element;
  }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override {
    return element ? L"Tab " + element->GetName() + L"/" + std::to_wstring(column) : L"";
  }
  // The cast to the interface matters: with two base classes the text provider part has its own
  // address, and a void pointer made from plain this would point to the wrong part. With provides
  // off the request goes to the base.
  void* GetInterface(const Platform::Guid& id) override {
    if (provides && id == Qrbobjedit::IID_IQRBECTextProvider) return static_cast<IQRBECTextProvider*>(this);
    return TECTestController::GetInterface(id);
  }
  // Reading a tag that has no text yet adds an empty entry to the map; it does not count as a
  // store.
  std::wstring GetText(std::int32_t tag) override { return texts[tag]; }
  void SetText(const std::wstring& text, std::int32_t tag) override {
    texts[tag] = text;
    ++stores;
  }

  std::set<std::wstring> hidden;
  bool throwing = false;
  bool provides = true;
  int asks = 0;
  int stores = 0;
  std::map<std::int32_t, std::wstring> texts;
};

// A shown control bound to a controller in cmEdit over the fixture's root items.
template <typename Control>
struct Bound {
  // The setup order counts: the visualizers are registered before the control is handed to the
  // controller, and the context comes last, once edit mode is on.
  explicit Bound(bool withContext = true, std::set<std::wstring> hidden = {}) : resolver(&data.root) {
    Qrbobjedit::RegisterControlVisualizers();
    control.resize(300, 120);
    control.show();
    // Set before the context is given, so that the first fill already leaves these elements out.
    controller.hidden = std::move(hidden);
    EXPECT_TRUE(controller.SetVisualControl(static_cast<QWidget*>(&control), false));
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    if (withContext) controller.SetContext(&data.root.items, true, nullptr);
    QApplication::processEvents();
  }
  // Runs before the members are destroyed, so the controller leaves edit mode while the control
  // and the data still exist.
  ~Bound() { controller.SetEditMode(Qrbobjedit::cmOff); }
  Qrbobjedit::IVisualizer* Visualizer() { return controller.GetVisualizer(); }
  // An empty string means that nothing is selected. The name is read at the time of the call, so a
  // renamed element answers with its new name.
  std::wstring Selected() {
    Bo_ns::IQRBEditObject* first = controller.GetFirstSelected();
    return first ? first->GetName() : L"";
  }
  // Makes the element (none: nothing) the whole selection.
  void SelectOnly(Bo_ns::IQRBEditObject* element) {
    // Clearing and selecting are two steps under one GUI lock; the events handled afterwards let
    // queued work finish before the caller checks the control.
    controller.LockGUI();
    controller.ClearSelection(false);
    if (element) controller.Select(element, true);
    controller.UnlockGUI();
    QApplication::processEvents();
  }

  // The order of these members is needed: the resolver is built from the root in data, and
  // destruction runs backwards, so the controller goes before the control and the data goes last.
  QrbTest::TECTree data;
  QrbTest::TECUIDResolver resolver;
  Control control;
  SimpleTestController controller;
};

TEST(SimpleVisualizers, TheFactoryKnowsTheComboBoxTabBarRichTextViewAndGridAndNothingElse) {
  // This test does not use Bound, which registers the visualizers itself, so it must do so here to
  // pass when run alone.
  Qrbobjedit::RegisterControlVisualizers();
  SimpleTestController controller;
  QComboBox combo;
  QTabBar tabs;
  QTextEdit rich;
  Qrb_ctrls::TQRBGrid grid;
  QPlainTextEdit plain;
  QLineEdit line;
  QTabWidget pages;
  QWidget widget;
  enum Kind { kNone, kCombo, kTabs, kText, kGrid };
  struct Case {
    QWidget* control;
    Kind kind;
  } cases[] = {{&combo, kCombo}, {&tabs, kTabs},  {&rich, kText},  {&grid, kGrid},
               {&plain, kNone},  {&line, kNone},  {&pages, kNone}, {&widget, kNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->metaObject()->className());
    std::unique_ptr<Qrbobjedit::IVisualizer> made(Qrbobjedit::CreateVisualizer(&controller, c.control));
    // Each control is tested against all four types, so a visualizer of the wrong kind fails too.
    // For kNone all four casts must give null, as they do when the factory returns null.
    EXPECT_EQ(dynamic_cast<TCBVisualizer*>(made.get()) != nullptr, c.kind == kCombo);
    EXPECT_EQ(dynamic_cast<TTABVisualizer*>(made.get()) != nullptr, c.kind == kTabs);
    EXPECT_EQ(dynamic_cast<TVisualizerText*>(made.get()) != nullptr, c.kind == kText);
    EXPECT_EQ(dynamic_cast<Qrbobjedit::TGridVisualizer*>(made.get()) != nullptr, c.kind == kGrid);
    if (made) {
      EXPECT_EQ(made->GetControl(), static_cast<void*>(c.control));
      made->ReleaseController();
    }
  }
}

TEST(SimpleVisualizers, TheComboBoxListsTheElementsSelectsTheSelectedOneAndIsEnabledOnlyWithItems) {
  struct Case {
    const char* name;
    bool context;
    std::set<std::wstring> hidden;
    // Serves only as a switch: null selects nothing, and any other value selects B, whatever the
    // text says.
    const wchar_t* select;
    QStringList items;
    int index;
  } cases[] = {
      {"no elements", false, {}, nullptr, {}, -1},
      {"nothing selected", true, {}, nullptr, {"A", "B", "C"}, -1},
      {"B selected", true, {}, L"B", {"A", "B", "C"}, 1},
      {"the selected B not listed", true, {L"B"}, L"B", {"A", "C"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bound<QComboBox> t(c.context, c.hidden);
    ASSERT_NE(dynamic_cast<TCBVisualizer*>(t.Visualizer()), nullptr);
    t.SelectOnly(c.select ? t.data.b : nullptr);
    // Makes sure the selection holds even where B is not listed. The index of -1 in the last case
    // then comes from the missing entry and not from a lost selection.
    ASSERT_EQ(t.Selected(), c.select ? L"B" : L"");
    QStringList items;
    for (int i = 0; i < t.control.count(); ++i) items << t.control.itemText(i);
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(t.control.currentIndex(), c.index);
    EXPECT_EQ(t.control.isEnabled(), !c.items.isEmpty());
    // Counts the listed elements, not those of the data: with B hidden it is 2, not 3.
    EXPECT_EQ(t.Visualizer()->GetElementCount(), static_cast<std::uint32_t>(c.items.size()));
  }
}

TEST(SimpleVisualizers, ChoosingInTheComboBoxSelectsTheChosenElement) {
  Bound<QComboBox> t;
  ASSERT_EQ(t.control.count(), 3);
  // Starts from a known entry: the Down key moves the box by one, from index 0 to 1, which is B.
  t.SelectOnly(t.data.a);
  ASSERT_EQ(t.control.currentIndex(), 0);
  t.control.setFocus();
  QTest::keyClick(&t.control, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(t.Selected(), L"B");
  EXPECT_EQ(t.control.currentIndex(), 1);
  // A choice of no item clears the box and leaves the controller's selection.
  dynamic_cast<TCBVisualizer*>(t.Visualizer())->OnSelect(-1);
  EXPECT_EQ(t.control.currentIndex(), -1);
  EXPECT_EQ(t.Selected(), L"B");
}

TEST(SimpleVisualizers, TheViewIsClearedAtTheFirstBracketAndFilledOnceAtTheOutermostEndAlsoAfterAFailedFill) {
  Bound<QComboBox> t;
  Qrbobjedit::IVisualizer* visualizer = t.Visualizer();
  ASSERT_EQ(t.control.count(), 3);
  // Forgets the calls made by the fill during setup, so that only those of the brackets below are
  // counted.
  t.controller.asks = 0;
  visualizer->BeginUpdateView(&t.controller);
  visualizer->BeginUpdateView(&t.controller);
  EXPECT_EQ(t.control.count(), 0) << "cleared at the first bracket";
  // Asking for an update while two brackets are open must not fill at once; the count is still 0
  // after the inner end, and no element has been fetched.
  visualizer->UpdateView(&t.controller);
  visualizer->EndUpdateView(&t.controller);
  EXPECT_EQ(t.control.count(), 0) << "nothing filled inside the outer bracket";
  EXPECT_EQ(t.controller.asks, 0);
  visualizer->EndUpdateView(&t.controller);
  EXPECT_EQ(t.control.count(), 3);
  // One call per item gives 3; a second fill, for the UpdateView inside the brackets, would have
  // made it 6.
  EXPECT_EQ(t.controller.asks, 3) << "filled once";
  EXPECT_TRUE(t.control.updatesEnabled());

  // A fill that throws still closes the bracket and the box's own update.
  t.controller.throwing = true;
  EXPECT_THROW(visualizer->UpdateView(&t.controller), std::runtime_error);
  // If the depth stayed above 0, the next UpdateView would count as nested and the box would
  // remain empty.
  EXPECT_EQ(dynamic_cast<TCBVisualizer*>(visualizer)->GetUpdateDepth(), 0);
  EXPECT_TRUE(t.control.updatesEnabled());
  EXPECT_FALSE(t.control.isEnabled());
  t.controller.throwing = false;
  // The retry must give 3 items, with nothing left over from the failed fill.
  visualizer->UpdateView(&t.controller);
  EXPECT_EQ(t.control.count(), 3);
  EXPECT_TRUE(t.control.isEnabled());
}

// Unlike the combo box, the tab bar shows index 0 when nothing is selected; -1 is left for a bar
// without tabs.
TEST(SimpleVisualizers, TheTabBarShowsATabPerElementAndTheSelectedOneOrTheFirst) {
  struct Case {
    const char* name;
    bool context;
    bool selectC;
    int tabs;
    int index;
  } cases[] = {
      {"no tabs", false, false, 0, -1},
      {"no selection", true, false, 3, 0},
      {"C selected", true, true, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bound<QTabBar> t(c.context);
    ASSERT_NE(dynamic_cast<TTABVisualizer*>(t.Visualizer()), nullptr);
    t.SelectOnly(c.selectC ? t.data.c : nullptr);
    EXPECT_EQ(t.control.count(), c.tabs);
    EXPECT_EQ(t.control.currentIndex(), c.index);
    if (c.tabs) {
      // The text comes from GetElementText for column 0 and not from the bare name: B becomes "Tab
      // B/0".
      EXPECT_EQ(t.control.tabText(1), QStringLiteral("Tab B/0"));
    }
    EXPECT_EQ(t.Visualizer()->GetElementCount(), static_cast<std::uint32_t>(c.tabs));
  }
}

TEST(SimpleVisualizers, ATabTheUserChoosesSelectsItsElementAndOnePastTheCountSelectsNothing) {
  Bound<QTabBar> t;
  ASSERT_EQ(t.control.count(), 3);
  QTest::mouseClick(&t.control, Qt::LeftButton, Qt::NoModifier, t.control.tabRect(2).center());
  QApplication::processEvents();
  EXPECT_EQ(t.Selected(), L"C");
  EXPECT_EQ(t.control.currentIndex(), 2);
  auto* visualizer = dynamic_cast<TTABVisualizer*>(t.Visualizer());
  // The valid indices are 0 to 2, so 3 is the first one past the end. C must stay selected.
  visualizer->OnChange(3);
  EXPECT_EQ(t.Selected(), L"C");
  visualizer->OnChange(-1);
  EXPECT_EQ(t.Selected(), L"C");
  // A valid index still selects, which shows that the two calls before it were ignored because of
  // their index.
  visualizer->OnChange(0);
  EXPECT_EQ(t.Selected(), L"A");
}

// A refill keeps the tabs that stay and adds or removes only the difference: each kept tab shows
// its element's new text and stands for that element.
TEST(SimpleVisualizers, ARefillOfFewerOrMoreElementsShowsAndChoosesExactlyTheNewOnes) {
  Bound<QTabBar> t;
  ASSERT_EQ(t.control.count(), 3);
  // Swaps the set of hidden names and then opens and closes one bracket, whose end does the fill.
  // It can be called repeatedly on the same bar, so each call starts from the tabs the last one
  // left.
  auto refill = [&t](std::set<std::wstring> hidden) {
    t.controller.hidden = std::move(hidden);
    t.Visualizer()->BeginUpdateView(&t.controller);
    EXPECT_EQ(t.Visualizer()->GetElementCount(), 0u) << "no elements until the fill";
    t.Visualizer()->EndUpdateView(&t.controller);
    QApplication::processEvents();
    // The fill works on hidden tabs: every tab is shown again and laid out side by side.
    for (int i = 0; i < t.control.count(); ++i) {
      EXPECT_TRUE(t.control.isTabVisible(i)) << i;
      EXPECT_FALSE(t.control.tabRect(i).isEmpty()) << i;
      if (i > 0) {
        // QRect::right() is the last column inside the rectangle, hence the + 1: a tab 50 wide at
        // 0 has right() 49, and its neighbour starts at 50.
        EXPECT_EQ(t.control.tabRect(i).left(), t.control.tabRect(i - 1).right() + 1) << i;
      }
    }
  };
  // Renamed between two fills, so a kept tab that still showed its old text would be noticed.
  t.data.b->name = L"Bee";
  refill({L"C"});
  ASSERT_EQ(t.control.count(), 2);
  EXPECT_EQ(t.control.tabText(0), QStringLiteral("Tab A/0"));
  EXPECT_EQ(t.control.tabText(1), QStringLiteral("Tab Bee/0"));
  EXPECT_EQ(t.Visualizer()->GetElementCount(), 2u);
  QTest::mouseClick(&t.control, Qt::LeftButton, Qt::NoModifier, t.control.tabRect(1).center());
  QApplication::processEvents();
  EXPECT_EQ(t.Selected(), L"Bee");
  // C is selected while it has no tab; the refill that lists it again must make its tab, index 2,
  // the current one.
  t.SelectOnly(t.data.c);
  refill({});
  ASSERT_EQ(t.control.count(), 3);
  EXPECT_EQ(t.control.tabText(2), QStringLiteral("Tab C/0"));
  EXPECT_EQ(t.control.currentIndex(), 2) << "the selected element's tab";
  QTest::mouseClick(&t.control, Qt::LeftButton, Qt::NoModifier, t.control.tabRect(0).center());
  QApplication::processEvents();
  EXPECT_EQ(t.Selected(), L"A");
  // B is now called Bee, so it is that name which hides it; the old one matches nothing.
  refill({L"A", L"B", L"Bee", L"C"});
  EXPECT_EQ(t.control.count(), 0);
  EXPECT_EQ(t.control.currentIndex(), -1);
}

TEST(SimpleVisualizers, TheTextViewShowsAndStoresTheTextOfItsTagAndKeepsTheCaret) {
  // No context is given: the text is found by tag and needs no elements, yet the element count at
  // the end is 1.
  Bound<QTextEdit> t(false);
  t.controller.texts[7] = L"seven lines";
  // A second text under another tag, which must neither be shown nor changed by the typing.
  t.controller.texts[0] = L"untagged";
  // Set after the visualizer was attached, so the tag has to be read later than that.
  t.control.setProperty("Tag", 7);
  t.Visualizer()->UpdateView(&t.controller);
  EXPECT_EQ(t.control.toPlainText(), QStringLiteral("seven lines"));
  EXPECT_EQ(t.controller.stores, 0) << "a fill stores nothing";
  QTextCursor cursor = t.control.textCursor();
  // Position 5 is just behind "seven", so typing X gives "sevenX lines" and moves the caret to 6.
  // The next UpdateView must leave it there although it fills the text again.
  cursor.setPosition(5);
  t.control.setTextCursor(cursor);
  t.control.setFocus();
  QTest::keyClicks(&t.control, "X");
  EXPECT_EQ(t.controller.texts[7], L"sevenX lines");
  EXPECT_EQ(t.controller.texts[0], L"untagged");
  t.Visualizer()->UpdateView(&t.controller);
  EXPECT_EQ(t.control.textCursor().position(), 6);
  EXPECT_EQ(t.Visualizer()->GetElementCount(), 1u);
}

TEST(SimpleVisualizers, PlainTextViewsAndLineEditsServeTheirTagToo) {
  SimpleTestController controller;
  controller.texts[2] = L"two";
  QPlainTextEdit plain;
  QLineEdit line;
  for (QWidget* control : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&line)}) {
    SCOPED_TRACE(control->metaObject()->className());
    control->setProperty("Tag", 2);
    control->show();
    // Built directly, because the factory makes no visualizer for these two controls.
    TVisualizerText visualizer(&controller, control);
    visualizer.UpdateView(&controller);
    const QString shown = control == &line ? line.text() : plain.toPlainText();
    EXPECT_EQ(shown, QStringLiteral("two"));
    control->setFocus();
    QTest::keyClick(control, Qt::Key_End);
    QTest::keyClicks(control, "!");
    EXPECT_EQ(controller.texts[2], L"two!");
    // Puts the text back for the second control, which expects to find "two" as well.
    controller.texts[2] = L"two";
    // The controller outlives the visualizer, which ends with this pass, so the tie is released
    // first.
    visualizer.ReleaseController();
  }
}

TEST(SimpleVisualizers, WithoutTheTextInterfaceTheTextViewStaysEmptyAndTypingIsIgnored) {
  Bound<QTextEdit> t(false);
  // Switched off after the visualizer was attached, so the test passes only if the interface is
  // not kept from then but asked for again when needed.
  t.controller.provides = false;
  t.controller.texts[0] = L"hidden";
  t.Visualizer()->UpdateView(&t.controller);
  EXPECT_EQ(t.control.toPlainText(), QString());
  t.control.setFocus();
  QTest::keyClicks(&t.control, "typed");
  // No call to SetText at all, which is stricter than finding the text unchanged.
  EXPECT_EQ(t.controller.stores, 0);
  EXPECT_EQ(t.controller.texts[0], L"hidden");
}

}  // namespace
