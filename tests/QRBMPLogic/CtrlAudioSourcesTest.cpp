// The audio sources of the controllers on a real device of the built-in sample database with its
// units: drops of unit signals onto the fader channels (a channel that takes the signal, one
// that refuses it, the assignment to the selection, the drop row with and without free
// addresses, the list's own rows), the clean feeds against the mixer's capacity and the bus
// question, the requests to the audio source window, the multi-channel sources of a level
// detect with their fill mode, and the fixed inserts of a mixer's fader layers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/AudioSourcePicker.h"
#include "QRBMPLogic/CtrlAudioSourceMC.h"
#include "QRBMPLogic/CtrlFixedInsert.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/MessageBoxPresenter.h"
#include "services/AppMessageTable.h"
#include "services/MessageWindow.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {

// The fader channel list with its allocation provider put behind a scripted one, so that a test
// can say whether free addresses are left while the other questions still have the real provider
// behind them.
class AudioSourcesFaderChs : public TEditControllerFaderChs {
 public:
  AudioSourcesFaderChs() : TEditControllerFaderChs(nullptr, nullptr) {}
  // The base class is asked on each call, but the wrapper is made once and stays on the provider
  // found first. Without a real provider the result is null and nothing is wrapped.
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    Mpd_ns::IAllocProvider* real = TEditControllerFaderChs::FindAllocProvider();
    if (!real) return nullptr;
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  // Null until FindAllocProvider has found a real provider, so a test must call that once before
  // it sets logicFree through this pointer.
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

// The window messages the controllers send to the application window.
struct AudioAppMessages {
  // The window is a member and is already built when this body runs, so its handle can be
  // registered here. Messages sent before this object exists are not recorded.
  explicit AudioAppMessages(QrbTest::RunningApp& app) : app_(app) {
    for (std::uint32_t message : {kMsgAudioSourceShow, kMsgAudioSourceUpdate})
      EXPECT_TRUE(app.App().SetMessageDispatching(message, window.Handle(), true, true));
  }
  // Runs before the members are destroyed, so the registration is taken back while the window
  // still has its handle. The app must outlive this object, because only a reference to it is
  // kept.
  ~AudioAppMessages() { app_.App().SetMessageDispatching(0, window.Handle(), false, false); }
  struct Sent {
    std::uint32_t message;
    Platform::WParam wParam;
    Platform::LParam lParam;
  };
  // Declared before the window on purpose: the window's handler appends to it, so it has to be
  // built first and destroyed last.
  std::vector<Sent> sent;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    sent.push_back({message, wParam, lParam});
    return Platform::LResult{0};
  }};

 private:
  QrbTest::RunningApp& app_;
};

// The common ground of these tests: a running application with one sample device, its first
// virtual mixer and a clipboard. Controllers made from it keep pointers into it, so they must be
// declared after it and so go first.
struct AudioSourcesScope {
  AudioSourcesScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    // The parameters the actions read ("Value", "InteractUser", "AssignDirect").
    Qrb_ctrls::RegisterControlTypes();
#endif
    // The model values the property writes carry (an audio ID as "PropertyValue").
    RegisterModelParamTypes();
    // Adding the device is an undo step of its own. The step stack is therefore not empty when a
    // test starts, and tests compare step counts with a number read just before the action.
    app.Undo()->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    app.Undo()->EndEdit(L"Add device");
    // A device that could not be added leaves the mixer null as well. Tests that use the mixer
    // assert it first, since the helpers below use it unchecked.
    mixer = device ? device->GetVirtualMixer(0) : nullptr;
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
  }
  // Needs a mixer that is not null. The controller gets the application's own undo manager, which
  // is what lets Steps and LastStep see its actions, and it keeps a pointer to this scope's
  // clipboard.
  std::unique_ptr<AudioSourcesFaderChs> FaderChs() {
    auto controller = std::make_unique<AudioSourcesFaderChs>();
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(mixer->GetFaderChannels()->AsBO(), true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // The unit signals of the stage box: its inputs and its outputs, by sub-channel 0.
  std::vector<Mpd_ns::TAudioID> Signals(bool outputs) {
    // The IDs are collected as copies, so a test may change the channels and still compare with
    // the original signal. A missing unit or channel list gives an empty result instead of a
    // crash.
    std::vector<Mpd_ns::TAudioID> found;
    Mpd_ns::IIOUnit* unit = device->GetIOUnit(10);
    Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
    for (std::uint32_t i = 0; channels && i < channels->Size(); ++i)
      if (auto* channel = dynamic_cast<Mpd_ns::TIOChannel*>(channels->GetByIndex(i))) {
        Mpd_ns::TAudioID id = channel->GetAudioID(0);
        // A value of 0 is an ID without a signal. It is left out because a drop of it could not be
        // told from an empty source.
        if (id.IsOutput() == outputs && id.GetValue() != 0) found.push_back(id);
      }
    return found;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  // Without any step the name is empty, so a comparison with an expected name fails plainly
  // instead of reading through a null pointer.
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }
  // The property is read afresh on each call, so the result is right after a drop and after an
  // undo. 0 means an empty source, and also a property that is no audio ID; the channel itself
  // must not be null.
  static std::uint32_t SourceValue(Mpd_ns::IFaderCh* channel) {
    auto* id = dynamic_cast<Mpd_ns::TAudioID*>(channel->AsMPO()->AsPM()->GetPropertyObject(L"Source", true));
    return id ? id->GetValue() : 0;
  }
  std::uint32_t ChannelCount() { return mixer->GetFaderChannels()->GetCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

// Gives null for a row that is no fader channel, such as the drop row below the channels.
Mpd_ns::IFaderCh* AudioChannelAt(TQRBEditControllerBase& controller, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::IFaderCh*>(controller.GetElementAt(nullptr, index));
}

// A drag of one audio ID from another control, over the row (or no row: -1).
struct AudioSourceDrag {
  // The drag holds a pointer to the caller's ID, so the ID must live as long as the drag. With row
  // -1 no hit object is added and a test adds its own if it needs one.
  AudioSourceDrag(TQRBEditControllerBase& over, Mpd_ns::TAudioID& id, std::int32_t row) : drag(&control, nullptr) {
    drag.AddSrcObject(static_cast<Bo_ns::IQRBEditObject*>(&id), false, nullptr);
    drag.TargetIndex = row;
    if (row >= 0) drag.AddHitObject(over.GetElementAt(nullptr, static_cast<std::uint32_t>(row)), false, row, nullptr);
  }
  // Only its address counts: it gives the drag a source control of its own, so that the list under
  // test does not take the drag for one of its own rows.
  int control = 0;
  TQRBEditCtrlDragObject drag;
};

// Each accepted case is queried, dropped, checked and undone, so the next one starts from the same
// channels. Refused cases end at the query and never reach HandleDrop.
TEST(CtrlAudioSources, DropsOfUnitSignalsOntoFaderChannelsAreEachOneStepThatUndoTakesBack) {
#if !QRB_MPLOGIC_CONTROL_TYPES
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  AudioSourcesScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.FaderChs();
  // Also creates the scripted provider, which the loop below uses without a check.
  ASSERT_NE(controller->FindAllocProvider(), nullptr);
  // Action 1 adds one channel per run. Three runs make sure that rows 0 to 2 exist, of which the
  // cases use row 1 as the drop target and row 2 as the selection.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  std::vector<Mpd_ns::TAudioID> inputs = s.Signals(false);
  std::vector<Mpd_ns::TAudioID> outputs = s.Signals(true);
  ASSERT_GE(inputs.size(), 2u);
  ASSERT_FALSE(outputs.empty());
  Mpd_ns::IFaderCh* first = AudioChannelAt(*controller, 0);
  ASSERT_NE(first, nullptr);
  auto* firstSource = dynamic_cast<Mpd_ns::TAudioID*>(first->AsMPO()->AsPM()->GetPropertyObject(L"Source", true));
  ASSERT_NE(firstSource, nullptr);
  // Checks the model's own rule first. If an input were refused or an output taken here, the
  // results of the drop cases would say nothing about the controller.
  ASSERT_TRUE(firstSource->IsAcceptedFrom(&inputs[0]));
  ASSERT_FALSE(firstSource->IsAcceptedFrom(&outputs[0])) << "a channel takes no output as its source";

  struct Case {
    const char* name;
    Mpd_ns::TAudioID* id;
    std::int32_t row;
    bool assignDirect;
    bool logicFree;
    bool accepted;
    // The channel that then holds the signal: its row, -2 a new channel at the end.
    std::int32_t holder;
    // Null for the refused cases, which leave the loop before the name is compared.
    const wchar_t* step;
  };
  const std::uint32_t start = s.ChannelCount();
  // The third and fourth case drag the same input with row -1 and differ in assignDirect alone:
  // with it the selected row 2 takes the signal, without it a new channel is added. The last case
  // repeats the fourth with no free addresses.
  const Case cases[] = {
      {"an input onto a channel", &inputs[0], 1, false, true, true, 1, L"Assign Fader Channel Source"},
      {"an output onto a channel", &outputs[0], 1, false, true, false, -1, nullptr},
      {"an input onto the selection", &inputs[1], -1, true, true, true, 2, L"Assign Fader Channel Source"},
      {"an input below the last row", &inputs[1], -1, false, true, true, -2, L"Add Fader Channel"},
      {"below the last row without addresses", &inputs[1], -1, false, false, false, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller->scripted->logicFree = c.logicFree;
    {
      // The braces end the GUI lock before the drag is built, so that the query and the drop run
      // on an unlocked list with its selection settled.
      TECGUILockScope lock(*controller);
      controller->ClearSelection(true);
      // Row 2 is the holder expected in the case for the selection. In the other cases nothing is
      // selected, so a signal cannot land there by way of the selection.
      if (c.assignDirect) controller->SelectByIndex(2);
    }
    AudioSourceDrag over(*controller, *c.id, c.row);
    if (c.assignDirect) over.drag.SetParam(L"AssignDirect", true);
    if (c.row == -1 && !c.assignDirect) {
      // Below the last row the mouse is over the drop row.
      const std::uint32_t dropRow = controller->GetElementCount(nullptr, false, false) - 1;
      // The drop row is the last element, so its index is the element count minus one. It must be
      // marked, otherwise the drag would hover over an ordinary channel and the case would test
      // something else.
      Bo_ns::IQRBEditObject* marked = controller->GetElementAt(nullptr, dropRow);
      ASSERT_TRUE(controller->IsElementMarked(marked));
      over.drag.AddHitObject(marked, false, dropRow, nullptr);
    }
    // Sets Accept and nothing more. A refused case stops after this check, as there is no step to
    // count or undo.
    controller->QueryDropHandler(&over.drag);
    EXPECT_EQ(over.drag.Accept, c.accepted);
    if (!c.accepted) continue;
    const std::size_t steps = s.Steps();
    // Kept for the check after the undo. A new channel has no earlier source, so the case with
    // holder -2 just stores 0 and does not compare it.
    const std::uint32_t before = c.holder >= 0 ? AudioSourcesScope::SourceValue(AudioChannelAt(*controller, c.holder)) : 0;
    // The hit on the drop row was needed for the query. The drop itself is tried with no hit
    // object and TargetIndex -1, and must still add the channel.
    if (c.row == -1 && !c.assignDirect) over.drag.ClearHitObjects();
    ASSERT_TRUE(controller->HandleDrop(&over.drag));
    EXPECT_EQ(s.Steps(), steps + 1);
    EXPECT_EQ(s.LastStep(), c.step);
    // A new channel is looked for at the end: if the mixer had 3 channels before, the count is now
    // 4 and the new one is at index 3.
    Mpd_ns::IFaderCh* holder = c.holder >= 0 ? AudioChannelAt(*controller, static_cast<std::uint32_t>(c.holder))
                                             : AudioChannelAt(*controller, s.ChannelCount() - 1);
    EXPECT_EQ(AudioSourcesScope::SourceValue(holder), c.id->GetValue());
    if (c.holder == -2) {
      EXPECT_EQ(s.ChannelCount(), start + 1);
    }
    // Takes back the one step and so restores the starting list for the next case. The count must
    // match again, and a channel that was there before must have its old source.
    s.app.Undo()->Undo();
    EXPECT_EQ(s.ChannelCount(), start);
    if (c.holder >= 0) {
      EXPECT_EQ(AudioSourcesScope::SourceValue(AudioChannelAt(*controller, c.holder)), before);
    }
  }
  // The list's own rows reorder: the first channel dragged below the second.
  controller->scripted->logicFree = true;
  // The channel is followed by its ID, since its row index is what the move changes.
  const std::uint32_t firstID = AudioChannelAt(*controller, 0)->GetFaderChID();
  {
    TECGUILockScope lock(*controller);
    controller->ClearSelection(true);
    controller->SelectByIndex(0);
  }
  // This drag object comes from the controller itself, which marks the drag as one of its own
  // rows. The test does not delete it.
  TQRBEditCtrlDragObject* own = controller->GetDragObject(nullptr, 54, true, true);
  ASSERT_NE(own, nullptr);
  // Source row 0 and target row 1: after the drop the first channel must be found at index 1, and
  // after the undo at index 0 again.
  own->SourcePos.index = 0;
  own->TargetIndex = 1;
  controller->QueryDropHandler(own);
  EXPECT_TRUE(own->Accept);
  const std::size_t steps = s.Steps();
  EXPECT_TRUE(controller->HandleDrop(own));
  // The rows are read again from the model before they are compared by index. The same is needed
  // after the undo below.
  controller->UpdateObjectsList();
  EXPECT_EQ(AudioChannelAt(*controller, 1)->GetFaderChID(), firstID);
  EXPECT_EQ(s.Steps(), steps + 1);
  s.app.Undo()->Undo();
  controller->UpdateObjectsList();
  EXPECT_EQ(AudioChannelAt(*controller, 0)->GetFaderChID(), firstID);
}

// Works through one state that is built up in order: the mixer is filled until two clean feeds
// fit, three are refused, two are made, and one of them is unmade with each answer.
TEST(CtrlAudioSources, CleanFeedsAreRefusedBeyondTheMixersRoomAndTheBusGoesOnlyWhenTheUserSaysYes) {
#if !QRB_MPLOGIC_CONTROL_TYPES
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  AudioSourcesScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.FaderChs();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  Bo_ns::IBOBaseVector* feeds = s.device->GetAudio()->GetCleanFeeds();
  ASSERT_NE(feeds, nullptr);
  // Free clean-feed buses until the mixer has room for two more.
  const std::int32_t maximum = s.mixer->AsMPO()->GetConst(L"RESOURCE.MAX_CLEANFEEDS");
  // The limit must be above the three channels used here, so that the later refusal comes from the
  // buses already in use and not from a limit that three channels could never meet.
  ASSERT_GT(maximum, 3);
  std::uint32_t code = 0;
  s.app.Undo()->BeginEdit();
  // The question is put for 3 clean feeds, so an answer of 2 means a real shortage of one. The
  // assertion also ends the loop if an insert fails, as the allowed count would then never go
  // down.
  while (s.mixer->GetAllowedCleanFeedCount(code, 3, false, nullptr) > 2)
    ASSERT_NE(s.mixer->InsertCleanFeed(Mpd_ns::AUDIOFMT_MONO, nullptr), nullptr);
  s.app.Undo()->EndEdit(L"Fill");
  ASSERT_EQ(s.mixer->GetAllowedCleanFeedCount(code, 3, false, nullptr), 2u);

  // Builds fresh parameters for action 106 on each call: "Value" says whether clean feeds are made
  // or unmade, "InteractUser" whether the user may be asked or told something.
  auto params = [&](bool make, bool interact) {
    TQRBEditCtrlDragObject* p = controller->CreateActionParams(106, nullptr, true, true);
    p->SetParam(L"Value", make);
    p->SetParam(L"InteractUser", interact);
    return p;
  };
  // Looks at rows 0 to 2, the rows the test selects, and counts those with the clean feed flag
  // set.
  auto cleanFeeds = [&] {
    int count = 0;
    for (std::uint32_t i = 0; i < 3; ++i)
      count += AudioChannelAt(*controller, i)->AsMPO()->AsPM()->GetPropertyUInt8(L"CleanFeed", true) != 0;
    return count;
  };
  controller->SelectIndices({0, 1, 2}, true, false);
  EXPECT_TRUE(controller->IsActionEnabled(106, nullptr)) << "clean feeds are made for several channels";
  {
    // A recorder in its own block starts with no recorded boxes, so each check sees the messages
    // of its own action and none from an earlier one.
    QrbTest::MessageBoxRecorder boxes;
    EXPECT_EQ(controller->GetSelectedCount(), 3u);
    // Three are wanted and two fit. The action makes none at all rather than the two that would
    // fit, and the text names the 3 that were asked for, not the one that is missing.
    EXPECT_FALSE(controller->ExecuteAction(106, params(true, true)));
    ASSERT_EQ(boxes.codes.size(), 1u);
    EXPECT_EQ(boxes.texts[0], L"There is not enough DSP capacity left to add 3 more cleanfeeds.");
    EXPECT_EQ(cleanFeeds(), 0);
  }
  // Two fit: made in one step, which Ctrl+Z takes back.
  controller->ClearSelection(true);
  // Exactly as many channels as there is room for, which tests the upper edge of what is allowed.
  controller->SelectIndices({0, 1}, true, false);
  const std::uint32_t feedsBefore = feeds->Size();
  const std::size_t steps = s.Steps();
  {
    QrbTest::MessageBoxRecorder boxes;
    EXPECT_TRUE(controller->ExecuteAction(106, params(true, true)));
    EXPECT_TRUE(boxes.codes.empty());
  }
  EXPECT_EQ(cleanFeeds(), 2);
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Make FaderCh(s) CleanFeed");
  // One undo has to take back both the flags on the channels and the buses made for them, which is
  // why the size of the bus list is compared too.
  s.app.Undo()->Undo();
  EXPECT_EQ(cleanFeeds(), 0);
  EXPECT_EQ(feeds->Size(), feedsBefore);
  {
    // Made a second time, because the cases below need two clean feeds to start from.
    QrbTest::MessageBoxRecorder boxes;
    ASSERT_TRUE(controller->ExecuteAction(106, params(true, true)));
  }
  ASSERT_EQ(cleanFeeds(), 2);
  // The bus count with both clean feeds in place. With No it must stay the same, with Yes exactly
  // one bus fewer is left.
  const std::uint32_t made = feeds->Size();

  // Unmade with No: the buses stay; with Yes they go.
  struct Case {
    int answer;
    std::uint32_t feedsAfter;
  };
  // Each case unmakes channel 0 alone, so one clean feed remains whatever the answer is. The undo
  // at the end brings back flag and bus, which lets the second case start from the same counts.
  for (const Case& c : {Case{Qrbinfo_ns::kAnswerNo, made}, Case{Qrbinfo_ns::kAnswerYes, made - 1}}) {
    SCOPED_TRACE(c.answer);
    controller->ClearSelection(true);
    controller->SelectIndices({0}, true, false);
    QrbTest::MessageBoxRecorder boxes(c.answer);
    EXPECT_TRUE(controller->ExecuteAction(106, params(false, true)));
    // Comparing the whole list proves that the question came once and that no other box was shown.
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgRemoveCleanFeedBus});
    EXPECT_EQ(boxes.texts.at(0), L"Do you want to remove the related cleanfeed bus?");
    EXPECT_EQ(s.LastStep(), L"Unmake FaderCh(s) CleanFeed");
    EXPECT_EQ(cleanFeeds(), 1);
    EXPECT_EQ(feeds->Size(), c.feedsAfter);
    s.app.Undo()->Undo();
    EXPECT_EQ(cleanFeeds(), 2);
    EXPECT_EQ(feeds->Size(), made);
  }
  // Without the user nothing is asked.
  QrbTest::MessageBoxRecorder boxes;
  controller->ClearSelection(true);
  controller->SelectIndices({2}, true, false);
  // Checks that the action succeeds and shows no box; the flag of channel 2 is not looked at here.
  EXPECT_TRUE(controller->ExecuteAction(106, params(true, false)));
  EXPECT_TRUE(boxes.codes.empty());
}

// Follows the two messages for the audio source window: one to show it for a source input, one to
// point it at the empty ID when the list goes to sleep.
TEST(CtrlAudioSources, TheSourceInputsAreOfferedToTheAudioWindowAndSleepLetsItGo) {
  AudioSourcesScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.FaderChs();
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  AudioAppMessages messages(s.app);
  // Row 1 is used rather than row 0, so that a controller that took the first channel instead of
  // the selected one would be noticed.
  Bo_ns::IQRBPropertyManager* channel = AudioChannelAt(*controller, 1)->AsMPO()->AsPM();
  {
    TECGUILockScope lock(*controller);
    controller->ClearSelection(true);
    controller->SelectByIndex(1);
  }
  // The property is the one whose ID must travel in lParam. The flag linked tells whether wParam
  // must be non-zero, which holds for "Source" and not for the other two.
  struct Case {
    std::uint32_t action;
    const wchar_t* property;
    bool linked;
  };
  for (const Case& c : {Case{100, L"Source", true}, Case{102, L"MicSource", false}, Case{104, L"AltSource", false}}) {
    SCOPED_TRACE(c.action);
    messages.sent.clear();
    ASSERT_TRUE(controller->ExecuteAction(c.action, nullptr));
    ASSERT_EQ(messages.sent.size(), 1u);
    EXPECT_EQ(messages.sent[0].message, kMsgAudioSourceShow);
    // The cast to IAudioID has to come before the cast to a number. An object with several base
    // classes can have a different address for each of them, and the message carries the address
    // of this interface.
    EXPECT_EQ(messages.sent[0].lParam, reinterpret_cast<Platform::LParam>(dynamic_cast<Mpd_ns::IAudioID*>(
                                           channel->GetPropertyObject(c.property, true))));
    EXPECT_EQ(messages.sent[0].wParam != 0, c.linked);
  }
  // A double click runs 100; with two channels selected nothing is sent.
  messages.sent.clear();
  controller->DoDropProperty(1, 1);
  EXPECT_EQ(messages.sent.size(), 1u);
  // The selection is changed before the record is cleared, so a message caused by selecting would
  // not be counted against the double click.
  controller->SelectIndices({0, 1}, true, false);
  messages.sent.clear();
  controller->DoDropProperty(1, 1);
  EXPECT_TRUE(messages.sent.empty());
  // Asleep, the window no longer points at a channel of the list; other modes send nothing.
  controller->SetEditMode(cmOff);
  EXPECT_TRUE(messages.sent.empty());
  // Back to editing first, so that the change to sleep starts from an active list. Exactly one
  // message must come of the two changes together.
  controller->SetEditMode(cmEdit);
  controller->SetEditMode(cmSleep);
  ASSERT_EQ(messages.sent.size(), 1u);
  EXPECT_EQ(messages.sent[0].message, kMsgAudioSourceUpdate);
  EXPECT_EQ(messages.sent[0].lParam, reinterpret_cast<Platform::LParam>(Mpd_ns::EmptyAudioID));
  // The channel logic is taken and changes nothing.
  controller->SetEditMode(cmEdit);
  EXPECT_EQ(controller->GetActionName(105), L"Set Faderchannel Logic");
  EXPECT_EQ(controller->GetActionName(106), L"Set Faderchannel CleanFeed");
}

// The audio source window as the controllers see it: it notes what it was set up with.
struct AudioRecordingPicker : IQRBAudioSourcePicker {
  // Keeps the pointers as they are given and owns none of them. A test can so compare the
  // addresses the controller passed on, not just the values.
  void Setup(Mpd_ns::IBaseDevice* d, IQRBAudioSourceLink* l, Mpd_ns::IAudioID* id) override {
    device = d;
    link = l;
    current = id;
    ++setups;
  }
  void ShowPopupForm() override { ++shown; }
  Mpd_ns::IBaseDevice* device = nullptr;
  IQRBAudioSourceLink* link = nullptr;
  Mpd_ns::IAudioID* current = nullptr;
  int setups = 0;
  int shown = 0;
};

// Stands between list and window: the controller puts the selected channel's ID in through
// SetAudioID and fetches the new source through GetAudioID. A test sets assigned and calls
// OnAssign to play the user's choice.
struct AudioRecordingLink : IQRBAudioSourceLink {
  void SetAudioID(Mpd_ns::IAudioID* id) override { shown = id; }
  Mpd_ns::IAudioID* GetAudioID() override { return assigned; }
  Mpd_ns::IAudioID* shown = nullptr;
  Mpd_ns::IAudioID* assigned = nullptr;
};

// A level detect of the device in the format.
Mpd_ns::ILevelDetect* AddAudioLevelDetect(AudioSourcesScope& s, std::uint32_t format) {
  Bo_ns::IBOBaseVector* detects = s.device->GetLogic()->GetLevelDetects();
  s.app.Undo()->BeginEdit();
  Bo_ns::IBlockObject* made = detects->InsertNew(-1);
  // A failed insert gives null, but the edit is still closed below, so that no open undo step is
  // left for the caller.
  auto* detect = made ? dynamic_cast<Mpd_ns::ILevelDetect*>(made) : nullptr;
  // The format sets the number of multi-channel sources: the tests below get two with 1 and one
  // with 0.
  if (detect) detect->AsMPO()->AsPM()->SetPropertyUInt32(L"Format", format);
  s.app.Undo()->EndEdit(L"Add level detect");
  return detect;
}

// A stereo signal's first channel: a new program bus of the mixer; empty when it has none.
Mpd_ns::TAudioID AudioStereoInput(AudioSourcesScope& s) {
  // Adding the bus is an undo step of its own, so callers must read the step count after this
  // call.
  s.app.Undo()->BeginEdit();
  Mpd_ns::ISumBus* bus = s.mixer->InsertBus();
  s.app.Undo()->EndEdit(L"Add bus");
  Mpd_ns::ISignalProvidingObject* signals = bus ? bus->AsSignalProvider() : nullptr;
  // Each provider is asked for its sub-channel 0. The first stereo ID is returned as a copy;
  // without a bus the loop does not run and the empty ID is returned.
  for (std::uint32_t i = 0; signals && i < signals->GetAudioIDProviderCount(); ++i)
    if (auto* id = dynamic_cast<Mpd_ns::TAudioID*>(signals->GetAudioID(i, 0)))
      if (id->GetFormat() == Mpd_ns::AUDIOFMT_STEREO && id->GetSubChannel() == 0) return Mpd_ns::TAudioID(*id);
  return Mpd_ns::TAudioID();
}

// Faders of the mixer with the numbers of layers.
void AddAudioFaders(AudioSourcesScope& s, std::vector<std::uint32_t> layers) {
  s.app.Undo()->BeginEdit();
  s.mixer->InsertFaders(static_cast<std::uint32_t>(layers.size()));
  Mpd_ns::IMPRedirector* faders = s.mixer->GetFaders();
  for (std::uint32_t f = 0; f < layers.size(); ++f) {
    // The new faders are taken from the end of the list. With 10 faders in all and 2 new ones, f =
    // 0 gives index 8 and f = 1 gives index 9.
    auto* fader = dynamic_cast<Mpd_ns::IFader*>(
        faders->GetAt(faders->GetCount() - static_cast<std::int32_t>(layers.size() - f)));
    ASSERT_NE(fader, nullptr);
    Bo_ns::IBOBaseVector* vector = fader->GetLayers();
    // Counts the layers a fader already has, so it ends with the wanted number if it started with
    // fewer, and no layer is removed if it started with more.
    while (vector->Size() < layers[f]) {
      Bo_ns::IBlockObject* layer = vector->InsertNew(-1);
      ASSERT_NE(layer, nullptr);
      // The ID follows the position: the third layer is added when the size becomes 3 and gets ID
      // 2.
      layer->SetID(vector->Size() - 1, 0);
    }
  }
  s.app.Undo()->EndEdit(L"Add faders");
}

TEST(CtrlAudioSources, AStereoSignalFillsAnEmptyMultichannelListInOneStepAndAFormatChangeKeepsTheRow) {
  AudioSourcesScope s;
  AudioRecordingPicker picker;
  AudioRecordingLink link;
  // Picker and link reach the controller through this structure in its constructor. Both are
  // declared before the controller and so outlive it.
  TQRBEditCtrlInitTypeSingleSource init;
  init.sourceFrame = &picker;
  init.link = &link;
  TEditControllerAudioSourceMC controller(nullptr, &init);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.SetUndoManager(s.app.Undo());
  Mpd_ns::ILevelDetect* detect = AddAudioLevelDetect(s, 1);
  ASSERT_NE(detect, nullptr);
  // Format 1 is stereo: the two rows are what the fill mode needs to place a left and a right
  // channel.
  ASSERT_EQ(detect->GetMCSources()->Size(), 2u);
  controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(detect->GetMCSources()), true, nullptr);
  ASSERT_EQ(controller.GetElementCount(nullptr, false, false), 2u);
  EXPECT_EQ(controller.GetElementText(controller.GetElementAt(nullptr, 0), 0), L"Left");
  Mpd_ns::TAudioID stereo = AudioStereoInput(s);
  ASSERT_NE(stereo.GetValue(), 0u) << "a program bus is a stereo signal";

  // The link's assignment with no row selected changes nothing.
  link.assigned = &stereo;
  controller.ClearSelection(true);
  // Read after AudioStereoInput, whose added bus is a step too and would otherwise spoil the
  // count.
  const std::size_t start = s.Steps();
  link.OnAssign(&link);
  EXPECT_EQ(s.Steps(), start);
  // Row 0 of the empty list: both rows filled, left and right, in one step.
  controller.SelectByIndex(0);
  // The same object is expected, not an equal value: the link works on the row's own ID.
  EXPECT_EQ(link.shown, controller.AudioIDAt(0)) << "the link shows the selected channel";
  link.OnAssign(&link);
  EXPECT_EQ(s.Steps(), start + 1);
  EXPECT_EQ(s.LastStep(), L"Assign Multichannel Source");
  EXPECT_EQ(controller.AudioIDAt(0)->GetValue(), stereo.GetValue());
  // The signal given was sub-channel 0. The second row must hold sub-channel 1 of it, so its value
  // has to differ from the one in row 0.
  EXPECT_EQ(controller.AudioIDAt(1)->GetSubChannel(), 1u);
  EXPECT_NE(controller.AudioIDAt(1)->GetValue(), stereo.GetValue());
  EXPECT_FALSE(controller.GetElementText(controller.GetElementAt(nullptr, 1), 1).empty());
  s.app.Undo()->Undo();
  EXPECT_TRUE(controller.AudioIDAt(0)->IsEmpty());
  EXPECT_TRUE(controller.AudioIDAt(1)->IsEmpty());
  // Filled once more after the undo, because the next check needs a list that is no longer empty;
  // on an empty one the assignment would fill both rows again.
  link.OnAssign(&link);
  // With a row set only the selected row is replaced.
  std::vector<Mpd_ns::TAudioID> inputs = s.Signals(false);
  const std::uint32_t right = controller.AudioIDAt(1)->GetValue();
  controller.ClearSelection(true);
  controller.SelectByIndex(0);
  ASSERT_TRUE(controller.AssignSource(&inputs[0]));
  EXPECT_EQ(controller.AudioIDAt(0)->GetValue(), inputs[0].GetValue());
  EXPECT_EQ(controller.AudioIDAt(1)->GetValue(), right);
  // Two steps are taken back, first the single assignment and then the fill, which leaves both
  // rows empty again.
  s.app.Undo()->Undo();
  s.app.Undo()->Undo();
  // "Select..." opens the window on the selected channel with the link as destination.
  controller.ClearSelection(true);
  controller.SelectByIndex(1);
  ASSERT_TRUE(controller.IsActionEnabled(101));
  controller.DoDropProperty(1, 0);
  EXPECT_EQ(picker.shown, 1);
  EXPECT_EQ(picker.link, &link);
  EXPECT_EQ(picker.current, controller.AudioIDAt(1));

  // A drag from this very list is refused; one from elsewhere onto a row assigns that row.
  Mpd_ns::TAudioID dropped(inputs[1]);
  // The drag object comes from this controller, and that alone must lead to the refusal: the
  // dropped ID and the row are the same as in the accepted drag from elsewhere.
  TQRBEditCtrlDragObject* own = controller.GetDragObject(nullptr, 54, true, false);
  own->AddSrcObject(static_cast<Bo_ns::IQRBEditObject*>(&dropped), false, nullptr);
  own->AddHitObject(controller.GetElementAt(nullptr, 1), false, 1, nullptr);
  controller.QueryDropHandler(own);
  EXPECT_FALSE(own->Accept);
  own->Reset();
  AudioSourceDrag other(controller, dropped, 1);
  controller.QueryDropHandler(&other.drag);
  EXPECT_TRUE(other.drag.Accept);
  EXPECT_TRUE(controller.HandleDrop(&other.drag));
  EXPECT_EQ(controller.AudioIDAt(1)->GetValue(), dropped.GetValue());
  EXPECT_EQ(controller.GetSelectedIndex(), 1);

  // The level detect's "FORMAT" goes to mono: the list is rebuilt and row 0 stays selected.
  controller.ClearSelection(true);
  controller.SelectByIndex(0);
  // A plain base controller plays the level detect list. The handler below gives it that list's
  // type ID, by which the source list can recognise who reports the change.
  TEditControllerMPBOBase detects(nullptr, nullptr);
  detects.OnGetControllerTypeID = [](IQRBEditController*, std::uint32_t& id) {
    id = kCtrlTypeLevelDetect;
    return true;
  };
  TQRBEditCtrlDragObject change(nullptr, &detects);
  change.SetParam(L"PropertyName", std::wstring(L"FORMAT"));
  // The change is reported twice, around the actual write. The call with 2 locks the list while
  // its source vector is about to change; the one with 6 rebuilds it and releases the lock.
  controller.DoOnNotifyActionState(&detects, &detects, 58, 2, &change);
  EXPECT_TRUE(controller.IsGUILocked());
  detect->AsMPO()->AsPM()->SetPropertyUInt32(L"Format", 0);
  controller.DoOnNotifyActionState(&detects, &detects, 58, 6, &change);
  EXPECT_FALSE(controller.IsGUILocked());
  // Two rows become one. Row 0 exists in both formats, so the selection can be kept across the
  // rebuild.
  EXPECT_EQ(controller.GetElementCount(nullptr, false, false), 1u);
  EXPECT_EQ(controller.GetSelectedIndex(), 0);
}

TEST(CtrlAudioSources, AMultichannelListTakesItsVectorFromTheSelectedChannelOrDetect) {
  AudioSourcesScope s;
  auto channels = s.FaderChs();
  ASSERT_TRUE(channels->ExecuteAction(1, nullptr));
  TEditControllerMPBOBase detects(nullptr, nullptr);
  TEditControllerAudioSourceMC controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetContextMaster(channels.get());
  Bo_ns::IBlockObject* out = nullptr;
  // The list must find the vector through its master: the multi-channel sources of the one channel
  // added above. The result is compared by address, so an equal but different vector would fail.
  ASSERT_TRUE(controller.GetContextFromMaster(channels.get(), out));
  EXPECT_EQ(out, dynamic_cast<Bo_ns::IBlockObject*>(AudioChannelAt(*channels, 0)->GetMCSources()));
  controller.SetContextMaster(nullptr);
  TMPCtrlFactory factory;
  IQRBEditController* made = factory.CreateControllerByKind(nullptr, kCtrlTypeAudioSourceMC, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetControllerTypeID(), kCtrlTypeAudioSourceMC);
  // The factory hands the controller over to its caller. The cast leads from the interface back to
  // the controller base class, through which it is deleted.
  delete dynamic_cast<TQRBEditControllerBase*>(made);
}

TEST(CtrlAudioSources, FixedInsertsListEveryLayerOfTheMixerAndTakeADroppedSourceAsOneStep) {
  AudioSourcesScope s;
  ASSERT_NE(s.mixer, nullptr);
  AudioRecordingPicker picker;
  TQRBEditCtrlInitTypeSingleSource init;
  init.sourceFrame = &picker;
  TEditControllerFixedInsert controller(nullptr, &init);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.SetUndoManager(s.app.Undo());
  // The faders are added before the context is set, so the list finds all their layers when it is
  // first built.
  AddAudioFaders(s, {3, 3});
  controller.SetContext(s.mixer->AsMPO()->AsBO(), true, nullptr);
  EXPECT_EQ(controller.GetMixer(), s.mixer);
  EXPECT_EQ(controller.GetDevice(), s.device);
  Bo_ns::TObjectsList layers(nullptr, L"Layers");
  // The mixer's own layer list serves as the reference. A total of 6 also shows that both faders
  // were fully made and that no other layers are in the mixer.
  const std::uint32_t count = s.mixer->FillLayerList(&layers);
  ASSERT_EQ(count, 6u) << "two faders of three layers";
  ASSERT_EQ(controller.GetElementCount(nullptr, false, false), count);
  Bo_ns::IQRBEditObject* row0 = controller.GetElementAt(nullptr, 0);
  EXPECT_EQ(controller.GetElementText(row0, 0), layers.GetItem(0).TryGetEditObject()->GetName());
  EXPECT_FALSE(controller.GetElementText(row0, 1).empty());
  controller.ClearSelection(true);
  EXPECT_FALSE(controller.IsActionEnabled(100)) << "no row selected";
  EXPECT_EQ(controller.GetElementText(nullptr, 2), L"?");

  std::vector<Mpd_ns::TAudioID> inputs = s.Signals(false);
  ASSERT_FALSE(inputs.empty());
  AudioSourceDrag over(controller, inputs[0], 0);
  controller.QueryDropHandler(&over.drag);
  ASSERT_TRUE(over.drag.Accept);
  auto* insert = dynamic_cast<Mpd_ns::TAudioID*>(
      dynamic_cast<Mpd_ns::ILayer*>(row0)->AsMPO()->AsPM()->GetPropertyObject(L"InsertSource", true));
  ASSERT_NE(insert, nullptr);
  // A new layer's insert is its own first signal.
  const std::uint32_t ownValue = insert->GetValue();
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(controller.HandleDrop(&over.drag));
  EXPECT_EQ(s.Steps(), steps + 1);
  // Nothing was selected before the drop, so it is the drop that selects the row it landed on.
  EXPECT_EQ(controller.GetSelectedIndex(), 0);
  EXPECT_EQ(insert->GetValue(), inputs[0].GetValue());
  EXPECT_EQ(controller.GetElementText(controller.GetElementAt(nullptr, 0), 2), insert->GetPairText(1, 0, 0));
  s.app.Undo()->Undo();
  // Fetched again after the undo instead of using the earlier pointer, as the restored property
  // need not be the same object.
  insert = dynamic_cast<Mpd_ns::TAudioID*>(
      dynamic_cast<Mpd_ns::ILayer*>(row0)->AsMPO()->AsPM()->GetPropertyObject(L"InsertSource", true));
  EXPECT_EQ(insert->GetValue(), ownValue);
  // "Source..." on several rows works on the first.
  controller.UpdateObjectsList();
  controller.ClearSelection(true);
  controller.SelectIndices({0, 1}, true, false);
  ASSERT_TRUE(controller.IsActionEnabled(100));
  controller.SelectSource();
  EXPECT_EQ(picker.shown, 1);
  EXPECT_EQ(picker.device, s.device);
  ASSERT_NE(picker.current, nullptr);
  auto* firstLayer = dynamic_cast<Mpd_ns::ILayer*>(controller.GetFirstSelected());
  ASSERT_NE(firstLayer, nullptr);
  // The values are compared, not the addresses, so the test does not depend on whether the window
  // gets the layer's own ID or a copy.
  EXPECT_EQ(picker.current->GetValue(),
            dynamic_cast<Mpd_ns::TAudioID*>(firstLayer->AsMPO()->AsPM()->GetPropertyObject(L"InsertSource", true))
                ->GetValue());
  // A drag out of this list is refused.
  TQRBEditCtrlDragObject* own = controller.GetDragObject(nullptr, 54, true, false);
  own->AddSrcObject(static_cast<Bo_ns::IQRBEditObject*>(&inputs[0]), false, nullptr);
  controller.QueryDropHandler(own);
  EXPECT_FALSE(own->Accept);
  own->Reset();
}

}  // namespace
