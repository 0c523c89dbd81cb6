// The selector, selector source list and selector source entry controllers, the snapshot-logic
// and timer controllers, on a real device of the built-in sample database: counts and limits
// over all lists of the audio system, insert as one step that opens the left-source choice,
// drops of unit signals, page-break rows, new snapshot-logic numbers and paste refusals; the
// object groups' check boxes over two selectors as tag objects, one of them deleted elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "QRBMPLogic/Ctrlobjgroups.h"
#include "QRBMPLogic/Ctrlselector.h"
#include "QRBMPLogic/Ctrlselsourceitems.h"
#include "QRBMPLogic/Ctrlselsourcelist.h"
#include "QRBMPLogic/Ctrlsnapshotlogic.h"
#include "QRBMPLogic/Ctrltimers.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "services/MessageWindow.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// The fixture the tests below build on: a running application with one sample device, a clipboard
// shared by the controllers, and a window that records the messages sent to it. A test declares it
// first, so controllers made later as locals are destroyed while application, clipboard and window
// still stand.
struct SelScope {
  SelScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    RegisterModelParamTypes();
    // The device goes in under an undo step of its own, closed before a test starts counting, so a
    // test's step counts are taken as differences and not as absolute numbers.
    app.Undo()->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    app.Undo()->EndEdit(L"Add device");
    // A device that could not be made leaves audio null; Lists and the context lookups use it
    // unchecked, so a test that wants a clean failure asserts on it first.
    audio = device ? device->GetAudio() : nullptr;
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
    // Both messages are routed to the recording window, so a test can read from sent what the
    // controllers ask of the audio source window. The window is a member and already built when
    // this body runs.
    for (std::uint32_t message : {kMsgAudioSourceShow, kMsgReleaseSelWindow})
      EXPECT_TRUE(app.App().SetMessageDispatching(message, window.Handle(), true, true));
  }
  ~SelScope() {
    // Runs before the members are destroyed, so the handle is still valid while the application is
    // told to stop dispatching to it.
    app.App().SetMessageDispatching(0, window.Handle(), false, false);
    // The constants sit in one instance for the whole process. Without putting the built-in text
    // back, a limit such as MAX_SEL_SOURCE_LISTS=2 would still hold in the next test.
    Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
  }
  static constexpr std::uint32_t kMsgReleaseSelWindow = 1141;
  // A key given replaces the built-in line of that key.
  static void Constants(const std::vector<std::wstring>& lines) {
    // Starts from the built-in text and not from the current one, so a second call drops what the
    // first had replaced. A key the built-in text does not have adds nothing.
    std::vector<std::wstring> text = Mpd_ns::TConstants::GetBuiltInText();
    for (const std::wstring& line : lines) {
      // The key keeps its equals sign, so a key that is merely the beginning of a longer one does
      // not match it. The line must contain one: without it npos + 1 wraps to 0 and the empty key
      // matches every built-in line.
      const std::wstring key = line.substr(0, line.find(L'=') + 1);
      for (std::wstring& built : text)
        if (built.rfind(key, 0) == 0) built = line;
    }
    Mpd_ns::TConstants::Instance().SetLines(text);
  }
  // Makes a controller ready for use in edit mode on the given context. Controllers made here
  // share the scope's clipboard and undo manager, which is why a copy in one can be offered for
  // paste in another and why one step count covers them together. The caller owns the result and
  // must let it go before the scope.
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
  Bo_ns::IBOBaseVector* Lists() { return audio->GetSelSourceLists(); }
  // Gives null when the element is no selector source list; EntriesOf uses the result unchecked,
  // so its index must name an existing list.
  Mpd_ns::TSelSourceList* List(std::uint32_t index) {
    return dynamic_cast<Mpd_ns::TSelSourceList*>(Lists()->GetByIndex(index));
  }
  Bo_ns::IBlockObject* EntriesOf(std::uint32_t index) { return List(index)->GetSources()->GetBlockObject(); }
  // The unit signals of the stage box: its inputs, by sub-channel 0.
  std::vector<Mpd_ns::TAudioID> Inputs() {
    // Collects ids that are no outputs and have a value other than 0. A missing unit or channel
    // list gives an empty vector, so callers assert on the size before they index into it.
    std::vector<Mpd_ns::TAudioID> found;
    Mpd_ns::IIOUnit* unit = device->GetIOUnit(10);
    Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
    for (std::uint32_t i = 0; channels && i < channels->Size(); ++i)
      if (auto* channel = dynamic_cast<Mpd_ns::TIOChannel*>(channels->GetByIndex(i))) {
        // A copy is taken per channel, so the vector stays usable independently of the channel
        // objects and its elements can be handed out by address.
        Mpd_ns::TAudioID id = channel->GetAudioID(0);
        if (!id.IsOutput() && id.GetValue() != 0) found.push_back(id);
      }
    return found;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }
  // The name of the newest undo step, or an empty text when there is none, so a comparison fails
  // with a readable message instead of a crash.
  std::wstring LastStep() {
    Bo_ns::TUndoStep* step = app.Undo()->GetLastUndoStep();
    return step ? step->GetName() : std::wstring();
  }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IAudio* audio = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  struct Sent {
    std::uint32_t message;
    Platform::WParam wParam;
    Platform::LParam lParam;
  };
  // The messages in order of arrival. Tests clear it right before the call they look at, so a
  // count of 1 belongs to that call alone.
  std::vector<Sent> sent;
  // Declared after sent, so it is destroyed before the vector its callback writes to. Answering 0
  // to every message leaves the controllers without any reaction from a real audio source window.
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    sent.push_back({message, wParam, lParam});
    return Platform::LResult{0};
  }};
};

// Reads the id of one side of an entry. A missing source, or one that is no audio id, reads as 0;
// Inputs leaves out ids of value 0, so such a side can never be mistaken for one of its signals.
std::uint32_t SelSourceValue(Mpd_ns::TSelSource* entry, bool left) {
  auto* id = dynamic_cast<Mpd_ns::TAudioID*>(left ? entry->GetLeft() : entry->GetRight());
  return id ? id->GetValue() : 0;
}

// Goes through the controller's own list and not through the model vector, so after an undo the
// list has to be updated before the entry is read this way.
Mpd_ns::TSelSource* SelEntryAt(TQRBEditControllerBase& controller, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::TSelSource*>(controller.GetElementAt(nullptr, index));
}

}  // namespace

// Compares the action table of each kind entry by entry, including the order, since the vectors
// are equal only if every position matches. The ids used here are the ones the other tests pass to
// ExecuteAction: 1 adds, 2 inserts, 3 copies, 4 pastes, 5 cuts and 7 removes; 0 is the separator.
TEST(CtrlSelectors, TheFactoryMakesEachKindWithItsActionsInOrder) {
  SelScope s;
  TMPCtrlFactory factory;
  struct Entry {
    std::uint32_t id;
    std::wstring name;
    std::wstring caption;
    std::wstring shortcut;
    // The defaulted comparison covers id, name, caption and shortcut, so a change to any of the
    // four in a controller shows up here.
    bool operator==(const Entry&) const = default;
  };
  const struct {
    std::uint32_t kind;
    std::wstring typeName;
    std::vector<Entry> actions;
  } cases[] = {
      {kCtrlTypeSelector, L"Selector",
       {{1, L"ECA_SRCADD", L"Add...", L""}, {7, L"ECA_SRCDEL", L"Remove", L""},
        {5, L"ECA_SRCCUT", L"Cut", L"Ctrl+X"}, {3, L"ECA_SRCCOPY", L"Copy", L"Ctrl+C"},
        {4, L"ECA_SRCPASTE", L"Paste", L"Ctrl+V"}}},
      {kCtrlTypeSelSrcList, L"Selector Source List",
       {{1, L"ECA_ADD", L"Add", L""}, {7, L"ECA_DEL", L"Remove", L""}, {0, L"ECA_DUMMMY", L"-", L""},
        {5, L"ECA_CUT", L"Cut", L"Ctrl+X"}, {3, L"ECA_COPY", L"Copy", L"Ctrl+C"},
        {4, L"ECA_PASTE", L"Paste", L"Ctrl+V"}}},
      {kCtrlTypeSelSourceItems, L"Selector List Item",
       {{1, L"ECA_SRCADD", L"Add...", L""}, {2, L"ECA_SRCINSERT", L"Insert", L""},
        {7, L"ECA_SRCDEL", L"Remove", L""}, {0, L"ECA_SRCDUMMMY", L"-", L""},
        {5, L"ECA_SRCCUT", L"Cut", L"Ctrl+X"}, {3, L"ECA_SRCCOPY", L"Copy", L"Ctrl+C"},
        {4, L"ECA_SRCPASTE", L"Paste", L"Ctrl+V"}}},
      {kCtrlTypeSnapshotLogic, L"",
       {{1, L"ECA_ADD", L"Add", L""}, {7, L"ECA_DEL", L"Remove", L""}, {0, L"ECA_DUMMMY", L"-", L""},
        {5, L"ECA_CUT", L"Cut", L"Ctrl+X"}, {3, L"ECA_COPY", L"Copy", L"Ctrl+C"},
        {4, L"ECA_PASTE", L"Paste", L"Ctrl+V"}}},
      {kCtrlTypeTimer, L"Timer", {}},
  };
  // The factory returns a raw pointer through the general interface; the cast to the common base
  // gives access to the type id, the type name and the action list.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    IQRBEditController* made = factory.CreateControllerByKind(nullptr, c.kind, nullptr);
    auto* controller = dynamic_cast<TEditControllerMPBOBase*>(made);
    ASSERT_NE(controller, nullptr);
    // Takes ownership as soon as the pointer is known not to be null, so the controller is
    // destroyed at the end of its round whatever the expectations say.
    std::unique_ptr<TEditControllerMPBOBase> owned(controller);
    controller->Initialize();
    EXPECT_EQ(controller->GetControllerTypeID(), c.kind);
    // An empty name in the table means that the type name is not compared, as for the snapshot
    // logic.
    if (!c.typeName.empty()) {
      EXPECT_EQ(controller->GetElementTypeName(), c.typeName);
    }
    std::vector<Entry> entries;
    // A controller without an action list leaves entries empty, which is just what the timer row
    // expects; an empty list and a missing one are treated alike.
    TQRBECActionList* actions = controller->GetActionList();
    for (std::size_t i = 0; actions && i < actions->Count(); ++i)
      entries.push_back({actions->At(i)->Tag, actions->At(i)->Name, actions->At(i)->Caption, actions->At(i)->ShortCut});
    EXPECT_EQ(entries, c.actions);
  }
  // The timers offer nothing to add, remove or move through the clipboard.
  auto timers = s.Make<TEditControllerTimer>(TimersContextOf(s.device->GetVirtualMixer(0)->AsBO()));
  ASSERT_NE(timers->GetTimersVector(), nullptr);
  EXPECT_EQ(timers->GetMixer(), s.device->GetVirtualMixer(0));
  for (std::uint32_t id : {1u, 3u, 4u, 5u, 7u}) EXPECT_FALSE(timers->IsActionEnabled(id)) << id;
}

// Checks the count text of a list row and the two ways the limit shows: the action is disabled,
// and a direct call that skips this check reports the refusal in a message box and adds nothing.
TEST(CtrlSelectors, SourceListsCountTheirEntriesAndADirectAddAtTheLimitSaysSo) {
  SelScope s;
  ASSERT_NE(s.audio, nullptr);
  // The limit is set before the controller is made. With 2 the first add leaves room and the
  // second fills the lists.
  SelScope::Constants({L"MAX_SEL_SOURCE_LISTS=2"});
  auto lists = s.Make<TEditControllerSelSrcList>(SelSrcListsContextOf(s.audio->AsMPO()->AsBO()));
  ASSERT_EQ(lists->GetListsVector(), s.Lists());
  EXPECT_EQ(lists->GetMaximum(), 2u);
  const std::size_t steps = s.Steps();
  lists->OnAdd(nullptr);
  EXPECT_EQ(s.Steps(), steps + 1) << "an add is one step";
  Bo_ns::IQRBEditObject* first = lists->GetElementAt(nullptr, 0);
  ASSERT_NE(first, nullptr);
  auto items = s.Make<TEditControllerSelSourceItems>(s.EntriesOf(0));
  const struct {
    std::uint32_t entries;
    const wchar_t* text;
  } counts[] = {{0, L"0 Entries"}, {1, L"1 Entry"}, {5, L"5 Entries"}};
  // The counts build on each other in the same list: none are added for 0, one for 1 and four more
  // for 5. An add that fails ends the test through the assertion, so the loop cannot run forever.
  for (const auto& c : counts) {
    while (s.List(0)->GetSources()->Size() < c.entries) ASSERT_TRUE(items->ExecuteAction(1, nullptr));
    EXPECT_EQ(lists->GetElementText(first, 2), c.text);
  }
  // Column 0 shows the position counted from 1, column 1 the name and column 2 the number of
  // entries.
  EXPECT_EQ(lists->GetElementText(first, 0), L"1");
  EXPECT_EQ(lists->GetElementText(first, 1), first->GetName());
  lists->OnAdd(nullptr);
  ASSERT_EQ(s.Lists()->Size(), 2u);
  EXPECT_FALSE(lists->IsActionEnabled(1));
  // The recorder starts after the two successful adds, so the single code expected below comes
  // from the third one.
  QrbTest::MessageBoxRecorder boxes;
  // Calls the handler itself, past the disabled action, to reach the check that OnAdd makes on its
  // own.
  lists->OnAdd(nullptr);
  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgMaxSelectorSources});
  ASSERT_FALSE(boxes.texts.empty());
  EXPECT_EQ(boxes.texts.at(0), L"The maximum number of selector sources has already been reached. Source was not added.");
  EXPECT_EQ(s.Lists()->Size(), 2u);
}

// The limit counts the entries of both lists together, so a controller on one list must lose
// capacity through entries added to the other. With a limit of 10 the adds give 6 + 3 = 9 and
// leave one place.
TEST(CtrlSelectors, TheEntriesOfAllListsShareTheLimitForAddInsertAndPaste) {
  SelScope s;
  SelScope::Constants({L"MAX_SEL_SOURCES_OVERALL=10"});
  auto lists = s.Make<TEditControllerSelSrcList>(SelSrcListsContextOf(s.audio->AsMPO()->AsBO()));
  ASSERT_TRUE(lists->ExecuteAction(1, nullptr));
  ASSERT_TRUE(lists->ExecuteAction(1, nullptr));
  auto one = s.Make<TEditControllerSelSourceItems>(s.EntriesOf(0));
  auto two = s.Make<TEditControllerSelSourceItems>(s.EntriesOf(1));
  EXPECT_EQ(one->GetMaximum(), 10u);
  EXPECT_EQ(one->GetAudioSystem(), s.audio);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(one->ExecuteAction(1, nullptr));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(two->ExecuteAction(1, nullptr));
  // Asked of the first controller although the last three adds went through the second: 10 - 6 - 3
  // = 1.
  EXPECT_EQ(one->GetCapacity(), 1);
  // Two copied entries do not fit into the one place left.
  one->ClearSelection(true);
  one->SelectByIndex(0);
  one->SelectByIndex(1);
  ASSERT_TRUE(one->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 2u);
  // Paste compares the number of copied entries with the places left, 2 against 1, while a single
  // add still fits.
  EXPECT_FALSE(two->IsActionEnabled(4)) << "two into one place";
  EXPECT_TRUE(two->IsActionEnabled(1));
  two->ClearSelection(true);
  two->SelectByIndex(0);
  EXPECT_TRUE(two->IsActionEnabled(2));
  // The tenth entry. From here on both controllers must refuse, although the first one's own list
  // has not changed.
  ASSERT_TRUE(two->ExecuteAction(1, nullptr));
  EXPECT_EQ(one->GetCapacity(), 0);
  for (TEditControllerSelSourceItems* items : {one.get(), two.get()}) {
    // A row is selected before the actions are asked about, since insert takes its place from the
    // selection; the same query was allowed above with one place left.
    items->ClearSelection(true);
    items->SelectByIndex(0);
    EXPECT_FALSE(items->IsActionEnabled(1));
    EXPECT_FALSE(items->IsActionEnabled(2));
    EXPECT_FALSE(items->IsActionEnabled(4));
    EXPECT_FALSE(items->IsActionEnabled(54)) << "no drag-add either";
  }
  // Takes back the tenth entry, which was added through the second controller; the first one sees
  // 9 of 10 without being told.
  s.app.Undo()->Undo();
  EXPECT_TRUE(one->IsActionEnabled(1)) << "a place is free again";
}

// Follows one insert from the selected row through the undo step and the message to the audio
// source window, then back through undo. Labels and left sources are given to the five entries
// first, so that a wrong order or a lost source after the undo can be seen.
TEST(CtrlSelectors, InsertLandsAtTheSelectedPlaceAsOneStepAndOffersTheLeftSource) {
  SelScope s;
  auto lists = s.Make<TEditControllerSelSrcList>(SelSrcListsContextOf(s.audio->AsMPO()->AsBO()));
  ASSERT_TRUE(lists->ExecuteAction(1, nullptr));
  auto items = s.Make<TEditControllerSelSourceItems>(s.EntriesOf(0));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(items->ExecuteAction(1, nullptr));
  Bo_ns::IBOBaseVector* entries = s.List(0)->GetSources();
  // Reads the labels straight from the model vector, while sourceTexts below reads through the
  // controller; together they show that model and displayed list agree after the undo.
  auto labels = [entries]() {
    std::vector<std::wstring> found;
    for (std::uint32_t i = 0; i < entries->Size(); ++i)
      found.push_back(dynamic_cast<Bo_ns::IQRBPropertyManager*>(entries->GetByIndex(i))->GetPropertyText(L"Label", nullptr, L""));
    return found;
  };
  std::vector<Mpd_ns::TAudioID> inputs = s.Inputs();
  ASSERT_GE(inputs.size(), 5u);
  for (std::uint32_t i = 0; i < entries->Size(); ++i) {
    auto* entry = dynamic_cast<Mpd_ns::TSelSource*>(entries->GetByIndex(i));
    // Each entry gets an input of its own as left source, so two entries that changed places would
    // also differ in the source column.
    entry->AsMPO()->AsPM()->SetPropertyObject(L"SourceLeft", &inputs[i]);
    dynamic_cast<Bo_ns::IQRBPropertyManager*>(entry)->SetPropertyText(L"Label", L"E" + std::to_wstring(i));
  }
  auto sourceTexts = [&]() {
    std::vector<std::wstring> found;
    for (std::uint32_t i = 0; i < entries->Size(); ++i) found.push_back(items->GetElementText(SelEntryAt(*items, i), 2));
    return found;
  };
  const std::vector<std::wstring> labelsBefore = labels();
  const std::vector<std::wstring> sourcesBefore = sourceTexts();
  EXPECT_EQ(sourcesBefore[0], inputs[0].GetName(1, 1, 0, 0));
  // Remembers the objects themselves, as their addresses tell a new entry from one that was just
  // moved. They are compared before the undo; after it, labels, sources and ids are compared
  // instead.
  std::vector<Bo_ns::IBlockObject*> before;
  for (std::uint32_t i = 0; i < entries->Size(); ++i) before.push_back(entries->GetByIndex(i));
  items->ClearSelection(true);
  items->SelectByIndex(3);
  // The five adds of the setup may have sent messages too; clearing them makes the one expected
  // below the insert's own.
  s.sent.clear();
  const std::size_t steps = s.Steps();
  items->Insert(nullptr);
  ASSERT_EQ(entries->Size(), 6u);
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Insert Selector List Item");
  Bo_ns::IBlockObject* made = entries->GetByIndex(3);
  EXPECT_EQ(std::find(before.begin(), before.end(), made), before.end()) << "the new entry stands at 3";
  // The entry that stood at 3 moves to 4, so the insert goes before the selected one, and the
  // selection stays at 3, now on the new entry.
  EXPECT_EQ(entries->GetByIndex(4), before[3]);
  EXPECT_EQ(items->GetSelectedIndex(), 3);
  ASSERT_EQ(s.sent.size(), 1u) << "the left source's choice opens";
  EXPECT_EQ(s.sent[0].message, kMsgAudioSourceShow);
  // The message carries the address of the left source object in lParam, so the comparison shows
  // which side of which entry the choice is opened for.
  EXPECT_EQ(s.sent[0].lParam, reinterpret_cast<Platform::LParam>(static_cast<Mpd_ns::TSelSource*>(
                                  dynamic_cast<Mpd_ns::TSelSource*>(made))->GetLeft()));
  s.app.Undo()->Undo();
  ASSERT_EQ(entries->Size(), 5u);
  // The undo changes the model; the controller's list is rebuilt before sourceTexts reads rows
  // through it.
  items->UpdateObjectsList();
  EXPECT_EQ(labels(), labelsBefore) << "the entries back in their order";
  EXPECT_EQ(sourceTexts(), sourcesBefore) << "with their sources";
  // The ids must again run from 0 to 4 like the positions: the shift that the insert made is
  // undone along with the entry.
  for (std::uint32_t i = 0; i < entries->Size(); ++i) EXPECT_EQ(entries->GetByIndex(i)->GetID(), i);

  // Add also offers the left source; a double click in column 3 the right one.
  s.sent.clear();
  items->OnAdd(nullptr);
  ASSERT_EQ(s.sent.size(), 1u);
  // Column 3 is the right source. The message expected is for the entry that OnAdd has just
  // appended, the last of the list.
  items->DoDropProperty(0, 3);
  ASSERT_EQ(s.sent.size(), 2u);
  Mpd_ns::TSelSource* last = SelEntryAt(*items, entries->Size() - 1);
  EXPECT_EQ(s.sent[1].lParam, reinterpret_cast<Platform::LParam>(last->GetRight()));
  // The controller going tells the audio source window to let go of it.
  s.sent.clear();
  // Destroys the controller while the scope's window still receives messages; at the end of the
  // test the release message could no longer be checked.
  items.reset();
  ASSERT_EQ(s.sent.size(), 1u);
  EXPECT_EQ(s.sent[0].message, 1141u);
  EXPECT_EQ(s.sent[0].lParam, 1);
}

// Plays through drops as a drag does: fill the drag object, ask QueryDropHandler whether it is
// accepted, then call HandleDrop. The target row decides between changing an entry and making one,
// the column decides the side.
TEST(CtrlSelectors, DroppedSignalsBecomeAnEntrysSourceOrANewEntryBelowTheLastRow) {
#if !QRB_MPLOGIC_CONTROL_TYPES
  GTEST_SKIP() << "the program's parameter types come with the Qt side";
#endif
  SelScope s;
  auto lists = s.Make<TEditControllerSelSrcList>(SelSrcListsContextOf(s.audio->AsMPO()->AsBO()));
  ASSERT_TRUE(lists->ExecuteAction(1, nullptr));
  auto items = s.Make<TEditControllerSelSourceItems>(s.EntriesOf(0));
  ASSERT_TRUE(items->ExecuteAction(1, nullptr));
  std::vector<Mpd_ns::TAudioID> inputs = s.Inputs();
  ASSERT_GE(inputs.size(), 3u);
  Bo_ns::IBOBaseVector* entries = s.List(0)->GetSources();
  // Its address serves as the source control of the drags, which need a pointer that is not the
  // controller's own.
  int control = 0;
  struct Case {
    const char* name;
    std::int32_t row;
    std::int32_t column;
    bool left;
    std::uint32_t entriesAfter;
    const wchar_t* step;
  };
  // Row -1 stands for a drop below the last entry. An assignment keeps the count at 1, while a
  // drop below raises it to 2, in either column and still as a single step.
  const Case cases[] = {
      {"onto the entry, right column", 0, 3, false, 1, L"Assign Selector Source"},
      {"below the last row, left column", -1, 1, true, 2, L"Add Selector List Item"},
      {"below the last row, right column", -1, 3, false, 2, L"Add Selector List Item"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items->ClearSelection(true);
    TQRBEditCtrlDragObject drag(&control, nullptr);
    drag.AddSrcObject(static_cast<Bo_ns::IQRBEditObject*>(&inputs[1]), false, nullptr);
    drag.TargetIndex = c.row;
    drag.TargetColumn = c.column;
    // False marks an ordinary drop, whose target comes from the row, column and hit object; the
    // direct assignment at the end of the test sets it to true and works on the selection instead.
    drag.SetParam(L"AssignDirect", false);
    if (c.row >= 0) {
      drag.AddHitObject(items->GetElementAt(nullptr, 0), false, 0, nullptr);
    } else {
      // The controller counts one row more than there are entries: the last one is the marked drop
      // row. It is the hit object for a drop below the list.
      const std::uint32_t dropRow = items->GetElementCount(nullptr, false, false) - 1;
      Bo_ns::IQRBEditObject* marked = items->GetElementAt(nullptr, dropRow);
      ASSERT_TRUE(items->IsElementMarked(marked));
      drag.AddHitObject(marked, false, dropRow, nullptr);
    }
    items->QueryDropHandler(&drag);
    EXPECT_TRUE(drag.Accept);
    const std::size_t steps = s.Steps();
    ASSERT_TRUE(items->HandleDrop(&drag));
    EXPECT_EQ(s.Steps(), steps + 1);
    EXPECT_EQ(s.LastStep(), c.step);
    ASSERT_EQ(entries->Size(), c.entriesAfter);
    // The changed entry is row 0 for an assignment; a new entry is appended, so it is looked for
    // at the end of the model vector, whose size does not include the drop row.
    Mpd_ns::TSelSource* holder = SelEntryAt(*items, c.row >= 0 ? 0 : entries->Size() - 1);
    EXPECT_EQ(SelSourceValue(holder, c.left), inputs[1].GetValue());
    // A signal dropped on the right column must not spill over to the left side, also not in an
    // entry made by the drop.
    if (!c.left) {
      EXPECT_NE(SelSourceValue(holder, true), inputs[1].GetValue()) << "the left one stays";
    }
    EXPECT_EQ(items->GetElementText(holder, c.left ? 2 : 3), inputs[1].GetName(1, 1, 0, 0));
    // Every case starts again from the single entry of the setup: the undo restores the model and
    // the update brings the controller's rows in line with it.
    s.app.Undo()->Undo();
    items->UpdateObjectsList();
    EXPECT_EQ(entries->Size(), 1u);
  }
  // The audio source window's answer: a direct assignment onto the selection, of the side named.
  items->ClearSelection(true);
  items->SelectByIndex(0);
  TQRBEditCtrlDragObject direct(&control, nullptr);
  // Uses another input than the cases above, so a value left over from them would not pass for
  // this assignment.
  direct.AddSrcObject(static_cast<Bo_ns::IQRBEditObject*>(&inputs[2]), false, nullptr);
  direct.SetParam(L"AssignDirect", true);
  // No row or column is given here, so the side has to be named by its property; the entry comes
  // from the selection made above.
  direct.SetParam(L"DropProperty", std::wstring(L"SourceLeft"));
  items->QueryDropHandler(&direct);
  ASSERT_TRUE(direct.Accept);
  ASSERT_TRUE(items->HandleDrop(&direct));
  EXPECT_EQ(SelSourceValue(SelEntryAt(*items, 0), true), inputs[2].GetValue());
}

TEST(CtrlSelectors, APageBreakRowIsTwiceAsHighWithItsTextsInTheLowerHalf) {
  SelScope s;
  auto lists = s.Make<TEditControllerSelSrcList>(SelSrcListsContextOf(s.audio->AsMPO()->AsBO()));
  ASSERT_TRUE(lists->ExecuteAction(1, nullptr));
  auto items = s.Make<TEditControllerSelSourceItems>(s.EntriesOf(0));
  ASSERT_TRUE(items->ExecuteAction(1, nullptr));
  Bo_ns::IQRBEditObject* element = items->GetElementAt(nullptr, 0);
  Mpd_ns::TSelSource* entry = SelEntryAt(*items, 0);
  ASSERT_NE(entry, nullptr);
  // An in-out value: the second call gets the 18 of the first and must replace it by 36, twice the
  // plain row height.
  std::int32_t height = 0;
  items->DoGetNodeHeight(element, nullptr, height);
  EXPECT_EQ(height, 18);
  entry->AsMPO()->AsPM()->SetPropertyUInt8(L"Pagebreak", 1);
  items->DoGetNodeHeight(element, nullptr, height);
  EXPECT_EQ(height, 36);
  // Maps a column to the property a source is assigned to: -1 and 2 give the left side, 3 the
  // right one, and column 4 has none, which callers see as null.
  EXPECT_EQ(TEditControllerSelSourceItems::ColumnProperty(-1), std::wstring(L"SourceLeft"));
  EXPECT_EQ(TEditControllerSelSourceItems::ColumnProperty(2), std::wstring(L"SourceLeft"));
  EXPECT_EQ(TEditControllerSelSourceItems::ColumnProperty(3), std::wstring(L"SourceRight"));
  EXPECT_EQ(TEditControllerSelSourceItems::ColumnProperty(4), nullptr);
}

// Checks the limit of 3 for add and paste: a full list refuses a copy, and removing one selector
// makes room for exactly that paste.
TEST(CtrlSelectors, SelectorsStayWithinTheirMaximum) {
  SelScope s;
  SelScope::Constants({L"MAX_ROTARY_SELECTORS=3"});
  auto selectors = s.Make<TEditControllerSelector>(SelectorsContextOf(s.audio->AsMPO()->AsBO()));
  ASSERT_EQ(selectors->GetSelectorsVector(), s.audio->GetSelectors());
  EXPECT_EQ(selectors->GetMaximum(), 3u);
  while (s.audio->GetSelectors()->Size() < 3) ASSERT_TRUE(selectors->ExecuteAction(1, nullptr));
  EXPECT_FALSE(selectors->IsActionEnabled(1));
  Bo_ns::IQRBEditObject* first = selectors->GetElementAt(nullptr, 0);
  EXPECT_EQ(selectors->GetElementText(first, 0), L"1");
  EXPECT_EQ(selectors->GetElementText(first, 1), first->GetName());
  selectors->ClearSelection(true);
  selectors->SelectByIndex(0);
  // Copying stays possible with a full list; paste alone is refused for lack of room.
  ASSERT_TRUE(selectors->ExecuteAction(3, nullptr));
  EXPECT_FALSE(selectors->IsActionEnabled(4)) << "no place for a copy";
  selectors->ClearSelection(true);
  // Removes the third selector and not the first, so the one that was copied still exists when it
  // is pasted.
  selectors->SelectByIndex(2);
  ASSERT_TRUE(selectors->ExecuteAction(7, nullptr));
  // Announces a change of the clipboard before the paste action is asked about again, although its
  // content is still the copy of the first selector.
  s.clipboard.Changed();
  EXPECT_TRUE(selectors->IsActionEnabled(4));
  ASSERT_TRUE(selectors->ExecuteAction(4, nullptr));
  EXPECT_EQ(s.audio->GetSelectors()->Size(), 3u);
}

// Covers how a new logic gets its number and when a cut may be pasted. A number is normally one
// above the highest; if that exceeds the maximum, the lowest free one is taken.
TEST(CtrlSnapshotLogics, NewNumbersAndTheLimitForAddAndPaste) {
  SelScope s;
  SelScope::Constants({L"MAX_SNAPSHOT_LOGICS=4"});
  Mpd_ns::IVirtualMixer* mixer = s.device->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  auto logics = s.Make<TEditControllerSnapshotLogic>(SnapshotLogicsContextOf(mixer->AsBO()));
  ASSERT_EQ(logics->GetLogicsVector(), mixer->GetSnapshotLogics());
  EXPECT_EQ(logics->GetMaximum(), 4u);
  Bo_ns::IBOBaseVector* vector = mixer->GetSnapshotLogics();
  // Lists the ids in vector order. New logics are appended, so back() is the number of the latest
  // one even when it is not the highest.
  auto ids = [vector]() {
    std::vector<std::uint32_t> found;
    for (std::uint32_t i = 0; i < vector->Size(); ++i) found.push_back(vector->GetByIndex(i)->GetID());
    return found;
  };
  ASSERT_TRUE(logics->ExecuteAction(1, nullptr));
  ASSERT_TRUE(logics->ExecuteAction(1, nullptr));
  EXPECT_EQ(ids(), (std::vector<std::uint32_t>{1, 2}));
  ASSERT_TRUE(logics->ExecuteAction(1, nullptr));
  EXPECT_EQ(ids().back(), 3u) << "{1, 2} give 3";
  // {1, 2, 4}: one above the highest is past the maximum, the lowest free one is 3.
  vector->GetByIndex(2)->InvalidateID();
  vector->GetByIndex(2)->SetID(4, 0);
  ASSERT_TRUE(logics->ExecuteAction(1, nullptr));
  EXPECT_EQ(ids().back(), 3u) << "{1, 2, 4} give 3";
  EXPECT_FALSE(logics->IsActionEnabled(1)) << "four are the maximum";
  const Bo_ns::IBlockObject* anyLogic = vector->GetByIndex(0);
  EXPECT_TRUE(logics->ContainsObject(const_cast<Bo_ns::IBlockObject*>(anyLogic)));
  // The context lookup also accepts a logic of the mixer and leads to the vector that holds it,
  // the same context as from the mixer itself.
  EXPECT_EQ(SnapshotLogicsContextOf(vector->GetByIndex(0)), vector->GetBlockObject()) << "from an element";

  // A cut of this mixer does not go back into it; into another mixer below its maximum it does.
  logics->ClearSelection(true);
  // Four logics less this one leave three, so a paste refused further down cannot be put down to a
  // full list.
  logics->SelectByIndex(1);
  ASSERT_TRUE(logics->ExecuteAction(7, nullptr)) << "a place is free here again";
  logics->ClearSelection(true);
  logics->SelectByIndex(0);
  ASSERT_TRUE(logics->ExecuteAction(5, nullptr));
  s.clipboard.Changed();
  // Still three after the cut: cutting alone does not take the logic out of the vector.
  ASSERT_EQ(vector->Size(), 3u);
  EXPECT_FALSE(logics->IsActionEnabled(4)) << "a cut from the same mixer";
  Mpd_ns::IVirtualMixer* other = s.device->GetVirtualMixer(1);
  // Uses a second mixer of the same device if there is one; otherwise a second device supplies it.
  // Both share the clipboard with the first controller.
  if (other) {
    auto theirs = s.Make<TEditControllerSnapshotLogic>(SnapshotLogicsContextOf(other->AsBO()));
    EXPECT_TRUE(theirs->IsActionEnabled(4)) << "a cut from another mixer";
  } else {
    Mpd_ns::IBaseDevice* second = QrbTest::AddSampleNetDevice(*s.app.Manager(), L"Second");
    ASSERT_NE(second, nullptr);
    auto theirs = s.Make<TEditControllerSnapshotLogic>(SnapshotLogicsContextOf(second->GetVirtualMixer(0)->AsBO()));
    EXPECT_TRUE(theirs->IsActionEnabled(4)) << "a cut from another mixer";
  }
}

namespace {

// Answers the colour dialog with a fixed colour.
class ObjGroupsChooser final : public IQRBColorChooser {
 public:
  bool ChooseColor(std::int32_t& color) override {
    ++asked;
    if (!confirm) return false;
    color = answer;
    return true;
  }
  std::int32_t answer = 0x00FF00;
  bool confirm = true;
  int asked = 0;
};

// The groups of the project with two selectors of the device as tag objects.
struct ObjGroupsScope : SelScope {
  ObjGroupsScope() {
    selectors = Make<TEditControllerSelector>(SelectorsContextOf(audio->AsMPO()->AsBO()));
    // EXPECT and not ASSERT, because the asserting macros of GoogleTest return from the function
    // and cannot be used in a constructor.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(selectors->ExecuteAction(1, nullptr));
    // Built by hand instead of through Make: the context is not known beforehand but comes from
    // the controller itself, through GetDefaultContext, and no clipboard is set.
    groups = std::make_unique<TEditControllerObjGroups>(nullptr, nullptr);
    groups->Initialize();
    groups->SetEditMode(cmEdit);
    groups->SetUndoManager(app.Undo());
    Bo_ns::IBlockObject* context = nullptr;
    groups->GetDefaultContext(context, nullptr);
    groups->SetContext(context, true, nullptr);
  }
  Bo_ns::IBlockObject* Selector(std::uint32_t index) { return audio->GetSelectors()->GetByIndex(index); }
  // Passing false asks for an existing tag without making one, so a look at a selector does not
  // change it. Null means that it has no tag yet or cannot be tagged.
  Bo_ns::IObjectTag* TagOf(std::uint32_t index) {
    auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(Selector(index));
    return taggable ? taggable->AssignObjectTag(false) : nullptr;
  }
  // A selector without a tag counts as not carrying the group, the same as one whose tag lacks it.
  bool Carries(std::uint32_t index, std::uint8_t group) {
    Bo_ns::IObjectTag* tag = TagOf(index);
    return tag && tag->HasGroup(group);
  }
  std::unique_ptr<TEditControllerSelector> selectors;
  std::unique_ptr<TEditControllerObjGroups> groups;
};

}  // namespace

// Takes the box through its three states with two selectors: 0 when none carries the group, 4 when
// one of two does and 2 when both do. Ticking and clearing must reach both objects in one undo
// step.
TEST(CtrlObjGroups, TheCheckBoxSaysAllSomeOrNoneAndATickSetsTheGroupOnEveryTagObject) {
  ObjGroupsScope s;
  ASSERT_NE(s.groups->GetData().groups, nullptr) << "the project's groups";
  ASSERT_TRUE(s.groups->ExecuteAction(1, nullptr));
  Bo_ns::IQRBEditObject* group = s.groups->GetElementAt(nullptr, 0);
  ASSERT_NE(group, nullptr);
  // Tags hold their groups as 8-bit numbers, hence the narrowing of the group's id.
  const auto id = static_cast<std::uint8_t>(dynamic_cast<Bo_ns::IBlockObject*>(group)->GetID());
  EXPECT_EQ(id, 1u);
  s.groups->SetTagObjects({s.Selector(0), s.Selector(1)});
  ASSERT_EQ(s.groups->TagObjects().size(), 2u);
  // The tag objects are already set here, so the missing box depends on the option alone.
  EXPECT_EQ(s.groups->GetElementCheckType(group), 0) << "no box without option 8";
  EXPECT_EQ(s.groups->GetElementCheckState(group), 0);
  TECOptions options = s.groups->GetOptions();
  options.Include(kObjGroupsOptionCheckBoxes);
  s.groups->SetOptions(options);
  EXPECT_EQ(s.groups->GetElementCheckType(group), 2);
  EXPECT_EQ(s.groups->GetElementCheckState(group), 0);
  auto* first = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(s.Selector(0));
  ASSERT_NE(first, nullptr);
  // Passing true makes the tag if there is none; the second selector is left without one, so that
  // the tick below has to make it.
  ASSERT_NE(first->AssignObjectTag(true), nullptr);
  first->AssignObjectTag(false)->AddGroup(id);
  ASSERT_EQ(s.TagOf(1), nullptr) << "the second has no tag yet";
  EXPECT_EQ(s.groups->GetElementCheckState(group), 4) << "some";
  std::size_t steps = s.Steps();
  s.groups->SetCheckState(group, 2);
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_TRUE(s.Carries(0, id));
  EXPECT_TRUE(s.Carries(1, id)) << "a tag made for the second";
  EXPECT_EQ(s.groups->GetElementCheckState(group), 2);
  // The group lists the objects tagged with it.
  s.groups->UpdateObjectsList();
  Bo_ns::TListObject* groupEntry = s.groups->GetListObjectAt(0, nullptr);
  ASSERT_NE(groupEntry, nullptr);
  EXPECT_EQ(s.groups->GetElementCount(groupEntry, false, false), 2u);
  steps = s.Steps();
  s.groups->SetCheckState(group, 0);
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_FALSE(s.Carries(0, id));
  EXPECT_FALSE(s.Carries(1, id));
  EXPECT_EQ(s.groups->GetElementCheckState(group), 0);
  // A single undo restores the group on both selectors, since clearing the box was one step for
  // the two of them.
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.Carries(0, id) && s.Carries(1, id)) << "undo gives both back";
}

// The controller holds its tag objects twice: as direct references in objRefs and as lasting ones
// in uidRefs. The test goes through three ways of losing an object: a notice, a delete announced
// by action states, and a delete without any announcement.
TEST(CtrlObjGroups, ATagObjectDeletedElsewhereDropsOutOfBothReferenceLists) {
  ObjGroupsScope s;
  ASSERT_TRUE(s.groups->ExecuteAction(1, nullptr));
  TECOptions options = s.groups->GetOptions();
  options.Include(kObjGroupsOptionCheckBoxes);
  s.groups->SetOptions(options);
  s.groups->SetTagObjects({s.Selector(0), s.Selector(1)});
  ASSERT_EQ(s.groups->GetData().uidRefs.size(), 2u);
  // The application's notice of an object that goes drops it at once.
  s.groups->HandleECMsg(kMsgObjectNotice, kObjectNoticeGone, reinterpret_cast<Platform::LParam>(s.Selector(1)));
  EXPECT_EQ(s.groups->GetData().uidRefs.size(), 1u);
  EXPECT_EQ(s.groups->GetData().objRefs.size(), 1u);
  s.groups->SetTagObjects({s.Selector(0), s.Selector(1)});
  // The delete of another controller: asleep while it runs, awake after it.
  s.groups->DoOnNotifyActionState(nullptr, s.selectors.get(), 7, eatActionEnter, nullptr);
  EXPECT_TRUE(s.groups->GetData().objRefs.empty()) << "no direct references while asleep";
  s.selectors->ClearSelection(true);
  s.selectors->SelectByIndex(1);
  ASSERT_TRUE(s.selectors->ExecuteAction(7, nullptr));
  // The end of the action resolves the lasting references again. The deleted selector is not found
  // and leaves both lists, so 2 become 1.
  s.groups->DoOnNotifyActionState(nullptr, s.selectors.get(), 7, eatActionDone, nullptr);
  EXPECT_EQ(s.groups->GetData().objRefs.size(), 1u);
  EXPECT_EQ(s.groups->GetData().uidRefs.size(), 1u);
  // Without the wake-up, the next use looks the objects up again all the same.
  s.groups->SetTagObjects({s.Selector(0)});
  Bo_ns::IBlockObject* only = s.Selector(0);
  s.selectors->ClearSelection(true);
  s.selectors->SelectByIndex(0);
  ASSERT_TRUE(s.selectors->ExecuteAction(7, nullptr));
  (void)only;
  // The check state and TagObjects are asked before the raw lists are read, since it is the use of
  // the tag objects that looks them up and drops the dead ones.
  EXPECT_EQ(s.groups->GetElementCheckState(s.groups->GetElementAt(nullptr, 0)), 0);
  EXPECT_TRUE(s.groups->TagObjects().empty());
  EXPECT_TRUE(s.groups->GetData().objRefs.empty());
  EXPECT_TRUE(s.groups->GetData().uidRefs.empty());
  // With no tag object left there is nothing a group could be set on, so the action is off.
  EXPECT_FALSE(s.groups->IsActionEnabled(kActionSetObjGroup));
}

// Two edits that must each be one undo step: the description, which needs exactly one tag object
// and is refused for two, and the group colour, which is chosen through the replaceable dialog.
TEST(CtrlObjGroups, TheDescriptionOfASingleTagObjectAndAGroupsColourAreEachOneStep) {
  ObjGroupsScope s;
  s.groups->SetTagObjects({s.Selector(0), s.Selector(1)});
  EXPECT_FALSE(s.groups->SetObjectDescription(L"Stage left")) << "only with exactly one";
  s.groups->SetTagObjects({s.Selector(1)});
  ASSERT_TRUE(s.groups->HasSingleTagObject());
  std::size_t steps = s.Steps();
  ASSERT_TRUE(s.groups->SetObjectDescription(L"Stage left"));
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Edit Object Description");
  // The description lives in the object's tag, so setting it must also have given the selector
  // one.
  ASSERT_NE(s.TagOf(1), nullptr);
  EXPECT_EQ(s.TagOf(1)->GetDescription()->GetText(), L"Stage left");

  ObjGroupsChooser chooser;
  // Registers the address of a local object; it has to be withdrawn before the chooser goes out of
  // scope, which the last line of the test does.
  SetObjGroupsColorChooser(&chooser);
  ASSERT_TRUE(s.groups->ExecuteAction(1, nullptr));
  auto* group = dynamic_cast<Bo_ns::IObjectGroup*>(s.groups->GetElementAt(nullptr, 0));
  ASSERT_NE(group, nullptr);
  s.groups->ClearSelection(true);
  s.groups->SelectByIndex(0);
  const std::int32_t before = group->GetColor();
  steps = s.Steps();
  s.groups->OnColor(nullptr);
  EXPECT_EQ(chooser.asked, 1);
  EXPECT_EQ(group->GetColor(), chooser.answer);
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(s.LastStep(), L"Set Group Color");
  // A declined dialog must not open a step either. This also keeps the colour change the newest
  // step, which the undo below relies on.
  chooser.confirm = false;
  s.groups->OnColor(nullptr);
  EXPECT_EQ(s.Steps(), steps + 1) << "a cancelled dialog changes nothing";
  s.app.Undo()->Undo();
  // The group is fetched anew from the vector, so the check does not depend on the pointer taken
  // before the undo.
  group = dynamic_cast<Bo_ns::IObjectGroup*>(s.groups->GetData().groups->GetByIndex(0));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetColor(), before);
  SetObjGroupsColorChooser(nullptr);
}

// Fills the project up to the limit and checks the numbers. Renumbering the first group to 200
// opens a gap at 1, which the next add must fill.
TEST(CtrlObjGroups, AtMostAHundredGroupsEachUnderTheLowestFreeNumber) {
  ObjGroupsScope s;
  Bo_ns::IBOBaseVector* groups = s.groups->GetData().groups;
  ASSERT_NE(groups, nullptr);
  // The project's own groups come first; a gap in their numbers is filled first.
  const std::uint32_t defaults = groups->Size();
  ASSERT_GT(defaults, 1u);
  groups->GetByIndex(0)->InvalidateID();
  groups->GetByIndex(0)->SetID(200, 0);
  ASSERT_TRUE(s.groups->ExecuteAction(1, nullptr));
  EXPECT_EQ(groups->GetByIndex(groups->Size() - 1)->GetID(), 1u);
  while (groups->Size() < kObjGroupsMaxGroups) ASSERT_TRUE(s.groups->ExecuteAction(1, nullptr)) << groups->Size();
  EXPECT_FALSE(s.groups->IsActionEnabled(1));
  // A set keeps a number once, so its size equals the group count only if no number was given
  // twice. The highest stays at 200: numbering from the top would have given 201.
  std::set<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < groups->Size(); ++i) ids.insert(groups->GetByIndex(i)->GetID());
  EXPECT_EQ(ids.size(), kObjGroupsMaxGroups) << "no number twice";
  EXPECT_EQ(*ids.begin(), 1u);
  EXPECT_EQ(*ids.rbegin(), 200u);
  EXPECT_FALSE(s.groups->IsActionEnabled(4)) << "never pasted";
}

// A state read right after an edit that another controller made, an undo step or a notice of
// an object that goes is counted again: the counts of the last read are not taken for it.
TEST(CtrlObjGroupsCheckStates, AStateReadRightAfterAnotherControllersTickAnUndoOrANoticeIsRight) {
  ObjGroupsScope s;
  ASSERT_TRUE(s.groups->ExecuteAction(1, nullptr));
  TECOptions options = s.groups->GetOptions();
  options.Include(kObjGroupsOptionCheckBoxes);
  s.groups->SetOptions(options);
  // A second controller on the same groups and undo manager, with its own tag objects. Its edits
  // reach the first one through the model alone, so the first must notice them without a call to
  // it.
  TEditControllerObjGroups other(nullptr, nullptr);
  other.Initialize();
  other.SetEditMode(cmEdit);
  other.SetUndoManager(s.app.Undo());
  Bo_ns::IBlockObject* context = nullptr;
  other.GetDefaultContext(context, nullptr);
  other.SetContext(context, true, nullptr);
  other.SetOptions(options);
  Bo_ns::IQRBEditObject* group = s.groups->GetElementAt(nullptr, 0);
  ASSERT_NE(group, nullptr);
  const auto id = static_cast<std::uint8_t>(dynamic_cast<Bo_ns::IBlockObject*>(group)->GetID());
  s.groups->SetTagObjects({s.Selector(0), s.Selector(1)});
  other.SetTagObjects({s.Selector(0)});
  // This read comes before the other controller's tick on purpose: it gives the first controller a
  // count that the tick makes out of date.
  ASSERT_EQ(s.groups->GetElementCheckState(group), 0);
  other.SetCheckState(group, 2);
  ASSERT_TRUE(s.Carries(0, id));
  EXPECT_EQ(s.groups->GetElementCheckState(group), 4) << "the other controller's tick";
  // Ticks the second selector after the first, so the first controller goes from one of two, state
  // 4, to both, state 2.
  other.SetTagObjects({s.Selector(1)});
  other.SetCheckState(group, 2);
  EXPECT_EQ(s.groups->GetElementCheckState(group), 2);
  // Takes back the tick on the second selector. The first controller is at one of two again, while
  // the other one, whose sole object is that selector, is at none.
  s.app.Undo()->Undo();
  EXPECT_EQ(s.groups->GetElementCheckState(group), 4) << "undone";
  EXPECT_EQ(other.GetElementCheckState(group), 0) << "undone, for the other one too";
  // The second object goes: the first alone carries the group.
  s.groups->HandleECMsg(kMsgObjectNotice, kObjectNoticeGone, reinterpret_cast<Platform::LParam>(s.Selector(1)));
  EXPECT_EQ(s.groups->GetElementCheckState(group), 2);
  // The second selector lost the group through the undo, so making it the sole tag object turns
  // the state from 2 to 0.
  s.groups->SetTagObjects({s.Selector(1)});
  EXPECT_EQ(s.groups->GetElementCheckState(group), 0) << "new tag objects";
  s.groups->SetCheckState(group, 2);
  EXPECT_EQ(s.groups->GetElementCheckState(group), 2) << "its own tick";
}

// Without a parent the index counts the groups only, as the count of the controller's own list
// does, also when the groups list their tagged objects below them.
TEST(CtrlObjGroupsCheckStates, AnElementWithoutAParentIsTheGroupAtThatIndexOfTheCountedList) {
  ObjGroupsScope s;
  ASSERT_TRUE(s.groups->ExecuteAction(1, nullptr));
  ASSERT_TRUE(s.groups->ExecuteAction(1, nullptr));
  Bo_ns::IBOBaseVector* vector = s.groups->GetData().groups;
  ASSERT_NE(vector, nullptr);
  const std::uint32_t groups = vector->Size();
  ASSERT_GE(groups, 2u);
  // Every group but the last carries both selectors, so children stand between the groups.
  for (std::uint32_t g = 0; g + 1 < groups; ++g)
    for (std::uint32_t i = 0; i < 2; ++i) {
      auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(s.Selector(i));
      ASSERT_NE(taggable, nullptr);
      // The tags are changed directly in the model here, so the list has to be updated before the
      // selectors show up below their groups.
      Bo_ns::IObjectTag* tag = taggable->AssignObjectTag(true);
      ASSERT_NE(tag, nullptr);
      tag->AddGroup(static_cast<std::uint8_t>(vector->GetByIndex(g)->GetID()));
    }
  s.groups->UpdateObjectsList();
  // With the second argument true the children are counted as well; with false the count stays at
  // the groups, which is the range the index without a parent runs over.
  ASSERT_GT(s.groups->GetElementCount(nullptr, true, false), groups) << "children listed";
  const std::uint32_t count = s.groups->GetElementCount(nullptr, false, false);
  ASSERT_EQ(count, groups);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = s.groups->GetElementAt(nullptr, i);
    EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(element), vector->GetByIndex(i)) << i;
    // The controller itself as parent means the same as no parent.
    EXPECT_EQ(element, s.groups->GetElementAt(s.groups.get(), i)) << i;
  }
  // The index one past the last group gives null and does not run on into the children.
  EXPECT_EQ(s.groups->GetElementAt(nullptr, count), nullptr);
  Bo_ns::IQRBEditObject* first = s.groups->GetElementAt(nullptr, 0);
  EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(s.groups->GetElementAt(first, 1)), s.Selector(1));
  // A flat index of the tree still selects the row it names: the first group's first object.
  s.groups->ClearSelection(true);
  // Selection works on tree rows: row 0 is the first group and row 1 its first child, the first
  // selector.
  ASSERT_TRUE(s.groups->SelectIndices({1}, true, false));
  EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(s.groups->GetFirstSelected()), s.Selector(0));
}
