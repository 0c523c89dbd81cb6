// Independent cases of the links between devices, on real network devices of the built-in
// sample database: the conditions list following the link selected beside it (and the project's
// undo), the pick of a new condition's trigger through "Add", the logic IDs dropped on the rows
// and cells of the conditions, the clipboard of both lists, and the project's device links with
// their default context, their columns and their undo steps.
#include <gtest/gtest.h>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlControlLinks.h"
#include "QRBMPLogic/CtrlDeviceLinks.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "services/MessageWindow.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/SampleWizardDevice.h"

using namespace Qrbobjedit;

namespace {

// The logic pick (WM_USER + 104) and the release (WM_USER + 117) as the application window
// receives them.
constexpr std::uint32_t kRvLnkPick = 1024 + 104;
constexpr std::uint32_t kRvLnkRelease = 1024 + 117;

// Collects the pick and release messages the application dispatches to it, so a test can count
// them and look at the last one. The constructor body runs once the window member exists, which is
// why its handle can be registered there.
struct RvLnkWindow {
  explicit RvLnkWindow(QrbTest::RunningApp& app) : app_(app) {
    for (std::uint32_t message : {kRvLnkPick, kRvLnkRelease})
      EXPECT_TRUE(app.App().SetMessageDispatching(message, window.Handle(), true, true));
  }
  // The destructor body runs before the members are destroyed, so the handle passed here still
  // belongs to a live window.
  ~RvLnkWindow() { app_.App().SetMessageDispatching(0, window.Handle(), false, false); }
  struct Sent {
    // What is kept of one message. The drop property is copied out as text while the handler runs,
    // because the parameter object behind wParam is reset by its sender afterwards. The lParam
    // stays a raw value that the tests only compare with a trigger's address.
    std::uint32_t message;
    std::wstring dropProperty;
    Platform::LParam lParam;
  };
  // Counts picks alone: release messages land in the same vector, so its size would be too high.
  std::size_t Picks() const {
    std::size_t n = 0;
    for (const Sent& s : sent) n += s.message == kRvLnkPick ? 1 : 0;
    return n;
  }
  // Null when no pick has come yet. The result points into the vector and goes stale with the next
  // message, so tests assert the number of picks first and read it at once.
  const Sent* LastPick() const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->message == kRvLnkPick) return &*it;
    return nullptr;
  }
  // Declared before the window, so the vector exists before the handler can run and is destroyed
  // only after the window has gone.
  std::vector<Sent> sent;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    std::wstring property;
    // Only a pick's wParam is read as a drag object. Any other message is recorded with an empty
    // property and its wParam is left alone.
    if (message == kRvLnkPick)
      if (auto* params = reinterpret_cast<TQRBEditCtrlDragObject*>(wParam)) property = params->GetParamStr(L"DropProperty");
    sent.push_back({message, property, lParam});
    return Platform::LResult{0};
  }};

 private:
  QrbTest::RunningApp& app_;
};

// One sample network device with its control-link list and, once a link is selected there, its
// conditions as slave.
struct RvLnkDevice {
  RvLnkDevice() {
    Qrb_ctrls::RegisterControlTypes();
    RegisterModelParamTypes();
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
    // The device gets an undo step of its own, so a test that undoes one later action does not
    // take the device away with it.
    app.Undo()->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Main hall");
    app.Undo()->EndEdit(L"Add device");
    logic = device ? device->GetLogic() : nullptr;
    // A constructor cannot use the ASSERT macros, since they return from the function. A missing
    // logic is therefore only reported here, and the next statement has to cope with the null.
    EXPECT_NE(logic, nullptr);
    links = Make<TEditControllerControlLink>(logic ? logic->GetControlLinks()->GetBlockObject() : nullptr);
    // Starts without a context. The two calls below make the link list its master and take over
    // that list's present selection, which is still empty.
    conditions = Make<TEditControllerControlLinkCondition>(nullptr);
    conditions->SetContextMaster(links.get());
    conditions->UpdateContext(links.get());
  }
  // Lets go of the slave before its master, and of both before the clipboard, the factory and the
  // application whose raw pointers they were given.
  ~RvLnkDevice() {
    conditions.reset();
    links.reset();
  }
  // Builds either list the same way, in edit mode, on the shared clipboard and on the project's
  // undo manager. The shared clipboard is what lets one list see, and refuse, what the other one
  // copied. A null context is allowed, as the conditions list shows.
  template <typename C>
  std::unique_ptr<C> Make(Bo_ns::IBlockObject* context) {
    auto controller = std::make_unique<C>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(context, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  Bo_ns::IBOBaseVector* Links() { return logic->GetControlLinks(); }
  // Null for an index past the end or for an entry of another class. Tests look a link up again by
  // index after a delete or an undo instead of relying on an old pointer.
  Mpd_ns::IControlLink* Link(std::uint32_t index) {
    return index < Links()->Size() ? dynamic_cast<Mpd_ns::IControlLink*>(Links()->GetByIndex(index)) : nullptr;
  }
  // Dereferences the link without a check, so the index must name an existing link. The helpers
  // below, which go through this one, share that precondition.
  Mpd_ns::TMPObjectVec* ConditionsOf(std::uint32_t link) { return Link(link)->GetConditions(); }
  Bo_ns::IQRBPropertyManager* Condition(std::uint32_t link, std::uint32_t index) {
    Mpd_ns::TMPObjectVec* vector = ConditionsOf(link);
    auto* model = index < vector->Size() ? dynamic_cast<Mpd_ns::IMPObject*>(vector->GetByIndex(index)) : nullptr;
    return model ? model->AsPM() : nullptr;
  }
  Mpd_ns::TLogicID* Trigger(std::uint32_t link, std::uint32_t index) {
    Bo_ns::IQRBPropertyManager* condition = Condition(link, index);
    return condition ? dynamic_cast<Mpd_ns::TLogicID*>(condition->GetPropertyObject(L"Trigger", false)) : nullptr;
  }
  // The all-ones value means that there is no such condition or no trigger object. It differs from
  // the 0 that Signal returns on failure, so the two failures cannot pass for equal values.
  std::uint32_t TriggerValue(std::uint32_t link, std::uint32_t index) {
    Mpd_ns::TLogicID* id = Trigger(link, index);
    return id ? id->GetValue() : 0xFFFFFFFFu;
  }
  // The output signal of the device's nth logic function (made when missing).
  std::uint32_t Signal(std::uint32_t nth) {
    // Adds functions until index nth exists: on an empty list, Signal(1) inserts two, each as its
    // own undo step. Call it before taking a step count that is compared later.
    Bo_ns::IBOBaseVector* functions = logic->GetLogicFcts();
    while (functions->Size() <= nth) {
      app.Undo()->BeginEdit();
      functions->InsertNew(-1);
      app.Undo()->EndEdit(L"Add logic function");
    }
    auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetByIndex(nth));
    Mpd_ns::ILogicProviderID* provider = function ? function->GetLogicProvider(0, 0) : nullptr;
    Mpd_ns::ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
    // A missing function, provider or logic ID all end in 0, so callers have to assert a nonzero
    // value before they use it.
    return first ? first->GetValue() : 0;
  }
  // Replaces the selection of any of the lists by the given rows. It fails when a row cannot be
  // selected or the final count differs; an empty vector just clears the selection. The lock
  // covers the clearing and all the selecting and is released on every way out, so callers look at
  // dependent lists only after it has ended.
  static bool Select(TQRBEditControllerBase& controller, std::vector<std::uint32_t> rows) {
    TECGUILockScope lock(controller);
    controller.ClearSelection(true);
    for (std::uint32_t row : rows)
      if (!controller.Select(controller.GetElementAt(nullptr, row), true)) return false;
    return controller.GetSelectedCount() == rows.size();
  }
  std::wstring ConditionCell(std::uint32_t row, std::int32_t column) {
    return conditions->GetElementText(conditions->GetElementAt(nullptr, row), column);
  }
  // Logic IDs dragged from a source tree onto a row and column of the conditions.
  std::unique_ptr<TQRBEditCtrlDragObject> Drag(std::vector<Mpd_ns::TLogicID*> ids, std::int32_t row,
                                               std::int32_t column) {
    auto drag = std::make_unique<TQRBEditCtrlDragObject>(nullptr, nullptr);
    for (Mpd_ns::TLogicID* id : ids)
      drag->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(id), 0, L""));
    drag->TargetIndex = row;
    drag->TargetColumn = column;
    // The drop row counts as an element: with two conditions the flat count is 3, so row 2 still
    // gets a drag hit. A row outside the list gets none.
    if (row >= 0 && static_cast<std::uint32_t>(row) < conditions->GetFlatCount())
      conditions->SetDragHit(drag.get(), conditions->GetElementAt(nullptr, static_cast<std::uint32_t>(row)));
    return drag;
  }
  // Asks the list first and drops only when it set Accept, so a refusal at the query and a failed
  // drop both come back as false.
  bool Drop(TQRBEditCtrlDragObject* drag) {
    conditions->QueryDropHandler(drag);
    if (!drag->Accept) return false;
    return conditions->DoDragDrop(drag, drag->TargetIndex, drag->TargetIndex);
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  // Declared first and so destroyed last, after everything below that points into it. The device
  // and logic pointers are borrowed from the project and never freed here.
  QrbTest::RunningApp app;
  TMPCtrlFactory factory;
  TQRBEditClipboard clipboard{&factory, nullptr};
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::ILogic* logic = nullptr;
  std::unique_ptr<TEditControllerControlLink> links;
  std::unique_ptr<TEditControllerControlLinkCondition> conditions;
};

}  // namespace

TEST(ReviewControlLinkConditionList, FollowsTheSelectedLinkTheProjectsUndoAndNoSelection) {
  RvLnkDevice s;
  // Actions go by number throughout these tests: 1 adds, 3 copies, 4 pastes, 5 cuts and 7 removes
  // the selection.
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  ASSERT_EQ(s.Links()->Size(), 2u);

  // Two conditions on the first link, one on the second, told apart by their module IDs.
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {0}));
  // Nothing but the selection in the link list was changed, so this proves that the conditions
  // list follows its master without a call of its own.
  ASSERT_EQ(s.conditions->GetControlLink(), s.Link(0));
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  s.Condition(0, 0)->SetPropertyInt32(L"RemoteModuleID", 11);
  s.Condition(0, 1)->SetPropertyInt32(L"RemoteModuleID", 12);
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {1}));
  EXPECT_EQ(s.conditions->GetControlLink(), s.Link(1)) << "the second link's conditions";
  EXPECT_EQ(s.conditions->GetFlatCount(), 1u) << "only the drop row";
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  s.Condition(1, 0)->SetPropertyInt32(L"RemoteModuleID", 21);
  EXPECT_EQ(s.ConditionsOf(0)->Size(), 2u) << "the second link's Add leaves the first alone";
  EXPECT_EQ(s.ConditionsOf(1)->Size(), 1u);

  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {0}));
  // The module IDs were written straight to the conditions and not through the list, so it is
  // rebuilt before its cells are read.
  s.conditions->UpdateObjectsList();
  ASSERT_EQ(s.conditions->GetFlatCount(), 3u) << "two conditions and the drop row";
  EXPECT_EQ(s.ConditionCell(0, 3), L"11");
  EXPECT_EQ(s.ConditionCell(1, 3), L"12");
  // Column 0 shows the position counted from 1, so row 1 reads "2"; column 3 above holds the
  // module ID.
  EXPECT_EQ(s.ConditionCell(1, 0), L"2");
  EXPECT_TRUE(s.conditions->IsElementMarked(s.conditions->GetElementAt(nullptr, 2)));

  // The project's undo takes the last Add of the first link back and the list shows it.
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  ASSERT_EQ(s.ConditionsOf(0)->Size(), 3u);
  ASSERT_EQ(s.conditions->GetFlatCount(), 4u);
  // Only the third Add is undone: conditions go from 3 to 2 and rows from 4 to 3.
  // UpdateObjectsList is left out on purpose of the check, since the list has to notice the undo
  // by itself.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.ConditionsOf(0)->Size(), 2u);
  EXPECT_EQ(s.conditions->GetFlatCount(), 3u) << "the conditions list follows the undo";
  EXPECT_EQ(s.ConditionCell(1, 3), L"12");

  // No link selected: no conditions, no limit, nothing to add or paste, no trigger to pick.
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {}));
  EXPECT_EQ(s.conditions->GetControlLink(), nullptr);
  // With a link selected the maximum is 4; without one it drops to 0, in line with Add being
  // disabled.
  EXPECT_EQ(s.conditions->GetMaximum(), 0);
  EXPECT_FALSE(s.conditions->IsActionEnabled(1));
  EXPECT_FALSE(s.conditions->IsActionEnabled(4));
  EXPECT_FALSE(s.conditions->IsActionEnabled(kActionAssignTrigger));
  // Clearing the selection changes only what is shown. Both links keep their conditions in the
  // project.
  EXPECT_EQ(s.ConditionsOf(0)->Size(), 2u);
  EXPECT_EQ(s.ConditionsOf(1)->Size(), 1u);
}

TEST(ReviewControlLinkConditionList, AddPicksTheNewConditionsTriggerAndAtTheMaximumOnlyTellsTheUser) {
  RvLnkDevice s;
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {0}));
  ASSERT_EQ(s.conditions->GetMaximum(), 4);
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  // Created after the two Adds above, so the pick counts below start from zero.
  RvLnkWindow window(s.app);
  QrbTest::MessageBoxRecorder boxes;

  // The pick needs a selected condition.
  ASSERT_TRUE(RvLnkDevice::Select(*s.conditions, {}));
  EXPECT_FALSE(s.conditions->IsActionEnabled(kActionAssignTrigger));
  ASSERT_TRUE(RvLnkDevice::Select(*s.conditions, {0}));
  EXPECT_TRUE(s.conditions->IsActionEnabled(kActionAssignTrigger));

  // "Add" with the first condition selected: the window is asked for the new, third one.
  s.conditions->GetActionList()->Find(1)->Execute();
  ASSERT_EQ(s.ConditionsOf(0)->Size(), 3u);
  ASSERT_EQ(window.Picks(), 1u);
  EXPECT_EQ(window.LastPick()->dropProperty, L"Trigger");
  // The lParam carries an ILogicID pointer. The trigger is cast to that same interface before
  // comparing, because with several base classes the address of the object and of one of its
  // interfaces may differ.
  EXPECT_EQ(reinterpret_cast<Mpd_ns::ILogicID*>(window.LastPick()->lParam),
            static_cast<Mpd_ns::ILogicID*>(s.Trigger(0, 2)))
      << "the new condition's trigger, not the one selected before";
  // The selection moves from condition 0 to the new one at index 2, which is how the pick comes to
  // concern the new trigger.
  EXPECT_EQ(s.conditions->GetFirstSelected(), s.conditions->GetElementAt(nullptr, 2));

  // The pick of a selected condition, asked with another drop property, asks for "Trigger".
  ASSERT_TRUE(RvLnkDevice::Select(*s.conditions, {1}));
  TQRBEditCtrlDragObject* parameters = s.conditions->CreateActionParams(kActionAssignTrigger, nullptr, false, true);
  // A deliberately wrong property: the action must overwrite it, or the window would record
  // "RemoteAddress" as the target of the pick.
  parameters->SetParam(L"DropProperty", std::wstring(L"RemoteAddress"));
  EXPECT_TRUE(s.conditions->ExecuteAction(kActionAssignTrigger, parameters));
  parameters->Reset();
  ASSERT_EQ(window.Picks(), 2u);
  EXPECT_EQ(window.LastPick()->dropProperty, L"Trigger");
  EXPECT_EQ(reinterpret_cast<Mpd_ns::ILogicID*>(window.LastPick()->lParam),
            static_cast<Mpd_ns::ILogicID*>(s.Trigger(0, 1)));

  // The fourth through "Add", then "Add" at the maximum: the box, no condition, no step, no pick.
  s.conditions->GetActionList()->Find(1)->Execute();
  ASSERT_EQ(s.ConditionsOf(0)->Size(), 4u);
  ASSERT_EQ(window.Picks(), 3u);
  // Reaching the maximum of four is silent; only the attempt to go beyond it brings up the box.
  EXPECT_TRUE(boxes.codes.empty());
  // Taken after the fourth Add, so an edit step opened and closed by the refused fifth one would
  // show up as a difference.
  const std::size_t steps = s.Steps();
  s.conditions->GetActionList()->Find(1)->Execute();
  EXPECT_EQ(s.ConditionsOf(0)->Size(), 4u);
  EXPECT_EQ(s.Steps(), steps);
  EXPECT_EQ(window.Picks(), 3u) << "nothing added, nothing to pick";
  EXPECT_EQ(boxes.codes, (std::vector<std::uint32_t>{kMsgMaxControlLinkConditions}));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], L"Maximum of Control Link Conditions reached.");
}

TEST(ReviewControlLinkConditionDrops, LogicIDsOnTheDropRowAndOnCellsTable) {
  RvLnkDevice s;
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {0}));
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  // The dragged IDs are locals of the test because the drag objects are given only their
  // addresses. Both Signal calls may add undo steps, which is harmless here as the loop takes its
  // step count later.
  Mpd_ns::TLogicID first(s.Signal(0), 0);
  Mpd_ns::TLogicID second(s.Signal(1), 0);
  ASSERT_NE(first.GetValue(), 0u);
  ASSERT_NE(second.GetValue(), first.GetValue());
  // Read from a freshly added condition instead of being written as a constant, so the table does
  // not depend on how an unassigned trigger is encoded.
  const std::uint32_t unassigned = s.TriggerValue(0, 0);
  ASSERT_NE(unassigned, first.GetValue());

  // Each case on the conditions as the cases before left them.
  struct Case {
    const char* what;
    std::vector<Mpd_ns::TLogicID*> ids;
    std::int32_t row;  // -1: the drop row
    std::int32_t column;
    bool direct;
    bool accepted;
    std::uint32_t count;            // conditions after the drop
    std::int32_t changedCondition;  // whose trigger becomes the first dragged ID; -1 none
  };
  const Case cases[] = {
      {"drop row, remote address column: a new condition, no trigger", {&first}, -1, 2, false, true, 3, -1},
      {"first condition, position column", {&first}, 0, 0, false, false, 3, -1},
      {"second condition, trigger column, assign direct", {&first}, 1, 1, true, true, 3, 1},
      {"first condition, trigger column, two IDs at once", {&first, &second}, 0, 1, false, false, 3, -1},
      {"drop row, trigger column: a fourth condition holding it", {&second}, -1, 1, false, true, 4, 3},
      {"drop row at the maximum", {&first}, -1, 1, false, false, 4, -1},
  };
  for (const Case& c : cases) {
    const std::uint32_t before = s.ConditionsOf(0)->Size();
    // The triggers before the drop, kept so that every condition the case does not name can be
    // shown to be unchanged.
    std::vector<std::uint32_t> triggers;
    for (std::uint32_t i = 0; i < before; ++i) triggers.push_back(s.TriggerValue(0, i));
    const std::size_t steps = s.Steps();
    // The drop row's index equals the number of conditions. With three conditions, a row of -1
    // becomes 3.
    const std::int32_t row = c.row < 0 ? static_cast<std::int32_t>(before) : c.row;
    ASSERT_TRUE(s.conditions->IsElementMarked(s.conditions->GetElementAt(nullptr, before)))
        << c.what << ": the drop row stays below the conditions";
    for (std::int32_t column : {0, 2, 3, 4}) EXPECT_EQ(s.ConditionCell(before, column), L"") << c.what << " " << column;
    EXPECT_EQ(s.ConditionCell(before, 1), L"Drop here to Add new Control Link Condition ...") << c.what;
    auto drag = s.Drag(c.ids, row, c.column);
    if (c.direct) drag->SetParam(L"AssignDirect", true);
    const bool dropped = s.Drop(drag.get());
    // This case leaves the loop early: its accepted flag and its step count are not compared, only
    // the number of conditions and their triggers.
    if (c.ids.size() > 1) {
      // Two IDs cannot be one trigger: whether offered or not, nothing may change.
      EXPECT_EQ(s.ConditionsOf(0)->Size(), before) << c.what;
      for (std::uint32_t i = 0; i < before; ++i) EXPECT_EQ(s.TriggerValue(0, i), triggers[i]) << c.what << " " << i;
      continue;
    }
    EXPECT_EQ(dropped, c.accepted) << c.what;
    EXPECT_EQ(s.ConditionsOf(0)->Size(), c.count) << c.what;
    EXPECT_EQ(s.Steps(), steps + (c.accepted ? 1 : 0)) << c.what << ": one step for an accepted drop";
    // Three outcomes per condition: the named one holds the dragged ID, an older one keeps its
    // trigger, a new one is unassigned. In the first case index 2 is new and not named, so it must
    // be unassigned; in the fifth, index 3 is named and must hold the second ID.
    for (std::uint32_t i = 0; i < s.ConditionsOf(0)->Size(); ++i) {
      const std::uint32_t expected = static_cast<std::int32_t>(i) == c.changedCondition
                                         ? c.ids[0]->GetValue()
                                         : (i < before ? triggers[i] : unassigned);
      EXPECT_EQ(s.TriggerValue(0, i), expected) << c.what << ", condition " << i;
    }
  }
  // Condition 2 came from the drop on the remote address column. Its address must equal that of
  // condition 0, which was never given one.
  EXPECT_EQ(s.Condition(0, 2)->GetPropertyText(L"RemoteAddress", nullptr, L""),
            s.Condition(0, 0)->GetPropertyText(L"RemoteAddress", nullptr, L""))
      << "a logic ID is no remote address";
  EXPECT_FALSE(s.ConditionCell(3, 1).empty());
  EXPECT_NE(s.ConditionCell(3, 1), s.ConditionCell(2, 1)) << "an assigned trigger reads other than an unassigned one";

  // The drop row's condition goes with one undo.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.ConditionsOf(0)->Size(), 3u);
  EXPECT_EQ(s.TriggerValue(0, 1), first.GetValue());
}

TEST(ReviewControlLinkClipboard, EachListPastesOnlyItsOwnClassAndCopiesKeepTheirConditions) {
  RvLnkDevice s;
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {0}));
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  s.Condition(0, 0)->SetPropertyText(L"RemoteAddress", L"10.0.7.1");
  s.Condition(0, 1)->SetPropertyText(L"RemoteAddress", L"10.0.7.2");
  Mpd_ns::TLogicID signal(s.Signal(0), 0);
  {
    // Gives condition 0 a trigger through a real drop, so the copies below have both an address
    // and a trigger to carry over. The drag object ends with this block.
    auto drag = s.Drag({&signal}, 0, 1);
    ASSERT_TRUE(s.Drop(drag.get()));
  }
  ASSERT_EQ(s.TriggerValue(0, 0), signal.GetValue());
  s.conditions->UpdateObjectsList();

  // A copied condition: the conditions of another link take it, the link list does not.
  ASSERT_TRUE(RvLnkDevice::Select(*s.conditions, {0}));
  ASSERT_TRUE(s.conditions->ExecuteAction(3, nullptr));
  EXPECT_FALSE(s.links->CanPasteAt(nullptr)) << "a condition is no control link";
  EXPECT_FALSE(s.links->IsActionEnabled(4));
  // The clipboard outlives the change of selection: the conditions list now shows the second link
  // and still offers the paste.
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {1}));
  ASSERT_EQ(s.conditions->GetControlLink(), s.Link(1));
  EXPECT_TRUE(s.conditions->IsActionEnabled(4));
  ASSERT_TRUE(s.conditions->ExecuteAction(4, nullptr));
  ASSERT_EQ(s.ConditionsOf(1)->Size(), 1u);
  EXPECT_EQ(s.Condition(1, 0)->GetPropertyText(L"RemoteAddress", nullptr, L""), L"10.0.7.1");
  EXPECT_EQ(s.TriggerValue(1, 0), signal.GetValue());
  EXPECT_EQ(s.ConditionsOf(0)->Size(), 2u) << "a copy leaves the source";

  // A copied link: the link list takes it with its conditions, the conditions do not.
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {0}));
  ASSERT_TRUE(s.links->ExecuteAction(3, nullptr));
  EXPECT_FALSE(s.conditions->CanPasteAt(nullptr)) << "a control link is no condition";
  EXPECT_FALSE(s.conditions->IsActionEnabled(4));
  EXPECT_TRUE(s.links->IsActionEnabled(4));
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(s.links->ExecuteAction(4, nullptr));
  ASSERT_EQ(s.Links()->Size(), 3u);
  EXPECT_EQ(s.Steps(), steps + 1);
  // The pasted link comes last, at index 2. Its two conditions also tell it from the second link,
  // which has just one.
  ASSERT_EQ(s.ConditionsOf(2)->Size(), 2u) << "the pasted link keeps its conditions";
  EXPECT_EQ(s.Condition(2, 1)->GetPropertyText(L"RemoteAddress", nullptr, L""), L"10.0.7.2");
  EXPECT_EQ(s.TriggerValue(2, 0), signal.GetValue());
  // Different vectors prove a deep copy. With a shared one, editing the pasted link would change
  // the source too.
  EXPECT_NE(s.ConditionsOf(2), s.ConditionsOf(0)) << "its own conditions";
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Links()->Size(), 2u);
  s.links->UpdateObjectsList();
  // Two rows for two links: unlike the conditions list, the link list has no drop row.
  EXPECT_EQ(s.links->GetFlatCount(), 2u);
}

TEST(ReviewControlLinkClipboard, ACutConditionMovesToAnotherLink) {
  RvLnkDevice s;
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {0}));
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  s.Condition(0, 0)->SetPropertyText(L"RemoteAddress", L"10.0.9.1");
  s.Condition(0, 1)->SetPropertyText(L"RemoteAddress", L"10.0.9.2");
  s.conditions->UpdateObjectsList();

  ASSERT_TRUE(RvLnkDevice::Select(*s.conditions, {0}));
  // The source is checked only after the paste, so the test leaves open whether the condition goes
  // away at the cut or when it is pasted.
  ASSERT_TRUE(s.conditions->ExecuteAction(5, nullptr));
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {1}));
  ASSERT_EQ(s.conditions->GetControlLink(), s.Link(1));
  ASSERT_TRUE(s.conditions->IsActionEnabled(4));
  ASSERT_TRUE(s.conditions->ExecuteAction(4, nullptr));
  ASSERT_EQ(s.ConditionsOf(1)->Size(), 1u);
  EXPECT_EQ(s.Condition(1, 0)->GetPropertyText(L"RemoteAddress", nullptr, L""), L"10.0.9.1");
  ASSERT_EQ(s.ConditionsOf(0)->Size(), 1u) << "the cut one leaves the first link";
  // The second condition has moved up to index 0, so it was the selected one that left and not its
  // neighbour.
  EXPECT_EQ(s.Condition(0, 0)->GetPropertyText(L"RemoteAddress", nullptr, L""), L"10.0.9.2");
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {0}));
  s.conditions->UpdateObjectsList();
  EXPECT_EQ(s.conditions->GetFlatCount(), 2u) << "one condition and the drop row";
}

TEST(ReviewControlLinkConditionList, DeletingTheShownLinkLeavesNoConditionsOfItAndUndoBringsThemBack) {
  RvLnkDevice s;
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  ASSERT_TRUE(s.links->ExecuteAction(1, nullptr));
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {0}));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.conditions->ExecuteAction(1, nullptr));
  s.Condition(0, 2)->SetPropertyInt32(L"RemoteModuleID", 33);
  // Remembered before the delete, since the survivor moves from index 1 to 0 and can then be
  // recognised only by its address.
  Mpd_ns::IControlLink* survivor = s.Link(1);

  ASSERT_TRUE(s.links->ExecuteAction(7, nullptr));
  ASSERT_EQ(s.Links()->Size(), 1u);
  EXPECT_NE(dynamic_cast<Bo_ns::IBlockObject*>(s.Link(0)), nullptr);
  // Two outcomes are allowed after the delete: no link shown, or the survivor selected in its
  // place. Each has its own check below; anything else would mean the list still holds the deleted
  // link.
  Mpd_ns::IControlLink* shown = s.conditions->GetControlLink();
  EXPECT_TRUE(shown == nullptr || shown == survivor) << "the conditions of a deleted link are not shown";
  if (shown == survivor) {
    EXPECT_EQ(s.conditions->GetFlatCount(), 1u) << "the survivor has none";
  }
  if (shown == nullptr) {
    EXPECT_FALSE(s.conditions->IsActionEnabled(1));
  }

  s.app.Undo()->Undo();
  ASSERT_EQ(s.Links()->Size(), 2u);
  s.links->UpdateObjectsList();
  // The undo puts the link back at index 0. It is selected anew and compared with a fresh lookup,
  // so the test does not require the restored link to be the same object.
  ASSERT_TRUE(RvLnkDevice::Select(*s.links, {0}));
  ASSERT_EQ(s.conditions->GetControlLink(), s.Link(0));
  EXPECT_EQ(s.ConditionsOf(0)->Size(), 3u);
  EXPECT_EQ(s.conditions->GetFlatCount(), 4u);
  // Row 2 is the third condition, whose module ID was set before the delete, so the undo restores
  // the contents and not just the count.
  EXPECT_EQ(s.ConditionCell(2, 3), L"33");
}

namespace {

// Two sample network devices with a MADI unit each and the project's device-link list, which
// finds its context itself.
struct RvLnkProject {
  RvLnkProject() {
    Qrb_ctrls::RegisterControlTypes();
    RegisterModelParamTypes();
    app.Undo()->BeginEdit();
    a = QrbTest::AddSampleNetDevice(*app.Manager(), L"North");
    b = QrbTest::AddSampleNetDevice(*app.Manager(), L"South");
    // The cast gives null when the unit was not inserted or is of another class; the column test
    // asserts both units before using them.
    madiA = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(a, QrbTest::kSampleMADI64, 30, L"MADI N"));
    madiB = dynamic_cast<Mpd_ns::TIOUnit*>(QrbTest::InsertSampleUnit(b, QrbTest::kSampleMADI64, 30, L"MADI S"));
    app.Undo()->EndEdit(L"Add devices");
    // Borrowed from the project. Tests fetch it again after an undo or a removal, since this
    // pointer is not updated by itself.
    links = Mpd_ns::TDeviceLinks::OfProject(app.Project());
    controller = std::make_unique<TEditControllerDeviceLinks>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetUndoManager(app.Undo());
    // No context is handed over: this call has to make the list find the open project's links.
    controller->UpdateContext(nullptr);
  }
  Mpd_ns::TDeviceLink* At(std::uint32_t index) {
    return index < links->Size() ? dynamic_cast<Mpd_ns::TDeviceLink*>(links->GetByIndex(index)) : nullptr;
  }
  // Adds a link between the same channel of both units through the list's own action. Channels are
  // offsets from the port's audio ID, so Add(3) joins the fourth channel of each. It reads the
  // ports through links, which must be current when this is called.
  bool Add(std::uint32_t channel) {
    Mpd_ns::TDeviceLink link(nullptr);
    link.SetSource(links->GetPort(madiA, false).audioID + channel);
    link.SetTarget(links->GetPort(madiB, true).audioID + channel);
    link.SetLinkType(Mpd_ns::DEVICELINK_MADI);
    TQRBEditCtrlDragObject* parameters = controller->CreateActionParams(1, nullptr, false, true);
    TDeviceLinkParam reference(&link);
    parameters->SetParam(L"DeviceLink", static_cast<Bo_ns::IQRBClass*>(&reference));
    const bool done = controller->ExecuteAction(1, parameters);
    // The parameters point to the reference and the link on this stack frame, so they are reset
    // before the function returns and both are destroyed.
    parameters->Reset();
    return done;
  }
  std::wstring Cell(std::uint32_t row, std::int32_t column) {
    return controller->GetElementText(controller->GetElementAt(nullptr, row), column);
  }
  std::wstring Name(Mpd_ns::IBaseDevice* device) { return device->AsMPO()->AsEO()->GetName(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* a = nullptr;
  Mpd_ns::IBaseDevice* b = nullptr;
  Mpd_ns::TIOUnit* madiA = nullptr;
  Mpd_ns::TIOUnit* madiB = nullptr;
  Mpd_ns::TDeviceLinks* links = nullptr;
  std::unique_ptr<TEditControllerDeviceLinks> controller;
};

}  // namespace

TEST(ReviewDeviceLinkList, TheOpenProjectsLinksAreTheDefaultAndTheColumnsTable) {
  RvLnkProject s;
  ASSERT_NE(s.links, nullptr);
  ASSERT_NE(s.madiA, nullptr);
  ASSERT_NE(s.madiB, nullptr);
  EXPECT_EQ(s.controller->GetDeviceLinks(), static_cast<Mpd_ns::IDeviceLinks*>(s.links))
      << "no context given: the open project's device links";
  EXPECT_EQ(s.controller->GetProject(), s.app.Project());
  ASSERT_TRUE(s.Add(3));
  // A link whose target is unassigned, as a file may hold it.
  s.app.Undo()->BeginEdit();
  auto* half = dynamic_cast<Mpd_ns::TDeviceLink*>(s.links->InsertNew(-1));
  ASSERT_NE(half, nullptr);
  half->SetSource(s.links->GetPort(s.madiA, false).audioID + 4);
  // And one whose source names a device number the project does not have.
  auto* stray = dynamic_cast<Mpd_ns::TDeviceLink*>(s.links->InsertNew(-1));
  ASSERT_NE(stray, nullptr);
  // Clears the eight device bits of a valid source and writes 200 there. The remaining bits keep
  // naming the unit's port, so only the device is wrong.
  const std::uint32_t deviceMask = 0xFFu << Mpd_ns::AUDIOID_DEVICE_SHIFT;
  stray->SetSource((s.links->GetPort(s.madiA, false).audioID & ~deviceMask) |
                   (200u << Mpd_ns::AUDIOID_DEVICE_SHIFT));
  stray->SetTarget(s.links->GetPort(s.madiB, true).audioID + 6);
  s.app.Undo()->EndEdit(L"Insert links");
  s.controller->UpdateObjectsList();
  ASSERT_EQ(s.controller->GetFlatCount(), 3u);

  // Expected channel names are computed from the stored IDs, not written out, so the table does
  // not depend on the sample database's naming.
  Mpd_ns::TAudioID source(s.app.Project(), s.At(0)->GetSource());
  Mpd_ns::TAudioID target(s.app.Project(), s.At(0)->GetTarget());
  Mpd_ns::TAudioID halfSource(s.app.Project(), half->GetSource());
  Mpd_ns::TAudioID straySource(s.app.Project(), stray->GetSource());
  ASSERT_EQ(straySource.GetDeviceID(), 200u);
  struct Cell {
    std::uint32_t row;
    std::int32_t column;
    std::wstring text;
  };
  // Row 0 is the complete link, row 1 the one without a target and row 2 the one with the unknown
  // device. A missing target reads "(none)", an unknown device gives an empty name, and the tested
  // columns past 6 give the placeholder text.
  const Cell cells[] = {
      {0, 0, L"1"},
      {0, 1, s.Name(s.a)},
      {0, 2, L""},
      {0, 3, source.GetChannelName()},
      {0, 4, s.Name(s.b)},
      {0, 5, L""},
      {0, 6, target.GetChannelName()},
      {0, 7, L"<NO DeviceLink Data>"},
      {0, 12, L"<NO DeviceLink Data>"},
      {1, 0, L"2"},
      {1, 1, s.Name(s.a)},
      {1, 3, halfSource.GetChannelName()},
      {1, 6, L"(none)"},
      {1, 8, L"<NO DeviceLink Data>"},
      {2, 0, L"3"},
      {2, 1, L""},
      {2, 3, straySource.GetChannelName()},
      {2, 4, s.Name(s.b)},
  };
  for (const Cell& c : cells) EXPECT_EQ(s.Cell(c.row, c.column), c.text) << c.row << "," << c.column;
  // The table compares the list with the same name lookup, so both could agree on a placeholder.
  // These checks make sure that real names were found.
  for (std::int32_t column : {3, 6}) {
    EXPECT_NE(s.Cell(0, column), L"(none)") << column;
    EXPECT_NE(s.Cell(0, column), L"(unknown)") << column;
    EXPECT_FALSE(s.Cell(0, column).empty()) << column;
  }
  EXPECT_NE(s.Cell(0, 3), s.Cell(1, 3)) << "channels 3 and 4 of the unit";

  // A new project: the list, let go of the old links first as its page is when the project
  // closes, takes the new project's (empty) links and the new project.
  s.controller->SetContext(nullptr, true, nullptr);
  EXPECT_EQ(s.controller->GetDeviceLinks(), nullptr);
  EXPECT_EQ(s.controller->GetProject(), nullptr);
  EXPECT_EQ(s.controller->GetFlatCount(), 0u);
  EXPECT_EQ(s.controller->GetElementText(nullptr, 1), L"<NO DeviceLink Data>");
  ASSERT_TRUE(s.app.Manager()->NewProject(0));
  s.controller->UpdateContext(nullptr);
  // The links and devices held by the fixture belong to the project before, so the new project's
  // links are fetched here and the old pointers are not used again.
  Mpd_ns::TDeviceLinks* fresh = Mpd_ns::TDeviceLinks::OfProject(s.app.Project());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(s.controller->GetDeviceLinks(), static_cast<Mpd_ns::IDeviceLinks*>(fresh));
  EXPECT_EQ(s.controller->GetProject(), s.app.Project());
  EXPECT_EQ(s.controller->GetFlatCount(), 0u);
}

TEST(ReviewDeviceLinkList, AddAndRemoveAreOneUndoStepEachAndAddWantsALink) {
  RvLnkProject s;
  for (std::uint32_t channel : {0u, 1u, 2u}) ASSERT_TRUE(s.Add(channel)) << channel;
  ASSERT_EQ(s.links->Size(), 3u);
  ASSERT_EQ(s.controller->GetFlatCount(), 3u);
  EXPECT_EQ(s.controller->GetFirstSelected(), s.controller->GetElementAt(nullptr, 2)) << "the new link";
  // Plain values and not link pointers, because they are compared after links have been removed
  // and brought back.
  const std::uint32_t sources[] = {s.At(0)->GetSource(), s.At(1)->GetSource(), s.At(2)->GetSource()};
  EXPECT_EQ(sources[1], sources[0] + 1);

  // Add's undo takes the last link away again.
  s.app.Undo()->Undo();
  Mpd_ns::TDeviceLinks* now = Mpd_ns::TDeviceLinks::OfProject(s.app.Project());
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->Size(), 2u);
  // Add reads the ports through this member, so it is refreshed before the third link is added
  // again.
  s.links = now;
  ASSERT_TRUE(s.Add(2));
  s.links = Mpd_ns::TDeviceLinks::OfProject(s.app.Project());
  ASSERT_EQ(s.links->Size(), 3u);

  // Add with a "DeviceLink" that is no link, or with no parameters: nothing added.
  TQRBEditCtrlDragObject* parameters = s.controller->CreateActionParams(1, nullptr, false, true);
  // Text where a link object is expected: the action must look at the parameter's type and refuse
  // it.
  parameters->SetParam(L"DeviceLink", std::wstring(L"North to South"));
  EXPECT_FALSE(s.controller->ExecuteAction(1, parameters));
  parameters->Reset();
  EXPECT_FALSE(s.controller->ExecuteAction(1, nullptr));
  EXPECT_EQ(s.links->Size(), 3u);

  // Nothing selected: nothing to remove. The first and the last: one action, one step.
  ASSERT_TRUE(RvLnkDevice::Select(*s.controller, {}));
  EXPECT_FALSE(s.controller->IsActionEnabled(7));
  // Two rows that are not neighbours. Removing by position from the front would shift the second
  // index, so the check that the middle link remains also covers that mistake.
  ASSERT_TRUE(RvLnkDevice::Select(*s.controller, {0, 2}));
  EXPECT_TRUE(s.controller->IsActionEnabled(7));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(s.controller->ExecuteAction(7, nullptr));
  s.links = Mpd_ns::TDeviceLinks::OfProject(s.app.Project());
  ASSERT_EQ(s.links->Size(), 1u);
  EXPECT_EQ(s.At(0)->GetSource(), sources[1]) << "the middle one stays";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(s.controller->GetFlatCount(), 1u);
  s.app.Undo()->Undo();
  s.links = Mpd_ns::TDeviceLinks::OfProject(s.app.Project());
  ASSERT_EQ(s.links->Size(), 3u);
  // The removed links must return to positions 0 and 2 around the middle one; appending them at
  // the end would change this order.
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(s.At(i)->GetSource(), sources[i]) << "in their places, " << i;
  // Has the list look up the project's links again after the undo, so that rows and names are read
  // from the restored links.
  s.controller->UpdateContext(nullptr);
  EXPECT_EQ(s.controller->GetFlatCount(), 3u);
  EXPECT_EQ(s.Cell(2, 1), s.Name(s.a));
  EXPECT_EQ(s.Cell(2, 4), s.Name(s.b));
}
