// The sources of a logic function of a real device of the built-in sample database, listed
// beside the device's function list: drops onto empty space, onto a source, of a refused ID, of
// the list's own rows and at the device-wide limit, each one undo step; the columns and flank
// images; the flank type; the limits of Add, Paste and "Add/Edit..."; and the logic source
// window's parameters and ID, which the window is told to let go of before either goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBlockValue.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/MessageWindow.h"
#include "support/RunningApp.h"

using namespace Qrbobjedit;

namespace {

// Sets up two devices and, for the first one, a function list and the source list that follows it:
// SelectFunction changes the selection in functions, and sources takes its context from there. A
// test builds a drag with TreeDrag, passes it through Drop, then reads the result from the data
// through Sources and from the undo manager through Steps and LastStep. Three functions are added
// and the first is selected before a test starts, so indexes 0 to 2 are valid. Tests compare step
// counts with one taken just before, since the count need not start at zero.
struct LogicSrcScope {
  LogicSrcScope() {
    Qrb_ctrls::RegisterControlTypes();
    device = app.AddNetDevice();
    other = app.AddNetDevice();
    functions = std::make_unique<TEditControllerLogicFct>(nullptr, nullptr);
    functions->Initialize();
    functions->SetEditMode(cmEdit);
    Mpd_ns::ILogic* logic = device ? device->GetLogic() : nullptr;
    Bo_ns::IBOBaseVector* vector = logic ? logic->GetLogicFcts() : nullptr;
    functions->SetContext(vector ? vector->GetBlockObject() : nullptr, true, nullptr);
    functions->SetUndoManager(app.Undo());
    // Action 1 is Add. EXPECT is used because an ASSERT macro returns out of its function, which a
    // constructor cannot do with it.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(functions->ExecuteAction(1, nullptr));
    sources = std::make_unique<TEditControllerLogicFctSrc>(nullptr, nullptr);
    sources->Initialize();
    sources->SetEditClipboard(&clipboard);
    sources->SetEditMode(cmEdit);
    // Linked before the first SelectFunction, so that this selection already has the source list
    // attached to it.
    sources->SetContextMaster(functions.get());
    SelectFunction(0);
  }
  // The dependent list goes before its master, and both go while the clipboard and the application
  // they were given still exist. A test may reset sources earlier itself; the reset here then does
  // nothing.
  ~LogicSrcScope() {
    sources.reset();
    functions.reset();
  }
  // SelectByIndex adds to the selection that is there, so the clear must come first; without it
  // two functions would be selected and the source list would lose its context. The lock spans
  // both calls.
  void SelectFunction(std::uint32_t index) {
    TECGUILockScope lock(*functions);
    functions->ClearSelection(true);
    functions->SelectByIndex(index);
  }
  Mpd_ns::TLogicFct* Function(std::uint32_t index) {
    return dynamic_cast<Mpd_ns::TLogicFct*>(functions->GetFunctionVector()->GetByIndex(index));
  }
  // The output of a function: the ID a source tree offers for it.
  static std::uint32_t OutputOf(Mpd_ns::TLogicFct* function) {
    // A missing function, provider or ID gives 0, so a test that relies on the value should first
    // check that it is not 0.
    Mpd_ns::ILogicProviderID* provider = function ? function->GetLogicProvider(0, 0) : nullptr;
    Mpd_ns::ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
    return first ? first->GetValue() : 0;
  }
  // The project's own ID of that output.
  static Mpd_ns::TLogicID* OutputIDOf(Mpd_ns::TLogicFct* function) {
    // The same walk as OutputOf, but the object itself comes back, for a drag that has to name the
    // project's ID and not a copy of its value. The caller does not own it.
    Mpd_ns::ILogicProviderID* provider = function ? function->GetLogicProvider(0, 0) : nullptr;
    Mpd_ns::ILogicID* first = provider ? provider->GetFirstLogicID() : nullptr;
    return first ? dynamic_cast<Mpd_ns::TLogicID*>(first) : nullptr;
  }
  // The function is not checked for null, so the index must be that of an existing function.
  Mpd_ns::TLogicIDVector& Sources(std::uint32_t index) { return Function(index)->Sources(); }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }
  // A drag of one logic ID from a source tree onto the row (the list's row count: the drop row).
  std::unique_ptr<TQRBEditCtrlDragObject> TreeDrag(Mpd_ns::TLogicID* id, std::int32_t row) {
    auto drag = std::make_unique<TQRBEditCtrlDragObject>(nullptr, nullptr);
    drag->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(id), 0, L""));
    // The row is given as an index and, below, as a hit. With two sources GetFlatCount is 3, so
    // row 2 is the drop row and still gets a hit, while -1 or 3 would leave the drag without one.
    drag->TargetIndex = row;
    // As the list's tree does: the row under the mouse is the hit, the drop row included.
    if (row >= 0 && static_cast<std::uint32_t>(row) < sources->GetFlatCount())
      sources->SetDragHit(drag.get(), sources->GetElementAt(nullptr, static_cast<std::uint32_t>(row)));
    return drag;
  }
  // The query gives its verdict in Accept, and the drop is carried out only after a yes. A false
  // result can therefore mean a refusal by the query or a failed drop; tests that need to tell
  // them apart call QueryDropHandler themselves.
  bool Drop(TQRBEditCtrlDragObject* drag) {
    sources->QueryDropHandler(drag);
    if (!drag->Accept) return false;
    return sources->DoDragDrop(drag, drag->TargetIndex, drag->TargetIndex);
  }

  // Declared first and so destroyed last: the device pointers below are not owned here, and the
  // controllers hold pointers to the undo manager and the clipboard.
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IBaseDevice* other = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TEditControllerLogicFct> functions;
  std::unique_ptr<TEditControllerLogicFctSrc> sources;
};

// Takes the master from one selected function to two and back to one: the source list has a
// context in the first and last case and none in between.
TEST(CtrlLogicFctSrc, TheSelectedFunctionGivesTheContextAndTheLimit) {
  LogicSrcScope s;
  ASSERT_NE(s.sources->GetLogicFunction(), nullptr);
  // The cast brings the function to the interface type that GetLogicFunction returns, so both
  // sides compare the same base part of the object.
  EXPECT_EQ(s.sources->GetLogicFunction(), static_cast<Mpd_ns::ILogicFct*>(s.Function(0)));
  // The limit covers the sources of the device's functions together, not those of one function;
  // other tests reach it by filling function 2 while function 0 is shown.
  EXPECT_EQ(s.sources->GetMaximum(), 2000u);
  EXPECT_EQ(s.sources->GetCaption(), s.Function(0)->GetDescription(0));
  EXPECT_EQ(s.sources->GetElementTypeName(), L"Logic Function Source");
  EXPECT_EQ(s.sources->GetControllerTypeID(), kCtrlTypeLogicFctSrc);
  EXPECT_FALSE(s.sources->GetOptions().Contains(eco_SortDescending));
  EXPECT_TRUE(s.sources->GetOptions().Contains(eco_DropTarget));
  for (std::uint32_t id : {53u, 54u}) EXPECT_FALSE(s.sources->IsActionSupported(id)) << id;
  // Two functions selected: no context.
  s.functions->SelectByIndex(1);
  EXPECT_EQ(s.sources->GetLogicFunction(), nullptr);
  // Add (1) and "Add/Edit..." (100) both need a function to work on.
  EXPECT_FALSE(s.sources->IsActionEnabled(1));
  EXPECT_FALSE(s.sources->IsActionEnabled(100));
  s.SelectFunction(1);
  EXPECT_EQ(s.sources->GetLogicFunction(), static_cast<Mpd_ns::ILogicFct*>(s.Function(1)));

  TMPCtrlFactory factory;
  IQRBEditController* made = factory.CreateControllerByKind(nullptr, kCtrlTypeLogicFctSrc, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<TEditControllerLogicFctSrc*>(made), nullptr);
  // The test owns what the factory made, and deletes it through the controller base class rather
  // than through the interface pointer.
  delete dynamic_cast<TQRBEditControllerBase*>(made);
}

TEST(CtrlLogicFctSrc, EachDropIsOneStepThatUndoTakesBack) {
  LogicSrcScope s;
  Mpd_ns::TLogicID second(LogicSrcScope::OutputOf(s.Function(1)), 0);
  Mpd_ns::TLogicID third(LogicSrcScope::OutputOf(s.Function(2)), 0);
  // OutputOf gives 0 when it finds no output, and the value comparisons below would prove little
  // between two zeros.
  ASSERT_NE(second.GetValue(), 0u);

  // Onto empty space: a new source, the selection cleared.
  std::size_t steps = s.Steps();
  // An empty source list still shows its drop row, so row 0 is the drop row here. After the add,
  // row 0 is the new source, and the same index then means a replacement.
  auto drag = s.TreeDrag(&second, 0);
  EXPECT_TRUE(s.Drop(drag.get()));
  ASSERT_EQ(s.Sources(0).Size(), 1u);
  EXPECT_EQ(s.Sources(0).At(0)->GetValue(), second.GetValue());
  EXPECT_EQ(s.sources->GetSelectedCount(), 0u);
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Modify Logic Fct Source");

  // Onto that source: its value replaced, its flank type kept.
  ASSERT_TRUE(s.sources->SelectByIndex(0));
  // SetFlankType works on the selected sources. The drop cleared the selection, so the source had
  // to be selected again first.
  ASSERT_TRUE(s.sources->SetFlankType(2));
  // Taken after the flank change, because this is the state that undoing the replacement must
  // bring back.
  const std::uint32_t flanked = s.Sources(0).At(0)->GetValue();
  steps = s.Steps();
  drag = s.TreeDrag(&third, 0);
  EXPECT_TRUE(s.Drop(drag.get()));
  ASSERT_EQ(s.Sources(0).Size(), 1u);
  // Only the address is compared with the dragged ID; the flank type comes from the source that
  // was there and is checked by itself.
  EXPECT_EQ(s.Sources(0).At(0)->GetAddress(), third.GetAddress());
  EXPECT_EQ(s.Sources(0).At(0)->GetFlankType(), 2u);
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Modify Logic Fct Source");
  // Three steps lie on the stack by now: add, flank type, replacement. The first undo must go back
  // to the flanked source and no further.
  s.app.Undo()->Undo();
  ASSERT_EQ(s.Sources(0).Size(), 1u);
  EXPECT_EQ(s.Sources(0).At(0)->GetValue(), flanked);
  s.app.Undo()->Undo();  // the flank type
  s.app.Undo()->Undo();  // the add
  EXPECT_EQ(s.Sources(0).Size(), 0u);
  EXPECT_EQ(s.sources->GetFlatCount(), 1u) << "the drop row only";
}

TEST(CtrlLogicFctSrc, RefusedDropsChangeNothing) {
  LogicSrcScope s;
  Mpd_ns::TLogicID second(LogicSrcScope::OutputOf(s.Function(1)), 0);
  auto drag = s.TreeDrag(&second, 0);
  ASSERT_TRUE(s.Drop(drag.get()));
  // The same ID goes in a second time, onto the drop row after the first source. A duplicate is
  // accepted, so it cannot be the reason for the refusals that follow.
  drag = s.TreeDrag(&second, 1);
  ASSERT_TRUE(s.Drop(drag.get()));
  ASSERT_EQ(s.Sources(0).Size(), 2u);
  // Taken before the foreign function is inserted. That insert goes straight to the vector, and
  // the comparison further down would fail if it recorded a step.
  const std::size_t steps = s.Steps();

  // A function of a device that exchanges no logic with this one.
  auto* foreign = dynamic_cast<Mpd_ns::TLogicFct*>(s.other->GetLogic()->GetLogicFcts()->InsertNew(-1));
  ASSERT_NE(foreign, nullptr);
  Mpd_ns::TLogicID* refused = LogicSrcScope::OutputIDOf(foreign);
  ASSERT_NE(refused, nullptr);
  // With two sources, row 2 is the drop row. An allowed ID would be added there, so the refusal
  // comes from the ID and not from the place.
  drag = s.TreeDrag(refused, 2);
  EXPECT_FALSE(s.Drop(drag.get()));
  // A row of the same list never replaces another, and rows are not reordered.
  s.sources->ClearSelection(true);
  ASSERT_TRUE(s.sources->SelectByIndex(0));
  TQRBEditCtrlDragObject* own_rows = s.sources->GetDragObject(nullptr, 54, true, true);
  ASSERT_NE(own_rows, nullptr);
  // The selected row 0 is dragged over row 1, a place where an ID from the tree would replace the
  // source.
  own_rows->TargetIndex = 1;
  s.sources->SetDragHit(own_rows, s.sources->GetElementAt(nullptr, 1));
  s.sources->QueryDropHandler(own_rows);
  EXPECT_FALSE(own_rows->Accept) << "a row of this list";
  // The drag object is a plain pointer from the controller; it is reset after use and not deleted.
  own_rows->Reset();
  EXPECT_EQ(s.Sources(0).Size(), 2u);
  EXPECT_EQ(s.Steps(), steps);

  // At the device-wide limit: no new source, but a source may still be replaced.
  Mpd_ns::TLogicIDVector& filler = s.Sources(2);
  while (s.sources->GetTotalSourceCount() < s.sources->GetMaximum()) filler.InsertNewValue(filler.Size());
  EXPECT_FALSE(s.sources->IsActionEnabled(1));
  // Row 0 is still selected from the drag above. That alone keeps "Add/Edit..." enabled, as the
  // check after ClearSelection shows.
  EXPECT_TRUE(s.sources->IsActionEnabled(100)) << "a selected source can be edited";
  s.sources->ClearSelection(true);
  EXPECT_FALSE(s.sources->IsActionEnabled(100)) << "nothing to edit, no place to add";
  drag = s.TreeDrag(&second, 2);
  // Only the query is run, so that the refusal is seen in Accept itself.
  s.sources->QueryDropHandler(drag.get());
  EXPECT_FALSE(drag->Accept) << "at the maximum";
  Mpd_ns::TLogicID third(LogicSrcScope::OutputOf(s.Function(2)), 0);
  // Row 1 is an existing source, so the total stays at 2000 and the limit does not apply.
  drag = s.TreeDrag(&third, 1);
  EXPECT_TRUE(s.Drop(drag.get())) << "a replacement keeps the count";
  EXPECT_EQ(s.Sources(0).At(1)->GetAddress(), third.GetAddress());
}

TEST(CtrlLogicFctSrc, ColumnsImagesAndTheFlankType) {
  LogicSrcScope s;
  Mpd_ns::ILogic* otherLogic = s.other->GetLogic();
  ASSERT_NE(otherLogic, nullptr);
  auto* foreign = dynamic_cast<Mpd_ns::TLogicFct*>(otherLogic->GetLogicFcts()->InsertNew(-1));
  ASSERT_NE(foreign, nullptr);
  Mpd_ns::TLogicIDVector& list = s.Sources(0);
  list.InsertNewValue(0);
  list.At(0)->SetValue(LogicSrcScope::OutputOf(s.Function(1)));
  list.InsertNewValue(1);
  list.At(1)->SetValue(LogicSrcScope::OutputOf(foreign));
  // The sources were put straight into the vector, past the controller, so the list has to read it
  // again before its rows are used.
  s.sources->UpdateObjectsList();
  ASSERT_EQ(s.sources->GetFlatCount(), 3u) << "two sources and the drop row";
  Bo_ns::IQRBEditObject* near = s.sources->GetElementAt(nullptr, 0);
  Bo_ns::IQRBEditObject* far = s.sources->GetElementAt(nullptr, 1);
  // Column 0 is the position counted from 1. Column 1 has no text because it carries the flank
  // image, and column 2 is the source's name.
  EXPECT_EQ(s.sources->GetElementText(near, 0), L"1");
  EXPECT_EQ(s.sources->GetElementText(far, 0), L"2");
  EXPECT_EQ(s.sources->GetElementText(near, 1), L"");
  EXPECT_EQ(s.sources->GetElementText(near, 2), list.At(0)->GetDisplayName(false, false));
  EXPECT_EQ(s.sources->GetElementText(far, 2), list.At(1)->GetDisplayName(true, false))
      << "another device's source names its device";
  // Shows that the two forms of the name really differ here; if they were equal, the check before
  // it would pass with either.
  EXPECT_NE(s.sources->GetElementText(far, 2), list.At(1)->GetDisplayName(false, false));
  EXPECT_EQ(s.sources->GetElementText(near, 3), L"");

  // The image is the flank type less one, with type 0 wrapping round to the last image: 1 gives 0,
  // 3 gives 2, and 0 gives 3.
  const std::vector<std::pair<std::uint8_t, std::int32_t>> images{{0, 3}, {1, 0}, {2, 1}, {3, 2}};
  ASSERT_TRUE(s.sources->SelectByIndex(0));
  for (auto [flank, image] : images) {
    // The result is not checked in the loop, because it is false when the source already has the
    // type, which may be so in the first pass.
    s.sources->SetFlankType(flank);
    EXPECT_EQ(list.At(0)->GetFlankType(), flank);
    // Fetched anew in each pass, since a changed flank type rebuilds the rows and an element from
    // before may no longer belong to the list.
    near = s.sources->GetElementAt(nullptr, 0);
    EXPECT_EQ(s.sources->GetImageIndex(near, 1), image) << int(flank);
    EXPECT_EQ(s.sources->GetImageIndex(near, 0), -1);
  }
  // A flank type that changes nothing rebuilds nothing and records no step.
  const std::size_t steps = s.Steps();
  // The loop ended with type 3, so setting 3 again changes nothing, while the 1 that follows is a
  // real change and gets its step.
  EXPECT_FALSE(s.sources->SetFlankType(3));
  EXPECT_EQ(s.Steps(), steps);
  s.sources->SetFlankType(1);
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Set LF Flank Type");
}

TEST(CtrlLogicFctSrc, CopyPasteAndRemoveOfSources) {
  LogicSrcScope s;
  Mpd_ns::TLogicIDVector& list = s.Sources(0);
  // Function 0 gets the outputs of functions 1 and 2, two different values, so the order after the
  // paste can be checked.
  for (std::uint32_t i = 1; i < 3; ++i) {
    list.InsertNewValue(list.Size());
    list.At(list.Size() - 1)->SetValue(LogicSrcScope::OutputOf(s.Function(i)));
  }
  s.sources->UpdateObjectsList();
  s.sources->SelectAll();
  EXPECT_FALSE(s.sources->IsActionEnabled(4)) << "an empty clipboard";
  // Action 3 is Copy, 4 is Paste and 7 is Remove.
  ASSERT_TRUE(s.sources->ExecuteAction(3, nullptr));
  EXPECT_EQ(s.clipboard.GetCount(), 2u);
  EXPECT_EQ(s.clipboard.GetClassID(), Mpd_ns::CLSID_TLogicID);
  // Moves the source list to another function while the clipboard keeps the copied IDs, so the
  // paste goes from one function to another.
  s.SelectFunction(1);
  ASSERT_EQ(s.sources->GetLogicFunction(), static_cast<Mpd_ns::ILogicFct*>(s.Function(1)));
  EXPECT_TRUE(s.sources->IsActionEnabled(4));
  std::size_t steps = s.Steps();
  ASSERT_TRUE(s.sources->ExecuteAction(4, nullptr));
  ASSERT_EQ(s.Sources(1).Size(), 2u);
  EXPECT_EQ(s.Sources(1).At(1)->GetValue(), list.At(1)->GetValue());
  EXPECT_EQ(s.Steps(), steps + 1);

  // The paste must fit as a whole.
  Mpd_ns::TLogicIDVector& filler = s.Sources(2);
  while (s.sources->GetTotalSourceCount() + 1 < s.sources->GetMaximum()) filler.InsertNewValue(filler.Size());
  // The filling went straight to the vector; the change is signalled before the state of Paste is
  // asked again.
  s.clipboard.Changed();
  EXPECT_TRUE(s.sources->IsActionEnabled(1));
  EXPECT_FALSE(s.sources->IsActionEnabled(4)) << "two into one free place";
  while (filler.Size() > 0) filler.DeleteValue(filler.GetValueObject(0));

  // A remove is one step, announced to the application window (1326) with the controller.
  std::vector<Platform::WParam> announced;
  Qrbapp::MessageWindow window([&](std::uint32_t message, Platform::WParam wParam, Platform::LParam) {
    if (message == 1326) announced.push_back(wParam);
    return Platform::LResult{0};
  });
  ASSERT_TRUE(s.app.App().SetMessageDispatching(1326, window.Handle(), true, true));
  s.sources->ClearSelection(true);
  ASSERT_TRUE(s.sources->SelectByIndex(0));
  steps = s.Steps();
  ASSERT_TRUE(s.sources->ExecuteAction(7, nullptr));
  EXPECT_EQ(s.Sources(1).Size(), 1u);
  EXPECT_EQ(s.Steps(), steps + 1);
  // The pointer travels as an integer, so the expected value has to be the address of the same
  // base part that was sent, which is why the cast comes first.
  EXPECT_EQ(announced, (std::vector<Platform::WParam>{reinterpret_cast<Platform::WParam>(
                           static_cast<TQRBEditControllerBase*>(s.sources.get()))}));
  // Dispatching is ended while the window still exists. The window is declared after the scope and
  // so is destroyed before the application.
  s.app.App().SetMessageDispatching(0, window.Handle(), false, false);
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Sources(1).Size(), 2u);
  // No UpdateObjectsList is called here: the undo itself must bring the row back into the list.
  EXPECT_EQ(s.sources->GetElementText(s.sources->GetElementAt(nullptr, 1), 0), L"2");
}

TEST(CtrlLogicFctSrc, TheWindowLetsGoBeforeItsParametersAndIDGo) {
  LogicSrcScope s;
  struct Opened {
    TQRBEditCtrlDragObject* parameters;
    Mpd_ns::ILogicID* id;
    // The ID's class part, taken while it is there: a window names the ID by that address.
    void* classPart;
  };
  std::vector<Opened> opened;
  // Gets one entry for each opening that was let go of. The tests look only at the number of
  // entries.
  std::vector<std::uint32_t> releasedValue;
  Mpd_ns::ILogicID* held = nullptr;
  Qrbapp::MessageWindow window([&](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    if (message == kMsgLogicSourceSelection) {
      // The parameters arrive as an IQRBEditObject address, so the integer is cast back to that
      // type before dynamic_cast looks for the drag object.
      auto* parameters = dynamic_cast<TQRBEditCtrlDragObject*>(reinterpret_cast<Bo_ns::IQRBEditObject*>(wParam));
      held = reinterpret_cast<Mpd_ns::ILogicID*>(lParam);
      opened.push_back({parameters, held, static_cast<Bo_ns::IQRBClass*>(dynamic_cast<Mpd_ns::TLogicID*>(held))});
    } else if (message == kMsgReleaseSourceWindow && lParam == kSourceWindowLogic && held) {
      // Read while the window is told: the ID must still be there.
      releasedValue.push_back(held->GetValue() | 0x80000000u);
      // Cleared so that a further release message for the same opening is not counted again.
      held = nullptr;
    }
    return Platform::LResult{0};
  });
  ASSERT_TRUE(s.app.App().SetMessageDispatching(kMsgLogicSourceSelection, window.Handle(), true, true));
  ASSERT_TRUE(s.app.App().SetMessageDispatching(kMsgReleaseSourceWindow, window.Handle(), true, true));

  // Without a selection: the new-source ID, with a source selected: that source.
  s.sources->OpenSourceSelection(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  // This ID stands for a source that does not exist yet; it belongs to the controller and not to
  // the function's sources.
  EXPECT_EQ(opened[0].id, s.sources->GetNewSourceLogicID());
  ASSERT_NE(opened[0].parameters, nullptr);
  EXPECT_EQ(opened[0].parameters->GetController(), s.sources.get());
  EXPECT_EQ(s.sources->GetPickerParameters(), opened[0].parameters) << "kept, not reset";
  auto* fresh = dynamic_cast<Mpd_ns::TLogicID*>(opened[0].id);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->HasFlag(4));
  Mpd_ns::TLogicID second(LogicSrcScope::OutputOf(s.Function(1)), 0);
  auto drag = s.TreeDrag(&second, 0);
  ASSERT_TRUE(s.Drop(drag.get()));
  ASSERT_TRUE(s.sources->SelectByIndex(0));
  s.sources->OpenSourceSelection(nullptr);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(releasedValue.size(), 1u) << "told before it is handed the next pair";
  EXPECT_EQ(opened[1].id, static_cast<Mpd_ns::ILogicID*>(s.Sources(0).At(0)));

  // The window holds the new-source ID; a context change tells it before the ID goes.
  s.sources->ClearSelection(true);
  s.sources->OpenSourceSelection(nullptr);
  ASSERT_EQ(opened.size(), 3u);
  // Just an address from here on. It was taken in the window's handler because finding the class
  // part needs dynamic_cast, which reads the object, and after the context change the object is
  // gone.
  void* stale = opened[2].classPart;
  s.SelectFunction(1);
  // Three openings, each let go of once, the last by the change of the selected function.
  ASSERT_EQ(releasedValue.size(), 3u);
  EXPECT_EQ(s.sources->GetPickerParameters(), nullptr);

  // A drop that names the ID after the window was told changes nothing, and reads nothing.
  TQRBEditCtrlDragObject late(nullptr, nullptr);
  late.SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(&second), 0, L""));
  late.HitObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(stale), 0, L""));
  const std::size_t steps = s.Steps();
  // HandleDrop is called directly, without the query, so the refusal must come from HandleDrop.
  // The dragged source is a valid ID; only the hit is out of date.
  EXPECT_FALSE(s.sources->HandleDrop(&late));
  EXPECT_EQ(s.Sources(1).Size(), 0u);
  EXPECT_EQ(s.Steps(), steps);
  late.Reset();

  s.sources->OpenSourceSelection(nullptr);
  ASSERT_EQ(opened.size(), 4u);
  // Resetting here, before the end of the scope, lets the window record the release that the
  // destructor sends.
  s.sources.reset();
  EXPECT_EQ(releasedValue.size(), 4u) << "the destruction tells it too";
  s.app.App().SetMessageDispatching(0, window.Handle(), false, false);
}

TEST(CtrlLogicFctSrc, TheWindowsChoiceReachesTheSourceItWasOpenedFor) {
  LogicSrcScope s;
  Mpd_ns::TLogicID second(LogicSrcScope::OutputOf(s.Function(1)), 0);
  Mpd_ns::TLogicID third(LogicSrcScope::OutputOf(s.Function(2)), 0);
  // As the window drops a choice: the chosen ID as source, the ID it was opened for as hit.
  auto choose = [&](Mpd_ns::ILogicID* destination, Mpd_ns::TLogicID* chosen) {
    TQRBEditCtrlDragObject* parameters = s.sources->CreateActionParams(0, nullptr, false, true);
    parameters->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(chosen), 0, L""));
    parameters->HitObjects().Add(
        Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(dynamic_cast<Mpd_ns::TLogicID*>(destination)), 0, L""));
    // There is no row in a choice made by the window, so the hit alone says which source is meant.
    parameters->TargetIndex = -1;
    s.sources->QueryDropHandler(parameters);
    const bool accepted = parameters->Accept;
    if (accepted) s.sources->DoDragDrop(parameters, -1, -1);
    parameters->Reset();
    return accepted;
  };
  // The window names an ID only while it holds what it was opened for (1128).
  EXPECT_FALSE(choose(s.sources->GetNewSourceLogicID(), &second)) << "not opened: no name counts";
  s.sources->OpenSourceSelection(nullptr);
  EXPECT_TRUE(choose(s.sources->GetNewSourceLogicID(), &second));
  ASSERT_EQ(s.Sources(0).Size(), 1u);
  EXPECT_EQ(s.LastStep(), L"Modify Logic Fct Source");
  // The window is not opened again. The source added by the first choice is now the one named, so
  // the second choice replaces it and the count stays at 1.
  EXPECT_TRUE(choose(s.Sources(0).At(0), &third));
  ASSERT_EQ(s.Sources(0).Size(), 1u);
  EXPECT_EQ(s.Sources(0).At(0)->GetAddress(), third.GetAddress());
  EXPECT_EQ(s.sources->GetLogicID(), static_cast<Mpd_ns::ILogicID*>(s.Sources(0).At(0)));
}

TEST(BlockValueController, StandInsNameTheirPlaceAndNoGoneValue) {
  LogicSrcScope s;
  Mpd_ns::TLogicIDVector& list = s.Sources(0);
  list.InsertNewValue(0);
  list.At(0)->SetValue(LogicSrcScope::OutputOf(s.Function(1)));
  auto* standIn = TQRBBlockValueEditObject::For(&list, list.GetValueObject(0));
  ASSERT_NE(standIn, nullptr);
  EXPECT_EQ(TQRBBlockValueEditObject::For(&list, list.GetValueObject(0)), standIn) << "one per place";
  EXPECT_EQ(standIn->GetIndex(), 0);
  EXPECT_EQ(*standIn->GetClassInfo()->GetClassID(), Mpd_ns::CLSID_TLogicID);
  list.DeleteValue(list.GetValueObject(0));
  EXPECT_EQ(standIn->GetValue(), nullptr);
  EXPECT_EQ(standIn->GetIndex(), -1);
  EXPECT_EQ(standIn->GetName(), L"");
  // Elements move by their positions in the vector.
  for (std::uint32_t i = 1; i < 4; ++i) {
    list.InsertNewValue(list.Size());
    // The index runs 1, 2, 0, which gives three different outputs, so each order of the list can
    // be told from the others.
    list.At(list.Size() - 1)->SetValue(LogicSrcScope::OutputOf(s.Function(i % 3)));
  }
  const std::uint32_t a = list.At(0)->GetValue(), b = list.At(1)->GetValue(), c = list.At(2)->GetValue();
  s.sources->UpdateObjectsList();
  // Element 0 goes to position 2 and the others move up: a, b, c becomes b, c, a.
  ASSERT_TRUE(s.sources->MoveElement(0, 2, 0));
  EXPECT_EQ(list.At(0)->GetValue(), b);
  EXPECT_EQ(list.At(1)->GetValue(), c);
  EXPECT_EQ(list.At(2)->GetValue(), a);
  while (list.Size() > 0) list.DeleteValue(list.GetValueObject(0));
  // Add and Delete go to an installed handler first, with the vector.
  std::vector<std::uint32_t> asked;
  bool allow = false;
  // The handler only allows or forbids. On false the action fails and the vector stays empty; on
  // true the controller does the insert itself, which the size of 1 shows.
  s.sources->OnActionHandler = [&](TQRBEditControllerBlockValue*, Bo_ns::IBVBaseVector* vector, std::uint32_t id) {
    EXPECT_EQ(vector, static_cast<Bo_ns::IBVBaseVector*>(&list));
    asked.push_back(id);
    return allow;
  };
  s.sources->UpdateObjectsList();
  EXPECT_FALSE(s.sources->ExecuteAction(1, nullptr));
  EXPECT_EQ(list.Size(), 0u);
  allow = true;
  EXPECT_TRUE(s.sources->ExecuteAction(1, nullptr));
  EXPECT_EQ(list.Size(), 1u);
  EXPECT_EQ(asked, (std::vector<std::uint32_t>{1, 1}));
}

}  // namespace
