// The audio-source side of the list controllers on a real device of the built-in sample database:
// clean feeds made and unmade and undone to the same saved bytes, a selection where some
// channels are already in the asked state, the channel logic that changes nothing, the audio
// window requests without a selection, drops that must change nothing, the fill of
// multi-channel lists of every level-detect format, the notifications a multi-channel list
// ignores, and the fixed inserts' rows in fader order with the drops they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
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
#include "QRBMPData/Mixer/Layer.h"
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
#include "support/HeaderWriteTimes.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// Shared set-up of the tests below: a running app, one network device with its first virtual
// mixer, and the helpers that read the device back. A test declares its scope first and its
// controllers after it, so the controllers are destroyed while the app, the undo manager and the
// clipboard they point to still exist.
struct RascScope {
  RascScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    RegisterModelParamTypes();
    // The device is added inside an edit, like the other model changes made here. Tests that check
    // the number of undo steps compare with a count they took themselves, so this step does not
    // disturb them.
    app.Undo()->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    app.Undo()->EndEdit(L"Add device");
    // A device that could not be added leaves the mixer null instead of crashing here. Tests that
    // work on the mixer therefore assert it right after building the scope.
    mixer = device ? device->GetVirtualMixer(0) : nullptr;
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
  }
  // Makes a fader channel list in edit mode, bound to the mixer's channels and recording into the
  // app's undo manager. The caller owns it, but it holds a pointer to the scope's clipboard, so it
  // must not outlive the scope.
  std::unique_ptr<TEditControllerFaderChs> FaderChs() {
    auto controller = std::make_unique<TEditControllerFaderChs>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditClipboard(&clipboard);
    controller->SetEditMode(cmEdit);
    controller->SetContext(mixer->GetFaderChannels()->AsBO(), true, nullptr);
    controller->SetUndoManager(app.Undo());
    return controller;
  }
  // Copies the non-zero audio IDs found at position 0 of the channels of IO unit 10, either the
  // outputs or the others. The result is empty when the unit is missing. Drags take the addresses
  // of its elements, so the vector must stay alive and keep its size while they are used.
  std::vector<Mpd_ns::TAudioID> Signals(bool outputs) {
    std::vector<Mpd_ns::TAudioID> found;
    Mpd_ns::IIOUnit* unit = device->GetIOUnit(10);
    Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
    for (std::uint32_t i = 0; channels && i < channels->Size(); ++i)
      if (auto* channel = dynamic_cast<Mpd_ns::TIOChannel*>(channels->GetByIndex(i))) {
        Mpd_ns::TAudioID id = channel->GetAudioID(0);
        if (id.IsOutput() == outputs && id.GetValue() != 0) found.push_back(id);
      }
    return found;
  }
  // The device as its export file holds it.
  std::string Saved() {
    // Each call writes to the same scratch file and reads it straight back, so a state to compare
    // with later has to be kept as the returned string, not as the file.
    const std::wstring file = Platform::FromUtf8((app.Scratch().Path() / "rasc.qx9").string());
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. A
    // failed export is recorded and the read still goes on.
    EXPECT_TRUE(app.Manager()->ExportDevice(device, file));
    std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Two exports of an unchanged device are compared for equality, so the write times in the
    // header have to be masked before the bytes are handed out.
    QrbTest::MaskHeaderWriteTimes(bytes);
    return bytes;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }

  // The app is declared first, so it exists before the other members and before the constructor
  // body uses it, and it is destroyed last.
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

// Gives the fader channel shown in a row through a cross-cast from the list's edit object. The
// result is null when the row holds something else, and the callers here use it unchecked, so they
// pass rows they have just created.
Mpd_ns::IFaderCh* RascChannel(TQRBEditControllerBase& controller, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::IFaderCh*>(controller.GetElementAt(nullptr, index));
}

// Reads the source back from the model's property and not from the list's text. A 0 means either
// an ID with the value 0 or a property that holds no audio ID.
std::uint32_t RascSource(Mpd_ns::IFaderCh* channel) {
  auto* id = dynamic_cast<Mpd_ns::TAudioID*>(channel->AsMPO()->AsPM()->GetPropertyObject(L"Source", true));
  return id ? id->GetValue() : 0;
}

bool RascIsCleanFeed(Mpd_ns::IFaderCh* channel) {
  return channel->AsMPO()->AsPM()->GetPropertyUInt8(L"CleanFeed", true) != 0;
}

// A drag from another control of the given objects over a row (-1: no row).
struct RascDrag {
  // Builds a drag as a foreign control would deliver it. The IDs are passed on as pointers, so
  // they must outlive the drag. The target row is stored even if the list has no such row; a hit
  // object is added only when the list returns one.
  RascDrag(TQRBEditControllerBase& over, std::vector<Mpd_ns::TAudioID*> ids, std::int32_t row)
      : drag(&control, nullptr) {
    for (Mpd_ns::TAudioID* id : ids) drag.AddSrcObject(static_cast<Bo_ns::IQRBEditObject*>(id), false, nullptr);
    drag.TargetIndex = row;
    if (row >= 0) {
      Bo_ns::IQRBEditObject* hit = over.GetElementAt(nullptr, static_cast<std::uint32_t>(row));
      if (hit) drag.AddHitObject(hit, false, row, nullptr);
    }
  }
  // Its address serves as the drag's source control. No controller has this address, so a list
  // cannot take the drag for one of its own. It is declared before the drag because the drag's
  // constructor is given the address.
  int control = 0;
  TQRBEditCtrlDragObject drag;
};

// Listens for the two audio window messages and keeps their numbers in the order of arrival. The
// window's callback captures this object, so it has to stay where it was built.
struct RascMessages {
  explicit RascMessages(QrbTest::RunningApp& app) : app_(app) {
    for (std::uint32_t message : {kMsgAudioSourceShow, kMsgAudioSourceUpdate})
      EXPECT_TRUE(app.App().SetMessageDispatching(message, window.Handle(), true, true));
  }
  // The body runs before the members are destroyed, so dispatching is switched off while the
  // window and its handle still exist.
  ~RascMessages() { app_.App().SetMessageDispatching(0, window.Handle(), false, false); }
  // Declared before the window whose callback appends to it, so the vector is there before the
  // first message can arrive and is destroyed after the window.
  std::vector<std::uint32_t> sent;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam, Platform::LParam) {
    sent.push_back(message);
    return Platform::LResult{0};
  }};

 private:
  QrbTest::RunningApp& app_;
};

// Takes the place of the audio source window. Setup keeps the arguments of the last call and
// ShowPopupForm counts, so a test can tell whether the window was opened and on which audio ID.
// The pointers are borrowed.
struct RascPicker : IQRBAudioSourcePicker {
  void Setup(Mpd_ns::IBaseDevice* d, IQRBAudioSourceLink* l, Mpd_ns::IAudioID* id) override {
    device = d;
    link = l;
    current = id;
  }
  void ShowPopupForm() override { ++shown; }
  Mpd_ns::IBaseDevice* device = nullptr;
  IQRBAudioSourceLink* link = nullptr;
  Mpd_ns::IAudioID* current = nullptr;
  int shown = 0;
};

// Runs action 106 on several selections of three channels and compares saved bytes around each
// undo. The later part relies on channel 2 staying a clean feed from the earlier one, so the order
// of the blocks matters.
TEST(ReviewCleanFeedChannels, MakeAndUnmakeAreUndoneToTheSameBytesAndAMixedSelectionStillSucceeds) {
#if !QRB_MPLOGIC_CONTROL_TYPES
  // The skip stands before the scope is built, so in a build without the parameter types no app is
  // started and none of the parameters below are created.
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  RascScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.FaderChs();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  // A fresh parameter object for action 106: "Value" true makes clean feeds and false unmakes
  // them. "InteractUser" is true only where a message box recorder is in place to answer the
  // question about the bus.
  auto params = [&](bool make, bool interact) {
    TQRBEditCtrlDragObject* p = controller->CreateActionParams(106, nullptr, true, true);
    p->SetParam(L"Value", make);
    p->SetParam(L"InteractUser", interact);
    return p;
  };
  // The two captions come from the same action number and differ only by "Value", so the caption
  // has to be built from the parameters and not from the action alone.
  EXPECT_EQ(controller->GetUndoCaption(106, params(true, false)), L"Make FaderCh(s) CleanFeed");
  EXPECT_EQ(controller->GetUndoCaption(106, params(false, false)), L"Unmake FaderCh(s) CleanFeed");
  EXPECT_EQ(controller->GetUndoCaption(105, nullptr), L"Set Faderchannel Logic Fader Channel");

  // Made for two channels and undone: the saved project is as before, byte for byte.
  const std::string before = s.Saved();
  // Two empty strings would compare equal, so an export that yields nothing would make the byte
  // comparisons below pass without proving anything.
  ASSERT_FALSE(before.empty());
  controller->SelectIndices({0, 1}, true, false);
  ASSERT_TRUE(controller->ExecuteAction(106, params(true, false)));
  EXPECT_TRUE(RascIsCleanFeed(RascChannel(*controller, 0)));
  EXPECT_TRUE(RascIsCleanFeed(RascChannel(*controller, 1)));
  // Shows that a clean feed does reach the saved bytes. Without this, the equality after the undo
  // could hold even if nothing had been undone.
  EXPECT_NE(s.Saved(), before);
  // A single undo has to restore both channels, so the action must have put them into one step.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Saved(), before) << "making clean feeds undone leaves other bytes";

  // Unmade with the bus removed (Yes) and kept (No): each undone to the bytes before it.
  controller->ClearSelection(true);
  // Selections are built from a cleared list, so rows left over from an earlier block cannot take
  // part in the action.
  controller->SelectIndices({0, 1}, true, false);
  ASSERT_TRUE(controller->ExecuteAction(106, params(true, false)));
  // The state with two clean feeds is the baseline for both answers. Each pass of the loop unmakes
  // them and undoes that one step, so the second answer starts from the same bytes as the first.
  const std::string made = s.Saved();
  for (int answer : {Qrbinfo_ns::kAnswerYes, Qrbinfo_ns::kAnswerNo}) {
    SCOPED_TRACE(answer);
    controller->ClearSelection(true);
    controller->SelectIndices({0, 1}, true, false);
    // Lives for one pass and gives that pass's answer. The check on its codes wants exactly one
    // entry, so a question asked once per channel would fail with two.
    QrbTest::MessageBoxRecorder boxes(answer);
    EXPECT_TRUE(controller->ExecuteAction(106, params(false, true)));
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgRemoveCleanFeedBus});
    EXPECT_FALSE(RascIsCleanFeed(RascChannel(*controller, 0)));
    EXPECT_FALSE(RascIsCleanFeed(RascChannel(*controller, 1)));
    s.app.Undo()->Undo();
    EXPECT_EQ(s.Saved(), made) << "unmaking clean feeds undone leaves other bytes";
  }
  // The loop has taken back its own steps, so this undo reaches the making before it and the
  // device is back at the first saved state.
  s.app.Undo()->Undo();
  ASSERT_EQ(s.Saved(), before);

  // A selection whose last channel is already a clean feed: the others are made, the step is
  // a success, not an error step.
  controller->ClearSelection(true);
  controller->SelectIndices({2}, true, false);
  ASSERT_TRUE(controller->ExecuteAction(106, params(true, false)));
  controller->ClearSelection(true);
  // Channel 0 still has to be made while channel 2 already is a clean feed. As the unchanged one
  // comes last, a result taken from the last channel alone would report failure although channel 0
  // changed.
  controller->SelectIndices({0, 2}, true, false);
  const std::size_t steps = s.Steps();
  EXPECT_TRUE(controller->ExecuteAction(106, params(true, false))) << "a channel changed";
  EXPECT_TRUE(RascIsCleanFeed(RascChannel(*controller, 0)));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Make FaderCh(s) CleanFeed");
  // And unmade where the last is no clean feed (channel 1): channel 0 is still unmade.
  controller->ClearSelection(true);
  // At this point channels 0 and 2 are clean feeds and channel 1 is not, so unmaking 0 and 1
  // changes the first and finds nothing to do at the last.
  controller->SelectIndices({0, 1}, true, false);
  EXPECT_TRUE(controller->ExecuteAction(106, params(false, false))) << "a channel changed";
  EXPECT_FALSE(RascIsCleanFeed(RascChannel(*controller, 0)));
  EXPECT_EQ(s.LastStep(), L"Unmake FaderCh(s) CleanFeed");

  // The channel logic: without a logic ID it fails and changes nothing.
  const std::string logicBefore = s.Saved();
  controller->ClearSelection(true);
  controller->SelectIndices({0}, true, false);
  EXPECT_EQ(controller->GetActionName(105), L"Set Faderchannel Logic");
  EXPECT_FALSE(controller->ExecuteAction(105, nullptr));
  // The second attempt carries an "Index" but still no logic ID. Both this call and the one
  // without parameters must fail, and the bytes are compared once after the two.
  TQRBEditCtrlDragObject* logic = controller->CreateActionParams(105, nullptr, true, true);
  logic->SetParam(L"Index", std::int32_t{0});
  EXPECT_FALSE(controller->ExecuteAction(105, logic));
  EXPECT_EQ(s.Saved(), logicBefore);
}

// Actions 100, 102 and 104 need exactly one selected channel. The test tries none and then two,
// and after that walks through the edit modes to see which one sends a message to the audio
// window.
TEST(ReviewFaderChannelSourceRequests, NothingIsSentWithoutOneSelectedChannelAndOnlySleepReleasesTheWindow) {
  RascScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.FaderChs();
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  RascMessages messages(s.app);
  controller->ClearSelection(true);
  for (std::uint32_t action : {100u, 102u, 104u}) {
    SCOPED_TRACE(action);
    // Messages from the set-up or an earlier action are dropped, so what is found afterwards comes
    // from this action.
    messages.sent.clear();
    EXPECT_FALSE(controller->ExecuteAction(action, nullptr)) << "no channel selected";
    EXPECT_TRUE(messages.sent.empty());
  }
  controller->SelectIndices({0, 1}, true, false);
  // For two selected channels the enabled state is checked and nothing is executed, unlike the
  // loop above, which runs the actions with no selection.
  for (std::uint32_t action : {100u, 102u, 104u}) {
    SCOPED_TRACE(action);
    EXPECT_FALSE(controller->IsActionEnabled(action, nullptr)) << "two channels selected";
  }
  messages.sent.clear();
  // The walk ends in cmEdit, so the change to sleep that follows starts from the normal working
  // mode.
  for (TQRBECEditMode mode : {cmOff, cmRestore, cmHibernate, cmWakeUp, cmEdit}) controller->SetEditMode(mode);
  EXPECT_TRUE(messages.sent.empty()) << "only sleep points the window away";
  controller->SetEditMode(cmSleep);
  // Exactly one update message and no show message is expected, so going to sleep must not open
  // the window.
  EXPECT_EQ(messages.sent, std::vector<std::uint32_t>{kMsgAudioSourceUpdate});
}

// Offers refused drags first to the accept test and then to the drop itself. Sources, labels,
// channel count, saved bytes and undo steps must all stay as they were; one accepted drop at the
// end shows that the set-up can change a channel.
TEST(ReviewFaderChannelSourceDrops, DropsThatTheChannelCannotTakeChangeNothing) {
#if !QRB_MPLOGIC_CONTROL_TYPES
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  RascScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.FaderChs();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  std::vector<Mpd_ns::TAudioID> inputs = s.Signals(false);
  std::vector<Mpd_ns::TAudioID> outputs = s.Signals(true);
  ASSERT_GE(inputs.size(), 2u);
  ASSERT_FALSE(outputs.empty());
  const std::uint32_t count = s.mixer->GetFaderChannels()->GetCount();
  auto sources = [&] {
    std::vector<std::uint32_t> values;
    for (std::uint32_t i = 0; i < 3; ++i) values.push_back(RascSource(RascChannel(*controller, i)));
    return values;
  };
  const std::vector<std::uint32_t> start = sources();
  // Label texts are read apart from the sources, so a drop that renames a channel but leaves its
  // source alone is noticed too.
  auto labels = [&] {
    std::vector<std::wstring> texts;
    for (std::uint32_t i = 0; i < 3; ++i) texts.push_back(RascChannel(*controller, i)->AsMPO()->GetLabel()->GetText());
    return texts;
  };
  // One refused drag. Row -1 means no row was hit; together with assignDirect the drag is aimed at
  // the selected channel instead. The IDs are addresses of elements in the two signal vectors
  // above.
  struct Case {
    const char* name;
    std::vector<Mpd_ns::TAudioID*> ids;
    std::int32_t row;
    bool assignDirect;
  };
  const Case cases[] = {
      {"two signals onto a channel", {&inputs[0], &inputs[1]}, 1, false},
      {"an output onto a channel", {&outputs[0]}, 1, false},
      {"an output onto the selection", {&outputs[0]}, -1, true},
      {"nothing dragged", {}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string caseBefore = s.Saved();
    const std::size_t caseSteps = s.Steps();
    const std::vector<std::wstring> caseLabels = labels();
    controller->ClearSelection(true);
    // Row 2 is selected while the drags that hit a row hit row 1. All three sources are compared
    // afterwards, so a wrong write is seen whether it goes to the target or to the selection.
    controller->SelectByIndex(2);
    RascDrag over(*controller, c.ids, c.row);
    if (c.assignDirect) over.drag.SetParam(L"AssignDirect", true);
    controller->QueryDropHandler(&over.drag);
    EXPECT_FALSE(over.drag.Accept);
    // Dropped all the same (a window that skips the test): nothing is written.
    EXPECT_FALSE(controller->HandleDrop(&over.drag));
    EXPECT_EQ(sources(), start);
    EXPECT_EQ(labels(), caseLabels);
    EXPECT_EQ(s.mixer->GetFaderChannels()->GetCount(), count);
    const std::string caseAfter = s.Saved();
    // The strings are compared outside the macro and only the bool is handed to it, so a failure
    // does not print two whole device files.
    EXPECT_EQ(caseAfter == caseBefore, true) << "a refused drop wrote to the device";
    EXPECT_EQ(s.Steps(), caseSteps) << "step left: " << Platform::ToUtf8(s.LastStep());
    // Entered only after a failed comparison. It names the texts that appeared or vanished and
    // then takes the extra step back, so one bad case does not spoil the next.
    if (caseAfter != caseBefore) {
      // The texts that differ, read as UTF-16.
      auto texts = [](const std::string& bytes) {
        std::vector<std::string> found;
        std::string run;
        // Walks in pairs from offset 0, so text that starts at an odd offset is not found. The
        // bytes 'B' 0 'u' 0 's' 0 followed by 0 0 give "Bus"; a run of two characters is dropped
        // as too short.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
          // A byte of 128 or more is rejected whether char is signed or not: signed it is negative
          // and fails the first bound, unsigned it fails the second.
          if (bytes[i + 1] == 0 && bytes[i] >= 32 && bytes[i] < 127) {
            run += bytes[i];
          } else {
            if (run.size() >= 3) found.push_back(run);
            run.clear();
          }
        }
        return found;
      };
      std::vector<std::string> a = texts(caseBefore), b = texts(caseAfter);
      // The lists are searched in both directions, since new and vanished texts are different
      // findings. A text that merely occurs more or less often is not reported.
      for (const std::string& t : b)
        if (std::find(a.begin(), a.end(), t) == a.end()) ADD_FAILURE() << "new text: " << t;
      for (const std::string& t : a)
        if (std::find(b.begin(), b.end(), t) == b.end()) ADD_FAILURE() << "gone text: " << t;
      // What a step left behind is taken back, so that the next case starts clean.
      if (s.Steps() > caseSteps) {
        s.app.Undo()->Undo();
        EXPECT_EQ(s.Saved() == caseBefore, true) << "the left step undone restores the device";
      }
    }
  }
  // A drop onto a row between the rows that hits no channel and carries no "AssignDirect".
  {
    const std::string between = s.Saved();
    const std::size_t betweenSteps = s.Steps();
    controller->ClearSelection(true);
    controller->SelectByIndex(2);
    // Built with row -1 so that no hit object is added; the target index is then set by hand.
    // Passing 1 to the constructor would have added the channel of that row as a hit.
    RascDrag over(*controller, {&inputs[0]}, -1);
    over.drag.TargetIndex = 1;
    EXPECT_FALSE(controller->HandleDrop(&over.drag));
    EXPECT_EQ(sources(), start);
    EXPECT_EQ(s.mixer->GetFaderChannels()->GetCount(), count);
    EXPECT_EQ(s.Saved() == between, true) << "a drop without a target wrote to the device";
    EXPECT_EQ(s.Steps(), betweenSteps) << "step left: " << Platform::ToUtf8(s.LastStep());
  }

  // The row hit wins over the selection.
  const std::string beforeHit = s.Saved();
  controller->ClearSelection(true);
  // Row 0 is selected and row 1 is hit, so the two possible targets differ. The signal must arrive
  // in row 1 while row 0 keeps its starting value.
  controller->SelectByIndex(0);
  RascDrag over(*controller, {&inputs[1]}, 1);
  controller->QueryDropHandler(&over.drag);
  ASSERT_TRUE(over.drag.Accept);
  ASSERT_TRUE(controller->HandleDrop(&over.drag));
  EXPECT_EQ(RascSource(RascChannel(*controller, 1)), inputs[1].GetValue());
  EXPECT_EQ(RascSource(RascChannel(*controller, 0)), start[0]);
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Saved() == beforeHit, true) << "the drop undone leaves other bytes";
}

// A level detect in the format with its context bound to the list.
Mpd_ns::ILevelDetect* RascLevelDetect(RascScope& s, std::uint32_t format) {
  // Insertion and format go into one undo step, and the edit is closed even if the insertion
  // fails. The caller gets null in that case and has to check for it.
  Bo_ns::IBOBaseVector* detects = s.device->GetLogic()->GetLevelDetects();
  s.app.Undo()->BeginEdit();
  Bo_ns::IBlockObject* made = detects->InsertNew(-1);
  auto* detect = made ? dynamic_cast<Mpd_ns::ILevelDetect*>(made) : nullptr;
  if (detect) detect->AsMPO()->AsPM()->SetPropertyUInt32(L"Format", format);
  s.app.Undo()->EndEdit(L"Add level detect");
  return detect;
}

// Inserts a bus and returns a copy of its first stereo ID with sub-channel 0. If there is none,
// the result is a default ID, which the test rules out by asserting a non-zero value.
Mpd_ns::TAudioID RascStereo(RascScope& s) {
  s.app.Undo()->BeginEdit();
  Mpd_ns::ISumBus* bus = s.mixer->InsertBus();
  s.app.Undo()->EndEdit(L"Add bus");
  Mpd_ns::ISignalProvidingObject* signals = bus ? bus->AsSignalProvider() : nullptr;
  for (std::uint32_t i = 0; signals && i < signals->GetAudioIDProviderCount(); ++i)
    if (auto* id = dynamic_cast<Mpd_ns::TAudioID*>(signals->GetAudioID(i, 0)))
      if (id->GetFormat() == Mpd_ns::AUDIOFMT_STEREO && id->GetSubChannel() == 0) return Mpd_ns::TAudioID(*id);
  return Mpd_ns::TAudioID();
}

// Assigns the first half of a stereo signal to row 0 and expects the rows after it to be filled
// with the following sub-channels, in one undo step. The second half is then assigned alone to
// show that this does not spread.
TEST(ReviewMultichannelSourceFill, EveryDetectFormatFillsAsManyRowsAsBothHaveInOneStep) {
  RascScope s;
  ASSERT_NE(s.mixer, nullptr);
  Mpd_ns::TAudioID stereo = RascStereo(s);
  ASSERT_NE(stereo.GetValue(), 0u);
  // A copy of the same signal that points at its second channel. The assertion after it makes sure
  // the sub-channel was really taken over, or the later check would repeat the first.
  Mpd_ns::TAudioID secondHalf(stereo);
  secondHalf.SetSubChannel(1);
  ASSERT_EQ(secondHalf.GetSubChannel(), 1u);

  struct Case {
    std::uint32_t format;
    std::uint32_t rows;
  };
  // Format 0 gives a list of one row and format 1 a list of two, so the same stereo signal is
  // tried on a list shorter than itself and on one that fits.
  for (const Case& c : {Case{0, 1}, Case{1, 2}}) {
    SCOPED_TRACE(c.format);
    // Picker and init are declared before the controller that is given their addresses, so they
    // are destroyed after it. A new picker per case also starts its count at 0.
    RascPicker picker;
    TQRBEditCtrlInitTypeSingleSource init;
    init.sourceFrame = &picker;
    TEditControllerAudioSourceMC controller(nullptr, &init);
    controller.Initialize();
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(s.app.Undo());
    Mpd_ns::ILevelDetect* detect = RascLevelDetect(s, c.format);
    ASSERT_NE(detect, nullptr);
    controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(detect->GetMCSources()), true, nullptr);
    ASSERT_EQ(controller.GetElementCount(nullptr, false, false), c.rows);
    EXPECT_TRUE(controller.GetElementText(controller.GetElementAt(nullptr, 0), 2).empty());

    controller.ClearSelection(true);
    EXPECT_FALSE(controller.IsActionEnabled(101)) << "no row selected";
    controller.SelectByIndex(0);
    ASSERT_TRUE(controller.IsActionEnabled(101));
    const std::size_t steps = s.Steps();
    ASSERT_TRUE(controller.AssignSource(&stereo));
    EXPECT_EQ(s.Steps(), steps + 1);
    // The smaller of the row count and the two channels of the stereo signal: 1 for format 0 and 2
    // for format 1. Row 0 then holds sub-channel 0 and row 1 sub-channel 1.
    const std::uint32_t filled = c.rows < 2 ? c.rows : 2;
    for (std::uint32_t row = 0; row < c.rows; ++row) {
      SCOPED_TRACE(row);
      Mpd_ns::TAudioID* id = controller.AudioIDAt(static_cast<std::int32_t>(row));
      ASSERT_NE(id, nullptr);
      if (row < filled) {
        EXPECT_TRUE(id->IsSameSignal(&stereo));
        EXPECT_EQ(id->GetSubChannel(), row);
      } else {
        EXPECT_TRUE(id->IsEmpty()) << "the stereo signal has two channels";
      }
    }
    // One undo must empty the whole list again. The block after it relies on this and on row 0
    // still being selected.
    s.app.Undo()->Undo();
    for (std::uint32_t row = 0; row < c.rows; ++row)
      EXPECT_TRUE(controller.AudioIDAt(static_cast<std::int32_t>(row))->IsEmpty());

    // The second half of the signal on row 0 of the empty list: only that row.
    ASSERT_TRUE(controller.AssignSource(&secondHalf));
    EXPECT_EQ(controller.AudioIDAt(0)->GetValue(), secondHalf.GetValue());
    for (std::uint32_t row = 1; row < c.rows; ++row)
      EXPECT_TRUE(controller.AudioIDAt(static_cast<std::int32_t>(row))->IsEmpty()) << "no fill from sub-channel 1";
    s.app.Undo()->Undo();

    // The double click opens the window on the row's audio ID.
    controller.DoElementDblClick(0, 0);
    EXPECT_EQ(picker.shown, 1);
    EXPECT_EQ(picker.current, static_cast<Mpd_ns::IAudioID*>(controller.AudioIDAt(0)));
  }
}

// Sends the list the notifications of other controllers. One combination must lock it and later
// rebuild it: a controller of the level detect type, action 58 and the property "FORMAT".
TEST(ReviewMultichannelSourceFill, OnlyTheLevelDetectsFormatChangeLocksAndRebuildsTheList) {
  RascScope s;
  TEditControllerAudioSourceMC controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.SetUndoManager(s.app.Undo());
  Mpd_ns::ILevelDetect* detect = RascLevelDetect(s, 1);
  ASSERT_NE(detect, nullptr);
  controller.SetContext(dynamic_cast<Bo_ns::IBlockObject*>(detect->GetMCSources()), true, nullptr);
  ASSERT_EQ(controller.GetElementCount(nullptr, false, false), 2u);
  controller.SelectByIndex(1);

  // Makes a bare controller that reports the given type ID through its callback, so a sender of
  // either kind can be had without a real list or context behind it.
  auto master = [](std::uint32_t type) {
    auto made = std::make_unique<TEditControllerMPBOBase>(nullptr, nullptr);
    made->OnGetControllerTypeID = [type](IQRBEditController*, std::uint32_t& id) {
      id = type;
      return true;
    };
    return made;
  };
  auto detects = master(kCtrlTypeLevelDetect);
  auto others = master(kCtrlTypeFixedInsert);
  struct Case {
    const char* name;
    TEditControllerMPBOBase* from;
    std::uint32_t action;
    const wchar_t* property;
  };
  // Each entry differs from the accepted combination in one point only, so a failure tells which
  // of the three conditions is not being checked.
  const Case ignored[] = {
      {"another controller", others.get(), 58, L"FORMAT"},
      {"another property", detects.get(), 58, L"Name"},
      {"another action", detects.get(), 59, L"FORMAT"},
  };
  for (const Case& c : ignored) {
    SCOPED_TRACE(c.name);
    TQRBEditCtrlDragObject change(nullptr, c.from);
    change.SetParam(L"PropertyName", std::wstring(c.property));
    // State 2 comes before the change and state 6 after it. For an ignored notification the list
    // must stay unlocked at both, and the selection is checked between them.
    controller.DoOnNotifyActionState(c.from, c.from, c.action, 2, &change);
    EXPECT_FALSE(controller.IsGUILocked());
    EXPECT_EQ(controller.GetSelectedIndex(), 1);
    controller.DoOnNotifyActionState(c.from, c.from, c.action, 6, &change);
    EXPECT_FALSE(controller.IsGUILocked());
  }
  // The detect's change, mono and back to stereo: the second row is selected again.
  TQRBEditCtrlDragObject change(nullptr, detects.get());
  change.SetParam(L"PropertyName", std::wstring(L"FORMAT"));
  controller.DoOnNotifyActionState(detects.get(), detects.get(), 58, 2, &change);
  EXPECT_TRUE(controller.IsGUILocked());
  // The format really changes in between: one row at 0, then two again at 1. Row 1 is gone for a
  // moment, so its selection after the unlock shows that the rebuild puts it back.
  detect->AsMPO()->AsPM()->SetPropertyUInt32(L"Format", 0);
  detect->AsMPO()->AsPM()->SetPropertyUInt32(L"Format", 1);
  controller.DoOnNotifyActionState(detects.get(), detects.get(), 58, 6, &change);
  EXPECT_FALSE(controller.IsGUILocked());
  EXPECT_EQ(controller.GetElementCount(nullptr, false, false), 2u);
  EXPECT_EQ(controller.GetSelectedIndex(), 1);
}

// Adds one fader per entry and gives it at least that many layers, all in one undo step. It
// returns void because the ASSERT macros need that.
void RascFaders(RascScope& s, std::vector<std::uint32_t> layers) {
  s.app.Undo()->BeginEdit();
  s.mixer->InsertFaders(static_cast<std::uint32_t>(layers.size()));
  Mpd_ns::IMPRedirector* faders = s.mixer->GetFaders();
  // The new faders are taken from the end of the mixer's list. With 10 faders after inserting 3, f
  // = 0 reads index 10 - 3 = 7 and f = 2 reads index 9.
  for (std::uint32_t f = 0; f < layers.size(); ++f) {
    auto* fader = dynamic_cast<Mpd_ns::IFader*>(
        faders->GetAt(faders->GetCount() - static_cast<std::int32_t>(layers.size() - f)));
    ASSERT_NE(fader, nullptr);
    Bo_ns::IBOBaseVector* vector = fader->GetLayers();
    // Layers a fader already has are counted, so only the missing ones are added and a fader with
    // more than asked keeps them.
    while (vector->Size() < layers[f]) {
      Bo_ns::IBlockObject* layer = vector->InsertNew(-1);
      ASSERT_NE(layer, nullptr);
      // The size is read after the insertion, so the ID equals the layer's position: the second
      // layer gets 2 - 1 = 1.
      layer->SetID(vector->Size() - 1, 0);
    }
  }
  s.app.Undo()->EndEdit(L"Add faders");
}

// Compares the list's rows with a walk over the model, then tries drags it must refuse, one it
// must take, and the double click.
TEST(ReviewFixedInsertRows, RowsFollowTheFadersInOrderAndRefusedDropsChangeNothing) {
#if !QRB_MPLOGIC_CONTROL_TYPES
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  RascScope s;
  ASSERT_NE(s.mixer, nullptr);
  RascPicker picker;
  TQRBEditCtrlInitTypeSingleSource init;
  init.sourceFrame = &picker;
  TEditControllerFixedInsert controller(nullptr, &init);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.SetUndoManager(s.app.Undo());
  EXPECT_FALSE(controller.IsActionEnabled(100)) << "no mixer";
  // Three faders with at least 3, 2 and 1 layers give the six rows asserted below as a minimum.
  // The counts differ so that a wrong order of faders and layers would show.
  RascFaders(s, {3, 2, 1});
  controller.SetContext(s.mixer->AsMPO()->AsBO(), true, nullptr);

  // Every layer of every fader, the faders in order and their layers in order.
  std::vector<Mpd_ns::ILayer*> expected;
  Mpd_ns::IMPRedirector* faders = s.mixer->GetFaders();
  for (std::int32_t f = 0; f < faders->GetCount(); ++f)
    if (auto* fader = dynamic_cast<Mpd_ns::IFader*>(faders->GetAt(f))) {
      Bo_ns::IBOBaseVector* layers = fader->GetLayers();
      for (std::uint32_t l = 0; layers && l < layers->Size(); ++l)
        expected.push_back(dynamic_cast<Mpd_ns::ILayer*>(layers->GetByIndex(l)));
    }
  ASSERT_GE(expected.size(), 6u);
  ASSERT_EQ(controller.GetElementCount(nullptr, false, false), expected.size());
  // Rows with and without a channel are both valid here, so the number is only written to the test
  // report and not checked.
  int none = 0;
  for (std::uint32_t row = 0; row < expected.size(); ++row) {
    SCOPED_TRACE(row);
    Bo_ns::IQRBEditObject* element = controller.GetElementAt(nullptr, row);
    EXPECT_EQ(dynamic_cast<Mpd_ns::ILayer*>(element), expected[row]);
    auto* layer = dynamic_cast<Mpd_ns::TLayer*>(element);
    ASSERT_NE(layer, nullptr);
    const std::wstring channel = controller.GetElementText(element, 1);
    if (!layer->GetFaderChannel()) {
      EXPECT_EQ(channel, L"(none)");
      ++none;
    } else {
      EXPECT_NE(channel, L"(none)");
      EXPECT_FALSE(channel.empty());
    }
    EXPECT_TRUE(controller.GetElementText(element, 3).empty());
  }
  RecordProperty("rows without a channel", none);

  std::vector<Mpd_ns::TAudioID> inputs = s.Signals(false);
  ASSERT_GE(inputs.size(), 2u);
  const std::string saved = s.Saved();
  const std::size_t steps = s.Steps();
  const auto rows = static_cast<std::int32_t>(expected.size());
  struct Case {
    const char* name;
    std::vector<Mpd_ns::TAudioID*> ids;
    std::int32_t row;
  };
  // The row equal to the list's size is one past the last. For that case the accept flag is not
  // checked, only that the drop records no step and changes no bytes.
  const Case refused[] = {
      {"two signals", {&inputs[0], &inputs[1]}, 0},
      {"below the list", {&inputs[0]}, rows},
      {"nothing", {}, 0},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    RascDrag over(controller, c.ids, c.row);
    controller.QueryDropHandler(&over.drag);
    if (c.row < rows) {
      EXPECT_FALSE(over.drag.Accept);
    }
    // The drop is handed over even after a refusal, because the list must not depend on its caller
    // having asked first. The saved bytes are compared once after the loop, for the three cases
    // together.
    controller.HandleDrop(&over.drag);
    EXPECT_EQ(s.Steps(), steps);
  }
  EXPECT_EQ(s.Saved(), saved);

  // A drop on the last row sets that layer's insert and is undone to the same bytes.
  RascDrag over(controller, {&inputs[1]}, rows - 1);
  controller.QueryDropHandler(&over.drag);
  ASSERT_TRUE(over.drag.Accept);
  ASSERT_TRUE(controller.HandleDrop(&over.drag));
  // The drop also moves the selection to the row it hit, although nothing was selected before.
  EXPECT_EQ(controller.GetSelectedIndex(), rows - 1);
  auto* last = dynamic_cast<Mpd_ns::TLayer*>(controller.GetElementAt(nullptr, static_cast<std::uint32_t>(rows - 1)));
  ASSERT_NE(last, nullptr);
  ASSERT_NE(last->GetInsertSource(), nullptr);
  EXPECT_EQ(last->GetInsertSource()->GetValue(), inputs[1].GetValue());
  EXPECT_EQ(s.Steps(), steps + 1);
  s.app.Undo()->Undo();
  EXPECT_EQ(s.Saved(), saved) << "the insert undone leaves other bytes";

  // The double click opens the window on the clicked row's insert.
  controller.UpdateObjectsList();
  controller.ClearSelection(true);
  controller.SelectByIndex(2);
  controller.DoElementDblClick(2, 0);
  EXPECT_EQ(picker.shown, 1);
  EXPECT_EQ(picker.device, s.device);
  auto* third = dynamic_cast<Mpd_ns::TLayer*>(controller.GetElementAt(nullptr, 2));
  ASSERT_TRUE(third && picker.current);
  // Compared by value and not by address, so the test does not require the window to receive the
  // layer's own ID object.
  EXPECT_EQ(picker.current->GetValue(), third->GetInsertSource()->GetValue());
}

TEST(ReviewFixedInsertRows, TheFactoryMakesBothSourceListsByKind) {
  RascScope s;
  TMPCtrlFactory factory;
  for (std::uint32_t kind : {kCtrlTypeFixedInsert, kCtrlTypeAudioSourceMC}) {
    SCOPED_TRACE(kind);
    IQRBEditController* made = factory.CreateControllerByKind(nullptr, kind, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetControllerTypeID(), kind);
    // The caller owns what the factory returns. It is deleted through the controller base class
    // and not through the interface pointer.
    delete dynamic_cast<TQRBEditControllerBase*>(made);
  }
}

}  // namespace
