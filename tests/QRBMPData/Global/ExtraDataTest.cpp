// The project's side data on the real classes with the sample database: the objects index over
// real device vectors, the ID clipboard, the result infos and the stored form in every format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/HexUintIDs.h"
#include "QRBData/UndoManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Global/Clipboard.h"
#include "QRBMPData/Global/ExtraData.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "support/BlockFormats.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;
using QrbTest::BlockFormat;

namespace ExtraDataCase {

// Two vectors of a real device: its units and its limit overrides, whose elements a test
// numbers freely.
constexpr std::uint16_t kUnits = 23;
constexpr std::uint16_t kOverrides = 33;

struct Fixture {
  Fixture() : device(s.AddSampleDevice(L"Hall")) {
    extra = dynamic_cast<TExtraData*>(s.Project()->GetExtraData());
    // Every case reaches the side data: without it the case stops here.
    if (!extra || !device) std::abort();
    number = static_cast<std::uint8_t>(device->GetID());
  }
  TMPObjectVec* Overrides() {
    return dynamic_cast<TMPObjectVec*>(device->TBlockObject::GetChildByID(kOverrides));
  }
  void AddOverrides(std::initializer_list<std::uint32_t> ids) {
    for (std::uint32_t id : ids) ASSERT_NE(GetOrAddElement(Overrides(), id, -1), nullptr);
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TExtraData* extra = nullptr;
  std::uint8_t number = 0;
};

std::vector<std::uint32_t> Values(Bo_ns::IBVBaseVector* list) {
  std::vector<std::uint32_t> values;
  for (std::uint32_t i = 0; list && i < list->Size(); ++i) values.push_back(list->GetValueAt(i));
  return values;
}

// The device's units in vector order.
std::vector<std::uint32_t> UnitIDs(IBaseDevice* device) {
  std::vector<std::uint32_t> ids;
  for (const QrbTest::TUnitRecord& unit : QrbTest::UnitRecords(device)) ids.push_back(unit.id);
  return ids;
}

// The entry of that key, null when there is none.
Bo_ns::THexUintIDs* Entry(TExtraData* extra, std::uint32_t id, std::uint32_t tag) {
  for (std::uint32_t i = 0; i < extra->ObjectsIndex().Size(); ++i) {
    auto* entry = dynamic_cast<Bo_ns::THexUintIDs*>(extra->ObjectsIndex().GetByIndex(i));
    if (entry && entry->GetID() == id && entry->GetTag() == tag) return entry;
  }
  return nullptr;
}

void SetValues(Bo_ns::IBVBaseVector* list, const std::vector<std::uint32_t>& values) {
  auto* ids = dynamic_cast<Bo_ns::TBVVector<Bo_ns::THexUint>*>(list);
  ASSERT_NE(ids, nullptr);
  ids->Clear();
  for (std::uint32_t value : values) {
    const Bo_ns::THexUint entry(value);
    ids->Insert(ids->Size(), &entry);
  }
}

TEST(ExtraData, TheProjectsSideDataIsTheRealClassWithItsMembersEmpty) {
  Fixture f;
  ASSERT_NE(f.extra, nullptr);
  EXPECT_EQ(f.extra->GetID(), 7u);
  TExtraData fresh(f.s.Project()->AsMPO()->AsBO(), 7);
  EXPECT_EQ(fresh.GetClipboard()->AsMPO()->AsEO()->GetName(), L"Cipboard");
  EXPECT_NE(fresh.GetFileManager(), nullptr);
  EXPECT_EQ(fresh.GetResultInfoCount(), 0u);
  EXPECT_EQ(fresh.ObjectsIndex().Size(), 0u);
  EXPECT_EQ(fresh.Clipboard().GetLogicIDs()->Size(), 0u);
  fresh.AddResultInfo(1, 4, L"Repaired a reference");
  EXPECT_EQ(fresh.GetResultInfoCount(), 1u);
}

TEST(ExtraData, AnIndexIsMadeFromThePresentOrderAndKeptUntilValidated) {
  Fixture f;
  f.AddOverrides({9, 2});
  EXPECT_EQ(Values(f.extra->GetObjectsIndex(kOverrides, f.number, 0)),
            (std::vector<std::uint32_t>{9, 2}));
  const std::uint32_t entries = f.extra->ObjectsIndex().Size();
  // The stored order stays when the vector changes; only the validation brings it in line.
  f.AddOverrides({5});
  EXPECT_EQ(Values(f.extra->GetObjectsIndex(kOverrides, f.number, 0)),
            (std::vector<std::uint32_t>{9, 2}));
  f.extra->ValidateObjectsIndex(kOverrides, f.number);
  EXPECT_EQ(Values(f.extra->GetObjectsIndex(kOverrides, f.number, 0)),
            (std::vector<std::uint32_t>{9, 2, 5}));
  // A missing device or a child that is no vector gives no list and makes no entry.
  EXPECT_EQ(f.extra->GetObjectsIndex(kUnits, 99, 0), nullptr);
  EXPECT_EQ(f.extra->GetObjectsIndex(250, f.number, 0), nullptr);
  EXPECT_EQ(f.extra->ObjectsIndex().Size(), entries);
}

TEST(ExtraData, UnitsJoinAndLeaveTheStoredUnitOrdersOfTheirDevice) {
  Fixture f;
  Bo_ns::IUIntIDsTagged* order = f.extra->GetTaggedIDList(kUnits, f.device->GetID(), 5);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(Values(order->GetIDs()), UnitIDs(f.device));
  QrbTest::InsertSampleUnit(f.device, QrbTest::kSampleAIO8, 11, L"Side");
  ASSERT_TRUE(f.device->DeleteIOUnit(21));
  std::vector<std::uint32_t> expected = Values(order->GetIDs());
  EXPECT_EQ(expected.back(), 11u);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), 21u), 0);
  std::sort(expected.begin(), expected.end());
  std::vector<std::uint32_t> units = UnitIDs(f.device);
  std::sort(units.begin(), units.end());
  EXPECT_EQ(expected, units);
}

// The undo of a unit's deletion gives the unit its old place in the stored order back, and the
// undo of an insertion takes the appended ID out again.
TEST(ExtraData, TheUndoOfAUnitsEditPutsTheStoredUnitOrderBack) {
  Fixture f;
  Bo_ns::IUIntIDsTagged* order = f.extra->GetTaggedIDList(kUnits, f.device->GetID(), 5);
  ASSERT_NE(order, nullptr);
  const std::vector<std::uint32_t> before = Values(order->GetIDs());
  ASSERT_GE(std::count(before.begin(), before.end(), 21u), 1);
  ASSERT_NE(before.back(), 21u) << "the deleted unit stands before another one";
  Bo_ns::TUndoManager* undo = f.s.Project()->GetUndoManager();
  for (const bool deletion : {true, false}) {
    undo->BeginEdit();
    if (deletion) EXPECT_TRUE(f.device->DeleteIOUnit(21));
    else QrbTest::InsertSampleUnit(f.device, QrbTest::kSampleAIO8, 11, L"Side");
    undo->EndEdit(L"Edit");
    EXPECT_NE(Values(order->GetIDs()), before) << deletion;
    undo->Undo();
    EXPECT_EQ(Values(order->GetIDs()), before) << deletion;
  }
}

TEST(ExtraData, ValidationDropsStaleAndRepeatedIDsAndAppendsTheMissingAscending) {
  struct Case {
    std::vector<std::uint32_t> elements;
    std::vector<std::uint32_t> stored;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {{8, 5}, {5, 7, 5, 9}, {5, 8}},
      // A stale ID stored twice goes entirely; a repeated element keeps its last place.
      {{3, 4, 6}, {6, 9, 4, 9, 6}, {4, 6, 3}},
      {{2, 1}, {}, {1, 2}},
      {{}, {4, 4}, {}},
      // IDs spread over the whole range, and an ID below the lowest element.
      {{0xFFFFFFF0u, 5, 0x80000000u}, {0x80000000u, 7, 0xFFFFFFF0u, 0x80000000u, 1},
       {0xFFFFFFF0u, 0x80000000u, 5}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.AddOverrides(std::initializer_list<std::uint32_t>{});
    for (std::uint32_t id : c.elements) ASSERT_NE(GetOrAddElement(f.Overrides(), id, -1), nullptr);
    Bo_ns::IBVBaseVector* list = f.extra->GetObjectsIndex(kOverrides, f.number, 4);
    ASSERT_NE(list, nullptr);
    SetValues(list, c.stored);
    f.extra->ValidateObjectsIndex(kOverrides, f.number);
    EXPECT_EQ(Values(list), c.expected) << c.stored.size();
  }
}

// A stored list validated by the rules written out plainly: stale IDs go, each element keeps its
// last place, the missing follow ascending.
std::vector<std::uint32_t> ByTheRules(const std::vector<std::uint32_t>& stored,
                                      std::vector<std::uint32_t> elements) {
  std::vector<std::uint32_t> expected;
  for (std::size_t at = 0; at < stored.size(); ++at) {
    const std::uint32_t id = stored[at];
    const bool present = std::find(elements.begin(), elements.end(), id) != elements.end();
    const bool later = std::find(stored.begin() + at + 1, stored.end(), id) != stored.end();
    if (present && !later) expected.push_back(id);
  }
  std::sort(elements.begin(), elements.end());
  elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
  for (std::uint32_t id : elements)
    if (std::find(stored.begin(), stored.end(), id) == stored.end()) expected.push_back(id);
  return expected;
}

// Hundreds of elements, close together and strided far apart, against the rules written out
// plainly: stale IDs go, each element keeps its last place, the missing follow ascending.
TEST(ExtraData, ValidationOfManyElementsKeepsTheRulesForCloseAndSpreadIDs) {
  for (const std::uint32_t stride : {1u, 3u, 1u << 20}) {
    SCOPED_TRACE(stride);
    Fixture f;
    f.AddOverrides(std::initializer_list<std::uint32_t>{});
    std::vector<std::uint32_t> elements;
    for (std::uint32_t i = 1; i <= 300; ++i) elements.push_back(i * stride);
    for (std::uint32_t id : elements) ASSERT_NE(GetOrAddElement(f.Overrides(), id, -1), nullptr);
    std::vector<std::uint32_t> stored;
    // Every third element from the back, each fifth twice, a stale ID after each seventh.
    for (std::uint32_t i = 300; i >= 1; --i) {
      if (i % 3 != 0) continue;
      stored.push_back(i * stride);
      if (i % 5 == 0) stored.insert(stored.begin(), i * stride);
      if (i % 7 == 0) stored.push_back(i * stride + 1 + (stride > 1 ? 0 : 1000));
    }
    Bo_ns::IBVBaseVector* list = f.extra->GetObjectsIndex(kOverrides, f.number, 2);
    ASSERT_NE(list, nullptr);
    SetValues(list, stored);
    f.extra->ValidateObjectsIndex(kOverrides, f.number);
    EXPECT_EQ(Values(list), ByTheRules(stored, elements));
  }
}

// The element IDs of the overrides, read from the elements themselves.
std::vector<std::uint32_t> OverrideIDs(Fixture& f) {
  std::vector<std::uint32_t> ids;
  TMPObjectVec* overrides = f.Overrides();
  for (std::uint32_t i = 0; i < overrides->Size(); ++i)
    ids.push_back(overrides->GetByIndex(i)->GetID());
  return ids;
}

// The validation reads the present IDs from the vector's ID index while that holds every element;
// the ways an element's ID changes on a device's vector keep it to the rules, and the vector's
// look-up by ID finds every element and none for an ID that left. (Reads, undo and paste are the
// vector's own cases: streaming an override value takes a unit-list lock under a property lock.)
TEST(ExtraData, ValidationFollowsEveryWayAnElementsIDChanges) {
  struct Case {
    std::string name;
    std::function<void(Fixture&)> change;
  };
  const auto element = [](Fixture& f, std::uint32_t id) {
    IMPObject* found = f.Overrides()->GetByID(id);
    return found ? found->AsBO() : nullptr;
  };
  const std::vector<Case> cases = {
      {"set", [&](Fixture& f) { element(f, 5)->SetID(6, 0); }},
      {"renumber", [](Fixture& f) { f.Overrides()->RecalcIDs(4); }},
  };
  const std::vector<std::uint32_t> stored = {8, 5, 77, 3, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.AddOverrides({3, 5, 8});
    Bo_ns::IBVBaseVector* list = f.extra->GetObjectsIndex(kOverrides, f.number, 6);
    ASSERT_NE(list, nullptr);
    SetValues(list, stored);
    c.change(f);
    const std::vector<std::uint32_t> ids = OverrideIDs(f);
    SetValues(list, stored);
    f.extra->ValidateObjectsIndex(kOverrides, f.number);
    EXPECT_EQ(Values(list), ByTheRules(stored, ids));
    for (std::uint32_t id : ids) {
      ASSERT_NE(element(f, id), nullptr) << id;
      EXPECT_EQ(element(f, id)->GetID(), id);
    }
    for (std::uint32_t gone : {3u, 5u, 6u, 8u}) {
      if (std::find(ids.begin(), ids.end(), gone) == ids.end()) {
        EXPECT_EQ(element(f, gone), nullptr) << gone;
      }
    }
  }
}

TEST(ExtraData, VectorsOfOneDeviceWithOneIndexNumberKeepTheirOwnLists) {
  Fixture f;
  f.AddOverrides({7, 3});
  EXPECT_EQ(Values(f.extra->GetObjectsIndex(kOverrides, f.number, 1)),
            (std::vector<std::uint32_t>{7, 3}));
  EXPECT_EQ(Values(f.extra->GetObjectsIndex(kUnits, f.number, 1)), UnitIDs(f.device));
  // The key: device number x 256 + index number, the vector's block ID as tag.
  Bo_ns::THexUintIDs* entry = Entry(f.extra, f.number * 256u + 1, kOverrides);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(Values(entry->GetIDs()), (std::vector<std::uint32_t>{7, 3}));
}

TEST(ExtraData, UpdatesReachEveryIndexOfTheVectorAndDeviceOnly) {
  Fixture f;
  f.AddOverrides({5, 6});
  Bo_ns::IBVBaseVector* first = f.extra->GetObjectsIndex(kOverrides, f.number, 0);
  Bo_ns::IBVBaseVector* second = f.extra->GetObjectsIndex(kOverrides, f.number, 9);
  Bo_ns::IBVBaseVector* units = f.extra->GetObjectsIndex(kUnits, f.number, 0);
  SetValues(second, {6, 5, 6});
  f.extra->UpdateObjectsIndex(kOverrides, f.number, 1, 8);
  EXPECT_EQ(Values(first), (std::vector<std::uint32_t>{5, 6, 8}));
  EXPECT_EQ(Values(second), (std::vector<std::uint32_t>{6, 5, 6, 8}));
  // Removal takes the first occurrence only; an unknown kind and another device change nothing.
  f.extra->UpdateObjectsIndex(kOverrides, f.number, 2, 6);
  f.extra->UpdateObjectsIndex(kOverrides, f.number, 3, 5);
  f.extra->UpdateObjectsIndex(kOverrides, static_cast<std::uint8_t>(f.number + 1), 2, 5);
  EXPECT_EQ(Values(first), (std::vector<std::uint32_t>{5, 8}));
  EXPECT_EQ(Values(second), (std::vector<std::uint32_t>{5, 6, 8}));
  EXPECT_EQ(Values(units), UnitIDs(f.device));
}

TEST(ExtraData, ACopyGoesToTheOtherDeviceAndReplacesAnEntryOfTheSameKey) {
  Fixture f;
  const std::uint8_t other = static_cast<std::uint8_t>(f.number + 1);
  f.AddOverrides({4});
  SetValues(f.extra->GetObjectsIndex(kOverrides, f.number, 2), {4, 1});
  SetValues(f.extra->GetObjectsIndex(kUnits, f.number, 2), {10, 1});
  // The other device's own entry of the same key, made by an earlier copy.
  f.extra->CopyObjectsIndex(f.number, other);
  const std::uint32_t entries = f.extra->ObjectsIndex().Size();
  SetValues(f.extra->GetObjectsIndex(kOverrides, other, 2), {99});
  f.extra->CopyObjectsIndex(f.number, other);
  EXPECT_EQ(f.extra->ObjectsIndex().Size(), entries);
  EXPECT_EQ(Values(f.extra->GetObjectsIndex(kOverrides, other, 2)),
            (std::vector<std::uint32_t>{4, 1}));
  EXPECT_EQ(Values(f.extra->GetObjectsIndex(kUnits, other, 2)),
            (std::vector<std::uint32_t>{10, 1}));
}

TEST(Clipboard, RemoveUnassignedKeepsTheOrderOfWhatNamesASignal) {
  Fixture f;
  TClipboard& clipboard = f.extra->Clipboard();
  for (std::uint32_t value : {0x01000005u, 0u, 0x01000003u, 0x02000000u}) {
    const TLogicID logic(value, 0);
    clipboard.LogicIDs().Insert(static_cast<std::uint32_t>(-1), &logic);
    const TPotID pot(value);
    clipboard.PotIDs().Insert(static_cast<std::uint32_t>(-1), &pot);
  }
  for (std::uint32_t value : {0u, 0u}) {
    const TAudioID audio(value, 1);
    clipboard.AudioIDs().Insert(static_cast<std::uint32_t>(-1), &audio);
  }
  EXPECT_TRUE(clipboard.HasLogicID(0x01000003));
  EXPECT_FALSE(clipboard.HasLogicID(0x01000004));
  EXPECT_TRUE(clipboard.HasPotID(0x02000000));
  EXPECT_TRUE(clipboard.HasAudioID(0));
  clipboard.RemoveUnassigned();
  EXPECT_EQ(Values(clipboard.GetLogicIDs()), (std::vector<std::uint32_t>{0x01000005, 0x01000003}));
  EXPECT_EQ(Values(clipboard.GetPotIDs()), (std::vector<std::uint32_t>{0x01000005, 0x01000003}));
  EXPECT_EQ(clipboard.GetAudioIDs()->Size(), 0u);
  // What is left is all assigned: a second pass changes nothing.
  clipboard.RemoveUnassigned();
  EXPECT_EQ(clipboard.GetLogicIDs()->Size(), 2u);
  // Each list is entered in the project's register of its kind.
  EXPECT_EQ(clipboard.LogicIDs().GetRegister(), f.s.Project()->GetValueRegistry(1));
  EXPECT_EQ(clipboard.AudioIDs().GetRegister(), f.s.Project()->GetValueRegistry(2));
  EXPECT_EQ(clipboard.PotIDs().GetRegister(), f.s.Project()->GetValueRegistry(3));
}

// The side data written under the mode and the names of its child blocks found in the XML text.
std::string WrittenXML(TExtraData* extra, std::uint32_t mode) {
  Platform::MemoryStream stream;
  QrbTest::MakeBlockFilter(BlockFormat::XML, &stream, mode)->Write(L"ExtraData", extra);
  const std::vector<std::uint8_t>& bytes = stream.Bytes();
  // UTF-16LE after the byte-order mark.
  return bytes.size() < 2 ? std::string()
                          : Platform::Utf16LEToUtf8(bytes.data() + 2, bytes.size() - 2);
}

TEST(ExtraData, TheValuesModeLeavesOutTheChildrenAndTheAnalysisTheResultInfos) {
  Fixture f;
  f.extra->AddResultInfo(1, 4, L"Repaired");
  f.extra->GetObjectsIndex(kUnits, f.number, 0);
  struct Case {
    std::uint32_t mode;
    bool children;
    bool infos;
  };
  for (const Case c : {Case{0, true, true}, Case{0x800, false, false}, Case{0x400, true, false},
                       Case{0x1000, true, false}}) {
    const std::string text = WrittenXML(f.extra, c.mode);
    EXPECT_EQ(text.find("Clipboard") != std::string::npos, c.children) << c.mode;
    EXPECT_EQ(text.find("ObjectsIndices") != std::string::npos, c.children) << c.mode;
    EXPECT_EQ(text.find("FileManager") != std::string::npos, c.children) << c.mode;
    EXPECT_EQ(text.find("FResultInfos") != std::string::npos, c.infos) << c.mode;
  }
}

TEST(ExtraData, ClipboardIndexAndInfosSurviveEveryFormat) {
  for (BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    Fixture f;
    const TLogicID logic(0x01000007, 0);
    f.extra->Clipboard().LogicIDs().Insert(0, &logic);
    const TPotID pot(0x01000009);
    f.extra->Clipboard().PotIDs().Insert(0, &pot);
    f.extra->AddResultInfo(1, 4, L"Repaired");
    SetValues(f.extra->GetObjectsIndex(kUnits, f.number, 3), {23, 1});
    const std::uint32_t infos = f.extra->GetResultInfoCount();
    const std::uint32_t entries = f.extra->ObjectsIndex().Size();
    Platform::MemoryStream stream;
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Write(L"ExtraData", f.extra), 999);
    TExtraData read(f.s.Project()->AsMPO()->AsBO(), 7);
    stream.SetPosition(0);
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Read(L"ExtraData", &read), 999);
    EXPECT_EQ(Values(read.Clipboard().GetLogicIDs()), (std::vector<std::uint32_t>{0x01000007}));
    EXPECT_EQ(Values(read.Clipboard().GetPotIDs()), (std::vector<std::uint32_t>{0x01000009}));
    EXPECT_EQ(read.GetResultInfoCount(), infos);
    ASSERT_EQ(read.ObjectsIndex().Size(), entries);
    // Entries keep their place, tag and list; their keys as far as the format stores IDs.
    for (std::uint32_t i = 0; i < entries; ++i) {
      auto* mine = dynamic_cast<Bo_ns::THexUintIDs*>(f.extra->ObjectsIndex().GetByIndex(i));
      auto* theirs = dynamic_cast<Bo_ns::THexUintIDs*>(read.ObjectsIndex().GetByIndex(i));
      ASSERT_TRUE(mine && theirs);
      EXPECT_EQ(theirs->GetTag(), mine->GetTag());
      EXPECT_EQ(theirs->GetID(), QrbTest::StoredElementID(format, mine->GetID(), i));
      EXPECT_EQ(Values(theirs->GetIDs()), Values(mine->GetIDs()));
    }
    EXPECT_EQ(Values(Entry(f.extra, f.number * 256u + 3, kUnits)->GetIDs()),
              (std::vector<std::uint32_t>{23, 1}));
  }
}

}  // namespace ExtraDataCase
