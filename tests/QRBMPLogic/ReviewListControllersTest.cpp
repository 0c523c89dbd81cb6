// An independent look at the list controllers of fader channels and logic functions on a real
// network device of the built-in sample database, and at the key controller's settings: the
// action tables, captions and columns, the limits (the device-wide channel limit and paste room
// for the whole clipboard), the refusals with their message codes in order, the IDs after a
// removal, and one undo step per add, insert, remove, paste, cut and sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/ScriptedAllocProvider.h"

using namespace Qrbobjedit;

namespace {

constexpr std::uint32_t kLogicAddressCode = 553779237;
constexpr std::uint32_t kPotAddressCode = 1627521099;
constexpr std::uint32_t kMaxFaderChsCode = 2684485731u;
constexpr std::uint32_t kMaxLogicFctsCode = 0xA0020018;
const std::wstring kLogicAddressText =
    L"This object cannot be inserted. There are no more logic addresses available.";
const std::wstring kPotAddressText =
    L"This object cannot be inserted. There are no more potentiometer/encoder addresses available.";

// One expected action. Matching uses tag and name together, and tag is the number the tests also
// pass to ExecuteAction and IsActionEnabled, so 1 is Add in both places.
struct ActionRow {
  std::uint32_t tag;
  const wchar_t* name;
  const wchar_t* caption;
  const wchar_t* shortcut;
};

// The rows of the table, each found by its tag, in the order given.
void ExpectActions(TQRBEditControllerBase& controller, const std::vector<ActionRow>& rows) {
  TQRBECActionList* list = controller.GetActionList();
  ASSERT_NE(list, nullptr);
  std::vector<std::size_t> positions;
  for (const ActionRow& row : rows) {
    // Count() stands for "not found", since no valid index reaches it. The loop doesn't stop at a
    // hit, so with two equal entries the last one counts.
    std::size_t at = list->Count();
    for (std::size_t i = 0; i < list->Count(); ++i)
      if (list->At(i)->Tag == row.tag && list->At(i)->Name == row.name) at = i;
    // ASSERT leaves only this helper. The calling test goes on after a missing action, with the
    // failure recorded.
    ASSERT_LT(at, list->Count()) << "no action " << row.tag;
    TQRBECAction* action = list->At(at);
    EXPECT_EQ(action->Caption, row.caption) << row.tag;
    EXPECT_EQ(action->ShortCut, row.shortcut) << row.tag;
    positions.push_back(at);
  }
  // Only the relative order is checked: each position must be greater than the one before, so
  // positions 0, 1, 4 pass and further actions may stand between the listed ones.
  for (std::size_t i = 1; i < positions.size(); ++i)
    EXPECT_LT(positions[i - 1], positions[i]) << "order at " << rows[i].tag;
}

// The sample network device with its units, in a running application with the message table.
struct SampleScope {
  // Both devices are added inside one BeginEdit/EndEdit pair. The undo stack may therefore hold
  // steps before a test begins, which is why the tests compare step counts with a starting value
  // and not with zero. The message table is registered here because the refusal checks compare
  // message texts.
  SampleScope() {
    Bo_ns::TUndoManager* undo = app.Undo();
    undo->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    other = QrbTest::AddSampleNetDevice(*app.Manager(), L"Studio");
    undo->EndEdit(L"Add devices");
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
  }
  // Brings a controller into the state the tests need: initialised, in edit mode, with a context
  // and the application's undo manager. All controllers of one scope get the same clipboard, so
  // what one copies or cuts another can paste.
  template <class T>
  void Prepare(T& controller, Bo_ns::IBlockObject* context) {
    controller.Initialize();
    controller.SetEditClipboard(&clipboard);
    controller.SetEditMode(cmEdit);
    controller.SetContext(context, true, nullptr);
    controller.SetUndoManager(app.Undo());
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  // Without a step the name is empty, so a comparison with an expected step name fails as a normal
  // test failure and no null pointer is read.
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }

  // Members are destroyed in reverse order, so app must stay first: it then outlives the
  // clipboard. The tests create their controllers after the scope, so those go before both.
  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TNetDevice* other = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
};

// ---------------------------------------------------------------------------------------------
// Fader channels.

class FaderChs : public TEditControllerFaderChs {
 public:
  FaderChs() : TEditControllerFaderChs(nullptr, nullptr) {}
  // Puts a scripted provider around the one the base class finds, so a test can switch off free
  // addresses. The wrapper is made at the first call that finds a real provider and is then kept,
  // so flags set by a test stay in force on later calls. Without a real provider the result is
  // null, as in the base class.
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    Mpd_ns::IAllocProvider* real = TEditControllerFaderChs::FindAllocProvider();
    if (!real) return nullptr;
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  // Null until FindAllocProvider has once found a real provider. A test must cause that call
  // before it dereferences this pointer.
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

// Adds the first virtual mixer of the "Hall" device to the scope. A constructor can't use ASSERT,
// because that macro returns from the function, so a missing mixer is only recorded here and each
// test asserts it again before using it.
struct FaderScope : SampleScope {
  FaderScope() {
    mixer = device ? device->GetVirtualMixer(0) : nullptr;
    EXPECT_NE(mixer, nullptr);
  }
  // A null mixer or a mixer without a channel list leads to a null context, not to a crash.
  std::unique_ptr<FaderChs> Controller(Mpd_ns::IVirtualMixer* of) {
    auto controller = std::make_unique<FaderChs>();
    Prepare(*controller, of && of->GetFaderChannels() ? of->GetFaderChannels()->AsBO() : nullptr);
    return controller;
  }
  // Counts the channels of the whole device and not those of one mixer. This is the number the
  // maximum applies to, so channels in a second mixer use up room for the first.
  std::uint32_t DeviceCount() { return device->GetAudio()->GetFaderChannels()->Size(); }
  // Only adds: if the device already holds count channels or more, nothing happens. Each channel
  // is made in its own edit named "Fill", so a single Undo later frees exactly one place.
  void FillTo(Mpd_ns::IVirtualMixer* in, std::uint32_t count) {
    while (DeviceCount() < count) {
      app.Undo()->BeginEdit();
      Mpd_ns::IFaderCh* made = in->InsertFaderChannel(-1);
      app.Undo()->EndEdit(L"Fill");
      ASSERT_NE(made, nullptr);
    }
  }
  // Reads the mixer's own list, past the controller, so the result is current even when the
  // controller's rows have not been updated.
  std::vector<std::wstring> Names(Mpd_ns::IVirtualMixer* of) {
    std::vector<std::wstring> names;
    Mpd_ns::IMPRedirector* list = of->GetFaderChannels();
    for (std::int32_t i = 0; i < list->GetCount(); ++i) names.push_back(list->GetItem(i)->GetName());
    return names;
  }
  Mpd_ns::IVirtualMixer* mixer = nullptr;
};

TEST(ReviewListControllersFaderChs, ActionTableCaptionColumnsAndIDsAfterARemoval) {
  FaderScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.Controller(s.mixer);
  EXPECT_EQ(controller->GetControllerTypeID(), 0x1120021u);
  EXPECT_EQ(controller->GetElementTypeName(), L"Fader Channel");
  ExpectActions(*controller, {{1, L"ECA_ADD", L"Add", L""},
                              {2, L"ECA_INSERT", L"Insert", L""},
                              {7, L"ECA_DEL", L"Remove", L""},
                              {0, L"ECA_DUMMMY", L"-", L""},
                              {5, L"ECA_CUT", L"Cut", L"Ctrl+X"},
                              {3, L"ECA_COPY", L"Copy", L"Ctrl+C"},
                              {4, L"ECA_PASTE", L"Paste", L"Ctrl+V"},
                              {56, L"ECA_SortASC", L"Sort by Name (Asc)", L""},
                              {57, L"ECA_SortDESC", L"Sort by Name (Desc)", L""}});

  // Caption: type text, the description in quotes, the mixer's caption and the title.
  const std::wstring caption = controller->GetCaption();
  // Only the start and the end of the caption are fixed here. The description between the quotes
  // is left open, so the test doesn't depend on its text.
  const std::wstring head = s.device->GetDeviceTypeText() + L" \"";
  const std::wstring tail = L"\", " + s.mixer->AsMPO()->AsEO()->GetName() + L" Fader Channel Configuration";
  EXPECT_EQ(caption.compare(0, head.size(), head), 0) << Platform::ToUtf8(caption);
  // Must come before the substr below: with a caption shorter than the tail the unsigned
  // subtraction would wrap to a huge position and substr would throw.
  ASSERT_GE(caption.size(), head.size() + tail.size());
  EXPECT_EQ(caption.substr(caption.size() - tail.size()), tail) << Platform::ToUtf8(caption);
  EXPECT_EQ(tail, L"\", Mixer 1 Fader Channel Configuration");

  // Three channels; column 0 is the channel's own ID, which a removal before it leaves alone.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  std::vector<std::uint32_t> ids;
  std::vector<Bo_ns::IQRBEditObject*> rows;
  for (std::uint32_t i = 0; i < 3; ++i) {
    Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, i);
    auto* channel = dynamic_cast<Mpd_ns::IFaderCh*>(element);
    ASSERT_NE(channel, nullptr) << i;
    ids.push_back(channel->AsMPO()->AsBO()->GetID());
    EXPECT_EQ(controller->GetElementText(element, 0), std::to_wstring(ids.back()));
    EXPECT_EQ(controller->GetElementText(element, 1), element->GetName());
    // Columns 4 and 9 lie past the last one with content, and asking for them must give an empty
    // text and no error.
    EXPECT_EQ(controller->GetElementText(element, 4), L"");
    EXPECT_EQ(controller->GetElementText(element, 9), L"");
  }
  // Remove works on the selection, so it is cleared first to make row 0 the only channel that
  // goes.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  // The rows move up but keep their IDs: row 0 must now show ids[1] and row 1 must show ids[2]. A
  // column that showed the position would give other texts here.
  for (std::uint32_t i = 0; i < 2; ++i) {
    Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, i);
    ASSERT_NE(dynamic_cast<Mpd_ns::IFaderCh*>(element), nullptr);
    EXPECT_EQ(controller->GetElementText(element, 0), std::to_wstring(ids[i + 1]))
        << "the ID stays after the removal of the first channel";
  }

  // Column 2: the source's name for a mono channel, its pair text for a stereo one.
  Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, 0);
  Mpd_ns::IMPObject* object = dynamic_cast<Mpd_ns::IFaderCh*>(element)->AsMPO();
  auto* source = dynamic_cast<Mpd_ns::IAudioID*>(object->AsPM()->GetPropertyObject(L"Source"));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(controller->GetElementText(element, 2), source->GetName(1, 1, 0, 0));
  // The property is set directly on the object, and the cell must follow at once, with no
  // UpdateObjectsList in between.
  object->AsPM()->SetPropertyUInt8(L"Stereo", 1);
  EXPECT_EQ(controller->GetElementText(element, 2), source->GetPairText(1, 0, 0));
  // Column 3: past index 40 nothing.
  controller->SetPickedProperty(41, L"");
  EXPECT_EQ(controller->GetElementText(element, 3), L"");

  // Rows 18, page breaks 36.
  std::int32_t height = 0;
  // GetNodeHeight hands its result back through the reference. Because height starts at 0, and is
  // 18 before the second call, a call that left it untouched would fail either check.
  controller->GetNodeHeight(element, height);
  EXPECT_EQ(height, 18);
  object->AsPM()->SetPropertyUInt8(L"Pagebreak", 1);
  controller->GetNodeHeight(element, height);
  EXPECT_EQ(height, 36);

  // Without a context.
  controller->SetContext(nullptr, true, nullptr);
  EXPECT_EQ(controller->GetCaption(), L"Fader Channel Configuration (context object invalid)");
  // Adding, inserting, pasting and sorting need a list and must be off without one, while the
  // actions in the next line have to stay on. A controller that disabled everything without a
  // context would fail.
  for (std::uint32_t id : {1u, 2u, 4u, 56u, 57u}) EXPECT_FALSE(controller->IsActionEnabled(id)) << id;
  for (std::uint32_t id : {50u, 52u, 53u, 54u}) EXPECT_TRUE(controller->IsActionEnabled(id)) << id;
}

TEST(ReviewListControllersFaderChs, TheDeviceWideLimitAndPasteRoomForTheWholeClipboard) {
  FaderScope s;
  ASSERT_NE(s.mixer, nullptr);
  Mpd_ns::IVirtualMixer* second = s.device->AddVirtualMixer();
  ASSERT_NE(second, nullptr);
  auto controller = s.Controller(s.mixer);
  auto other = s.Controller(second);
  const std::int32_t maximum = controller->GetMaxFaderChannels();
  // The first row below asks for max - 3 channels and FillTo can't remove any, so the two channels
  // made first must fit in that number: a maximum of 5 gives 2, which just works.
  ASSERT_GT(maximum, 4);
  EXPECT_EQ(other->GetMaxFaderChannels(), maximum);
  const std::uint32_t max = static_cast<std::uint32_t>(maximum);

  // Two channels of this mixer on the clipboard, one selected.
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  // The two channels are copied before the device is filled. The clipboard then holds two in every
  // row of the table, and only the free room varies.
  controller->SelectIndices({0, 1}, true, false);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 2u);
  controller->ClearSelection(true);
  controller->SelectByIndex(0);

  struct Row {
    std::uint32_t count;
    bool add, paste;
  };
  // The second mixer's channels fill the device.
  for (const Row& row : {Row{max - 3, true, true}, Row{max - 2, true, true}, Row{max - 1, true, false},
                         Row{max, false, false}}) {
    s.FillTo(second, row.count);
    ASSERT_EQ(s.DeviceCount(), row.count);
    // FillTo works on the mixer and not through the controllers, so the clipboard's listeners are
    // notified and the rows updated before the action states are read.
    s.clipboard.Changed();
    controller->UpdateObjectsList();
    controller->ClearSelection(true);
    controller->SelectByIndex(0);
    EXPECT_EQ(controller->IsActionEnabled(1), row.add) << row.count;
    EXPECT_EQ(controller->IsActionEnabled(2), row.add) << row.count;
    EXPECT_EQ(controller->IsActionEnabled(4), row.paste) << row.count << " (two on the clipboard)";
    // The second mixer's list must give the same answer as the first, although it holds other
    // channels, because both draw on the same device-wide room.
    EXPECT_EQ(other->IsActionEnabled(4), row.paste) << row.count << " (the other list)";
  }
  // At the maximum nothing is added, by action or handler.
  const std::size_t steps = s.Steps();
  EXPECT_FALSE(controller->ExecuteAction(1, nullptr));
  EXPECT_FALSE(controller->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.DeviceCount(), max);
  EXPECT_EQ(s.Steps(), steps);
  // Insert needs exactly one selected channel.
  s.app.Undo()->Undo();  // one fill step back: one place free
  ASSERT_EQ(s.DeviceCount(), max - 1);
  controller->UpdateObjectsList();
  controller->ClearSelection(true);
  EXPECT_FALSE(controller->IsActionEnabled(2)) << "no selection";
  controller->SelectIndices({0, 1}, true, false);
  EXPECT_FALSE(controller->IsActionEnabled(2)) << "two selected";
  // One on the clipboard fits the one free place.
  controller->ClearSelection(true);
  controller->SelectByIndex(1);
  // This copy replaces the two channels on the clipboard by one, which turns paste on again with
  // the same single free place.
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 1u);
  EXPECT_TRUE(other->IsActionEnabled(4));
  // A cut is pasted into another list, or moved within its own one.
  ASSERT_TRUE(controller->ExecuteAction(5, nullptr));
  // After a cut the clipboard's mode is 5, the same number as the tag of the Cut action.
  EXPECT_EQ(s.clipboard.GetMode(), 5u);
  controller->UpdateObjectsList();
  // Fader channels may be cut and pasted within one list. The logic function list behaves
  // differently and refuses a cut from itself.
  EXPECT_TRUE(controller->IsActionEnabled(4)) << "a cut moved within its list";
  EXPECT_TRUE(other->IsActionEnabled(4));
}

TEST(ReviewListControllersFaderChs, AddAndInsertRefuseInOrderWithTheirMessagesAndAddNothing) {
  FaderScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.Controller(s.mixer);
  // Gives the list one channel, since Insert needs a selected row to work from.
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  // This call also makes sure the scripted wrapper exists, as the next line dereferences it.
  ASSERT_NE(controller->FindAllocProvider(), nullptr);
  QrbTest::ScriptedAllocProvider& provider = *controller->scripted;
  const std::uint32_t max = static_cast<std::uint32_t>(controller->GetMaxFaderChannels());
  Mpd_ns::IVirtualMixer* second = s.device->AddVirtualMixer();
  ASSERT_NE(second, nullptr);

  // One case: which handler runs, which addresses are free and whether the device is full, then
  // the expected message codes, the first message's text and whether a channel is added.
  struct Row {
    bool insert, logicFree, potFree, full;
    std::vector<std::uint32_t> codes;
    std::wstring text;
    bool adds;
  };
  const std::wstring maxText = L"Maximum number of Fader channels reached.";
  // The rows pin down the order of the refusals: logic address, potentiometer address, then the
  // maximum. In the second row all three reasons hold, yet only the logic address code may appear,
  // so the first refusal ends the call and no second message follows.
  const Row rows[] = {
      {false, false, true, false, {kLogicAddressCode}, kLogicAddressText, false},
      {false, false, false, true, {kLogicAddressCode}, kLogicAddressText, false},
      {false, true, false, true, {kPotAddressCode}, kPotAddressText, false},
      {false, true, true, true, {kMaxFaderChsCode}, maxText, false},
      {false, true, true, false, {}, L"", true},
      {true, false, true, false, {kLogicAddressCode}, kLogicAddressText, false},
      {true, false, false, true, {kLogicAddressCode}, kLogicAddressText, false},
      // Insert makes Add's address checks.
      {true, true, false, false, {kPotAddressCode}, kPotAddressText, false},
      {true, true, true, false, {}, L"", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << (row.insert ? "Insert" : "Add") << " logic " << row.logicFree
                                    << " pot " << row.potFree << " full " << row.full);
    // Full: the other mixer holds the rest of the device's places; otherwise it holds none.
    while (second->GetFaderChannels()->GetCount() > 0) {
      s.app.Undo()->BeginEdit();
      auto* first = dynamic_cast<Mpd_ns::IFaderCh*>(second->GetFaderChannels()->GetItem(0));
      ASSERT_NE(first, nullptr);
      ASSERT_TRUE(second->DeleteFaderChannel(first->AsMPO()->AsBO()->GetID()));
      s.app.Undo()->EndEdit(L"Empty");
    }
    // FillTo counts up to the device's total, so channels left in the first mixer by successful
    // rows are allowed for. Once the fifth row has added one, the first mixer holds 2 and a full
    // device needs max - 2 in the second.
    if (row.full) s.FillTo(second, max);
    controller->UpdateObjectsList();
    controller->ClearSelection(true);
    controller->SelectByIndex(0);
    provider.logicFree = row.logicFree;
    provider.potFree = row.potFree;
    // Taken after emptying and filling, which make undo steps of their own, so the differences
    // below belong to the handler call alone.
    const std::uint32_t before = s.DeviceCount();
    const std::size_t steps = s.Steps();
    // A new recorder for each row, so no code or text from an earlier row is compared.
    QrbTest::MessageBoxRecorder boxes;
    // The handlers are called directly and not through ExecuteAction, because at the maximum the
    // Add action is disabled and the message to be checked comes from the handler.
    if (row.insert) controller->OnInsert(nullptr);
    else controller->OnAdd(nullptr);
    EXPECT_EQ(boxes.codes, row.codes);
    // If no box was recorded, the comparison of the codes has already failed; the guard keeps
    // texts[0] from reading an empty vector.
    if (!row.codes.empty() && !boxes.texts.empty()) {
      EXPECT_EQ(boxes.texts[0], row.text);
    }
    EXPECT_EQ(s.DeviceCount(), before + (row.adds ? 1 : 0));
    EXPECT_EQ(s.Steps(), steps + (row.adds ? 1 : 0));
  }
}

TEST(ReviewListControllersFaderChs, EachAddInsertRemovePasteAndSortIsOneUndoStep) {
  FaderScope s;
  ASSERT_NE(s.mixer, nullptr);
  auto controller = s.Controller(s.mixer);
  const std::size_t start = s.Steps();
  // Holds the channel names at the start and after each step. After n steps it has n + 1 entries,
  // so before the next entry is added its size is the number of steps expected by then.
  std::vector<std::vector<std::wstring>> states{s.Names(s.mixer)};
  // Call this once after every action that should make a step. The first call expects start + 1,
  // since states then has one entry; an action that made two steps or none fails here. An empty
  // name skips only the check of the step's name.
  auto step = [&](const std::wstring& name) {
    EXPECT_EQ(s.Steps(), start + states.size()) << Platform::ToUtf8(name);
    if (!name.empty()) {
      EXPECT_EQ(s.LastStep(), name);
    }
    states.push_back(s.Names(s.mixer));
  };
  controller->OnAdd(nullptr);
  step(L"Add Fader Channel");
  controller->OnAdd(nullptr);
  step(L"Add Fader Channel");
  const std::vector<std::wstring> two = s.Names(s.mixer);
  ASSERT_EQ(two.size(), 2u);

  // Insert after the first: one step, the new channel second.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  controller->OnInsert(nullptr);
  step(L"Insert Fader Channel");
  const std::vector<std::wstring> three = s.Names(s.mixer);
  ASSERT_EQ(three.size(), 3u);
  // The new channel goes behind the selected one: from A, B with A selected comes A, new, B, so
  // the old names must be at positions 0 and 2.
  EXPECT_EQ(three[0], two[0]);
  EXPECT_EQ(three[2], two[1]);

  // Remove the first.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  step(L"Delete Fader Channel");
  EXPECT_EQ(s.Names(s.mixer), (std::vector<std::wstring>{three[1], three[2]}));

  // Copy is no step; paste is one.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  // The last entry of states belongs to the step before the copy, so without a new step the count
  // is size() - 1.
  EXPECT_EQ(s.Steps(), start + states.size() - 1);
  ASSERT_TRUE(controller->IsActionEnabled(4));
  ASSERT_TRUE(controller->ExecuteAction(4, nullptr));
  step(L"Copy/Paste Fader Channel");
  EXPECT_EQ(s.Names(s.mixer).size(), 3u);

  // Sort descending, then ascending.
  ASSERT_TRUE(controller->ExecuteAction(57, nullptr));
  step(L"");
  std::vector<std::wstring> sorted = s.Names(s.mixer);
  // Read backwards, a descending list is ascending. Equal names next to each other pass in both
  // directions.
  EXPECT_TRUE(std::is_sorted(sorted.rbegin(), sorted.rend())) << "descending";
  ASSERT_TRUE(controller->ExecuteAction(56, nullptr));
  step(L"");
  sorted = s.Names(s.mixer);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end())) << "ascending";

  // Every step undone, one at a time, back to the start.
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    s.app.Undo()->Undo();
    EXPECT_EQ(s.Names(s.mixer), states[i - 1]) << "after undoing step " << i;
  }
  EXPECT_EQ(s.Steps(), start);
  EXPECT_TRUE(s.Names(s.mixer).empty());
}

// ---------------------------------------------------------------------------------------------
// Logic functions.

class LogicFcts : public TEditControllerLogicFct {
 public:
  LogicFcts() : TEditControllerLogicFct(nullptr, nullptr) {}
  // Works like the wrapper for fader channels: created once around the base class's provider, then
  // kept, with null passed on when there is none.
  Mpd_ns::IAllocProvider* FindAllocProvider() override {
    Mpd_ns::IAllocProvider* real = TEditControllerLogicFct::FindAllocProvider();
    if (!real) return nullptr;
    if (!scripted) scripted = std::make_unique<QrbTest::ScriptedAllocProvider>(real);
    return scripted.get();
  }
  std::unique_ptr<QrbTest::ScriptedAllocProvider> scripted;
};

struct LogicScope : SampleScope {
  // Goes from device to logic to function list and gives null as soon as one link is missing,
  // which lets Controller pass a null context.
  static Bo_ns::IBOBaseVector* Functions(Mpd_ns::IBaseDevice* of) {
    Mpd_ns::ILogic* logic = of ? of->GetLogic() : nullptr;
    return logic ? logic->GetLogicFcts() : nullptr;
  }
  std::unique_ptr<LogicFcts> Controller(Mpd_ns::IBaseDevice* of) {
    auto controller = std::make_unique<LogicFcts>();
    Bo_ns::IBOBaseVector* functions = Functions(of);
    Prepare(*controller, functions ? functions->GetBlockObject() : nullptr);
    return controller;
  }
  // Takes the names from column 1 of the controller's rows, unlike the version for fader channels.
  // After an undo the controller therefore needs UpdateObjectsList first, or old rows are read.
  std::vector<std::wstring> Names(LogicFcts& controller) {
    std::vector<std::wstring> names;
    for (std::uint32_t i = 0; i < controller.GetElementCount(nullptr, false, false); ++i)
      names.push_back(controller.GetElementText(controller.GetElementAt(nullptr, i), 1));
    return names;
  }
};

TEST(ReviewListControllersLogicFct, RefusalsInOrderAndTheLimitsOfAddAndPaste) {
  LogicScope s;
  ASSERT_NE(LogicScope::Functions(s.device), nullptr);
  auto controller = s.Controller(s.device);
  auto other = s.Controller(s.other);
  const std::uint32_t max = controller->GetMaximum();
  // Leaves room for the steps below. With a maximum of 5 the list grows from 2 functions to 3,
  // then to 4 and at last to 5.
  ASSERT_GT(max, 4u);
  Bo_ns::IBOBaseVector* functions = LogicScope::Functions(s.device);
  // This Add also makes the controller look for its provider, which creates the scripted wrapper
  // dereferenced two lines further down.
  controller->OnAdd(nullptr);
  ASSERT_EQ(functions->Size(), 1u);
  QrbTest::ScriptedAllocProvider& provider = *controller->scripted;

  // No free logic address: the message, below the maximum, nothing added.
  provider.logicFree = false;
  {
    // Each recorder lives in its own block, so it holds only the messages of the one call next to
    // it.
    QrbTest::MessageBoxRecorder boxes;
    controller->OnAdd(nullptr);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kLogicAddressCode});
    if (!boxes.texts.empty()) {
      EXPECT_EQ(boxes.texts[0], kLogicAddressText);
    }
    EXPECT_EQ(functions->Size(), 1u);
  }
  provider.logicFree = true;

  // Two on the clipboard: paste while both fit.
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  controller->SelectIndices({0, 1}, true, false);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 2u);
  while (functions->Size() < max - 2) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  EXPECT_TRUE(controller->IsActionEnabled(4)) << "two into two free places";
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  EXPECT_TRUE(controller->IsActionEnabled(1));
  EXPECT_FALSE(controller->IsActionEnabled(4)) << "two into one free place";
  // Taken with one place free and two functions on the clipboard. The refused paste must add
  // neither a step nor one of the two functions: it takes the whole clipboard or nothing.
  const std::size_t steps = s.Steps();
  EXPECT_FALSE(controller->ExecuteAction(4, nullptr));
  EXPECT_EQ(functions->Size(), max - 1);
  EXPECT_EQ(s.Steps(), steps);
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  EXPECT_TRUE(controller->IsActionEnabled(4)) << "one into one free place";

  // At the maximum: disabled, and the handler says why, the address asked first.
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_EQ(functions->Size(), max);
  EXPECT_FALSE(controller->IsActionEnabled(1));
  EXPECT_FALSE(controller->IsActionEnabled(4));
  {
    QrbTest::MessageBoxRecorder boxes;
    controller->OnAdd(nullptr);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMaxLogicFctsCode});
    if (!boxes.texts.empty()) {
      EXPECT_EQ(boxes.texts[0], L"Maximum of Logic Functions count reached.");
    }
  }
  // Now both reasons hold, a full list and no free address. Only the address code may appear,
  // which shows that the address is asked for before the maximum.
  provider.logicFree = false;
  {
    QrbTest::MessageBoxRecorder boxes;
    controller->OnAdd(nullptr);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kLogicAddressCode});
  }
  EXPECT_EQ(functions->Size(), max);

  // A cut goes into another device's list, never back into its own.
  s.app.Undo()->Undo();
  controller->UpdateObjectsList();
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(5, nullptr));
  EXPECT_EQ(s.clipboard.GetMode(), 5u);
  controller->UpdateObjectsList();
  ASSERT_EQ(functions->Size(), max - 1) << "room for the one cut function";
  EXPECT_FALSE(controller->IsActionEnabled(4)) << "a cut pasted back";
  EXPECT_TRUE(other->IsActionEnabled(4));
}

TEST(ReviewListControllersLogicFct, CaptionColumnsIDsAfterARemovalAndTheDestinationLogicID) {
  LogicScope s;
  auto controller = s.Controller(s.device);
  EXPECT_EQ(controller->GetControllerTypeID(), 0x112001Au);
  EXPECT_EQ(controller->GetElementTypeName(), L"Logic Function");
  ExpectActions(*controller, {{1, L"ECA_ADD", L"Add", L""},
                              {7, L"ECA_DEL", L"Remove", L""},
                              {0, L"ECA_DUMMMY", L"-", L""},
                              {5, L"ECA_CUT", L"Cut", L"Ctrl+X"},
                              {3, L"ECA_COPY", L"Copy", L"Ctrl+C"},
                              {4, L"ECA_PASTE", L"Paste", L"Ctrl+V"}});
  const std::wstring caption = controller->GetCaption();
  const std::wstring head = s.device->GetDeviceTypeText() + L" \"";
  const std::wstring tail = L"\", Logic Functions";
  EXPECT_EQ(caption.compare(0, head.size(), head), 0) << Platform::ToUtf8(caption);
  ASSERT_GE(caption.size(), head.size() + tail.size());
  EXPECT_EQ(caption.substr(caption.size() - tail.size()), tail);

  for (int i = 0; i < 3; ++i) ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  ASSERT_EQ(controller->GetElementCount(nullptr, false, false), 3u);
  // Looks the function up by row on each call. EXPECT is used because ASSERT returns without a
  // value and can't stand in a lambda that returns one.
  auto props = [&](std::uint32_t row) {
    auto* fct = dynamic_cast<Mpd_ns::ILogicFct*>(controller->GetElementAt(nullptr, row));
    EXPECT_NE(fct, nullptr);
    return fct ? fct->AsMPO()->AsPM() : nullptr;
  };
  // The values separate the interlock switch from the bus number. Row 1 has bus 5 but the
  // interlock off and must show nothing; row 2 has bus 0 with the interlock on and must show "0".
  // An empty cell thus means off, not zero.
  props(0)->SetPropertyUInt8(L"And", 1);
  props(0)->SetPropertyUInt8(L"InterlockOn", 1);
  props(0)->SetPropertyUInt8(L"InterlockBus", 3);
  props(1)->SetPropertyUInt8(L"And", 0);
  props(1)->SetPropertyUInt8(L"InterlockOn", 0);
  props(1)->SetPropertyUInt8(L"InterlockBus", 5);
  props(2)->SetPropertyUInt8(L"And", 0);
  props(2)->SetPropertyUInt8(L"InterlockOn", 1);
  props(2)->SetPropertyUInt8(L"InterlockBus", 0);
  struct Cells {
    const wchar_t *number, *logic, *bus;
  };
  // Column 0 is the position counted from 1, unlike the fader channels' own ID. After the first
  // function is removed, the one that showed "2" must show "1".
  auto expectRows = [&](const std::vector<Cells>& rows) {
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
      Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, i);
      ASSERT_NE(element, nullptr) << i;
      EXPECT_EQ(controller->GetElementText(element, 0), rows[i].number) << i;
      EXPECT_EQ(controller->GetElementText(element, 1), element->GetName()) << i;
      EXPECT_EQ(controller->GetElementText(element, 2), rows[i].logic) << i;
      EXPECT_EQ(controller->GetElementText(element, 3), rows[i].bus) << i;
      EXPECT_EQ(controller->GetElementText(element, 4), L"") << i;
    }
  };
  expectRows({{L"1", L"AND", L"3"}, {L"2", L"OR", L""}, {L"3", L"OR", L"0"}});
  const std::vector<std::wstring> names = s.Names(*controller);
  // After removing the first, the numbers run from 1 again.
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  EXPECT_EQ(s.Names(*controller), (std::vector<std::wstring>{names[1], names[2]}));
  expectRows({{L"1", L"OR", L""}, {L"2", L"OR", L"0"}});

  // The logic tree destination.
  void* part = controller->GetInterface(IID_IQRBLogicTreeDest);
  // GetInterface returns a void pointer, so it must point exactly at the IQRBLogicTreeDest part of
  // the object. The inner cast picks that part first; casting the controller straight to void*
  // could give another address.
  ASSERT_EQ(part, static_cast<void*>(static_cast<IQRBLogicTreeDest*>(controller.get())));
  Mpd_ns::ILogicID* id = static_cast<IQRBLogicTreeDest*>(part)->GetLogicID();
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->GetFlags(), 4u);
  // A second request must return the same object, so the pointer is compared and not the contents.
  EXPECT_EQ(controller->GetLogicID(), id) << "made once";

  // Without a context.
  controller->SetContext(nullptr, true, nullptr);
  EXPECT_EQ(controller->GetCaption(), L"<NO Logic Context!>");
  EXPECT_EQ(controller->GetLogicID(), nullptr);
  for (std::uint32_t a : {1u, 3u, 4u, 5u, 7u}) EXPECT_FALSE(controller->IsActionEnabled(a)) << a;
  for (std::uint32_t a : {50u, 52u, 53u, 54u}) EXPECT_TRUE(controller->IsActionEnabled(a)) << a;
}

TEST(ReviewListControllersLogicFct, EachAddRemoveAndPasteIsOneUndoStepACutNone) {
  LogicScope s;
  auto controller = s.Controller(s.device);
  const std::size_t start = s.Steps();
  std::vector<std::vector<std::wstring>> states{s.Names(*controller)};
  // Checks the count as the fader channel test does, but updates the controller before reading the
  // names, because here they come from its rows.
  auto step = [&](const std::wstring& name) {
    EXPECT_EQ(s.Steps(), start + states.size()) << Platform::ToUtf8(name);
    if (!name.empty()) {
      EXPECT_EQ(s.LastStep(), name);
    }
    controller->UpdateObjectsList();
    states.push_back(s.Names(*controller));
  };
  controller->OnAdd(nullptr);
  step(L"Add Logic Function");
  controller->OnAdd(nullptr);
  step(L"Add Logic Function");
  ASSERT_TRUE(controller->ExecuteAction(1, nullptr));
  step(L"Add Logic Function");
  ASSERT_EQ(states.back().size(), 3u);
  controller->ClearSelection(true);
  controller->SelectByIndex(1);
  ASSERT_TRUE(controller->ExecuteAction(7, nullptr));
  step(L"Delete Logic Function");
  controller->ClearSelection(true);
  controller->SelectByIndex(0);
  ASSERT_TRUE(controller->ExecuteAction(3, nullptr));
  EXPECT_EQ(s.Steps(), start + states.size() - 1) << "copy is no step";
  ASSERT_TRUE(controller->ExecuteAction(4, nullptr));
  step(L"Copy/Paste Logic Function");
  EXPECT_EQ(states.back().size(), 3u);
  // Cut only fills the clipboard: no step, nothing leaves the list; its paste into another
  // device's list is one step there.
  controller->ClearSelection(true);
  controller->SelectIndices({1, 2}, true, false);
  ASSERT_TRUE(controller->ExecuteAction(5, nullptr));
  EXPECT_EQ(s.Steps(), start + states.size() - 1) << "cut is no step";
  controller->UpdateObjectsList();
  EXPECT_EQ(s.Names(*controller), states.back());
  auto other = s.Controller(s.other);
  ASSERT_TRUE(other->IsActionEnabled(4));
  ASSERT_TRUE(other->ExecuteAction(4, nullptr));
  // Both devices share the application's undo manager, so the paste into the other list is counted
  // together with the steps made in the first.
  EXPECT_EQ(LogicScope::Functions(s.other)->Size(), 2u);
  step(L"");
  // Six steps in all: three adds, a removal and two pastes. The first Undo takes back the paste
  // into the other device, and the names of the first device's list must then match the entry
  // before it.
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    s.app.Undo()->Undo();
    controller->UpdateObjectsList();
    EXPECT_EQ(s.Names(*controller), states[i - 1]) << "after undoing step " << i;
  }
  EXPECT_EQ(s.Steps(), start);
}

// ---------------------------------------------------------------------------------------------
// Keys: the settings and the sleep while a unit controller changes a unit's mode or type.

class TypedStandIn : public TEditControllerMPBOBase {
 public:
  // A controller that has nothing of its own but the type ID it was given. The keys controller
  // receives it as the one that runs the action.
  explicit TypedStandIn(std::uint32_t type) : TEditControllerMPBOBase(nullptr, nullptr), type_(type) {}
  std::uint32_t GetControllerTypeID() override { return type_; }

 private:
  std::uint32_t type_;
};

TEST(ReviewListControllersKeys, SettingsAndSleepingThroughAUnitsModeOrTypeChange) {
  SampleScope s;
  TEditControllerKeys keys(nullptr, nullptr);
  keys.Initialize();
  EXPECT_EQ(keys.GetControllerTypeID(), 0x112006Au);
  EXPECT_EQ(keys.GetCaption(), L"KeyFunctions");
  EXPECT_EQ(keys.GetElementTypeName(), L"KeyFunctions");
  // Starts as null because GetDefaultContext takes it as its output argument; only the return
  // value, false, is checked.
  Bo_ns::IBlockObject* out = nullptr;
  EXPECT_FALSE(keys.GetDefaultContext(out, nullptr));
  for (std::uint32_t id : {7u, 52u, 54u, 100u, 101u, 102u, 103u, 104u, 105u, 106u, 107u, 108u, 109u}) {
    EXPECT_TRUE(keys.IsActionSupported(id)) << id;
    EXPECT_TRUE(keys.GetUndoActions().Contains(id)) << id;
  }
  // The first two are the types the keys controller has to react to. The third is the type ID of
  // the fader channel controller, standing for one it must ignore.
  TypedStandIn ioUnits(0x1120058), consoleUnit(0x112004F), other(0x1120021);
  struct Row {
    TQRBEditControllerBase* by;
    std::uint32_t action, state;
    bool asleep, hibernates;
  };
  // Actions 109 and 113 count, and only from the first two controllers. Enter gives true while the
  // keys controller is awake and Done gives true while it sleeps; Enter during sleep and Done
  // while awake give false. So do the neighbouring actions 110 and 112, and the third controller
  // even with a matching action and state.
  const Row rows[] = {
      {&ioUnits, 109, eatActionEnter, false, true},     {&ioUnits, 113, eatActionEnter, false, true},
      {&consoleUnit, 109, eatActionEnter, false, true}, {&consoleUnit, 113, eatActionEnter, false, true},
      {&ioUnits, 109, eatActionDone, true, true},       {&consoleUnit, 113, eatActionDone, true, true},
      {&ioUnits, 109, eatActionEnter, true, false},     {&ioUnits, 109, eatActionDone, false, false},
      {&ioUnits, 110, eatActionEnter, false, false},    {&consoleUnit, 112, eatActionDone, true, false},
      {&other, 109, eatActionEnter, false, false},      {&other, 113, eatActionDone, true, false},
  };
  // The awake rows first: a sleeping controller takes no mode but waking up or off.
  for (const bool asleep : {false, true})
  for (const Row& row : rows) {
    if (row.asleep != asleep) continue;
    keys.SetEditMode(row.asleep ? cmSleep : cmEdit);
    // Makes sure the mode was really taken. Otherwise the row would be checked in the wrong state
    // and could pass by chance.
    ASSERT_EQ(keys.GetEditMode(), row.asleep ? cmSleep : cmEdit);
    EXPECT_EQ(keys.HibernatesOnActionState(row.action, row.state, row.by), row.hibernates)
        << row.by->GetControllerTypeID() << " " << row.action << "/" << row.state << " asleep "
        << row.asleep;
  }
}

}  // namespace
