// The lists of output functions and super output functions, their inputs and their condition
// grids on a network device of the built-in sample database, probed where counts, numbering and
// copies can drift: the budget followed through priority edits, removals and pastes that fit
// exactly; the right-channel twins with both sources moved, the left one left alone, every
// function numbered by its position and the whole change one undo step; pastes of conditions and
// inputs counted against their limits; the picks and cell texts of the conditional sources; and
// the reordering of conditions, which never touches the default row.
#include <gtest/gtest.h>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/Selector.h"
#include "QRBMPData/Logic/SuperOutputFct.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/Ctrloutputfctconds.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "QRBMPLogic/Ctrlsuperoutputfctconds.h"
#include "QRBMPLogic/Ctrlsuperoutputfctinputs.h"
#include "QRBMPLogic/Ctrlsuperoutputfcts.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "Platform/Text.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "services/MessageWindow.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/Sweep.h"

using namespace Qrbobjedit;

namespace reviewofctrl {

// What the grids send to the application window.
struct ReviewOFMessages {
  // The window is a member with its own initialiser, so it already exists when the constructor
  // body registers it for the six messages. A refused registration is reported but does not stop
  // the test.
  explicit ReviewOFMessages(QrbTest::RunningApp& app) : app_(app) {
    for (std::uint32_t message : {1127u, 1128u, 1137u, 1138u, 1140u, 1141u})
      EXPECT_TRUE(app.App().SetMessageDispatching(message, window.Handle(), true, true));
  }
  ~ReviewOFMessages() { app_.App().SetMessageDispatching(0, window.Handle(), false, false); }
  // The property name is copied out while the message is being handled, so a test can read it
  // after the drag object has been reused. The second parameter is kept raw, for comparing
  // pointers or small numbers.
  struct Sent {
    std::uint32_t message;
    std::wstring dropProperty;
    Platform::LParam lParam;
  };
  // This list is declared before the window, so it is built earlier and destroyed later than the
  // callback that appends to it.
  std::vector<Sent> sent;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    std::wstring property;
    // For these three messages the first parameter is read as a pointer to a drag object. For the
    // others it is not touched, and the property stays empty.
    if (message == 1128 || message == 1138 || message == 1140)
      if (auto* params = reinterpret_cast<TQRBEditCtrlDragObject*>(wParam)) property = params->GetParamStr(L"DropProperty");
    sent.push_back({message, property, lParam});
    return Platform::LResult{0};
  }};

 private:
  QrbTest::RunningApp& app_;
};

// Holds one running application with one sample device, and the clipboard that its controllers
// share. Each test, and each case of a table, makes its own, so functions, overrides and clipboard
// contents do not carry over.
struct ReviewOFScope {
  ReviewOFScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    RegisterModelParamTypes();
    // Adding the device is closed off as an undo step of its own, so it does not run into the
    // steps that the tests count.
    app.Undo()->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Review");
    app.Undo()->EndEdit(L"Add device");
    // If the device could not be made, the audio part is null as well; the helpers below use both
    // without a further check.
    audio = device ? device->GetAudio() : nullptr;
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
  }
  // The constants are one shared instance for the whole process. Without putting the built-in text
  // back, a limit lowered by one test would still hold in the next.
  ~ReviewOFScope() { Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText()); }

  // A limit of the device itself.
  void Override(const wchar_t* name, std::int32_t value) {
    // A row is added for each call and no existing row is looked up, so a limit should be set once
    // per scope.
    Mpd_ns::IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
    item->AsPM()->SetPropertyText(L"Label", name);
    item->AsPM()->SetPropertyInt32(L"Value", value);
  }
  // The output-function budget: the maximum and whether high priority counts twice.
  void Budget(std::int32_t maximum, bool prioritising) {
    // Both names of the maximum get the same value, so a test need not know which of them applies
    // to the sample device. The overrides have to be in place before a list reads its budget.
    Override(L"RESOURCE.ALLOW_OF_PRIORIZATION", prioritising ? 1 : 0);
    Override(L"RESOURCE.MAX_OUTPUT_FCTS_ENH", maximum);
    Override(L"RESOURCE.MAX_OUTPUT_FCTS", maximum);
  }
  // Takes whole lines such as "MAX_SOF_INPUTS_COUNT=4" and swaps them into a new copy of the
  // built-in text. Since it starts from that text each time, a second call drops what the first
  // one changed.
  static void Constants(const std::vector<std::wstring>& lines) {
    std::vector<std::wstring> text = Mpd_ns::TConstants::GetBuiltInText();
    for (const std::wstring& line : lines) {
      // The key runs up to and including the equals sign, so each line needs one. With the sign in
      // the key, a longer name that merely starts alike is not replaced.
      const std::wstring key = line.substr(0, line.find(L'=') + 1);
      bool replaced = false;
      for (std::wstring& built : text)
        if (built.rfind(key, 0) == 0) {
          built = line;
          replaced = true;
        }
      // A misspelt key would otherwise leave the built-in limit in force, and the test would
      // measure something else.
      EXPECT_TRUE(replaced) << "no built-in line for the key";
    }
    Mpd_ns::TConstants::Instance().SetLines(text);
  }
  Bo_ns::IBOBaseVector* OFs() { return audio->GetOutputFcts(); }
  Bo_ns::IBOBaseVector* SOFs() { return audio->GetSuperOutputFcts(); }
  // An index past the end gives null rather than reaching into the vector, so a test can assert on
  // the pointer.
  Mpd_ns::IOutputFct* OF(std::uint32_t index) {
    return index < OFs()->Size() ? dynamic_cast<Mpd_ns::IOutputFct*>(OFs()->GetByIndex(index)) : nullptr;
  }
  Mpd_ns::ISuperOutputFct* SOF(std::uint32_t index) {
    return index < SOFs()->Size() ? dynamic_cast<Mpd_ns::ISuperOutputFct*>(SOFs()->GetByIndex(index)) : nullptr;
  }

  // A list gets its vector as context right here, while a dependent grid is made with none. The
  // shared clipboard lets one function's conditions be copied and pasted into another's through
  // the same grid.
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
  std::unique_ptr<TEditControllerOutputFct> OFList() { return Make<TEditControllerOutputFct>(OFs()->GetBlockObject()); }
  std::unique_ptr<TEditControllerSuperOutputFct> SOFList() {
    return Make<TEditControllerSuperOutputFct>(SOFs()->GetBlockObject());
  }
  // Builds a controller that takes its context from the selection of another one. Changing the
  // master's selection later is not enough for the tests: they call UpdateContext again before
  // they look at the dependent grid.
  template <typename C, typename M>
  std::unique_ptr<C> Slave(M& master) {
    auto slave = Make<C>(nullptr);
    slave->SetContextMaster(&master);
    slave->UpdateContext(&master);
    return slave;
  }
  // The left channel of a stereo signal: a new selector's.
  Mpd_ns::TAudioID StereoLeft() {
    // Each call adds a selector to the device, so this changes the model and belongs before the
    // undo steps are counted. When a part is missing the returned ID is unassigned, which the
    // callers assert against.
    Mpd_ns::TAudioID found(app.Project(), 0u);
    auto* model = dynamic_cast<Bo_ns::IBlockObject*>(audio);
    auto* selectors = model ? dynamic_cast<Mpd_ns::TMPObjectVec*>(model->GetChildByElemName(L"Selector")) : nullptr;
    auto* selector = selectors ? dynamic_cast<Mpd_ns::TSelector*>(selectors->InsertNewObject(-1)) : nullptr;
    if (!selector) return found;
    // The size is read after the insertion, so the first selector gets number 1, the second 2.
    selector->SetID(static_cast<std::uint32_t>(selectors->Size()), 0);
    Mpd_ns::IAudioID* first = selector->GetAudioID(0, 0);
    if (first) found.AssignFrom(first);
    return found;
  }
  // A mono input of the stage box.
  Mpd_ns::TAudioID Mono() {
    Mpd_ns::TAudioID found(app.Project(), 0u);
    Mpd_ns::IIOUnit* stage = device->GetIOUnit(10);
    Bo_ns::IBOBaseVector* channels = stage ? stage->GetChannels() : nullptr;
    // The scan ends at the first channel that is an input and mono; a stage box without one leaves
    // the ID unassigned.
    for (std::uint32_t i = 0; channels && i < channels->Size() && !found.IsAssigned(); ++i) {
      auto* channel = dynamic_cast<Mpd_ns::IMPChannel*>(channels->GetByIndex(i));
      if (!channel) continue;
      Mpd_ns::TAudioID first = channel->GetAudioID(0);
      if (!first.IsOutput() && first.GetFormat() == Mpd_ns::AUDIOFMT_MONO) found.AssignFrom(&first);
    }
    return found;
  }
  // A pot of the device that the property of the element takes.
  std::unique_ptr<Mpd_ns::TPotID> DevicePot(Bo_ns::IQRBEditObject* element, const wchar_t* property) {
    Mpd_ns::IMPProject* project = app.Project();
    auto* model = dynamic_cast<Mpd_ns::IMPObject*>(element);
    auto* target = model ? dynamic_cast<Mpd_ns::TPotID*>(model->AsPM()->GetPropertyObject(property)) : nullptr;
    // The low byte of the device's ID is compared with the top byte of a pot's value. For a device
    // numbered 1, a pot value of the form 0x01xxxxxx belongs to it, and other pots are skipped.
    const auto number = static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID() & 0xFF);
    const std::uint32_t all = 0x03FFFFFF;
    // The providers are collected first and then fetched by index, with the same two arguments in
    // both calls.
    const std::uint32_t count = project->CollectPotProviders(all, number);
    for (std::uint32_t i = 0; i < count; ++i) {
      Mpd_ns::IPotProviderID* provider = project->GetPotProvider(all, number, i);
      Mpd_ns::IPotID* first = provider ? provider->GetFirstPotID() : nullptr;
      if (!first || (first->GetValue() >> 24) != number) continue;
      // The caller gets its own ID object and not the provider's. Its project is set before the
      // target is asked whether it accepts it.
      auto id = std::make_unique<Mpd_ns::TPotID>(first->GetValue());
      id->SetProject(project);
      // Without a target property the first pot of the device will do. With one, pots that the
      // property would refuse are passed over, so a later assignment or drop cannot fail for that
      // reason.
      if (!target || target->IsAcceptedFrom(id.get())) return id;
    }
    return nullptr;
  }

  QrbTest::RunningApp app;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IAudio* audio = nullptr;
};

// Replaces the selection by exactly the given rows. The final count catches rows that took the
// call but did not end up selected, and the result is a bool so that callers can assert it.
bool ReviewSelect(TQRBEditControllerBase& controller, std::vector<std::uint32_t> rows) {
  controller.ClearSelection(true);
  for (std::uint32_t row : rows)
    if (!controller.Select(controller.GetElementAt(nullptr, row), true)) return false;
  return controller.GetSelectedCount() == rows.size();
}

Mpd_ns::IMPObject* ReviewModel(Bo_ns::IBlockObject* object) { return dynamic_cast<Mpd_ns::IMPObject*>(object); }

// Returns the ID object that lives inside the element, not a copy, so assigning through it edits
// the model in place. A wrong type or a missing property gives null.
template <typename T>
T* ReviewID(Bo_ns::IBlockObject* object, const wchar_t* property) {
  Mpd_ns::IMPObject* model = ReviewModel(object);
  return model ? dynamic_cast<T*>(model->AsPM()->GetPropertyObject(property)) : nullptr;
}

// The same for objects that come from a grid, which hands out its rows under another interface.
template <typename T>
T* ReviewID(Bo_ns::IQRBEditObject* object, const wchar_t* property) {
  auto* model = dynamic_cast<Mpd_ns::IMPObject*>(object);
  return model ? dynamic_cast<T*>(model->AsPM()->GetPropertyObject(property)) : nullptr;
}

// A missing function gives a text of its own, so a failed comparison shows that the function is
// absent instead of crashing.
std::wstring ReviewLabel(Mpd_ns::IOutputFct* function) {
  return function ? function->AsMPO()->AsEO()->GetLabel()->GetText() : L"(none)";
}

// The block IDs of a vector's elements in order.
std::vector<std::uint32_t> ReviewIDs(Bo_ns::IBOBaseVector* vector) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; vector && i < vector->Size(); ++i) ids.push_back(vector->GetByIndex(i)->GetID());
  return ids;
}

// The numbering expected of a list with this many elements: for 3 it is 0, 1, 2.
std::vector<std::uint32_t> ReviewPositions(std::uint32_t count) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < count; ++i) ids.push_back(i);
  return ids;
}

// Appends a function with the given priority directly to the model.
Mpd_ns::IOutputFct* ReviewAppendOF(ReviewOFScope& s, std::uint8_t priority) {
  // This goes past the controller and its limit check, so a list has to be rebuilt with
  // UpdateObjectsList before its count includes the new function. The size is taken after the
  // insertion: the third function gets number 2.
  Bo_ns::IBlockObject* made = s.OFs()->InsertNew(-1);
  if (!made) return nullptr;
  made->SetID(s.OFs()->Size() - 1, 0);
  ReviewModel(made)->AsPM()->SetPropertyUInt8(L"Priority", priority);
  return dynamic_cast<Mpd_ns::IOutputFct*>(made);
}

// Appends a condition to an output function, numbered by its position.
Bo_ns::IBlockObject* ReviewAppendCondition(Mpd_ns::IOutputFct* function) {
  // An empty function first gets its default at row 0, so the returned condition is an ordinary
  // one. The first call on a new function leaves two conditions, and three calls leave four.
  Bo_ns::IBOBaseVector* conditions = function->GetConditions();
  if (conditions->Size() == 0) {
    conditions->InsertNew(-1);
  }
  Bo_ns::IBlockObject* made = conditions->InsertNew(-1);
  // Row 0 is the default because of its number, so the numbers are brought in line with the
  // positions before anything reads them.
  conditions->RecalcIDs(0);
  return made;
}

}  // namespace reviewofctrl

using namespace reviewofctrl;

// The budget of output functions is read again on every rebuild of the list, so a priority edit,
// a removal or a paste is followed at once; a paste fits when the clipboard's functions, each
// counted as the list counts it, stay within the maximum, exactly filling it included.
TEST(ReviewOutputFctBudget, TheBudgetFollowsEditsAndAPasteMayFillItExactly) {
  {
    SCOPED_TRACE("priority edits under prioritisation, limit 4");
    ReviewOFScope s;
    // Priority 0 is the high one and counts twice here. The two functions use 1+1=2 at first,
    // 2+1=3 after the first edit and 2+2=4 after the second, which fills the budget.
    s.Budget(4, true);
    auto list = s.OFList();
    ASSERT_NE(ReviewAppendOF(s, 1), nullptr);
    ASSERT_NE(ReviewAppendOF(s, 1), nullptr);
    // The functions were added behind the list's back, so without the rebuild it would still
    // report the old count.
    list->UpdateObjectsList();
    EXPECT_EQ(list->GetMaximum(), 4);
    EXPECT_EQ(list->GetUsed(), 2);
    EXPECT_TRUE(list->IsActionEnabled(1));
    ReviewModel(s.OFs()->GetByIndex(0))->AsPM()->SetPropertyUInt8(L"Priority", 0);
    list->UpdateObjectsList();
    EXPECT_EQ(list->GetUsed(), 3);
    EXPECT_TRUE(list->IsActionEnabled(1));
    ReviewModel(s.OFs()->GetByIndex(1))->AsPM()->SetPropertyUInt8(L"Priority", 0);
    list->UpdateObjectsList();
    EXPECT_EQ(list->GetUsed(), 4);
    EXPECT_FALSE(list->IsActionEnabled(1)) << "two high-priority functions fill a limit of 4";
    // A removal frees two places at once.
    ASSERT_TRUE(ReviewSelect(*list, {1}));
    // Taking away one high-priority function brings the count from 4 to 2.
    ASSERT_TRUE(list->ExecuteAction(7, nullptr));
    EXPECT_EQ(s.OFs()->Size(), 1u);
    EXPECT_EQ(list->GetUsed(), 2);
    EXPECT_TRUE(list->IsActionEnabled(1));
  }
  struct Case {
    const char* what;
    bool prioritising;
    std::vector<std::uint8_t> priorities;  // of the listed functions
    std::vector<std::uint32_t> copied;     // rows put on the clipboard
    bool pasteEnabled;
  };
  // With the budget of 4 the five cases need 2+2=4, 3+2=5, 2+2=4, 2+2=4 and 3+2=5 places, in this
  // order. The second and the last go past it by one, so Paste has to be off there. Without
  // prioritisation a priority of 0 counts once.
  const Case cases[] = {
      {"one high-priority function copied into the two places left", true, {0}, {0}, true},
      {"one high-priority function copied into the one place left", true, {0, 1}, {0}, false},
      {"two low-priority functions copied into the two places left", true, {1, 1}, {0, 1}, true},
      {"two functions copied into the two places left", false, {0, 0}, {0, 1}, true},
      {"two functions copied into the one place left", false, {0, 0, 0}, {0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReviewOFScope s;
    s.Budget(4, c.prioritising);
    auto list = s.OFList();
    for (std::uint8_t priority : c.priorities) ASSERT_NE(ReviewAppendOF(s, priority), nullptr);
    list->UpdateObjectsList();
    ASSERT_TRUE(ReviewSelect(*list, c.copied));
    ASSERT_TRUE(list->ExecuteAction(3, nullptr));
    list->ClearSelection(true);
    EXPECT_EQ(list->IsActionEnabled(4), c.pasteEnabled);
    if (!c.pasteEnabled) continue;
    // The paste that fits exactly fills the budget; the pasted functions are numbered by position.
    const std::uint32_t before = s.OFs()->Size();
    ASSERT_TRUE(list->ExecuteAction(4, nullptr));
    // The priorities are gathered just for the failure message, to show which functions a wrong
    // paste brought in.
    std::string priorities;
    for (std::uint32_t i = 0; i < s.OFs()->Size(); ++i)
      priorities += std::to_string(ReviewModel(s.OFs()->GetByIndex(i))->AsPM()->GetPropertyUInt8(L"Priority")) + " ";
    EXPECT_EQ(s.OFs()->Size(), before + c.copied.size())
        << "priorities after the paste: " << priorities << "; on the clipboard: " << s.clipboard.GetCount();
    // Each enabled case fills the budget to the last place, so the same number holds with and
    // without prioritisation.
    EXPECT_EQ(list->GetUsed(), 4);
    EXPECT_FALSE(list->IsActionEnabled(1)) << "the budget is full";
    EXPECT_FALSE(list->IsActionEnabled(4)) << "the budget is full";
    // Copies bring along the numbers of their originals at first, so equal numbers would show here
    // if the paste did not renumber.
    EXPECT_EQ(ReviewIDs(s.OFs()), ReviewPositions(s.OFs()->Size()));
  }
}

// Action 109 runs only below the limit; the twin of a high-priority function takes its priority,
// so under prioritisation it takes two places. With one place left the insert would pass the
// device's limit.
TEST(ReviewOutputFctBudget, TheTwinOfAHighPriorityFunctionStaysWithinTheBudget) {
  ReviewOFScope s;
  QrbTest::MessageBoxRecorder boxes;
  s.Budget(4, true);
  auto list = s.OFList();
  // High plus low uses 3 of 4 places. A high-priority twin would bring that to 5.
  ASSERT_NE(ReviewAppendOF(s, 0), nullptr);
  ASSERT_NE(ReviewAppendOF(s, 1), nullptr);
  list->UpdateObjectsList();
  ASSERT_EQ(list->GetUsed(), 3);
  ASSERT_TRUE(ReviewSelect(*list, {0}));
  list->GetActionList()->Find(109)->Execute();
  list->UpdateObjectsList();
  // The usage is read from the audio model and not from the list, so the check does not rest on
  // the list's own counting.
  std::int32_t maximum = 0;
  std::int32_t used = 0;
  bool prioritising = false;
  bool anyLow = false;
  s.audio->GetOutputFctUsage(maximum, used, prioritising, anyLow);
  // The bound holds if the insert is refused and also if the twin comes in at a lower cost. The
  // message count in the text tells which of them happened when it fails.
  EXPECT_LE(used, maximum) << "functions " << s.OFs()->Size() << ", limit message shown "
                           << boxes.codes.size() << " times";
}

// Action 109 on the middle row: the new function stands below the left one, takes its label with
// "L" turned into "R", its priority and a copy of its conditions with both sources of format 1
// moved to sub-channel 1, while the left one keeps its own; every function is numbered by its
// position. One undo step takes all of it back.
TEST(ReviewRightChannelTwin, InsertBelowMovesBothSourcesLeavesTheLeftAloneAndIsOneStep) {
  ReviewOFScope s;
  auto list = s.OFList();
  // Three rows give the middle one a neighbour on each side, so a twin put in the wrong place or a
  // neighbour with a changed label is noticed.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(list->ExecuteAction(1, nullptr)) << i;
  ASSERT_EQ(s.OFs()->Size(), 3u);
  s.OF(0)->AsMPO()->AsEO()->SetLabel(L"Desk L");
  s.OF(1)->AsMPO()->AsEO()->SetLabel(L"Mic L");
  s.OF(2)->AsMPO()->AsEO()->SetLabel(L"Tail");
  Mpd_ns::IOutputFct* left = s.OF(1);
  left->AsMPO()->AsPM()->SetPropertyUInt8(L"Priority", 1);
  Mpd_ns::TAudioID stereo = s.StereoLeft();
  ASSERT_TRUE(stereo.IsAssigned());
  // A new selector's first signal is expected to have format 1 and to stand on sub-channel 0. If
  // it did not, the later change to sub-channel 1 would prove nothing.
  ASSERT_EQ(stereo.GetFormat(), 1u);
  ASSERT_EQ(stereo.GetSubChannel(), 0u);
  Mpd_ns::TAudioID mono = s.Mono();
  ASSERT_TRUE(mono.IsAssigned());
  Bo_ns::IBlockObject* condition = ReviewAppendCondition(left);
  ASSERT_NE(condition, nullptr);
  ReviewID<Mpd_ns::TAudioID>(condition, L"Source1")->AssignFrom(&stereo);
  ReviewID<Mpd_ns::TAudioID>(condition, L"Source2")->AssignFrom(&stereo);
  // The level marks this condition, so the copy can be checked for more than its sources.
  ReviewModel(condition)->AsPM()->SetPropertyInt8(L"Level1", -10);
  // A second condition with a mono source shows that the move to sub-channel 1 depends on the
  // format.
  Bo_ns::IBlockObject* monoCondition = ReviewAppendCondition(left);
  ReviewID<Mpd_ns::TAudioID>(monoCondition, L"Source1")->AssignFrom(&mono);
  list->UpdateObjectsList();
  // The default and the two appended conditions.
  ASSERT_EQ(left->GetConditions()->Size(), 3u);

  ASSERT_TRUE(ReviewSelect(*list, {1}));
  EXPECT_TRUE(list->IsActionEnabled(109));
  // The count is taken as a difference, because adding the functions has already left steps
  // behind.
  const std::size_t steps = s.app.Undo()->GetStepCount();
  list->GetActionList()->Find(109)->Execute();
  ASSERT_EQ(s.OFs()->Size(), 4u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  ASSERT_NE(s.app.Undo()->GetLastUndoStep(), nullptr);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Insert right Channel OF");
  EXPECT_EQ(ReviewLabel(s.OF(0)), L"Desk L");
  EXPECT_EQ(ReviewLabel(s.OF(1)), L"Mic L");
  EXPECT_EQ(ReviewLabel(s.OF(2)), L"Mic R");
  EXPECT_EQ(ReviewLabel(s.OF(3)), L"Tail");
  EXPECT_EQ(ReviewIDs(s.OFs()), ReviewPositions(4)) << "numbered by position after the move";
  Mpd_ns::IOutputFct* twin = s.OF(2);
  ASSERT_NE(twin, nullptr);
  // The new function is the selected one afterwards, so a further action would apply to it and not
  // to the left one.
  EXPECT_EQ(list->GetFirstSelected(), twin->AsMPO()->AsEO());
  EXPECT_EQ(twin->AsMPO()->AsPM()->GetPropertyUInt8(L"Priority"), 1u);
  EXPECT_EQ(list->GetElementText(list->GetElementAt(nullptr, 2), 2), L"L");
  ASSERT_EQ(twin->GetConditions()->Size(), 3u);
  EXPECT_EQ(ReviewIDs(twin->GetConditions()), ReviewPositions(3));
  // Row 0 is the copied default; the condition with the two stereo sources follows at index 1.
  Bo_ns::IBlockObject* copied = twin->GetConditions()->GetByIndex(1);
  EXPECT_EQ(ReviewID<Mpd_ns::TAudioID>(copied, L"Source1")->GetSubChannel(), 1u);
  EXPECT_EQ(ReviewID<Mpd_ns::TAudioID>(copied, L"Source2")->GetSubChannel(), 1u) << "the second source moves too";
  EXPECT_EQ(ReviewModel(copied)->AsPM()->GetPropertyInt8(L"Level1"), -10);
  EXPECT_EQ(ReviewID<Mpd_ns::TAudioID>(twin->GetConditions()->GetByIndex(2), L"Source1")->GetValue(), mono.GetValue())
      << "a mono source stays";
  // The left one keeps its own sources on sub-channel 0.
  EXPECT_EQ(ReviewID<Mpd_ns::TAudioID>(condition, L"Source1")->GetSubChannel(), 0u);
  // The pointer from the setup still names the left function's condition. Both its sources must be
  // unchanged, which fails if the twin shared the ID objects instead of copying them.
  EXPECT_EQ(ReviewID<Mpd_ns::TAudioID>(condition, L"Source2")->GetSubChannel(), 0u);
  for (std::uint32_t row = 0; row < 4; ++row)
    EXPECT_EQ(list->GetElementText(list->GetElementAt(nullptr, row), 0), std::to_wstring(row + 1));

  s.app.Undo()->Undo();
  // Undo works on the model, so the list is rebuilt before its rows are counted.
  list->UpdateObjectsList();
  ASSERT_EQ(s.OFs()->Size(), 3u);
  EXPECT_EQ(ReviewLabel(s.OF(1)), L"Mic L");
  EXPECT_EQ(ReviewLabel(s.OF(2)), L"Tail");
  EXPECT_EQ(ReviewIDs(s.OFs()), ReviewPositions(3));
  EXPECT_EQ(list->GetElementCount(nullptr, false, false), 3u);
}

// Action 110 replaces the selected function's own conditions by copies of the previous one's and
// takes its priority; on the first row and on two rows it is off and changes nothing.
TEST(ReviewRightChannelTwin, MakeRightReplacesTheOwnConditionsAndIsRefusedOnRowZeroAndTwoRows) {
  ReviewOFScope s;
  // The two functions use 2+1=3 places, and 4 after the change of priority. The limit of 8 keeps
  // the budget from getting in the way.
  s.Budget(8, true);
  auto list = s.OFList();
  Mpd_ns::IOutputFct* left = ReviewAppendOF(s, 0);
  Mpd_ns::IOutputFct* right = ReviewAppendOF(s, 1);
  ASSERT_TRUE(left && right);
  left->AsMPO()->AsEO()->SetLabel(L"Voice L");
  right->AsMPO()->AsEO()->SetLabel(L"Other");
  Mpd_ns::TAudioID stereo = s.StereoLeft();
  ASSERT_TRUE(stereo.IsAssigned());
  Bo_ns::IBlockObject* leftCondition = ReviewAppendCondition(left);
  // Just the second source is set here, so the move has to work without an assigned first source.
  ReviewID<Mpd_ns::TAudioID>(leftCondition, L"Source2")->AssignFrom(&stereo);
  // Three further conditions against the left one's single one make the sizes differ, 4 against 2.
  // Appending the copies instead of replacing would leave more than two.
  for (int i = 0; i < 3; ++i) ASSERT_NE(ReviewAppendCondition(right), nullptr);
  ASSERT_EQ(left->GetConditions()->Size(), 2u);
  ASSERT_EQ(right->GetConditions()->Size(), 4u);
  list->UpdateObjectsList();

  ASSERT_TRUE(ReviewSelect(*list, {0}));
  EXPECT_FALSE(list->IsActionEnabled(110));
  // Execution is tried as well as asked for, because a disabled action must also refuse when it is
  // called directly.
  EXPECT_FALSE(list->ExecuteAction(110, nullptr));
  ASSERT_TRUE(ReviewSelect(*list, {0, 1}));
  EXPECT_FALSE(list->IsActionEnabled(110));
  EXPECT_FALSE(list->ExecuteAction(110, nullptr));
  EXPECT_EQ(ReviewLabel(right), L"Other");

  ASSERT_TRUE(ReviewSelect(*list, {1}));
  ASSERT_TRUE(list->IsActionEnabled(110));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  list->GetActionList()->Find(110)->Execute();
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  ASSERT_NE(s.app.Undo()->GetLastUndoStep(), nullptr);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Make to right Channel OF");
  EXPECT_EQ(s.OFs()->Size(), 2u) << "110 adds nothing";
  // The function is fetched again by its row rather than through the earlier pointer, so the
  // checks hold even if the action puts a new object in its place.
  EXPECT_EQ(ReviewLabel(s.OF(1)), L"Voice R");
  EXPECT_EQ(s.OF(1)->AsMPO()->AsPM()->GetPropertyUInt8(L"Priority"), 0u);
  ASSERT_EQ(s.OF(1)->GetConditions()->Size(), 2u) << "its own conditions are replaced";
  EXPECT_EQ(ReviewID<Mpd_ns::TAudioID>(s.OF(1)->GetConditions()->GetByIndex(1), L"Source2")->GetSubChannel(), 1u);
  EXPECT_EQ(ReviewID<Mpd_ns::TAudioID>(leftCondition, L"Source2")->GetSubChannel(), 0u);
  EXPECT_EQ(list->GetSelectedCount(), 1u);
  EXPECT_EQ(list->GetFirstSelected(), s.OF(1)->AsMPO()->AsEO());
  EXPECT_EQ(list->GetElementText(list->GetElementAt(nullptr, 1), 2), L"") << "high priority now";

  s.app.Undo()->Undo();
  // The undone step has to bring back the label, the priority and all four conditions, since the
  // action changed these together.
  list->UpdateObjectsList();
  EXPECT_EQ(ReviewLabel(s.OF(1)), L"Other");
  EXPECT_EQ(s.OF(1)->AsMPO()->AsPM()->GetPropertyUInt8(L"Priority"), 1u);
  EXPECT_EQ(s.OF(1)->GetConditions()->Size(), 4u);
}

// The super output function's twin: inputs copied and numbered from 0, the stereo source of each
// copied conditional source on sub-channel 1, the left one unchanged, one step named for SOFs.
TEST(ReviewRightChannelTwin, TheSuperOutputFunctionTwinCopiesItsInputsAsOneStep) {
  ReviewOFScope s;
  // The limit is raised or lowered before the controllers are made, so that the two inputs needed
  // below are sure to fit.
  ReviewOFScope::Constants({L"MAX_SOF_INPUTS_COUNT=4"});
  auto list = s.SOFList();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(list->ExecuteAction(1, nullptr)) << i;
  ASSERT_EQ(s.SOFs()->Size(), 2u);
  Mpd_ns::ISuperOutputFct* left = s.SOF(0);
  left->AsMPO()->AsEO()->SetLabel(L"Bus L");
  s.SOF(1)->AsMPO()->AsEO()->SetLabel(L"Next");
  ASSERT_TRUE(ReviewSelect(*list, {0}));
  auto inputs = s.Slave<TEditControllerSOFInput>(*list);
  ASSERT_EQ(inputs->GetSuperOutputFct(), left);
  while (left->GetInputs()->Size() < 2 && inputs->IsActionEnabled(1)) ASSERT_TRUE(inputs->ExecuteAction(1, nullptr));
  ASSERT_EQ(left->GetInputs()->Size(), 2u);
  // An input is itself a vector, and its elements are the conditional sources. The cast to the
  // vector interface is what reaches them.
  auto* secondInput = dynamic_cast<Bo_ns::IBOBaseVector*>(left->GetInputs()->GetByIndex(1));
  ASSERT_NE(secondInput, nullptr);
  ASSERT_GT(secondInput->Size(), 0u);
  Mpd_ns::TAudioID stereo = s.StereoLeft();
  ASSERT_TRUE(stereo.IsAssigned());
  // The last source is the one that gets the stereo signal, and its copy is looked up at the same
  // place in the twin's second input.
  Bo_ns::IBlockObject* source = secondInput->GetByIndex(secondInput->Size() - 1);
  ReviewID<Mpd_ns::TAudioID>(source, L"SourceID")->AssignFrom(&stereo);
  const std::uint32_t sources = secondInput->Size();

  ASSERT_TRUE(ReviewSelect(*list, {0}));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  list->GetActionList()->Find(109)->Execute();
  // Two functions plus the twin, which goes to row 1 and pushes "Next" down to row 2.
  ASSERT_EQ(s.SOFs()->Size(), 3u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  ASSERT_NE(s.app.Undo()->GetLastUndoStep(), nullptr);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Insert right Channel SOF");
  Mpd_ns::ISuperOutputFct* twin = s.SOF(1);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->AsMPO()->AsEO()->GetLabel()->GetText(), L"Bus R");
  EXPECT_EQ(s.SOF(2)->AsMPO()->AsEO()->GetLabel()->GetText(), L"Next");
  EXPECT_EQ(ReviewIDs(s.SOFs()), ReviewPositions(3));
  ASSERT_EQ(twin->GetInputs()->Size(), 2u);
  EXPECT_EQ(ReviewIDs(twin->GetInputs()), ReviewPositions(2)) << "inputs numbered from 0";
  auto* copiedInput = dynamic_cast<Bo_ns::IBOBaseVector*>(twin->GetInputs()->GetByIndex(1));
  ASSERT_NE(copiedInput, nullptr);
  ASSERT_EQ(copiedInput->Size(), sources);
  EXPECT_EQ(ReviewID<Mpd_ns::TAudioID>(copiedInput->GetByIndex(sources - 1), L"SourceID")->GetSubChannel(), 1u);
  // The source object of the left function is checked through the pointer taken before the insert,
  // so a shared or moved ID would show.
  EXPECT_EQ(ReviewID<Mpd_ns::TAudioID>(source, L"SourceID")->GetSubChannel(), 0u) << "the left one keeps its source";

  s.app.Undo()->Undo();
  list->UpdateObjectsList();
  ASSERT_EQ(s.SOFs()->Size(), 2u);
  EXPECT_EQ(s.SOF(1)->AsMPO()->AsEO()->GetLabel()->GetText(), L"Next");
}

// Pastes of conditions and of inputs count the clipboard against the limit, not only one free
// place; a paste that fits renumbers the conditions by position, so only row 0 is the default.
TEST(ReviewPasteWithinLimit, ConditionsAndInputsPasteOnlyWhatFits) {
  {
    SCOPED_TRACE("conditions, limit 3");
    ReviewOFScope s;
    ReviewOFScope::Constants({L"MAX_OUTPUT_FCT_CONDITIONS=3"});
    auto list = s.OFList();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(list->ExecuteAction(1, nullptr)) << i;
    ASSERT_TRUE(ReviewSelect(*list, {0}));
    auto grid = s.Slave<TEditControllerOutputFctConds>(*list);
    ASSERT_EQ(grid->GetOutputFct(), s.OF(0));
    ASSERT_EQ(grid->GetMaximum(), 3);
    ASSERT_TRUE(grid->ExecuteAction(1, nullptr));
    ASSERT_EQ(grid->ConditionCount(), 2u);
    // The level serves as a mark, so the condition can be recognised after it has been pasted into
    // another function.
    ReviewModel(s.OF(0)->GetConditions()->GetByIndex(1))->AsPM()->SetPropertyInt8(L"Level1", -7);
    // The second function gets one condition more than its default: two of three places taken.
    ReviewAppendCondition(s.OF(1));
    ASSERT_EQ(s.OF(1)->GetConditions()->Size(), 2u);
    ASSERT_EQ(s.OF(2)->GetConditions()->Size(), 1u);

    // The default is copied along on purpose. In the target it must become an ordinary condition,
    // because the target has a default of its own.
    ASSERT_TRUE(ReviewSelect(*grid, {0, 1}));
    ASSERT_TRUE(grid->ExecuteAction(3, nullptr));
    EXPECT_FALSE(grid->IsActionEnabled(4)) << "two copied conditions into one free place";
    ASSERT_TRUE(ReviewSelect(*list, {1}));
    // The grid keeps showing the first function until it is told to follow the list's new
    // selection.
    grid->UpdateContext(list.get());
    ASSERT_EQ(grid->GetOutputFct(), s.OF(1));
    EXPECT_FALSE(grid->IsActionEnabled(4)) << "two copied conditions into one free place";
    ASSERT_TRUE(ReviewSelect(*list, {2}));
    grid->UpdateContext(list.get());
    ASSERT_EQ(grid->GetOutputFct(), s.OF(2));
    ASSERT_TRUE(grid->IsActionEnabled(4)) << "two copied conditions into two free places";
    // One condition is there and two arrive, which makes three. The copied default lands on row 1
    // and the marked condition on row 2, where its level is read below.
    ASSERT_TRUE(grid->ExecuteAction(4, nullptr));
    Bo_ns::IBOBaseVector* pasted = s.OF(2)->GetConditions();
    ASSERT_EQ(pasted->Size(), 3u);
    EXPECT_EQ(ReviewIDs(pasted), ReviewPositions(3)) << "one default only";
    EXPECT_FALSE(grid->IsActionEnabled(1));
    EXPECT_FALSE(grid->IsActionEnabled(4));
    // The default text is counted over all three rows, since a copied default that kept its number
    // would show it a second time.
    int defaults = 0;
    for (std::uint32_t row = 0; row < 3; ++row)
      if (grid->GetElementText(grid->GetElementAt(nullptr, row), 1) == L"(Default)") ++defaults;
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(grid->GetElementText(grid->GetElementAt(nullptr, 0), 1), L"(Default)");
    EXPECT_EQ(grid->GetElementText(grid->GetElementAt(nullptr, 2), 4), L"-7 dB");
  }
  {
    SCOPED_TRACE("inputs, limit of two more than a new function has");
    ReviewOFScope s;
    auto list = s.SOFList();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(list->ExecuteAction(1, nullptr)) << i;
    const std::uint32_t initial = s.SOF(0)->GetInputs()->Size();
    ASSERT_GE(initial, 2u) << "a new function's inputs to copy";
    // With two inputs in a new function the limit would be 4. Deriving it from the model keeps the
    // test right when a new function starts with another number.
    const std::uint32_t limit = initial + 2;
    // The functions are made first, as their initial number of inputs has to be known before the
    // limit can be worked out.
    ReviewOFScope::Constants({L"MAX_SOF_INPUTS_COUNT=" + std::to_wstring(limit)});
    ASSERT_TRUE(ReviewSelect(*list, {0}));
    auto inputs = s.Slave<TEditControllerSOFInput>(*list);
    ASSERT_EQ(inputs->GetMaximum(), static_cast<std::int32_t>(limit));
    ASSERT_TRUE(ReviewSelect(*inputs, {0, 1}));
    ASSERT_TRUE(inputs->ExecuteAction(3, nullptr));
    // The second function with one input more: one place left.
    ASSERT_TRUE(ReviewSelect(*list, {1}));
    inputs->UpdateContext(list.get());
    ASSERT_EQ(inputs->GetSuperOutputFct(), s.SOF(1));
    // With one more input a single place is left, so Add stays on while a paste of two would go
    // past the limit by one.
    ASSERT_TRUE(inputs->ExecuteAction(1, nullptr));
    ASSERT_EQ(s.SOF(1)->GetInputs()->Size(), initial + 1);
    inputs->ClearSelection(true);
    EXPECT_TRUE(inputs->IsActionEnabled(1)) << "one place is free";
    EXPECT_FALSE(inputs->IsActionEnabled(4)) << "two copied inputs into one free place";
    // The third with what it had: two places, the paste fits exactly.
    ASSERT_TRUE(ReviewSelect(*list, {2}));
    inputs->UpdateContext(list.get());
    ASSERT_EQ(inputs->GetSuperOutputFct(), s.SOF(2));
    inputs->ClearSelection(true);
    ASSERT_TRUE(inputs->IsActionEnabled(4)) << "two copied inputs into two free places";
    ASSERT_TRUE(inputs->ExecuteAction(4, nullptr));
    // Two inputs onto the initial number reach the limit exactly, after which both Add and Paste
    // go off.
    EXPECT_EQ(s.SOF(2)->GetInputs()->Size(), limit);
    EXPECT_EQ(ReviewIDs(s.SOF(2)->GetInputs()), ReviewPositions(limit));
    EXPECT_FALSE(inputs->IsActionEnabled(1));
    EXPECT_FALSE(inputs->IsActionEnabled(4));
  }
}

// New functions are numbered by their position from 0, also after a removal: no two functions
// of a list share a number.
TEST(ReviewOutputFctNumbering, AddAfterARemovalGivesEveryFunctionItsOwnNumber) {
  ReviewOFScope s;
  auto list = s.OFList();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(list->ExecuteAction(1, nullptr)) << i;
  EXPECT_EQ(ReviewIDs(s.OFs()), ReviewPositions(3)) << "three added to an empty list";
  // Taking out the middle one would leave the numbers 0 and 2 if nothing were renumbered. A new
  // function numbered by the count would then get 2 a second time.
  ASSERT_TRUE(ReviewSelect(*list, {1}));
  ASSERT_TRUE(list->ExecuteAction(7, nullptr));
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  ASSERT_EQ(s.OFs()->Size(), 3u);
  const std::vector<std::uint32_t> ids = ReviewIDs(s.OFs());
  EXPECT_EQ(ids, ReviewPositions(3));
  EXPECT_EQ(std::set<std::uint32_t>(ids.begin(), ids.end()).size(), ids.size()) << "a number used twice";
}

// The conditional sources of an input: Add is Add and then the pick of the new source's
// "ConditionID"; the cell edits pick their columns' properties, the condition only off row 0 and
// the picks only for exactly one selected source; the texts show "(Default)", the phase mark and
// the level with the pot's name; going away it tells the three source windows.
TEST(ReviewConditionalSources, AddPicksCellEditsTextsAndRelease) {
  ReviewOFScope s;
  // Declared after the scope, so the window is taken out of the application while that still
  // exists.
  ReviewOFMessages messages(s.app);
  auto list = s.SOFList();
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  ASSERT_TRUE(ReviewSelect(*list, {0}));
  auto inputs = s.Slave<TEditControllerSOFInput>(*list);
  if (s.SOF(0)->GetInputs()->Size() == 0) {
    ASSERT_TRUE(inputs->ExecuteAction(1, nullptr));
  }
  ASSERT_TRUE(ReviewSelect(*inputs, {0}));
  auto grid = s.Slave<TEditControllerSOFConds>(*inputs);
  ASSERT_NE(grid->GetInput(), nullptr);
  EXPECT_EQ(grid->GetCaption(), L"(TODO)");
  // The number a new input brings is not fixed here; the new source's row and its shown number are
  // worked out from it.
  const std::uint32_t had = grid->ConditionCount();
  ASSERT_GE(had, 1u);
  // Making and filling the grids may have sent messages, so the record is emptied right before the
  // step that is checked.
  messages.sent.clear();
  grid->GetActionList()->Find(1)->Execute();
  ASSERT_EQ(grid->ConditionCount(), had + 1);
  ASSERT_EQ(messages.sent.size(), 1u) << "Add, then the pick of the condition";
  EXPECT_EQ(messages.sent[0].message, 1128u);
  EXPECT_EQ(messages.sent[0].dropProperty, L"ConditionID");
  Bo_ns::IQRBEditObject* made = grid->GetFirstSelected();
  ASSERT_NE(made, nullptr);
  // The message carries the address of the ID as its ILogicID interface. With several base classes
  // that address can differ from the object's own, so the cast goes through the same interface
  // before the comparison.
  EXPECT_EQ(messages.sent[0].lParam,
            reinterpret_cast<Platform::LParam>(static_cast<Mpd_ns::ILogicID*>(ReviewID<Mpd_ns::TLogicID>(made, L"ConditionID"))));

  // The new source was added at the end, so its row index equals the number of sources there were
  // before.
  const auto row = static_cast<std::int32_t>(had);
  struct Case {
    const char* what;
    std::vector<std::uint32_t> selected;
    std::int32_t row;
    std::int32_t column;
    std::uint32_t message;  // 0: nothing sent
    const wchar_t* property;
  };
  // Columns 0 and 1 pick the condition, 2 and 3 the source and 4 the pot, while 5 picks nothing.
  // The default row has no condition to pick, and with two rows selected it would be unclear which
  // source should take the pick.
  const Case cases[] = {
      {"column 0 of a source", {had}, row, 0, 1128, L"ConditionID"},
      {"column 1 of a source", {had}, row, 1, 1128, L"ConditionID"},
      {"column 1 of the default", {0}, 0, 1, 0, L""},
      {"column 2", {had}, row, 2, 1138, L"SourceID"},
      {"column 3", {had}, row, 3, 1138, L"SourceID"},
      {"column 4", {had}, row, 4, 1140, L"PotID"},
      {"column 5", {had}, row, 5, 0, L""},
      {"column 2 with two selected", {0, had}, row, 2, 0, L""},
      {"column 4 with two selected", {0, had}, row, 4, 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(ReviewSelect(*grid, c.selected));
    messages.sent.clear();
    grid->DoDropProperty(c.row, c.column);
    if (c.message == 0) {
      // The text after the expectation is evaluated on failure alone, and then the list has a
      // first entry to read.
      EXPECT_TRUE(messages.sent.empty()) << messages.sent.front().message;
      continue;
    }
    ASSERT_EQ(messages.sent.size(), 1u);
    EXPECT_EQ(messages.sent[0].message, c.message);
    EXPECT_EQ(messages.sent[0].dropProperty, c.property);
  }

  // Texts of the new source: a phased mono source, a level with a pot.
  Mpd_ns::TAudioID mono = s.Mono();
  ASSERT_TRUE(mono.IsAssigned());
  ReviewID<Mpd_ns::TAudioID>(made, L"SourceID")->AssignFrom(&mono);
  ReviewID<Mpd_ns::TAudioID>(made, L"SourceID")->SetPhase(true);
  // The pot is chosen with the new source's own property as the judge, so setting it below gives a
  // value that the property accepts.
  std::unique_ptr<Mpd_ns::TPotID> pot = s.DevicePot(made, L"PotID");
  ASSERT_NE(pot, nullptr);
  ReviewID<Mpd_ns::TPotID>(made, L"PotID")->SetValue(pot->GetValue());
  ASSERT_TRUE(ReviewID<Mpd_ns::TPotID>(made, L"PotID")->IsAssigned());
  dynamic_cast<Mpd_ns::IMPObject*>(made)->AsPM()->SetPropertyInt8(L"Level", 6);
  // The pot's name depends on the sample device, so it is read from the ID and built into the
  // expected cell text.
  const std::wstring potName = ReviewID<Mpd_ns::TPotID>(made, L"PotID")->GetEditText();
  EXPECT_EQ(grid->GetElementText(grid->GetElementAt(nullptr, 0), 1), L"(Default)");
  EXPECT_EQ(grid->GetElementText(made, 0), std::to_wstring(had + 1));
  EXPECT_EQ(grid->GetElementText(made, 2), ReviewID<Mpd_ns::TAudioID>(made, L"SourceID")->GetEditText());
  EXPECT_EQ(grid->GetElementText(made, 3), L"\u03C6");
  EXPECT_EQ(grid->GetElementText(made, 4), L"6 dB + " + potName);
  for (std::int32_t column : {5, 6, 7}) EXPECT_EQ(grid->GetElementText(made, column), L"") << column;
  // "Set Level1 to Off" over the selection, one step.
  ASSERT_TRUE(ReviewSelect(*grid, {0, had}));
  const std::size_t steps = s.app.Undo()->GetStepCount();
  grid->GetActionList()->Find(102)->Execute();
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(grid->GetElementText(made, 4), L"Off + " + potName);
  // The default may show a pot's name after its level, so just the start of the text is compared.
  EXPECT_EQ(grid->GetElementText(grid->GetElementAt(nullptr, 0), 4).substr(0, 3), L"Off");
  s.app.Undo()->Undo();
  grid->UpdateObjectsList();
  // The row is fetched again after the undo and the rebuild instead of relying on the earlier
  // pointer.
  EXPECT_EQ(grid->GetElementText(grid->GetElementAt(nullptr, had), 4), L"6 dB + " + potName);

  messages.sent.clear();
  // Destroying the grid is what sends the release messages. The window outlives it here, so they
  // are still recorded, one for each of the values 1, 2 and 3 and in this order.
  grid.reset();
  std::vector<Platform::LParam> released;
  for (const auto& m : messages.sent)
    if (m.message == 1141) released.push_back(m.lParam);
  EXPECT_EQ(released, (std::vector<Platform::LParam>{1, 2, 3}));
}

// Conditions are reordered by dragging them within the grid, but never the default: row 0 can
// neither be dragged nor be the target of a reorder; a reorder keeps the numbering by position.
TEST(ReviewConditionReorder, TheDefaultRowNeitherMovesNorIsMovedOnto) {
  ReviewOFScope s;
  ReviewOFScope::Constants({L"MAX_OUTPUT_FCT_CONDITIONS=8"});
  auto list = s.OFList();
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  ASSERT_TRUE(ReviewSelect(*list, {0}));
  auto grid = s.Slave<TEditControllerOutputFctConds>(*list);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(grid->ExecuteAction(1, nullptr)) << i;
  ASSERT_EQ(grid->ConditionCount(), 4u);
  // The levels 0, -1, -2 and -3 mark the rows, so the order after a move can be read off them.
  for (std::uint32_t i = 0; i < 4; ++i)
    ReviewModel(s.OF(0)->GetConditions()->GetByIndex(i))->AsPM()->SetPropertyInt8(L"Level1", static_cast<std::int8_t>(-static_cast<int>(i)));
  grid->UpdateObjectsList();
  EXPECT_FALSE(grid->IsActionSupported(53) && grid->IsActionEnabled(53)) << "the base's own reordering stays off";

  // Own drags: the selection as the grid's own drag object.
  auto ownDrag = [&](std::uint32_t row) {
    // The lambda returns a value, and a fatal assertion can be used just in functions that return
    // nothing, so a failed selection is reported without stopping here.
    EXPECT_TRUE(ReviewSelect(*grid, {row}));
    // Action 54 is the grid's own reordering, unlike the base's 53, which has been found off
    // above.
    TQRBEditCtrlDragObject* made = grid->GetDragObject(nullptr, 54, true, true);
    // The row the drag starts from, as the visualizer notes it.
    if (made) made->SourcePos.index = static_cast<std::int32_t>(row);
    return made;
  };
  TQRBEditCtrlDragObject* drag = ownDrag(0);
  ASSERT_NE(drag, nullptr);
  EXPECT_FALSE(grid->IsActionEnabled(54, drag)) << "the default row is not dragged";
  drag = ownDrag(2);
  ASSERT_NE(drag, nullptr);
  EXPECT_TRUE(grid->IsActionEnabled(54, drag));
  struct Case {
    std::int32_t target;
    bool accepted;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
    SCOPED_TRACE(c.target);
    // The drag is made anew for each target, so the answer for one target cannot be taken over
    // from the one before.
    drag = ownDrag(2);
    ASSERT_NE(drag, nullptr);
    drag->TargetIndex = c.target;
    drag->TargetColumn = 2;
    // The hit has to name the row under the pointer before the grid is asked, since the answer
    // depends on the target and not just on the dragged row.
    grid->SetDragHit(drag, grid->GetElementAt(nullptr, static_cast<std::uint32_t>(c.target)));
    grid->CanAcceptDrag(drag);
    EXPECT_EQ(drag->Accept, c.accepted);
  }
  // The move itself: row 2 onto row 1.
  drag = ownDrag(2);
  ASSERT_NE(drag, nullptr);
  drag->TargetIndex = 1;
  drag->TargetColumn = 2;
  grid->SetDragHit(drag, grid->GetElementAt(nullptr, 1));
  // The drop is carried out after this query has accepted it, the same order that the drop test
  // further down keeps.
  grid->QueryDropHandler(drag);
  ASSERT_TRUE(drag->Accept);
  EXPECT_TRUE(grid->DoDragDrop(drag, 1, 1));
  grid->UpdateObjectsList();
  Bo_ns::IBOBaseVector* conditions = s.OF(0)->GetConditions();
  ASSERT_EQ(conditions->Size(), 4u);
  std::vector<std::int32_t> levels;
  for (std::uint32_t i = 0; i < 4; ++i) levels.push_back(ReviewModel(conditions->GetByIndex(i))->AsPM()->GetPropertyInt8(L"Level1"));
  // Levels 0, -1, -2, -3 become 0, -2, -1, -3: the row with -2 goes above the one with -1, and the
  // default and the last row keep their places.
  EXPECT_EQ(levels, (std::vector<std::int32_t>{0, -2, -1, -3}));
  EXPECT_EQ(ReviewIDs(conditions), ReviewPositions(4));
  EXPECT_EQ(grid->GetElementText(grid->GetElementAt(nullptr, 0), 1), L"(Default)");
}

// 120 output functions with 10 conditions each: the list's context with every cell text, and
// the grid's context with every cell text of the last function, each within 50 ms; the enabling
// query of Add, asked at every idle update, within 10 microseconds.
TEST(ReviewOutputFctSpeed, ListsOfOneHundredTwentyFunctionsAreQuick) {
  ReviewOFScope s;
  // Each function counts once, so 120 of 400 places are used and Add stays enabled for the whole
  // measurement.
  s.Budget(400, false);
  for (int i = 0; i < 120; ++i) {
    Mpd_ns::IOutputFct* function = ReviewAppendOF(s, 1);
    ASSERT_NE(function, nullptr) << i;
    function->AsMPO()->AsEO()->SetLabel(L"OF " + std::to_wstring(i));
    while (function->GetConditions()->Size() < 10) ASSERT_NE(ReviewAppendCondition(function), nullptr);
  }
  ASSERT_EQ(s.OFs()->Size(), 120u);
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };

  // The lengths are summed and checked at the end, so the texts are really produced and not
  // optimised away.
  std::size_t characters = 0;
  auto start = Clock::now();
  // Making the list falls within the measured time, because building its rows is part of what a
  // user waits for.
  auto list = s.OFList();
  for (std::uint32_t row = 0; row < 120; ++row)
    for (std::int32_t column = 0; column < 3; ++column)
      characters += list->GetElementText(list->GetElementAt(nullptr, row), column).size();
  const double listTime = ms(Clock::now() - start);
  ASSERT_EQ(list->GetElementCount(nullptr, false, false), 120u);
  EXPECT_EQ(list->GetElementText(list->GetElementAt(nullptr, 119), 0), L"120");

  // The selection is made before the clock is restarted, so the second figure covers the grid
  // alone.
  ASSERT_TRUE(ReviewSelect(*list, {119}));
  start = Clock::now();
  auto grid = s.Slave<TEditControllerOutputFctConds>(*list);
  for (std::uint32_t row = 0; row < 10; ++row)
    for (std::int32_t column = 0; column < 8; ++column)
      characters += grid->GetElementText(grid->GetElementAt(nullptr, row), column).size();
  const double gridTime = ms(Clock::now() - start);
  EXPECT_EQ(grid->ConditionCount(), 10u);
  EXPECT_GT(characters, 0u);

  constexpr int kQueries = 20000;
  int enabled = 0;
  start = Clock::now();
  for (int i = 0; i < kQueries; ++i) enabled += list->IsActionEnabled(1) ? 1 : 0;
  // The total in milliseconds becomes microseconds for one query: 20 ms over 20000 queries would
  // be 1 microsecond each.
  const double perQuery = ms(Clock::now() - start) * 1000.0 / kQueries;
  // Counting the answers keeps the loop from being dropped and shows that the enabled path was the
  // one measured.
  EXPECT_EQ(enabled, kQueries);
  RecordProperty("list_ms", std::to_string(listTime));
  RecordProperty("grid_ms", std::to_string(gridTime));
  RecordProperty("add_query_us", std::to_string(perQuery));
  // Sanitizers slow the code down, so the bounds do not apply there. The figures have been
  // recorded before, and the functional checks above have run as well.
  if (QrbTest::kUnderSanitizer) return;
  EXPECT_LT(listTime, 50.0) << "list context and cells";
  EXPECT_LT(gridTime, 50.0) << "grid context and cells";
  EXPECT_LT(perQuery, 10.0) << "microseconds per Add query";
}

// A source dropped on the drop row adds a condition that takes it: for an output function by the
// property of the drop column where the kinds fit (and nothing where they do not), for a
// conditional source by its kind whatever the column.
TEST(ReviewDropThatAdds, TheNewConditionTakesTheDroppedSourceWhereItFits) {
  struct Case {
    const char* what;
    bool superFunction;
    bool pot;  // else a mono audio ID
    std::int32_t column;
    const wchar_t* property;  // that takes the ID; null: none
  };
  // The first four cases go by the column: a pot fits 4 and 7, an audio ID fits 5, and a pot on 2
  // finds no place. The last two drop on a column of another kind and still reach the property
  // that suits the dragged ID.
  const Case cases[] = {
      {"a pot on the second pot column", false, true, 7, L"Pot2"},
      {"a pot on the first pot column", false, true, 4, L"Pot1"},
      {"a pot on an audio column", false, true, 2, nullptr},
      {"an audio ID on the second source column", false, false, 5, L"Source2"},
      {"a pot on the audio column of a source", true, true, 2, L"PotID"},
      {"an audio ID on the condition column of a source", true, false, 1, L"SourceID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReviewOFScope s;
    // Both kinds of grid are held through their common base class, so everything after the setup
    // is the same for them.
    std::unique_ptr<TEditControllerCondListBase> grid;
    std::unique_ptr<TEditControllerOutputFct> list;
    std::unique_ptr<TEditControllerSuperOutputFct> supers;
    std::unique_ptr<TEditControllerSOFInput> inputs;
    if (c.superFunction) {
      supers = s.SOFList();
      ASSERT_TRUE(supers->ExecuteAction(1, nullptr));
      ASSERT_TRUE(ReviewSelect(*supers, {0}));
      inputs = s.Slave<TEditControllerSOFInput>(*supers);
      ASSERT_TRUE(ReviewSelect(*inputs, {0}));
      grid = s.Slave<TEditControllerSOFConds>(*inputs);
    } else {
      list = s.OFList();
      ASSERT_TRUE(list->ExecuteAction(1, nullptr));
      ASSERT_TRUE(ReviewSelect(*list, {0}));
      grid = s.Slave<TEditControllerOutputFctConds>(*list);
    }
    const std::uint32_t had = grid->ConditionCount();
    ASSERT_GE(had, 1u);
    ASSERT_TRUE(grid->IsActionEnabled(1));
    Mpd_ns::TAudioID mono = s.Mono();
    ASSERT_TRUE(mono.IsAssigned());
    // The default's own property decides which pots are suitable, so a refusal later is due to the
    // column and not to the pot.
    std::unique_ptr<Mpd_ns::TPotID> pot = s.DevicePot(grid->GetElementAt(nullptr, 0), c.superFunction ? L"PotID" : L"Pot1");
    ASSERT_NE(pot, nullptr);
    // The two ID types are cast to their shared interface, because both branches of the choice
    // need one type.
    Bo_ns::IQRBEditObject* dragged =
        c.pot ? static_cast<Bo_ns::IQRBEditObject*>(pot.get()) : static_cast<Bo_ns::IQRBEditObject*>(&mono);
    const std::uint32_t value = c.pot ? pot->GetValue() : mono.GetValue();

    // The list shows one more row after the conditions, and a drop there means adding. The
    // assertion that follows confirms that this last row is the marked one.
    const std::uint32_t dropRow = grid->GetElementCount(nullptr, false, false) - 1;
    ASSERT_TRUE(grid->IsElementMarked(grid->GetElementAt(nullptr, dropRow))) << "the drop row";
    TQRBEditCtrlDragObject* drag = grid->CreateActionParams(0, nullptr, false, true);
    drag->AddSrcObject(dragged, false, nullptr);
    drag->TargetIndex = static_cast<std::int32_t>(dropRow);
    drag->TargetColumn = c.column;
    grid->SetDragHit(drag, grid->GetElementAt(nullptr, dropRow));
    grid->QueryDropHandler(drag);
    if (!drag->Accept) {
      // A refusal is right for the case without a property. Should such a drop be accepted all the
      // same, the checks below require that the new condition holds no ID at all.
      EXPECT_EQ(c.property, nullptr) << "refused";
      // The drag object is emptied on both ways out, while the IDs it refers to still exist in
      // this pass of the loop.
      drag->Reset();
      continue;
    }
    EXPECT_TRUE(grid->DoDragDrop(drag, static_cast<std::int32_t>(dropRow), 0));
    drag->Reset();
    ASSERT_EQ(grid->ConditionCount(), had + 1);
    Bo_ns::IQRBEditObject* made = grid->GetElementAt(nullptr, had);
    ASSERT_NE(made, nullptr);
    // All ID properties of the new condition are looked at, so an ID that lands in a second place,
    // or in the wrong one, is noticed too.
    const std::vector<const wchar_t*> properties =
        c.superFunction ? std::vector<const wchar_t*>{L"ConditionID", L"SourceID", L"PotID"}
                        : std::vector<const wchar_t*>{L"Condition", L"Source1", L"Source2", L"Pot1", L"Pot2"};
    for (const wchar_t* property : properties) {
      auto* model = dynamic_cast<Mpd_ns::IMPObject*>(made);
      Bo_ns::IQRBEditObject* id = dynamic_cast<Bo_ns::IQRBEditObject*>(model->AsPM()->GetPropertyObject(property));
      // The three casts exclude one another for the listed properties, and an ID that nothing was
      // assigned to is expected to read 0.
      std::uint32_t held = 0;
      if (auto* audioID = dynamic_cast<Mpd_ns::TAudioID*>(id)) held = audioID->GetValue();
      if (auto* potID = dynamic_cast<Mpd_ns::TPotID*>(id)) held = potID->GetValue();
      if (auto* logicID = dynamic_cast<Mpd_ns::TLogicID*>(id)) held = logicID->GetValue();
      // The null test has to come first, as a string cannot be compared with a null pointer.
      const bool takes = c.property && std::wstring(property) == c.property;
      EXPECT_EQ(held, takes ? value : 0u) << Platform::ToUtf8(property);
    }
  }
}

// The super output functions count each listed function once against the device's
// "RESOURCE.MAX_SUPER_OUTPUT_FCTS_ENH": at the limit Add is off, and the twin insert shows the
// limit message and adds nothing.
TEST(ReviewOutputFctBudget, TheSuperOutputFunctionLimit) {
  ReviewOFScope s;
  QrbTest::MessageBoxRecorder boxes;
  // The limit is set before the list is made. One function with one on the clipboard comes to 2
  // and fits, while two with one come to 3, so Paste goes off after the second Add.
  s.Override(L"RESOURCE.MAX_SUPER_OUTPUT_FCTS_ENH", 2);
  auto list = s.SOFList();
  EXPECT_EQ(list->GetMaximum(), 2);
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  ASSERT_TRUE(ReviewSelect(*list, {0}));
  ASSERT_TRUE(list->ExecuteAction(3, nullptr));
  list->ClearSelection(true);
  EXPECT_TRUE(list->IsActionEnabled(4)) << "one copied into one free place";
  ASSERT_TRUE(list->ExecuteAction(1, nullptr));
  ASSERT_EQ(s.SOFs()->Size(), 2u);
  EXPECT_EQ(list->GetUsed(), 2);
  EXPECT_FALSE(list->IsActionEnabled(1));
  EXPECT_FALSE(list->IsActionEnabled(4));
  ASSERT_TRUE(ReviewSelect(*list, {0}));
  EXPECT_TRUE(list->IsActionEnabled(109)) << "109 stays enabled at the limit";
  // Nothing below may leave an undo step: a refused insert that opened and closed an empty one
  // would show here.
  const std::size_t steps = s.app.Undo()->GetStepCount();
  // Both actions are run through the action list although the limit is reached. Each shows the
  // message once, which gives the two equal codes, and the number of functions stays at 2.
  list->GetActionList()->Find(109)->Execute();
  list->GetActionList()->Find(1)->Execute();
  EXPECT_EQ(boxes.codes, (std::vector<std::uint32_t>{kMsgMaxOutputFcts, kMsgMaxOutputFcts}));
  EXPECT_EQ(s.SOFs()->Size(), 2u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
}
