// The DSP process blocks and DSPs on the real classes, in the lists of a scripted fitting
// processor: factors and filler lines, the cost formulas, trials, moving lines and splitting,
// the report's texts, the write-only stored form, and the DSPs of the sample's DSP module.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/ValuePresentation.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"
#include "support/TestObjects.h"
#include "DSPFittingFake.h"

namespace {

using namespace Mpd_ns;
using Dspfunctions_ns::DSPFunctionsInfo;
using Dspfunctions_ns::TDSPFunctionsInfo;
using QrbTest::TScriptedFittingProcessor;

// The cost table of the process, given for the test and the built-in text again afterwards.
struct TableScope {
  // Without an argument the table gets the built-in text; tests that need known costs pass their
  // own sections. The framework member exists before the lines are read and until after the table
  // is cleared.
  explicit TableScope(const std::vector<std::wstring>& lines = TDSPFunctionsInfo::GetBuiltInText()) {
    DSPFunctionsInfo().ReadLines(lines);
  }
  ~TableScope() { DSPFunctionsInfo().Clear(); }
  QrbTest::TFrameworkScope framework;
};

// Gives each resource the same amount, so that a test can afterwards lower a single one and know
// which limit decides.
TDSPResource Capacity(std::int32_t each) {
  TDSPResource r;
  for (int i = 0; i < TDSPResource::VALUE_COUNT; ++i) r.Set(i, each);
  return r;
}

// Collects the IDs in list order. Fillers are standard sub-processes too, so a left-over filler
// shows up here as an extra ID, while additional processes such as automix do not.
std::vector<std::uint32_t> LineIDs(TDSPProcessBlock* block) {
  std::vector<std::uint32_t> ids;
  for (std::int32_t i = 0; i < block->CountSubProcs(DSP_SUBPROC_STANDARD); ++i)
    ids.push_back(block->GetSubProc(i, DSP_SUBPROC_STANDARD)->AsMPO()->AsBO()->GetID());
  return ids;
}

// Lets the object write itself into a recording filter and returns the names in the order written.
// The end markers are dropped, and 16-bit and 32-bit numbers carry their value in decimal, so type
// 0x1214 appears as "ProcessTypeID=4628".
std::vector<std::wstring> WrittenNames(Bo_ns::IBlockObject* object, std::uint32_t flags = 0) {
  QrbTest::RecordingFilter filter(Bo_ns::BF_DIR_WRITE, flags);
  object->DoIOObject(&filter);
  std::vector<std::wstring> names;
  for (const QrbTest::RecordedOp& op : filter.Ops())
    if (op.kind != QrbTest::OpKind::EndSubBlock && op.kind != QrbTest::OpKind::EndBO)
      names.push_back(op.kind == QrbTest::OpKind::UInt16 || op.kind == QrbTest::OpKind::UInt32
                          ? op.name + L"=" + op.value
                          : op.name);
  return names;
}

TEST(DSPProcessBlock, MFactRoundsToTheDividerAndZeroCountsOne) {
  TableScope table;
  struct Case {
    std::int32_t divider;
    std::uint32_t n;
    std::uint32_t mfact;
  };
  // With divider 4, 5 rounds up to 8 and 8 stays 8, while 0 first counts as 1 and then becomes 4.
  // Dividers 0 and 1 both leave 5 unchanged, so a divider of 0 must not be divided by.
  for (const Case& c : {Case{4, 5, 8}, Case{4, 0, 4}, Case{0, 5, 5}, Case{1, 5, 5}, Case{4, 8, 8}}) {
    TScriptedFittingProcessor processor;
    // The rounding applies because the processor names 0x1215 as its sum line; the divider has to
    // be set before SetMFact is called.
    processor.sumLine = 0x1215;
    processor.sumDivider = c.divider;
    TDSPProcessBlock* line = processor.AddBlock(3, 0x1215);
    line->SetMFact(c.n);
    EXPECT_EQ(line->GetMFact(), c.mfact) << c.divider << " " << c.n;
  }
  // A type the processor does not name keeps its factor.
  TScriptedFittingProcessor processor;
  TDSPProcessBlock* read = processor.AddBlock(3, 0x2201);
  read->SetMFact(7);
  // The 7 is ignored and the factor stays at its initial 1.
  EXPECT_EQ(read->GetMFact(), 1u);
}

TEST(DSPProcessBlock, OutputFunctionBlocksArePaddedAndFillersReused) {
  TableScope table;
  TScriptedFittingProcessor processor;
  processor.ofBlock = 0x1205;
  processor.ofLine = 0x1206;
  // The divider stays 1 while the three lines go in, so no filler appears before PadLines is
  // called with the raised settings.
  processor.sofDivider = 1;
  TDSPProcessBlock* block = processor.AddBlock(0, 0x1205);
  EXPECT_EQ(block->CountSubProcs(DSP_SUBPROC_ANY), 0);
  for (std::uint16_t id : {1, 2, 3}) block->AddLine(id, 0x1206, 2, -1, DSP_SUBPROC_STANDARD);
  processor.minOF = 4;
  processor.sofDivider = 2;
  // Three lines are brought up to four, which satisfies both the minimum of 4 and the divider of
  // 2. The result is 2 here, where one filler is added, and again below, where none is, so it is
  // not the number of fillers added.
  EXPECT_EQ(block->PadLines(0x1206, 2), 2u);
  EXPECT_EQ(block->CountFillers(), 1);
  EXPECT_EQ(block->PadLines(0x1206, 2), 2u);  // four lines: nothing more
  EXPECT_EQ(block->CountSubProcs(DSP_SUBPROC_STANDARD), 4);

  // A real line takes the filler's place instead of being appended.
  IDSPProcessBlock* filler = block->GetSubProc(3, DSP_SUBPROC_STANDARD);
  EXPECT_EQ(filler->GetDescription(), L"(Fill)");
  IDSPProcessBlock* reused = block->AddLine(9, 0x1206, 3, -1, DSP_SUBPROC_STANDARD);
  EXPECT_EQ(reused, filler);
  EXPECT_EQ(block->CountFillers(), 0);
  EXPECT_EQ(LineIDs(block), (std::vector<std::uint32_t>{1, 2, 3, 9}));
}

TEST(DSPProcessBlock, TheMultichannelSumBlockFollowsItsFormula) {
  TableScope table;
  TScriptedFittingProcessor processor;
  processor.sumBlock = 0x1214;
  processor.sumLine = 0x1215;
  // Automix is looked up by the block's ID, here 5, and has to be set before AddBlock, because the
  // block gets its additional process when it is created.
  processor.automix[5] = true;
  TDSPProcessBlock* block = processor.AddBlock(5, 0x1214);
  // A mixer with automix gets the automix process on top.
  ASSERT_EQ(block->CountSubProcs(DSP_SUBPROC_ADDITIONAL), 1);
  EXPECT_EQ(block->GetSubProcClassText(block->GetSubProc(0, DSP_SUBPROC_ANY)), L"Additional");
  // A block is not among its own sub-processes, so it has no class there.
  EXPECT_EQ(block->GetSubProcClassText(block), L"none");

  // A second processor without automix keeps the additional process out of the sums below.
  TScriptedFittingProcessor plain;
  plain.sumBlock = 0x1214;
  plain.sumLine = 0x1215;
  TDSPProcessBlock* sum = plain.AddBlock(1, 0x1214);
  for (std::uint16_t id : {0, 1, 2}) sum->AddLine(id, 0x1215, 1, -1, DSP_SUBPROC_STANDARD);
  sum->SetMFact(2);
  sum->SetMultiChannel(1, 2);
  // M is 2 and N is the three lines, so M x N is 6 and M x 6 is 12. That gives 38 for PMEM, 14 for
  // CH_IN, 6 for CH_OUT and 8 + 36 + 6 + 12 = 62 for DMEM.
  const TDSPResource r = sum->GetResources();
  EXPECT_EQ(r.Get(TDSPResource::PMEM), 6 * 6 + 2);
  EXPECT_EQ(r.Get(TDSPResource::CH_IN), 2 * 2 + 10);
  EXPECT_EQ(r.Get(TDSPResource::CH_OUT), 2 * 3);
  // Data memory: own 8 + three lines of 12 + M x N + M x 6.
  EXPECT_EQ(r.Get(TDSPResource::DMEM), 8 + 36 + 6 + 12);
}

TEST(DSPProcessBlock, TheFirstFamilyCountsPluginMemoryOncePerDSP) {
  // Both entries share function 0x70 and the same costs and differ only in DSPMask, so the
  // processor's mask picks the entry and any difference in the sums comes from the family alone.
  TableScope table({L"[Big]", L"FunctionID = 0x70", L"DSPMask = 1", L"MemPlugIn = 100",
                    L"CacheMissTicks = 5", L"Ticks = 10", L"[BigToo]", L"FunctionID = 0x70",
                    L"DSPMask = 4", L"MemPlugIn = 100", L"CacheMissTicks = 5", L"Ticks = 10"});
  for (const std::uint32_t mask : {1u, 4u}) {
    TScriptedFittingProcessor processor;
    processor.mask = mask;
    // The capacity is far above two instances' needs, so neither AddSubProc call is refused for
    // lack of room.
    TDSP* dsp = processor.AddDSP(0x0100, Capacity(100000));
    ASSERT_NE(dsp->AddSubProc(0x70, DSP_SUBPROC_STANDARD), nullptr);
    ASSERT_NE(dsp->AddSubProc(0x70, DSP_SUBPROC_STANDARD), nullptr);
    const TDSPResource r = dsp->GetResources();
    // For mask 1 the two instances cost 100 SDRAM, 5 IGNORE and 2 * 10 + 5 = 25 ticks; for mask 4
    // they cost 200, 10 and 30.
    const std::int32_t once = mask == 1 ? 1 : 2;
    EXPECT_EQ(r.Get(TDSPResource::SDRAM), 100 * once) << mask;
    EXPECT_EQ(r.Get(TDSPResource::IGNORE), 5 * once) << mask;
    // Each instance's ticks take its own cache-miss ticks once more.
    EXPECT_EQ(r.Get(TDSPResource::TICKS), 2 * 10 + 5 * once) << mask;
  }
}

TEST(DSPProcessBlock, ATypeWithoutEntryCostsWhatItsSubProcessesCost) {
  TableScope table;
  TScriptedFittingProcessor processor;
  TDSPProcessBlock* block = processor.AddBlock(1, 0x1011);  // no entry: stays type 0
  EXPECT_EQ(block->GetProcessTypeID(), 0u);
  EXPECT_EQ(block->GetDescription(), L"");
  TDSPProcessBlock* fixed = processor.AddBlock(2, 0x1200);  // Read and Write by default
  EXPECT_EQ(fixed->CountSubProcs(DSP_SUBPROC_STANDARD), 2);
  // The ticks are those of Read and Write, 8 + 7 = 15. COUNT is 2, so the enclosing block does not
  // count itself.
  const TDSPResource r = fixed->GetResources();
  EXPECT_EQ(r.Get(TDSPResource::DMEM), 2);
  EXPECT_EQ(r.Get(TDSPResource::TICKS), 15);
  EXPECT_EQ(r.Get(TDSPResource::COUNT), 2);
  Bo_ns::TObjectsList ids;
  // The three IDs are the block's own and those of its two sub-processes. A second call on the
  // filled list returns 3 again, not 6.
  EXPECT_EQ(fixed->CollectFunctionIDs(&ids), 3);
  EXPECT_EQ(fixed->CollectFunctionIDs(&ids), 3);
}

// Module 1 with one DSP and room for 1000 channels each way.
class TChannelModule : public TDSPModule {
 public:
  // A DSP finds its module through the high byte of its ID, so number 1 belongs to the DSP 0x0100
  // used below.
  std::uint32_t GetModuleNumber() override { return 1; }
  std::uint32_t GetModuleID() override { return 1; }
  std::int32_t GetDSPCount() override { return 1; }
  // Large enough that channels never decide whether the part of a block fits.
  TDSPModuleChannels GetChannelCapacity() override { return TDSPModuleChannels(1000, 1000); }
  // No amounts come from the module; the test gives its DSP the capacity through InitResources.
  TDSPResource GetDSPResources(std::uint32_t) override { return TDSPResource(); }
};

// A sum block of the given lines with a sum divider of 2.
TDSPProcessBlock* SumBlock(TScriptedFittingProcessor& processor, std::uint16_t lines) {
  // These settings make the processor treat 0x1214 as its sum block and 0x1215 as its line, with a
  // limit of 100 lines that no caller reaches. The block lands in the processor's unassigned list,
  // and its lines get the IDs 0 to lines - 1.
  processor.sumBlock = 0x1214;
  processor.sumLine = 0x1215;
  processor.maxSumLines = 100;
  // Divider 1 while the lines are added keeps fillers out, so an odd count such as 3 stays 3. The
  // divider of 2 set at the end then applies to the later moves and splits.
  processor.sumDivider = 1;
  TDSPProcessBlock* block = processor.AddBlock(1, 0x1214);
  for (std::uint16_t id = 0; id < lines; ++id)
    block->AddLine(id, 0x1215, 1, -1, DSP_SUBPROC_STANDARD);
  processor.sumDivider = 2;
  return block;
}

TEST(DSPProcessBlock, LinesMoveByTheDividerOnlyFromBigEnoughBlocks) {
  TableScope table;
  TScriptedFittingProcessor processor;
  TDSPProcessBlock* three = SumBlock(processor, 3);
  TDSPProcessBlock* other = processor.AddBlock(1, 0x1214);
  // Three lines are fewer than twice the divider, 2 x 2 = 4, so the move is refused and the block
  // keeps its lines.
  EXPECT_FALSE(three->MoveLines(other, false));
  EXPECT_EQ(three->CountSubProcs(DSP_SUBPROC_STANDARD), 3);

  TScriptedFittingProcessor second;
  TDSPProcessBlock* six = SumBlock(second, 6);
  TDSPProcessBlock* target = second.AddBlock(1, 0x1214);
  // Each move takes two lines from the front. Six lines become 4 and 2, then 2 and 4; the call in
  // between is refused because the target holds only two. The block with four lines is just big
  // enough for the second move.
  EXPECT_TRUE(six->MoveLines(target, false));
  EXPECT_FALSE(target->MoveLines(six, true));  // two lines are fewer than 2 x 2
  EXPECT_TRUE(six->MoveLines(target, false));
  EXPECT_EQ(LineIDs(six), (std::vector<std::uint32_t>{4, 5}));
  EXPECT_EQ(LineIDs(target), (std::vector<std::uint32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(target->MoveLines(six, true));  // from the back
  const std::vector<std::uint32_t> back = LineIDs(six);
  // Compared as a set, because lines taken from the back need not arrive in ascending order.
  EXPECT_EQ(std::set<std::uint32_t>(back.begin(), back.end()), (std::set<std::uint32_t>{2, 3, 4, 5}));
  EXPECT_EQ(six->CountFillers(), 0);  // the filler padded in between took the second line
  EXPECT_EQ(LineIDs(target), (std::vector<std::uint32_t>{0, 1}));
}

TEST(DSPProcessBlock, AFailedSplitKeepsEveryLineAndLeavesNoNewBlock) {
  TableScope table;
  {
    TScriptedFittingProcessor processor;
    TDSPProcessBlock* block = SumBlock(processor, 6);
    // One target block: the new block never exceeds the whole, so the split fails.
    EXPECT_EQ(block->Split(TDSPResource::TICKS, 1, 1), nullptr);
    // Only the original block is left in the list; the one begun for the split has been removed
    // again.
    EXPECT_EQ(processor.unassigned.Size(), 1u);
    const std::vector<std::uint32_t> ids = LineIDs(block);
    // Lines that were moved out and back may stand in another order, so the set checks which lines
    // are there, and the size check below rules out doubles and left-over fillers.
    EXPECT_EQ(std::set<std::uint32_t>(ids.begin(), ids.end()),
              (std::set<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ids.size(), 6u);
  }
  {
    // A DSP with no room takes not even the first lines.
    TScriptedFittingProcessor processor;
    TDSPProcessBlock* block = SumBlock(processor, 6);
    // A default TDSPResource has no room at all, so the split for this DSP has to give up and
    // leave the block whole.
    TDSP* dsp = processor.AddDSP(0x0100, TDSPResource());
    EXPECT_EQ(block->SplitForDSP(dsp), nullptr);
    EXPECT_EQ(processor.unassigned.Size(), 1u);
    EXPECT_EQ(LineIDs(block).size(), 6u);
    // Not a block type: nothing splits.
    TDSPProcessBlock* read = processor.AddBlock(4, 0x2201);
    EXPECT_EQ(read->Split(TDSPResource::TICKS, 2, 1), nullptr);
  }
}

TEST(DSPProcessBlock, ASplitMovesLinesIntoANewBlockOfTheSameList) {
  TableScope table;
  TScriptedFittingProcessor processor;
  TDSPProcessBlock* block = SumBlock(processor, 8);
  // With two target blocks the same eight-line setup can be divided, unlike the single target in
  // the test above.
  IDSPProcessBlock* split = block->Split(TDSPResource::TICKS, 2, 1);
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(processor.unassigned.Size(), 2u);
  auto* added = dynamic_cast<TDSPProcessBlock*>(split);
  // The new block takes over ID and type, so both blocks in the list carry the same ID and cannot
  // be told apart by it.
  EXPECT_EQ(added->GetID(), block->GetID());
  EXPECT_EQ(added->GetProcessTypeID(), 0x1214u);
  std::vector<std::uint32_t> all = LineIDs(added);
  for (std::uint32_t id : LineIDs(block)) all.push_back(id);
  // Eight different IDs among eight lines mean that none was lost, doubled or replaced by a
  // filler.
  EXPECT_EQ(std::set<std::uint32_t>(all.begin(), all.end()).size(), 8u);
  EXPECT_EQ(all.size(), 8u);

  // A DSP with room for part of the block takes what fits; without a module it has no
  // channels free, and nothing fits.
  TScriptedFittingProcessor second;
  TDSPProcessBlock* big = SumBlock(second, 8);
  TDSP* dsp = second.AddDSP(0x0100, Capacity(1000));
  // The cost of the undivided block is taken first, as the DSP's data memory is set from it.
  const std::int32_t whole = big->GetResources().Get(TDSPResource::DMEM);
  TDSPResource room = Capacity(1000);
  // With three quarters of the block's data memory and plenty of the rest, the whole block cannot
  // fit but a part can, which forces a real split.
  room.Set(TDSPResource::DMEM, whole * 3 / 4);
  dsp->InitResources(room);
  EXPECT_EQ(big->SplitForDSP(dsp), nullptr);
  EXPECT_EQ(LineIDs(big).size(), 8u);
  TChannelModule module;
  // With the module listed at the processor, the DSP has free channels, and the same call that
  // returned null above now succeeds.
  second.modules.push_back(&module);
  IDSPProcessBlock* part = big->SplitForDSP(dsp);
  ASSERT_NE(part, nullptr);
  auto* taken = dynamic_cast<TDSPProcessBlock*>(part);
  TMessageIDSet counted;
  // The part is costed starting from an empty set, and its amounts must lie below what the DSP has
  // free.
  EXPECT_TRUE(taken->GetResourcesCounted(counted).AllLess(dsp->GetFree()));
  std::vector<std::uint32_t> lines = LineIDs(taken);
  EXPECT_FALSE(lines.empty());
  for (std::uint32_t id : LineIDs(big)) lines.push_back(id);
  EXPECT_EQ(std::set<std::uint32_t>(lines.begin(), lines.end()).size(), 8u);
  EXPECT_EQ(lines.size(), 8u);
}

TEST(DSPProcessBlock, TheReportNamesEachBlock) {
  TableScope table;
  TScriptedFittingProcessor processor;
  using L = IDSPBlockLookups;
  // Names are looked up by kind and ID together. Only these three exist, so other IDs of types
  // that use a lookup fall back to an "(unknown ...)" text.
  processor.names[{L::MIXER, 1}] = L"Main";
  processor.names[{L::SUM_BUS, 4}] = L"PGM 1";
  processor.names[{L::FIXED_PROCESSING, 2}] = L"Mic EQ";
  struct Case {
    std::uint32_t id;
    std::uint32_t type;
    const wchar_t* text;
  };
  // For the fader types the ID is split: 0x0302 has 3 in the high byte for "03" and 2 in the low
  // byte for layer C, counted from A at 0, and 0x0100 gives "01" and A. The ID 0xFFFF marks a
  // filler. Type 0x2201 shows its own name whatever the ID.
  const Case cases[] = {
      {0x0302, 0x1201, L"Fader03 Layer C"},
      {0x0100, 0x1219, L"MultiCh 01 Layer A"},
      {1, 0x1214, L"Main SumBlock 0 Lines"},
      {7, 0x1214, L"(unknown mixer Sum Block)"},
      {4, 0x1215, L"PGM 1"},
      {5, 0x1215, L"(unknown Bus)"},
      {2, 0x1200, L"Mic EQ"},
      {3, 0x1200, L"(unknown FP)"},
      {0xFFFF, 0x1208, L"(Fill)"},
      {6, 0x1208, L"(unknown SOF)"},
      {6, 0x1210, L"(unknown CF)"},
      {6, 0x1202, L"(unknown LV)"},
      {6, 0x1217, L"(unknown talkback member)"},
      {6, 0x1220, L"(unknown DMX)"},
      {6, 0x2201, L"Read"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(processor.AddBlock(c.id, c.type)->GetDescription(), c.text) << c.type;
  std::vector<std::wstring> dump;
  processor.AddBlock(2, 0x1200)->Dump(dump, 0);
  // One line for the block, one each for its two default sub-processes, and an empty line at the
  // end.
  ASSERT_EQ(dump.size(), 4u);
  // The search at position 0 is a prefix test, so the amounts that follow on the line are left
  // open. Sub-processes are indented by four spaces.
  EXPECT_EQ(dump[0].rfind(L"Type: Fixed Processing, ID: 2, Subs: 2, Res:#  2", 0), 0u) << dump[0];
  EXPECT_EQ(dump[1].rfind(L"    Type: Read", 0), 0u);
  EXPECT_EQ(dump[3], L"");
}

TEST(DSPProcessBlock, BlocksWriteTheirResultAndReadNothing) {
  TableScope table;
  TScriptedFittingProcessor processor;
  processor.sumBlock = 0x1003;  // the multichannel sum block is not the device's sum block
  processor.sumLine = 0x1215;
  TDSPProcessBlock* multi = processor.AddBlock(1, 0x1214);
  EXPECT_EQ(WrittenNames(multi), (std::vector<std::wstring>{L"Values", L"ProcessTypeID=4628"}));

  // The block already exists; once the processor names its type as the sum block, it also writes
  // the sum fields, where before it wrote just its type.
  processor.sumBlock = 0x1214;
  // Looked up by the block's ID 1 and written as MultiChCount.
  processor.multiChannel[1] = 3;
  multi->AddLine(4, 0x1215, 1, -1, DSP_SUBPROC_STANDARD);
  multi->AddLine(5, 0x1215, 1, -1, DSP_SUBPROC_STANDARD);
  // Size is the two lines added above, and FirstBusIndex is the ID of the first of them, 4.
  EXPECT_EQ(WrittenNames(multi),
            (std::vector<std::wstring>{L"Values", L"ProcessTypeID=4628", L"MFact=1", L"Size=2",
                                       L"FirstBusIndex=4", L"MultiChCount=3"}));

  QrbTest::RecordingFilter reader({}, 0);
  // The same method serves both directions, so a reading filter must leave the type and the lines
  // as they were.
  multi->DoIOObject(&reader);
  EXPECT_EQ(multi->GetProcessTypeID(), 0x1214u);
  EXPECT_EQ(LineIDs(multi), (std::vector<std::uint32_t>{4, 5}));
}

TEST(DSPProcessBlock, SimilarityCountsTheSubProcessesThatMatchPositionByPosition) {
  // The same function with the same two processes in the other order for the second family.
  TableScope table({L"[X]", L"FunctionID = 0x81", L"PlugInID = 1", L"DSPMask = 4", L"[Y]",
                    L"FunctionID = 0x82", L"PlugInID = 2", L"DSPMask = 4", L"[X2]",
                    L"FunctionID = 0x81", L"PlugInID = 1", L"DSPMask = 2", L"[Y2]",
                    L"FunctionID = 0x82", L"PlugInID = 2", L"DSPMask = 2", L"[AB]",
                    L"FunctionID = 0x80", L"DSPMask = 4", L"DefaultProc0 = X",
                    L"DefaultProc1 = Y", L"[BA]", L"FunctionID = 0x80", L"DSPMask = 2",
                    L"DefaultProc0 = Y2", L"DefaultProc1 = X2"});
  // The default mask picks the entries with DSPMask 4, so a block of type 0x80 gets the processes
  // 0x81 and 0x82 in that order.
  TScriptedFittingProcessor processor;
  TDSP* dsp = processor.AddDSP(0x0100, Capacity(1000));
  dsp->AddProcessBlock(processor.AddBlock(1, 0x80));
  dsp->AddProcessBlock(processor.AddBlock(2, 0x81));
  TDSPProcessBlock* same = processor.AddBlock(3, 0x80);
  // The block's own function and both sub-processes match, 3 of 3, on top of a base of 1. The 0x81
  // block that is also placed on the DSP does not lower the result.
  EXPECT_DOUBLE_EQ(dsp->GetSimilarity(same), 1.0 + 3.0 / 3.0);
  TScriptedFittingProcessor other;
  // Mask 2 selects the entry with the two processes swapped: 0x82 now stands against 0x81 and the
  // reverse, so only the block's own function matches, 1 of 3.
  other.mask = 2;
  TDSPProcessBlock* reversed = other.AddBlock(3, 0x80);
  EXPECT_DOUBLE_EQ(dsp->GetSimilarity(reversed), 1.0 + 1.0 / 3.0);
  // Without a block to compare, the base of 1 remains.
  EXPECT_DOUBLE_EQ(dsp->GetSimilarity(nullptr), 1.0);
}

// ---- DSPs

TEST(DSP, ADSPTakesItsCapacityAndEmptiesItsList) {
  TableScope table({L"[Spare]", L"FunctionID = 0x2003", L"DSPMask = 4", L"ChIn = 1",
                    L"[Chan]", L"FunctionID = 0x60", L"DSPMask = 4", L"ChIn = 3", L"ChOut = 5"});
  TScriptedFittingProcessor processor;
  auto* dsp = new TDSP(&processor.dsps);
  processor.dsps.InsertElem(static_cast<std::uint32_t>(-1), dsp, true);
  EXPECT_EQ(dsp->GetProcessTypeID(), 0u);  // no entry for 0x1011
  EXPECT_EQ(dsp->GetCapacity(), TDSPResource());
  dsp->AddProcessBlock(processor.AddBlock(1, 0x60));
  // InitResources removes the sub-processes along with setting the amounts, so a DSP needs its
  // capacity before blocks are placed on it.
  dsp->InitResources(Capacity(50));
  EXPECT_EQ(dsp->CountSubProcs(DSP_SUBPROC_ANY), 0);
  EXPECT_EQ(dsp->GetCapacity(), Capacity(50));

  // Of two spare blocks, each placement takes only the first away; each type is noted once.
  dsp->AddSubProc(0x2003, DSP_SUBPROC_STANDARD);
  dsp->AddSubProc(0x2003, DSP_SUBPROC_STANDARD);
  EXPECT_EQ(dsp->CountByType(0x2003), 2);
  dsp->AddProcessBlock(processor.AddBlock(3, 0x60));
  EXPECT_EQ(dsp->CountByType(0x2003), 1);
  dsp->AddProcessBlock(processor.AddBlock(4, 0x60));
  EXPECT_EQ(dsp->CountByType(0x2003), 0);
  dsp->AddProcessBlock(processor.AddBlock(5, 0x60));
  EXPECT_EQ(dsp->CountByType(0x60), 3);
  EXPECT_EQ(processor.unassigned.Size(), 0u);  // placed blocks leave the unassigned list
  // Type 0x2003 is still noted although the last spare block is gone: the sets record types that
  // were added and do not shrink when a spare is taken away.
  EXPECT_EQ(dsp->GetSubProcClasses().at(DSP_SUBPROC_ANY), (TMessageIDSet{0x60, 0x2003}));
  EXPECT_EQ(dsp->GetSubProcClasses().at(DSP_SUBPROC_STANDARD), (TMessageIDSet{0x60, 0x2003}));
  // Three blocks of 5 channels each. The inputs written below come to 3 * 3 = 9, so the removed
  // spares no longer add their one channel.
  EXPECT_EQ(dsp->GetResources().Get(TDSPResource::CH_OUT), 15);

  // The flag limits the output to the DSP's own values; without it the list of sub-processes
  // follows as the fourth entry, with one type 96 (0x60) for each placed block.
  EXPECT_EQ(WrittenNames(dsp, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN),
            (std::vector<std::wstring>{L"Values", L"ChannelsIn=9", L"ChannelsOut=15"}));
  const std::vector<std::wstring> all = WrittenNames(dsp);
  ASSERT_GT(all.size(), 3u);
  EXPECT_EQ(all[3], L"&SubProcs");
  EXPECT_EQ(std::count(all.begin(), all.end(), L"ProcessTypeID=96"), 3);
  QrbTest::RecordingFilter reader({}, 0);
  dsp->DoIOObject(&reader);
  EXPECT_EQ(dsp->CountByType(0x60), 3);
}

TEST(DSP, TrialsLeaveTheDSPAsItWasAndWhatDoesNotFitIsNotAdded) {
  TableScope table;
  TScriptedFittingProcessor processor;
  TDSPResource room = Capacity(100);
  room.Set(TDSPResource::TICKS, 10);  // "Read" costs 8 ticks
  TDSP* dsp = processor.AddDSP(0x0100, room);
  // A trial only: the DSP must still have its 10 ticks for the real call that follows. After that
  // 2 are free, fewer than the 8 another Read needs.
  EXPECT_TRUE(dsp->CanAddSubProc(0x2201));
  ASSERT_NE(dsp->AddSubProc(0x2201, DSP_SUBPROC_STANDARD), nullptr);
  EXPECT_FALSE(dsp->CanAddSubProc(0x2201));
  // A sub-process that does not fit gives null and leaves neither an element nor a new type
  // behind, as the next two checks confirm.
  EXPECT_EQ(dsp->AddSubProc(0x2201, DSP_SUBPROC_STANDARD), nullptr);
  EXPECT_EQ(dsp->CountByType(0x2201), 1);
  EXPECT_EQ(dsp->GetSubProcClasses().at(DSP_SUBPROC_STANDARD), (TMessageIDSet{0x2201}));

  TDSPProcessBlock* write = processor.AddBlock(1, 0x2202);  // 7 ticks
  // Kept for comparison, because a trial that really placed the block could leave type 0x2202 in
  // the sets.
  const TSubProcClassMap before = dsp->GetSubProcClasses();
  EXPECT_FALSE(dsp->CanTakeBlock(write));
  // The result is -5: a shortfall is reported as a negative amount and not cut off at 0.
  EXPECT_EQ(dsp->GetFreeWith(write).Get(TDSPResource::TICKS), 10 - 8 - 7);
  EXPECT_EQ(dsp->GetSubProcClasses(), before);
  EXPECT_EQ(dsp->CountSubProcs(DSP_SUBPROC_ANY), 1);
  EXPECT_EQ(dsp->GetFree().Get(TDSPResource::TICKS), 2);
  EXPECT_EQ(processor.unassigned.Size(), 1u);
  // After the trials the block must still belong to the unassigned list, with that list as its
  // parent, so that it can be placed elsewhere.
  EXPECT_EQ(write->GetParent(), static_cast<Bo_ns::IBlockObject*>(&processor.unassigned));
}

TEST(DSP, ModuleChannelsAreSummedOverTheModulesDSPs) {
  TableScope table({L"[Chan]", L"FunctionID = 0x60", L"DSPMask = 4", L"ChIn = 3", L"ChOut = 5"});
  TScriptedFittingProcessor processor;
  // The high byte of the ID is the module, so 0x0300 and 0x0301 share module 3 while 0x0401
  // belongs to module 4.
  TDSP* a = processor.AddDSP(0x0300, Capacity(100));
  TDSP* b = processor.AddDSP(0x0301, Capacity(100));
  TDSP* c = processor.AddDSP(0x0401, Capacity(100));
  a->AddProcessBlock(processor.AddBlock(1, 0x60));
  b->AddProcessBlock(processor.AddBlock(2, 0x60));
  b->AddProcessBlock(processor.AddBlock(3, 0x60));
  c->AddProcessBlock(processor.AddBlock(4, 0x60));
  // Asked of one DSP, the sum covers both DSPs of module 3: three blocks make 3 * 3 = 9 inputs and
  // 3 * 5 = 15 outputs. The block on module 4 is left out.
  const TDSPModuleChannels used = b->GetModuleChannelsUsed();
  EXPECT_EQ(used.Get(0), 9);
  EXPECT_EQ(used.Get(1), 15);
  // No module 3 with the processor: no capacity.
  EXPECT_EQ(b->GetModuleChannelCapacity().Get(0), 0);

  // A DSP with no capacity and nothing placed: R = 7, and C = 3 without module channels.
  TDSP* empty = processor.AddDSP(0x0500, TDSPResource());
  EXPECT_DOUBLE_EQ(empty->GetFreeFigure(), 10.0);
}

TEST(DSPModuleChannels, ComparesAndWeighsBothAmounts) {
  // The comparison is strict and needs both amounts: 5 against 5 already fails.
  EXPECT_FALSE(TDSPModuleChannels(3, 5).AllLess(TDSPModuleChannels(4, 5)));
  EXPECT_TRUE(TDSPModuleChannels(3, 5).AllLess(TDSPModuleChannels(4, 6)));
  TDSPModuleChannels channels(3, 5);
  // Only indexes 0 and 1 exist. For index 2, reading and adding give 0 and setting has no effect.
  EXPECT_EQ(channels.Get(2), 0);
  channels.Set(2, 9);
  EXPECT_EQ(channels.Add(2, 9), 0);
  // Add returns the new amount, 5 + 2 = 7, and leaves the other one alone.
  EXPECT_EQ(channels.Add(1, 2), 7);
  EXPECT_EQ(channels.Get(0), 3);
  // Constructing from two sets subtracts the second from the first: 10 - 3 = 7.
  EXPECT_EQ(TDSPModuleChannels(TDSPModuleChannels(10, 10), TDSPModuleChannels(4, 3)).Get(1), 7);

  const TDSPModuleChannels free(4, 4);
  // A need above its capacity gives 0 at once, whatever the other amount would add.
  EXPECT_DOUBLE_EQ(free.GetFitWeight(TDSPModuleChannels(5, 1), TDSPModuleChannels(4, 8)), 0.0);
  // An amount without capacity adds nothing instead of dividing by zero.
  EXPECT_DOUBLE_EQ(free.GetFitWeight(TDSPModuleChannels(0, 1), TDSPModuleChannels(0, 2)), 6.0);
  // The figure fits 1 + 4/8 + 1 = 2.5: half of the first amount is free, and the one without
  // capacity counts as wholly free.
  EXPECT_DOUBLE_EQ(free.GetFigure(TDSPModuleChannels(8, 0)), 2.5);
}

TEST(DSP, TheSampleDSPModuleGivesTwoDSPsWithItsCapacities) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  ASSERT_NE(device, nullptr);
  IIOUnit* unit = QrbTest::InsertSampleUnit(device, 3101, 30, L"DSP");
  ASSERT_NE(unit, nullptr);
  TDSPModule* module = unit->AsDSPModule();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->GetModuleNumber(), 30u);
  ASSERT_EQ(module->GetDSPCount(), 2);
  EXPECT_EQ(module->GetChannelCapacity().Get(0), 128);

  TScriptedFittingProcessor processor;
  // The DSPs find their channel capacity through this list, so the module is entered before they
  // are asked for it.
  processor.modules.push_back(module);
  std::vector<TDSP*> dsps;
  for (std::int32_t i = 0; i < module->GetDSPCount(); ++i) {
    auto* dsp = new TDSP(&processor.dsps);
    processor.dsps.InsertElem(static_cast<std::uint32_t>(-1), dsp, true);
    // The module number goes into the high byte: 30 * 256 + 1 = 7681 for the second DSP, which
    // ties it to module 30.
    dsp->SetID(module->GetModuleNumber() * 256 + static_cast<std::uint32_t>(i), 0);
    module->InitDSP(dsp);
    dsps.push_back(dsp);
  }
  // The 500 in brackets after the ticks is the IGNORE amount, and the 64 channels each way are the
  // DSP's own.
  EXPECT_EQ(dsps[0]->GetCapacity().Format(),
            L"# 64 MCPI: 4096 MDPI: 8192 MPlug:65536 Ticks: 2000(500) CIn: 64 COut: 64");
  EXPECT_EQ(dsps[1]->GetCapacity().Get(TDSPResource::IGNORE), 500);
  // The 128 channels are the module's and are shared by its two DSPs, unlike the 64 in the text
  // above.
  EXPECT_EQ(dsps[1]->GetModuleChannelCapacity().Get(1), 128);
  EXPECT_TRUE(dsps[1]->HasCapacity());
  // Empty DSPs of a module with channels: R = 1 + 6 (every amount wholly free or without
  // capacity), C = 3.
  EXPECT_DOUBLE_EQ(dsps[0]->GetFreeFigure(), 7.0 + 3.0);

  // A DSP function value of the unit shows the label for the unit's plug-in mask (4): the
  // talkback line of family 1 is unknown there.
  DSPFunctionsInfo().ReadLines(TDSPFunctionsInfo::GetBuiltInText());
  // Formats a function number as the unit's property would show it; the unit is passed along
  // because its mask decides which table entry applies.
  auto show = [unit](std::int32_t function) {
    std::wstring text;
    PresDSPPlugin.FormatValue(unit->AsMPO()->AsPM(), Bo_ns::TQRBPropertyData(function), text);
    return text;
  };
  EXPECT_EQ(show(0x1212), L"Talkback Block");
  EXPECT_EQ(show(0x1213), L"(unknown)");
  // This test has no TableScope, so it empties the shared table itself, after the last text has
  // been formatted.
  DSPFunctionsInfo().Clear();
}

}  // namespace
