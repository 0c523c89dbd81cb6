// The DSP fitting processor over a scripted device: the device's processing, its DSP modules and
// hardware constants stand in for a device whose faders, buses and talkback members are not
// built yet; the blocks, DSPs, cost table and placement are the real ones. The fitting of the
// sample's own device is in FixedProcTest.cpp (FittingProcessorSample).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/DSP/FittingProcessor.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"

namespace {

using namespace Mpd_ns;
using Dspfunctions_ns::DSPFunctionsInfo;
using Dspfunctions_ns::TDSPFunctionsInfo;

// Loads the built-in DSP function table into the shared DSPFunctionsInfo object for the life of a
// test and empties it at the end, so no test inherits another's table. The framework member is
// built before the constructor body runs and destroyed after the destructor body, so it spans both
// the reading and the clearing. Declare this scope before any fitter: locals die in reverse order,
// so the fitter is then gone before the table is cleared.
struct FitTableScope {
  FitTableScope() { DSPFunctionsInfo().ReadLines(TDSPFunctionsInfo::GetBuiltInText()); }
  ~FitTableScope() { DSPFunctionsInfo().Clear(); }
  QrbTest::TFrameworkScope framework;
};

// Ticks and channels are the two figures the tests vary. The memory and count figures are fixed
// and large, so that the ticks decide whether a block fits. The channel figure is used for inputs
// and outputs alike.
TDSPResource FitCapacity(std::int32_t ticks, std::int32_t channels = 512) {
  TDSPResource r;
  r.Set(TDSPResource::PMEM, 100000);
  r.Set(TDSPResource::DMEM, 100000);
  r.Set(TDSPResource::SDRAM, 1000000);
  r.Set(TDSPResource::TICKS, ticks);
  r.Set(TDSPResource::COUNT, 1000);
  r.Set(TDSPResource::CH_IN, channels);
  r.Set(TDSPResource::CH_OUT, channels);
  return r;
}

// A DSP module of a number with equal slots; its constants override the processor's.
class TFitModule final : public TDSPModule {
 public:
  // The slot is one DSP's capacity and is repeated for all the DSPs of the module. The number
  // serves as both module number and module ID, so these tests cannot tell a lookup by one from a
  // lookup by the other.
  TFitModule(std::uint32_t number, std::int32_t dsps, TDSPResource slot)
      : number_(number), dsps_(dsps), slot_(slot) {}
  std::uint32_t GetModuleNumber() override { return number_; }
  std::uint32_t GetModuleID() override { return number_; }
  std::int32_t GetDSPCount() override { return dsps_; }
  // A module's channels are its slot's channels times its DSPs: two DSPs of 512 channels give 1024
  // in and 1024 out.
  TDSPModuleChannels GetChannelCapacity() override {
    return TDSPModuleChannels(slot_.Get(TDSPResource::CH_IN) * dsps_,
                              slot_.Get(TDSPResource::CH_OUT) * dsps_);
  }
  // The slot index is ignored because all slots of this module are equal.
  TDSPResource GetDSPResources(std::uint32_t) override { return slot_; }
  // TScriptedFitter::ReadConst looks here first. A name that is missing here falls through to the
  // fitter's own map, so a test that wants it to read as 0 must remove it there as well.
  std::map<std::wstring, std::int32_t> consts;

 private:
  std::uint32_t number_;
  std::int32_t dsps_;
  TDSPResource slot_;
};

// The sample's DSP family (mask 4) with the constants file's limits.
std::map<std::wstring, std::int32_t> SampleFitConsts() {
  // A name missing from this map reads as 0. RESOURCE.FIT_MACRO_PROC_STAGEBOXCTRL is left out, so
  // stagebox control has type 0 unless a test sets that constant.
  return {{L"RESOURCE.DSP_PLUGIN_MASK", 4},
          {L"RESOURCE.FIT_MACRO_PROC_SUMBLOCK", 0x1214},
          {L"RESOURCE.FIT_MACRO_PROC_SUMLINE", 0x1215},
          {L"RESOURCE.FIT_MACRO_PROC_CFLINE", 0x1210},
          {L"RESOURCE.FIT_MACRO_PROC_OFBLOCK", 0x1205},
          {L"RESOURCE.FIT_MACRO_PROC_OFLINE", 0x1206},
          {L"RESOURCE.FIT_MACRO_PROC_SOFBLOCK", 0x1207},
          {L"RESOURCE.FIT_MACRO_PROC_SOFLINE", 0x1208},
          {L"RESOURCE.FIT_MACRO_PROC_TALKBACKBLOCK", 0x1216},
          {L"RESOURCE.FIT_MACRO_PROC_TALKBACKLINE", 0x1217},
          {L"RESOURCE.FIT_MACRO_PROC_LEVELDETECT", 0x1202},
          {L"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_TP", 0x1221},
          {L"RESOURCE.FIT_MACRO_PROC_LEVELDETECT_VU", 0x1222},
          {L"RESOURCE.FIT_MACRO_PROC_LOUDNESS", 0x1218},
          {L"RESOURCE.FIT_MACRO_PROC_FIXED_PROC", 0x1200},
          {L"RESOURCE.FIT_MACRO_PROC_FADER_PROC", 0x1201},
          {L"RESOURCE.FIT_MACRO_PROC_MC_FADER_PROC", 0x1219},
          {L"RESOURCE.FIT_MACRO_PROC_DOWNMIX", 0x1220},
          {L"RESOURCE.MAX_SUM_LINES", 64},
          {L"RESOURCE.MIN_OF_COUNT", 4},
          {L"RESOURCE.SOF_INPUTS_DIVIDER", 2},
          {L"RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE", 60},
          {L"RESOURCE.MAX_FADERS", 48}};
}

// Replaces what the processor would ask of a device: content, modules, constants, the hardware
// result and plug-in groups come from public fields that a test fills in. Block building, rating
// and placement remain those of TFittingProcessor. The fields are read again whenever the base
// class calls the overrides, so a test may change them between two fittings.
class TScriptedFitter : public TFittingProcessor {
 public:
  TScriptedFitter() : TFittingProcessor(nullptr), consts(SampleFitConsts()) {}
  // Blocks and DSPs are cleared here, while the modules and the overrides still exist. By the time
  // the base destructor runs, the modules vector has been destroyed and virtual calls no longer
  // reach this class.
  ~TScriptedFitter() override {
    GetUnassigned()->Clear();
    GetDSPs()->Clear();
  }
  // The module lives on the heap behind a unique_ptr, so the returned reference stays good when
  // later calls make the vector grow. Tests use it to set the module's constants in the same
  // statement.
  TFitModule& AddModule(std::uint32_t number, std::int32_t dsps, TDSPResource slot) {
    modules.push_back(std::make_unique<TFitModule>(number, dsps, slot));
    return *modules.back();
  }
  // Blocks of the content as the pass builds them, on the DSPs of the modules.
  bool Build() {
    // The DSPs and constants must be ready before the content is turned into blocks, since block
    // types, size limits and the decision to split depend on them. No placement follows, so the
    // blocks can be inspected in the unassigned list. The const_cast lets the scripted content be
    // written straight into the processor's own copy.
    PrepareDSPs();
    GatherContent(const_cast<TFitContent&>(GetContent()));
    return BuildProcessBlocks();
  }
  // Keeps the order of the unassigned list, which tests rely on when they index the result. Type 0
  // is a real type here, not a wildcard: a level detect of mode 5 makes such a block.
  std::vector<TDSPProcessBlock*> Unassigned(std::uint32_t type) {
    std::vector<TDSPProcessBlock*> found;
    for (std::uint32_t i = 0; i < GetUnassigned()->Size(); ++i) {
      auto* block = dynamic_cast<TDSPProcessBlock*>(GetUnassigned()->GetByIndex(i));
      if (block && block->GetProcessTypeID() == type) found.push_back(block);
    }
    return found;
  }
  // Counts over all DSPs, so a test can check that a block was placed without saying where.
  std::uint32_t CountPlaced(std::uint32_t type) {
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < GetDSPs()->Size(); ++i)
      if (auto* dsp = dynamic_cast<TDSP*>(GetDSPs()->GetByIndex(i)))
        count += static_cast<std::uint32_t>(dsp->CountByType(type));
    return count;
  }
  // The index is the position in the DSP list, not the DSP's ID. With modules 10, 20 and 30 of
  // one, two and one DSPs, index 2 is the DSP with ID 0x1401.
  TDSP* DSP(std::uint32_t index) { return dynamic_cast<TDSP*>(GetDSPs()->GetByIndex(index)); }

  TFitContent content;
  std::vector<std::unique_ptr<TFitModule>> modules;
  std::map<std::wstring, std::int32_t> consts;
  // The result RunHardwareFitting reports. With 4 the DSP fitting goes ahead; FailuresGiveLoad101
  // uses 3 to make it fail before that.
  std::int32_t hardware = 4;
  bool net = true;
  // Content used instead while the placement order is 0.
  std::unique_ptr<TFitContent> contentInOrder0;

 protected:
  void GatherContent(TFitContent& out) override {
    // With contentInOrder0 set, the scripted device changes with the placement order. That lets a
    // test fail the pass in order 0 and have the pass in order 1 succeed.
    out = contentInOrder0 && GetPlacementOrder() == 0 ? *contentInOrder0 : content;
  }
  void GatherModules(std::vector<TDSPModule*>& out) override {
    // The pointers handed out do not own the modules. Their order is the order of AddModule, which
    // settles both the DSP positions and which module is asked first for constants.
    for (auto& module : modules) out.push_back(module.get());
  }
  std::int32_t ReadConst(const wchar_t* name, TDSPModule* module) override {
    // A null module gives a null cast and goes straight to the fitter's map. A module's own entry
    // wins even when its value is 0, because the test is whether the name is found, not what it
    // holds.
    if (auto* own = dynamic_cast<TFitModule*>(module))
      if (auto it = own->consts.find(name); it != own->consts.end()) return it->second;
    auto it = consts.find(name);
    return it == consts.end() ? 0 : it->second;
  }
  std::int32_t RunHardwareFitting() override { return hardware; }
  bool IsNetDevice() override { return net; }
  std::vector<std::uint32_t> ListPluginGroup(const std::wstring&) override { return {}; }
};

// Bus IDs run from 0 in every mixer made here, so two mixers of one test may share bus IDs.
TFitContent::Mixer FitMixer(std::uint32_t id, std::uint32_t faders, std::uint32_t buses = 0) {
  TFitContent::Mixer mixer;
  mixer.id = id;
  mixer.faders = faders;
  for (std::uint32_t b = 0; b < buses; ++b) mixer.buses.push_back(b);
  return mixer;
}

// Tests measure a block's cost with this on a roomy DSP, then build a second fitter whose capacity
// is derived from that cost.
std::int32_t FitTicks(TDSPProcessBlock* block) {
  return block->GetResources().Get(TDSPResource::TICKS);
}

TEST(FittingProcessor, BeforeTheFirstFittingNothingRanAndTheConstantsComeFromTheFirstMaskedModule) {
  FitTableScope table;
  TScriptedFitter fitter;
  EXPECT_FALSE(fitter.HasRun());
  EXPECT_EQ(fitter.GetLoad(), 0.0);
  EXPECT_EQ(fitter.GetPlacementOrder(), 0u);
  EXPECT_EQ(fitter.GetDSPs()->Size(), 0u);
  // The first module has no plug-in mask, so the second one's constants count.
  fitter.consts = {};
  // The fitter's own constants were emptied just before. Otherwise this module would fall back on
  // them, read mask 4 and be chosen as the source. Its 7 sum lines must not show up in
  // GetMaxSumLines.
  fitter.AddModule(10, 1, FitCapacity(1000)).consts = {{L"RESOURCE.MAX_SUM_LINES", 7}};
  fitter.AddModule(20, 2, FitCapacity(1000)).consts = SampleFitConsts();
  // This module has a mask too, but it comes after module 20, so its 1 must not replace the 4.
  fitter.AddModule(30, 1, FitCapacity(1000)).consts = {{L"RESOURCE.DSP_PLUGIN_MASK", 1}};
  fitter.PrepareDSPs();
  EXPECT_EQ(fitter.GetDSPPluginMask(), 4u);
  EXPECT_EQ(fitter.GetMaxSumLines(), 64);
  EXPECT_EQ(fitter.GetSumBlockType(), 0x1214u);
  ASSERT_EQ(fitter.GetDSPs()->Size(), 4u);
  // A DSP's ID is the module number times 256 plus the DSP's index in the module: module 10 gives
  // 0x0A00, the second DSP of module 20 gives 0x1401, and module 30 gives 0x1E00.
  EXPECT_EQ(fitter.DSP(0)->GetID(), 0x0A00u);
  EXPECT_EQ(fitter.DSP(2)->GetID(), 0x1401u);
  EXPECT_EQ(fitter.DSP(3)->GetID(), 0x1E00u);
  EXPECT_EQ(fitter.GetModule(20), fitter.modules[1].get());
  // The lookup goes by module number, so 21 finds nothing although module 20 has two DSPs.
  EXPECT_EQ(fitter.GetModule(21), nullptr);
}

TEST(FittingProcessor, SumBlocksOnlyForMixersWithFaders) {
  FitTableScope table;
  struct Case {
    const char* what;
    std::uint32_t faders, buses;
    std::size_t sumBlocks;
    std::int32_t lines;
  } cases[] = {{"no faders, buses and clean feeds", 0, 3, 0, 0},
               {"faders without buses", 4, 0, 1, 0},
               {"faders and three buses", 4, 3, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TScriptedFitter fitter;
    fitter.AddModule(10, 2, FitCapacity(100000));
    TFitContent::Mixer mixer = FitMixer(0, c.faders, c.buses);
    mixer.cleanFeeds = {0, 1};
    // The mixer without faders keeps its two clean feeds, to show that these do not bring about a
    // sum block either. The mixers with faders drop them, so that the line count comes from the
    // buses alone.
    if (c.faders != 0) mixer.cleanFeeds.clear();
    fitter.content.mixers = {mixer};
    ASSERT_TRUE(fitter.Build());
    const auto sums = fitter.Unassigned(0x1214);
    ASSERT_EQ(sums.size(), c.sumBlocks);
    if (!sums.empty()) {
      // A block's standard sub-processes can include fillers that stand for no bus, so they are
      // taken off before the count is compared with the number of buses.
      EXPECT_EQ(sums[0]->CountSubProcs(DSP_SUBPROC_STANDARD) - sums[0]->CountFillers(), c.lines);
      EXPECT_EQ(sums[0]->GetID(), 0u);
    }
  }
}

// Two mixers, one with faders, one module of two DSPs: the target is 2, and the one sum block
// splits once only when it is heavier than 85 % of the most free DSP's ticks, in order 0 only.
TEST(FittingProcessor, ASumBlockAbove85PercentSplitsOnceInOrderZero) {
  FitTableScope table;
  auto fitter = [](std::int32_t ticks, std::uint32_t order) {
    auto f = std::make_unique<TScriptedFitter>();
    f->AddModule(10, 2, FitCapacity(ticks));
    f->content.mixers = {FitMixer(0, 8, 20), FitMixer(1, 0, 4)};
    f->SetPlacementOrder(order);
    return f;
  };
  // A DSP with plenty of ticks keeps the block whole, so its full cost can be read and the
  // capacities of the cases derived from it.
  auto probe = fitter(1000000, 0);
  ASSERT_TRUE(probe->Build());
  ASSERT_EQ(probe->Unassigned(0x1214).size(), 1u);
  const std::int32_t whole = FitTicks(probe->Unassigned(0x1214)[0]);
  ASSERT_GT(whole, 100);
  // For a block of 1000 ticks the capacities are 2000, 1178 and 1000. The second is 1000 / 0.85 =
  // 1176.47, cut to 1176, plus 2: 85 % of 1178 is 1001.3, so the block is just not too heavy.
  // Without the 2, the cut would leave a limit of 999.6 and the block would split. At a capacity
  // of 1000 the block needs 100 % and is over the limit.
  struct Case {
    const char* what;
    std::int32_t capacity;
    std::uint32_t order;
    std::size_t blocks;
  } cases[] = {{"light: stays whole", whole * 2, 0, 1},
               {"exactly at the limit: stays whole", static_cast<std::int32_t>(whole / 0.85) + 2, 0, 1},
               {"heavy: split once", whole, 0, 2},
               {"heavy in order 1: no split in advance", whole, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = fitter(c.capacity, c.order);
    ASSERT_TRUE(f->Build());
    EXPECT_EQ(f->Unassigned(0x1214).size(), c.blocks);
  }
}

// Unlike the sum blocks, which split in advance in order 0 only, the talkback block splits
// whichever order is set. The first fitter finds the cost of the whole block of 12 members; the
// second has a single DSP with exactly that many ticks.
TEST(FittingProcessor, OneDSPSplitsTheTalkbackBlockToTwoInEitherOrder) {
  FitTableScope table;
  for (std::uint32_t order : {0u, 1u}) {
    SCOPED_TRACE(order);
    TScriptedFitter probe;
    probe.AddModule(10, 1, FitCapacity(1000000));
    probe.content.talkbackHere = true;
    for (std::uint32_t m = 1; m <= 12; ++m) probe.content.talkbackMembers.push_back(m);
    ASSERT_TRUE(probe.Build());
    ASSERT_EQ(probe.Unassigned(0x1216).size(), 1u);
    const std::int32_t whole = FitTicks(probe.Unassigned(0x1216)[0]);

    TScriptedFitter fitter;
    fitter.AddModule(10, 1, FitCapacity(whole));
    fitter.content = probe.content;
    fitter.SetPlacementOrder(order);
    ASSERT_TRUE(fitter.Build());
    const auto blocks = fitter.Unassigned(0x1216);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->GetID(), 1u);
    // Fillers are taken off both halves, because a split may pad each of them. The remaining lines
    // must add up to the 12 members, so none is lost or doubled.
    EXPECT_EQ(blocks[0]->CountSubProcs(DSP_SUBPROC_STANDARD) - blocks[0]->CountFillers() +
                  blocks[1]->CountSubProcs(DSP_SUBPROC_STANDARD) - blocks[1]->CountFillers(),
              12);
  }
}

TEST(FittingProcessor, TenOutputFunctionsInBlocksOfFourMakeThreeBlocks) {
  FitTableScope table;
  TScriptedFitter fitter;
  fitter.consts[L"RESOURCE.MAX_OUTPUT_FCT_BLOCKSIZE"] = 4;
  fitter.AddModule(10, 1, FitCapacity(1000000));
  for (std::uint32_t of = 0; of < 10; ++of) fitter.content.outputFcts.push_back(of);
  ASSERT_TRUE(fitter.Build());
  const auto blocks = fitter.Unassigned(0x1205);
  ASSERT_EQ(blocks.size(), 3u);
  std::vector<std::int32_t> lines;
  for (TDSPProcessBlock* block : blocks)
    lines.push_back(block->CountSubProcs(DSP_SUBPROC_STANDARD) - block->CountFillers());
  EXPECT_EQ(lines, (std::vector<std::int32_t>{4, 4, 2}));
  // Functions go into the blocks in content order: 0 to 3, 4 to 7, then 8 and 9. The third block
  // therefore starts with function 8.
  EXPECT_EQ(blocks[2]->GetSubProc(0, DSP_SUBPROC_STANDARD)->AsMPO()->AsBO()->GetID(), 8u);
}

// A level detect of mode 5 becomes a block of type 0: no step takes it while the stagebox
// control constant names another type; with that constant at 0 step C places it.
TEST(FittingProcessor, ALevelDetectOfMode5StaysUnassignedUnlessStageboxControlIsType0) {
  FitTableScope table;
  for (const std::int32_t stagebox : {0x1203, 0}) {
    SCOPED_TRACE(stagebox);
    TScriptedFitter fitter;
    fitter.consts[L"RESOURCE.FIT_MACRO_PROC_STAGEBOXCTRL"] = stagebox;
    fitter.AddModule(10, 1, FitCapacity(100000));
    fitter.content.levelDetects = {{3, 5, 0}, {4, 0, 0}};
    // The fitting succeeds in both rounds, even in the one where the type 0 block is left
    // unassigned. The level detect of mode 0 has type 0x1202 and is placed either way.
    EXPECT_TRUE(fitter.UpdateFitting(false));
    EXPECT_EQ(fitter.Unassigned(0).size(), stagebox != 0 ? 1u : 0u);
    EXPECT_EQ(fitter.CountPlaced(0x1202), 1u);
    EXPECT_EQ(fitter.CountPlaced(0), stagebox != 0 ? 0u : 1u);
  }
}

// Step C: a block goes with the DSPs on its side of module 21; one of module 21 itself with the
// DSPs of modules up to 21.
TEST(FittingProcessor, StageboxControlBlocksStayOnTheirSideOfModule21) {
  FitTableScope table;
  // The module number is the ID without its low byte: 0x1403 belongs to module 20, 0x1503 to
  // module 21 and 0x1603 to module 22. The device has modules 20 and 22 only, so the block of
  // module 21 has to choose a side and goes to module 20.
  struct Case {
    std::uint32_t blockID;
    std::uint32_t dspID;
  } cases[] = {{0x1403, 0x1400}, {0x1503, 0x1400}, {0x1603, 0x1600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blockID);
    TScriptedFitter fitter;
    fitter.AddModule(20, 1, FitCapacity(100000));
    fitter.AddModule(22, 1, FitCapacity(100000));
    fitter.content.levelDetects = {{c.blockID, 5, 0}};
    ASSERT_TRUE(fitter.UpdateFitting(false));
    // Both DSPs are checked, so a block placed on the wrong side, or on both, is noticed.
    EXPECT_EQ(fitter.DSP(0)->CountByType(0), c.dspID == 0x1400 ? 1 : 0);
    EXPECT_EQ(fitter.DSP(1)->CountByType(0), c.dspID == 0x1600 ? 1 : 0);
  }
}

TEST(FittingProcessor, TiesGoToTheFirstDSPAndPreferencesToTheFirstListedThatRates) {
  FitTableScope table;
  TScriptedFitter fitter;
  fitter.AddModule(10, 3, FitCapacity(10000));
  fitter.content.outputFcts = {0, 1};
  ASSERT_TRUE(fitter.Build());
  TDSPProcessBlock* block = fitter.Unassigned(0x1205)[0];
  // Three equal, empty DSPs rate the same for the block. A later DSP has to rate strictly higher
  // to win, so the first one stays the choice.
  EXPECT_EQ(fitter.FindDSPForBlock(block, nullptr, 0), fitter.DSP(0));
  // 0x0A02 is listed before 0x0A00 and rates the same: the list wins over the vector order.
  const std::uint32_t listed[] = {0x0900, 0x0A02, 0x0A00};
  // No DSP has the ID 0x0900, so that entry is passed over and the search goes on with the next
  // listed one.
  EXPECT_EQ(fitter.FindDSPForBlock(block, listed, 3), fitter.DSP(2));
  // A later listed DSP that rates strictly higher replaces the first listed one.
  fitter.DSP(2)->AddProcessBlock(fitter.Unassigned(0x1205)[0]);
  TDSPProcessBlock* other = fitter.Unassigned(0x1205).empty() ? nullptr : fitter.Unassigned(0x1205)[0];
  if (!other) {
    // Both output functions fit into one block under the limit of 60, so once that block is on a
    // DSP there may be none left unassigned. Building again supplies one to rate.
    ASSERT_TRUE(fitter.Build());
    other = fitter.Unassigned(0x1205)[0];
  }
  EXPECT_NE(fitter.FindDSPForBlock(other, listed, 3), nullptr);
}

TEST(FittingProcessor, ADSPTakesOneSumBlockOfAMixer) {
  FitTableScope table;
  TScriptedFitter fitter;
  fitter.AddModule(10, 1, FitCapacity(1000000));
  fitter.content.mixers = {FitMixer(0, 2, 2)};
  ASSERT_TRUE(fitter.Build());
  TDSPProcessBlock* first = fitter.Unassigned(0x1214)[0];
  TDSP* dsp = fitter.DSP(0);
  EXPECT_GT(fitter.RateDSPForBlock(dsp, first), 0.0);
  dsp->AddProcessBlock(first);
  // A second block of the same mixer, as a split leaves it.
  fitter.content.mixers = {FitMixer(0, 2, 2)};
  fitter.GetUnassigned()->Clear();
  // The second block is made by hand with no lines, so its cost cannot be the reason for a
  // refusal. The ID and the process type are all that the rating has to go by.
  auto* second = new TDSPProcessBlock(fitter.GetUnassigned());
  fitter.GetUnassigned()->InsertElem(static_cast<std::uint32_t>(-1), second, true);
  second->SetID(0, 0);
  second->SetProcessTypeID(0x1214);
  // A rating of 0 means that the DSP does not take the block. A sum block's ID is its mixer's, and
  // this DSP already holds one for mixer 0. Changing nothing but the ID to 1 makes the same block
  // acceptable.
  EXPECT_EQ(fitter.RateDSPForBlock(dsp, second), 0.0);
  second->SetID(1, 0);
  EXPECT_GT(fitter.RateDSPForBlock(dsp, second), 0.0);
}

TEST(FittingProcessor, FaderLayersCountNinetyPercentWhileWithinTheLimit) {
  FitTableScope table;
  // At the limit of 40, the layers count as 40 / 40 of 90 %, giving 90. With 44 the limit is
  // passed and the plain ratio counts: 44 / 40 gives 110. Under the 90 % rule 44 layers would come
  // to 99 and look as if they fitted.
  struct Case {
    std::uint32_t layers;
    double load;
  } cases[] = {{40, 90.0}, {44, 110.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers);
    TScriptedFitter fitter;
    fitter.consts[L"RESOURCE.MAX_FADERS"] = 40;
    // Eight DSPs with ample ticks and channels keep the DSP loads low, so the figure checked below
    // comes from the fader layers.
    fitter.AddModule(10, 8, FitCapacity(1000000, 100000));
    for (std::uint32_t f = 0; f < c.layers; ++f) {
      TFitContent::Fader fader;
      fader.id = f;
      fader.hasLayer[0] = true;
      fitter.content.faders.push_back(fader);
    }
    // The fitting returns true even in the case with load 110: passing the fader limit shows in
    // the load, not in the result.
    ASSERT_TRUE(fitter.UpdateFitting(false));
    EXPECT_DOUBLE_EQ(fitter.GetLoad(), c.load);
  }
}

TEST(FittingProcessor, LevelDetectsCountForTheirMeterFunction) {
  FitTableScope table;
  TScriptedFitter fitter;
  fitter.AddModule(10, 4, FitCapacity(1000000));
  // The second figure is the mode. Modes 1, 2 and 3 account for one instance each of 0x3E, 0x34
  // and 0x41; the two detects of mode 0 and the one of mode 5 make the three of 0x29.
  fitter.content.levelDetects = {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0}, {5, 5, 0}, {6, 0, 1}};
  fitter.consts[L"RESOURCE.FIT_MACRO_PROC_STAGEBOXCTRL"] = 0x1203;
  ASSERT_TRUE(fitter.UpdateFitting(false));
  EXPECT_EQ(fitter.CountFunctionInstances(0x29), 3);
  EXPECT_EQ(fitter.CountFunctionInstances(0x3E), 1);
  EXPECT_EQ(fitter.CountFunctionInstances(0x34), 1);
  EXPECT_EQ(fitter.CountFunctionInstances(0x41), 1);
  EXPECT_EQ(fitter.CountFunctionInstances(0x7777), 0);
}

TEST(FittingProcessor, FailuresGiveLoad101) {
  FitTableScope table;
  // The second case has eight DSPs on purpose. One DSP takes five loudness meters, so eight would
  // have room for 40, and 21 can fail only on the limit for the whole device. In the third case no
  // module is added, so the device has no DSP at all.
  struct Case {
    const char* what;
    std::int32_t hardware;
    std::uint32_t loudness;
    std::uint32_t dsps;
  } cases[] = {{"the hardware fitting failed", 3, 0, 1},
               {"21 loudness meters where 20 are allowed in the device", 4, 21, 8},
               {"level detects on a device without DSPs", 4, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TScriptedFitter fitter;
    fitter.hardware = c.hardware;
    if (c.dsps != 0) fitter.AddModule(10, static_cast<std::int32_t>(c.dsps), FitCapacity(1000000));
    for (std::uint32_t i = 0; i < c.loudness; ++i) fitter.content.levelDetects.push_back({i, 2, 0});
    EXPECT_FALSE(fitter.UpdateFitting(false));
    EXPECT_FALSE(fitter.IsFitted());
    EXPECT_EQ(fitter.GetLoad(), 101.0);
    EXPECT_EQ(fitter.GetPlacementOrder(), 0u) << "two failed passes leave the order";
  }
}

TEST(FittingProcessor, ADeviceWithoutDSPsAndWithoutProcessingFitsEmpty) {
  FitTableScope table;
  TScriptedFitter fitter;
  fitter.content.mixers = {FitMixer(0, 0, 2)};
  // The mixer has buses but no faders, so no sum block is made and there is nothing to place.
  // Having no DSPs is then no failure, and the load is 0 rather than 101.
  EXPECT_TRUE(fitter.UpdateFitting(false));
  EXPECT_EQ(fitter.GetLoad(), 0.0);
  // A fader layer still makes a block that no DSP takes.
  TFitContent::Fader fader;
  fader.hasLayer[1] = true;
  fitter.content.faders = {fader};
  EXPECT_FALSE(fitter.UpdateFitting(false));
}

TEST(FittingProcessor, ASecondPassInTheOtherOrderIsKeptForTheNextFitting) {
  FitTableScope table;
  TScriptedFitter fitter;
  fitter.AddModule(10, 1, FitCapacity(100000));
  // In order 0 the device shows six loudness meters, of which the one DSP takes five.
  fitter.contentInOrder0 = std::make_unique<TFitContent>();
  // Six meters of mode 2 are one too many for the single DSP, so the pass in order 0 fails. In
  // order 1 the device shows one output function instead, which fits.
  for (std::uint32_t i = 0; i < 6; ++i) fitter.contentInOrder0->levelDetects.push_back({i, 2, 0});
  fitter.content.outputFcts = {0};
  EXPECT_TRUE(fitter.UpdateFitting(false));
  EXPECT_EQ(fitter.GetPlacementOrder(), 1u);
  EXPECT_TRUE(fitter.UpdateFitting(false));
  EXPECT_EQ(fitter.GetPlacementOrder(), 1u) << "the next fitting started with order 1";
  EXPECT_LT(fitter.GetLoad(), 100.0);
}

TEST(FittingProcessor, TheDSPsAreWrittenUnlessTheFilterSkipsThemAndNothingIsRead) {
  FitTableScope table;
  TScriptedFitter fitter;
  fitter.AddModule(10, 2, FitCapacity(1000));
  fitter.PrepareDSPs();
  // Each of the three flags alone is enough to keep the DSPs out of what is written. A new filter
  // is made in each round, so operations of an earlier round cannot count.
  for (const std::uint32_t flags : {0u, 0x400u, 0x800u, 0x1000u}) {
    SCOPED_TRACE(flags);
    QrbTest::RecordingFilter filter(Bo_ns::BF_DIR_WRITE, flags);
    fitter.DoIOObject(&filter);
    bool wrote = false;
    for (const QrbTest::RecordedOp& op : filter.Ops()) wrote = wrote || op.name == L"&DSPs";
    EXPECT_EQ(wrote, flags == 0);
  }
  QrbTest::RecordingFilter reader(Bo_ns::BF_DIR_READ, 0);
  fitter.DoIOObject(&reader);
  EXPECT_TRUE(reader.Ops().empty());
  EXPECT_EQ(fitter.GetID(), 16u);
}

// A processor whose block was read prepares its DSPs; one whose stored block its device passed
// over stays as new, so that the device writes again what it wrote.
TEST(FittingProcessor, OnlyAProcessorReadFromItsBlockPreparesItsDSPsAfterTheRead) {
  FitTableScope table;
  TScriptedFitter passedOver;
  passedOver.AddModule(10, 2, FitCapacity(1000));
  // There was no DoIOObject call before this one, so the processor was not read from a block, and
  // AfterRead must leave the DSPs and the mask untouched.
  passedOver.AfterRead(nullptr);
  EXPECT_EQ(passedOver.GetDSPs()->Size(), 0u);
  EXPECT_EQ(passedOver.GetDSPPluginMask(), 0u);
  TScriptedFitter read;
  read.AddModule(10, 2, FitCapacity(1000));
  QrbTest::RecordingFilter reader(Bo_ns::BF_DIR_READ, 0);
  // The processor asks nothing of a reading filter, yet passing through DoIOObject counts as
  // having been read. It has to come before AfterRead, which then prepares the two DSPs.
  read.DoIOObject(&reader);
  read.AfterRead(&reader);
  EXPECT_EQ(read.GetDSPs()->Size(), 2u);
  EXPECT_EQ(read.GetDSPPluginMask(), 4u);
}

}  // namespace
