#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Platform/SettingsStore.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/QRBOptions.h"
#include "support/LogCapture.h"
#include "support/ProtocolLog.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using Platform::SettingsScope;
using Platform::SettingsStore;
using Qrbutil_ns::TQRBOptions;

namespace {

constexpr std::int32_t kUser = 1;
constexpr std::int32_t kMachine = 2;

class QRBOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QRB_CONFIG_DIR", (scratch_.Path() / "user").c_str(), 1);
    ::setenv("QRB_MACHINE_CONFIG_DIR", (scratch_.Path() / "machine").c_str(), 1);
  }
  SettingsStore& User() { return SettingsStore::ForScope(SettingsScope::User); }
  QrbTest::ProtocolMask mask_;
  QrbTest::ScratchFolder scratch_;
};

const wchar_t* kKey = L"Software\\QRB\\Mixer Tool";

TEST_F(QRBOptionsTest, AMissingUserKeyIsCreatedAndTheProbeLeavesNothingBehind) {
  EXPECT_FALSE(TQRBOptions::IsKnownQRBApp(L"Mixer Tool", kUser));
  TQRBOptions options(kUser, L"Mixer Tool", L"");
  EXPECT_FALSE(options.IsReadOnly());
  EXPECT_TRUE(User().KeyExists(kKey));
  EXPECT_TRUE(User().ValueNames(kKey).empty());
  EXPECT_EQ(options.GetIntValue(L"debuglevel"), 0);
  EXPECT_EQ(options.GetStringValue(L"debugfilename"), L"");
  EXPECT_TRUE(TQRBOptions::IsKnownQRBApp(L"Mixer Tool", kUser));
  EXPECT_FALSE(TQRBOptions::IsKnownQRBApp(L"Mixer", kUser));
}

TEST_F(QRBOptionsTest, ValuesAreCachedByKindAndFoundOnlyUnderTheirExactName) {
  ASSERT_TRUE(User().WriteString(kKey, L"debuglevel", L"12"));
  ASSERT_TRUE(User().WriteNumber(kKey, L"Count", 0xFFFFFFFEu));
  Platform::SettingsValue expand;
  expand.kind = Platform::SettingsValueKind::ExpandString;
  expand.text = L"$HOME/trace";
  ASSERT_TRUE(User().WriteValue(kKey, L"debugfilename", expand));
  ASSERT_TRUE(User().WriteBinary(kKey, L"Blob", {1, 2}));
  ASSERT_TRUE(User().WriteString(kKey, L"Hex", L"$1F"));
  ASSERT_TRUE(User().WriteString(kKey, L"Word", L"twelve"));
  ASSERT_TRUE(User().WriteString(kKey + std::wstring(L"\\Sub"), L"debuglevel", L"3"));

  TQRBOptions options(kUser, L"Mixer Tool", L"");
  struct Case {
    const wchar_t* name;
    std::int32_t number;
    const wchar_t* text;
  };
  const Case cases[] = {
      {L"debuglevel", 12, L"12"}, {L"DebugLevel", 0, L""},  // another spelling is another name
      {L"Count", -2, L"-2"},                                // a stored number is a 32-bit integer
      {L"debugfilename", 0, L""},                           // expandable texts are not read
      {L"Blob", 0, L""},                                    // nor binary data
      {L"Hex", 31, L"$1F"},       {L"absent", 0, L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(options.GetIntValue(c.name), c.number) << c.name;
    EXPECT_EQ(options.GetStringValue(c.name), c.text) << c.name;
  }
  EXPECT_THROW(options.GetIntValue(L"Word"), std::invalid_argument);

  TQRBOptions sub(kUser, L"Mixer Tool", L"Sub");
  EXPECT_EQ(sub.GetIntValue(L"debuglevel"), 3);
  EXPECT_EQ(sub.GetIntValue(L"Count"), 0);
}

TEST_F(QRBOptionsTest, AValueOfAnUnknownKindIsLoggedAndReadsAsAbsent) {
  fs::create_directories(scratch_.Path() / "user");
  std::ofstream(scratch_.Path() / "user" / SettingsStore::kFileName)
      << "[Software\\QRB\\Mixer Tool]\n\"later\"=qword:0000000000000001\n\"n\"=dword:00000005\n";
  QrbTest::LogCapture capture;
  TQRBOptions options(kUser, L"Mixer Tool", L"");
  EXPECT_EQ(options.GetIntValue(L"later"), 0);
  EXPECT_EQ(options.GetIntValue(L"n"), 5);
  EXPECT_TRUE(capture.Contains(L"Unknown data type for : later"));
}

TEST_F(QRBOptionsTest, AScopeThatCannotBeWrittenIsReadOnlyAndCreatesNothing) {
  // The machine folder lies below a regular file: nothing can be created there.
  std::ofstream(scratch_.Path() / "plain") << "x";
  ::setenv("QRB_MACHINE_CONFIG_DIR", (scratch_.Path() / "plain" / "machine").c_str(), 1);
  QrbTest::LogCapture capture;
  TQRBOptions options(kMachine, L"Mixer Tool", L"Sub");
  EXPECT_TRUE(options.IsReadOnly());
  EXPECT_EQ(options.GetIntValue(L"debuglevel"), 0);
  EXPECT_FALSE(TQRBOptions::IsKnownQRBApp(L"Mixer Tool", kMachine));
  EXPECT_TRUE(fs::is_regular_file(scratch_.Path() / "plain"));
  if (::geteuid() == 0) {
    // Elevated: the write was tried and failed.
    EXPECT_TRUE(capture.Contains(L"Registry path is readonly"));
  }
}

TEST_F(QRBOptionsTest, AReadOnlyUserScopeStillReadsItsValues) {
  ASSERT_TRUE(User().WriteNumber(kKey, L"debuglevel", 4));
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  fs::permissions(scratch_.Path() / "user", fs::perms::owner_read | fs::perms::owner_exec);
  QrbTest::LogCapture capture;
  TQRBOptions options(kUser, L"Mixer Tool", L"");
  EXPECT_TRUE(options.IsReadOnly());
  EXPECT_EQ(options.GetIntValue(L"debuglevel"), 4);
  EXPECT_TRUE(capture.Contains(L"Registry path is readonly (\\Software\\QRB\\Mixer Tool)"));
  fs::permissions(scratch_.Path() / "user", fs::perms::owner_all);
}

TEST_F(QRBOptionsTest, TheMachineScopeWithoutElevationOpensReadOnlyAndCreatesNoLevel) {
  if (::geteuid() == 0) GTEST_SKIP() << "runs elevated";
  TQRBOptions options(kMachine, L"Mixer Tool", L"");
  EXPECT_TRUE(options.IsReadOnly());
  EXPECT_FALSE(fs::exists(scratch_.Path() / "machine"));
}

}  // namespace
