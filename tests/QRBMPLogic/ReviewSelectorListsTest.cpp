// The selector source lists and their entries, the snapshot logics and timers of a mixer and the
// object groups, on devices of the built-in sample database, probed where limits, numbers and
// references can drift: the entry limit is that of one audio system and follows a removed list;
// a paste fits exactly; the source choice names its side; new snapshot-logic numbers over a table
// of gaps, pastes that keep numbers unique; a timer list without actions; a tick undone gives
// back the mixed state; the groups list only the objects tagged with them; and the time the
// capacity and the check states take on large lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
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
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "QRBMPLogic/Ctrlobjgroups.h"
#include "QRBMPLogic/Ctrlselector.h"
#include "QRBMPLogic/Ctrlselsourceitems.h"
#include "QRBMPLogic/Ctrlselsourcelist.h"
#include "QRBMPLogic/Ctrlsnapshotlogic.h"
#include "QRBMPLogic/Ctrltimers.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/Sanitizers.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/AppMessageTable.h"
#include "services/MessageWindow.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

using namespace Qrbobjedit;

namespace reviewsellists {

struct ReviewSelScope {
  ReviewSelScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    RegisterModelParamTypes();
    app.Undo()->BeginEdit();
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Review");
    app.Undo()->EndEdit(L"Add device");
    audio = device ? device->GetAudio() : nullptr;
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
    Qrbapp::RegisterAppMessageTable(L"");
    for (std::uint32_t message : {1138u, 1141u})
      EXPECT_TRUE(app.App().SetMessageDispatching(message, window.Handle(), true, true));
  }
  ~ReviewSelScope() {
    app.App().SetMessageDispatching(0, window.Handle(), false, false);
    Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
  }
  static void Constants(const std::vector<std::wstring>& lines) {
    std::vector<std::wstring> text = Mpd_ns::TConstants::GetBuiltInText();
    for (const std::wstring& line : lines) {
      const std::wstring key = line.substr(0, line.find(L'=') + 1);
      bool replaced = false;
      for (std::wstring& built : text)
        if (built.rfind(key, 0) == 0) {
          built = line;
          replaced = true;
        }
      EXPECT_TRUE(replaced) << "no built-in line for the key";
    }
    Mpd_ns::TConstants::Instance().SetLines(text);
  }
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
  static Bo_ns::IBlockObject* EntriesOf(Mpd_ns::IAudio* audio, std::uint32_t index) {
    auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(audio->GetSelSourceLists()->GetByIndex(index));
    return list ? list->GetSources()->GetBlockObject() : nullptr;
  }
  static Bo_ns::IBOBaseVector* Entries(Mpd_ns::IAudio* audio, std::uint32_t index) {
    auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(audio->GetSelSourceLists()->GetByIndex(index));
    return list ? list->GetSources() : nullptr;
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IAudio* audio = nullptr;
  // Cut elements are removed from their old place through the factory after a paste.
  TMPCtrlFactory factory;
  TQRBEditClipboard clipboard{&factory, nullptr};
  struct Sent {
    std::uint32_t message;
    void* firstField;
    std::wstring dropProperty;
    Platform::LParam lParam;
  };
  std::vector<Sent> sent;
  Qrbapp::MessageWindow window{[this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
    Sent record{message, nullptr, L"", lParam};
    if (message == 1141 && wParam) record.firstField = *reinterpret_cast<void**>(wParam);
    if (message == 1138 && wParam)
      record.dropProperty = reinterpret_cast<TQRBEditCtrlDragObject*>(wParam)->GetParamStr(L"DropProperty");
    sent.push_back(record);
    return Platform::LResult{0};
  }};
};

void ReviewSelOnly(TQRBEditControllerBase& controller, std::vector<std::uint32_t> rows) {
  controller.ClearSelection(true);
  for (std::uint32_t row : rows) controller.SelectByIndex(row);
}

std::vector<std::uint32_t> ReviewSelIDs(Bo_ns::IBOBaseVector* vector) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; vector && i < vector->Size(); ++i) ids.push_back(vector->GetByIndex(i)->GetID());
  return ids;
}

}  // namespace reviewsellists

using namespace reviewsellists;

// The entry limit belongs to one audio system: a full device leaves another device's lists free;
// removing a whole list frees its entries' places in the lists beside it at once; a copy that
// exactly fills the places left may be pasted, and then nothing more.
TEST(ReviewSelectorEntryLimit, TheLimitIsOneAudioSystemsAndFollowsRemovedListsAndExactPastes) {
  ReviewSelScope s;
  ReviewSelScope::Constants({L"MAX_SEL_SOURCES_OVERALL=4"});
  Mpd_ns::IBaseDevice* other = QrbTest::AddSampleNetDevice(*s.app.Manager(), L"Other");
  ASSERT_NE(other, nullptr);
  Mpd_ns::IAudio* otherAudio = other->GetAudio();
  ASSERT_NE(otherAudio, nullptr);
  ASSERT_NE(otherAudio, s.audio);

  auto lists = s.Make<TEditControllerSelSrcList>(SelSrcListsContextOf(s.audio->AsMPO()->AsBO()));
  ASSERT_TRUE(lists->ExecuteAction(1, nullptr));
  ASSERT_TRUE(lists->ExecuteAction(1, nullptr));
  auto theirLists = s.Make<TEditControllerSelSrcList>(SelSrcListsContextOf(otherAudio->AsMPO()->AsBO()));
  ASSERT_TRUE(theirLists->ExecuteAction(1, nullptr));

  {
    auto first = s.Make<TEditControllerSelSourceItems>(ReviewSelScope::EntriesOf(s.audio, 0));
    auto second = s.Make<TEditControllerSelSourceItems>(ReviewSelScope::EntriesOf(s.audio, 1));
    auto theirs = s.Make<TEditControllerSelSourceItems>(ReviewSelScope::EntriesOf(otherAudio, 0));
    ASSERT_EQ(theirs->GetAudioSystem(), otherAudio);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(first->ExecuteAction(1, nullptr)) << i;
    ASSERT_TRUE(second->ExecuteAction(1, nullptr));
    EXPECT_EQ(first->GetCapacity(), 0);
    EXPECT_FALSE(second->IsActionEnabled(1));
    EXPECT_EQ(theirs->GetCapacity(), 4) << "another device's entries do not count";
    EXPECT_TRUE(theirs->IsActionEnabled(1));
  }
  // The first list goes with its three entries: the second list has three places again.
  ReviewSelOnly(*lists, {0});
  ASSERT_TRUE(lists->ExecuteAction(7, nullptr));
  ASSERT_EQ(s.audio->GetSelSourceLists()->Size(), 1u);
  auto remaining = s.Make<TEditControllerSelSourceItems>(ReviewSelScope::EntriesOf(s.audio, 0));
  EXPECT_EQ(remaining->GetCapacity(), 3);
  ASSERT_TRUE(remaining->ExecuteAction(1, nullptr));
  ASSERT_EQ(ReviewSelScope::Entries(s.audio, 0)->Size(), 2u);
  // Two copied entries into the two places left: enabled; afterwards full.
  ReviewSelOnly(*remaining, {0, 1});
  ASSERT_TRUE(remaining->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 2u);
  remaining->ClearSelection(true);
  EXPECT_EQ(remaining->GetCapacity(), 2);
  EXPECT_TRUE(remaining->IsActionEnabled(4)) << "two entries into two places";
  ASSERT_TRUE(remaining->ExecuteAction(4, nullptr));
  EXPECT_EQ(ReviewSelScope::Entries(s.audio, 0)->Size(), 4u);
  EXPECT_EQ(remaining->GetCapacity(), 0);
  EXPECT_FALSE(remaining->IsActionEnabled(1));
  EXPECT_FALSE(remaining->IsActionEnabled(4));
  EXPECT_EQ(ReviewSelIDs(ReviewSelScope::Entries(s.audio, 0)), (std::vector<std::uint32_t>{0, 1, 2, 3}))
      << "entries numbered by position after a paste";
  EXPECT_EQ(lists->GetElementText(lists->GetElementAt(nullptr, 0), 2), L"4 Entries");
}

// Insert needs exactly one selected entry; the choice of a source names its side in the
// parameters it sends with message 1138 and hands the entry's own audio ID; the controller
// going tells the audio source window which controller it was.
TEST(ReviewSelectorEntryChoice, InsertWantsOneEntryAndTheChoiceNamesItsSideAndTheGoingController) {
  ReviewSelScope s;
  auto lists = s.Make<TEditControllerSelSrcList>(SelSrcListsContextOf(s.audio->AsMPO()->AsBO()));
  ASSERT_TRUE(lists->ExecuteAction(1, nullptr));
  auto items = s.Make<TEditControllerSelSourceItems>(ReviewSelScope::EntriesOf(s.audio, 0));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(items->ExecuteAction(1, nullptr));
  const struct {
    const char* what;
    std::vector<std::uint32_t> rows;
    bool insert;
    bool choose;
    bool others;
  } selections[] = {
      {"none", {}, false, false, false},
      {"one", {1}, true, true, true},
      {"two", {0, 2}, false, false, true},
  };
  for (const auto& c : selections) {
    SCOPED_TRACE(c.what);
    ReviewSelOnly(*items, c.rows);
    ASSERT_EQ(items->GetSelectedCount(), c.rows.size());
    EXPECT_EQ(items->IsActionEnabled(2), c.insert);
    EXPECT_EQ(items->IsActionEnabled(101), c.choose);
    EXPECT_EQ(items->IsActionEnabled(102), c.choose);
    for (std::uint32_t action : {103u, 104u, 105u, 106u}) EXPECT_EQ(items->IsActionEnabled(action), c.others) << action;
  }
  Bo_ns::IBOBaseVector* entries = ReviewSelScope::Entries(s.audio, 0);
  auto* entry = dynamic_cast<Mpd_ns::TSelSource*>(entries->GetByIndex(1));
  ASSERT_NE(entry, nullptr);
  const struct {
    std::uint32_t action;
    const wchar_t* property;
    Mpd_ns::IAudioID* id;
  } choices[] = {{101, L"SourceLeft", entry->GetLeft()}, {102, L"SourceRight", entry->GetRight()}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.action);
    ReviewSelOnly(*items, {1});
    int control = 0;
    TQRBEditCtrlDragObject parameters(&control, nullptr);
    s.sent.clear();
    const std::size_t steps = s.Steps();
    EXPECT_TRUE(items->ExecuteAction(c.action, &parameters));
    ASSERT_EQ(s.sent.size(), 1u);
    EXPECT_EQ(s.sent[0].message, 1138u);
    EXPECT_EQ(s.sent[0].dropProperty, c.property);
    EXPECT_EQ(s.sent[0].lParam, reinterpret_cast<Platform::LParam>(c.id));
    EXPECT_EQ(s.Steps(), steps) << "asking for a source changes nothing";
  }
  // Insert without a selection is refused even when called directly; nothing changes.
  items->ClearSelection(true);
  const std::size_t before = entries->Size();
  const std::size_t steps = s.Steps();
  items->ExecuteAction(2, nullptr);
  EXPECT_EQ(entries->Size(), before);
  EXPECT_EQ(s.Steps(), steps);

  s.sent.clear();
  TQRBEditControllerBase* base = items.get();
  items.reset();
  ASSERT_EQ(s.sent.size(), 1u);
  EXPECT_EQ(s.sent[0].message, 1141u);
  EXPECT_EQ(s.sent[0].lParam, 1);
  EXPECT_EQ(s.sent[0].firstField, static_cast<void*>(static_cast<IQRBEditController*>(base)))
      << "the record names the controller";
}

// New snapshot-logic numbers over a table of numbers in use, the maximum at 4.
TEST(ReviewSnapshotLogicNumbers, OneAboveTheHighestElseTheLowestFree) {
  const struct {
    std::vector<std::uint32_t> used;
    std::uint32_t next;
  } cases[] = {
      {{}, 1}, {{1, 2}, 3}, {{1, 2, 4}, 3}, {{2, 3}, 4}, {{4}, 1}, {{3, 4}, 1}, {{1, 4}, 2},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (std::uint32_t id : c.used) trace += std::to_string(id) + " ";
    SCOPED_TRACE("numbers in use: " + trace);
    ReviewSelScope s;
    ReviewSelScope::Constants({L"MAX_SNAPSHOT_LOGICS=4"});
    Mpd_ns::IVirtualMixer* mixer = s.device->GetVirtualMixer(0);
    ASSERT_NE(mixer, nullptr);
    auto logics = s.Make<TEditControllerSnapshotLogic>(SnapshotLogicsContextOf(mixer->AsBO()));
    Bo_ns::IBOBaseVector* vector = mixer->GetSnapshotLogics();
    for (std::size_t i = 0; i < c.used.size(); ++i) ASSERT_TRUE(logics->ExecuteAction(1, nullptr));
    for (std::uint32_t i = 0; i < vector->Size(); ++i) vector->GetByIndex(i)->InvalidateID();
    for (std::uint32_t i = 0; i < vector->Size(); ++i) vector->GetByIndex(i)->SetID(c.used[i], 0);
    logics->UpdateObjectsList();
    ASSERT_TRUE(logics->IsActionEnabled(1));
    ASSERT_TRUE(logics->ExecuteAction(1, nullptr));
    ASSERT_EQ(vector->Size(), c.used.size() + 1);
    EXPECT_EQ(vector->GetByIndex(vector->Size() - 1)->GetID(), c.next);
  }
}

// A copy (not a cut) pasted into its own mixer takes a free number; a copy of more logics than
// there are places left is refused; a cut never goes back into its own mixer, while another mixer
// below its maximum takes it.
TEST(ReviewSnapshotLogicPaste, CopiesTakeFreeNumbersAndPastesFitTheMixer) {
  ReviewSelScope s;
  ASSERT_TRUE(RegisterSnapshotLogicControllers());
  ReviewSelScope::Constants({L"MAX_SNAPSHOT_LOGICS=4"});
  Mpd_ns::IVirtualMixer* mixer = s.device->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  Mpd_ns::IBaseDevice* second = QrbTest::AddSampleNetDevice(*s.app.Manager(), L"Second");
  ASSERT_NE(second, nullptr);
  Mpd_ns::IVirtualMixer* other = second->GetVirtualMixer(0);
  ASSERT_NE(other, nullptr);
  auto logics = s.Make<TEditControllerSnapshotLogic>(SnapshotLogicsContextOf(mixer->AsBO()));
  auto theirs = s.Make<TEditControllerSnapshotLogic>(SnapshotLogicsContextOf(other->AsBO()));
  Bo_ns::IBOBaseVector* vector = mixer->GetSnapshotLogics();
  Bo_ns::IBOBaseVector* theirVector = other->GetSnapshotLogics();
  ASSERT_TRUE(logics->ExecuteAction(1, nullptr));
  ASSERT_TRUE(logics->ExecuteAction(1, nullptr));

  ReviewSelOnly(*logics, {0});
  ASSERT_TRUE(logics->ExecuteAction(3, nullptr));
  logics->ClearSelection(true);
  EXPECT_TRUE(logics->IsActionEnabled(4)) << "a copy goes back into its own mixer";
  ASSERT_TRUE(logics->ExecuteAction(4, nullptr));
  ASSERT_EQ(vector->Size(), 3u);
  std::vector<std::uint32_t> ids = ReviewSelIDs(vector);
  EXPECT_EQ(std::set<std::uint32_t>(ids.begin(), ids.end()).size(), ids.size()) << "no number twice";
  for (std::uint32_t id : ids) {
    EXPECT_GE(id, 1u);
    EXPECT_LE(id, 4u);
  }

  // Two copied into the one place left: refused.
  ReviewSelOnly(*logics, {0, 1});
  ASSERT_TRUE(logics->ExecuteAction(3, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 2u);
  logics->ClearSelection(true);
  EXPECT_TRUE(logics->IsActionEnabled(1));
  EXPECT_FALSE(logics->IsActionEnabled(4)) << "two logics into one place";
  EXPECT_TRUE(theirs->IsActionEnabled(4)) << "the other mixer has four places";

  // A cut: not into its own mixer; into the other one, where it keeps numbers unique.
  ReviewSelOnly(*logics, {2});
  ASSERT_TRUE(logics->ExecuteAction(5, nullptr));
  s.clipboard.Changed();
  logics->ClearSelection(true);
  EXPECT_FALSE(logics->IsActionEnabled(4)) << "a cut of this mixer";
  ASSERT_TRUE(theirs->IsActionEnabled(4));
  ASSERT_TRUE(theirs->ExecuteAction(1, nullptr));
  ASSERT_TRUE(theirs->ExecuteAction(4, nullptr));
  ASSERT_EQ(theirVector->Size(), 2u);
  ids = ReviewSelIDs(theirVector);
  EXPECT_NE(ids[0], ids[1]) << "the pasted logic takes a free number";
  EXPECT_EQ(vector->Size(), 2u) << "the cut logic left its own mixer";
}

// The timer list offers no action, whatever is selected, and is found from a timer as well.
TEST(ReviewTimerList, NoActionWithASelectionAndTheContextFromATimer) {
  ReviewSelScope s;
  Mpd_ns::IVirtualMixer* mixer = s.device->GetVirtualMixer(0);
  ASSERT_NE(mixer, nullptr);
  Bo_ns::IBOBaseVector* timers = mixer->GetTimers();
  ASSERT_NE(timers, nullptr);
  if (timers->Size() == 0) {
    ASSERT_NE(timers->InsertNew(-1), nullptr);
  }
  auto list = s.Make<TEditControllerTimer>(TimersContextOf(timers->GetByIndex(0)));
  EXPECT_EQ(list->GetTimersVector(), timers);
  EXPECT_EQ(list->GetMixer(), mixer);
  EXPECT_EQ(list->GetControllerTypeID(), kCtrlTypeTimer);
  EXPECT_EQ(list->GetElementTypeName(), L"Timer");
  EXPECT_EQ(list->GetActionList()->Count(), 0u);
  ReviewSelOnly(*list, {0});
  ASSERT_EQ(list->GetSelectedCount(), 1u);
  for (std::uint32_t action : {1u, 2u, 3u, 4u, 5u, 7u, 50u, 52u}) EXPECT_FALSE(list->IsActionEnabled(action)) << action;
  Bo_ns::IQRBEditObject* first = list->GetElementAt(nullptr, 0);
  EXPECT_EQ(list->GetElementText(first, 0), L"1");
  EXPECT_EQ(list->GetElementText(first, 1), first->GetName());
  EXPECT_EQ(list->GetElementText(first, 2), L"");
}

namespace reviewsellists {

struct ReviewGroupsScope : ReviewSelScope {
  explicit ReviewGroupsScope(std::uint32_t objects) {
    Bo_ns::IBOBaseVector* selectors = audio->GetSelectors();
    for (std::uint32_t i = 0; i < objects; ++i) {
      Bo_ns::IBlockObject* made = selectors->InsertNew(-1);
      if (made) made->SetID(i + 1, 0);
    }
    groups = std::make_unique<TEditControllerObjGroups>(nullptr, nullptr);
    groups->Initialize();
    groups->SetEditMode(cmEdit);
    groups->SetUndoManager(app.Undo());
    Bo_ns::IBlockObject* context = nullptr;
    groups->GetDefaultContext(context, nullptr);
    groups->SetContext(context, true, nullptr);
    TECOptions options = groups->GetOptions();
    options.Include(kObjGroupsOptionCheckBoxes);
    groups->SetOptions(options);
  }
  Bo_ns::IBlockObject* Object(std::uint32_t index) { return audio->GetSelectors()->GetByIndex(index); }
  bool Carries(std::uint32_t index, std::uint8_t group) {
    auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(Object(index));
    Bo_ns::IObjectTag* tag = taggable ? taggable->AssignObjectTag(false) : nullptr;
    return tag && tag->HasGroup(group);
  }
  void Tag(std::uint32_t index, std::uint8_t group) {
    auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(Object(index));
    ASSERT_NE(taggable, nullptr);
    Bo_ns::IObjectTag* tag = taggable->AssignObjectTag(true);
    ASSERT_NE(tag, nullptr);
    tag->AddGroup(group);
  }
  // The group with the ID, as the controller lists it.
  Bo_ns::IQRBEditObject* GroupOf(std::uint32_t id) {
    Bo_ns::IBOBaseVector* vector = groups->GetData().groups;
    for (std::uint32_t i = 0; vector && i < vector->Size(); ++i)
      if (vector->GetByIndex(i)->GetID() == id) return dynamic_cast<Bo_ns::IQRBEditObject*>(vector->GetByIndex(i));
    return nullptr;
  }
  std::unique_ptr<TEditControllerObjGroups> groups;
};

}  // namespace reviewsellists

// A tick on a mixed group gives it to every tag object as one step; Ctrl+Z gives back the mixed
// state (the one that had it keeps it). A group lists as children only the objects tagged with
// it; an object with an empty tag stands under none. A notice of another code drops nothing.
TEST(ReviewObjectGroupTicks, ATickUndoneIsMixedAgainAndAGroupListsOnlyItsObjects) {
  ReviewGroupsScope s(3);
  ASSERT_EQ(s.audio->GetSelectors()->Size(), 3u);
  ASSERT_TRUE(s.groups->ExecuteAction(1, nullptr));
  ASSERT_TRUE(s.groups->ExecuteAction(1, nullptr));
  Bo_ns::IBOBaseVector* groupVector = s.groups->GetData().groups;
  ASSERT_NE(groupVector, nullptr);
  const auto g = static_cast<std::uint8_t>(groupVector->GetByIndex(groupVector->Size() - 2)->GetID());
  const auto h = static_cast<std::uint8_t>(groupVector->GetByIndex(groupVector->Size() - 1)->GetID());
  ASSERT_NE(g, h);
  s.Tag(0, g);
  s.Tag(2, h);
  auto* third = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(s.Object(1));
  ASSERT_NE(third, nullptr);
  ASSERT_NE(third->AssignObjectTag(true), nullptr) << "an empty tag";
  s.groups->UpdateObjectsList();
  ASSERT_NE(s.GroupOf(g), nullptr);
  ASSERT_NE(s.GroupOf(h), nullptr);
  // Children: G has object 0, H object 2, the empty tag none.
  for (const auto& [id, object] : {std::pair{g, 0u}, std::pair{h, 2u}}) {
    Bo_ns::IQRBEditObject* group = s.GroupOf(id);
    auto* child = dynamic_cast<Bo_ns::IBlockObject*>(s.groups->GetElementAt(group, 0));
    EXPECT_EQ(child, s.Object(object)) << int(id);
    EXPECT_EQ(s.groups->GetElementAt(group, 1), nullptr) << int(id) << ": one child only";
  }

  s.groups->SetTagObjects({s.Object(0), s.Object(1)});
  Bo_ns::IQRBEditObject* group = s.GroupOf(g);
  ASSERT_EQ(s.groups->GetElementCheckState(group), 4);
  EXPECT_EQ(s.groups->GetElementCheckState(s.GroupOf(h)), 0) << "H is on neither tag object";
  const std::size_t steps = s.Steps();
  s.groups->SetCheckState(group, 2);
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_TRUE(s.Carries(1, g));
  EXPECT_EQ(s.groups->GetElementCheckState(group), 2);
  EXPECT_FALSE(s.Carries(2, g)) << "not a tag object";
  s.app.Undo()->Undo();
  EXPECT_TRUE(s.Carries(0, g)) << "the one that had the group keeps it";
  EXPECT_FALSE(s.Carries(1, g));
  group = s.GroupOf(g);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(s.groups->GetElementCheckState(group), 4);

  // Code 10 drops the object; another code does not.
  s.groups->HandleECMsg(kMsgObjectNotice, 9, reinterpret_cast<Platform::LParam>(s.Object(1)));
  EXPECT_EQ(s.groups->GetData().uidRefs.size(), 2u);
  EXPECT_EQ(s.groups->GetData().objRefs.size(), 2u);
  s.groups->HandleECMsg(kMsgObjectNotice, kObjectNoticeGone, reinterpret_cast<Platform::LParam>(s.Object(1)));
  EXPECT_EQ(s.groups->GetData().uidRefs.size(), 1u);
  EXPECT_EQ(s.groups->GetData().objRefs.size(), 1u);
  ASSERT_FALSE(s.groups->GetData().objRefs.empty());
  EXPECT_EQ(s.groups->GetData().objRefs[0], s.Object(0));
}

// The entries' capacity asked at each idle update over 250 entries in 10 lists stays under
// 10 microseconds a call (ten times that in the instrumented builds, which run several times
// slower), on the thread's CPU clock, which a loaded machine's other programs do not inflate.
TEST(ReviewSelectorListsTiming, TheCapacityOf250EntriesIsQuick) {
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  constexpr double kSelCapacityTimeScale = 10.0;
#else
  constexpr double kSelCapacityTimeScale = 1.0;
#endif
  ReviewSelScope s;
  ReviewSelScope::Constants({L"MAX_SEL_SOURCES_OVERALL=1000", L"MAX_SEL_SOURCE_LISTS=64"});
  auto lists = s.Make<TEditControllerSelSrcList>(SelSrcListsContextOf(s.audio->AsMPO()->AsBO()));
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(lists->ExecuteAction(1, nullptr)) << i;
  for (std::uint32_t l = 0; l < 10; ++l) {
    Bo_ns::IBOBaseVector* entries = ReviewSelScope::Entries(s.audio, l);
    for (std::uint32_t i = 0; i < 25; ++i) ASSERT_NE(entries->InsertNew(-1), nullptr);
    entries->RecalcIDs(0);
  }
  auto items = s.Make<TEditControllerSelSourceItems>(ReviewSelScope::EntriesOf(s.audio, 5));
  ASSERT_EQ(items->GetCapacity(), 750);
  const int calls = 2000;
  std::int64_t sum = 0;
  const auto start = QrbTest::ThreadCpuClock::now();
  for (int i = 0; i < calls; ++i) sum += items->GetCapacity();
  const auto took = std::chrono::duration<double, std::micro>(QrbTest::ThreadCpuClock::now() - start).count();
  EXPECT_EQ(sum, 750LL * calls);
  EXPECT_LT(took / calls, 10.0 * kSelCapacityTimeScale) << "microseconds a call";
}

// The check states of 1,000 tag objects in 100 groups take under 20 ms of the thread's CPU.
TEST(ReviewSelectorListsTiming, TheCheckStatesOf1000TagObjectsIn100GroupsAreQuick) {
  ReviewGroupsScope s(1000);
  ASSERT_EQ(s.audio->GetSelectors()->Size(), 1000u);
  Bo_ns::IBOBaseVector* groupVector = s.groups->GetData().groups;
  ASSERT_NE(groupVector, nullptr);
  while (groupVector->Size() < kObjGroupsMaxGroups) ASSERT_TRUE(s.groups->ExecuteAction(1, nullptr));
  std::vector<Bo_ns::IBlockObject*> objects;
  for (std::uint32_t i = 0; i < 1000; ++i) {
    s.Tag(i, static_cast<std::uint8_t>(groupVector->GetByIndex(i % groupVector->Size())->GetID()));
    objects.push_back(s.Object(i));
  }
  s.groups->SetTagObjects(objects);
  ASSERT_EQ(s.groups->TagObjects().size(), 1000u);
  s.groups->UpdateObjectsList();
  const std::uint32_t count = groupVector->Size();
  ASSERT_EQ(count, kObjGroupsMaxGroups);
  std::vector<Bo_ns::IQRBEditObject*> listed;
  for (std::uint32_t i = 0; i < count; ++i) listed.push_back(dynamic_cast<Bo_ns::IQRBEditObject*>(groupVector->GetByIndex(i)));
  std::int32_t some = 0;
  const auto start = QrbTest::ThreadCpuClock::now();
  for (Bo_ns::IQRBEditObject* group : listed)
    if (s.groups->GetElementCheckState(group) == 4) ++some;
  const auto took = std::chrono::duration<double, std::milli>(QrbTest::ThreadCpuClock::now() - start).count();
  EXPECT_EQ(some, static_cast<std::int32_t>(count)) << "every group on some of them";
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  constexpr double kCheckStateTimeScale = 10.0;  // the instrumented builds run several times slower
#else
  constexpr double kCheckStateTimeScale = 1.0;
#endif
  EXPECT_LT(took, 20.0 * kCheckStateTimeScale) << "milliseconds for all check states";
}
