// Correction, compression and the uniqueness report of a device's logic address blocks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/DeviceFakes.h"
#include "support/ScratchFolder.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
using QrbTest::TFakeLogicProvider;

namespace {

struct LogicScope {
  // The class registrations and constants are shared by the process, so each test sets them up
  // afresh; the built-in text keeps the address limit independent of what an earlier test had set.
  LogicScope() {
    RegisterMPTypes();
    QrbTest::LeaveOutLogicContainer();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  }
  ~LogicScope() { UnregisterMPTypes(); }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

// Owns the fake blocks while the device's two lists hold plain pointers to them. It must be
// declared after the project, so that it is destroyed while the device still exists.
struct Blocks {
  explicit Blocks(TBaseDevice* device) : device(device) {}
  // Runs before all frees the blocks, so the lists never keep pointers to deleted objects.
  ~Blocks() {
    device->GetLogicAllocList().clear();
    device->GetLogicProviderIDs().clear();
  }
  // The block enters both lists and gets a pointer to the allocation list. The returned pointer
  // stays valid when all grows, since only the unique_ptrs move.
  TFakeLogicProvider* Add(std::uint16_t base, std::uint16_t length, std::uint8_t number = 64) {
    all.push_back(std::make_unique<TFakeLogicProvider>(6, base, length, number));
    TFakeLogicProvider* block = all.back().get();
    block->allocList = &device->GetLogicAllocList();
    device->GetLogicAllocList().push_back(block);
    device->GetLogicProviderIDs().push_back(block);
    return block;
  }
  TBaseDevice* device;
  std::vector<std::unique_ptr<TFakeLogicProvider>> all;
};

// A file that can't be opened reads as an empty string, which then fails the comparison with the
// expected report.
std::string ReadFile(const std::wstring& path) {
  std::ifstream in(Platform::ToUtf8(path));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(DeviceLogicIDs, CompressionAndCorrectionTable) {
  LogicScope scope;
  struct Case {
    const char* name;
    std::int32_t mode;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> blocks;
    std::int32_t result;
    std::vector<std::uint16_t> bases;
  };
  // Mode 0 corrects, mode 1 compresses. A block ending at 3990 + 10 = 4000 stays, one reaching
  // 4005 has to move, and blocks 1 to 10 leave 11 as the first free base. In the give-up case the
  // 600 long block finds no room, the last one moves to 3471, just before 3500, and the restarted
  // walk fails on the 600 again: -1, with the move kept. In mode 1 the bases 20 and 40 become 11
  // and 21, two moves.
  const Case cases[] = {
      {"all within the limit", 0, {{1, 10}, {3990, 10}}, 0, {1, 3990}},
      {"base plus length at the limit is within", 0, {{3990, 10}}, 0, {3990}},
      {"a block beyond the limit moves to the first free range",
       0,
       {{1, 10}, {3995, 10}},
       1,
       {1, 11}},
      {"a block that finds no room is reported once", 0, {{1, 3990}, {3995, 20}}, 1, {1, 3995}},
      {"a second failure after a restart gives up",
       0,
       {{1, 3470}, {3500, 600}, {3990, 20}},
       -1,
       {1, 3500, 3471}},
      {"gaps close in turn", 1, {{1, 10}, {20, 10}, {40, 10}}, 2, {1, 11, 21}},
      {"no gaps, nothing to do", 1, {{1, 10}, {11, 10}, {21, 5}}, 0, {1, 11, 21}},
  };
  for (const Case& c : cases) {
    // A new project for each row, so no block of an earlier row takes up addresses.
    QrbTest::TestDeviceProject sample;
    TBaseDevice* device = sample.AddDevice(13, 64);
    Blocks blocks(device);
    for (const auto& [base, length] : c.blocks) blocks.Add(base, length);
    EXPECT_EQ(device->CompressLogicIDs(c.mode), c.result) << c.name;
    for (std::size_t i = 0; i < c.bases.size(); ++i)
      EXPECT_EQ(blocks.all[i]->GetBase(), c.bases[i]) << c.name << " block " << i;
  }
}

TEST(DeviceLogicIDs, UniquenessReportNamesTheCollisionsAndTheirUsers) {
  LogicScope scope;
  QrbTest::ScratchFolder state;
  ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  // The space and the slash are missing from the report's file name expected below, which has
  // Core1A.
  device->SetPropertyText(L"Name", L"Core 1/A");
  {
    // The same address under two device numbers is no collision.
    Blocks blocks(device);
    blocks.Add(5, 4, 64);
    blocks.Add(5, 4, 65);
    std::wstring path;
    EXPECT_FALSE(device->CheckLogicIDsUnique(false, path));
  }
  {
    Blocks blocks(device);
    blocks.Add(5, 4);
    // Addresses 5 to 8 and 5 to 6 share both 5 and 6, but the report has one entry for the pair of
    // blocks.
    TFakeLogicProvider* twin = blocks.Add(5, 2);
    // Device number 64 in the top byte and address 5 below give 0x40000005, the address printed in
    // the report as 64.5.
    QrbTest::TFakeLogicID user(nullptr, nullptr, (64u << 24) | 5, 6);
    user.idName = L"FaderStart";
    twin->users.push_back(&user);
    std::wstring path;
    ASSERT_TRUE(device->CheckLogicIDsUnique(false, path));
    EXPECT_EQ(path,
              Platform::FromUtf8((state.Path() / "qrb" / "LOGIC_DEDUPLICATE_Core1A.txt").string()));
    EXPECT_EQ(ReadFile(path),
              "------------------------------------\n"
              "LogicID Long Logic 64.5 - Address 40000005 is not Unique\n"
              "used in: global.FaderStart\n");
    // With fix, a block that cannot take a new base is reported once and the check ends.
    ASSERT_TRUE(device->CheckLogicIDsUnique(true, path));
    EXPECT_EQ(ReadFile(path),
              "------------------------------------\n"
              "LogicID Long Logic 64.5 - Address 40000005 is not Unique\n"
              "used in: global.FaderStart\n"
              "Could not fix automatically\n");
    // A block that takes a new base is reported once; the restarted walk finds it unique.
    twin->dedupBase = 100;
    // The answer is still true after a successful fix, since a collision was found; the next call
    // without one answers false.
    ASSERT_TRUE(device->CheckLogicIDsUnique(true, path));
    EXPECT_EQ(ReadFile(path),
              "------------------------------------\n"
              "LogicID Long Logic 64.5 - Address 40000005 is not Unique\n"
              "used in: global.FaderStart\n");
    EXPECT_EQ(twin->GetBase(), 100);
    EXPECT_FALSE(device->CheckLogicIDsUnique(false, path));
  }
  ::unsetenv("XDG_STATE_HOME");
}

TEST(DeviceLogicIDs, AnUnwritableReportFolderAnswersFalse) {
  LogicScope scope;
  QrbTest::ScratchFolder state;
  // A regular file stands where the state folder should be, so no report folder can be made below
  // it.
  const std::filesystem::path blocker = state.Path() / "file";
  std::ofstream(blocker) << "x";
  ::setenv("XDG_STATE_HOME", blocker.c_str(), 1);
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  Blocks blocks(device);
  blocks.Add(5, 4);
  blocks.Add(5, 4);
  std::wstring path;
  // The two blocks do collide, so false here means that no report was written; a caller can't take
  // it as proof of unique addresses.
  EXPECT_FALSE(device->CheckLogicIDsUnique(false, path));
  ::unsetenv("XDG_STATE_HOME");
}
