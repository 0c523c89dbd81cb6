// Fitting a mixing core with about 500 connected units (a core, nine hubs and 496 stage boxes)
// with a fitter that checks nothing: what the device itself spends on a fitting run.
#include <benchmark/benchmark.h>

#include <string>

#include "QRBMPData/IOUnit/IOUnit.h"
#include "support/SampleDevice.h"

namespace {

std::string BenchParts() {
  auto port = [](int id, const char* name) {
    return "<INTERFACE PortID=\"" + std::to_string(id) + "\" Name=\"" + name + std::to_string(id) +
           "\" Type=\"BN_NET\"><RESOURCE Name=\"CONTROLLER_CONNECT\" Value=\"1\"/></INTERFACE>";
  };
  std::string parts = R"(<RELATIONS><RELATION key="BN_NET" terms="BN_NET"/></RELATIONS>)";
  parts += R"(<PART typeid="60" name="Benchcore">)" + port(1, "Net") + "</PART>";
  parts += R"(<PART typeid="61" name="Benchhub">)";
  for (int i = 1; i <= 64; ++i) parts += port(i, "Hub");
  parts += "</PART>";
  parts += R"(<PART typeid="62" name="Benchbox">)" + port(1, "In") + "</PART>";
  return parts;
}

void BM_FitCoreWithConnectedUnits(benchmark::State& state) {
  const std::string parts = BenchParts();
  QrbTest::SampleDeviceScope s(parts.c_str());
  Mpd_ns::TIOUnit* core = s.Add(1, 60);
  Mpd_ns::TIOUnit* top = s.Add(2, 61);
  core->ConnectPart(1, top, 1, false);
  std::uint32_t next = 3;
  for (std::uint32_t hub = 0; hub < 8; ++hub) {
    Mpd_ns::TIOUnit* unit = s.Add(next++, 61);
    top->ConnectPart(2 + hub, unit, 1, false);
    for (std::uint32_t leaf = 0; leaf < 62; ++leaf)
      unit->ConnectPart(2 + leaf, s.Add(next++, 62), 1, false);
  }
  for (auto _ : state) {
    s.device.ResetFittingState();
    benchmark::DoNotOptimize(s.device.UpdateHWFitting(false));
  }
  state.counters["units"] = static_cast<double>(s.units.Size());
}
BENCHMARK(BM_FitCoreWithConnectedUnits)->Unit(benchmark::kMillisecond);

}  // namespace
