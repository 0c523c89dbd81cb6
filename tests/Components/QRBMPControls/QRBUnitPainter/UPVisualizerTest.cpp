// The unit painter visualizer on the real painter and the sample database's Frame-4 with two
// Fader-4 modules: view setups per context, node links, selection into the controller, the
// controller's highlight events and the ties cut when the visualizer goes.
#include "Components/QRBMPControls/QRBUnitPainter/UPVisualizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "QRBData/BlockObject.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

using namespace Unitpainter_ns;

namespace {

// An I/O unit controller over a list of unit item idents; its context is the unit shown.
class UPVisIOUnitController : public IEditControllerMPIOUnit,
                              public Qrbobjedit::TQRBEditControllerBase {
 public:
  // Several elements may be selected at a time (action 0x34).
  UPVisIOUnitController() : TQRBEditControllerBase(nullptr, nullptr) {
    SupportedActionsRef().Include(0x34);
  }
  ~UPVisIOUnitController() override {
    SetVisualControl(nullptr, false);
    SetEditMode(Qrbobjedit::cmOff);
  }
  std::uint32_t GetControllerTypeID() override { return 0x7E58; }
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t) override {
    if (!list || parent != GetRootListObject()) return;
    for (auto& ident : idents) list->Add(Bo_ns::TListObject(ident.get()));
  }
  const std::vector<Mpd_ns::TUnitItemIdent>& CompatibleIdents() override { return compatible; }
  std::uint32_t SelectableTypes() override { return selectable; }
  std::uint32_t GetViewType() override { return 1; }

  void Support(std::uint32_t actionID) { SupportedActionsRef().Include(actionID); }
  void Show(Mpd_ns::IIOUnit* unit) {
    SetEditMode(Qrbobjedit::cmEdit);
    SetContext(unit ? unit->AsMPO()->AsBO() : nullptr, true, nullptr);
  }

  std::vector<std::unique_ptr<Mpd_ns::TBUnitItemIdent>> idents;
  std::vector<Mpd_ns::TUnitItemIdent> compatible;
  std::uint32_t selectable = 127;
};

// A controller of no I/O units.
class UPVisPlainController : public Qrbobjedit::TQRBEditControllerBase {
 public:
  UPVisPlainController() : TQRBEditControllerBase(nullptr, nullptr) {}
  ~UPVisPlainController() override { SetVisualControl(nullptr, false); }
  std::uint32_t GetControllerTypeID() override { return 0x7E59; }
  void FillChildList(Bo_ns::TObjectsList*, Bo_ns::TListObject*, std::uint16_t) override {}
};

struct UPVisNodeKey {
  std::uint32_t word;
  std::uint8_t device;
  std::uint16_t type;
  bool operator<(const UPVisNodeKey& o) const {
    return std::tie(word, device, type) < std::tie(o.word, o.device, o.type);
  }
};

struct UPVisualizerTest : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Desk");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    faderA = device->GetIOUnit(21);
    faderB = device->GetIOUnit(22);
    ASSERT_TRUE(frame && faderA && faderB);
    ASSERT_EQ(frame->GetTypeID(), QrbTest::kSampleFrame4);
    ASSERT_TRUE(frame->ConnectPart(1, faderA, 1, false));
    ASSERT_TRUE(frame->ConnectPart(3, faderB, 1, false));
    painter = std::make_unique<TQRBUnitPainter>();
    painter->resize(600, 400);
    painter->SetDataBase(Mpd_ns::GetModelHWInfoDB());
    RegisterUnitPainterVisualizer();
  }
  void TearDown() override {
    controller.reset();
    plain.reset();
    painter.reset();
  }

  // The distinct unit items of the frame's selectable commands, in the painter's order.
  std::vector<UPVisNodeKey> FrameItems() {
    TQRBUnitPainter probe;
    probe.SetDataBase(Mpd_ns::GetModelHWInfoDB());
    std::vector<UPVisNodeKey> items;
    std::set<UPVisNodeKey> seen;
    probe.OnLinkedNodeInit = [&](TQRBUnitPainter*, TQrbUPDataNode* node) {
      const UPVisNodeKey key{node->ItemIdent.GetWord(), node->ItemIdent.device,
                        static_cast<std::uint16_t>(node->Category & 0xFFFF)};
      if (seen.insert(key).second) items.push_back(key);
      return true;
    };
    probe.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1);
    probe.OnLinkedNodeInit = nullptr;
    probe.SetPartView(nullptr, nullptr, false, {}, 1.0f, 0);
    return items;
  }

  // A controller whose elements are the frame's items, bound to the painter.
  void MakeController(const std::vector<UPVisNodeKey>& items) {
    controller = std::make_unique<UPVisIOUnitController>();
    for (const UPVisNodeKey& key : items)
      controller->idents.push_back(
          std::make_unique<Mpd_ns::TBUnitItemIdent>(key.word, key.device, key.type, nullptr));
    controller->Initialize();
    controller->SetVisualControl(painter.get(), true);
  }
  TUPVisualizer* Visualizer() {
    return controller ? dynamic_cast<TUPVisualizer*>(controller->GetVisualizer()) : nullptr;
  }
  std::size_t LinkedNodes() {
    std::size_t count = 0;
    for (TPaintCmd& command : painter->GetStorage().Cmds)
      if (command.DataNodeIndex >= 0) ++count;
    return count;
  }
  // The stored command of the item, null when none.
  TPaintCmd* CommandOf(const UPVisNodeKey& key) {
    for (TPaintCmd& command : painter->GetStorage().Cmds)
      if (command.DataNodeIndex >= 0 && command.ItemIdent.GetWord() == key.word &&
          (command.Category & 0xFFFF) == key.type)
        return &command;
    return nullptr;
  }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  Mpd_ns::IIOUnit* faderA = nullptr;
  Mpd_ns::IIOUnit* faderB = nullptr;
  std::unique_ptr<TQRBUnitPainter> painter;
  std::unique_ptr<UPVisIOUnitController> controller;
  std::unique_ptr<UPVisPlainController> plain;
};

TEST_F(UPVisualizerTest, FactoryMakesTheVisualizerOfAPainterAndShowsTheContextUnit) {
  const std::vector<UPVisNodeKey> items = FrameItems();
  ASSERT_GE(items.size(), 6u);
  MakeController(items);
  TUPVisualizer* visualizer = Visualizer();
  ASSERT_NE(visualizer, nullptr);
  EXPECT_EQ(visualizer->GetControl(), painter.get());
  EXPECT_EQ(visualizer->GetIOUnitController(), controller.get());

  controller->Show(frame);
  visualizer->UpdateView(controller.get());
  EXPECT_EQ(painter->GetDrawUnit(), frame->AsMPO()->AsBO());
  EXPECT_EQ(painter->GetViewTypeID(), 1u);
  // Every selectable command whose item the controller lists has a linked node.
  EXPECT_GT(LinkedNodes(), 0u);
  for (const UPVisNodeKey& key : items) EXPECT_NE(CommandOf(key), nullptr) << key.word;

  // Another control is not the visualizer's.
  QWidget other;
  EXPECT_EQ(Qrbobjedit::CreateVisualizer(controller.get(), &other), nullptr);
}

TEST_F(UPVisualizerTest, ViewSetupsAreKeptPerContextAndRestoredWithFitOff) {
  MakeController(FrameItems());
  TUPVisualizer* visualizer = Visualizer();
  ASSERT_NE(visualizer, nullptr);
  painter->SetFitToView(true);

  // The controller updates its view when its context changes.
  controller->Show(frame);
  EXPECT_EQ(painter->GetDrawUnit(), frame->AsMPO()->AsBO());
  EXPECT_FALSE(visualizer->HasViewSetup());
  EXPECT_TRUE(painter->GetFitToView());
  painter->SetZoom(2.0f);
  painter->MoveViewTo({-40.0f, -30.0f});
  const Qrbpaint_ns::TQRBPointF frameView = painter->GetViewPos();
  ASSERT_FLOAT_EQ(painter->GetZoom(), 2.0f);

  // B, shown for the first time, takes the painter's present view; A's setup was stored.
  controller->Show(faderA);
  EXPECT_EQ(painter->GetDrawUnit(), faderA->AsMPO()->AsBO());
  EXPECT_FALSE(visualizer->HasViewSetup());
  ASSERT_EQ(visualizer->GetData().Setups.size(), 1u);
  EXPECT_FLOAT_EQ(visualizer->GetData().Setups.begin()->second.Zoom, 2.0f);
  painter->SetZoom(0.5f);

  // A again: zoom 2 and A's position, with fit to view off.
  controller->Show(frame);
  EXPECT_TRUE(visualizer->HasViewSetup());
  EXPECT_EQ(painter->GetDrawUnit(), frame->AsMPO()->AsBO());
  EXPECT_FLOAT_EQ(painter->GetZoom(), 2.0f);
  EXPECT_FALSE(painter->GetFitToView());
  EXPECT_EQ(visualizer->GetData().Setups.size(), 2u);
  // The stored position is A's; the painter places it as it places any position it is given.
  bool found = false;
  for (const auto& [uid, setup] : visualizer->GetData().Setups) {
    if (setup.Zoom != 2.0f) continue;
    found = true;
    EXPECT_EQ(setup.PosX, static_cast<std::int32_t>(frameView.x));
    EXPECT_EQ(setup.PosY, static_cast<std::int32_t>(frameView.y));
  }
  EXPECT_TRUE(found);
  const Qrbpaint_ns::TQRBPointF restored = painter->GetViewPos();
  TQRBUnitPainter twin;
  twin.resize(painter->size());
  twin.SetDataBase(Mpd_ns::GetModelHWInfoDB());
  twin.SetFitToView(false);
  twin.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, frameView, 2.0f, 1);
  EXPECT_FLOAT_EQ(restored.x, twin.GetViewPos().x);
  EXPECT_FLOAT_EQ(restored.y, twin.GetViewPos().y);
  // And B keeps its own zoom.
  controller->Show(faderA);
  EXPECT_FLOAT_EQ(painter->GetZoom(), 0.5f);
}

TEST_F(UPVisualizerTest, ThePainterIsEmptyWhileTheUpdateIsOpen) {
  MakeController(FrameItems());
  TUPVisualizer* visualizer = Visualizer();
  ASSERT_NE(visualizer, nullptr);
  controller->Show(frame);
  visualizer->UpdateView(controller.get());
  ASSERT_EQ(painter->GetDrawUnit(), frame->AsMPO()->AsBO());
  visualizer->BeginUpdateView(controller.get());
  EXPECT_EQ(painter->GetDrawUnit(), nullptr);
  EXPECT_EQ(LinkedNodes(), 0u);
  visualizer->EndUpdateView(controller.get());
  EXPECT_EQ(painter->GetDrawUnit(), frame->AsMPO()->AsBO());
}

TEST_F(UPVisualizerTest, PainterSelectionBecomesTheControllerSelection) {
  const std::vector<UPVisNodeKey> items = FrameItems();
  ASSERT_GE(items.size(), 8u);
  MakeController(items);
  TUPVisualizer* visualizer = Visualizer();
  ASSERT_NE(visualizer, nullptr);
  controller->Show(frame);
  visualizer->UpdateView(controller.get());

  // The controller has 3 and 7; the painter selects the commands of 3 and 5.
  controller->ChangeSelection(Qrbobjedit::TECIndexSet{3, 7}, Qrbobjedit::TECIndexSet{}, false);
  TPaintCmd* three = CommandOf(items[3]);
  TPaintCmd* five = CommandOf(items[5]);
  ASSERT_TRUE(three && five);
  painter->SetActivePainterMode(UPM_MULTISELECT, true, false);
  painter->SetSelectedCmd(nullptr);
  painter->SetSelectedCmd(three);
  painter->SetSelectedCmd(five);
  ASSERT_EQ(painter->GetSelectedCmdsCount(), 2u);
  visualizer->Handle_OnLinkedNodeSelect(painter.get());
  Qrbobjedit::TECIndexSet selected;
  controller->GetSelectionIndices(selected);
  EXPECT_EQ(selected, (Qrbobjedit::TECIndexSet{3, 5}));

  // Nothing selected in the painter empties the controller's selection.
  painter->SetSelectedCmd(nullptr);
  visualizer->Handle_OnLinkedNodeSelect(painter.get());
  controller->GetSelectionIndices(selected);
  EXPECT_TRUE(selected.empty());

  // Another sender changes nothing.
  controller->ChangeSelection(Qrbobjedit::TECIndexSet{2}, Qrbobjedit::TECIndexSet{}, false);
  visualizer->Handle_OnLinkedNodeSelect(nullptr);
  controller->GetSelectionIndices(selected);
  EXPECT_EQ(selected, (Qrbobjedit::TECIndexSet{2}));
}

TEST_F(UPVisualizerTest, NodesAreKeptOnlyForListedItemsWithoutLink) {
  std::vector<UPVisNodeKey> items = FrameItems();
  ASSERT_GE(items.size(), 2u);
  const UPVisNodeKey unlisted = items.back();
  items.pop_back();
  MakeController(items);
  TUPVisualizer* visualizer = Visualizer();
  ASSERT_NE(visualizer, nullptr);
  // A selected element's node is marked selected, and its command selected again.
  controller->ChangeSelection(Qrbobjedit::TECIndexSet{0}, Qrbobjedit::TECIndexSet{}, false);
  controller->Show(frame);
  visualizer->UpdateView(controller.get());
  EXPECT_EQ(CommandOf(unlisted), nullptr);
  TPaintCmd* first = CommandOf(items[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(painter->IsCmdSelected(first));

  // A second init of a node that has a link, and a node of no element, are refused.
  TQrbUPDataNode node(*first);
  TUPVNodeLink link;
  node.UserData = &link;
  EXPECT_FALSE(visualizer->Handle_OnLinkedNodeInit(painter.get(), &node));
  node.UserData = nullptr;
  node.ItemIdent.SetWord(unlisted.word);
  node.Category = unlisted.type;
  EXPECT_FALSE(visualizer->Handle_OnLinkedNodeInit(painter.get(), &node));

  // A node freed without link is reported and answered false.
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  EXPECT_FALSE(visualizer->Handle_OnLinkedNodeFree(painter.get(), &node));
  EXPECT_TRUE(log.Contains(L"TUPVisualizer::Handle_OnLinkedNodeFree - Got data node without data, linked to UPPaintCmd("));
}

TEST_F(UPVisualizerTest, ControllerEventsReachThePainterAndTiesAreCutWhenTheVisualizerGoes) {
  MakeController(FrameItems());
  TUPVisualizer* visualizer = Visualizer();
  ASSERT_NE(visualizer, nullptr);
  ASSERT_EQ(visualizer->GetIOUnitController(), controller.get());
  ASSERT_TRUE(controller->OnSelectableTypesChanged);
  controller->selectable = 0x0C;
  controller->OnSelectableTypesChanged();
  EXPECT_EQ(painter->GetSelectableTypes(), 0x0Cu);
  controller->compatible = {Mpd_ns::TUnitItemIdent(0, 21, 0)};
  controller->OnCompatibleIdentsChanged();

  controller->Show(frame);
  painter->SetSelectableTypes(127);
  visualizer->UpdateView(controller.get());
  ASSERT_GT(LinkedNodes(), 0u);
  ASSERT_TRUE(painter->OnLinkedNodeInit);
  controller->SetVisualControl(nullptr, false);
  EXPECT_EQ(controller->GetVisualizer(), nullptr);
  // The painter shows nothing and calls nobody; the controller's events are free.
  EXPECT_EQ(painter->GetDrawUnit(), nullptr);
  EXPECT_FALSE(painter->OnLinkedNodeInit);
  EXPECT_FALSE(painter->OnLinkedNodeFree);
  EXPECT_FALSE(painter->OnSelect);
  EXPECT_FALSE(painter->OnDragOver);
  EXPECT_FALSE(painter->OnDragDrop);
  EXPECT_FALSE(controller->OnSelectableTypesChanged);
  EXPECT_FALSE(controller->OnCompatibleIdentsChanged);
  // Shown again by hand, it draws without links.
  EXPECT_TRUE(painter->SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
  EXPECT_EQ(LinkedNodes(), 0u);
}

// Entering, or a changed drop target, hands the drag object to the controller, which decides;
// moving over the same target passes the object on as it is.
TEST_F(UPVisualizerTest, DragOverAsksTheControllerOnEnterAndKeepsTheAnswerWhileMoving) {
  MakeController(FrameItems());
  TUPVisualizer* visualizer = Visualizer();
  ASSERT_NE(visualizer, nullptr);
  controller->Show(frame);
  const auto enter = static_cast<std::int32_t>(Basecontrol::TDragState::dsDragEnter);
  const auto move = static_cast<std::int32_t>(Basecontrol::TDragState::dsDragMove);

  Qrbobjedit::TQRBEditCtrlDragObject drag(nullptr, nullptr);
  bool accept = true;
  visualizer->Handle_OnDragOver(painter.get(), nullptr, nullptr, enter, 0, accept);
  EXPECT_TRUE(accept) << "no drag object: the flag stays as it was";

  accept = true;
  visualizer->Handle_OnDragOver(painter.get(), nullptr, &drag, enter, Basecontrol::ssShift, accept);
  EXPECT_FALSE(accept);
  EXPECT_EQ(drag.DragState, Qrbobjedit::eds_Enter);
  EXPECT_EQ(drag.ShiftState, static_cast<std::uint8_t>(Basecontrol::ssShift));
  // The drag's sender stays the control it came from.
  EXPECT_EQ(drag.Sender, nullptr);

  controller->Support(55);
  visualizer->Handle_OnDragOver(painter.get(), nullptr, &drag, enter, 0, accept);
  EXPECT_TRUE(accept);
  // Moving over the same target: the controller is not asked again.
  drag.Accept = false;
  drag.DragState = Qrbobjedit::eds_Enter;
  visualizer->Handle_OnDragOver(painter.get(), nullptr, &drag, move, 0, accept);
  EXPECT_FALSE(accept);
  EXPECT_EQ(drag.DragState, Qrbobjedit::eds_Enter);
}

TEST_F(UPVisualizerTest, AControllerOfNoIOUnitsLeavesEveryHandlerIdle) {
  plain = std::make_unique<UPVisPlainController>();
  plain->Initialize();
  plain->SetVisualControl(painter.get(), true);
  auto* visualizer = dynamic_cast<TUPVisualizer*>(plain->GetVisualizer());
  ASSERT_NE(visualizer, nullptr);
  EXPECT_EQ(visualizer->GetIOUnitController(), nullptr);
  painter->SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1);
  EXPECT_EQ(LinkedNodes(), 0u);
  visualizer->UpdateView(plain.get());
  EXPECT_EQ(painter->GetDrawUnit(), frame->AsMPO()->AsBO());
  TQrbUPDataNode node;
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  EXPECT_FALSE(visualizer->Handle_OnLinkedNodeFree(painter.get(), &node));
  EXPECT_FALSE(log.Contains(L"Got data node without data"));
  bool accept = false;
  visualizer->Handle_OnDragOver(painter.get(), nullptr, nullptr, 0, 0, accept);
  EXPECT_FALSE(accept);
}

}  // namespace
