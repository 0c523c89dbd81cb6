// A second look at the TFT view visualizer, the tab bar's first fill and the project controls'
// menus, over real objects of a sample device and the built-in sample hardware database:
// deselecting in the designer, the designer's Delete and Escape keys, arrows for a controller
// that is no elements controller, drags that stay over the designer, a designer that goes
// before its controller; every tab of a first fill shown and laid out (also when the fill
// fails half-way) and chosen by a click; menus refilled, cleared and holding their elements
// after the list is gone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"
#include "Components/Controls/QRBVisualizers/TFTDesignerIntf.h"
#include "Components/Controls/QRBVisualizers/TFTViewVisualizer.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlMenuFunctions.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "services/QRBAppBase.h"
#include "support/SampleNetDevice.h"

namespace reviewtftv {

using Qrbobjedit::ITFTConfigCtrl;
using Qrbobjedit::TTFTViewVisualizer;

constexpr std::uint32_t kRtvShift = 1, kRtvCtrl = 4;

std::uint32_t RtvIDOf(Mpd_ns::ITFTControl* element) {
  return dynamic_cast<Bo_ns::IBlockObject*>(element)->GetID();
}

// Keeps the selections announced to the application window (1078).
class RtvApp : public Qrbapp::TQRBAppBase {
 public:
  bool DoHandleMsg(Qrbapp::WindowMessage& message) override {
    if (message.message != 1078) return TQRBAppBase::DoHandleMsg(message);
    announced.push_back(message.lParam);
    return true;
  }
  std::vector<Platform::LParam> announced;
};

struct RtvStartedApp {
  RtvStartedApp() { EXPECT_TRUE(app.StartUp()); }
  ~RtvStartedApp() { app.Shutdown(); }
  RtvApp app;
};

// The designer control as its interface describes it, over the view it shows.
class RtvDesigner : public QWidget, public ITFTConfigCtrl {
 public:
  QWidget* GetConfigWidget() override { return this; }
  void SetTFTView(Mpd_ns::ITFTView* shown) override {
    view = shown;
    selected.clear();
  }
  Mpd_ns::ITFTView* GetTFTView() override { return view; }
  void GetSelectedIDs(Bo_ns::TObjectsList& ids) override {
    for (Mpd_ns::ITFTControl* element : selected)
      ids.Add(Bo_ns::TListObject(static_cast<std::int32_t>(RtvIDOf(element)), L""));
  }
  void SelectAll() override {
    if (!view) return;
    selected.clear();
    Bo_ns::IBOBaseVector* elements = view->GetControls();
    for (std::uint32_t i = 0; i < elements->Size(); ++i)
      selected.push_back(dynamic_cast<Mpd_ns::ITFTControl*>(elements->GetByIndex(i)));
    if (OnChange) OnChange(this);
  }
  bool SelectItem(Mpd_ns::ITFTControl* element, bool add, bool silent) override {
    bool changed = false;
    auto at = std::find(selected.begin(), selected.end(), element);
    if (!element) {
      changed = !selected.empty();
      selected.clear();
    } else if (at == selected.end()) {
      if (!add) selected.clear();
      selected.push_back(element);
      changed = true;
    } else if (add) {
      selected.erase(at);
      changed = true;
    }
    if (changed && !silent && OnChange) OnChange(this);
    return changed;
  }
  void BeginUpdate() override { ++depth; }
  void EndUpdate() override { --depth; }
  void LockControl() override {}
  void UnlockControl() override {}
  void TakeFocus() override { ++focused; }

  std::vector<std::uint32_t> SelectedIDs() const {
    std::vector<std::uint32_t> ids;
    for (Mpd_ns::ITFTControl* element : selected) ids.push_back(RtvIDOf(element));
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  Mpd_ns::ITFTView* view = nullptr;
  std::vector<Mpd_ns::ITFTControl*> selected;
  int depth = 0, focused = 0;
};

// Lists the elements of the view that is its context.
class RtvViewController : public QrbTest::TECTestController {
 public:
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t level) override {
    auto* view = dynamic_cast<Mpd_ns::ITFTView*>(GetContext());
    if (!view) {
      TECTestController::FillChildList(list, parent, level);
      return;
    }
    if (level != 0) return;
    Bo_ns::IBOBaseVector* elements = view->GetControls();
    for (std::uint32_t i = 0; i < elements->Size(); ++i)
      list->Add(Bo_ns::TListObject(dynamic_cast<Bo_ns::IQRBEditObject*>(elements->GetByIndex(i))));
  }
  void Unsupport(unsigned actionID) { SupportedActionsRef().Exclude(actionID); }
};

// The same, as the controller of a view's elements, recording what it is asked.
class RtvElemsController : public RtvViewController, public Qrbobjedit::IEditControllerTFTViewElems {
 public:
  bool MoveSelectedElements(std::uint16_t key) override {
    calls.push_back("move " + std::to_string(key));
    return true;
  }
  bool ResizeSelectedElements(std::uint16_t key) override {
    calls.push_back("resize " + std::to_string(key));
    return true;
  }
  bool SelectNeighbourElement(std::uint16_t key) override {
    calls.push_back("neighbour " + std::to_string(key));
    return true;
  }
  void DoTFTDragOver(Qrbobjedit::TQRBEditCtrlDragObject* drag) override {
    calls.push_back("over");
    drag->Accept = true;
  }
  void DoTFTDragDrop(Qrbobjedit::TQRBEditCtrlDragObject*) override { calls.push_back("drop"); }
  std::vector<std::string> calls;
};

// Three buttons in a view of the TFT scheme of a real sample device, shown in a designer by a
// controller of the given class in cmEdit with the view as its context.
template <class Controller>
struct RtvFixture {
  RtvFixture() : designer(new RtvDesigner) {
    Qrbobjedit::RegisterControlVisualizers();
    device = scope.AddSampleDevice(L"Hall");
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView()) : nullptr;
    EXPECT_NE(view, nullptr);
    for (std::int32_t i = 0; view && i < 3; ++i)
      elements.push_back(view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{40 * i, 0, 40 * i + 30, 20}, -1));
    controller.Support(0x34);
    designer->resize(200, 100);
    designer->show();
    EXPECT_TRUE(controller.SetVisualControl(static_cast<QWidget*>(designer.get()), false));
    visualizer = dynamic_cast<TTFTViewVisualizer*>(controller.GetVisualizer());
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetSelectionAnnouncement(true);
    controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(static_cast<Mpd_ns::ITFTView*>(view)), true, nullptr);
    QApplication::processEvents();
  }
  ~RtvFixture() {
    controller.SetEditMode(Qrbobjedit::cmOff);
    controller.SetVisualControl(nullptr, false);
  }
  Bo_ns::IQRBEditObject* Edit(std::size_t i) { return dynamic_cast<Bo_ns::IQRBEditObject*>(elements[i]); }
  Platform::LParam Announced(std::size_t i) {
    return reinterpret_cast<Platform::LParam>(dynamic_cast<Bo_ns::IBlockObject*>(elements[i]));
  }
  std::uint32_t ID(std::size_t i) { return RtvIDOf(elements[i]); }
  void Select(std::initializer_list<std::size_t> indices) {
    controller.LockGUI();
    controller.ClearSelection(false);
    for (std::size_t i : indices) controller.Select(Edit(i), false);
    controller.UnlockGUI();
  }
  std::vector<std::uint32_t> ControllerSelection() {
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < elements.size(); ++i)
      if (controller.IsSelected(Edit(i))) ids.push_back(ID(i));
    return ids;
  }

  RtvStartedApp started;
  RtvApp& app = started.app;
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TTFTView* view = nullptr;
  std::vector<Mpd_ns::ITFTControl*> elements;
  std::unique_ptr<RtvDesigner> designer;
  Controller controller;
  TTFTViewVisualizer* visualizer = nullptr;
};

// Taking an element out of the designer's selection takes it out of the controller's (the
// deselected list), and clearing the designer's selection clears the controller's without
// announcing an element.
TEST(ReviewTFTDesignerSelection, DeselectingInTheDesignerDropsTheElementsFromTheController) {
  RtvFixture<RtvElemsController> t;
  ASSERT_NE(t.visualizer, nullptr);
  t.Select({0, 1, 2});
  ASSERT_EQ(t.designer->SelectedIDs(), (std::vector<std::uint32_t>{t.ID(0), t.ID(1), t.ID(2)}));

  t.app.announced.clear();
  EXPECT_TRUE(t.designer->SelectItem(t.elements[1], true, false));
  EXPECT_EQ(t.ControllerSelection(), (std::vector<std::uint32_t>{t.ID(0), t.ID(2)}));
  EXPECT_EQ(t.designer->SelectedIDs(), (std::vector<std::uint32_t>{t.ID(0), t.ID(2)}));
  EXPECT_EQ(t.app.announced.size(), 1u);
  EXPECT_EQ(t.designer->depth, 0);

  t.app.announced.clear();
  EXPECT_TRUE(t.designer->SelectItem(nullptr, false, false));
  EXPECT_TRUE(t.ControllerSelection().empty());
  EXPECT_TRUE(t.designer->selected.empty());
  EXPECT_TRUE(t.app.announced.empty()) << "nothing is selected, so no element is announced";

  // Without a view shown a change of the designer reaches nobody.
  t.Select({2});
  t.designer->view = nullptr;
  t.designer->selected = {t.elements[0]};
  t.app.announced.clear();
  t.designer->OnChange(t.designer.get());
  EXPECT_EQ(t.ControllerSelection(), (std::vector<std::uint32_t>{t.ID(2)}));
  EXPECT_TRUE(t.app.announced.empty());
}

// Delete and Escape are the base's keys in the designer too: handled (the key spent) whether or
// not they did anything; Escape with a selection and action 51 clears both selections.
TEST(ReviewTFTDesignerKeys, DeleteAndEscapeAreSpentAndEscapeClearsTheSelection) {
  struct Case {
    const char* name;
    std::uint16_t key;
    bool escapeOn;
    bool withSelection;
    std::vector<std::uint32_t> selectionAfter;  // as indices into the elements
  } cases[] = {
      {"Escape clears", 27, true, true, {}},
      {"Escape off", 27, false, true, {0}},
      {"Escape, nothing selected", 27, true, false, {}},
      {"Delete with action 50 off", 46, true, true, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RtvFixture<RtvElemsController> t;
    ASSERT_NE(t.visualizer, nullptr);
    // Escape is on by default.
    if (!c.escapeOn) t.controller.Unsupport(51);
    if (c.withSelection) t.Select({0});
    std::uint16_t key = c.key;
    t.designer->OnKeyDown(t.designer.get(), key, 0);
    EXPECT_EQ(key, 0) << "the key is handled";
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i : c.selectionAfter) expected.push_back(t.ID(i));
    EXPECT_EQ(t.ControllerSelection(), expected);
    EXPECT_EQ(t.designer->SelectedIDs(), expected);
    EXPECT_EQ(t.view->GetControls()->Size(), 3u);
    EXPECT_TRUE(t.controller.calls.empty());
  }
}

// Arrows go to the controller of a view's elements only: a controller that is none leaves them
// to the designer and announces nothing; Ctrl+A still selects all.
TEST(ReviewTFTDesignerKeys, ArrowsOfAControllerThatIsNoElementsControllerStayWithTheDesigner) {
  RtvFixture<RtvViewController> t;
  ASSERT_NE(t.visualizer, nullptr);
  t.Select({1});
  for (std::uint32_t shift : {0u, kRtvShift, kRtvCtrl}) {
    for (std::uint16_t arrow : {std::uint16_t{37}, std::uint16_t{38}, std::uint16_t{39}, std::uint16_t{40}}) {
      SCOPED_TRACE(std::to_string(arrow) + " shift " + std::to_string(shift));
      t.app.announced.clear();
      std::uint16_t key = arrow;
      t.designer->OnKeyDown(t.designer.get(), key, shift);
      EXPECT_EQ(key, arrow);
      EXPECT_TRUE(t.app.announced.empty());
      EXPECT_EQ(t.ControllerSelection(), (std::vector<std::uint32_t>{t.ID(1)}));
    }
  }
  t.app.announced.clear();
  std::uint16_t key = 65;
  t.designer->OnKeyDown(t.designer.get(), key, kRtvCtrl);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(t.ControllerSelection(), (std::vector<std::uint32_t>{t.ID(0), t.ID(1), t.ID(2)}));
  EXPECT_FALSE(t.app.announced.empty());
}

// Hit objects are cleared only when the drag enters the designer; a controller that is no
// elements controller leaves the accept flag as the designer set it and drops nothing; the end
// of the drag resets the drag object.
TEST(ReviewTFTDesignerDrags, OnlyEnteringClearsTheHitObjectsAndOtherControllersDecideNothing) {
  {
    RtvFixture<RtvElemsController> t;
    Qrbobjedit::TQRBEditCtrlDragObject* drag =
        t.controller.GetDragObject(static_cast<QWidget*>(t.designer.get()), 54, true, true);
    ASSERT_NE(drag, nullptr);
    drag->AddHitObject(t.Edit(0), false, 1, nullptr);
    bool accept = false;
    t.designer->OnDragOver(t.designer.get(), drag, 2, 3, Qrbobjedit::eds_Move, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(drag->HitObjects().Count(), 1u) << "a move over the designer keeps the hit objects";
    t.designer->OnDragOver(t.designer.get(), drag, 2, 3, Qrbobjedit::eds_Enter, accept);
    EXPECT_EQ(drag->HitObjects().Count(), 0u);
    EXPECT_EQ(t.controller.calls, (std::vector<std::string>{"over", "over"}));
    drag->AddSrcObject(t.Edit(1), false, nullptr);
    t.designer->OnEndDrag(t.designer.get(), nullptr);
    EXPECT_EQ(drag->SrcObjects().Count(), 0u) << "the end of the drag resets the drag object";
  }
  {
    RtvFixture<RtvViewController> t;
    Qrbobjedit::TQRBEditCtrlDragObject* drag =
        t.controller.GetDragObject(static_cast<QWidget*>(t.designer.get()), 54, true, true);
    ASSERT_NE(drag, nullptr);
    drag->AddHitObject(t.Edit(0), false, 1, nullptr);
    for (bool before : {false, true}) {
      bool accept = before;
      drag->Accept = !before;
      t.designer->OnDragOver(t.designer.get(), drag, 2, 3, Qrbobjedit::eds_Enter, accept);
      EXPECT_EQ(accept, before);
    }
    EXPECT_EQ(drag->HitObjects().Count(), 0u) << "entering clears the hit objects for any controller";
    t.designer->OnDragDrop(t.designer.get(), drag, 2, 3);
    EXPECT_EQ(t.view->GetControls()->Size(), 3u);
    drag->Reset();
  }
}

// A designer destroyed by its form before its controller lets go of it is left alone: the
// controller's refills and its release do not reach it.
TEST(ReviewTFTDesignerLifetime, ADesignerGoneBeforeItsControllerIsLeftAlone) {
  RtvFixture<RtvElemsController> t;
  ASSERT_NE(t.visualizer, nullptr);
  t.Select({0});
  t.designer.reset();
  t.Select({1, 2});
  t.controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(t.device->GetAudio()->GetFaderChannels()), true,
                          nullptr);
  t.controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(static_cast<Mpd_ns::ITFTView*>(t.view)), true, nullptr);
  t.visualizer->UpdateView(&t.controller);
  QApplication::processEvents();
  EXPECT_EQ(t.controller.GetElementCount(nullptr, false, false), 3u);
  EXPECT_EQ(t.visualizer->GetControl(), nullptr);
}

// Channels "Ch 1" .. "Ch n" of a real sample device; a controller over them whose fill fails at
// the element given.
class RtvChannelsController : public QrbTest::TECTestController {
 public:
  Bo_ns::IQRBEditObject* GetElementAt(Bo_ns::IQRBEditObject* parent, std::uint32_t index) override {
    if (static_cast<std::int32_t>(index) == failAt) throw std::runtime_error("fill failed");
    return TECTestController::GetElementAt(parent, index);
  }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t) override {
    return element ? element->GetName() : L"";
  }
  std::int32_t failAt = -1;
};

struct RtvChannels {
  explicit RtvChannels(int count) {
    Qrbobjedit::RegisterControlVisualizers();
    device = scope.AddSampleDevice(L"Hall");
    channels = device ? device->GetAudio()->GetFaderChannels() : nullptr;
    EXPECT_NE(channels, nullptr);
    for (int i = 1; channels && i <= count; ++i) {
      auto* channel = dynamic_cast<Bo_ns::IQRBEditObject*>(channels->InsertNew(-1));
      EXPECT_TRUE(channel && channel->SetLabel(L"Ch " + std::to_wstring(i)));
    }
  }
  ~RtvChannels() {
    controller.SetEditMode(Qrbobjedit::cmOff);
    controller.SetVisualControl(nullptr, false);
  }
  void Bind(QWidget* control) {
    EXPECT_TRUE(controller.SetVisualControl(control, false));
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetSelectionAnnouncement(true);
    try {
      controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(channels), true, nullptr);
    } catch (const std::exception&) {
      threw = true;
    }
    QApplication::processEvents();
  }
  Bo_ns::IQRBEditObject* Channel(std::uint32_t i) {
    return dynamic_cast<Bo_ns::IQRBEditObject*>(channels->GetByIndex(i));
  }

  RtvStartedApp started;
  RtvApp& app = started.app;
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Bo_ns::IBOBaseVector* channels = nullptr;
  RtvChannelsController controller;
  bool threw = false;
};

// The first fill of an empty tab bar: every tab is shown, laid out left to right and readable,
// also when the fill failed half-way; a click on a tab chooses its channel and announces it.
TEST(ReviewTabBarFirstFill, EveryTabOfTheFirstFillIsShownLaidOutAndChosenByAClick) {
  struct Case {
    const char* name;
    int failAt;
    int tabs;
  } cases[] = {{"whole fill", -1, 6}, {"fill failing at the fifth element", 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RtvChannels t(6);
    t.controller.failAt = c.failAt;
    QTabBar tabs;
    tabs.resize(700, 40);
    tabs.show();
    t.Bind(&tabs);
    ASSERT_EQ(tabs.count(), c.tabs);
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_TRUE(tabs.updatesEnabled());
    EXPECT_FALSE(tabs.signalsBlocked());
    for (int i = 0; i < tabs.count(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(tabs.tabText(i).toStdWString(), L"Ch " + std::to_wstring(i + 1));
      EXPECT_TRUE(tabs.isTabVisible(i));
      const QRect rect = tabs.tabRect(i);
      EXPECT_GT(rect.width(), tabs.fontMetrics().horizontalAdvance(tabs.tabText(i)) / 2);
      EXPECT_GT(rect.height(), 0);
      if (i > 0) {
        EXPECT_GE(rect.left(), tabs.tabRect(i - 1).right());
      }
    }
    tabs.grab().save(QStringLiteral(QRB_GRAB_OUTPUT_DIR "/review-tft-tabs-%1.png").arg(c.failAt + 1));

    t.controller.failAt = -1;
    t.app.announced.clear();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(3).center());
    QApplication::processEvents();
    EXPECT_EQ(tabs.currentIndex(), 3);
    ASSERT_NE(t.controller.GetFirstSelected(), nullptr);
    EXPECT_EQ(t.controller.GetFirstSelected()->GetName(), L"Ch 4");
    ASSERT_FALSE(t.app.announced.empty());
    EXPECT_EQ(t.app.announced.back(),
              reinterpret_cast<Platform::LParam>(dynamic_cast<Bo_ns::IBlockObject*>(t.Channel(3))));
  }
}

std::wstring RtvMenuPrefix(QMenu& menu) { return menu.objectName().toStdWString() + L"_"; }

bool RtvIsHex8(const std::wstring& text) {
  return text.size() == 8 && std::all_of(text.begin(), text.end(), [](wchar_t ch) {
           return (ch >= L'0' && ch <= L'9') || (ch >= L'A' && ch <= L'F');
         });
}

// A refill replaces the entries: the old ones are deleted with their elements, the new ones are
// named after the menu's identity and captioned with the channels' names; an empty refill
// disables the menu item again; clearing deletes every entry and a null menu is nothing.
TEST(ReviewCtrlMenus, ARefillReplacesTheEntriesAndAnEmptyOneDisablesTheMenuAgain) {
  RtvChannels t(3);
  QMenu menu;
  menu.setObjectName(QStringLiteral("miFavourites"));
  Bo_ns::TObjectsList all, two, none;
  for (std::uint32_t i = 0; i < 3; ++i) all.Add(Bo_ns::TListObject(t.Channel(i)));
  for (std::uint32_t i = 1; i < 3; ++i) two.Add(Bo_ns::TListObject(t.Channel(i)));

  std::vector<std::wstring> clicked;
  auto click = [&clicked](QAction* entry) {
    Bo_ns::TListObject* element = Mp_ctrls::MenuEntryElement(entry);
    clicked.push_back(element && element->TryGetEditObject() ? element->TryGetEditObject()->GetName() : L"?");
  };
  Mp_ctrls::FillObjectMenu(&menu, click, nullptr, nullptr, all, false);
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_TRUE(menu.menuAction()->isEnabled());
  std::vector<QPointer<QAction>> first;
  std::wstring name;
  for (int i = 0; i < 3; ++i) {
    QAction* entry = menu.actions()[i];
    first.emplace_back(entry);
    EXPECT_EQ(entry->text().toStdWString(), L"Ch " + std::to_wstring(i + 1));
    const std::wstring entryName = entry->objectName().toStdWString();
    ASSERT_EQ(entryName.rfind(RtvMenuPrefix(menu), 0), 0u) << entryName;
    EXPECT_TRUE(RtvIsHex8(entryName.substr(RtvMenuPrefix(menu).size()))) << entryName;
    if (i > 0) {
      EXPECT_EQ(entryName, name) << "every entry is named after the menu";
    }
    name = entryName;
  }

  Mp_ctrls::FillObjectMenu(&menu, click, nullptr, nullptr, two, false);
  for (const QPointer<QAction>& old : first) EXPECT_TRUE(old.isNull()) << "the old entries are deleted";
  ASSERT_EQ(menu.actions().size(), 2);
  EXPECT_EQ(menu.actions()[0]->text().toStdWString(), L"Ch 2");
  menu.actions()[1]->trigger();
  EXPECT_EQ(clicked, (std::vector<std::wstring>{L"Ch 3"}));

  Mp_ctrls::FillObjectMenu(&menu, click, nullptr, nullptr, none, false);
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_FALSE(menu.menuAction()->isEnabled()) << "a refill without entries disables the menu item";

  Mp_ctrls::FillListObjectMenu(&menu, click, nullptr, nullptr, all, false);
  ASSERT_EQ(menu.actions().size(), 3);
  EXPECT_TRUE(menu.menuAction()->isEnabled());
  QPointer<QAction> kept(menu.actions()[0]);
  Mp_ctrls::ClearMenuItems(nullptr);
  Mp_ctrls::ClearMenuItems(&menu);
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_TRUE(kept.isNull());
}

// Each entry owns a copy of its element: it outlives the list it was made from; a separator
// carries none and runs no handler.
TEST(ReviewCtrlMenus, AnEntryKeepsItsElementAfterTheListIsGoneAndASeparatorCarriesNone) {
  QrbTest::SampleModelScope model;
  Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
  ASSERT_NE(database, nullptr);
  QMenu menu;
  menu.setObjectName(QStringLiteral("miInsertUnit"));
  std::int32_t value = 0, subValue = 0;
  int clicks = 0;
  {
    Bo_ns::TObjectsList parts;
    database->ListParts(parts);
    ASSERT_GT(parts.Count(), 1u);
    value = parts.GetItemConst(1).GetValue();
    subValue = parts.GetItemConst(1).GetSubValue();
    auto list = std::make_unique<Bo_ns::TObjectsList>();
    list->Add(Bo_ns::TListObject(Mp_ctrls::kMenuSeparatorValue, L"caption only"));
    list->Add(parts.GetItemConst(1));
    list->Add(Bo_ns::TListObject(0x7FFFFF00, L"no such part"));
    Mp_ctrls::FillItemIDMenu(&menu, [&clicks](QAction*) { ++clicks; }, nullptr, nullptr, *list);
  }
  const QList<QAction*> entries = menu.actions();
  ASSERT_EQ(entries.size(), 2) << "the unknown part is left out";
  EXPECT_TRUE(entries[0]->isSeparator());
  EXPECT_EQ(Mp_ctrls::MenuEntryElement(entries[0]), nullptr);
  entries[0]->trigger();
  EXPECT_EQ(clicks, 0);
  const std::wstring separatorName = entries[0]->objectName().toStdWString();
  ASSERT_EQ(separatorName.rfind(L"miInsertUnit_", 0), 0u) << separatorName;
  EXPECT_TRUE(RtvIsHex8(separatorName.substr(13))) << separatorName;

  Bo_ns::TListObject* element = Mp_ctrls::MenuEntryElement(entries[1]);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetValue(), value);
  EXPECT_EQ(element->GetSubValue(), subValue);
  wchar_t hex[16];
  swprintf(hex, 16, L"%08X", static_cast<std::uint32_t>(value));
  EXPECT_EQ(entries[1]->objectName().toStdWString(), std::wstring(L"miInsertUnit_") + hex);
  entries[1]->trigger();
  EXPECT_EQ(clicks, 1);
  Mp_ctrls::ClearMenuItems(&menu);
  EXPECT_TRUE(menu.actions().isEmpty());
}

// With the only-enabled flag the entries the callback disables are left out, without it they
// are added disabled; the menu item is enabled exactly when entries remain. Channels held as
// block objects are named by their object.
TEST(ReviewCtrlMenus, OnlyEnabledLeavesOutTheDisabledEntriesOfObjectsHeldAsBlockObjects) {
  struct Case {
    const char* name;
    bool onlyEnabled;
    std::vector<bool> enabled;  // per channel, as the callback decides
    std::vector<std::wstring> captions;
    std::vector<bool> entriesEnabled;
    bool menuEnabled;
  } cases[] = {
      {"all added", false, {true, false, true}, {L"Ch 1", L"Ch 2", L"Ch 3"}, {true, false, true}, true},
      {"only enabled", true, {true, false, true}, {L"Ch 1", L"Ch 3"}, {true, true}, true},
      {"none enabled", true, {false, false, false}, {}, {}, false},
      {"none enabled, all added", false, {false, false, false}, {L"Ch 1", L"Ch 2", L"Ch 3"}, {false, false, false},
       true},
  };
  RtvChannels t(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMenu menu;
    menu.setObjectName(QStringLiteral("miViews"));
    Bo_ns::TObjectsList list;
    for (std::uint32_t i = 0; i < 3; ++i)
      list.Add(Bo_ns::TListObject(dynamic_cast<Bo_ns::IBlockObject*>(t.Channel(i)), static_cast<std::int32_t>(i),
                                  L""));
    std::vector<std::uint32_t> bits;
    std::size_t asked = 0;
    Mp_ctrls::FillListObjectMenu(
        &menu, nullptr,
        [&](void*, Bo_ns::TListObject&, std::uint32_t fctBits, std::wstring&, std::int32_t&, bool& enabled) {
          bits.push_back(fctBits);
          enabled = c.enabled[asked++];
        },
        nullptr, list, c.onlyEnabled);
    EXPECT_EQ(bits, (std::vector<std::uint32_t>{0, 0, 0}));
    std::vector<std::wstring> captions;
    std::vector<bool> states;
    for (QAction* entry : menu.actions()) {
      captions.push_back(entry->text().toStdWString());
      states.push_back(entry->isEnabled());
    }
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(states, c.entriesEnabled);
    EXPECT_EQ(menu.menuAction()->isEnabled(), c.menuEnabled);
    Mp_ctrls::ClearMenuItems(&menu);
  }
}

}  // namespace reviewtftv
