// Fitting a mixing core with 50, 500 and 5,000 connected units (a core, hubs and stage boxes in
// a tree of eight branches per hub) with a fitter that checks nothing: what the device itself
// spends on a fitting run. After the runs the cost per unit is printed with its growth from one
// size to the next ten times as large (1 when the cost per unit stays the same).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchRatios.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "support/SampleDevice.h"

namespace {

constexpr int kSizes[] = {50, 500, 5000};

std::string BenchParts() {
  auto port = [](int id, const char* name) {
    return "<INTERFACE PortID=\"" + std::to_string(id) + "\" Name=\"" + name + std::to_string(id) +
           "\" Type=\"BN_NET\"><RESOURCE Name=\"CONTROLLER_CONNECT\" Value=\"1\"/></INTERFACE>";
  };
  std::string parts = R"(<RELATIONS><RELATION key="BN_NET" terms="BN_NET"/></RELATIONS>)";
  parts += R"(<PART typeid="60" name="Benchcore">)" + port(1, "Net") + "</PART>";
  parts += R"(<PART typeid="61" name="Benchhub">)";
  for (int i = 1; i <= 9; ++i) parts += port(i, "Hub");
  parts += "</PART>";
  parts += R"(<PART typeid="62" name="Benchbox">)" + port(1, "In") + "</PART>";
  return parts;
}

void BM_FitCoreWithConnectedUnits(benchmark::State& state) {
  const auto units = static_cast<std::uint32_t>(state.range(0));
  const std::string parts = BenchParts();
  QrbTest::SampleDeviceScope s(parts.c_str());
  Mpd_ns::TIOUnit* core = s.Add(1, 60);
  // Units 2 on in breadth-first order: unit k hangs on port 2 + (k - 3) % 8 of hub 2 + (k - 3) / 8.
  const std::uint32_t lastHub = units >= 3 ? (units - 3) / 8 + 2 : 2;
  std::vector<Mpd_ns::TIOUnit*> added{nullptr, core};
  for (std::uint32_t id = 2; id <= units; ++id) added.push_back(s.Add(id, id <= lastHub ? 61 : 62));
  core->ConnectPart(1, added[2], 1, false);
  for (std::uint32_t id = 3; id <= units; ++id)
    added[2 + (id - 3) / 8]->ConnectPart(2 + (id - 3) % 8, added[id], 1, false);
  for (auto _ : state) {
    s.device.ResetFittingState();
    benchmark::DoNotOptimize(s.device.UpdateHWFitting(false));
  }
  state.counters["units"] = static_cast<double>(s.units.Size());
}
BENCHMARK(BM_FitCoreWithConnectedUnits)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    BenchRatios::PrintPerItem(reporter, "Fitting (ms), goal within 1.2x per tenfold", "BM_FitCoreWithConnectedUnits", {kSizes[0], kSizes[1], kSizes[2]},
                              "unit");
  });
}
