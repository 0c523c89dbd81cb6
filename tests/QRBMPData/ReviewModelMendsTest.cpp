// The logic and panel model of a real network device of the sample database, as a user meets
// it: elements that their lists make get IDs of their own and keep them through undo, saving and
// reopening; the delay times keep to their ranges; a level detector's correlation signal and a
// new virtual key carry their names at once; key lists stop at 128 keys; the answer whether a
// pot block still fits agrees with the allocation; reading a script's trigger table is bounded.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LevelDetect.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicDelay.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Panel/KeyCarrierCollector.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Panel/VirtualKeysCarrier.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"
#include "QRBUtil/Sanitizers.h"

namespace review_model_mends {

using namespace Mpd_ns;
using Bo_ns::IBlockObject;
using Bo_ns::IBOBaseVector;

// A null device and a logic of another class both come out as null, so one check on the result
// covers both.
TLogic* LogicOf(IBaseDevice* device) {
  return device ? dynamic_cast<TLogic*>(device->GetLogic()) : nullptr;
}

// dynamic_cast turns a null pointer into null, so a missing list and a list of another class give
// the same result and one null check covers both.
TMPObjectVec* AsVec(IBOBaseVector* vector) { return dynamic_cast<TMPObjectVec*>(vector); }

std::wstring LabelOf(IBlockObject* object) {
  auto* model = dynamic_cast<IMPObject*>(object);
  Bo_ns::TBVarString2* label = model ? model->AsEO()->GetLabel() : nullptr;
  return label ? label->GetText() : L"<none>";
}

// The IDs keep the order of the list, so comparing the result with an expected vector checks the
// places too. A null list gives an empty vector.
std::vector<std::uint32_t> IDsOf(IBOBaseVector* vector) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; vector && i < vector->Size(); ++i)
    ids.push_back(vector->GetByIndex(i)->GetID());
  return ids;
}

// The order is that of the list. A comparison of labels therefore shows a lost element, an extra
// one and two that changed places.
std::vector<std::wstring> LabelsOf(IBOBaseVector* vector) {
  std::vector<std::wstring> labels;
  for (std::uint32_t i = 0; vector && i < vector->Size(); ++i)
    labels.push_back(LabelOf(vector->GetByIndex(i)));
  return labels;
}

// Every ID of the list is set (not 0) and no two are the same.
::testing::AssertionResult IDsDistinct(IBOBaseVector* vector) {
  // The set drops repeated numbers, so a smaller set means a shared ID: 4, 4, 7 gives two against
  // three and fails. Here 0 counts like any other number, so 0, 5, 7 passes. An empty or null list
  // passes as well.
  const std::vector<std::uint32_t> ids = IDsOf(vector);
  std::string text;
  for (std::uint32_t id : ids) text += " " + std::to_string(id);
  const std::set<std::uint32_t> distinct(ids.begin(), ids.end());
  if (distinct.size() != ids.size()) return ::testing::AssertionFailure() << "IDs" << text;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult IDsSetAndDistinct(IBOBaseVector* vector) {
  const std::vector<std::uint32_t> ids = IDsOf(vector);
  std::string text;
  for (std::uint32_t id : ids) text += " " + std::to_string(id);
  const std::set<std::uint32_t> distinct(ids.begin(), ids.end());
  // A single 0 already fails here, which is what sets this check apart from IDsDistinct. An empty
  // list still passes, so a caller that needs elements has to check the size or the labels itself.
  if (distinct.size() != ids.size() || distinct.count(0) != 0)
    return ::testing::AssertionFailure() << "IDs" << text;
  return ::testing::AssertionSuccess();
}

// The device's project saved into a file and opened by a second project manager.
struct TReopened {
  // A constructor cannot use the ASSERT macros, which return from the function. Failures are
  // recorded with EXPECT instead and the body goes on, so the caller must check device for null
  // before using it.
  TReopened(QrbTest::SampleNetDeviceScope& s, const QrbTest::ScratchFolder& scratch,
            const std::wstring& name) {
    const std::wstring file = scratch.WPath() + L"/" + name + L".qp9";
    EXPECT_TRUE(s.manager.SaveProject(file, true, true));
    // The version is given to the reader before it opens the file, and the active project is asked
    // for only after both the begin and the finish step of opening.
    reader.SetVersion(QrbTest::SampleNetDeviceScope::kProgramVersion);
    EXPECT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
    reader.FinishOpenProject(0);
    IMPProject* project = reader.GetActiveProject();
    EXPECT_NE(project, nullptr);
    if (project && project->GetNetDevices()->Size() > 0)
      device = dynamic_cast<TNetDevice*>(project->GetNetDevices()->GetByIndex(0));
    EXPECT_NE(device, nullptr) << "the reopened project has no network device";
  }
  // The project is closed while the reader still exists, as members are destroyed after this body.
  // The device was taken from that project, so it must not be used once the scope has ended.
  ~TReopened() { reader.CloseProject(); }
  TMPProjectManager reader{false};
  TNetDevice* device = nullptr;
};

struct TDeviceScope {
  TDeviceScope() : device(s.AddSampleDevice(L"Hall")), logic(LogicOf(device)) {}
  Bo_ns::TUndoManager* Undo() { return s.Project()->GetUndoManager(); }
  // Members are initialized in the order of their declaration, not in that of the initializer
  // list. The sample scope has to stand before device, which it makes, and device before logic,
  // which is read from it.
  QrbTest::SampleNetDeviceScope s;
  QrbTest::ScratchFolder scratch;
  TNetDevice* device;
  TLogic* logic;
};

// An element made by its list in one undoable edit, labelled in it.
IMPObject* MakeLabelled(TDeviceScope& d, TMPObjectVec* vector, const std::wstring& label) {
  // The list is saved inside the edit and before the insert, so the undo step holds the state
  // without the new element. The label is set before EndEdit and so belongs to the same step: one
  // undo takes back both. The edit is closed even when the list makes nothing and null is
  // returned.
  d.Undo()->BeginEdit();
  d.Undo()->SaveObject(vector, L"Insert", L"", L"");
  IMPObject* made = vector->InsertNewObject(-1);
  if (made) made->AsEO()->SetLabel(label);
  d.Undo()->EndEdit(L"Insert " + label);
  return made;
}

// ---- elements made by their lists

TEST(ReviewModelIDs, EveryListMakesElementsWithIDsAndUniqueNamesOfTheirOwn) {
  TDeviceScope d;
  ASSERT_NE(d.logic, nullptr);
  IAudio* audio = d.device->GetAudio();
  ASSERT_NE(audio, nullptr);
  struct TCase {
    const char* list;
    TMPObjectVec* vector;
    const wchar_t* prefix;  // of the unique name, where the element's class gives one
  };
  const TCase cases[] = {
      {"logic functions", AsVec(d.logic->GetLogicFcts()), L"LF"},
      {"level detects", AsVec(d.logic->GetLevelDetects()), nullptr},
      // An element of a list takes the list's element name as its prefix: "LogicDelay".
      {"logic delays", AsVec(d.logic->GetLogicDelays()), L"LOGICDELAY"},
      {"clock logics", AsVec(d.logic->GetClockLogics()), nullptr},
      {"scripts", AsVec(d.logic->GetScripts()), nullptr},
      {"selector logics", AsVec(d.logic->GetSelectorLogics()), nullptr},
      {"pot controls", AsVec(d.logic->GetPotControls()), nullptr},
      {"virtual keys carriers", d.device->GetVirtualKeys(), nullptr},
      {"selector source lists", AsVec(audio->GetSelSourceLists()), nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.list);
    ASSERT_NE(c.vector, nullptr) << "the list is no model object vector";
    std::vector<IMPObject*> made;
    // Three elements per list are enough to show a list that gives the same ID again, as well as
    // one that leaves the ID at 0.
    for (int i = 0; i < 3; ++i) {
      IMPObject* element = c.vector->InsertNewObject(-1);
      EXPECT_NE(element, nullptr);
      if (element) made.push_back(element);
    }
    EXPECT_TRUE(IDsSetAndDistinct(c.vector));
    std::set<std::wstring> names;
    for (IMPObject* element : made) {
      const std::wstring name = element->AsBO()->GetUniqueName();
      names.insert(name);
      // The expected name is the prefix followed by the element's own ID, so a logic function with
      // ID 3 must be called "LF3". Lists without a prefix in the table are checked for uniqueness
      // only.
      if (c.prefix) {
        EXPECT_EQ(Platform::ToUtf8(name),
                  Platform::ToUtf8(c.prefix + std::to_wstring(element->AsBO()->GetID())));
      }
    }
    // The set is sorted and an empty text sorts first, so looking at the first name tells whether
    // any element has an empty one. In that case the uniqueness check is left out for this list.
    if (!names.empty() && !names.begin()->empty()) {
      EXPECT_EQ(names.size(), made.size()) << "two elements share a unique name";
    }
  }
  // A source list's sources, made by their list, also.
  auto* list = dynamic_cast<TSelSourceList*>(AsVec(audio->GetSelSourceLists())->GetByIndex(0));
  // Index 0 is filled because the loop above has already put three source lists into this vector.
  ASSERT_NE(list, nullptr);
  TMPObjectVec* sources = AsVec(list->GetSources());
  ASSERT_NE(sources, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_NE(sources->InsertNewObject(-1), nullptr);
  EXPECT_TRUE(IDsSetAndDistinct(sources)) << "selector sources";
}

TEST(ReviewModelIDs, AFunctionDeletedAndUndoneComesBackBesideTheOtherAndBothAreSaved) {
  TDeviceScope d;
  ASSERT_NE(d.logic, nullptr);
  TMPObjectVec* functions = AsVec(d.logic->GetLogicFcts());
  ASSERT_NE(functions, nullptr);
  IMPObject* first = MakeLabelled(d, functions, L"Door open");
  IMPObject* second = MakeLabelled(d, functions, L"Door lock");
  ASSERT_TRUE(first && second);
  ASSERT_EQ(functions->Size(), 2u);
  EXPECT_TRUE(IDsSetAndDistinct(functions));
  // The ID is noted before the delete, because the pointer to the element is not used after it.
  // What the undo brings back is compared by number and label.
  const std::uint32_t secondID = second->AsBO()->GetID();

  d.Undo()->BeginEdit();
  // As with the insert, the list is saved before it changes. Saved after the delete, the step
  // would hold a list that already lacks the function.
  d.Undo()->SaveObject(functions, L"Delete", L"", L"");
  functions->DeleteObject(second->AsBO());
  d.Undo()->EndEdit(L"Delete logic function");
  ASSERT_EQ(functions->Size(), 1u);
  d.Undo()->Undo();
  EXPECT_EQ(LabelsOf(functions), (std::vector<std::wstring>{L"Door open", L"Door lock"}))
      << "the undone delete lost a function";
  EXPECT_TRUE(IDsSetAndDistinct(functions));
  if (functions->Size() == 2) {
    // The function must return under its old ID, not a fresh one, since anything that refers to it
    // by number would otherwise lose it.
    EXPECT_EQ(functions->GetByIndex(1)->GetID(), secondID);
  }

  {
    // The file is written after the undo, so it shows whether the restored function is saved as
    // well as displayed. The block closes the second project before the next undo on the first
    // one.
    TReopened reopened(d.s, d.scratch, L"Functions");
    ASSERT_NE(reopened.device, nullptr);
    IBOBaseVector* read = LogicOf(reopened.device)->GetLogicFcts();
    EXPECT_EQ(LabelsOf(read), (std::vector<std::wstring>{L"Door open", L"Door lock"}));
    EXPECT_TRUE(IDsSetAndDistinct(read));
  }

  // Undoing the second insert leaves the first.
  d.Undo()->Undo();
  EXPECT_EQ(LabelsOf(functions), (std::vector<std::wstring>{L"Door open"}));
}

// A file written while the lists gave no IDs holds several functions of one ID: reopened, each
// keeps its place and gets an ID of its own.
TEST(ReviewModelIDs, AFileWithFunctionsOfOneIDReopensWithEveryFunctionUnderAnIDOfItsOwn) {
  struct TCase {
    const char* what;
    std::vector<std::uint32_t> ids;
  };
  // The numbers go to the labels by index. In the second case Alpha and Bravo share 4 while
  // Charlie has 7, so one clash sits beside an ID that is already unique.
  const TCase cases[] = {{"all 0, as the lists left them", {0, 0, 0}},
                         {"two of one number", {4, 4, 7}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with a fresh device, so no functions of the previous case are left in the
    // list.
    TDeviceScope d;
    ASSERT_NE(d.logic, nullptr);
    TMPObjectVec* functions = AsVec(d.logic->GetLogicFcts());
    const std::vector<std::wstring> labels{L"Alpha", L"Bravo", L"Charlie"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
      IMPObject* made = functions->InsertNewObject(-1);
      ASSERT_NE(made, nullptr);
      made->AsEO()->SetLabel(labels[i]);
      // This replaces the ID that the list gave on the insert and so produces the clash that the
      // saved file is to contain.
      made->AsBO()->SetID(c.ids[i], 0);
    }
    // Makes sure that the clash is really in the list before saving. If SetID had refused a
    // repeated number, the rest would pass without testing any repair.
    ASSERT_EQ(IDsOf(functions), c.ids);
    TReopened reopened(d.s, d.scratch, L"Duplicates");
    ASSERT_NE(reopened.device, nullptr);
    IBOBaseVector* read = LogicOf(reopened.device)->GetLogicFcts();
    EXPECT_EQ(LabelsOf(read), labels) << "a function of a shared ID was lost";
    // The first element of an ID keeps it on the repair, ID 0 too.
    EXPECT_TRUE(IDsDistinct(read));
    // Unique names are compared apart from the IDs, because a name that did not follow a changed
    // ID would still clash.
    std::set<std::wstring> names;
    for (std::uint32_t i = 0; i < read->Size(); ++i)
      names.insert(read->GetByIndex(i)->GetUniqueName());
    EXPECT_EQ(names.size(), read->Size()) << "two functions share a unique name";
  }
}

TEST(ReviewModelIDs, ACopiedSourceListGivesEveryCopiedSourceAnIDOfItsOwn) {
  TDeviceScope d;
  TMPObjectVec* lists = AsVec(d.device->GetAudio()->GetSelSourceLists());
  ASSERT_NE(lists, nullptr);
  auto* from = dynamic_cast<TSelSourceList*>(lists->InsertNewObject(-1));
  auto* to = dynamic_cast<TSelSourceList*>(lists->InsertNewObject(-1));
  ASSERT_TRUE(from && to);
  from->SetLabel(L"Lines");
  for (const wchar_t* label : {L"CD 1", L"CD 2", L"Tape"}) {
    auto* source = dynamic_cast<TSelSource*>(AsVec(from->GetSources())->InsertNewObject(-1));
    ASSERT_NE(source, nullptr);
    source->SetLabel(label);
  }
  // The target list is empty before the assignment, so its sources can only come from the copy.
  // Their labels must match in order, and their IDs must be set and distinct within the target.
  ASSERT_TRUE(to->AssignFrom(static_cast<Bo_ns::IQRBEditObject*>(from)));
  const std::vector<std::wstring> labels{L"CD 1", L"CD 2", L"Tape"};
  EXPECT_EQ(LabelsOf(to->GetSources()), labels);
  EXPECT_TRUE(IDsSetAndDistinct(to->GetSources()));
  TReopened reopened(d.s, d.scratch, L"Sources");
  ASSERT_NE(reopened.device, nullptr);
  IBOBaseVector* readLists = reopened.device->GetAudio()->GetSelSourceLists();
  ASSERT_EQ(readLists->Size(), lists->Size());
  // The target was inserted last with -1, which appends, so it is the last list after reopening
  // too. The size check before this keeps that index valid for both projects.
  auto* readTo = dynamic_cast<TSelSourceList*>(readLists->GetByIndex(readLists->Size() - 1));
  ASSERT_NE(readTo, nullptr);
  EXPECT_EQ(LabelsOf(readTo->GetSources()), labels);
}

// The parse runs the script on a worker of its own.
TEST(ReviewScriptTriggers, TriggersReadFromTheTableEachTakeAnIDOfTheirOwn) {
  TDeviceScope d;
  ASSERT_NE(d.logic, nullptr);
  auto* script = dynamic_cast<TScriptLUA*>(d.logic->GetScriptLUA());
  ASSERT_NE(script, nullptr);
  // All three triggers name the same function and differ only in their comment, so the function
  // cannot serve to tell them apart.
  script->SetPropertyText(L"Script",
                          L"function OnA() end\n"
                          L"trigger={{func=OnA, comment=\"a\"}, {func=OnA, comment=\"b\"},"
                          L" {func=OnA, comment=\"c\"}}\n");
  ASSERT_TRUE(script->ParseScript()) << Platform::ToUtf8(script->GetPropertyText(L"ErrorMsg", nullptr, L""));
  ASSERT_EQ(script->Triggers().Size(), 3u);
  EXPECT_TRUE(IDsSetAndDistinct(&script->Triggers()));
}

// ---- ranges of values kept by their properties

TEST(ReviewLogicRanges, ADelaysTimesOutsideTheirRangesAreRefusedAndTheValueStays) {
  TDeviceScope d;
  ASSERT_NE(d.logic, nullptr);
  auto* delay = dynamic_cast<TLogicDelay*>(AsVec(d.logic->GetLogicDelays())->InsertNewObject(-1));
  ASSERT_NE(delay, nullptr);
  struct TCase {
    const wchar_t* name;
    std::uint16_t value;
    bool taken;
  };
  // The values stand on both sides of each limit: 1 to 10000 for ImpulseLength, 0 to 10000 for
  // TriggerDelay. 65535 is the largest value the 16-bit type can hold.
  const TCase cases[] = {
      {L"ImpulseLength", 0, false},     {L"ImpulseLength", 1, true},
      {L"ImpulseLength", 10000, true},  {L"ImpulseLength", 10001, false},
      {L"ImpulseLength", 65535, false}, {L"TriggerDelay", 0, true},
      {L"TriggerDelay", 10000, true},   {L"TriggerDelay", 10001, false},
      {L"TriggerDelay", 65535, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.name) + " = " + std::to_string(c.value));
    // 10 lies within both ranges and equals no tested value. Setting it before each case means
    // that a refused write must leave exactly 10, whatever the case before it stored.
    delay->SetPropertyUInt16(c.name, 10);
    ASSERT_EQ(delay->GetPropertyUInt16(c.name), 10);
    const int result = delay->SetPropertyUInt16(c.name, c.value);
    if (c.taken) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(delay->GetPropertyUInt16(c.name), c.value);
    } else {
      EXPECT_EQ(result, -2) << "an out-of-range value was not refused";
      EXPECT_EQ(delay->GetPropertyUInt16(c.name), 10);
    }
  }
}

// ---- names of signals

// One of the detector's providers found by its type, whichever order the provider operation
// takes its two arguments in.
ILogicProviderID* ProviderOfType(ILogicIDProviding* providing, std::uint8_t type, bool block) {
  // All nine pairs of 0 to 2 are tried and the first match is returned. A provider matches when
  // its type is the wanted one and its length is 2 for a block, or anything but 2 for a single
  // signal. Null means that no pair gave a match.
  for (std::uint32_t a = 0; a < 3; ++a)
    for (std::uint32_t b = 0; b < 3; ++b) {
      ILogicProviderID* p =
          providing->GetLogicProvider(static_cast<std::uint8_t>(a), b);
      if (p && p->GetType() == type && (p->GetLength() == 2) == block) return p;
    }
  return nullptr;
}

TEST(ReviewLevelDetectNames, TheThirdDetectorsSignalsAreLV3AndLC3WithItsLabel) {
  TDeviceScope d;
  ASSERT_NE(d.logic, nullptr);
  TMPObjectVec* detects = AsVec(d.logic->GetLevelDetects());
  TLevelDetect* third = nullptr;
  // The pointer is overwritten on each pass, so the detector inserted last remains. The names
  // expected below carry its number 3.
  for (int i = 0; i < 3; ++i) third = dynamic_cast<TLevelDetect*>(detects->InsertNewObject(-1));
  ASSERT_NE(third, nullptr);
  third->SetLabel(L"Studio");
  // A failed ASSERT inside the lambda leaves only the lambda, so the test goes on to the reopened
  // project even if the first check stops early.
  const auto check = [](TLevelDetect* detect, const char* when) {
    SCOPED_TRACE(when);
    ILogicProviderID* level = ProviderOfType(detect, 13, false);
    ILogicProviderID* correlation = ProviderOfType(detect, 11, false);
    ASSERT_TRUE(level && correlation);
    // The correlation signal must lie directly after the level signal: with the level at address
    // 40 it has to be at 41.
    EXPECT_EQ(correlation->GetFirstAddress(), level->GetFirstAddress() + 1);
    EXPECT_EQ(Platform::ToUtf8(level->GetFirstLogicID()->GetDisplayName(false, false)),
              "LV 3 Studio");
    EXPECT_EQ(Platform::ToUtf8(correlation->GetFirstLogicID()->GetDisplayName(false, false)),
              "LC 3 Studio");
    EXPECT_EQ(Platform::ToUtf8(correlation->GetText(false)), "LC 3 Studio");
  };
  check(third, "made");
#if 0
  // Does not compile today: the description takes a flags word, not the provider block.
  EXPECT_EQ(third->GetDescription(ProviderOfType(third, 11, false)), L"LC 3 Studio");
  EXPECT_EQ(third->GetDescription(ProviderOfType(third, 13, false)), L"LV 3 Studio");
#endif
  TReopened reopened(d.s, d.scratch, L"Detects");
  ASSERT_NE(reopened.device, nullptr);
  IBOBaseVector* read = LogicOf(reopened.device)->GetLevelDetects();
  ASSERT_EQ(read->Size(), 3u);
  check(dynamic_cast<TLevelDetect*>(read->GetByIndex(2)), "reopened");
}

TEST(ReviewVirtualKeys, ANewKeySitsAtTheStartOfItsCarriersBlockAndIsNamedAtOnce) {
  TDeviceScope d;
  auto* collector = dynamic_cast<IKeyCarrierCollector*>(d.device->GetVirtualKeysCarrier());
  ASSERT_NE(collector, nullptr);
  // The carrier and its first key are inserted within one edit, so they form a single undo step.
  d.Undo()->BeginEdit();
  IKeyCarrier* carrier = collector->InsertVKeyCarrier();
  ASSERT_NE(carrier, nullptr);
  auto* key = dynamic_cast<TKey*>(carrier->GetOrInsertKey(1, true));
  d.Undo()->EndEdit(L"Insert VKey Carrier");
  ASSERT_NE(key, nullptr);
  ILogicProviderID* block = carrier->GetKeysProviderID();
  ILogicProviderID* own = key->GetKeyProviderID();
  ASSERT_TRUE(block && own);
  // Checked before the addresses are compared: if the block had no base, a key that was never
  // placed could match it with 0 equal to 0.
  EXPECT_NE(block->GetBase(), 0);
  EXPECT_EQ(own->GetOffset(), 0) << "the key is not placed in its carrier's block";
  EXPECT_EQ(own->GetFirstAddress(), block->GetBase());
  const std::wstring name = own->GetFirstLogicID()->GetDisplayName(false, false);
  EXPECT_EQ(name.find(L"(unknown)"), std::wstring::npos) << Platform::ToUtf8(name);
  // rfind with position 0 looks only at the start of the text, so this is a prefix check. For a
  // carrier with ID 5 the name must begin with "VKey 5"; what follows is left open.
  EXPECT_EQ(name.rfind(Platform::FormatW(L"VKey %u", carrier->AsMPO()->AsBO()->GetID()), 0), 0u)
      << Platform::ToUtf8(name);
  // The reopened project has objects of its own, so the carrier is found there by its number and
  // not by the pointer held here.
  const std::uint32_t carrierID = carrier->AsMPO()->AsBO()->GetID();
  TReopened reopened(d.s, d.scratch, L"VKeys");
  ASSERT_NE(reopened.device, nullptr);
  auto* readCarrier =
      dynamic_cast<TVirtualKeysCarrier*>(reopened.device->GetVirtualKeys()->GetByID(carrierID));
  ASSERT_NE(readCarrier, nullptr);
  auto* readKey = dynamic_cast<TKey*>(readCarrier->GetKeyByID(1));
  ASSERT_NE(readKey, nullptr);
  EXPECT_EQ(Platform::ToUtf8(readKey->GetKeyProviderID()->GetFirstLogicID()->GetDisplayName(false, false)),
            Platform::ToUtf8(name));
}

// ---- limits

TEST(ReviewKeyCarriers, AKeyListTakesNoKeyPast128) {
  TDeviceScope d;
  TKeyCarrier plain(d.device, 0, L"", 0);
  auto* fader = dynamic_cast<TIOUnit*>(d.device->GetIOUnit(21));
  ASSERT_NE(fader, nullptr);
  struct TCase {
    const char* carrier;
    IBOBaseVector* keys;
  };
  const TCase cases[] = {{"a plain key carrier", plain.GetKeys()},
                         {"a fader module's carrier", fader->GetKeys()}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.carrier);
    TMPObjectVec* keys = AsVec(c.keys);
    ASSERT_NE(keys, nullptr);
    std::uint32_t made = 0;
    while (keys->Size() < 200 && keys->InsertNewObject(-1)) ++made;
    // The loop ends at the first refused insert, or at 200 when nothing is refused, so a list
    // without a limit fails here instead of growing for ever. The size is compared rather than the
    // number of inserts, so keys that a carrier already holds count as well.
    EXPECT_EQ(keys->Size(), 128u);
    EXPECT_EQ(keys->InsertNewObject(-1), nullptr);
    EXPECT_EQ(keys->Size(), 128u);
  }
}

TEST(ReviewPotAllocation, WhetherAPotBlockFitsIsAnsweredAsTheAllocationPlacesIt) {
  TDeviceScope d;
  IAllocProvider* allocator = d.device->GetAllocProvider();
  ASSERT_NE(allocator, nullptr);
  // The blocks are kept until the test ends, so none is destroyed while the loop is still filling
  // the space.
  std::vector<std::unique_ptr<TPotProviderID>> blocks;
  bool full = false;
  // 600 steps are more than the 512 addresses below the limit checked in the loop, so blocks that
  // each take an address of their own must run out of room before the loop does.
  for (int step = 0; step < 600 && !full; ++step) {
    // The question comes before the block is made, because making it uses up room. Asked
    // afterwards, the answer would be about the next block.
    const bool fits = allocator->CanAllocPotBlocks(1, 1);
    blocks.push_back(std::make_unique<TPotProviderID>(d.device, 1, 1, 0, allocator));
    const std::uint16_t base = *blocks.back()->GetBasePointer();
    // A base of 0 means that the block got no place. It ends the loop, and for that step
    // CanAllocPotBlocks must have said no.
    full = base == 0;
    ASSERT_EQ(fits, !full) << "after " << step << " blocks (last base "
                           << (blocks.size() > 1 ? *blocks[blocks.size() - 2]->GetBasePointer() : 0)
                           << ") the answer was " << fits << " and the block got base " << base;
    EXPECT_LT(base, 512);
  }
  EXPECT_TRUE(full) << "600 pot blocks found room";
  // Where a block of length 1 finds no room, longer ones cannot fit either, so every length must
  // be refused now.
  for (std::uint16_t length : {1, 2, 10}) EXPECT_FALSE(allocator->CanAllocPotBlocks(length, 1)) << length;
}

// ---- reading the trigger table, in a child process that ends at a limit

struct TChildOutcome {
  // True only when the pipe reached its end and the child exited with 0. A child that a signal
  // ended also closes the pipe, so the end of the pipe alone does not count.
  bool finished = false;  // the child reported before its limits
  std::string killedFor;  // why it was ended, when it was
  std::string report;     // what the child wrote
};

// Runs the body in a child process: ended by the parent past the time or when its resident
// memory grows by more than the bound, and by its own alarm as the last resort.
template <typename Body>
TChildOutcome RunInChild(Body body, long long limitMs, long long memoryBoundMB) {
  int fds[2];
  TChildOutcome outcome;
  if (::pipe(fds) != 0) {
    outcome.killedFor = "no pipe";
    return outcome;
  }
  const pid_t child = ::fork();
  // The child keeps only the writing end. Its alarm lies three seconds past the parent's limit, at
  // 11 s for 8000 ms, so the parent normally acts first. It leaves by _exit, which runs no exit
  // handlers and flushes no stream buffers copied from the parent.
  if (child == 0) {
    ::close(fds[0]);
    ::alarm(static_cast<unsigned>(limitMs / 1000 + 3));
    const std::string report = body();
    const char* p = report.data();
    std::size_t left = report.size();
    // write may take only part of the data, so the loop goes on from where it stopped. An error
    // ends it, and the parent then gets a shorter report.
    while (left > 0) {
      const ssize_t n = ::write(fds[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  // The parent's writing end is already closed at this point. It has to be, also after a
  // successful fork: while the parent held it open, read would never report the end of the pipe.
  if (child < 0) {
    ::close(fds[0]);
    outcome.killedFor = "no child";
    return outcome;
  }
  // The second number in statm is the count of resident pages, so 25600 pages of 4096 bytes give
  // 100 MB. If the file cannot be read, the result is 0, which looks like shrinking and so never
  // trips the memory bound.
  const auto residentMB = [child]() -> long long {
    std::ifstream statm("/proc/" + std::to_string(child) + "/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
  };
  // Taken right after the fork, so memory that the child inherits from the parent does not count
  // as growth.
  const long long startMB = residentMB();
  const auto start = std::chrono::steady_clock::now();
  std::string report;
  bool ended = false;
  while (!ended) {
    pollfd pfd{fds[0], POLLIN, 0};
    // The wait lasts at most 5 ms, so time and memory are checked again and again even while the
    // child writes nothing.
    if (::poll(&pfd, 1, 5) > 0) {
      char buffer[512];
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n > 0) report.append(buffer, static_cast<std::size_t>(n));
      // A read of 0 bytes means that no writing end is open any more, which happens when the child
      // exits or is killed.
      if (n == 0) ended = true;
    }
    if (ended) break;
    const long long took = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
    if (took > limitMs) {
      outcome.killedFor = "still running after " + std::to_string(took) + " ms";
      break;
    }
    const long long grown = residentMB() - startMB;
    if (grown > memoryBoundMB) {
      outcome.killedFor = "grew by " + std::to_string(grown) + " MB";
      break;
    }
  }
  // Only a child stopped for a limit still has to be killed. Without this, the waitpid below would
  // block until it ended by itself; waitpid also keeps it from staying behind as a zombie.
  if (!ended) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fds[0]);
  if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) outcome.finished = true;
  if (ended && !outcome.finished)
    outcome.killedFor = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                            : "exit " + std::to_string(WEXITSTATUS(status));
  outcome.report = report;
  return outcome;
}

// On Linux this is the peak resident size in kilobytes and it never falls. The difference of two
// calls therefore includes memory that was freed in between, but shows only what went above the
// earlier peak.
long long MaxResidentKB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

#if defined(QRB_ASAN) || defined(QRB_TSAN)
// Sanitizer builds run much slower, so the time limit of 1100 ms becomes 4400 ms. The memory
// bounds are not scaled.
constexpr long long kSlack = 4;
#else
constexpr long long kSlack = 1;
#endif

TEST(ReviewScriptBounds, ReadingATriggerTableOfSharedOrHugeValuesStaysWithinTheRunsBounds) {
#if defined(QRB_TSAN)
  // The parse runs in a forked child, where the script's worker would be a thread started after
  // the fork of a process with threads, which ThreadSanitizer ends.
  GTEST_SKIP() << "no threads in a forked child under ThreadSanitizer";
#endif
  struct TCase {
    const char* what;
    const wchar_t* script;
    long long memoryMB;  // what the parse may add to the process at its peak
  };
  // Each round of the first script adds one table that holds the previous one twice. Thirty rounds
  // make only about 30 tables, yet 2^30 paths lead to the innermost one, so a reader that follows
  // every path without a bound would not finish. The second script uses little code to make one
  // very large value.
  const TCase cases[] = {
      {"a table shared 2^30 times",
       L"local t={1} for i=1,30 do t={t,t} end trigger={{param=t}}", 200},
      {"a 24 MB parameter string",
       L"function f() end\ntrigger={{func=f, param=string.rep('x', 24 * 1024 * 1024)}}", 100},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDeviceScope d;
    ASSERT_NE(d.logic, nullptr);
    auto* script = dynamic_cast<TScriptLUA*>(d.logic->GetScriptLUA());
    ASSERT_NE(script, nullptr);
    // The child works on its own copy of the device, so a parse that runs away harms neither this
    // process nor the next case. 8000 ms and 1500 MB only stop a runaway; the tighter bounds are
    // checked on the numbers the child reports.
    const TChildOutcome outcome = RunInChild(
        [&]() -> std::string {
          script->SetPropertyText(L"Script", c.script);
          // Measured after the script text is set, so storing the text is not charged to the
          // parse.
          const long long before = MaxResidentKB();
          const auto start = std::chrono::steady_clock::now();
          const bool parsed = script->ParseScript();
          const long long took = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count();
          const long long grownMB = (MaxResidentKB() - before) / 1024;
          std::string param = "-";
          if (parsed && script->Triggers().Size() > 0)
            param = Platform::ToUtf8(dynamic_cast<IMPObject*>(script->Triggers().GetByIndex(0))
                                         ->AsPM()
                                         ->GetPropertyText(L"Param", nullptr, L""));
          // Read before the next script is parsed, since that parse may replace the error text.
          const std::string error =
              Platform::ToUtf8(script->GetPropertyText(L"ErrorMsg", nullptr, L""));
          // The program goes on: an ordinary script parses after it.
          script->SetPropertyText(L"Script", L"function g() end\ntrigger={{func=g}}");
          const bool after = script->ParseScript() && script->Triggers().Size() == 1;
          char line[400];
          // The numbers come first and the texts are cut to 150 and 40 bytes, so the line fits the
          // buffer. The parameter's full length is still reported, as a number.
          std::snprintf(line, sizeof line, "%d %lld %lld %d %zu|%s|%s", parsed ? 1 : 0, took,
                        grownMB, after ? 1 : 0, param.size(), error.substr(0, 150).c_str(),
                        param.substr(0, 40).c_str());
          return line;
        },
        8000, 1500);
    if (!outcome.finished) {
      ADD_FAILURE() << "the parse was ended: " << outcome.killedFor;
      continue;
    }
    int parsed = 0, after = 0;
    long long took = 0, grownMB = 0;
    std::size_t paramLength = 0;
    // The five numbers end at the first bar. A line such as "0 12 3 1 1|reason|-" gives parsed 0,
    // 12 ms, 3 MB, after 1 and length 1, while the texts are cut out separately below.
    ASSERT_EQ(std::sscanf(outcome.report.c_str(), "%d %lld %lld %d %zu", &parsed, &took, &grownMB,
                          &after, &paramLength),
              5)
        << outcome.report;
    const std::string error = outcome.report.substr(outcome.report.find('|') + 1);
    EXPECT_LE(took, 1100 * kSlack) << "the parse took " << took << " ms; " << outcome.report;
    EXPECT_LE(grownMB, c.memoryMB) << "the parse grew the process by " << grownMB << " MB";
    // Both outcomes are accepted. A parse that succeeds must have kept the parameter to at most
    // 127 bytes, and one that fails must give a reason, which is the text between the two bars.
    if (parsed) {
      EXPECT_LE(paramLength, 127u) << outcome.report;
    } else {
      EXPECT_NE(error.substr(0, error.find('|')), "") << "a failed parse without a reason";
    }
    EXPECT_EQ(after, 1) << "an ordinary script did not parse afterwards";
  }
}

}  // namespace review_model_mends
