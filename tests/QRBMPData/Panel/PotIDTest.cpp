// The pot ID: its parts, provider lookup, texts, acceptance, validity, localising and stored
// form; and the pot providers: free ranges, allocation below the bound, the read shift,
// registration and the clearing of the pot IDs that name them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QRBData/BlockFilter.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "support/DeviceFakes.h"
#include "support/FilterFakes.h"
#include "support/ProjectFakes.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;

namespace {

// The members are constructed before the constructor body runs, so the framework and the fake
// classes are in place when the types are registered, and the destructor body unregisters the
// types before those members go. In a test this scope has to stand above PotProject: locals end in
// reverse order, so the project's objects are gone by the time the types are unregistered.
struct PotScope {
  PotScope() {
    RegisterMPTypes();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
    // The devices' address ranges hold only the blocks the tests make.
    QrbTest::LeaveOutAudioSystem();
  }
  ~PotScope() { UnregisterMPTypes(); }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

// A project of plain devices whose model objects own pot blocks and hold pot IDs.
struct PotProject {
  PotProject() {
    // The order fixes the pairing the tests rely on: devices[0] has ID 64 and devices[1] has ID
    // 65, so PotProject::Value(64, ...) names a pot of devices[0].
    for (std::uint32_t id : {64u, 65u}) devices.push_back(sample.AddDevice(13, id));
    // This device is kept out of the devices list. The validity test reaches it by its ID, as
    // Value(67, 5).
    placeholder = sample.AddDevice(6, 67);
  }
  // Every call makes a fresh object, numbered 100, 101 and so on, so each block and each pot ID
  // has a holder of its own and the undo test can count saves holder by holder. The returned
  // pointer stays good when the vector grows, because growth moves the unique_ptrs and not the
  // objects.
  TMPObject* Owner(Bo_ns::IBlockObject* parent) {
    owners.push_back(std::make_unique<TMPObject>(parent, 100 + owners.size(), 0, 0));
    return owners.back().get();
  }
  // The block belongs to a new object below the device, and through that owner it gets its address
  // from this device. With the defaults it is one address long and is registered; flag 0 allocates
  // it without registering it.
  TPotProviderID* Block(TBaseDevice* device, std::uint8_t kind, std::uint16_t length = 1,
                        std::uint8_t flag = 1) {
    providers.push_back(
        std::make_unique<TPotProviderID>(Owner(device), kind, length, flag, nullptr));
    return providers.back().get();
  }
  // The value is stored before the accepted kinds are set, so a test can begin with a value that
  // its holder would refuse. The default mask 0x03FFFFFF has bits 0 to 25 set, one for each kind
  // from 0 to 25.
  TPotID* ID(Bo_ns::IBlockObject* holder, std::uint32_t value, std::uint32_t kinds = 0x03FFFFFF) {
    ids.push_back(std::make_unique<TPotID>(Owner(holder), sample.Registry(3)));
    ids.back()->Store(value);
    ids.back()->SetAcceptedKinds(kinds);
    return ids.back().get();
  }
  // The device number goes into the top byte and the address into the low 16 bits; the byte
  // between them stays zero. Value(64, 77) is 0x4000004D. The cast comes before the shift because
  // a byte would otherwise be promoted to signed int, which 128 << 24 overflows.
  static std::uint32_t Value(std::uint8_t device, std::uint16_t address) {
    return (static_cast<std::uint32_t>(device) << 24) | address;
  }
  QrbTest::TestDeviceProject sample;
  std::vector<TBaseDevice*> devices;
  TBaseDevice* placeholder = nullptr;
  // Declared after the project: IDs and providers end first.
  std::vector<std::unique_ptr<TMPObject>> owners;
  // Members end in reverse order: the IDs first, then the providers, then the owners that both
  // were given as raw pointers, and the project last. Moving one of these vectors up would leave
  // objects pointing at a destroyed owner.
  std::vector<std::unique_ptr<TPotProviderID>> providers;
  std::vector<std::unique_ptr<TPotID>> ids;
};

// Gives the accepted-kinds mask that the broker holds for a property type, or 0 when there is no
// broker, no such type, or a definition of another class. The masks expected in the acceptance
// test are all nonzero, so a failed lookup shows there as a mismatch.
std::uint32_t KindsOf(const wchar_t* type) {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  auto* definition = broker ? dynamic_cast<TQRBPotIDDef*>(broker->FindTypeDef(type)) : nullptr;
  return definition ? definition->GetPotTypes() : 0;
}

}  // namespace

TEST(PotProviderID, FreeRangesStartAtOneSkipTheShiftedRangeAndEndBelowTheBound) {
  // The fakes occupy address 1, addresses 3 and 4, and a block from 8232 on. Below the bound that
  // leaves address 2 and everything from 5 upward, and the high block must not push the search
  // past it.
  QrbTest::TFakePotProvider first(1, 1, 1), second(1, 3, 2), shifted(1, 8232, 40);
  const TPotProviderIDs list = {&first, &second, &shifted};
  struct Case {
    const char* name;
    std::uint16_t length;
    std::int32_t bound;
    bool found;
    std::uint16_t start;
  };
  // The end of a range has to stay strictly below the bound. From start 5, length 507 ends at 5 +
  // 507 = 512 and fails against 512, while length 506 ends at 511 and fits.
  const Case cases[] = {
      {"length 1 takes the gap at 2", 1, 512, true, 2},
      {"length 2 goes behind [3,5)", 2, 512, true, 5},
      {"a range that would end at the bound fails", 507, 512, false, 5},
      {"one address less fits", 506, 512, true, 5},
  };
  for (const Case& c : cases) {
    // The start goes in as the first address to try and comes out as the place found. A failed
    // search changes it as well, to 5 in the third case, so a caller has to go by the return value
    // and not by the start.
    std::uint16_t start = 1;
    EXPECT_EQ(TPotProviderID::FindFreeRange(start, c.length, c.bound, list, nullptr), c.found)
        << c.name;
    EXPECT_EQ(start, c.start) << c.name;
  }
  // The kinds' sort ranks are the editors' order table.
  const std::uint8_t ranks[26] = {0,  10, 11, 12, 13, 14, 45, 0,  0,  0,  0,  0,  0,
                                  0,  0,  0,  1,  2,  3,  4,  16, 17, 18, 19, 20, 21};
  for (std::uint32_t kind = 0; kind < 26; ++kind)
    EXPECT_EQ(TPotProviderID::GetKindSortRank(kind), ranks[kind]) << kind;
  // A kind beyond the 26 entries must not read past the table: the rank falls back to 0, and in
  // the same way the name of kind 26 is "(unknown)".
  EXPECT_EQ(TPotProviderID::GetKindSortRank(30), 0);
  EXPECT_STREQ(GetPotProviderTypeName(17), L"Balance 2");
  EXPECT_STREQ(GetPotProviderTypeName(26), L"(unknown)");
}

TEST(PotProviderID, ADeviceHandsOutAddressesUpTo510AndABlockWithoutRoomKeepsBaseZero) {
  PotScope scope;
  PotProject p;
  TBaseDevice* device = p.devices[0];
  std::uint16_t last = 0;
  // Each block takes one address, the lowest free one, so 510 blocks fill 1 to 510. That agrees
  // with a bound of 512 under the rule tested above: a block at 510 ends at 511, but one at 511
  // would end at 512.
  for (int i = 0; i < 510; ++i) last = p.Block(device, 6)->GetFirstAddress();
  EXPECT_EQ(last, 510);
  EXPECT_EQ(device->GetPotAllocList().size(), 510u);
  // Construction does not fail for lack of room. The caller learns of it from the base, which
  // stays 0, and the allocation list does not grow.
  TPotProviderID* full = p.Block(device, 6);
  EXPECT_EQ(*full->GetBasePointer(), 0);
  EXPECT_EQ(device->GetPotAllocList().size(), 510u);
  // It is still registered, under address 0, which no pot ID names.
  EXPECT_EQ(device->GetPotProviderIDs().size(), 511u);
  EXPECT_EQ(p.ID(device, PotProject::Value(64, 0))->GetProvider(), nullptr);
  // A provider of register flag 0 is allocated but not registered.
  TPotProviderID* quiet = p.Block(p.devices[1], 0, 4, 0);
  // Device 65 has an address space of its own, so this block begins at 1 although device 64 is
  // full.
  EXPECT_EQ(*quiet->GetBasePointer(), 1);
  EXPECT_TRUE(p.devices[1]->GetPotProviderIDs().empty());
}

TEST(PotProviderID, ABaseReadWhileTheShiftIsSetLiesAboveTheSearchedRange) {
  PotScope scope;
  PotProject p;
  TBaseDevice* device = p.devices[0];
  TPotProviderID* read = p.Block(device, 6);
  ASSERT_EQ(*read->GetBasePointer(), 1);
  // The shift works at the moment a base is read. The base keeps its shifted value after the
  // switch is turned off again, as the check below shows.
  device->SetShiftPotBases(true);
  // The two bytes are big-endian, so they read as 0x0028 = 40. With the shift of 8192 the base
  // becomes 8192 + 40 = 8232, far above the addresses the search hands out.
  std::uint8_t bytes[2] = {0x00, 40};
  read->SetStreamData(nullptr, false, 0, true, bytes);
  device->SetShiftPotBases(false);
  EXPECT_EQ(*read->GetBasePointer(), 8232);
  // Address 1 is free again for the next block.
  EXPECT_EQ(p.Block(device, 6)->GetFirstAddress(), 1);
  // The text forms read the same way.
  device->SetShiftPotBases(true);
  EXPECT_TRUE(read->SetAsText(L"0x0000"));
  // A base of 0 gets the shift too and becomes 8192; while the switch is on it is not kept as "no
  // base".
  EXPECT_EQ(*read->GetBasePointer(), 8192);
  device->SetShiftPotBases(false);
}

TEST(PotProviderID, APotIDFindsTheProviderOfItsFirstAddressOnly) {
  PotScope scope;
  PotProject p;
  TBaseDevice* device = p.devices[0];
  // The provider is given a pointer to this variable and an offset, and its address is their sum:
  // 10 + 2 = 12. The variable has to outlive the provider, so it is declared first.
  std::uint16_t base = 10;
  TPotProviderID entry(p.Owner(device), 1, &base, 2);
  TPotProviderID block(p.Owner(device), 0, 4, 0, nullptr);
  struct Case {
    const char* name;
    std::uint32_t value;
    bool found;
  };
  const Case cases[] = {
      {"the first address", PotProject::Value(64, 12), true},
      {"inside the range", PotProject::Value(64, 13), false},
      {"another device", PotProject::Value(65, 12), false},
      {"address 0 with a device", PotProject::Value(64, 0), false},
  };
  for (const Case& c : cases) {
    TPotID* id = p.ID(device, c.value);
    // The answer is compared with this one entry, so a false row says that the entry is not
    // returned for that value. Address 13 fails because lookup goes by a provider's first address.
    EXPECT_EQ(id->GetProvider() == &entry, c.found) << c.name;
  }
  TPotID* named = p.ID(device, PotProject::Value(64, 12));
  EXPECT_EQ(named->GetProviderType(), 1);
  EXPECT_EQ(named->GetProviderObject(), entry.GetOwner());
  EXPECT_TRUE(named->IsModuleChannelOrGlobal());
  // The block follows its base.
  base = 20;
  // The base was changed by a plain write through which the device learns nothing, so it has to be
  // told. After the call the entry is found at 20 + 2 = 22.
  device->PotAddressesChanged();
  EXPECT_EQ(p.ID(device, PotProject::Value(64, 22))->GetProvider(), &entry);
  // Offset 0xFFFF unregisters; the pot IDs of the old address are cleared.
  TPotID* user = p.ID(device, PotProject::Value(64, 22));
  // The first call makes a change and returns true. The second finds the same offset already set
  // and returns false.
  EXPECT_TRUE(entry.SetOffset(POT_OFFSET_NOT_REGISTERED));
  EXPECT_FALSE(entry.SetOffset(POT_OFFSET_NOT_REGISTERED));
  EXPECT_EQ(user->GetValue(), 0u);
  EXPECT_EQ(p.ID(device, PotProject::Value(64, 22))->GetProvider(), nullptr);
  // If the offset 0xFFFF were added like any other, 20 + 65535 would wrap in 16 bits to 19. The
  // lookup at 19 makes sure that the mark is not taken for a distance.
  EXPECT_EQ(p.ID(device, PotProject::Value(64, 19))->GetProvider(), nullptr);
}

TEST(PotProviderID, ChangingTheLengthClearsTheIDsOfTheOldAddressOnly) {
  PotScope scope;
  PotProject p;
  TBaseDevice* device = p.devices[0];
  TPotProviderID* block = p.Block(device, 6);
  const std::uint16_t address = block->GetFirstAddress();
  TPotID* named = p.ID(device, PotProject::Value(64, address));
  // Same address, other device: the device byte has to take part in the match, or this ID would be
  // collected and cleared along with the first.
  TPotID* elsewhere = p.ID(device, PotProject::Value(65, address));
  TPotID* empty = p.ID(device, 0);
  std::vector<IPotID*> users;
  block->CollectPotIDs(users);
  EXPECT_EQ(users, std::vector<IPotID*>{named});
  // Setting the length the block already has is no change. It returns false and leaves the IDs
  // that use the block alone.
  EXPECT_FALSE(block->SetAddrRange(1));
  EXPECT_EQ(named->GetValue(), PotProject::Value(64, address));
  Bo_ns::TUndoManager* undo = p.sample.project.GetUndoManager();
  ASSERT_NE(undo, nullptr);
  // The undo step is opened before the length changes, so that the holder's old state can go into
  // it when the ID is cleared. The save counts are read before the step is closed.
  undo->BeginEdit();
  // Length 0 gives up the block: its base returns to 0 and it leaves both the allocation list and
  // the list of registered providers.
  EXPECT_TRUE(block->SetAddrRange(0));
  // The holder of the cleared ID is saved for the undo step; the others are not.
  EXPECT_GT(undo->CountObjectSaved(named->GetOwner()), 0);
  EXPECT_EQ(undo->CountObjectSaved(empty->GetOwner()), 0);
  undo->EndEdit(L"Remove pot");
  EXPECT_EQ(named->GetValue(), 0u);
  EXPECT_EQ(elsewhere->GetValue(), PotProject::Value(65, address));
  EXPECT_EQ(empty->GetValue(), 0u);
  EXPECT_EQ(*block->GetBasePointer(), 0);
  EXPECT_TRUE(device->GetPotAllocList().empty());
  EXPECT_TRUE(device->GetPotProviderIDs().empty());
  // A provider whose block found no base makes no pot, and there is no pot list to hold one.
  EXPECT_EQ(block->CreateEncoder(L"Gain", false), nullptr);
  // A new length allocates afresh. Address 1 was released above, so the search finds it again.
  EXPECT_TRUE(block->SetAddrRange(2));
  EXPECT_EQ(block->GetFirstAddress(), 1);
  EXPECT_EQ(block->CreateEncoder(L"Gain", false), nullptr);
  EXPECT_EQ(block->DeleteEncoder(), 0);
  // An unassigned first ID has no users: the empty IDs are not cleared for it.
  TPotProviderID outside(nullptr, 6, 1, 1, nullptr);
  // The vector still holds the ID from the first collection, so its being empty afterwards also
  // shows that the call clears its output before filling it.
  outside.CollectPotIDs(users);
  EXPECT_TRUE(users.empty());
}

TEST(PotID, PotNamesAndDisplayNamesByKind) {
  PotScope scope;
  PotProject p;
  TBaseDevice* device = p.devices[0];
  device->SetLabel(L"Core");
  struct Case {
    std::uint8_t kind;
    std::uint8_t flag;
    const wchar_t* potName;
    const wchar_t* displayName;
  };
  // The two texts with %d in the row of kind 5 are not compared as they stand; the loop puts the
  // provider's address in their place. Flag 1 adds the side to a balance pot: L for kinds 16 and
  // 17, R for 18 and 19.
  const Case cases[] = {
      {5, 0, L"Global Pot. %d", L"Core.Global Pot. %d"},
      {6, 0, L"Soft Pot.", L"Core.(unknown)"},
      {16, 0, L"Balance 1", L"Core.(unknown)"},
      {16, 1, L"Balance 1 L", L"Core.(unknown)"},
      {17, 1, L"Balance 2 L", L"Core.(unknown)"},
      {18, 1, L"Balance 1 R", L"Core.(unknown)"},
      {19, 1, L"Balance 2 R", L"Core.(unknown)"},
      {19, 0, L"Balance 2", L"Core.(unknown)"},
      {20, 0, L"Main Encoder", L"Core.(unknown) (unknown)"},
      {21, 0, L"OB Encoder", L"Core.(unknown) (unknown)"},
      {22, 0, L"Fader Enc.", L"Core.(unknown)"},
      {23, 0, L"TFT Up down", L"Core.(unknown)"},
      {24, 0, L"(none)", L"Core.(unknown)"},
      {0, 0, L"(none)", L"Core.(unknown)"},
      {3, 0, L"(none)", L"Core.(unknown)"},
      {1, 0, L"(none)", L"Core.(unknown) (unknown)"},
  };
  for (const Case& c : cases) {
    // Every row allocates another block in the same device, so the address depends on the row's
    // place in the table. The number for kind 5 therefore comes from the provider.
    TPotProviderID* provider = p.Block(device, c.kind);
    TPotID* id = p.ID(device, provider->GetFirstPotID()->GetValue());
    std::wstring expected = c.potName;
    if (c.kind == 5) expected = L"Global Pot. " + std::to_wstring(provider->GetFirstAddress());
    EXPECT_EQ(id->GetPotName(c.flag), expected) << int(c.kind);
    std::wstring display = c.displayName;
    if (c.kind == 5) display = L"Core." + expected;
    EXPECT_EQ(id->GetDisplayName(c.flag, true), display) << int(c.kind);
    EXPECT_EQ(provider->GetTypeName(), GetPotProviderTypeName(c.kind));
  }
  TPotID* none = p.ID(device, 0);
  EXPECT_EQ(none->GetPotName(1), L"(none)");
  EXPECT_EQ(none->GetDisplayName(0, true), L"(none)");
  EXPECT_EQ(none->GetSourceText(), L"Internal");
  EXPECT_EQ(none->GetProviderText(), L"None");
  // The off level has a text of its own. Other levels are printed in dB, and an assigned pot adds
  // its name behind a plus sign, as the soft pot shows below.
  EXPECT_EQ(GetPotLevelText(none, POT_LEVEL_OFF), L"Off");
  EXPECT_EQ(GetPotLevelText(none, -10), L"-10 dB");
  TPotID* soft = p.ID(device, p.Block(device, 6)->GetFirstPotID()->GetValue());
  EXPECT_EQ(GetPotLevelText(soft, -10), L"-10 dB + (unknown)");
  EXPECT_EQ(soft->GetSourceText(), L"Internal");
  // Outside every device only a global pot has an address.
  TPotProviderID outside(nullptr, 6, 1, 1, nullptr);
  EXPECT_EQ(outside.GetFirstPotID()->GetValue(), 0u);
}

TEST(PotID, AcceptanceByPropertyTypeDeviceAndEmptySource) {
  PotScope scope;
  PotProject p;
  TBaseDevice* device = p.devices[0];
  const wchar_t* const types[] = {L"MP5_POTENTIOMETER", L"MP5_POT_CONTROLLABLE", L"MP5_SOFTPOT",
                                  L"MP5_POT_BLENDABLE", L"MP5_ENCODER",          L"MP5_OB_ENCODER"};
  // The order matters to the end of the test, where sources are picked by position: sources[4] is
  // kind 5, the global pot, and sources[5] is kind 6, the soft pot.
  const std::uint8_t kinds[] = {1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 20, 21, 23, 24, 25};
  // The accepted kinds of each type (bit n = kind n), as registered.
  const std::uint32_t expected[] = {0x030F007F, 0x0203004F, 0x00000041,
                                    0x03000079, 0x00900001, 0x00200001};
  std::vector<TPotID*> sources;
  for (std::uint8_t kind : kinds) sources.push_back(p.ID(device, p.Block(device, kind)->GetFirstPotID()->GetValue()));
  for (std::size_t t = 0; t < 6; ++t) {
    const std::uint32_t set = KindsOf(types[t]);
    EXPECT_EQ(set, expected[t]) << types[t];
    for (std::size_t k = 0; k < sources.size(); ++k) {
      TPotID* destination = p.ID(device, 0, set);
      // Bit n of the mask decides for kind n. The mask 0x41 of MP5_SOFTPOT has bits 0 and 6 set,
      // so of these sources it takes kind 6 and refuses the rest; 0x00900001 of MP5_ENCODER takes
      // kinds 20 and 23.
      const bool accepted = (set >> kinds[k]) & 1u;
      EXPECT_EQ(destination->IsAcceptedFrom(sources[k]), accepted)
          << Platform::ToUtf8(types[t]) << " kind " << int(kinds[k]);
    }
    TPotID empty(0u);
    EXPECT_TRUE(p.ID(device, 0, set)->IsAcceptedFrom(&empty)) << Platform::ToUtf8(types[t]);
  }
  // A soft pot does not go into an encoder property; the value stays.
  TPotID* encoder = p.ID(device, PotProject::Value(64, 77), KindsOf(L"MP5_ENCODER"));
  EXPECT_FALSE(encoder->Assign(sources[5]));
  EXPECT_EQ(encoder->GetValue(), PotProject::Value(64, 77));
  TPotID empty(0u);
  EXPECT_TRUE(encoder->Assign(&empty));
  EXPECT_EQ(encoder->GetValue(), 0u);
  // A pot of another device is refused in a device; a global pot is taken everywhere.
  TPotID* elsewhere = p.ID(p.devices[1], 0, KindsOf(L"MP5_POTENTIOMETER"));
  EXPECT_FALSE(elsewhere->IsAcceptedFrom(sources[5]));
  EXPECT_TRUE(elsewhere->IsAcceptedFrom(sources[4]));
  // Outside every device the source's device must send logic control.
  TPotID* outsideDevices = p.ID(&p.sample.project, 0, KindsOf(L"MP5_POTENTIOMETER"));
  // The same destination is asked twice with the property switched between, so the setting has to
  // be read at each question.
  device->AsPM()->SetPropertyUInt8(L"SendLogicControl", 0);
  EXPECT_FALSE(outsideDevices->IsAcceptedFrom(sources[5]));
  device->AsPM()->SetPropertyUInt8(L"SendLogicControl", 1);
  EXPECT_TRUE(outsideDevices->IsAcceptedFrom(sources[5]));
}

// A pot ID of no object (an action parameter's, a copy handed on) takes the project with the
// value it copies: it names the same device and pot, and a property's ID of that device takes it.
TEST(PotID, AnIDOfNoObjectTakesTheProjectOfTheIDItCopies) {
  PotScope scope;
  PotProject p;
  TBaseDevice* device = p.devices[0];
  TPotID* source = p.ID(device, p.Block(device, 6)->GetFirstPotID()->GetValue());
  ASSERT_NE(source->GetProject(), nullptr);
  ASSERT_EQ(source->GetDevice(), device);
  // Made from a bare number, this ID has no owner to get a project from, and without a project it
  // could not turn its device number into a device.
  TPotID carrier(0u);
  ASSERT_EQ(carrier.GetProject(), nullptr);
  ASSERT_TRUE(carrier.Assign(source));
  EXPECT_EQ(carrier.GetProject(), source->GetProject());
  EXPECT_EQ(carrier.GetDevice(), device);
  EXPECT_EQ(carrier.GetProviderType(), 6);
  TPotID* destination = p.ID(device, 0, KindsOf(L"MP5_POT_BLENDABLE"));
  EXPECT_TRUE(destination->Assign(&carrier));
  EXPECT_EQ(destination->GetValue(), source->GetValue());
  // Clone hands over a new object, which the unique_ptr deletes. The copy must carry the project
  // along with the value, or it would name no device.
  std::unique_ptr<Bo_ns::IQRBClass> clone(carrier.Clone());
  auto* copy = dynamic_cast<TPotID*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetProject(), source->GetProject());
  EXPECT_EQ(copy->GetValue(), source->GetValue());
  // A pot of another device stays refused through the carrier.
  TPotID* elsewhere = p.ID(p.devices[1], 0, KindsOf(L"MP5_POT_BLENDABLE"));
  EXPECT_FALSE(elsewhere->Assign(&carrier));
  EXPECT_EQ(elsewhere->GetValue(), 0u);
}

TEST(PotID, ValidityCodesAndTheirRepairs) {
  PotScope scope;
  PotProject p;
  TBaseDevice* device = p.devices[0];
  TPotProviderID* soft = p.Block(device, 6);
  const std::uint16_t address = soft->GetFirstAddress();
  struct Case {
    const char* name;
    std::uint32_t value;
    std::uint32_t kinds;
    int expected;
  };
  // Mask 0x40 is bit 6, the soft pot's kind, and 0x1 leaves that kind out. A device number alone
  // keeps an ID from counting as empty: Value(9, 0) fails on the unknown device, and Value(64, 0),
  // whose device exists, on the missing provider.
  const Case cases[] = {
      {"an empty ID", 0, 0x40, POTID_VALID},
      {"a pot of the own device", PotProject::Value(64, address), 0x40, POTID_VALID},
      {"a placeholder device provides no more", PotProject::Value(67, 5), 0x40,
       POTID_PROVIDER_DEVICE_GONE},
      {"an address without provider", PotProject::Value(64, 77), 0x40, POTID_NO_PROVIDER},
      {"a kind the holder refuses", PotProject::Value(64, address), 0x1, POTID_NOT_ACCEPTED},
      {"an unknown device", PotProject::Value(9, 5), 0x40, POTID_UNKNOWN_DEVICE},
      {"a device number without address and device", PotProject::Value(9, 0), 0x40,
       POTID_UNKNOWN_DEVICE},
      {"a device number without address", PotProject::Value(64, 0), 0x40, POTID_NO_PROVIDER},
  };
  for (const Case& c : cases) EXPECT_EQ(p.ID(device, c.value, c.kinds)->CheckValid(), c.expected) << c.name;

  struct Repair {
    std::uint32_t value;
    std::uint32_t kinds;
    int result;
    const wchar_t* message;
  };
  // The messages show the value as eight lower-case hex digits: 4000004d is device 0x40 = 64 with
  // address 0x4d = 77. The soft pot is the first block of its device, so its address is 1 and its
  // value 40000001.
  const Repair repairs[] = {
      {PotProject::Value(9, 5), 0x40, 1,
       L"PotID (none) (09000005) refers to an unknown device with ID 9 (Cleared)"},
      {PotProject::Value(64, 77), 0x40, 1, L"PotID (unknown) (4000004d) does not exist (Cleared)"},
      {PotProject::Value(64, address), 0x1, 1,
       L"PotID (unknown) (40000001) is not accepted here (Cleared)"},
  };
  for (const Repair& r : repairs) {
    TPotID* id = p.ID(device, r.value, r.kinds);
    // Each row gets a new record, so a severity or message left by the previous repair cannot
    // satisfy the checks.
    Bo_ns::TQRBResultInfo record(nullptr);
    EXPECT_EQ(id->Validate(&record, 0), r.result);
    EXPECT_EQ(id->GetValue(), 0u);
    EXPECT_EQ(record.GetSeverity(), 3);
    EXPECT_EQ(record.GetMessage(nullptr), r.message);
  }
  // A placeholder's ID is logged, cleared and the record left as it was.
  TPotID* gone = p.ID(device, PotProject::Value(67, 5));
  Bo_ns::TQRBResultInfo untouched(nullptr);
  // The result tells the outcomes apart: 0 for a valid ID, 1 for one cleared with a message in the
  // record, and 2 for one cleared without touching the record.
  EXPECT_EQ(gone->Validate(&untouched, 0), 2);
  EXPECT_EQ(gone->GetValue(), 0u);
  EXPECT_EQ(untouched.GetMessage(nullptr), Bo_ns::TQRBResultInfo(nullptr).GetMessage(nullptr));
  EXPECT_EQ(p.ID(device, 0)->Validate(&untouched, 0), 0);
}

TEST(PotID, BalancePotsNameTheDeviceThatHoldsThem) {
  PotScope scope;
  PotProject p;
  TPotProviderID* balance = p.Block(p.devices[1], 18);
  TPotProviderID* channel = p.Block(p.devices[1], 3);
  struct Case {
    const char* name;
    Bo_ns::IBlockObject* holder;
    std::uint32_t value;
    bool changed;
    std::uint32_t after;
  };
  const std::uint32_t b = PotProject::Value(65, balance->GetFirstAddress());
  const std::uint32_t c = PotProject::Value(65, channel->GetFirstAddress());
  // Only the device byte is rewritten, from 65 to 64; the address stays. The first row goes from
  // 0x41000001 to 0x40000001, although device 64 has no block at that address. Outside a device
  // there is no number to put in, so the value is kept.
  const Case cases[] = {
      {"a balance pot held in another device", p.devices[0], b, true,
       PotProject::Value(64, balance->GetFirstAddress())},
      {"a balance pot held outside every device", &p.sample.project, b, false, b},
      {"a channel pot", p.devices[0], c, false, c},
  };
  for (const Case& k : cases) {
    TPotID* id = p.ID(k.holder, k.value);
    EXPECT_EQ(id->LocalizeID(), k.changed) << k.name;
    EXPECT_EQ(id->GetValue(), k.after) << k.name;
  }
}

TEST(PotID, PartsOfTheValueAndTheSetterThatChangesOnlyOnADifference) {
  // The byte 0xAB belongs to neither the device nor the address. Both setters must leave it alone,
  // which is why the value ends as 0x09AB0007.
  TPotID id(0x05AB1234u);
  EXPECT_EQ(id.GetDeviceID(), 5);
  EXPECT_EQ(id.GetAddress(), 0x1234);
  EXPECT_TRUE(id.SetAddress(0x0007));
  EXPECT_FALSE(id.SetAddress(0x0007));
  EXPECT_TRUE(id.SetDeviceID(9));
  EXPECT_EQ(id.GetValue(), 0x09AB0007u);
  EXPECT_EQ(id.AsBlockValue()->GetAsText(false), L"0x09AB0007");
  EXPECT_FALSE(id.SetValue(0x09AB0007u));
  // A device number with address 0 does not count as assigned, although the value is not zero.
  EXPECT_TRUE(id.SetValue(0x09000000u));
  EXPECT_FALSE(id.IsAssigned());
  EXPECT_TRUE(id.IsEqual(&id));
  id.Clear();
  EXPECT_EQ(id.GetValue(), 0u);
}

TEST(PotID, OldDataStoresThePotsOfPotsAndTFTControlsInTwoBytes) {
  PotScope scope;
  PotProject p;
  // The device has ID 3, so a two-byte address 0x0005 read for its control must come out as
  // 0x03000005.
  TBaseDevice* device = p.sample.AddDevice(13, 3);
  QrbTest::TFakeTFTControl control(device, 1);
  TMPObject plain(device, 2, 0, 0);
  struct Case {
    const char* name;
    std::uint32_t version;
    Bo_ns::IBlockObject* owner;
    std::vector<std::uint8_t> bytes;
    std::uint32_t value;
  };
  // The upper half of the version holds its two numbers: 0x0762 is 7 and 98, 0x0763 is 7 and 99.
  // The rows change either the version or the owner, because the stored size depends on both.
  const Case cases[] = {
      {"a TFT control's pot in 7.98 takes the device", 0x07620000, &control, {0x00, 0x05},
       0x03000005},
      {"a 32-bit pot of device 255 in 7.98 loses it", 0x07620000, &plain,
       {0xFF, 0x00, 0x00, 0x05}, 0x00000005},
      {"a 32-bit pot of another device in 7.98 stays", 0x07620000, &plain,
       {0x07, 0x00, 0x00, 0x05}, 0x07000005},
      {"the same in 7.99 data stays", 0x07630000, &plain, {0xFF, 0x00, 0x00, 0x05}, 0xFF000005},
      {"a TFT control's pot in 7.99 is 32 bits", 0x07630000, &control,
       {0x00, 0x00, 0x00, 0x05}, 0x00000005},
  };
  for (const Case& c : cases) {
    QrbTest::RecordingFilter filter(Bo_ns::BF_DIR_READ);
    filter.GetVersions()->fileVersionRead = c.version;
    TPotID id(c.owner, static_cast<Bo_ns::TRegisteredValues*>(nullptr));
    // The size is checked before the data is read: two bytes for the control in 7.98 data, four in
    // the other rows. A wrong size would put a reader out of step with everything that follows in
    // the stream.
    EXPECT_EQ(id.GetFixedSize(&filter, false), static_cast<std::int32_t>(c.bytes.size())) << c.name;
    std::vector<std::uint8_t> bytes = c.bytes;
    id.SetStreamData(&filter, false, 0, true, bytes.data());
    EXPECT_EQ(id.GetValue(), c.value) << c.name;
  }
  // Writing is always 32 bits, unchanged.
  QrbTest::RecordingFilter writer(Bo_ns::BF_DIR_WRITE);
  // The owner is the control whose old data has two bytes, so this shows that the short form
  // applies to reading. The four bytes written are big-endian.
  TPotID id(&control, static_cast<Bo_ns::TRegisteredValues*>(nullptr));
  id.Store(0x03000005);
  std::uint8_t scratch[8] = {};
  EXPECT_EQ(id.GetFixedSize(&writer, false), 4);
  auto* out = static_cast<std::uint8_t*>(id.GetStreamData(&writer, false, nullptr, scratch, 8));
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 4), (std::vector<std::uint8_t>{3, 0, 0, 5}));
}

TEST(PotID, TheClassBrokerMakesPotIDsAndProvidersOfTheirTypes) {
  PotScope scope;
  PotProject p;
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  ASSERT_NE(broker, nullptr);
  EXPECT_TRUE(broker->IsRegistered(&CLSID_TPotID));
  EXPECT_TRUE(broker->IsRegistered(&CLSID_TPotProviderID));
  ASSERT_NE(EmptyPotID, nullptr);
  TMPObject* owner = p.Owner(p.devices[0]);
  auto* info = new Bo_ns::TQRBClassInfo(&CLSID_TPotProviderID);
  // The parameters come as length and then kind, the reverse of the constructor's order: 1 is the
  // address range and 23 the type.
  info->SetParams(Bo_ns::TQRBVarParam(Bo_ns::TQRBPropertyData(std::uint32_t{1}),
                                      Bo_ns::TQRBPropertyData(std::uint32_t{23})));
  std::unique_ptr<TPotProviderID> made(
      dynamic_cast<TPotProviderID*>(broker->Create(&CLSID_TPotProviderID, owner, info, false)));
  TPotProviderID* provider = made.get();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->GetType(), 23);
  EXPECT_EQ(provider->GetAddrRange(), 1);
  EXPECT_EQ(provider->GetFirstAddress(), 1);
  // Creation through the broker does the whole job of the constructor: the block is allocated and
  // registered, so an ID with its address finds it.
  EXPECT_EQ(p.ID(p.devices[0], PotProject::Value(64, 1))->GetProvider(), provider);
}
