// The logic functions of a real device of the built-in sample database: the refusals of Add in
// their order, the limit for Add and Paste, cut functions never pasted back into their own
// list, one undo step per add, remove and paste, the columns, drags of own rows only, and the
// destination logic ID with the source window let go before it is freed.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "services/MessageWindow.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {

// Lets a test declare the logic addresses used up without using them up: FindAllocProvider puts a
// scripted provider in front of the real one, and the test flips its logicFree switch.
// LogicFctScope makes such a controller for either device, with one clipboard and one undo manager
// shared by them. The tests then drive the controllers by action numbers and check the device's
// function vector, the undo steps, the recorded message boxes and the messages sent to a window.
class ScriptedLogicFct : public TEditControllerLogicFct {
 public:
  ScriptedLogicFct() : TEditControllerLogicFct(nullptr, nullptr) {}
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    Mpd_ns::IAllocProvider* real = TEditControllerLogicFct::FindAllocProvider();
    if (!real) return nullptr;
    // Made on the first call that finds a real provider and kept after that. Until then scripted
    // is null, so a test must cause such a call, for example by an Add, before it uses the switch.
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

struct LogicFctScope {
  LogicFctScope() {
    first = app.AddNetDevice();
    second = app.AddNetDevice();
    // The refusals are message boxes that the recorder answers.
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
  }
  // Gives null for a missing device or one without logic. The tests use the result unchecked after
  // the first has asserted it.
  static Bo_ns::IBOBaseVector* Functions(Mpd_ns::IBaseDevice* device) {
    Mpd_ns::ILogic* logic = device ? device->GetLogic() : nullptr;
    return logic ? logic->GetLogicFcts() : nullptr;
  }
  // The list starts without added functions. The caller owns the controller and must let it go
  // before the scope, whose clipboard and undo manager it points to; a local declared after the
  // scope does so.
  std::unique_ptr<ScriptedLogicFct> Controller(Mpd_ns::IBaseDevice* device) {
    auto controller = std::make_unique<ScriptedLogicFct>();
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    Bo_ns::IBOBaseVector* functions = Functions(device);
    // Without a function vector the context is null, a state the controller supports by showing a
    // caption for it and disabling its editing actions.
    controller->SetContext(functions ? functions->GetBlockObject() : nullptr, true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* first = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

TEST(CtrlLogicFct, AddRefusesForWantOfAnAddressFirstThenAtTheMaximum) {
  LogicFctScope s;
  ASSERT_NE(LogicFctScope::Functions(s.first), nullptr);
  auto controller = s.Controller(s.first);
  const std::uint32_t maximum = controller->GetMaximum();
  ASSERT_GT(maximum, 2u);
  // This Add asks for the provider and so creates the scripted one, which the reference below
  // needs.
  controller->OnAdd(nullptr);
  ASSERT_EQ(LogicFctScope::Functions(s.first)->Size(), 1u);
  QrbTest::ScriptedAllocProvider& provider = *controller->scripted;

  provider.logicFree = false;
  {
    // Each recorder lives in a block of its own, so its codes hold just the boxes of the one Add
    // beside it.
    QrbTest::MessageBoxRecorder boxes;
    controller->OnAdd(nullptr);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgNoLogicAddress}) << "below the maximum";
    EXPECT_EQ(boxes.texts.at(0), L"This object cannot be inserted. There are no more logic addresses available.");
  }
  provider.logicFree = true;
  while (LogicFctScope::Functions(s.first)->Size() < maximum) {
    ASSERT_TRUE(controller->IsActionEnabled(1));
    ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  }
  EXPECT_FALSE(controller->IsActionEnabled(1));
  {
    QrbTest::MessageBoxRecorder boxes;
    // The action is disabled at the maximum, so OnAdd is called directly to reach the refusal and
    // its message.
    controller->OnAdd(nullptr);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgMaxLogicFcts});
    EXPECT_EQ(boxes.texts.at(0), L"Maximum of Logic Functions count reached.");
  }
  // Now both reasons for a refusal hold at once, and the single code recorded shows which is
  // checked first.
  provider.logicFree = false;
  {
    QrbTest::MessageBoxRecorder boxes;
    controller->OnAdd(nullptr);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgNoLogicAddress}) << "the address is asked first";
  }
  EXPECT_EQ(LogicFctScope::Functions(s.first)->Size(), maximum);
}

TEST(CtrlLogicFct, PasteFitsThePlacesLeftAndACutGoesOnlyIntoAnotherList) {
  LogicFctScope s;
  auto controller = s.Controller(s.first);
  auto other = s.Controller(s.second);
  const std::uint32_t maximum = controller->GetMaximum();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->SelectAll();
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 3u);
  EXPECT_TRUE(controller->IsActionEnabled(4)) << "copied functions paste into their own list";
  // Leaves exactly three places in the second device, as many as there are functions on the
  // clipboard.
  while (LogicFctScope::Functions(s.second)->Size() < maximum - 3)
    ASSERT_TRUE(other->ExecuteAction(1, nullptr));
  s.clipboard.Changed();
  EXPECT_TRUE(other->IsActionEnabled(4)) << "three into three free places";
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(other->ExecuteAction(4, nullptr));
  EXPECT_EQ(LogicFctScope::Functions(s.second)->Size(), maximum);
  // Three functions go in, but the paste is one step, and a single undo takes all three out again.
  EXPECT_EQ(s.Steps(), steps + 1);
  s.app.Undo()->Undo();
  EXPECT_EQ(LogicFctScope::Functions(s.second)->Size(), maximum - 3);
  // One more function leaves two places, and the paste is refused as a whole instead of being cut
  // down to two.
  ASSERT_TRUE(other->ExecuteAction(1, nullptr));
  s.clipboard.Changed();
  EXPECT_FALSE(other->IsActionEnabled(4)) << "three into two free places";

  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  // Action 5 is Cut. It puts a single function on the clipboard, which fits the two free places of
  // the other list, so the difference between the two checks below comes from the list and not
  // from the room.
  ASSERT_TRUE(controller->ExecuteAction(5, nullptr));
  EXPECT_FALSE(controller->IsActionEnabled(4)) << "a cut is not pasted back";
  EXPECT_TRUE(other->IsActionEnabled(4));
}

TEST(CtrlLogicFct, AddCopyPasteAndRemoveAreOneStepEachAndUndo) {
  LogicFctScope s;
  auto controller = s.Controller(s.first);
  Bo_ns::IBOBaseVector* functions = LogicFctScope::Functions(s.first);
  const std::size_t start = s.Steps();
  controller->OnAdd(nullptr);
  EXPECT_EQ(s.Steps(), start + 1);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Add Logic Function");
  // The selection is set afresh before each action, as an add, a paste or a remove may have
  // changed it.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  EXPECT_EQ(s.Steps(), start + 1) << "a copy changes nothing";
  ASSERT_TRUE(controller->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.Steps(), start + 2);
  ASSERT_EQ(functions->Size(), 2u);
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  EXPECT_EQ(s.Steps(), start + 3);
  EXPECT_EQ(functions->Size(), 1u);
  // The sizes went 0, 1, 2, 1 through add, paste and remove, so undoing leads back over 2 and 1 to
  // 0.
  for (std::uint32_t expected : {2u, 1u, 0u}) {
    s.app.Undo()->Undo();
    EXPECT_EQ(functions->Size(), expected);
  }
}

// After the first function was removed, a new or pasted one takes an ID no other function
// holds, and undoing it takes exactly that one away.
TEST(CtrlLogicFct, AFunctionAddedAfterARemovalHasAnIDOfItsOwnAndIsUndone) {
  LogicFctScope s;
  auto controller = s.Controller(s.first);
  Bo_ns::IBOBaseVector* functions = LogicFctScope::Functions(s.first);
  // Lists the IDs in the order of the vector, so comparing two lists checks the order as well as
  // the members.
  auto ids = [&] {
    std::vector<std::uint32_t> list;
    for (std::uint32_t i = 0; i < functions->Size(); ++i) list.push_back(functions->GetByIndex(i)->GetID());
    return list;
  };
  // Each pass runs from four functions: the remove leaves three, the add or paste makes four, the
  // first undo returns to three and the second to four. The second pass therefore starts where the
  // first did.
  for (bool paste : {false, true}) {
    SCOPED_TRACE(paste ? "paste" : "add");
    while (functions->Size() < 4) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
    controller->ClearSelection(true);
    controller->SelectByIndex(0);
    ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
    const std::vector<std::uint32_t> before = ids();
    if (paste) {
      controller->ClearSelection(true);
      controller->SelectByIndex(0);
      ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
      ASSERT_TRUE(controller->ExecuteAction(4, nullptr));
    } else {
      ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
    }
    std::vector<std::uint32_t> after = ids();
    ASSERT_EQ(after.size(), before.size() + 1);
    // A set drops duplicates, so it is smaller than the list as soon as two functions share an ID.
    std::set<std::uint32_t> distinct(after.begin(), after.end());
    EXPECT_EQ(distinct.size(), after.size()) << "no two functions under one ID";
    s.app.Undo()->Undo();
    EXPECT_EQ(ids(), before);
    s.app.Undo()->Undo();
    EXPECT_EQ(ids().size(), before.size() + 1) << "the removed function is back";
  }
}

TEST(CtrlLogicFct, TheColumnsAndTheCaption) {
  LogicFctScope s;
  auto controller = s.Controller(s.first);
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, 1);
  auto* function = dynamic_cast<Mpd_ns::ILogicFct*>(element);
  ASSERT_NE(function, nullptr);
  // The columns are read from the function's properties on each call, so the rows below need no
  // update of the list between setting and checking.
  Bo_ns::IQRBPropertyManager* properties = function->AsMPO()->AsPM();
  EXPECT_EQ(controller->GetElementText(element, 0), L"2");
  EXPECT_EQ(controller->GetElementText(element, 1), element->GetName());
  EXPECT_FALSE(element->GetName().empty());
  struct Row {
    std::uint8_t andOn, interlockOn, bus;
    const wchar_t* kind;
    const wchar_t* interlock;
  };
  // The interlock column depends on InterlockOn and not on the bus: bus 3 with the interlock off
  // shows nothing, while bus 0 with it on shows "0".
  for (const Row& row : {Row{1, 1, 3, L"AND", L"3"}, Row{0, 0, 3, L"OR", L""}, Row{0, 1, 0, L"OR", L"0"}}) {
    properties->SetPropertyUInt8(L"And", row.andOn);
    properties->SetPropertyUInt8(L"InterlockOn", row.interlockOn);
    properties->SetPropertyUInt8(L"InterlockBus", row.bus);
    EXPECT_EQ(controller->GetElementText(element, 2), row.kind);
    EXPECT_EQ(controller->GetElementText(element, 3), row.interlock);
  }
  EXPECT_EQ(controller->GetElementText(element, 4), L"");
  const std::wstring caption = controller->GetCaption();
  EXPECT_EQ(caption.find(s.first->GetDeviceTypeText() + L" \""), 0u);
  // The tail is 18 characters long: the closing quote, a comma, a space and the 15 of "Logic
  // Functions". What stands between the quotes is not compared.
  EXPECT_EQ(caption.substr(caption.size() - 18), L"\", Logic Functions");

  controller->SetContext(nullptr, true, nullptr);
  EXPECT_EQ(controller->GetCaption(), L"<NO Logic Context!>");
  // Without a context the actions that change or copy functions are off, while the four in the
  // next line stay enabled.
  for (std::uint32_t id : {1u, 3u, 4u, 5u, 7u}) EXPECT_FALSE(controller->IsActionEnabled(id)) << id;
  for (std::uint32_t id : {50u, 52u, 53u, 54u}) EXPECT_TRUE(controller->IsActionEnabled(id)) << id;
}

TEST(CtrlLogicFct, OnlyOwnRowsAreDraggedHereAndAFunctionLeadsToItsList) {
  LogicFctScope s;
  auto controller = s.Controller(s.first);
  auto other = s.Controller(s.second);
  // Each set of parameters belongs to the controller that made it, and that is what decides
  // whether the drop is accepted. Both are given back with Reset and not deleted.
  TQRBEditCtrlDragObject* own = controller->CreateActionParams(53, nullptr, false, true);
  TQRBEditCtrlDragObject* foreign = other->CreateActionParams(53, nullptr, false, true);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(foreign, nullptr);
  EXPECT_TRUE(controller->CanAcceptDrop(own));
  EXPECT_TRUE(own->Accept);
  // The return value is true for a refused drag too; the verdict is in Accept, so a caller must
  // read that.
  EXPECT_TRUE(controller->CanAcceptDrop(foreign));
  EXPECT_FALSE(foreign->Accept);
  own->Reset();
  foreign->Reset();

  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  Bo_ns::IBOBaseVector* functions = LogicFctScope::Functions(s.first);
  Bo_ns::IBlockObject* function = functions->GetByIndex(0);
  // A function leads to the list that holds it, the list leads to itself, and an object that is
  // neither, such as the device, gives null.
  EXPECT_EQ(LogicFctContextOf(function), functions->GetBlockObject());
  EXPECT_EQ(LogicFctContextOf(functions->GetBlockObject()), functions->GetBlockObject());
  EXPECT_EQ(LogicFctContextOf(s.first->AsMPO()->AsBO()), nullptr);

  TMPCtrlFactory factory;
  IQRBEditController* made = factory.CreateControllerByKind(nullptr, kCtrlTypeLogicFct, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetControllerTypeID(), kCtrlTypeLogicFct);
  delete dynamic_cast<TQRBEditControllerBase*>(made);
}

TEST(CtrlLogicFct, TheDestinationLogicIDLivesUntilTheContextChangesAndTheWindowLetsGoFirst) {
  LogicFctScope s;
  struct Release {
    IQRBEditController* controller;
    Platform::LParam window;
    // Sampled while the message is being handled, because afterwards the ID is gone in either
    // order and the order could no longer be checked.
    bool idLive;
  };
  std::vector<Release> released;
  ScriptedLogicFct* watched = nullptr;
  Qrbapp::MessageWindow window([&](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    if (message == kMsgReleaseSourceWindow) {
      // The message carries the address of a record, not the controller itself. What is needed is
      // copied out during the call.
      auto* record = reinterpret_cast<TSourceWindowRelease*>(wParam);
      // The ID is still there while the window is told.
      released.push_back({record->controller, lParam, watched && watched->GetLogicIDIfMade() != nullptr});
    }
    return Platform::LResult{0};
  });
  ASSERT_TRUE(s.app.App().SetMessageDispatching(kMsgReleaseSourceWindow, window.Handle(), true, true));
  auto controller = s.Controller(s.first);
  watched = controller.get();
  // GetInterface gives an untyped pointer, so the cast must name the same interface as the ID
  // asked for. An unknown ID gives null.
  auto* tree = static_cast<IQRBLogicTreeDest*>(controller->GetInterface(IID_IQRBLogicTreeDest));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(controller->GetInterface(Platform::Guid::Null()), nullptr);
  Mpd_ns::ILogicID* id = tree->GetLogicID();
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(tree->GetLogicID(), id) << "made once";
  auto* logicID = dynamic_cast<Mpd_ns::TLogicID*>(id);
  ASSERT_NE(logicID, nullptr);
  EXPECT_TRUE(logicID->HasFlag(4));
  // Making the ID tells the window nothing; the first message comes with the change of context.
  EXPECT_TRUE(released.empty());

  Bo_ns::IBOBaseVector* functions = LogicFctScope::Functions(s.second);
  controller->SetContext(functions->GetBlockObject(), true, nullptr);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].controller, static_cast<IQRBEditController*>(controller.get()));
  EXPECT_EQ(released[0].window, 2);
  EXPECT_TRUE(released[0].idLive);
  // Asked through GetLogicIDIfMade, because GetLogicID would make a new ID and hide that the old
  // one is gone.
  EXPECT_EQ(controller->GetLogicIDIfMade(), nullptr);
  // Makes a second ID for the new context, so that the destruction below has something to let go
  // of. The interface pointer stays valid across the change, as it belongs to the controller.
  ASSERT_NE(tree->GetLogicID(), nullptr);
  controller.reset();
  // Cleared once the controller is gone, so that a later message does not look into it.
  watched = nullptr;
  EXPECT_EQ(released.size(), 2u) << "the destruction lets go too";
  s.app.App().SetMessageDispatching(0, window.Handle(), false, false);
}

}  // namespace
