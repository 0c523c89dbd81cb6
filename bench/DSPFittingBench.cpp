// The DSP cost table and the process blocks as they grow: reading the built-in text of the cost
// table, and the resources of a multichannel sum block with 64 and with 640 lines (computed
// afresh each time, as the fitting does after every change).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/DSP/DSPProcessBlock.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace {

void Start() {
  static const bool started = (Bo_ns::InitQRBData(), Mpd_ns::RegisterMPTypes(), true);
  (void)started;
}

// A processor that names the multichannel sum block and line as the device's sum types.
class TBenchProcessor : public Mpd_ns::TMPObject, public Mpd_ns::IFittingProcessor {
 public:
  TBenchProcessor()
      : TMPObject(nullptr, 16, 0, 0),
        unassigned(&Mpd_ns::CLSID_TDSPProcessBlock, this, 0, L"UnassignedProc", 0) {}
  ~TBenchProcessor() override { unassigned.Clear(); }
  Bo_ns::IBlockObject* AsBO() override { return this; }
  bool UpdateFitting(bool) override { return true; }
  std::uint32_t GetDSPPluginMask() override { return 0x04; }
  std::uint32_t GetSumBlockType() override { return 0x1214; }
  std::uint32_t GetSumLineType() override { return 0x1215; }
  std::int32_t GetSumInputsDivider() override { return 2; }
  Mpd_ns::TMPObjectVec unassigned;
};

void BM_ReadBuiltInCostTable(benchmark::State& state) {
  Start();
  Dspfunctions_ns::TDSPFunctionsInfo table;
  for (auto _ : state) {
    table.ReadLines(Dspfunctions_ns::TDSPFunctionsInfo::GetBuiltInText());
    benchmark::DoNotOptimize(table.Size());
  }
}
BENCHMARK(BM_ReadBuiltInCostTable)->Unit(benchmark::kMillisecond);

void BM_SumBlockResources(benchmark::State& state) {
  Start();
  Dspfunctions_ns::DSPFunctionsInfo().ReadLines(Dspfunctions_ns::TDSPFunctionsInfo::GetBuiltInText());
  TBenchProcessor processor;
  auto* block = new Mpd_ns::TDSPProcessBlock(&processor.unassigned);
  processor.unassigned.InsertElem(static_cast<std::uint32_t>(-1), block, true);
  block->SetID(1, 0);
  block->SetProcessTypeID(0x1214);
  for (std::int64_t id = 0; id < state.range(0); ++id)
    block->AddLine(static_cast<std::uint16_t>(id), 0x1215, 2, -1, Mpd_ns::DSP_SUBPROC_STANDARD);
  for (auto _ : state) {
    Mpd_ns::TMessageIDSet counted;
    benchmark::DoNotOptimize(block->GetResourcesCounted(counted));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SumBlockResources)->Arg(64)->Arg(640)->Unit(benchmark::kMicrosecond);

}  // namespace
