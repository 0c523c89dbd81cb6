// The description table of the DSP plug-ins and the value texts built from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBDSPData/BaseDSPPlugin.h"
#include "QRBDSPData/DSPParamInfo.h"

namespace {

using namespace Qrbdspinfo_ns;

// Finds a parameter by plug-in ID and exact name; where a plug-in repeats a name, the first match
// wins. The checks here are non-fatal because the function returns a reference, and a fatal gtest
// assertion needs a void function.
const TDSPParamInfo& ParamOf(std::int32_t pluginID, const wchar_t* name) {
  const TDSPPluginInfo* plugin = FindDSPParamInfo(pluginID);
  EXPECT_NE(plugin, nullptr) << pluginID;
  // The null check on the plug-in has to sit in the loop condition: a failed expectation above
  // does not end the function.
  for (std::int32_t i = 0; plugin && i < plugin->ParamCount; ++i)
    if (std::wstring(plugin->Params[i].Name) == name) return plugin->Params[i];
  ADD_FAILURE() << pluginID << " has no " << Platform::ToUtf8(name);
  // Static, so that the reference handed back stays valid after the call and the caller can go on
  // reading default fields once the failure is recorded.
  static const TDSPParamInfo none;
  return none;
}

TEST(DSPParamInfo, TheTableHoldsItsEntriesInOrderAndTheFirstOfAnIDIsFound) {
  struct Entry {
    const wchar_t* name;
    std::int32_t id, secondID, words, params, enable;
  };
  // The row number is part of what is checked: row i must equal table entry i. ID 0x16 stands
  // twice, as "Delay 1s" in row 26 and as "Delay" in row 29, so the order decides which of them a
  // look-up returns.
  const Entry expected[] = {
      {L"EQ", 0x0a, 0x0a, 1, 5, 0},
      {L"SubSonic", 0x0b, 0x0b, 1, 2, 0},
      {L"Lim", 0x0c, 0x0c, 1, 3, 0},
      {L"NoiseGate", 0x0d, 0x0d, 1, 5, 0},
      {L"Compressor", 0x0e, 0x0e, 1, 6, 0},
      {L"Expander", 0x10, 0x10, 1, 6, 0},
      {L"Deesser", 0x11, 0x11, 1, 4, 0},
      {L"Deesser2", 0x12, 0x12, 1, 3, 0},
      {L"AGC", 0x13, 0x13, 1, 6, 0},
      {L"VarFilter", 0x15, 0x15, 1, 4, 0},
      {L"Pan/Bal", 0x20, 0x20, 1, 6, -1},
      {L"Gain", 0x1e, 0x1e, 1, 5, -1},
      {L"Program Bus", 0x03, 0x03, 1, 1, -1},
      {L"Aux Control", 0x04, 0x04, 1, 3, 0},
      {L"Sine", 0x1f, 0x1f, 1, 2, -1},
      {L"Stereo Width Control", 0x09, 0x09, 1, 4, -1},
      {L"T-Limiter", 0x14, 0x14, 1, 4, 0},
      {L"Dudo", 0x27, 0x27, 0, 0, -1},
      {L"Stereo Enhancer", 0x21, 0x21, 1, 4, -1},
      {L"Steel Unit 3", 0x22, 0x22, 3, 18, 0},
      {L"Steel Unit 4", 0x23, 0x23, 4, 24, 0},
      {L"90\u00B0 Filter", 0x28, 0x28, 0, 0, -1},
      {L"Soft Clipper", 0x2a, 0x2a, 1, 2, 0},
      {L"Adaptive Preemphasis", 0x2b, 0x2b, 1, 3, -1},
      {L"Profanity Delay", 0x2c, 0x2c, 1, 4, -1},
      {L"Profanity Delay 2", 0x42, 0x42, 1, 7, -1},
      {L"Delay 1s", 0x16, 0x16, 1, 2, -1},
      {L"Delay 10s", 0x17, 0x17, 1, 2, -1},
      {L"PinkNoise", 0x33, 0x33, 0, 0, -1},
      {L"Delay", 0x16, 0x00, 0, 0, -1},
      {L"CF In", 0x24, 0x00, 0, 0, -1},
      {L"CF Out", 0x25, 0x25, 1, 5, -1},
      {L"Loudness AGC", 0x2f, 0x2f, 1, 6, 0},
      {L"Downmix", 0x3a, 0x3a, 1, 5, -1},
      {L"DGain", 0x3c, 0x3c, 1, 3, -1},
      {L"Automix Sum", 0x3d, 0x3d, 1, 6, -1},
  };
  std::int32_t count = 0;
  const TDSPPluginInfo* table = GetDSPPluginTable(count);
  // Fatal on purpose: the loop below indexes the expected rows with this count, and a larger table
  // would read past their end.
  ASSERT_EQ(count, 36);
  for (std::int32_t i = 0; i < count; ++i) {
    const Entry& e = expected[i];
    EXPECT_EQ(std::wstring(table[i].Name), e.name) << i;
    EXPECT_EQ(table[i].PluginID, e.id) << i;
    EXPECT_EQ(table[i].SecondID, e.secondID) << i;
    EXPECT_EQ(table[i].WordCount, e.words) << i;
    EXPECT_EQ(table[i].ParamCount, e.params) << i;
    EXPECT_EQ(table[i].EnableParam, e.enable) << i;
    EXPECT_EQ(std::wstring(table[i].Extra), L"") << i;
    // The two rows with a second ID of 0 are left out of the identity check. "Delay" shares 0x16
    // with an earlier row, so the look-up returns that one instead; both IDs are checked by name
    // after the loop.
    if (e.secondID != 0) {
      EXPECT_EQ(FindDSPParamInfo(e.id), &table[i]) << i;
    }
  }
  EXPECT_EQ(std::wstring(FindDSPParamInfo(0x16)->Name), L"Delay 1s");
  EXPECT_EQ(std::wstring(FindDSPParamInfo(0x24)->Name), L"CF In");
  // 0x10A has the low byte of EQ's ID 0x0A, and must still find nothing: the whole 32-bit value
  // counts, not its last byte.
  for (std::int32_t missing : {0x00, 0x01, 0x99, 0xFF, -1, 0x10A, 0x7FFFFFFF})
    EXPECT_EQ(FindDSPParamInfo(missing), nullptr) << missing;
}

// The texts that look alike but are not: double blanks, the micro and degree signs.
TEST(DSPParamInfo, TextsAndFiguresAreTheTablesOwn) {
  EXPECT_EQ(std::wstring(FindDSPParamInfo(0x03)->Params[0].Name), L"Bus  1-32");
  EXPECT_EQ(std::wstring(ParamOf(0x0d, L"Attack").Texts[6]), L"100  ms");
  EXPECT_EQ(std::wstring(ParamOf(0x0e, L"Attack").Texts[5]), L"10  ms");
  EXPECT_EQ(std::wstring(ParamOf(0x14, L"PreEmph").Texts[1]), L"50\u00B5s");
  EXPECT_EQ(std::wstring(ParamOf(0x2b, L"Timing").Texts[1]), L"75\u00B5s");
  // These two are the figures other than 1 that the count further down expects. They go with the
  // value texts tested below: a Level of -120 with figure 10 shows as -12, a Delay of 5000 with
  // figure 1000 as 5.0 s.
  EXPECT_EQ(ParamOf(0x1f, L"Level").Figure, 10);
  EXPECT_EQ(ParamOf(0x2c, L"Delay").Figure, 1000);
  const TDSPParamInfo& frequency = ParamOf(0x0a, L"Frequency");
  // Checked fatally before the reads below, the last of which takes step 60, the highest index of
  // 61 steps.
  ASSERT_EQ(frequency.ValueCount, 61);
  EXPECT_EQ(frequency.Values[0], 22);
  EXPECT_EQ(frequency.Values[33], 1000);
  EXPECT_EQ(frequency.Values[41], 2350);
  EXPECT_EQ(frequency.Values[46], 4000);
  EXPECT_EQ(frequency.Values[60], 20000);
  const TDSPParamInfo& quality = ParamOf(0x0a, L"Quality");
  ASSERT_EQ(quality.TextCount, 31);
  EXPECT_EQ(std::wstring(quality.Texts[10]), L"1.0");
  EXPECT_EQ(std::wstring(quality.Texts[30]), L"11.0");
  // Every figure but two is 1; four parameters are not shown.
  std::int32_t count = 0, figures = 0, hidden = 0;
  const TDSPPluginInfo* table = GetDSPPluginTable(count);
  for (std::int32_t i = 0; i < count; ++i)
    for (std::int32_t p = 0; p < table[i].ParamCount; ++p) {
      figures += table[i].Params[p].Figure != 1;
      // Adds 1 for each parameter that is not shown. The expected sum is 9: two single parameters,
      // three from Steel Unit 3 and four from Steel Unit 4.
      hidden += !table[i].Params[p].Shown;
    }
  EXPECT_EQ(figures, 2);
  // "Mic. Avail.", "Group" and the "Channel" of each steel-unit channel.
  EXPECT_EQ(hidden, 2 + 3 + 4);
}

// Each parameter's field lies inside its word, no two fields of a word overlap, and every
// default set into a fresh plug-in reads back as itself.
TEST(DSPParamInfo, EveryPluginsFieldsAreApartAndHoldTheirDefaults) {
  std::int32_t count = 0;
  const TDSPPluginInfo* table = GetDSPPluginTable(count);
  for (std::int32_t i = 0; i < count; ++i) {
    const TDSPPluginInfo& plugin = table[i];
    // Skips "Delay" and "CF In", which have no words and no parameters. For "Delay" the ID would
    // also lead to another entry, since 0x16 finds "Delay 1s" first.
    if (plugin.SecondID == 0) continue;
    // One bit map per word of the plug-in, collecting the bits its fields have claimed so far.
    std::vector<std::uint64_t> used(static_cast<std::size_t>(plugin.WordCount), 0);
    for (std::int32_t p = 0; p < plugin.ParamCount; ++p) {
      const TDSPParamInfo& param = plugin.Params[p];
      // Must hold before the word number is used as an index into the bit maps, so a failure ends
      // the test here.
      ASSERT_LT(param.Word, plugin.WordCount) << Platform::ToUtf8(plugin.Name);
      ASSERT_LE(param.Shift + param.Width, 32) << Platform::ToUtf8(param.Name);
      // Worked out in 64 bits because a field of width 32 would otherwise shift a 32-bit 1 by its
      // full width, which is undefined. A field of width 4 at shift 8 gives (16 - 1) << 8 = 0xF00.
      const std::uint64_t mask = ((std::uint64_t{1} << param.Width) - 1) << param.Shift;
      EXPECT_EQ(used[param.Word] & mask, 0u)
          << Platform::ToUtf8(plugin.Name) << " " << Platform::ToUtf8(param.Name);
      used[param.Word] |= mask;
    }
    // A new object for each table entry, so no value set for one plug-in can reach the check of
    // the next.
    TBaseDSPPlugin object(nullptr);
    // The cast to 16 bits loses nothing: the highest ID in the table is 0x42.
    ASSERT_TRUE(object.InitPlugin(static_cast<std::uint16_t>(plugin.PluginID), 1));
    for (std::int32_t p = 0; p < plugin.ParamCount; ++p) {
      const TDSPParamInfo& param = plugin.Params[p];
      // Where a parameter has a list of steps, its default is an index into that list while
      // GetParm answers with the step itself. For EQ's Frequency an index of 33 would have to read
      // back as 1000. Without a list the default is the value.
      const std::int32_t expected = param.Values ? param.Values[param.Default] : param.Default;
      EXPECT_EQ(object.GetParm(p), expected)
          << Platform::ToUtf8(plugin.Name) << " " << Platform::ToUtf8(param.Name);
    }
  }
}

TEST(DSPParamInfo, AStoredValueFindsItsNearestStep) {
  const TDSPParamInfo& frequency = ParamOf(0x0a, L"Frequency");
  struct Case {
    std::int32_t stored, index;
  };
  // The search keeps index 0 unless a step lies less than 48000 away. 70000 is 50000 from the last
  // step, 20000, so it stays at 0; 60000 is 40000 away and gets index 60. 1060 lies 60 above step
  // 33 and equally far below the next one, and the earlier step wins.
  for (const Case& c : std::vector<Case>{{1000, 33},
                                         {1010, 33},
                                         {21, 0},
                                         {22, 0},
                                         {20000, 60},
                                         {70000, 0},  // nothing closer than 48000
                                         {60000, 60},
                                         {1060, 33},  // a tie keeps the first
                                         {-5, 0}})
    EXPECT_EQ(GetDSPParamIndex(frequency, c.stored), c.index) << c.stored;
  // A text list takes the value itself, as does a number.
  EXPECT_EQ(GetDSPParamIndex(ParamOf(0x0a, L"Quality"), 9), 9);
  EXPECT_EQ(GetDSPParamIndex(ParamOf(0x0c, L"Threshold"), -5), -5);
  // A copy, since the table itself is constant. Its texts are cleared so that it no longer counts
  // as a text list and the scale and offset are applied. The fraction is cut off after the offset
  // is added, so 3.5 becomes 3 and -2.5 becomes -2, where rounding down would give -3.
  TDSPParamInfo choice = ParamOf(0x3c, L"Mode");
  choice.Texts = nullptr;
  choice.Scale = 2;
  choice.Offset = 1;
  EXPECT_EQ(GetDSPParamIndex(choice, 5), 3);    // 5 / 2 + 1 = 3.5
  EXPECT_EQ(GetDSPParamIndex(choice, -7), -2);  // -3.5 + 1 = -2.5, toward zero
}

TEST(DSPParamInfo, ValueTextsFollowTheirParametersRules) {
  // With withName the text starts with the parameter's name and a colon. With listValue the value
  // is taken as an index into the steps, so 33 shows as 1000 Hz; without it the same 33 shows as
  // 33 Hz.
  struct Case {
    std::int32_t plugin;
    const wchar_t* param;
    std::int32_t value;
    bool withName, listValue;
    const wchar_t* text;
  };
  // Some figures traced: Hold 13 counts in twenties, 13 * 20 = 260. Gain -5 is divided by 4 to
  // -1.25 and printed with one decimal as -1.2. Direction 8 has no text and shows 8 - 7 = 1,
  // Balance -11 shows -11 - 10 = -21, and the LU Threshold of -60 shows -60 + 23 = -37.
  const Case cases[] = {
      {0x0e, L"Ratio", 25, false, false, L"2.5:1"},
      {0x1f, L"Level", -120, false, false, L"-12"},
      {0x3d, L"Hold", 13, false, false, L" 260 ms"},
      {0x0c, L"Threshold", -5, true, false, L"Threshold: -5 dB"},
      {0x20, L"Balance", -10, false, false, L"L 10"},
      {0x20, L"Balance", 0, false, false, L"0"},
      {0x20, L"Balance", 10, false, false, L"10 R"},
      {0x3d, L"Release", 16, false, false, L"8.5 dB/s"},
      {0x0a, L"State", 5, false, false, L"ON"},
      {0x0a, L"State", 0, true, false, L"State: OFF"},
      {0x0a, L"Frequency", 33, false, true, L"1000 Hz"},
      {0x0a, L"Frequency", 33, false, false, L"33 Hz"},
      {0x0a, L"Frequency", 61, false, true, L"61 Hz"},  // past the steps: the index
      {0x0a, L"Frequency", -1, false, true, L"-1 Hz"},
      {0x0a, L"Quality", 9, false, false, L"0.9"},
      {0x0a, L"Type", 3, true, false, L"Type: Shelving Low"},
      {0x0a, L"Gain", -5, false, false, L"-1.2 dB"},  // scale 4: "%3.1f %s"
      {0x10, L"Ratio", -20, false, false, L"1:2.0"},
      {0x09, L"Direction", 0, false, false, L"M"},
      {0x09, L"Direction", 7, false, false, L"7 R"},
      // Steps without a text (a word from a file) show their number: rule 5's decimal text.
      {0x09, L"Direction", 8, false, false, L"1 "},
      {0x09, L"Direction", 14, false, false, L"7 "},
      {0x20, L"Balance", -11, false, false, L"-21 "},
      {0x0a, L"Type", 4, false, false, L"4 "},
      {0x11, L"Bandwidth", 6, false, false, L"6 "},
      {0x09, L"Width", 9, false, false, L"1.0 "},  // an empty unit keeps its blank
      {0x21, L"Widening", 42, false, false, L"42 "},
      {0x20, L"LFE Send", 0, false, false, L"61 dB"},
      {0x2f, L"Threshold", -60, false, false, L"-37 LU"},
      {0x3a, L"LFE", 501, false, false, L"-50.1 dB"},
      {0x2c, L"Delay", 5000, false, false, L"5.0 s"},
      {0x2b, L"Timing", 0, false, false, L"50\u00B5s"},
  };
  // The comparison is on the whole string, so leading and trailing blanks count: " 260 ms" and "4
  // " fail if either is trimmed.
  for (const Case& c : cases)
    EXPECT_EQ(FormatDSPParamValue(ParamOf(c.plugin, c.param), c.value, c.withName, c.listValue),
              c.text)
        << c.plugin << " " << Platform::ToUtf8(c.param) << " " << c.value;
}

}  // namespace
