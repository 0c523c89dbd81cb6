// The available functions of a fixed processing, their enabled state asked of the function
// list (CanAddFunction per row) as every GUI update asks it: a chain of 16 functions on a device
// of 64 fixed processings of 16 functions each, and a chain one below the limit, where every
// step of the test runs. Goal: under 5 ms per pass over the list.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"
#include "QRBMPLogic/CtrlFixedProcFct.h"
#include "support/SampleNetDevice.h"

namespace {

using namespace Qrbobjedit;

// Functions of types that cycle through the chain, without undo or limits.
bool FillFixedProcChain(Mpd_ns::IFixedProc* proc, std::uint32_t count) {
  static const std::uint8_t types[] = {10, 12, 13, 14, 17, 20, 10, 10};
  Bo_ns::IBOBaseVector* functions = proc ? proc->GetFcts() : nullptr;
  for (std::uint32_t i = 0; functions && i < count; ++i) {
    auto* function = dynamic_cast<Mpd_ns::IMPObject*>(functions->InsertNew(-1));
    if (!function) return false;
    function->AsBO()->SetID(i, 0);
    function->AsPM()->SetPropertyUInt8(L"Type", types[i % (sizeof types)]);
  }
  return functions != nullptr;
}

void BM_FixedProcAvailableFunctionsEnabled(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  if (Dspfunctions_ns::DSPFunctionsInfo().Size() == 0) Dspfunctions_ns::DSPFunctionsInfo().ReadIniFile();
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::IAudio* audio = device ? static_cast<Mpd_ns::IBaseDevice*>(device)->GetAudio() : nullptr;
  if (!audio) return state.SkipWithError("no audio system");
  const auto procs = static_cast<std::uint32_t>(state.range(0));
  const auto chain = static_cast<std::uint32_t>(state.range(1));
  Bo_ns::IBOBaseVector* vector = audio->GetFixedProcs();
  for (std::uint32_t i = 0; i < procs; ++i) {
    auto* proc = dynamic_cast<Mpd_ns::IFixedProc*>(vector->InsertNew(-1));
    if (!FillFixedProcChain(proc, i == 0 ? chain : 16)) return state.SkipWithError("no chain");
  }
  auto* first = dynamic_cast<Mpd_ns::IFixedProc*>(vector->GetByIndex(0));
  TEditControllerFixedProcFct functions(nullptr, nullptr);
  functions.Initialize();
  functions.SetEditMode(cmEdit);
  functions.SetContext(first->GetFcts()->GetBlockObject(), true, nullptr);
  TEditControllerDSPPluginsAvail avail(nullptr, nullptr);
  avail.SetGroupMask(kDSPGroupFixed);
  avail.OnCanUsePlugin = [&functions](const Dspfunctions_ns::TDSPFunction* entry, bool& allowed) {
    functions.CanAddFunction(entry, allowed);
  };
  avail.Initialize();
  avail.SetEditMode(cmEdit);
  avail.SetContext(static_cast<Mpd_ns::IBaseDevice*>(device)->AsMPO()->AsBO(), true, nullptr);
  const std::uint32_t rows = avail.GetElementCount(nullptr, false, false);
  if (rows == 0) return state.SkipWithError("no available function");
  std::int64_t enabled = 0;
  for (auto _ : state)
    for (std::uint32_t row = 0; row < rows; ++row) enabled += avail.IsElementEnabled(avail.GetElementAt(nullptr, row));
  benchmark::DoNotOptimize(enabled);
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FixedProcAvailableFunctionsEnabled)->Args({64, 16})->Args({64, 9})->Unit(benchmark::kMicrosecond);

}  // namespace
