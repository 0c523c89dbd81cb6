// The logic ID: its bits and flank rule, flags and equality, its provider lookup and validity,
// the repairs of the validation pass; and the logic providers: free ranges, allocation,
// registration, clearing, relocation and moves between allocation providers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/ResultInfo.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "support/DeviceFakes.h"
#include "support/ProjectFakes.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;

namespace {

// The members are built before the constructor body runs and destroyed after the destructor body.
// The types are therefore registered and withdrawn while the framework and the fake classes exist.
struct LogicScope {
  LogicScope() {
    RegisterMPTypes();
    QrbTest::LeaveOutLogicContainer();
    // The constants are a shared instance, so each scope loads the built-in text instead of
    // relying on what an earlier test left there.
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  }
  ~LogicScope() { UnregisterMPTypes(); }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

// A project of plain devices whose model objects own logic blocks and hold logic IDs.
struct LogicProject {
  LogicProject() {
    // Three devices of one kind with IDs 64, 65 and 66, found as devices[0] to devices[2]. The
    // placeholder gets ID 67.
    for (std::uint32_t id : {64u, 65u, 66u}) devices.push_back(sample.AddDevice(13, id));
    placeholder = sample.AddDevice(6, 67);
  }
  // A model object under the device, owner of blocks and IDs.
  TMPObject* Owner(TBaseDevice* device) {
    // Numbers owners from 100 upwards, so each has an ID of its own. The objects sit behind
    // unique_ptr, so pointers handed out stay good when the vector grows.
    owners.push_back(std::make_unique<TMPObject>(device, 100 + owners.size(), 0, 0));
    return owners.back().get();
  }
  // A block looks for its place while it is constructed: the tests read its base directly after
  // this call. The project keeps ownership.
  TLogicProviderID* Block(TBaseDevice* device, std::uint16_t length, std::uint8_t flag = 0,
                          std::uint8_t type = 6) {
    providers.push_back(
        std::make_unique<TLogicProviderID>(Owner(device), type, length, flag, nullptr));
    return providers.back().get();
  }
  // Writes the value through its reference instead of SetValue, so the flank rule plays no part
  // and the ID holds exactly the given number.
  TLogicID* ID(TBaseDevice* device, std::uint32_t value) {
    ids.push_back(std::make_unique<TLogicID>(Owner(device), sample.Registry(1), L"Source", 0));
    *ids.back()->GetValueRef() = value;
    return ids.back().get();
  }
  // The device goes into the top byte and the address into the low 16 bits, with the flank bits
  // left 0: device 64 and address 5 give 0x40000005.
  static std::uint32_t Value(std::uint8_t device, std::uint16_t address) {
    return (static_cast<std::uint32_t>(device) << 24) | address;
  }

  QrbTest::TestDeviceProject sample;
  std::vector<TBaseDevice*> devices;
  TBaseDevice* placeholder = nullptr;
  // Declared after the project: IDs and providers end first.
  std::vector<std::unique_ptr<TMPObject>> owners;
  std::vector<std::unique_ptr<TLogicProviderID>> providers;
  // Members end in reverse order, so the IDs go first, then the providers, and the owners both
  // were built with go after them.
  std::vector<std::unique_ptr<TLogicID>> ids;
};

// Notes only the kind of each message. In the tests below 2 arrives when a signal is registered
// and 3 when it is withdrawn.
struct TRecordingObserver : IIDChangeObserver {
  void IDChanged(std::uint32_t kind, ILogicID*, ILogicProviderID*) override { kinds.push_back(kind); }
  std::vector<std::uint32_t> kinds;
};

}  // namespace

// A value has the device in bits 24 to 31, the flank in bits 22 and 23, six unused bits, and the
// address in the low 16. SetValue looks at the ID part, everything but the flank, to decide whose
// flank survives.
TEST(LogicID, SettingAValueKeepsTheFlankOfAnEarlierReferenceAndAnEmptyIDPartClearsAll) {
  struct Case {
    const char* name;
    std::uint32_t stored;
    std::uint32_t set;
    std::uint32_t expected;
    bool changed;
  };
  // In the first row 0x05800011 has flank 2 and the new value names address 0x12 with flank 1. The
  // ID part differs, so address 0x12 is taken but flank 2 stays: 0x05800012. In the second row the
  // ID part is equal, so only the flank changes.
  const Case cases[] = {
      {"a new reference keeps the stored flank", 0x05800011, 0x05400012, 0x05800012, true},
      {"the same ID part takes the given flank", 0x05800011, 0x05400011, 0x05400011, true},
      {"flank bits alone clear everything", 0x05800011, 0x00C00000, 0, true},
      {"the first reference brings its own flank", 0, 0x05400012, 0x05400012, true},
      {"the stored value again changes nothing", 0x05800011, 0x05800011, 0x05800011, false},
      {"the unused bits travel with the ID part", 0x01000001, 0x013F0002, 0x013F0002, true},
  };
  for (const Case& c : cases) {
    TLogicID id(c.stored, 0);
    EXPECT_EQ(id.SetValue(c.set), c.changed) << c.name;
    EXPECT_EQ(id.GetValue(), c.expected) << c.name;
  }
  // Taken apart, this is device 5, flank 3 and address 0xABCD. Flank 1 then turns the C of the
  // third digit into a 4 and leaves the rest alone.
  TLogicID id(0x05C0ABCD, 0);
  EXPECT_EQ(id.GetDeviceID(), 5);
  EXPECT_EQ(id.GetFlankType(), 3);
  EXPECT_EQ(id.GetAddress(), 0xABCD);
  EXPECT_EQ(id.AsBlockValue()->GetAsText(false), L"0x05C0ABCD");
  EXPECT_TRUE(id.SetFlankType(1));
  EXPECT_FALSE(id.SetFlankType(1));
  EXPECT_EQ(id.GetValue(), 0x0540ABCDu);
}

// The own-signal flag and the flank count in the comparison, the stored flag does not.
// IsSameIDPart and IsSameDeviceAndAddress are the ones to use where the flank must not matter.
TEST(LogicID, EqualityTakesTheOwnSignalFlagAndHasFlagAnswersByItsRules) {
  TLogicID plain(0x01000005, 0), own(0x01000005, LOGICID_OWN_SIGNAL),
      stored(0x01000005, LOGICID_STORED), flank(0x01C00005, 0);
  EXPECT_TRUE(plain == stored);
  EXPECT_FALSE(plain == own);
  EXPECT_TRUE(plain != own);
  EXPECT_FALSE(plain == flank);
  EXPECT_TRUE(plain.IsSameIDPart(flank));
  EXPECT_TRUE(plain.IsSameDeviceAndAddress(flank));

  struct Case {
    std::uint32_t flags;
    std::uint32_t asked;
    bool expected;
  };
  // One matching bit is enough: 0x10 answers a question for 0x11. A set bit does not always give a
  // yes, though, as 0x40 asked of an ID holding 0x40 is denied.
  const Case cases[] = {
      {0x01, 0x01, true},  {0x00, 0x01, false}, {0x10, 0x11, true},  {0x20, 0x20, true},
      {0x00, 0x20, false},
      // A stored 0x02 is not asked: without an owner device no logic of other devices.
      {0x02, 0x02, false}, {0x04, 0x04, true},  {0x00, 0x04, false}, {0x08, 0x08, true},
      {0x00, 0x08, false}, {0x40, 0x40, false},
  };
  for (const Case& c : cases) {
    TLogicID id(0u, c.flags);
    EXPECT_EQ(id.HasFlag(c.asked), c.expected) << std::hex << c.flags << " asked " << c.asked;
  }
  TLogicID grows(0u, 0x01u);
  EXPECT_TRUE(grows.AddFlags(0x04));
  // Answers whether a bit was added. 0x01 and 0x04 already make 0x05, so asking for 0x05 again
  // changes nothing.
  EXPECT_FALSE(grows.AddFlags(0x05));
  EXPECT_EQ(grows.GetFlags(), 0x05u);

  EXPECT_EQ(TLogicID(0u, 0u).GetProviderType(), 0);
  // Without a project there is nowhere to look for a provider, so a filled ID answers
  // LOGIC_PROVIDER_NONE, while an empty one answers 0.
  EXPECT_EQ(TLogicID(0x01000005u, 0u).GetProviderType(), LOGIC_PROVIDER_NONE);
  EXPECT_EQ(TLogicID(0u, 0u).GetDisplayName(true, false), L"(not assigned)");
}

TEST(LogicID, TheClassBrokerFormReadsRegistryLabelAndFlagsAndRegistersTheValue) {
  LogicScope scope;
  LogicProject p;
  ASSERT_NE(EmptyLogicIDs[0], nullptr);
  EXPECT_EQ(EmptyLogicIDs[0]->GetFlags(), 1u);
  EXPECT_EQ(EmptyLogicIDs[1]->GetFlags(), 7u);
  EXPECT_EQ(EmptyLogicIDs[2]->GetFlags(), 3u);
  EXPECT_EQ(EmptyLogicIDs[3]->GetFlags(), 9u);
  TMPObject* owner = p.Owner(p.devices[0]);
  // The parameters are read by position: registry, label, flags. The checks on name, flags and
  // registry count below each cover one of them.
  Bo_ns::TQRBClassInfo* info = new Bo_ns::TQRBClassInfo(
      &CLSID_TLogicID,
      Bo_ns::TQRBVarParam(Bo_ns::TQRBPropertyData(static_cast<void*>(p.sample.Registry(1))),
                          Bo_ns::TQRBPropertyData(std::wstring(L"Source")),
                          Bo_ns::TQRBPropertyData(std::int32_t{4})));
  std::unique_ptr<Bo_ns::IQRBClass> made(
      Bo_ns::GetQRBClassBroker()->Create(&CLSID_TLogicID, owner, info, false));
  auto* id = dynamic_cast<TLogicID*>(made.get());
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->GetName(), L"Source");
  EXPECT_EQ(id->GetFlags(), 4u);
  EXPECT_EQ(id->GetProject(), &p.sample.project);
  EXPECT_EQ(p.sample.Registry(1)->count(id->AsRegisteredValue()), 1u);
  // A copy outside the registry for a property's old value stays silent when it goes.
  std::unique_ptr<Bo_ns::IQRBClass> old(id->Clone(4));
  EXPECT_TRUE(dynamic_cast<TLogicID*>(old.get())->HasFlag(LOGICID_DETACHED));
  EXPECT_EQ(p.sample.Registry(1)->count(dynamic_cast<TLogicID*>(old.get())->AsRegisteredValue()),
            0u);
}

// The table asks CheckValid for its code alone, which leaves the value be. The second part runs
// Validate, which also clears a bad ID: it answers 0 for a good ID, 1 when it cleared one and
// filled the record, and 2 when it cleared one without touching the record.
TEST(LogicID, ValidityByDeviceKindProviderAcceptanceAndDeviceNumber) {
  LogicScope scope;
  LogicProject p;
  TLogicProviderID* signal = p.Block(p.devices[0], 1, 1);
  const std::uint16_t address = signal->GetFirstAddress();
  // Address 0 means that the block found no place, and then the rows built on this address would
  // test nothing.
  ASSERT_NE(address, 0);
  struct Case {
    const char* name;
    TBaseDevice* owner;
    std::uint32_t value;
    int expected;
  };
  const Case cases[] = {
      {"an empty ID", p.devices[0], 0, LOGICID_VALID},
      {"a signal of the own device", p.devices[0], LogicProject::Value(64, address), LOGICID_VALID},
      {"a placeholder device provides no more", p.devices[0], LogicProject::Value(67, 5),
       LOGICID_PROVIDER_DEVICE_GONE},
      {"an address without provider", p.devices[0], LogicProject::Value(64, 77),
       LOGICID_NO_PROVIDER},
      {"a device without logic exchange", p.devices[2], LogicProject::Value(64, address),
       LOGICID_NOT_ACCEPTED},
      {"an unknown device", p.devices[0], LogicProject::Value(9, 5), LOGICID_UNKNOWN_DEVICE},
      {"a project-wide ID without provider", p.devices[0], LogicProject::Value(0, 5),
       LOGICID_VALID},
  };
  for (const Case& c : cases) {
    // A new ID for each row, held by an object of the row's owner device. The same value can be
    // valid on one device and refused on another, as the signal of device 64 shows for devices[2].
    TLogicID* id = p.ID(c.owner, c.value);
    EXPECT_EQ(id->CheckValid(), c.expected) << c.name;
  }

  // The record is filled for the codes it can repair; a placeholder's ID is only logged.
  TLogicID* unknown = p.ID(p.devices[0], LogicProject::Value(9, 5));
  Bo_ns::TQRBResultInfo record(nullptr);
  EXPECT_EQ(unknown->Validate(&record, 0), 1);
  EXPECT_EQ(unknown->GetValue(), 0u);
  EXPECT_EQ(record.GetSeverity(), 3);
  // The number in brackets is the value before clearing, in hex: device 9 in the top byte and
  // address 5.
  EXPECT_EQ(record.GetMessage(nullptr),
            L"LogicID  (unknown) (09000005) refers to an unknown device with ID 9 (Cleared)");
  TLogicID* gone = p.ID(p.devices[0], LogicProject::Value(67, 5));
  Bo_ns::TQRBResultInfo untouched(nullptr);
  EXPECT_EQ(gone->Validate(&untouched, 0), 2);
  EXPECT_EQ(gone->GetValue(), 0u);
  // Compared with a fresh record, which shows that nothing was written to this one.
  EXPECT_EQ(untouched.GetMessage(nullptr), Bo_ns::TQRBResultInfo(nullptr).GetMessage(nullptr));
  TLogicID* missing = p.ID(p.devices[0], LogicProject::Value(64, 77));
  Bo_ns::TQRBResultInfo missingRecord(nullptr);
  EXPECT_EQ(missing->Validate(&missingRecord, 0), 1);
  // 4000004d is device 64 (0x40) and address 77 (0x4d).
  EXPECT_EQ(missingRecord.GetMessage(nullptr),
            L"LogicID  (unknown) (4000004d) does not exist (Cleared)");
  EXPECT_EQ(p.ID(p.devices[0], 0)->Validate(&record, 0), 0);
}

// Shows two ways of moving an ID to its owner's device. LocalizeID does it here because the
// provider found is a block of type 9, a system function. LocalizeDeviceID goes by the address: 30
// still moves to device 65, while 31 and 200 stay on 64.
TEST(LogicID, SystemFunctionsFollowTheOwnersDeviceAndLowAddressesTooWhenLocalised) {
  LogicScope scope;
  LogicProject p;
  TLogicProviderID* system = p.Block(p.devices[0], 1, 1, 9);
  TLogicID* copied = p.ID(p.devices[1], LogicProject::Value(64, system->GetFirstAddress()));
  EXPECT_TRUE(copied->LocalizeID());
  EXPECT_EQ(copied->GetDeviceID(), 65);
  struct Case {
    std::uint16_t address;
    std::uint8_t expected;
  };
  for (const Case& c : {Case{30, 65}, Case{31, 64}, Case{200, 64}}) {
    TLogicID* id = p.ID(p.devices[1], LogicProject::Value(64, c.address));
    id->LocalizeDeviceID();
    EXPECT_EQ(id->GetDeviceID(), c.expected) << c.address;
  }
}

// A range fits when start plus length stays below the limit: 4 + 3995 is 3999 and fits, 4 + 3996
// is 4000 and does not. In the gap rows the blocks cover 1 to 3 and 6 to 9, which leaves the two
// addresses 4 and 5: enough for length 2, while length 3 goes on to 10.
TEST(LogicProviderID, FreeRangesStartAtOneSkipTheUpperRangeAndStayBelowTheLimit) {
  LogicScope scope;
  std::vector<std::unique_ptr<TLogicProviderID>> blocks;
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> blocks;
    std::uint16_t length;
    bool found;
    std::uint16_t start;
  };
  const Case cases[] = {
      {"an empty device starts at 1", {}, 3, true, 1},
      {"a gap too short is passed", {{1, 3}, {6, 4}}, 3, true, 10},
      {"a gap that fits is taken", {{1, 3}, {6, 4}}, 2, true, 4},
      {"a range ending at the limit is refused", {{1, 3}}, 3996, false, 4},
      {"one address below the limit fits", {{1, 3}}, 3995, true, 4},
      {"a block at 8200 is ignored", {{8200, 10}}, 5, true, 1},
  };
  for (const Case& c : cases) {
    TLogicProviderIDs l;
    blocks.clear();
    for (auto [base, length] : c.blocks) {
      // Made without an owner and with length 0, then given length and base by hand, so the layout
      // is that of the row and not one the allocation chose.
      blocks.push_back(std::make_unique<TLogicProviderID>(nullptr, 6, 0, 0, nullptr));
      blocks.back()->SetLength(length, false, false);
      blocks.back()->SetBase(base, false, false);
      l.push_back(blocks.back().get());
    }
    TLogicProviderID::Sort(l);
    // Goes in as the first address to try and comes back as the place found. It moves on a refusal
    // too: the refused row ends at 4, so callers must look at the result first.
    std::uint16_t start = 1;
    EXPECT_EQ(TLogicProviderID::FindFreeRange(start, c.length, 4000, l, nullptr), c.found)
        << c.name;
    EXPECT_EQ(start, c.start) << c.name;
  }
}

TEST(LogicProviderID, ADevicesBlocksArePlacedFirstFitAndSortedByBaseWithBlocksFirst) {
  LogicScope scope;
  LogicProject p;
  TBaseDevice* device = p.devices[0];
  TLogicProviderID* first = p.Block(device, 3);
  EXPECT_EQ(first->GetBase(), 1);
  TLogicProviderID* second = p.Block(device, 4);
  EXPECT_EQ(second->GetBase(), 4);
  // Moves the second block from 4 to 6, which opens a gap at 4 and 5. The next block of length 3
  // does not fit there and goes behind address 9, to 10; the one of length 2 then fills the gap.
  second->SetBase(6, false, false);
  EXPECT_EQ(p.Block(device, 3)->GetBase(), 10);
  EXPECT_EQ(p.Block(device, 2)->GetBase(), 4);
  // No room up to the limit: the block stays unplaced.
  TLogicProviderID* tooLong = p.Block(device, 3990);
  // The first address behind the placed blocks is 13, and 13 + 3990 passes the limit of 4000. Base
  // 0 marks the block as unplaced, and the allocation list counts only the other four.
  EXPECT_EQ(tooLong->GetBase(), 0);
  EXPECT_EQ(device->GetLogicAllocList().size(), 4u);

  TLogicProviderIDs list = device->GetLogicAllocList();
  TLogicProviderID signal(p.Owner(device), 6, first->GetBaseRef(), 0);
  // The signal has offset 0 and so shares its address with the first block. Pushed to the front of
  // this local copy, it forces the sort to put the block before it.
  list.push_front(&signal);
  TLogicProviderID::Sort(list);
  EXPECT_EQ(list[0], first);
  EXPECT_EQ(list[1], &signal);
}

TEST(LogicProviderID, OnlyPlacedSignalsInsideABlockAreRegisteredAndFoundByTheirIDs) {
  LogicScope scope;
  LogicProject p;
  TBaseDevice* device = p.devices[0];
  TRecordingObserver observer;
  // Added before the block and signals exist, so that their registration is seen.
  p.sample.project.AddIDChangeObserver(&observer);
  TLogicProviderID* block = p.Block(device, 4);
  // The first block of an empty device starts at 1, so offset 2 gives address 3, within the four
  // addresses of the block. Offset 9 lies beyond them, and that signal is not registered.
  TLogicProviderID inside(p.Owner(device), 12, block->GetBaseRef(), 2);
  TLogicProviderID notPlaced(p.Owner(device), 12, block->GetBaseRef(), LOGIC_OFFSET_NOT_PLACED);
  TLogicProviderID outside(p.Owner(device), 12, block->GetBaseRef(), 9);
  ASSERT_EQ(device->GetLogicProviderIDs().size(), 1u);
  EXPECT_EQ(device->GetLogicProviderIDs()[0], &inside);
  // A single message for the block and three signals: only the placed signal inside the block was
  // registered.
  EXPECT_EQ(observer.kinds, std::vector<std::uint32_t>{2});

  TLogicID* id = p.ID(device, LogicProject::Value(64, inside.GetFirstAddress()));
  EXPECT_EQ(id->GetProvider(), &inside);
  EXPECT_EQ(id->GetProviderType(), 12);
  EXPECT_EQ(id->GetProviderObject(), inside.GetOwner());
  EXPECT_EQ(inside.GetFirstLogicID()->GetValue(), id->GetValue());
  EXPECT_EQ(inside.GetTypeName(), L"LogicDelay");
  EXPECT_TRUE(inside.IsUsed());
  EXPECT_FALSE(outside.IsUsed());
  // The block moves: its signal moves with it and the lookup follows.
  block->SetBase(20, false, false);
  EXPECT_EQ(inside.GetFirstAddress(), 22);
  EXPECT_EQ(p.ID(device, LogicProject::Value(64, 22))->GetProvider(), &inside);
  // Address 22 exists on device 64 only; the lookup needs the device to match as well.
  EXPECT_EQ(p.ID(device, LogicProject::Value(65, 22))->GetProvider(), nullptr);

  // Registering and unregistering tell the project; an ending ID tells it only while the
  // application object exists, which this program has not.
  observer.kinds.clear();
  { TLogicID gone(p.Owner(device), p.sample.Registry(1), L"Gone", 0); }
  { TLogicID detached(p.Owner(device), p.sample.Registry(1), L"Gone", LOGICID_DETACHED); }
  // Offset 3 is still inside the block. A move within it withdraws the signal and registers it
  // again, hence 3 and then 2. The two IDs that ended just above left no message.
  EXPECT_EQ(inside.SetOffset(3, false), true);
  EXPECT_EQ(observer.kinds, (std::vector<std::uint32_t>{3, 2}));
  // The observer was declared after the project and ends before it. It must be removed, or the
  // project would keep a pointer to a dead object while the rest is torn down.
  p.sample.project.RemoveIDChangeObserver(&observer);
}

TEST(LogicProviderID, RemovingASignalClearsOnlyTheIDsOfItsFirstAddressWithAnUndoStep) {
  LogicScope scope;
  LogicProject p;
  TBaseDevice* device = p.devices[0];
  TLogicProviderID* block = p.Block(device, 4);
  TLogicProviderID signal(p.Owner(device), 6, block->GetBaseRef(), 1);
  const std::uint16_t address = signal.GetFirstAddress();
  // Carries flank bits besides the signal's device and address; it still counts as a user, so the
  // flank plays no part in the match.
  TLogicID* named = p.ID(device, LogicProject::Value(64, address) | 0x00400000);
  TLogicID* other = p.ID(device, LogicProject::Value(64, address + 1));
  TLogicID* otherDevice = p.ID(device, LogicProject::Value(65, address));
  std::vector<ILogicID*> users;
  signal.CollectLogicIDs(users);
  // CollectLogicIDs shows beforehand which IDs RemoveLogicIDs is about to clear: not the
  // neighbouring address and not the same address on device 65.
  EXPECT_EQ(users, std::vector<ILogicID*>{named});
  signal.RemoveLogicIDs();
  EXPECT_EQ(named->GetValue(), 0u);
  EXPECT_EQ(other->GetValue(), LogicProject::Value(64, address + 1));
  EXPECT_EQ(otherDevice->GetValue(), LogicProject::Value(65, address));
}

// The block holds three addresses, 1 to 3, and moves up by one, so its old and new ranges overlap.
// An ID moved from 1 to 2 must not be taken for one still waiting at 2, or it would move again.
// The fourth ID, at 4, lies behind the block and stays, although the block now covers that
// address.
TEST(LogicProviderID, AMovedBlockRelocatesTheIDsOfItsOwnDeviceOnlyAndEachOnce) {
  LogicScope scope;
  LogicProject p;
  TLogicProviderID* block = p.Block(p.devices[0], 3);
  const std::uint16_t base = block->GetBase();
  std::vector<TLogicID*> own, foreign;
  for (std::uint16_t i = 0; i < 4; ++i) {
    own.push_back(p.ID(p.devices[0], LogicProject::Value(64, base + i)));
    foreign.push_back(p.ID(p.devices[1], LogicProject::Value(65, base + i)));
  }
  block->SetBase(static_cast<std::uint16_t>(base + 1), false, true);
  for (std::uint16_t i = 0; i < 3; ++i)
    EXPECT_EQ(own[i]->GetAddress(), base + i + 1) << "moved once: " << i;
  EXPECT_EQ(own[3]->GetAddress(), base + 3) << "behind the block";
  for (std::uint16_t i = 0; i < 4; ++i) EXPECT_EQ(foreign[i]->GetAddress(), base + i);
}

TEST(LogicProviderID, ABlockWithoutRoomKeepsItsPlaceAndItsReferences) {
  LogicScope scope;
  LogicProject p;
  TBaseDevice* full = p.devices[1];
  // Takes addresses 1 to 3997. Only 3998 is left that keeps a range below 4000, and only for a
  // length of 1, so a block of length 2 cannot get in.
  TLogicProviderID* filler = p.Block(full, 3997);
  ASSERT_EQ(filler->GetBase(), 1);
  TLogicProviderID* block = p.Block(p.devices[0], 2, 1);
  const std::uint16_t base = block->GetBase();
  TLogicID* user = p.ID(p.devices[0], LogicProject::Value(64, base));
  // A refused move must change nothing: base, device and the reference of the user are checked to
  // be as before.
  EXPECT_FALSE(block->SetAllocProvider(full->GetAllocProvider()));
  EXPECT_EQ(block->GetBase(), base);
  EXPECT_EQ(block->GetDevice(), p.devices[0]);
  EXPECT_EQ(user->GetProvider(), block);
  // Into a device with room the references follow the block.
  EXPECT_TRUE(block->SetAllocProvider(p.devices[2]->GetAllocProvider()));
  EXPECT_EQ(block->GetDevice(), p.devices[2]);
  EXPECT_EQ(user->GetDeviceID(), 66);
  EXPECT_EQ(user->GetProvider(), block);
  // A new length without room keeps the base rather than lose the block.
  TLogicProviderID* grows = p.Block(full, 1);
  EXPECT_EQ(grows->GetBase(), 3998);
  // The answer tells that the length changed, not that the block fits: 3998 + 4 passes the limit,
  // yet the base is kept. Deduplicate finds no better place either and answers false.
  EXPECT_TRUE(grows->SetLength(4, true, true));
  EXPECT_EQ(grows->GetBase(), 3998);
  EXPECT_FALSE(grows->Deduplicate());
  EXPECT_EQ(grows->GetBase(), 3998);
}

// Covers gaps at the upper end: type 30 has a long name but "(unknown)" as its short one, while
// for 31 and 40 the long name is "(unknown)" and the short one empty. The blank at the end of "SL
// " belongs to the name.
TEST(LogicProviderID, TypeNamesLongAndShort) {
  struct Case {
    std::uint32_t type;
    const wchar_t* longName;
    const wchar_t* shortName;
  };
  const Case cases[] = {
      {0, L"Unassigned", L"Unassigned"}, {2, L"Card GPI", L"GPI"},  {9, L"SystemFct", L"Sys Fct"},
      {26, L"Selector", L"SL "},         {27, L"Module GPI", L"GPI"}, {30, L"Logic Port", L"(unknown)"},
      {31, L"(unknown)", L""},           {40, L"(unknown)", L""},
  };
  for (const Case& c : cases) {
    // Wrapped in std::wstring so that the characters are compared and not the pointers.
    EXPECT_EQ(std::wstring(GetLogicProviderTypeName(c.type)), c.longName) << c.type;
    EXPECT_EQ(std::wstring(GetLogicProviderShortName(c.type)), c.shortName) << c.type;
  }
}
