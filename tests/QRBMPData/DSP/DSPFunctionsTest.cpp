// The DSP cost table: the keys of "DSPResource.ini" and their defaults, the order of the table
// and its look-ups, the built-in text, and the table as the project manager and the value texts
// reach it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QRBDSPData/DSPFunctionsInfoIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/ScratchFolder.h"
#include "support/TestObjects.h"

namespace {

using Dspfunctions_ns::DSPFunctionsInfo;
using Dspfunctions_ns::TDSPFunction;
using Dspfunctions_ns::TDSPFunctionsInfo;
using Mpd_ns::TDSPResource;

// Parses lines of "DSPResource.ini" into a table of their own, so a test can state the few keys it
// is about and look up the result by function ID and DSP mask. Most tests below work on such local
// tables or on the shared one from BuiltIn. The last two go through the installed table and
// through a file in the working folder, so they change state of the whole process and have to put
// it back.
TDSPFunctionsInfo Read(const std::vector<std::wstring>& lines) {
  TDSPFunctionsInfo table;
  table.ReadLines(lines);
  return table;
}

// The text is parsed once, at the first call, and shared by the tests that follow; it is const so
// that none of them can change it for the others.
const TDSPFunctionsInfo& BuiltIn() {
  static const TDSPFunctionsInfo table = Read(TDSPFunctionsInfo::GetBuiltInText());
  return table;
}

TEST(DSPFunctions, KeysTakeTheirDefaultsAndTheHeapKeysWin) {
  const TDSPFunctionsInfo table = Read({
      L"[Heap]", L"FunctionID = 0x30", L"DSPMask = 4", L"MemCode = 10", L"HeapJ = 3",
      L"MemData = 7", L"MemPlugIn = 9", L"SDRAM = 11", L"Count = 0", L"Ticks = seven",
      L"[Plain]", L"FunctionID = 0x31", L"DSPMask = 4", L"MemCode = 10", L"ChIn = 2",
      L"ChOut = 0x10", L"CacheMissTicks = 5",
  });
  const TDSPFunction* heap = table.FindFunction(0x30, 4);
  ASSERT_NE(heap, nullptr);
  // HeapJ = 3 wins over MemCode = 10. The plain section below has no heap key, so its MemCode
  // stands.
  EXPECT_EQ(heap->Resources.Get(TDSPResource::PMEM), 3);
  EXPECT_EQ(heap->Resources.Get(TDSPResource::DMEM), 7);  // no HeapK: MemData stands
  EXPECT_EQ(heap->Resources.Get(TDSPResource::SDRAM), 11);
  // A written 0 is kept; the default of 1 applies only where the key is absent.
  EXPECT_EQ(heap->Resources.Get(TDSPResource::COUNT), 0);
  EXPECT_EQ(heap->Resources.Get(TDSPResource::TICKS), 0);  // no number: the default
  EXPECT_EQ(heap->Label, L"(unknown)");
  EXPECT_EQ(heap->SectionName, L"Heap");

  const TDSPFunction* plain = table.FindFunction(0x31, 4);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Resources.Get(TDSPResource::PMEM), 10);
  EXPECT_EQ(plain->Resources.Get(TDSPResource::COUNT), 1);  // Count defaults to 1
  EXPECT_EQ(plain->Resources.Get(TDSPResource::CH_IN), 2);
  // Values may be written in hexadecimal: 0x10 is read as 16.
  EXPECT_EQ(plain->Resources.Get(TDSPResource::CH_OUT), 16);
  // CacheMissTicks is stored under IGNORE, the amount that comparisons leave out.
  EXPECT_EQ(plain->Resources.Get(TDSPResource::IGNORE), 5);
}

TEST(DSPFunctions, ParameterWordsAreReadPerInstanceWithinTheTable) {
  const TDSPFunctionsInfo table = Read({
      L"[Four]", L"FunctionID = 0x40", L"DSPMask = 4", L"ParamWords = 1", L"MaxPerProc = 4",
      L"ParamWord0ID0 = 0x10", L"ParamWord0ID1 = 0x11", L"ParamWord0ID2 = 0x12",
      L"ParamWord0ID3 = 0x13", L"ParamWord1 = 0x99",
      L"[Alone]", L"FunctionID = 0x41", L"DSPMask = 4", L"ParamWords = 1", L"MaxPerProc = 4",
      L"ParamWord0 = 0x77",
      L"[Twelve]", L"FunctionID = 0x42", L"DSPMask = 4", L"ParamWords = 12", L"MaxPerProc = 1",
      L"ParamWord9 = 9", L"ParamWord10 = 10", L"ParamWord11 = 11",
      L"[NoInstances]", L"FunctionID = 0x43", L"DSPMask = 4", L"ParamWords = 1",
      L"ParamWord0 = 5",
  });
  const TDSPFunction* four = table.FindFunction(0x40, 4);
  ASSERT_NE(four, nullptr);
  // The number after ID picks the instance: ParamWord0ID2 = 0x12 is word 0 of instance 2.
  for (std::uint32_t m = 0; m < 4; ++m) EXPECT_EQ(four->GetParamWord(m, 0), 0x10 + m) << m;
  EXPECT_EQ(four->GetParamWord(0, 1), 0u);  // word 1 is past ParamWords
  const TDSPFunction* alone = table.FindFunction(0x41, 4);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->GetParamWord(0, 0), 0x77u);
  // A key without an ID part fills instance 0 only, although MaxPerProc allows four.
  EXPECT_EQ(alone->GetParamWord(1, 0), 0u);
  for (std::uint32_t w = 1; w < 10; ++w) EXPECT_EQ(alone->GetParamWord(0, w), 0u);
  const TDSPFunction* twelve = table.FindFunction(0x42, 4);
  ASSERT_NE(twelve, nullptr);
  // Word 9 is the last one with a place, so ParamWords = 12 is cut to ten words.
  EXPECT_EQ(twelve->GetParamWord(0, 9), 9u);
  EXPECT_EQ(twelve->GetParamWord(0, 10), 0u);  // words 10 and 11 have no place
  const TDSPFunction* none = table.FindFunction(0x43, 4);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetParamWord(0, 0), 0u);  // MaxPerProc 0 reads no word
}

// A word is set only where its key stands; a value that is no number takes the word the
// plug-in's parameter descriptions give (the profanity delay: on, 5000 ms).
TEST(DSPFunctions, TheDescribedWordStandsInForAValueThatIsNoNumber) {
  const TDSPFunctionsInfo table = Read({
      L"[Bad]", L"FunctionID = 44", L"DSPMask = 4", L"ParamWords = 1", L"MaxPerProc = 2",
      L"ParamWord0 = none", L"ParamWord0ID1 = 0x12",
      L"[Missing]", L"FunctionID = 44", L"DSPMask = 2", L"ParamWords = 1", L"MaxPerProc = 1",
  });
  // 0x1388, the lower half of the word, is 5000, the delay in milliseconds.
  EXPECT_EQ(table.FindFunction(44, 4)->GetParamWord(0, 0), 0x10001388u);
  // The bad value of instance 0 does not affect instance 1, which has a valid key of its own.
  EXPECT_EQ(table.FindFunction(44, 4)->GetParamWord(1, 0), 0x12u);
  // The same function without the key gets 0 and not the described word.
  EXPECT_EQ(table.FindFunction(44, 2)->GetParamWord(0, 0), 0u);
}

TEST(DSPFunctions, DefaultProcessesNameEarlierSectionsOnly) {
  const TDSPFunctionsInfo table = Read({
      L"[Before]", L"FunctionID = 0x1300", L"DSPMask = 4", L"DefaultProc0 = readnet",
      L"[ReadNet]", L"FunctionID = 0x2201", L"DSPMask = 4",
      L"[After]", L"FunctionID = 0x1301", L"DSPMask = 4", L"DefaultProc0 = READNET",
      L"DefaultProc1 = Unknown", L"DefaultProc = ReadNet", L"DefaultProc2 = ReadNet",
  });
  const TDSPFunction* before = table.FindFunction(0x1300, 4);
  ASSERT_NE(before, nullptr);
  // Names are resolved while the lines are read, and ReadNet comes only after this section.
  EXPECT_EQ(before->DefaultProcCount, 0);
  const TDSPFunction* after = table.FindFunction(0x1301, 4);
  ASSERT_NE(after, nullptr);
  // DefaultProc0 matches in spite of its capitals and DefaultProc1 is unknown. DefaultProc2
  // therefore moves up to index 1: the list has no gaps, and an index need not equal the number in
  // the key.
  ASSERT_EQ(after->DefaultProcCount, 2);  // the bare key and the unknown name add nothing
  EXPECT_EQ(after->DefaultProcs[0], 0x2201u);
  EXPECT_EQ(after->DefaultProcs[1], 0x2201u);
}

TEST(DSPFunctions, KeysCombineFunctionAndMaskAndARepeatedKeyReplaces) {
  const TDSPFunctionsInfo table = Read({
      L"[First]", L"FunctionID = 0x50", L"DSPMask = 4", L"Label = First",
      L"[Second]", L"FunctionID = 0x50", L"DSPMask = 4", L"Label = Second",
      L"[High]", L"FunctionID = 0x51", L"DSPMask = 4", L"Label = High",
      L"[Low]", L"FunctionID = 0x51", L"DSPMask = 2", L"Label = Low",
      L"[NoKey1]", L"Label = One", L"[NoKey2]", L"Label = Two",
  });
  // Six sections leave four entries: First and Second share one key, and so do the two sections
  // without any key.
  EXPECT_EQ(table.Size(), 4u);
  EXPECT_EQ(table.GetFunctionLabel(0x50), L"Second");
  EXPECT_EQ(table.GetFunctionLabel(0x51), L"Low");  // the lower mask first
  EXPECT_EQ(table.GetFunctionLabel(0x52), L"(unknown)");
  // The key holds the mask above the lower 16 bits: mask 2 and function 0x51 give 0x20051.
  EXPECT_TRUE(table.HasFunction(0x51 + 2 * 0x10000));
  EXPECT_TRUE(table.HasFunction(0));
  // A missing FunctionID and DSPMask both count as 0, so NoKey2 replaced NoKey1.
  EXPECT_EQ(table.FindFunction(0, 0)->Label, L"Two");

  TDSPFunction record;
  record.Label = L"kept";
  // No entry has mask 1. A failed look-up returns false and must not touch the caller's record.
  EXPECT_FALSE(table.GetFunction(0x51, 1, record));
  EXPECT_EQ(record.Label, L"kept");
  EXPECT_TRUE(table.GetFunction(0x51, 4, record));
  EXPECT_EQ(record.Label, L"High");
}

TEST(DSPFunctions, TheBuiltInTableHoldsItsFiftyFourSectionsInKeyOrder) {
  const TDSPFunctionsInfo& table = BuiltIn();
  EXPECT_EQ(table.Size(), 54u);
  TDSPFunction sum;
  ASSERT_TRUE(table.GetFunction(0x1214, 0x04, sum));
  EXPECT_EQ(sum.SectionName, L"SumBlockMChNet");
  EXPECT_EQ(sum.DefaultProcCount, 0);  // "DefaultProc" without a number
  EXPECT_EQ(sum.Resources.Format(),
            L"#  1 MCPI:    0 MDPI:    8 MPlug:    0 Ticks:   24(6) CIn:  2 COut:  2");
  EXPECT_FALSE(table.GetFunction(0x1213, 0x04, sum));
  EXPECT_NE(table.FindFunction(0x1213, 0x01), nullptr);
  EXPECT_EQ(table.FindFunction(0x1211, 0x0F)->Label, L"(root)");
  // Names are compared without regard to case.
  EXPECT_EQ(table.FindFunctionID(L"readnet", 0x04), 0x2201u);
  // The mask must match exactly: 0x05 contains the bit of 0x04 but finds nothing, and 0 is
  // returned.
  EXPECT_EQ(table.FindFunctionID(L"ReadNet", 0x05), 0u);
  EXPECT_EQ(table.FindFunctionID(L"SClipNet", 0x04), 0u);  // commented out
  EXPECT_EQ(table.FindFunction(52, 0x04)->Label, L"EBU Meter (R128)");
  EXPECT_EQ(table.FindFunction(40, 0x04)->Label, L"90\u00B0 Filter");

  const TDSPFunction* eq = table.FindFunction(10, 0x04);
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(eq->GetParamWord(3, 0), 0x100509C4u);
  const TDSPFunction* fader = table.FindFunction(0x1219, 0x04);
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(fader->DefaultProcCount, 6);
  EXPECT_EQ(fader->DefaultProcs[2], 0x2200u);
  EXPECT_EQ(fader->DefaultProcs[5], 0x2202u);

  // The standard fixed processing of the CA, PB and PV devices, by ascending function ID.
  const std::int32_t standard = table.CountFunctions(0x02, 0x04);
  std::vector<std::uint32_t> ids;
  // The result is dereferenced unchecked, which relies on CountFunctions and GetFunctionByIndex
  // selecting the same entries.
  for (std::int32_t i = 0; i < standard; ++i) ids.push_back(table.GetFunctionByIndex(0x02, i, 0x04)->FunctionID);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23,
                                             31, 33, 39, 40, 44, 51, 60, 66}));
  // Valid indexes end at the count minus 1; the count itself gives null.
  EXPECT_EQ(table.GetFunctionByIndex(0x02, standard, 0x04), nullptr);
}

TEST(DSPResource, AmountsCompareWithoutTheCacheMissTicks) {
  TDSPResource need, capacity;
  for (int i = 0; i < TDSPResource::VALUE_COUNT; ++i) {
    need.Set(i, 1);
    capacity.Set(i, 1);
  }
  // 99 against 0 would break the fit if this amount were compared.
  need.Set(TDSPResource::IGNORE, 99);
  capacity.Set(TDSPResource::IGNORE, 0);
  EXPECT_TRUE(need.FitsIn(capacity));
  // Every amount would have to be strictly smaller, and here they are equal.
  EXPECT_FALSE(need.AllLess(capacity));
  capacity.Set(TDSPResource::TICKS, 0);
  // One amount that is too large is enough: 1 tick is needed and 0 are left.
  EXPECT_FALSE(need.FitsIn(capacity));
  // The valid indexes are 0 to 7; reading past them gives 0.
  EXPECT_EQ(need.Get(8), 0);
  need.Set(8, 5);  // past the amounts: nothing
  // 0 - 1 gives -1: a difference may go below zero and is not cut off.
  EXPECT_EQ((capacity - need).Get(TDSPResource::TICKS), -1);
  // Sums do include the cache miss ticks: 99 + 99.
  EXPECT_EQ((need + need).Get(TDSPResource::IGNORE), 198);

  // An empty capacity counts 1 per amount 0 to 5; a used half counts 0.5.
  TDSPResource zero;
  EXPECT_DOUBLE_EQ(zero.GetFigure(zero), 7.0);
  TDSPResource cap, half;
  cap.Set(TDSPResource::PMEM, 100);
  half.Set(TDSPResource::PMEM, 50);
  // Only PMEM has a capacity, so its share falls from 1 to 50 / 100 and the figure from 7.0 to
  // 6.5.
  EXPECT_DOUBLE_EQ(half.GetFigure(cap), 6.5);
  EXPECT_DOUBLE_EQ(half.GetFitWeight(zero, cap, false), 25.0);
}

// The table as the program reaches it: installed with the model's types, read by the project
// manager's first load, emptied when the types go.
TEST(DSPFunctions, TheProjectManagerReadsTheTableOnceAndTheValueTextsShowItsLabels) {
  QrbTest::TFrameworkScope framework;
  ASSERT_TRUE(Mpd_ns::RegisterMPTypes());
  {
    // The inner block ends the manager's life before the types are unregistered.
    Mpd_ns::TMPProjectManager manager(false);
    manager.LoadMasterConfigs();
    std::wstring label;
    EXPECT_TRUE(Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionLabel(0x2201, 0x04, label));
    EXPECT_EQ(label, L"Read");
    EXPECT_EQ(DSPFunctionsInfo().Size(), 54u);
    // A later load reads nothing again.
    DSPFunctionsInfo().ReadLines({L"[Only]", L"FunctionID = 1", L"DSPMask = 4"});
    manager.LoadMasterConfigs();
    EXPECT_EQ(DSPFunctionsInfo().Size(), 1u);
  }
  Mpd_ns::UnregisterMPTypes();
  EXPECT_EQ(DSPFunctionsInfo().Size(), 0u);
  std::wstring label = L"kept";
  // With the table emptied, the look-up fails and leaves the label alone.
  EXPECT_FALSE(Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionLabel(0x2201, 0x04, label));
  EXPECT_EQ(label, L"kept");
}

TEST(DSPFunctions, AFileInTheWorkingFolderReplacesTheBuiltInText) {
  QrbTest::ScratchFolder folder;
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the table reads it.
  std::ofstream(folder.Path() / "DSPResource.ini", std::ios::binary)
      << "; a table of our own\n[MyOwn]\nLabel = Mine\nFunctionID = 0x77\nDSPMask = 0x04\n";
  // The working folder belongs to the whole process. It is set back before the expectations, so a
  // failing one cannot leave it changed for later tests.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  TDSPFunctionsInfo table;
  table.ReadIniFile();
  std::filesystem::current_path(previous);
  // One entry, not 55: the file is used instead of the built-in text and not added to it.
  EXPECT_EQ(table.Size(), 1u);
  EXPECT_EQ(table.GetFunctionLabel(0x77), L"Mine");
}

}  // namespace
