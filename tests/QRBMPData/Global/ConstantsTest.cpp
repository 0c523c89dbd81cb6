// The constants file: the built-in text's values per controller type, the reading rules of a
// "Consts.ini" in the working folder, and the answers a real device of the sample gets.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "support/ModelFakes.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"
#include "support/TestObjects.h"

using namespace Mpd_ns;
using QrbTest::TFakeDevice;

namespace {

// The process's one instance goes back to the built-in text, as a fresh process reads it.
struct ConstantsScope {
  ~ConstantsScope() { TConstants::Instance().SetLines(TConstants::GetBuiltInText()); }
};

// Reads "Consts.ini" with the given content from a scratch working folder.
class ConstantsFile {
 public:
  explicit ConstantsFile(const std::string& content) : previous_(std::filesystem::current_path()) {
    std::ofstream(scratch_.Path() / "Consts.ini", std::ios::binary) << content;
    std::filesystem::current_path(scratch_.Path());
    TConstants::Instance().ReadIniFile();
  }
  ~ConstantsFile() { std::filesystem::current_path(previous_); }

 private:
  QrbTest::ScratchFolder scratch_;
  std::filesystem::path previous_;
};

struct Lookup {
  const wchar_t* name;
  std::uint32_t coreType;  // 0: an object outside any device
  std::uint32_t expected;
};

void ExpectLookups(const std::vector<Lookup>& lookups) {
  QrbTest::TFrameworkScope framework;
  TFakeDevice device(nullptr, 64);
  for (const Lookup& row : lookups) {
    device.hwType = row.coreType;
    IMPObject* object = row.coreType ? &device : nullptr;
    EXPECT_EQ(TConstants::Instance().GetConst(row.name, object), row.expected)
        << Platform::ToUtf8(row.name) << " for type " << row.coreType;
  }
}

TEST(Constants, TheBuiltInTextAnswersPerControllerType) {
  ConstantsScope constants;
  TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  ExpectLookups({
      {L"MAX_USERS", 0, 20},
      {L"MAX_USERS", 185, 20},
      {L"MAX_USERS", 186, 20},
      {L"MAX_USERS", 9183, 20},
      {L"MAX_FADERS", 185, 48},
      {L"MAX_FADERS", 186, 24},
      {L"MAX_FADERS", 0, 48},
      {L"MAX_FADERS", 4711, 48},  // a type without a section of its own
      {L"RESOURCE.MAX_MIXERS", 186, 1},
      {L"MAX_MIXERS", 186, 1},
      {L"RESOURCE.MAX_MIXERS", 185, 4},
      {L"BASE_USERID", 0, 0x8000},
      {L"DEFINED", 0, 0x7FFFFFFE},
      {L"ALLOW_BUS_TYPES", 186, 9},
      {L"DSP_PLUGIN_MASK", 185, 1},
      {L"DSP_PLUGIN_MASK", 9184, 2},
      {L"FIT_MACRO_PROC_STAGEBOXCTRL", 9183, 0x1109},
      {L"FIT_MACRO_PROC_SUMBLOCK", 185, 0x1014},
      {L"MIN_OF_COUNT", 9183, 4},
      {L"MIN_OF_COUNT", 186, 6},
      {L"SOF_INPUTS_DIVIDER", 9184, 4},
      {L"SUPPORTCOREREDUNDANCY", 9183, 1},
      {L"SUPPORTCOREREDUNDANCY", 9184, 0},
      {L"AUTOMATION_GLOBALLOGIC_RANGE", 185, 20},
      // Unknown keys answer 0 every time they are asked.
      {L"NO_SUCH_LIMIT", 0, 0},
      {L"NO_SUCH_LIMIT", 186, 0},
      {L"NO_SUCH_LIMIT", 0, 0},
  });
}

TEST(Constants, AConstantsFileFollowsTheIniRulesAndTheDefaultSectionReachesEveryOther) {
  ConstantsScope constants;
  struct Case {
    const char* what;
    std::string file;
    std::vector<Lookup> lookups;
  };
  const Case cases[] = {
      {"a key written in lower case, spaces and comments",
       "; limits\r\n[Default]\r\n  max_users =  30 "
       "\r\n\r\nMAX_FADERS=48\r\n[186]\r\nMax_Faders=24\r\n",
       {{L"MAX_USERS", 0, 30}, {L"MAX_USERS", 186, 30}, {L"MAX_FADERS", 186, 24}}},
      {"hexadecimal and values that are no integer",
       "[Default]\nBASE_USERID=0x8000\nMAX_USERS=12abc\nMAX_BUSES=\nMAX_MIXERS=-1\n",
       {{L"BASE_USERID", 0, 32768},
        {L"MAX_USERS", 0, 0},
        {L"MAX_BUSES", 0, 0},
        {L"MAX_MIXERS", 0, 0xFFFFFFFF}}},
      {"a section written before \"Default\" loses the keys \"Default\" also sets",
       "[186]\nMAX_FADERS=24\nMAX_SCRIPTS=0\nONLY_186=5\n[Default]\nMAX_FADERS=48\nMAX_SCRIPTS="
       "100\n",
       {{L"MAX_FADERS", 186, 48},
        {L"MAX_SCRIPTS", 186, 100},
        {L"ONLY_186", 186, 5},
        {L"ONLY_186", 0, 0},
        {L"ONLY_186", 185, 0}}},
      {"only the section named exactly \"Default\" gives defaults",
       "[DEFAULT]\nMAX_USERS=7\n[Default]\nMAX_FADERS=9\n",
       {{L"MAX_USERS", 0, 0}, {L"MAX_FADERS", 0, 9}}},
      {"a repeated key: its first line counts; a repeated section adds to the first",
       "[Default]\nMAX_USERS=1\nmax_users=2\n[186]\nA=1\n[186]\nB=2\n",
       {{L"MAX_USERS", 0, 1}, {L"A", 186, 1}, {L"B", 186, 2}}},
      {"an empty file holds no constants", "", {{L"MAX_USERS", 0, 0}, {L"MAX_FADERS", 186, 0}}},
      {"a byte-order mark is no part of the first line",
       "\xEF\xBB\xBF[Default]\nMAX_USERS=3\n",
       {{L"MAX_USERS", 0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConstantsFile file(c.file);
    ExpectLookups(c.lookups);
  }
  // Without a file the built-in text is read again.
  QrbTest::ScratchFolder empty;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(empty.Path());
  TConstants::Instance().ReadIniFile();
  std::filesystem::current_path(previous);
  ExpectLookups({{L"MAX_USERS", 0, 20}, {L"MAX_FADERS", 186, 24}});
}

// A hostile file of many sections and many defaults is read without copying one into the other.
TEST(Constants, AFileOfManySectionsAndDefaultsReadsAtOnce) {
  ConstantsScope constants;
  std::vector<std::wstring> lines = {L"[Default]"};
  constexpr int kCount = 20000;
  for (int i = 0; i < kCount; ++i)
    lines.push_back(L"K" + std::to_wstring(i) + L"=" + std::to_wstring(i));
  for (int i = 0; i < kCount; ++i) lines.push_back(L"[" + std::to_wstring(i) + L"]");
  lines.push_back(L"K5=77");
  const auto start = std::chrono::steady_clock::now();
  TConstants::Instance().SetLines(lines);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  ExpectLookups({{L"K5", 185, 5}, {L"K5", kCount - 1, 77}, {L"K19999", 186, 19999}});
}

TEST(Constants, ALookupIsLoggedWithTheSectionThatAnswered) {
  ConstantsScope constants;
  QrbTest::TFrameworkScope framework;
  TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  TFakeDevice device(nullptr, 64);
  device.hwType = 186;
  const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
    TConstants::Instance().GetConst(L"MAX_FADERS", &device);
    TConstants::Instance().GetConst(L"RESOURCE.MAX_USERS", nullptr);
  });
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"GetConst: <186.MAX_FADERS> source=INI value=24"));
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"GetConst: <Default.MAX_USERS> source=INI value=20"));
}

// The real devices of the sample: their cores are of the part types 185 and 186.
TEST(Constants, ADeviceOfTheSampleAsksTheSectionOfItsCore) {
  QrbTest::SampleNetDeviceScope scope;
  TNetDevice* large = scope.AddSampleDevice(L"Hall");
  ASSERT_NE(large, nullptr);
  ASSERT_EQ(large->GetCoreTypeNumber(), QrbTest::kSampleCoreL);
  auto* small =
      dynamic_cast<TNetDevice*>(scope.manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}));
  ASSERT_NE(small, nullptr);
  if (small->GetIOUnit(1)) small->DeleteIOUnit(1);
  ASSERT_NE(QrbTest::InsertSampleUnit(small, 186, 1), nullptr);
  ASSERT_EQ(small->GetCoreTypeNumber(), 186u);
  IIOUnit* stage = large->GetIOUnit(10);
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(large->GetConst(L"MAX_FADERS"), 48);
  EXPECT_EQ(stage->AsMPO()->GetConst(L"MAX_FADERS"), 48) << "a unit asks for its device";
  EXPECT_EQ(small->GetConst(L"MAX_FADERS"), 24);
  EXPECT_EQ(small->GetConst(L"MAX_TFT_VIEWS"), 10);
  EXPECT_EQ(small->GetConst(L"MAX_USERS"), 20);
  EXPECT_EQ(large->GetConst(L"NO_SUCH_LIMIT", nullptr, 7, 0), 7) << "the caller's default";
}

}  // namespace
