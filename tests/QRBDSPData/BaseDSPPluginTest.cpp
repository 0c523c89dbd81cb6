// The parameter words of a DSP plug-in: set-up, single parameters packed into their bit fields,
// the texts of the editor lists, and the stored form in every block format.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBDSPData/BaseDSPPlugin.h"
#include "support/BlockFormats.h"
#include "support/TestObjects.h"

namespace {

using namespace Qrbdspinfo_ns;

std::int32_t IndexOf(TBaseDSPPlugin& plugin, const wchar_t* name) {
  TDSPParamInfo info;
  for (std::int32_t i = 0; plugin.GetParamInfo(i, info); ++i)
    if (std::wstring(info.Name) == name) return i;
  ADD_FAILURE() << Platform::ToUtf8(name);
  return -1;
}

TEST(BaseDSPPlugin, ANewPluginTakesItsIDWordsAndDefaultsOnce) {
  QrbTest::TFrameworkScope framework;
  TBaseDSPPlugin plugin(nullptr);
  EXPECT_EQ(plugin.GetID(), 0u);
  EXPECT_EQ(plugin.GetWordCount(), 0u);
  EXPECT_EQ(plugin.GetPluginInfo(), nullptr);
  EXPECT_TRUE(plugin.InitPlugin(0x0A, 1));
  EXPECT_EQ(plugin.GetID(), 0x0A01u);
  EXPECT_EQ(plugin.GetPluginID(), 0x0Au);
  EXPECT_EQ(plugin.GetInstance(), 1u);
  ASSERT_EQ(plugin.GetWordCount(), 1u);
  EXPECT_EQ(plugin.GetParamLong(0), 0x100483E8u);
  EXPECT_FALSE(plugin.InitPlugin(0x0A, 1));
  EXPECT_EQ(plugin.GetParamLong(0), 0x100483E8u);
  // An edited parameter goes back to its default; existing words keep what no default covers.
  plugin.SetParamLong(0, 0x80000000u);
  EXPECT_TRUE(plugin.InitPlugin(0x0A, 1));
  EXPECT_EQ(plugin.GetParamLong(0), 0x900483E8u);
  // Another plug-in: its own description and word count, at once.
  EXPECT_TRUE(plugin.InitPlugin(0x23, 2));
  EXPECT_EQ(std::wstring(plugin.GetPluginInfo()->Name), L"Steel Unit 4");
  EXPECT_EQ(plugin.GetWordCount(), 4u);
  EXPECT_EQ(plugin.GetParamLong(3), 0x03000000u);  // "Channel" 3
  // Instance 0 is a valid set-up; an unknown plug-in only takes its ID.
  EXPECT_TRUE(plugin.InitPlugin(0x3A, 0));
  EXPECT_EQ(plugin.GetID(), 0x3A00u);
  EXPECT_EQ(plugin.GetWordCount(), 1u);
  EXPECT_TRUE(plugin.InitPlugin(0x99, 1));
  EXPECT_EQ(plugin.GetID(), 0x9901u);
  EXPECT_EQ(plugin.GetWordCount(), 1u);
  EXPECT_EQ(plugin.GetPluginInfo(), nullptr);
}

TEST(BaseDSPPlugin, ParametersArePackedIntoTheirFieldsAndReadBack) {
  QrbTest::TFrameworkScope framework;
  struct Case {
    std::uint16_t plugin;
    const wchar_t* param;
    std::int32_t value;
    std::uint32_t mask, field;  // the expected bits of the word under mask
    std::int32_t read;
  };
  const Case cases[] = {
      {0x0A, L"Gain", -5, 0x0FF00000u, 0xFBu << 20, -5},
      {0x0A, L"Gain", -61, 0x0FF00000u, 0xC4u << 20, -60},  // clamped to min
      {0x0C, L"Threshold", 200, 0xFFu, 20u, 20},
      {0x0C, L"Threshold", -20, 0xFFu, 0xECu, -20},
      {0x03, L"Bus  1-32", -1, 0xFFFFFFFFu, 0xFFFFFFFFu, -1},
      {0x03, L"Bus  1-32", 0x0F0F, 0xFFFFFFFFu, 0x0F0Fu, 0x0F0F},  // not clamped to max -1
      // A list takes indexes up to max - 1: max itself is its last step.
      {0x0A, L"Type", 4, 0x60000000u, 3u << 29, 3},
      {0x0A, L"Frequency", 61, 0x7FFFu, 20000u, 20000},
      {0x0A, L"Frequency", -3, 0x7FFFu, 22u, 22},
      {0x0A, L"Quality", 31, 0xF8000u, 30u << 15, 30},
      {0x09, L"Direction", 15, 0xFu, 14u, 14},
      {0x1F, L"Level", -800, 0x1FFF0000u, 0x1CE0u << 16, -800},
      {0x3C, L"Gain", -500, 0x3FFu, 0x20Cu, -500},
      {0x2C, L"State", 0, 0x10000000u, 1u << 28, 1},  // min 1
  };
  for (const Case& c : cases) {
    TBaseDSPPlugin plugin(nullptr);
    plugin.InitPlugin(c.plugin, 1);
    const std::int32_t index = IndexOf(plugin, c.param);
    const std::uint32_t before = plugin.GetParamLong(0);
    const bool changed = plugin.SetParm(index, c.value, false);
    const std::uint32_t after = plugin.GetParamLong(0);
    EXPECT_EQ(after & c.mask, c.field) << Platform::ToUtf8(c.param) << " " << c.value;
    EXPECT_EQ(after & ~c.mask, before & ~c.mask) << Platform::ToUtf8(c.param);
    EXPECT_EQ(changed, after != before) << Platform::ToUtf8(c.param) << " " << c.value;
    EXPECT_EQ(plugin.GetParm(index), c.read) << Platform::ToUtf8(c.param) << " " << c.value;
  }
}

TEST(BaseDSPPlugin, TheAllWordsFlagSetsTheFieldOfEveryWord) {
  QrbTest::TFrameworkScope framework;
  TBaseDSPPlugin plugin(nullptr);
  plugin.InitPlugin(0x23, 1);
  const std::int32_t state = IndexOf(plugin, L"State");
  EXPECT_TRUE(plugin.SetParm(state, 1, true));
  for (std::uint32_t w = 0; w < 4; ++w)
    EXPECT_EQ(plugin.GetParamLong(w), 0x10000000u | (w << 24)) << w;
  EXPECT_FALSE(plugin.SetParm(state, 1, true));
  // Without the flag only the parameter's own word.
  EXPECT_TRUE(plugin.SetParm(state, 0, false));
  EXPECT_EQ(plugin.GetParamLong(0), 0u);
  EXPECT_EQ(plugin.GetParamLong(1), 0x11000000u);
}

TEST(BaseDSPPlugin, WordsOutsideThePluginReadZeroAndTakeNothing) {
  QrbTest::TFrameworkScope framework;
  TBaseDSPPlugin plugin(nullptr);
  plugin.InitPlugin(0x0C, 1);
  const std::uint32_t word = plugin.GetParamLong(0);
  EXPECT_EQ(plugin.GetParamLong(5), 0u);
  EXPECT_FALSE(plugin.SetParamLong(5, 7));
  EXPECT_EQ(plugin.GetParamLong(5), 0u);
  EXPECT_EQ(plugin.GetWordCount(), 1u);
  EXPECT_EQ(plugin.GetParamLong(0), word);
  EXPECT_FALSE(plugin.SetParamLong(0, word));
  EXPECT_TRUE(plugin.SetParamLong(0, word + 1));
  // Parameters that the plug-in does not have.
  EXPECT_FALSE(plugin.SetParm(3, 1, false));
  EXPECT_FALSE(plugin.SetParm(-1, 1, false));
  EXPECT_EQ(plugin.GetParm(3), 0);
  TDSPParamInfo info;
  EXPECT_FALSE(plugin.GetParamInfo(3, info));
  EXPECT_TRUE(plugin.GetParamInfo(2, info));
  EXPECT_EQ(std::wstring(info.Name), L"Release");
  // A steel unit whose words a file cut short (one word under its ID): the missing words take
  // nothing and report no change.
  TBaseDSPPlugin cut(nullptr);
  cut.InitPlugin(0x0A, 1);
  cut.SetParamLong(0, 0);
  cut.SetID(0x2201, 1);
  ASSERT_EQ(cut.GetWordCount(), 1u);
  EXPECT_FALSE(cut.SetParm(6, 1, false));  // "State" of word 1
  EXPECT_EQ(cut.GetParm(6), 0);
  EXPECT_TRUE(cut.SetParm(0, 1, true));
  EXPECT_FALSE(cut.SetParm(0, 1, true));
  EXPECT_EQ(cut.GetParamLong(0), 0x10000000u);
}

TEST(BaseDSPPlugin, NamesAndParameterTextsAreThoseOfTheEditorLists) {
  QrbTest::TFrameworkScope framework;
  TBaseDSPPlugin plugin(nullptr);
  EXPECT_EQ(plugin.GetPluginName(), L"(Unknown)");
  EXPECT_EQ(plugin.GetParamsText(), L"");
  plugin.InitPlugin(0x0C, 2);
  EXPECT_EQ(plugin.GetPluginName(), L"Lim 2");
  EXPECT_EQ(plugin.GetParamsText(), L"State: OFF, Threshold: 20 dB, Release: 20 dB/s");
  plugin.InitPlugin(0x0A, 1);
  EXPECT_EQ(plugin.GetParamsText(),
            L"State: ON, Type: Bell, Frequency: 1000 Hz, Quality: 0.9, Gain: 0.0 dB");
  // A parameter that is not shown gives its plain number.
  plugin.InitPlugin(0x1E, 1);
  plugin.SetParm(IndexOf(plugin, L"Mic. Avail."), 1, false);
  EXPECT_EQ(plugin.GetParamsText(),
            L"Gain: 0 dB, Phase: OFF, 1, 48V Phantompower: OFF, Analog Gain: 0 dB");
  // The program bus: eight buses a group, up to bus 48.
  plugin.InitPlugin(0x03, 2);
  EXPECT_EQ(plugin.GetParamsText(), L"Bus 33 - 40: 11111111 Bus 41 - 48: 11111111 ");
  plugin.InitPlugin(0x03, 1);
  plugin.SetParm(0, 0x80000105, false);
  EXPECT_EQ(plugin.GetParamsText(),
            L"Bus 1 - 8: 10100000 Bus 9 - 16: 10000000 Bus 17 - 24: 00000000 "
            L"Bus 25 - 32: 00000001 ");
}

// What a block filter writes of a plug-in: its ID in the block header, its words in
// "&Parameters"; reading replaces the words and with them the description.
// A copy made through the object's own binary form keeps the whole ID and every word.
TEST(BaseDSPPlugin, ACopyKeepsTheIDAndTheWords) {
  QrbTest::TFrameworkScope framework;
  TBaseDSPPlugin source(nullptr);
  source.InitPlugin(0x23, 4);
  source.SetParamLong(3, 0x12345678u);
  TBaseDSPPlugin copy(nullptr);
  copy.CopyFrom(&source);
  EXPECT_EQ(copy.GetID(), 0x2304u);
  ASSERT_EQ(copy.GetWordCount(), 4u);
  EXPECT_EQ(copy.GetParamLong(3), 0x12345678u);
  EXPECT_TRUE(copy.IsEqualTo(&source));
  copy.SetParm(0, 1, false);
  EXPECT_FALSE(copy.IsEqualTo(&source));
}

class BaseDSPPluginFormats : public ::testing::TestWithParam<QrbTest::BlockFormat> {};

TEST_P(BaseDSPPluginFormats, APluginKeepsItsIDAndWordsThroughTheFormat) {
  QrbTest::TFrameworkScope framework;
  TBaseDSPPlugin written(nullptr);
  written.InitPlugin(0x22, 3);
  written.SetParamLong(1, 0xDEADBEEFu);
  Platform::MemoryStream stream;
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &stream, 0)->Write(L"QX9", &written),
            Bo_ns::BF_FIRST_ERROR);
  TBaseDSPPlugin read(nullptr);
  read.InitPlugin(0x0A, 1);
  Platform::MemoryStream in(stream.Bytes());
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &in, 0)->Read(L"QX9", &read),
            Bo_ns::BF_GENERAL_WARNING);
  ASSERT_EQ(read.GetWordCount(), 3u);
  for (std::uint32_t w = 0; w < 3; ++w) EXPECT_EQ(read.GetParamLong(w), written.GetParamLong(w));
  // The 8-bit binary format's block header holds the instance number alone; the JSON form
  // carries no block IDs.
  EXPECT_EQ(read.GetID(), QrbTest::StoredBlockID(GetParam(), 0x2203u));
  if (read.GetID() != 0x2203u) return;
  EXPECT_EQ(std::wstring(read.GetPluginInfo()->Name), L"Steel Unit 3");
  EXPECT_EQ(read.GetParamsText(), written.GetParamsText());

  // Without the children the words stay out of the stream.
  Platform::MemoryStream bare;
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &bare, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN)
                ->Write(L"QX9", &written),
            Bo_ns::BF_FIRST_ERROR);
  EXPECT_LT(bare.Bytes().size(), stream.Bytes().size());
}

INSTANTIATE_TEST_SUITE_P(Formats, BaseDSPPluginFormats,
                         ::testing::ValuesIn(QrbTest::kBlockFormats));

// Editors and the device transfer may use one plug-in from two threads: every access to the
// words runs under their lock, SetParm holding it around its own SetParamLong.
TEST(BaseDSPPlugin, WordsAreSetAndReadFromTwoThreadsAtOnce) {
  QrbTest::TFrameworkScope framework;
  TBaseDSPPlugin plugin(nullptr);
  plugin.InitPlugin(0x23, 1);
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) plugin.SetParm(0, i & 1, true);
  });
  std::size_t texts = 0;
  for (int i = 0; i < 200; ++i) texts += plugin.GetParamsText().size();
  writer.join();
  EXPECT_GT(texts, 0u);
  EXPECT_EQ(plugin.GetParm(0), 1);
}

}  // namespace
