// Ranges of audio IDs on a device of the built-in sample database: placement, renumbering of
// their users, the list's search, a full direction, and ranges read back in every format.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/Dispatcher.h"
#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/AudioRanges.h"
#include "support/BlockFormats.h"
#include "support/DeviceFakes.h"
#include "support/RunningApp.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::TTestSignalSource;

namespace {

// Exercises ranges of audio IDs from placement through moving, reshaping and refusal to reading
// back, mostly on one device of the sample project. A test hangs signal sources under the device's
// block and hands them a table of wanted ranges; the device's input or output range then lists
// what was placed, in address order. IDs made by User take their value from such a range, and the
// checks read both sides: the lists and the users' values. Sources and IDs are declared after the
// SampleDevice, so they are destroyed before the project they belong to.
struct SampleDevice {
  // The device's own audio system would take the fixed ranges the tests place themselves.
  SampleDevice() : device((QrbTest::LeaveOutAudioSystem(), app.AddNetDevice())) {
    // A constructor cannot leave through an ASSERT, so a missing device is recorded as a failure
    // and block stays null. The tests therefore repeat the check with an ASSERT before they use
    // either pointer.
    EXPECT_NE(device, nullptr);
    block = device ? device->AsMPO()->AsBO() : nullptr;
  }
  std::unique_ptr<TTestSignalSource> Add(std::vector<TAudioIDCreationInfo> ranges,
                                         std::uint32_t id = 1) {
    return QrbTest::AddSignalSource(block, std::move(ranges), id);
  }
  // The preference is set before AssignFrom, so the ID already has it when it joins the range and
  // a later Update of that range can choose the sub-channel by it. With a null from, the ID keeps
  // what MakeAudioID gave it. The caller owns the result.
  std::unique_ptr<TAudioID> User(IAudioID* from, std::uint8_t preferred = 0) {
    auto id = QrbTest::MakeAudioID(block, app.Project()->GetValueRegistry(2));
    id->SetPreferredSubChannel(preferred);
    if (from) id->AssignFrom(from);
    return id;
  }
  // A range's address word carries the device number in its top byte, so the block's ID is cut to
  // 8 bits to compare with that word shifted right by 24.
  std::uint8_t Number() { return static_cast<std::uint8_t>(block->GetID()); }
  // Must stay above device: members are built in this order, and the initialiser of device calls
  // app.AddNetDevice().
  QrbTest::RunningApp app;
  IBaseDevice* device;
  IBlockObject* block = nullptr;
};

// The audio system's table: its global signals at their fixed starts.
std::vector<TAudioIDCreationInfo> GlobalSignals() {
  // A row gives provider type, format, count and direction, so {10, 3, 16, false} is an input
  // range of 16 addresses. No address is asked for; the type alone leads to the fixed start,
  // 0x7F00 for type 10.
  return {{10, 3, 16, false}, {19, 3, 8, false}, {11, 3, 64, false}, {12, 3, 64, false}};
}

// Treats ranges as half-open, so neighbours do not count: for [0, 2) and [2, 4) the second
// comparison is 2 < 2 and fails. Directions are compared first because an input and an output may
// share an address.
bool Overlap(IAudioIDProvider* a, IAudioIDProvider* b) {
  return a->IsOutput() == b->IsOutput() &&
         a->GetStartAddress() < b->GetStartAddress() + b->GetCount() &&
         b->GetStartAddress() < a->GetStartAddress() + a->GetCount();
}

}  // namespace

TEST(AudioIDProvider, PlacesRangesInTheirDevicesAddressSpace) {
  SampleDevice s;
  ASSERT_NE(s.device, nullptr);
  const std::uint8_t number = s.Number();
  auto global = s.Add(GlobalSignals());
  auto first = s.Add({{2, 1, 2, false}}, 2);
  auto second = s.Add({{3, 1, 2, false}}, 3);
  // The two stereo ranges cover 0 to 3. This one starts at 8 although 4 is free, because a range
  // of eight is placed on a multiple of 8.
  auto eight = s.Add({{13, 3, 8, false}}, 4);
  auto outputs = s.Add({{7, 0, 1, true}, {9, 0, 1, true}}, 5);
  struct Row {
    const wchar_t* name;
    IAudioIDProvider* range;
    std::uint32_t start;
    std::uint32_t offset;
  };
  const Row rows[] = {
      {L"MIDI", global->GetAudioIDProvider(0), 0x7F00, 0x7F00},
      {L"VCA", global->GetAudioIDProvider(1), 0x7C00, 0x7C00},
      {L"Master PGM", global->GetAudioIDProvider(2), 0x7E00, 0x7E00},
      {L"Master AUX", global->GetAudioIDProvider(3), 0x7D00, 0x7D00},
      {L"first stereo", first->GetAudioIDProvider(0), 0, 0},
      {L"second stereo", second->GetAudioIDProvider(0), 2, 2},
      {L"eight wide", eight->GetAudioIDProvider(0), 8, 8},
      {L"first output", outputs->GetAudioIDProvider(0), 0, 0},
      {L"second output", outputs->GetAudioIDProvider(1), 1, 1},
  };
  IAudioIDProvider* inputs = s.device->GetInputAudioIDProvider();
  for (const Row& row : rows) {
    ASSERT_NE(row.range, nullptr) << row.name;
    EXPECT_EQ(row.range->GetStartAddress(), row.start) << row.name;
    EXPECT_EQ(row.range->GetOffset(), row.offset) << row.name;
    EXPECT_EQ(*row.range->GetDataAddrRef() >> 24, number) << row.name;
    EXPECT_EQ(row.range->GetParentRange(), row.range->IsOutput()
                                               ? s.device->GetOutputAudioIDProvider()
                                               : inputs)
        << row.name;
  }
  // Four global ranges plus first, second and eight make 7 inputs; the two outputs are listed by
  // the other direction.
  EXPECT_EQ(inputs->GetSubRangeCount(), 7u);
  EXPECT_EQ(s.device->GetOutputAudioIDProvider()->GetSubRangeCount(), 2u);
  // Ranges keep the IDs of their place in the table, counted from 1.
  EXPECT_EQ(global->GetAudioIDProvider(3)->AsBlockObject()->GetID(), 4u);
  // The shared audio ID of a range, at an index clamped to the format's channels.
  EXPECT_EQ(first->GetAudioID(0, 1)->GetValue(), QrbTest::AudioValue(number, 1));
  // Index 5 lies outside a stereo range and falls back to the first channel, not the last. In the
  // eight-wide range the same index is valid and gives 8 + 5 = 13.
  EXPECT_EQ(first->GetAudioID(0, 5)->GetValue(), QrbTest::AudioValue(number, 0));
  EXPECT_EQ(eight->GetAudioID(0, 5)->GetValue(), QrbTest::AudioValue(number, 13));
  // Both calls return the same object, set to the index asked for last, so a caller has to read or
  // copy the value before asking again.
  EXPECT_EQ(first->GetAudioID(0, 0), first->GetAudioID(0, 1));
  EXPECT_EQ(first->GetAudioIDProvider(0)->GetProviderTypeName(), L"PgmBus");
  // Released ranges leave their gap to the next one.
  second.reset();
  EXPECT_EQ(inputs->GetSubRangeCount(), 6u);
  // The register also holds the device's own input and output ranges, the 2 here; the 8 are the
  // six remaining inputs and the two outputs.
  EXPECT_EQ(s.device->GetProviderRegister().size(), 2u + 8u);
  auto third = s.Add({{3, 1, 2, false}}, 6);
  EXPECT_EQ(third->GetAudioIDProvider(0)->GetStartAddress(), 2u);
}

TEST(AudioIDProvider, ARangeMovedWhileListedKeepsTheListInOrderAndLeavesItsGap) {
  SampleDevice s;
  ASSERT_NE(s.device, nullptr);
  auto a = s.Add({{2, 1, 2, false}}, 2);
  auto b = s.Add({{2, 1, 2, false}}, 3);
  auto c = s.Add({{2, 1, 2, false}}, 4);
  IAudioIDProvider* moved = b->GetAudioIDProvider(0);
  ASSERT_EQ(moved->GetStartAddress(), 2u);
  // Its address written in place, as a read or an undo of the range does.
  TAudioIDCreationInfo far(2, 1, 2, false, 0x100, 0x100, false);
  // Changes the sort key of a range that is already in the list. Its entry has to go from second
  // place to last, or a search relying on the order would go wrong; the count of 1 below shows
  // that it was moved and not entered twice.
  moved->AssignRange(far);
  IAudioIDProvider* inputs = s.device->GetInputAudioIDProvider();
  TAudioIDProviderList* listed = inputs->GetSubRanges();
  ASSERT_NE(listed, nullptr);
  EXPECT_TRUE(std::is_sorted(listed->begin(), listed->end(), TAudioAddrLess()));
  EXPECT_EQ(std::count(listed->begin(), listed->end(), moved), 1);
  EXPECT_EQ(inputs->GetSubRangeCount(), 3u);
  // The next ranges take the gap it left, then the first address past the others.
  auto d = s.Add({{2, 1, 2, false}}, 5);
  // With d at 2, the ranges a, d and c cover 0 to 5, so e starts at 6 even though the moved range
  // still stands at 0x100.
  auto e = s.Add({{2, 1, 2, false}}, 6);
  EXPECT_EQ(d->GetAudioIDProvider(0)->GetStartAddress(), 2u);
  EXPECT_EQ(e->GetAudioIDProvider(0)->GetStartAddress(), 6u);
  // Taken out, it frees its place for a range that fits there alone.
  b.reset();
  // Since e ends at 7, address 8 is the first free one, and it is also a multiple of 8 as this
  // width needs.
  auto f = s.Add({{13, 3, 8, false}}, 7);
  EXPECT_EQ(f->GetAudioIDProvider(0)->GetStartAddress(), 8u);
  EXPECT_TRUE(std::is_sorted(listed->begin(), listed->end(), TAudioAddrLess()));
}

TEST(AudioIDProvider, ReinitialisedRangesRenumberTheirUsersUnlessCreated) {
  SampleDevice s;
  ASSERT_NE(s.device, nullptr);
  // Stereo to mono through Create: both ranges placed anew, no user renumbered.
  auto proc = s.Add({{13, 1, 2, false}, {13, 1, 2, true}});
  auto right = s.User(proc->GetAudioID(0, 1));
  const std::uint32_t before = right->GetValue();
  std::vector<TAudioIDCreationInfo> mono = {{13, 0, 1, false}, {13, 0, 1, true}};
  // Create builds the ranges anew from the table, and its count must match the rows in mono. The
  // user on the right channel keeps its old number, whereas Update, called on the sources below,
  // rewrites users.
  proc->GetProviderList()->Create(mono.data(), 2, nullptr);
  EXPECT_EQ(proc->GetAudioIDProviderCount(), 2u);
  EXPECT_EQ(proc->GetAudioIDProvider(0)->GetFormat(), 0u);
  EXPECT_EQ(proc->GetAudioIDProvider(1)->GetFormat(), 0u);
  EXPECT_EQ(proc->GetAudioIDProvider(1)->AsBlockObject()->GetID(), 2u);
  EXPECT_EQ(right->GetValue(), before);

  // Unit I/O at a stored offset: 5.1 to stereo resets the IDs beyond the new channels.
  auto unit = s.Add({{63, 2, 6, false, 0, 0x200, true}}, 2);
  // The preference 0xFF is no channel of 5.1 or stereo, so it cannot decide where these two IDs
  // end up; their old sub-channels 1 and 4 do.
  auto centre = s.User(unit->GetAudioID(0, 1), 0xFF);
  auto surround = s.User(unit->GetAudioID(0, 4), 0xFF);
  std::vector<TAudioIDCreationInfo> stereo = {{63, 1, 2, false, 0, 0x200, true}};
  unit->GetProviderList()->Update(stereo.data(), 1, nullptr);
  EXPECT_EQ(unit->GetAudioIDProvider(0)->GetStartAddress(), 0x200u);
  // Sub-channel 1 exists in stereo as well, so centre stays on it. Sub-channel 4 does not, so
  // surround falls back to 0, which makes its address 0x200, and it reports the new format 1.
  EXPECT_EQ(centre->GetSubChannel(), 1u);
  EXPECT_EQ(surround->GetSubChannel(), 0u);
  EXPECT_EQ(surround->GetValue(), QrbTest::AudioValue(s.Number(), 0x200));
  EXPECT_EQ(surround->GetFormat(), 1);

  // Mono to stereo: an ID goes to its preferred sub-channel.
  auto single = s.Add({{63, 0, 1, false, 0, 0x300, true}}, 3);
  auto preferring = s.User(single->GetAudioID(0, 0), 1);
  std::vector<TAudioIDCreationInfo> pair = {{63, 1, 2, false, 0, 0x300, true}};
  // Address 0x300 would still be valid in the stereo range, yet the preference of 1 wins and moves
  // the ID to 0x300 + 1 = 0x301.
  single->GetProviderList()->Update(pair.data(), 1, nullptr);
  EXPECT_EQ(preferring->GetValue(), QrbTest::AudioValue(s.Number(), 0x301));

  // A bus from stereo to mono by its format: only the ID at the old base address follows.
  auto bus = s.Add({{2, 1, 2, false}}, 4);
  auto left = s.User(bus->GetAudioID(0, 0));
  auto busRight = s.User(bus->GetAudioID(0, 1));
  const std::uint32_t rightBefore = busRight->GetValue();
  EXPECT_TRUE(bus->GetAudioIDProvider(0)->SetFormat(0));
  // The expected value is asked of the bus after the change, so the check holds wherever the mono
  // range was placed.
  EXPECT_EQ(left->GetValue(), bus->GetAudioID(0, 0)->GetValue());
  EXPECT_EQ(busRight->GetValue(), rightBefore);
}

TEST(AudioIDProvider, ADeviceNumberMoveRewritesUsersOncePerRange) {
  SampleDevice s;
  ASSERT_NE(s.device, nullptr);
  auto a = s.Add({{2, 1, 2, false}});
  auto b = s.Add({{7, 0, 1, true}}, 2);
  auto userA = s.User(a->GetAudioID(0, 1));
  auto userB = s.User(b->GetAudioID(0, 0));
  std::vector<std::uintptr_t> renumbered;
  Platform::Dispatcher& dispatcher = s.app.App().GetDispatcher();
  // The receiver fills a local vector by reference, so it is unregistered right after the move. It
  // counts the notices of kind 8 and lets the others pass.
  const auto receiver = dispatcher.RegisterReceiver(
      QRB_WM_PROJECT_CHANGED, [&](std::uint32_t, Platform::WParam kind, Platform::LParam) {
        if (kind == 8) renumbered.push_back(kind);
        return Platform::LResult(0);
      });
  // Includes the device's own two ranges besides a and b, so four notices are due, independent of
  // how many users a range has.
  const std::size_t ranges = s.device->GetProviderRegister().size();
  ASSERT_TRUE(s.block->SetID(90, 0));
  dispatcher.UnregisterReceiver(receiver);
  EXPECT_EQ(renumbered.size(), ranges);
  // Just the device number changes: userA stays at address 1 and userB at output address 0.
  EXPECT_EQ(userA->GetValue(), QrbTest::AudioValue(90, 1));
  EXPECT_EQ(userB->GetValue(), QrbTest::AudioValue(90, 0, true));
  EXPECT_EQ(*a->GetAudioIDProvider(0)->GetDataAddrRef() >> 24, 90u);
  EXPECT_EQ(userA->GetProvider(), a->GetAudioIDProvider(0));
  EXPECT_TRUE(a->GetAudioIDProvider(0)->HasUsers(false));
  TAudioIDList users;
  // The flag selects which users are reported: with true there are none here, with false exactly
  // userA. One list serves both calls because the first leaves it empty.
  a->GetAudioIDProvider(0)->CollectUsers(users, true);
  EXPECT_TRUE(users.empty());
  a->GetAudioIDProvider(0)->CollectUsers(users, false);
  EXPECT_EQ(users, TAudioIDList{userA.get()});
}

TEST(AudioIDProvider, FindProviderAsksAWidthByFormat) {
  SampleDevice s;
  ASSERT_NE(s.device, nullptr);
  auto bus = s.Add({{2, 1, 2, false}, {13, 3, 8, false}});
  const std::uint32_t start = bus->GetAudioIDProvider(0)->GetStartAddress();
  const std::uint32_t block = bus->GetAudioIDProvider(1)->GetStartAddress();
  struct Row {
    TAudioIDCreationInfo asked;
    IAudioIDProvider* expected;
  };
  // The asked width comes from the format where that fixes one. Format 1 means two channels, so
  // the count of 8 in the first row is ignored and the stereo range fits; format 3 goes by the
  // count, and 8 is too wide. Format 2 means six: from block + 2 it ends at 2 + 6 = 8 and fits,
  // from block + 3 it ends at 9 and does not.
  const Row rows[] = {
      {{2, 1, 8, false, start, 0, false}, bus->GetAudioIDProvider(0)},
      {{2, 3, 8, false, start, 0, false}, nullptr},
      {{2, 0, 1, false, start + 1, 0, false}, bus->GetAudioIDProvider(0)},
      {{2, 1, 2, true, start, 0, false}, nullptr},
      {{13, 3, 8, false, block, 0, false}, bus->GetAudioIDProvider(1)},
      {{13, 2, 1, false, block + 2, 0, false}, bus->GetAudioIDProvider(1)},
      {{13, 2, 1, false, block + 3, 0, false}, nullptr},
  };
  for (const Row& row : rows) {
    // The search takes a pointer to a changeable request, so it gets a copy of the constant row.
    TAudioIDCreationInfo asked = row.asked;
    EXPECT_EQ(bus->FindAudioIDProvider(&asked), row.expected)
        << asked.GetFormat() << " " << asked.GetStartAddress();
  }
}

TEST(AudioIDProvider, AFullDirectionRefusesTheNextRangeWithoutOverlap) {
  SampleDevice s;
  ASSERT_NE(s.device, nullptr);
  auto global = s.Add(GlobalSignals());
  // Seven blocks of 0x1000 fill 0 to 0x6FFF. The eighth would need 0x7000 to 0x7FFF, but the
  // global signals begin at 0x7C00.
  std::vector<TAudioIDCreationInfo> blocks(8, TAudioIDCreationInfo(13, 3, 0x1000, false));
  auto wide = s.Add(blocks, 2);
  ASSERT_EQ(wide->GetAudioIDProviderCount(), 8u);
  for (std::uint32_t i = 0; i < 7; ++i)
    EXPECT_EQ(wide->GetAudioIDProvider(i)->GetStartAddress(), i * 0x1000u) << i;
  IAudioIDProvider* refused = wide->GetAudioIDProvider(7);
  // A refused range still exists in its source, which is why wide counts eight, but it has no
  // width and stands in neither the device's register nor the sub-range list. That leaves 4 + 7 =
  // 11 entries.
  EXPECT_EQ(refused->GetCount(), 0u);
  TAudioIDProviderRegister& providers = s.device->GetProviderRegister();
  EXPECT_EQ(std::count(providers.begin(), providers.end(), refused), 0);
  TAudioIDProviderList* subRanges = s.device->GetInputAudioIDProvider()->GetSubRanges();
  ASSERT_NE(subRanges, nullptr);
  EXPECT_EQ(std::count(subRanges->begin(), subRanges->end(), refused), 0);
  EXPECT_EQ(subRanges->size(), 11u);
  for (std::size_t i = 0; i < providers.size(); ++i)
    for (std::size_t j = i + 1; j < providers.size(); ++j) {
      // Type 0 marks the device's own ranges, which enclose the others and would overlap them by
      // design.
      if (providers[i]->GetProviderType() == 0 || providers[j]->GetProviderType() == 0) continue;
      EXPECT_FALSE(Overlap(providers[i], providers[j])) << i << " " << j;
    }
  // A smaller range still finds the gap below the fixed ones.
  auto small = s.Add({{2, 1, 2, false}}, 3);
  EXPECT_EQ(small->GetAudioIDProvider(0)->GetStartAddress(), 0x7000u);
}

TEST(AudioIDProvider, FreeRangeSearchSkipsTakenAndExcludedPositions) {
  QrbTest::TFrameworkScope framework;
  auto a = QrbTest::LooseRange(2, 3, 2, 0);
  auto b = QrbTest::LooseRange(2, 3, 8, 4);
  // The list points to two ranges covering [0, 2) and [4, 12), with a gap of two addresses at 2; a
  // and b keep ownership.
  TAudioIDProviderList list{a.get(), b.get()};
  struct Row {
    std::uint32_t from;
    std::uint32_t count;
    std::set<std::uint32_t> excluded;
    std::uint32_t found;
  };
  // Columns are start, width, excluded starts and result. A width of 8 skips 12 and lands on 16,
  // the next multiple of 8. Excluding 2 sends a width of 1 past the second range to 12, and a
  // width of 0 returns the start unchanged.
  const Row rows[] = {
      {0, 2, {}, 2}, {0, 8, {}, 16}, {0, 1, {2}, 12}, {3, 2, {}, 12}, {0, 0, {}, 0},
  };
  for (const Row& row : rows) {
    // The position goes in as the start of the search and comes back as the result, so each row
    // needs its own variable.
    std::uint32_t at = row.from;
    EXPECT_TRUE(TAudioIDProvider::FindFreeRange(at, row.count, &list, &row.excluded))
        << row.from << "/" << row.count;
    EXPECT_EQ(at, row.found) << row.from << "/" << row.count;
  }
  // 0xFFF0 + 0x20 = 0x10010 no longer fits in 16 bits, so the search has to report failure. The
  // set of excluded starts may be null.
  std::uint32_t at = 0xFFF0;
  EXPECT_FALSE(TAudioIDProvider::FindFreeRange(at, 0x20, &list, nullptr));
}

class AudioIDProviderFormats : public ::testing::TestWithParam<QrbTest::BlockFormat> {};

TEST_P(AudioIDProviderFormats, RangesReadBackFindTheirUsersAgain) {
  SampleDevice s;
  ASSERT_NE(s.device, nullptr);
  auto written = s.Add({{2, 1, 2, false}, {7, 0, 1, true}, {63, 3, 16, false, 0, 0x40, true}});
  auto left = s.User(written->GetAudioID(0, 1));
  auto out = s.User(written->GetAudioID(1, 0));
  auto unit = s.User(written->GetAudioID(2, 5));
  Platform::MemoryStream stream;
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &stream, 0)->Write(L"QX9", written.get()),
            BF_FIRST_ERROR);
  // With the ranges gone, their users are not left without a provider: they fall back to the
  // device's own range, which also holds their address.
  written.reset();
  EXPECT_EQ(left->GetProvider(), s.device->GetInputAudioIDProvider());

  // Starts without ranges and with another ID, so the three found after reading come from the
  // stream. The block name must be the one used for writing, and the stream is rewound first.
  TTestSignalSource read(s.block, 7, {});
  stream.SetPosition(0);
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &stream, 0)->Read(L"QX9", &read),
            BF_FIRST_ERROR);
  ASSERT_EQ(read.GetAudioIDProviderCount(), 3u);
  // Reading creates the ranges but the users still point to the device's range; this call makes
  // them look up their provider again by the address they kept.
  s.app.Project()->ReInitAllAudioIDs();
  EXPECT_EQ(left->GetProvider(), read.GetAudioIDProvider(0));
  EXPECT_EQ(left->GetSubChannel(), 1u);
  EXPECT_EQ(out->GetProvider(), read.GetAudioIDProvider(1));
  EXPECT_EQ(unit->GetProvider(), read.GetAudioIDProvider(2));
  EXPECT_EQ(unit->GetSubChannel(), 5u);
  EXPECT_EQ(read.GetAudioIDProvider(2)->GetOffset(), 0x40u);
  // The bus and the unit range are inputs; the third range belongs to the output side.
  EXPECT_EQ(s.device->GetInputAudioIDProvider()->GetSubRangeCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(All, AudioIDProviderFormats, ::testing::ValuesIn(QrbTest::kBlockFormats));
