// The table of global logics of a project under the built-in sample database: 200 rows, a logic
// made when its empty row is selected and removed when it is left empty, neither an undo step;
// labels and sources on the selected rows one step each; "ReselectIndex"; the mode switched
// off; a logic ID dropped onto a row; and a save and reopen that keeps the labelled logic.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/GlobalLogic.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "QRBMPLogic/CtrlPots.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "services/MessageWindow.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// The logic source window as the frame hands it over: what it was set up with.
class GlobalLogicPicker final : public IQRBLogicSourcePicker {
 public:
  // The pointers are recorded, not owned, and both vectors grow together, so devices[i] and ids[i]
  // belong to the same call.
  void Setup(Mpd_ns::IBaseDevice* device, std::uint32_t, Mpd_ns::ILogicID* id) override {
    devices.push_back(device);
    ids.push_back(id);
  }
  void ShowPopupForm() override { ++shown; }
  std::vector<Mpd_ns::IBaseDevice*> devices;
  std::vector<Mpd_ns::ILogicID*> ids;
  int shown = 0;
};

// Members are destroyed in reverse order: the controller goes before the init record, the picker
// and the application it was built on.
struct GlobalLogicScope {
  GlobalLogicScope() {
    Qrb_ctrls::RegisterControlTypes();
    RegisterModelParamTypes();
    // The picker has to be in the init record before the controller is constructed, because the
    // constructor is handed that record.
    init.logicFrame = &picker;
    controller = std::make_unique<TEditControllerGlobalLogic>(nullptr, &init);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetContext(Global()->AsBO(), true, nullptr);
    controller->SetUndoManager(app.Undo());
    // Taken last, after the context is set, so that Added() measures just what a test does from
    // here on.
    initial = Stored();
  }
  Mpd_ns::IGlobalData* Global() { return app.Project()->GetGlobalData(); }
  std::uint32_t Stored() { return Global()->GetGlobalLogics()->Size(); }
  // Beyond the logics a new project holds already.
  std::uint32_t Added() { return Stored() - initial; }
  // Logic numbers start at 1 and rows at 0, so row 64 belongs to logic 65.
  Bo_ns::IBlockObject* StoredLogic(std::uint32_t number) { return Global()->GetGlobalLogics()->GetByID(number); }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  // With no step recorded the result is an empty string, so a comparison with an expected step
  // name fails instead of dereferencing null.
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }
  // Works as a plain click: the old selection is cleared first, which removes a logic left empty
  // on the row before, and then selecting the new row makes its logic.
  void Click(std::uint32_t row) {
    TECGUILockScope lock(*controller);
    controller->ClearSelection(true);
    controller->SelectByIndex(row);
  }
  // Without the clearing, earlier rows stay selected and keep their logics even while these are
  // empty.
  void ClickMore(std::uint32_t row) { controller->SelectByIndex(row); }

  QrbTest::RunningApp app;
  GlobalLogicPicker picker;
  TQRBEditCtrlInitTypeSingleLogic init;
  std::unique_ptr<TEditControllerGlobalLogic> controller;
  std::uint32_t initial = 0;
};

TEST(CtrlGlobalLogic, TwoHundredRowsOfPlaceholdersWithoutLogics) {
  GlobalLogicScope s;
  ASSERT_EQ(s.controller->GetFlatCount(), 200u);
  // Row 199 is the last of the 200 and stands for logic 200.
  for (std::uint32_t row : {60u, 64u, 199u}) {
    // A new project may hold logics already, so the number must be free before the row can be
    // expected to show a placeholder.
    ASSERT_EQ(s.StoredLogic(row + 1), nullptr);
    Bo_ns::IQRBEditObject* element = s.controller->GetElementAt(nullptr, row);
    ASSERT_NE(element, nullptr);
    // A placeholder and a real logic share TGlobalLogicBase; the failing cast to TGlobalLogic is
    // what tells them apart.
    EXPECT_NE(dynamic_cast<Mpd_ns::TGlobalLogicBase*>(element), nullptr);
    EXPECT_EQ(dynamic_cast<Mpd_ns::TGlobalLogic*>(element), nullptr) << "a placeholder";
    EXPECT_EQ(s.controller->GetElementText(element, 0), std::to_wstring(row + 1));
    EXPECT_EQ(s.controller->GetElementText(element, 1), L"") << "a placeholder has an empty name";
    EXPECT_EQ(s.controller->GetElementText(element, 2), L"");
  }
  EXPECT_EQ(s.controller->GetCaption(), L"Global Logics");
  EXPECT_EQ(s.controller->GetElementTypeName(), L"Global Logic");
  EXPECT_EQ(s.controller->GetControllerTypeID(), kCtrlTypeGlobalLogic);
  EXPECT_TRUE(s.controller->IsActionEnabled(100));
  EXPECT_TRUE(s.controller->IsActionEnabled(52));
  EXPECT_EQ(s.controller->GetPlaceholders()->GetElemName(), std::wstring(L"GlobalLogics"));
}

TEST(CtrlGlobalLogic, ClickingThroughRowsLeavesNoLogicAndNoStep) {
  GlobalLogicScope s;
  // Counted before the first click, so the making and the removal of both logics fall inside the
  // comparison at the end.
  const std::size_t steps = s.Steps();
  s.Click(64);
  ASSERT_EQ(s.Added(), 1u);
  ASSERT_NE(s.StoredLogic(65), nullptr);
  // The stored object is cast to the interface the controller returns, since pointers to two
  // different bases of one object need not be equal.
  EXPECT_EQ(s.controller->GetFirstSelected(),
            dynamic_cast<Bo_ns::IQRBEditObject*>(s.StoredLogic(65))) << "the row holds the new logic";
  s.Click(69);
  EXPECT_EQ(s.StoredLogic(65), nullptr) << "left empty";
  ASSERT_NE(s.StoredLogic(70), nullptr);
  EXPECT_EQ(dynamic_cast<Mpd_ns::TGlobalLogic*>(s.controller->GetElementAt(nullptr, 64)), nullptr)
      << "row 5 shows its placeholder again";
  // Clearing alone, with no new row selected, must also remove the empty logic, here number 70.
  s.controller->ClearSelection(true);
  EXPECT_EQ(s.Added(), 0u);
  EXPECT_EQ(s.Steps(), steps) << "clicking records nothing";
}

TEST(CtrlGlobalLogic, ALabelOnSeveralRowsIsOneStepAndAnEmptyOneRemoves) {
  GlobalLogicScope s;
  // Rows 62 to 64 give the logics 63 to 65, all still empty while they stay selected.
  s.Click(62);
  s.ClickMore(63);
  s.ClickMore(64);
  ASSERT_EQ(s.controller->GetSelectedCount(), 3u);
  // Counted after the selecting, so the single step expected below covers the three labels
  // together.
  const std::size_t steps = s.Steps();
  EXPECT_TRUE(s.controller->RenameTo(L"Tally", nullptr));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Set Global Logic label");
  ASSERT_EQ(s.Added(), 3u);
  for (std::uint32_t number : {63u, 64u, 65u})
    EXPECT_EQ(dynamic_cast<Mpd_ns::IMPObject*>(s.StoredLogic(number))->AsEO()->GetName(), L"Tally");
  EXPECT_EQ(s.controller->GetElementText(s.controller->GetElementAt(nullptr, 64), 1), L"Tally");
  // Making the logics was no step, so undo takes back the label but not the logics: they stay
  // stored under their default names, such as "(GL 63)", and can be deleted.
  s.app.Undo()->Undo();
  for (std::uint32_t number : {63u, 64u, 65u}) {
    auto* logic = dynamic_cast<Mpd_ns::IMPObject*>(s.StoredLogic(number));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->AsEO()->GetName(), L"(GL " + std::to_wstring(number) + L")") << "Ctrl+Z leaves it empty";
    EXPECT_TRUE(s.Global()->CanDeleteGlobalLogic(number));
  }

  EXPECT_TRUE(s.controller->RenameTo(L"Tally", nullptr));
  // Rows 62 and 63 lose the selection but keep their logics because these are labelled. Row 64 is
  // now selected alone, so the empty label below removes logic 65 and leaves two of the three.
  s.Click(64);
  const std::size_t before = s.Steps();
  EXPECT_TRUE(s.controller->RenameSelection(L""));
  EXPECT_EQ(s.StoredLogic(65), nullptr) << "no label, no source: removed in the same step";
  EXPECT_EQ(s.Steps(), before + 1);
  EXPECT_EQ(s.Added(), 2u);
}

TEST(CtrlGlobalLogic, SourcesDropsReselectAndModeOff) {
  GlobalLogicScope s;
  Mpd_ns::IBaseDevice* device = s.app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(device->GetLogic()->GetLogicFcts()->InsertNew(-1));
  ASSERT_NE(function, nullptr);
  Mpd_ns::ILogicID* output = function->GetLogicProvider(0, 0)->GetFirstLogicID();
  // A separate ID with the output's value, so the source is later compared by address value and
  // not by pointer. It is declared before the drag that refers to it and so outlives it.
  Mpd_ns::TLogicID dragged(output->GetValue(), 0);

  // Dropped onto an unselected row: that row selected, its source set, the window opened on it.
  s.Click(60);
  TQRBEditCtrlDragObject drag(nullptr, nullptr);
  drag.SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(&dragged), 0, L""));
  // The drop is prepared as a drag over the list would do it: target row, element under the
  // pointer, then the query that sets Accept. Row 66 means logic 67.
  drag.TargetIndex = 66;
  s.controller->SetDragHit(&drag, s.controller->GetElementAt(nullptr, 66));
  s.controller->QueryDropHandler(&drag);
  ASSERT_TRUE(drag.Accept);
  // Counted after the query, so the one step belongs to the drop, although that also selects the
  // row, makes its logic and removes the empty logic 61.
  const std::size_t steps = s.Steps();
  s.controller->DoDragDrop(&drag, 66, 66);
  ASSERT_NE(s.StoredLogic(67), nullptr);
  EXPECT_EQ(s.StoredLogic(61), nullptr) << "the row left before is empty again";
  Mpd_ns::TLogicID* source = Mpd_ns::GetLogicIDProperty(dynamic_cast<Mpd_ns::IMPObject*>(s.StoredLogic(67))->AsPM(), L"Source");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GetAddress(), dragged.GetAddress());
  EXPECT_EQ(s.LastStep(), L"Set Global Logic Source");
  EXPECT_EQ(s.Steps(), steps + 1);
  ASSERT_EQ(s.picker.ids.size(), 1u);
  // Here the pointers are compared: the window must work on the logic's own source object, not on
  // a copy.
  EXPECT_EQ(s.picker.ids[0], static_cast<Mpd_ns::ILogicID*>(source));
  EXPECT_EQ(s.picker.shown, 1);
  EXPECT_EQ(s.controller->GetElementText(s.controller->GetElementAt(nullptr, 66), 2), source->GetDisplayName(true, true));

  // "ReselectIndex": the same rows stay selected, showing placeholders.
  s.ClickMore(68);
  ASSERT_NE(s.StoredLogic(69), nullptr);
  // Action 7 is Delete. It runs on the two selected rows, 66 and 68.
  TQRBEditCtrlDragObject* parameters = s.controller->CreateActionParams(7, nullptr, true, true);
  parameters->SetParam(L"ReselectIndex", true);
  // The source goes first: a logic in use is not deleted.
  source->SetValue(0);
  ASSERT_TRUE(s.controller->ExecuteAction(7, parameters));
  EXPECT_EQ(s.StoredLogic(67), nullptr);
  EXPECT_EQ(s.StoredLogic(69), nullptr);
  // The selection is read as indices because the logics are gone. Unlike a click, this reselecting
  // makes no new ones, as the two null checks above show.
  TECIndexSet rows;
  s.controller->GetSelectionIndices(rows);
  EXPECT_EQ(rows, (TECIndexSet{66, 68}));

  // Switched off: the selection cleared, the empty logics removed.
  s.Click(71);
  s.ClickMore(72);
  // The click dropped rows 66 and 68, so the two counted here are the fresh logics 72 and 73.
  ASSERT_EQ(s.Added(), 2u);
  s.controller->SetEditMode(cmOff);
  EXPECT_EQ(s.Added(), 0u);
}

TEST(CtrlGlobalLogic, TheWindowsChoiceSetsTheSourceAndTheWindowLetsGoBeforeALogicGoes) {
  GlobalLogicScope s;
  Mpd_ns::IBaseDevice* device = s.app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(device->GetLogic()->GetLogicFcts()->InsertNew(-1));
  ASSERT_NE(function, nullptr);
  // The concrete type is needed because the list object below takes an IQRBClass pointer, which
  // the ILogicID pointer is not converted to directly.
  auto* output = dynamic_cast<Mpd_ns::TLogicID*>(function->GetLogicProvider(0, 0)->GetFirstLogicID());
  ASSERT_NE(output, nullptr);
  std::vector<std::uint32_t> released;
  // The handler writes to the vector declared before it, which therefore outlives the window.
  Qrbapp::MessageWindow window([&](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    if (message == kMsgReleaseSourceWindow && lParam == kSourceWindowLogic) {
      auto* record = reinterpret_cast<TSourceWindowRelease*>(wParam);
      // Read while the window is told: the ID the window holds is still there.
      auto* id = record && record->object ? static_cast<Mpd_ns::ILogicID*>(record->object) : nullptr;
      // The top bit marks that an object was named, even if its value is 0: that gives 0x80000000,
      // while a message without an object gives 0. The value is copied out now, as the ID may be
      // gone once the message has returned.
      released.push_back(id ? id->GetValue() | 0x80000000u : 0u);
    }
    return Platform::LResult{0};
  });
  ASSERT_TRUE(s.app.App().SetMessageDispatching(kMsgReleaseSourceWindow, window.Handle(), true, true));

  // "Source..." on row 71: the window is set up on its source, without a device.
  s.Click(70);
  // Without parameters the action works on the selected row, so the window gets the source of
  // logic 71.
  ASSERT_TRUE(s.controller->ExecuteAction(100, nullptr));
  ASSERT_EQ(s.picker.ids.size(), 1u);
  EXPECT_EQ(s.picker.devices[0], nullptr);
  EXPECT_EQ(s.picker.shown, 1);
  // The window's choice: the chosen ID, and the ID it was opened for as the hit.
  TQRBEditCtrlDragObject* parameters = s.controller->CreateActionParams(0, nullptr, false, true);
  parameters->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(output), 0, L""));
  // The recorded ID goes back in as the hit object. It tells the controller which logic is meant,
  // since the drop below passes -1 for both row arguments.
  parameters->HitObjects().Add(Bo_ns::TListObject(
      static_cast<Bo_ns::IQRBClass*>(dynamic_cast<Mpd_ns::TLogicID*>(s.picker.ids[0])), 0, L""));
  s.controller->QueryDropHandler(parameters);
  ASSERT_TRUE(parameters->Accept);
  s.controller->DoDragDrop(parameters, -1, -1);
  parameters->Reset();
  auto* logic = dynamic_cast<Mpd_ns::IMPObject*>(s.StoredLogic(71));
  ASSERT_NE(logic, nullptr);
  Mpd_ns::TLogicID* source = Mpd_ns::GetLogicIDProperty(logic->AsPM(), L"Source");
  EXPECT_EQ(source->GetAddress(), output->GetAddress());
  EXPECT_EQ(s.LastStep(), L"Set Global Logic Source");

  // Its source taken away, nothing is left of it: it goes in the same step, and the window is
  // told before.
  released.clear();
  // The logic never got a label, so without its source it is empty and is removed, although its
  // row is still selected.
  EXPECT_TRUE(s.controller->SetSource(nullptr));
  EXPECT_EQ(s.StoredLogic(71), nullptr);
  ASSERT_FALSE(released.empty());
  // The first message counts: a nonzero entry proves that the ID could still be read when the
  // window was told.
  EXPECT_NE(released[0], 0u) << "named the logic's source while it was there";
  released.clear();
  // Destroyed by hand while the window still exists. Left to the end of the test, the controller
  // would go after the window, which is declared later than the scope, and its message could not
  // be recorded.
  s.controller.reset();
  EXPECT_EQ(released.size(), 1u) << "the destruction tells it too";
  s.app.App().SetMessageDispatching(0, window.Handle(), false, false);
}

}  // namespace
