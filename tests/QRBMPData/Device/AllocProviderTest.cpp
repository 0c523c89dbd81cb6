#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/BlockFilterRefExport.h"
#include "QRBMPData/Alloc/AllocProvider.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPObject.h"
#include "support/DeviceFakes.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
using QrbTest::TFakeLogicProvider;
using QrbTest::TFakePotProvider;

namespace {

class TTestAllocator : public TAllocProvider {
 public:
  TTestAllocator() : TAllocProvider(nullptr, 1, 0, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TTestAllocator"; }
};

struct AllocScope {
  AllocScope() { TConstants::Instance().SetLines(TConstants::GetBuiltInText()); }
  QrbTest::TFrameworkScope framework;
};

struct Block {
  std::uint16_t base;
  std::uint16_t length;
};

struct LogicCase {
  const char* name;
  std::vector<Block> blocks;
  std::uint16_t length;
  std::uint32_t count;
  bool fits;
};

}  // namespace

TEST(AllocProvider, AnswersWhetherFurtherLogicBlocksFit) {
  AllocScope scope;
  const LogicCase cases[] = {
      {"the last usable address is one below the limit", {}, 3998, 1, true},
      {"a range never reaches the limit", {}, 3999, 1, false},
      {"two tentative blocks of ten", {}, 10, 2, true},
      {"no blocks always fit", {{1, 3990}}, 3999, 0, true},
      {"length 0 fits at once", {}, 0, 5, true},
      {"the sum is taken in 32 bits", {}, 65535, 1, false},
      {"more blocks than the space holds", {}, 2, 4000000000u, false},
      {"upper-range blocks are ignored", {{8192, 3000}, {9000, 50}}, 3998, 1, true},
      {"a held block takes its room", {{1, 100}}, 3899, 1, false},
      {"a gap in front of a block is used", {{50, 100}}, 48, 1, true},
      {"the walk goes on behind a block", {{1, 100}}, 3898, 1, true},
  };
  for (const LogicCase& c : cases) {
    TTestAllocator allocator;
    EXPECT_EQ(allocator.GetMaxLogicAddress(), 4000);
    std::vector<std::unique_ptr<TFakeLogicProvider>> providers;
    for (const Block& b : c.blocks) {
      providers.push_back(std::make_unique<TFakeLogicProvider>(6, b.base, b.length));
      allocator.GetLogicAllocList().push_back(providers.back().get());
    }
    EXPECT_EQ(allocator.CanAllocLogicBlocks(c.length, c.count), c.fits) << c.name;
  }
}

TEST(AllocProvider, PotBlocksStayBelow512) {
  AllocScope scope;
  TTestAllocator allocator;
  EXPECT_EQ(allocator.GetMaxPotAddress(), 512);
  // The same bound as a pot block's allocation: a block ends below 512, so 510 addresses from
  // 1 fit and 511 do not.
  EXPECT_TRUE(allocator.CanAllocPotBlocks(510, 1));
  EXPECT_FALSE(allocator.CanAllocPotBlocks(511, 1));
  TFakePotProvider held(1, 1, 10);
  allocator.GetPotAllocList().push_back(&held);
  EXPECT_TRUE(allocator.CanAllocPotBlocks(10, 2));
  EXPECT_TRUE(allocator.CanAllocPotBlocks(500, 1));
  EXPECT_FALSE(allocator.CanAllocPotBlocks(501, 1));
}

TEST(AllocProvider, FixPotOverlapsReleasesOnlyTFTUpDownBlocks) {
  AllocScope scope;
  {
    // Neither is a TFT up/down element: nothing is released, both owners are repaired once.
    TTestAllocator allocator;
    TFakePotProvider a(1, 5, 10);
    TFakePotProvider b(3, 5, 4);
    allocator.GetPotAllocList() = {&a, &b};
    allocator.FixPotOverlaps();
    EXPECT_EQ(a.GetLength(), 10);
    EXPECT_EQ(b.GetLength(), 4);
    const std::vector<std::wstring> once = {L"ids", L"names"};
    EXPECT_EQ(a.owner.calls, once);
    EXPECT_EQ(b.owner.calls, once);
  }
  {
    // Both of type 23: the earlier one in list order goes.
    TTestAllocator allocator;
    TFakePotProvider early(23, 5, 10);
    TFakePotProvider late(23, 5, 4);
    allocator.GetPotAllocList() = {&early, &late};
    allocator.FixPotOverlaps();
    EXPECT_EQ(early.GetLength(), 0);
    EXPECT_EQ(early.GetBaseAddress(), 0);
    EXPECT_EQ(late.GetLength(), 4);
    EXPECT_EQ(early.owner.calls, std::vector<std::wstring>{L"names"});
    EXPECT_TRUE(late.owner.calls.empty());
  }
  {
    // A type-23 block that overlaps a later block of another type is released.
    TTestAllocator allocator;
    TFakePotProvider updown(23, 3, 5);
    TFakePotProvider module(1, 3, 10);
    allocator.GetPotAllocList() = {&updown, &module};
    allocator.FixPotOverlaps();
    EXPECT_EQ(updown.GetLength(), 0);
    EXPECT_EQ(module.GetLength(), 10);
  }
}

TEST(AllocProvider, DumpListsProvidersWithTheirKeys) {
  AllocScope scope;
  QrbTest::ScratchFolder folder;
  const std::filesystem::path file = folder.Path() / "dump.txt";
  {
    TTestAllocator allocator;
    TFakeLogicProvider key(1, 0x20, 4);
    TFakePotProvider pot(20, 7, 1);
    pot.name = L"Main 1";
    {
      Bo_ns::TBlockFilterRefExport empty(
          Platform::FromUtf8((folder.Path() / "empty.txt").string()));
      allocator.DumpProviders(L"Dev", empty);
    }
    allocator.GetLogicProviderIDs().push_back(&key);
    allocator.GetPotProviderIDs().push_back(&pot);
    Bo_ns::TBlockFilterRefExport filter(Platform::FromUtf8(file.string()));
    allocator.DumpProviders(L"Dev", filter);
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string dump = text.str();
  std::string upper = dump;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // One less than the first logic ID (device 64 in bits 24-31); the export upper-cases keys.
  EXPECT_NE(upper.find("0X4000001F"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Type: Key Name:Logic 64.32"), std::string::npos) << dump;
  EXPECT_NE(upper.find("0X40000007"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Type: Main Encoder Name:Main 1"), std::string::npos) << dump;
  std::ifstream emptyFile(folder.Path() / "empty.txt");
  std::stringstream emptyText;
  emptyText << emptyFile.rdbuf();
  EXPECT_EQ(emptyText.str().find("0x"), std::string::npos);
}

namespace {

// The search the allocator answers, done over a copy the long way: the whole list sorted and
// walked from address 1.
struct FullSearch {
  TLogicProviderIDs order;
  std::uint16_t start = 1;
  bool found = false;
};

FullSearch SearchWholeList(const TLogicProviderIDs& list, std::uint16_t length, std::int32_t limit) {
  FullSearch result;
  result.order = list;
  TLogicProviderID::Sort(result.order);
  result.found = TLogicProviderID::FindFreeRange(result.start, length, limit, result.order, nullptr);
  return result;
}

}  // namespace

TEST(AllocProvider, PlacingLogicBlocksAnswersAsTheWholeListSortedAndWalked) {
  AllocScope scope;
  // Deterministic lists of every kind a walk meets: gaps, overlaps, empty blocks, signal
  // providers on a block's base, the upper range and blocks out of order.
  std::uint32_t seed = 72;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (int round = 0; round < 600; ++round) {
    TTestAllocator allocator;
    TLogicProviderIDs& list = allocator.GetLogicAllocList();
    std::vector<std::unique_ptr<TFakeLogicProvider>> providers;
    // Some lists are longer than the stretch at their end where blocks just appended are looked for.
    const std::uint32_t count = round % 10 == 9 ? 70 + next(20) : next(12);
    std::uint16_t cursor = 1;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint16_t base = cursor;
      switch (next(6)) {
        case 0: base = static_cast<std::uint16_t>(cursor + next(4)); break;  // a gap
        case 1: base = static_cast<std::uint16_t>(1 + next(40)); break;      // anywhere
        case 2: base = static_cast<std::uint16_t>(8192 + next(50)); break;   // upper range
        default: break;                                                     // contiguous
      }
      const auto length = static_cast<std::uint16_t>(next(5) == 0 ? 0 : 1 + next(4));
      providers.push_back(std::make_unique<TFakeLogicProvider>(6, base, length));
      providers.back()->flag = next(2) == 0;
      list.push_back(providers.back().get());
      if (base < 8192) cursor = static_cast<std::uint16_t>(base + length);
    }
    // Several placements in a row, each appended as a real block appends itself.
    for (int step = 0; step < 6; ++step) {
      // Whether further blocks fit answers as an allocator that knows nothing of the list yet,
      // whatever the last search left it knowing.
      for (const auto& [blocks, size] :
           {std::pair(1u + step % 4, 1 + step % 3), std::pair(1u, 3800 + step * 40)}) {
        TTestAllocator fresh;
        fresh.GetLogicAllocList() = list;
        const auto wanted = static_cast<std::uint16_t>(size);
        ASSERT_EQ(allocator.CanAllocLogicBlocks(wanted, blocks),
                  fresh.CanAllocLogicBlocks(wanted, blocks))
            << "round " << round << " step " << step << " " << blocks << " x " << size;
        ASSERT_EQ(list, fresh.GetLogicAllocList());
      }
      const auto length = static_cast<std::uint16_t>(step == 5 ? 0 : 1 + next(3));
      const FullSearch expected = SearchWholeList(list, length, allocator.GetMaxLogicAddress());
      std::uint16_t start = 0;
      const bool found = allocator.FindFreeLogicRange(start, length);
      ASSERT_EQ(found, expected.found) << "round " << round << " step " << step;
      ASSERT_EQ(start, expected.start) << "round " << round << " step " << step;
      ASSERT_EQ(list, expected.order) << "round " << round << " step " << step;
      if (!found || length == 0) break;
      // Odd rounds tell the allocator which block entered or moved, as real blocks do; even
      // rounds only that something changed.
      const bool told = round % 2 == 1;
      const auto notice = [&](TFakeLogicProvider* block, bool listed) {
        if (!told) allocator.LogicAddressesChanged();
        else if (listed) allocator.LogicBlockListed(block);
        else allocator.LogicBlockMoved(block);
      };
      providers.push_back(std::make_unique<TFakeLogicProvider>(12, start, length));
      list.push_back(providers.back().get());
      notice(providers.back().get(), true);
      allocator.LogicBlockAppended(providers.back().get());
      if (next(4) == 0) {
        // A block that moves tells its allocator; the next search sees the move.
        providers.back()->base = static_cast<std::uint16_t>(providers.back()->base + 1 + next(3));
        notice(providers.back().get(), false);
      }
      if (told && next(3) == 0) {
        // A block appended out of order, as a read gives it its stored base afterwards.
        providers.push_back(std::make_unique<TFakeLogicProvider>(
            12, static_cast<std::uint16_t>(1 + next(30)), static_cast<std::uint16_t>(1 + next(3))));
        list.push_back(providers.back().get());
        notice(providers.back().get(), true);
      }
      if (told && !list.empty() && next(5) == 0) {
        // Any listed block, near the end or far in front of it, may move.
        auto* block = static_cast<TFakeLogicProvider*>(list[next(static_cast<std::uint32_t>(list.size()))]);
        block->base = static_cast<std::uint16_t>(1 + next(40));
        notice(block, false);
      }
    }
  }
}

TEST(AllocProvider, ABlockLeavingTheListEndsWhatWasKnownOfIt) {
  AllocScope scope;
  TTestAllocator allocator;
  TLogicProviderIDs& list = allocator.GetLogicAllocList();
  TFakeLogicProvider first(6, 1, 2);
  TFakeLogicProvider second(6, 3, 2);
  list = {&first, &second};
  std::uint16_t start = 0;
  ASSERT_TRUE(allocator.FindFreeLogicRange(start, 1));
  EXPECT_EQ(start, 5);
  // Taken out behind the allocator's back, with a new last entry of the same count.
  TFakeLogicProvider later(6, 9, 1);
  list = {&first, &later};
  ASSERT_TRUE(allocator.FindFreeLogicRange(start, 1));
  EXPECT_EQ(start, 3);
}

TEST(AllocProvider, ABlockAppendedBehindTheAllocatorsBackIsSortedIn) {
  AllocScope scope;
  TTestAllocator allocator;
  TLogicProviderIDs& list = allocator.GetLogicAllocList();
  TFakeLogicProvider first(6, 1, 2);
  TFakeLogicProvider second(6, 9, 2);
  list = {&first, &second};
  std::uint16_t start = 0;
  ASSERT_TRUE(allocator.FindFreeLogicRange(start, 1));
  EXPECT_EQ(start, 3);
  // Told: a block in the gap, appended out of order.
  TFakeLogicProvider told(6, 3, 2);
  list.push_back(&told);
  allocator.LogicBlockListed(&told);
  ASSERT_TRUE(allocator.FindFreeLogicRange(start, 1));
  EXPECT_EQ(start, 5);
  // Not told: a block over the rest of the gap, out of order; the search still sees it.
  TFakeLogicProvider untold(6, 5, 4);
  list.push_back(&untold);
  ASSERT_TRUE(allocator.FindFreeLogicRange(start, 1));
  EXPECT_EQ(start, 11);
  EXPECT_EQ(list, (TLogicProviderIDs{&first, &told, &untold, &second}));
}

TEST(AllocProvider, BlocksTakenOutOfAnOrderedListLeaveSearchesAsTheWholeListSortedAndWalked) {
  AllocScope scope;
  std::uint32_t seed = 75;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (int round = 0; round < 300; ++round) {
    TTestAllocator allocator;
    TLogicProviderIDs& list = allocator.GetLogicAllocList();
    std::vector<std::unique_ptr<TFakeLogicProvider>> providers;
    const std::uint32_t count = 2 + next(round % 5 == 4 ? 90 : 14);
    for (std::uint32_t i = 0; i < count; ++i) {
      // Bases repeat, so that blocks and signal providers share them.
      providers.push_back(std::make_unique<TFakeLogicProvider>(
          6, static_cast<std::uint16_t>(1 + next(30)), static_cast<std::uint16_t>(next(4))));
      providers.back()->flag = next(2) == 0;
      list.push_back(providers.back().get());
    }
    for (int step = 0; step < 8 && !list.empty(); ++step) {
      const auto length = static_cast<std::uint16_t>(1 + next(3));
      const FullSearch expected = SearchWholeList(list, length, allocator.GetMaxLogicAddress());
      std::uint16_t start = 0;
      ASSERT_EQ(allocator.FindFreeLogicRange(start, length), expected.found) << round << "/" << step;
      ASSERT_EQ(start, expected.start) << round << "/" << step;
      ASSERT_EQ(list, expected.order) << round << "/" << step;
      // A block that moves after the search, as a read moves a block to its stored base; some
      // of the blocks taken out are those that moved.
      if (next(2) == 0) {
        auto* moved = static_cast<TFakeLogicProvider*>(list[next(static_cast<std::uint32_t>(list.size()))]);
        moved->base = static_cast<std::uint16_t>(1 + next(30));
        allocator.LogicBlockMoved(moved);
      }
      for (std::uint32_t n = 1 + next(3); n != 0 && !list.empty(); --n) {
        auto* gone = static_cast<TFakeLogicProvider*>(list[next(static_cast<std::uint32_t>(list.size()))]);
        TLogicProviderIDs without = list;
        without.erase(std::find(without.begin(), without.end(), gone));
        ASSERT_TRUE(allocator.EraseLogicBlock(gone, gone->base)) << round << "/" << step;
        ASSERT_EQ(list, without) << round << "/" << step;
        ASSERT_FALSE(allocator.EraseLogicBlock(gone, gone->base)) << round << "/" << step;
      }
    }
  }
}

// On a real network device: whenever the allocator answers that one more pot block fits, the
// next block made gets its address, up to the last address below 512, and then it answers no.
TEST(AllocProvider, ThePotAnswerOfARealDeviceHoldsForTheNextBlock) {
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  Mpd_ns::IAllocProvider* allocation = device->GetAllocProvider();
  ASSERT_NE(allocation, nullptr);
  std::vector<std::unique_ptr<Mpd_ns::TMPObject>> owners;
  std::vector<std::unique_ptr<Mpd_ns::TPotProviderID>> blocks;
  bool refused = false;
  for (std::uint32_t i = 0; i < 600 && !refused; ++i) {
    SCOPED_TRACE(i);
    const bool fits = allocation->CanAllocPotBlocks(1, 1);
    owners.push_back(std::make_unique<Mpd_ns::TMPObject>(device, 200 + i, 0, 0));
    blocks.push_back(std::make_unique<Mpd_ns::TPotProviderID>(
        owners.back().get(), std::uint8_t{1}, std::uint16_t{1}, std::uint8_t{1}, nullptr));
    EXPECT_EQ(blocks.back()->GetFirstAddress() != 0, fits);
    if (fits) {
      EXPECT_LT(blocks.back()->GetFirstAddress(), 512);
    }
    refused = !fits;
  }
  EXPECT_TRUE(refused) << "the device never ran out of pot addresses";
  // Blocks go before their owners.
  blocks.clear();
}
