// The TFT view visualizer over a real TFT view of a sample device: the designer (a recording
// stand-in of the designer control's interface) shows the view with the controller's selection
// under one update bracket, the designer's selection becomes the controller's, its keys move,
// resize and select elements through the elements controller, and drags over and onto it reach
// that controller at the cell they point at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"
#include "Components/Controls/QRBVisualizers/TFTDesignerIntf.h"
#include "Components/Controls/QRBVisualizers/TFTViewVisualizer.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "services/QRBAppBase.h"
#include "support/SampleNetDevice.h"

namespace {

using Qrbobjedit::ITFTConfigCtrl;
using Qrbobjedit::TTFTViewVisualizer;

std::uint32_t TFTVIDOf(Mpd_ns::ITFTControl* element) {
  return dynamic_cast<Bo_ns::IBlockObject*>(element)->GetID();
}

// The designer control's selection rules over the shown view, with what it is asked recorded.
class TFTVDesigner : public QWidget, public ITFTConfigCtrl {
 public:
  QWidget* GetConfigWidget() override { return this; }
  void SetTFTView(Mpd_ns::ITFTView* shown) override {
    if (!shown) clearedUnderLock += locks > 0 ? 1 : 0;
    if (shown && throwOnShow) throw std::runtime_error("showing failed");
    LockControl();
    view = shown;
    selected.clear();
    UnlockControl();
  }
  Mpd_ns::ITFTView* GetTFTView() override { return view; }
  void GetSelectedIDs(Bo_ns::TObjectsList& ids) override {
    for (Mpd_ns::ITFTControl* element : selected) ids.Add(Bo_ns::TListObject(static_cast<std::int32_t>(TFTVIDOf(element)), L""));
  }
  void SelectAll() override {
    if (!view) return;
    selected.clear();
    Bo_ns::IBOBaseVector* elements = view->GetControls();
    for (std::uint32_t i = 0; i < elements->Size(); ++i)
      selected.push_back(dynamic_cast<Mpd_ns::ITFTControl*>(elements->GetByIndex(i)));
    Changed();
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
    if (changed && !silent) Changed();
    return changed;
  }
  void BeginUpdate() override {
    ++depth;
    ++begins;
  }
  void EndUpdate() override { --depth; }
  void LockControl() override { ++locks; }
  void UnlockControl() override { --locks; }
  void TakeFocus() override { ++focused; }

  void Changed() {
    ++changes;
    if (OnChange) OnChange(this);
  }
  std::vector<std::uint32_t> SelectedIDs() const {
    std::vector<std::uint32_t> ids;
    for (Mpd_ns::ITFTControl* element : selected) ids.push_back(TFTVIDOf(element));
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  Mpd_ns::ITFTView* view = nullptr;
  std::vector<Mpd_ns::ITFTControl*> selected;
  int depth = 0, begins = 0, locks = 0, focused = 0, changes = 0, clearedUnderLock = 0;
  bool throwOnShow = false;
};

// Lists the elements of the view it has as context (else what the base lists) and records what
// the visualizer asks of the elements controller.
class TFTVController : public QrbTest::TECTestController, public Qrbobjedit::IEditControllerTFTViewElems {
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
  bool MoveSelectedElements(std::uint16_t key) override {
    calls.push_back("move " + std::to_string(key));
    return moves;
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
    calls.push_back("over " + std::to_string(drag->TargetIndex) + "/" + std::to_string(drag->TargetColumn));
    drag->Accept = accepts;
  }
  void DoTFTDragDrop(Qrbobjedit::TQRBEditCtrlDragObject* drag) override {
    calls.push_back("drop " + std::to_string(drag->TargetIndex) + "/" + std::to_string(drag->TargetColumn));
  }

  bool moves = true;
  bool accepts = true;
  std::vector<std::string> calls;
};

// Keeps the selections announced to the application window (1078).
class TFTVApp : public Qrbapp::TQRBAppBase {
 public:
  bool DoHandleMsg(Qrbapp::WindowMessage& message) override {
    if (message.message != 1078) return TQRBAppBase::DoHandleMsg(message);
    announced.push_back(message.lParam);
    return true;
  }
  std::vector<Platform::LParam> announced;
};

struct TFTVStartedApp {
  TFTVStartedApp() { EXPECT_TRUE(app.StartUp()); }
  ~TFTVStartedApp() { app.Shutdown(); }
  TFTVApp app;
};

// A view of three buttons in the TFT scheme of a real sample device, shown in the designer
// through a controller in cmEdit that has the view as its context.
struct TFTVFixture {
  TFTVFixture() {
    Qrbobjedit::RegisterControlVisualizers();
    device = scope.AddSampleDevice(L"Hall");
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView()) : nullptr;
    EXPECT_NE(view, nullptr);
    for (std::int32_t i = 0; view && i < 3; ++i)
      elements.push_back(view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{30 * i, 0, 30 * i + 20, 10}, -1));
    // The elements of a view are selected several at a time.
    controller.Support(0x34);
    designer.resize(200, 100);
    designer.show();
    EXPECT_TRUE(controller.SetVisualControl(static_cast<QWidget*>(&designer), false));
    visualizer = dynamic_cast<TTFTViewVisualizer*>(controller.GetVisualizer());
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetSelectionAnnouncement(true);
    controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(static_cast<Mpd_ns::ITFTView*>(view)), true, nullptr);
    QApplication::processEvents();
  }
  ~TFTVFixture() {
    controller.SetEditMode(Qrbobjedit::cmOff);
    controller.SetVisualControl(nullptr, false);
  }
  Bo_ns::IQRBEditObject* Edit(std::size_t i) { return dynamic_cast<Bo_ns::IQRBEditObject*>(elements[i]); }
  Platform::LParam Announced(std::size_t i) {
    return reinterpret_cast<Platform::LParam>(dynamic_cast<Bo_ns::IBlockObject*>(elements[i]));
  }
  std::uint32_t ID(std::size_t i) { return TFTVIDOf(elements[i]); }
  // The controller's selection, made as a program step does it.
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

  // The application is started before the model is set up and shut down after it is gone.
  TFTVStartedApp started;
  TFTVApp& app = started.app;
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TTFTView* view = nullptr;
  std::vector<Mpd_ns::ITFTControl*> elements;
  TFTVDesigner designer;
  TFTVController controller;
  TTFTViewVisualizer* visualizer = nullptr;
};

TEST(TFTViewVisualizer, FactoryServesTheDesignerControl) {
  Qrbobjedit::RegisterControlVisualizers();
  TFTVController controller;
  TFTVDesigner designer;
  QWidget plain;
  Qrbobjedit::IVisualizer* made = Qrbobjedit::CreateVisualizer(&controller, static_cast<QWidget*>(&designer));
  ASSERT_NE(dynamic_cast<TTFTViewVisualizer*>(made), nullptr);
  EXPECT_EQ(made->GetControl(), static_cast<void*>(static_cast<QWidget*>(&designer)));
  EXPECT_TRUE(designer.OnChange && designer.OnKeyDown && designer.OnDragOver && designer.OnDragDrop &&
              designer.OnDragAllowed && designer.OnEndDrag && designer.OnEnter);
  delete dynamic_cast<Qrbobjedit::TVisualizerBase*>(made);
  // The visualizer that goes unhooks the control that stays.
  EXPECT_FALSE(designer.OnChange || designer.OnKeyDown || designer.OnDragOver);
  EXPECT_EQ(Qrbobjedit::CreateVisualizer(&controller, static_cast<QWidget*>(&plain)), nullptr);
}

// The controller's refill shows the view inside one bracket of the designer, selects the
// controller's elements silently and announces the selection; the visualizer's own update
// shows them with no bracket and no announcement.
TEST(TFTViewVisualizer, RefillShowsTheContextViewWithTheSelectionInsideOneBracket) {
  TFTVFixture t;
  ASSERT_NE(t.visualizer, nullptr);
  EXPECT_EQ(t.designer.view, static_cast<Mpd_ns::ITFTView*>(t.view));
  EXPECT_EQ(t.controller.GetElementCount(nullptr, false, false), 3u);

  const int begins = t.designer.begins;
  t.app.announced.clear();
  t.Select({0, 2});
  EXPECT_EQ(t.designer.SelectedIDs(), (std::vector<std::uint32_t>{t.ID(0), t.ID(2)}));
  EXPECT_EQ(t.designer.changes, 0) << "the designer's own change event is not fired";
  EXPECT_EQ(t.designer.begins, begins + 1);
  EXPECT_EQ(t.designer.depth, 0);
  EXPECT_GE(t.designer.clearedUnderLock, 1) << "the view is cleared under the control's lock";
  ASSERT_FALSE(t.app.announced.empty());
  EXPECT_EQ(t.app.announced.back(), t.Announced(0));

  // Nested brackets open the designer's once; it closes with the outermost.
  t.visualizer->BeginUpdateView(&t.controller);
  t.visualizer->BeginUpdateView(&t.controller);
  EXPECT_EQ(t.designer.begins, begins + 2);
  EXPECT_EQ(t.designer.depth, 1);
  t.visualizer->EndUpdateView(&t.controller);
  EXPECT_EQ(t.designer.depth, 1);
  t.visualizer->EndUpdateView(&t.controller);
  EXPECT_EQ(t.designer.depth, 0);

  // A fill that throws still closes the bracket.
  t.designer.throwOnShow = true;
  t.visualizer->BeginUpdateView(&t.controller);
  EXPECT_THROW(t.visualizer->EndUpdateView(&t.controller), std::runtime_error);
  EXPECT_EQ(t.designer.depth, 0);
  t.designer.throwOnShow = false;

  t.app.announced.clear();
  const int bracketsBefore = t.designer.begins;
  t.visualizer->UpdateView(&t.controller);
  EXPECT_EQ(t.designer.view, static_cast<Mpd_ns::ITFTView*>(t.view));
  EXPECT_EQ(t.designer.SelectedIDs(), (std::vector<std::uint32_t>{t.ID(0), t.ID(2)}));
  EXPECT_EQ(t.designer.begins, bracketsBefore);
  EXPECT_TRUE(t.app.announced.empty());
}

TEST(TFTViewVisualizer, AContextThatIsNoViewLeavesTheDesignerEmpty) {
  TFTVFixture t;
  ASSERT_EQ(t.designer.view, static_cast<Mpd_ns::ITFTView*>(t.view));
  t.controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(t.device->GetAudio()->GetFaderChannels()), true, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(t.designer.view, nullptr);
  EXPECT_TRUE(t.designer.selected.empty());
  EXPECT_EQ(t.designer.depth, 0);
}

// A selection made in the designer becomes the controller's and is announced once; the same
// selection again changes nothing and announces nothing; Ctrl+A selects every element.
TEST(TFTViewVisualizer, DesignerSelectionBecomesTheControllersAndOnlyAChangeIsAnnounced) {
  TFTVFixture t;
  t.app.announced.clear();
  t.designer.SelectItem(t.elements[1], false, false);
  EXPECT_EQ(t.ControllerSelection(), (std::vector<std::uint32_t>{t.ID(1)}));
  EXPECT_EQ(t.designer.SelectedIDs(), (std::vector<std::uint32_t>{t.ID(1)})) << "kept through the refill";
  EXPECT_EQ(t.app.announced, (std::vector<Platform::LParam>{t.Announced(1)}));
  EXPECT_EQ(t.designer.depth, 0);

  t.app.announced.clear();
  t.designer.Changed();
  EXPECT_EQ(t.ControllerSelection(), (std::vector<std::uint32_t>{t.ID(1)}));
  EXPECT_TRUE(t.app.announced.empty());

  t.designer.SelectItem(t.elements[2], true, false);
  EXPECT_EQ(t.ControllerSelection(), (std::vector<std::uint32_t>{t.ID(1), t.ID(2)}));

  t.app.announced.clear();
  std::uint16_t key = 65;
  t.designer.OnKeyDown(&t.designer, key, 4u);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(t.ControllerSelection(), (std::vector<std::uint32_t>{t.ID(0), t.ID(1), t.ID(2)}));
  EXPECT_EQ(t.designer.SelectedIDs(), (std::vector<std::uint32_t>{t.ID(0), t.ID(1), t.ID(2)}));
  EXPECT_FALSE(t.app.announced.empty());
}

TEST(TFTViewVisualizer, ArrowKeysMoveResizeOrSelectTheNeighbourAndARefusedMoveLeavesTheKey) {
  constexpr std::uint32_t shift = 1, ctrl = 4;
  struct Case {
    const char* name;
    std::uint16_t key;
    std::uint32_t shift;
    bool moves;
    std::vector<std::string> calls;
    std::uint16_t keyAfter;
    bool announced;
  } cases[] = {
      {"Ctrl+Left moved", 37, ctrl, true, {"move 37"}, 0, true},
      {"Ctrl+Left refused", 37, ctrl, false, {"move 37"}, 37, false},
      {"Ctrl+Shift+Right moves", 39, ctrl | shift, true, {"move 39"}, 0, true},
      {"Shift+Up resizes", 38, shift, true, {"resize 38"}, 0, true},
      {"Down selects the neighbour", 40, 0, true, {"neighbour 40"}, 0, true},
      {"A without Ctrl", 65, 0, true, {}, 65, false},
      {"another key", 13, ctrl, true, {}, 13, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFTVFixture t;
    t.Select({0});
    t.controller.moves = c.moves;
    t.app.announced.clear();
    std::uint16_t key = c.key;
    t.designer.OnKeyDown(&t.designer, key, c.shift);
    EXPECT_EQ(t.controller.calls, c.calls);
    EXPECT_EQ(key, c.keyAfter);
    EXPECT_EQ(!t.app.announced.empty(), c.announced);
  }
}

// A drag of the controller's own over the designer reaches the elements controller at the cell
// it points at (x as target index, y as target column); entering clears its hit objects and
// marks them owned as the controller's option says; a drop hands the cell on and focuses the
// designer; another drag does nothing. A drag starts only where the controller drags.
TEST(TFTViewVisualizer, DragsOverAndOntoTheDesignerReachTheElementsControllerAtTheirCell) {
  TFTVFixture t;
  t.controller.SetOption(Qrbobjedit::eco_OwnedObjects, true);
  Qrbobjedit::TQRBEditCtrlDragObject* drag =
      t.controller.GetDragObject(static_cast<QWidget*>(&t.designer), 54, true, true);
  ASSERT_NE(drag, nullptr);
  drag->SetFlags(Qrbobjedit::edo_OwnedHitObjects, false);
  drag->AddHitObject(t.Edit(0), false, 1, nullptr);
  bool accept = false;
  t.designer.OnDragOver(&t.designer, drag, 3, 5, Qrbobjedit::eds_Enter, accept);
  EXPECT_TRUE(accept);
  EXPECT_EQ(drag->HitObjects().Count(), 0u);
  EXPECT_TRUE(drag->HasFlags(Qrbobjedit::edo_OwnedHitObjects));
  t.controller.accepts = false;
  t.designer.OnDragOver(&t.designer, drag, 4, 6, Qrbobjedit::eds_Move, accept);
  EXPECT_FALSE(accept);
  t.designer.OnDragDrop(&t.designer, drag, 7, 9);
  EXPECT_EQ(t.controller.calls, (std::vector<std::string>{"over 3/5", "over 4/6", "drop 7/9"}));
  EXPECT_EQ(t.designer.focused, 1);

  // A drag may start from the designer exactly when the controller drags (action 54).
  bool allow = true;
  t.designer.OnDragAllowed(&t.designer, allow);
  EXPECT_FALSE(allow);
  t.controller.Support(54);
  t.designer.OnDragAllowed(&t.designer, allow);
  EXPECT_TRUE(allow);

  t.controller.calls.clear();
  accept = true;
  t.designer.OnDragOver(&t.designer, nullptr, 1, 1, Qrbobjedit::eds_Enter, accept);
  t.designer.OnDragDrop(&t.designer, nullptr, 1, 1);
  EXPECT_TRUE(accept);
  EXPECT_TRUE(t.controller.calls.empty());
  EXPECT_EQ(t.designer.focused, 1);
  drag->Reset();
}

}  // namespace
