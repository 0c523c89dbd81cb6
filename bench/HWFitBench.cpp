// The fit parts and connections of one fitting scenario: a hub part with n resources of its own
// and n cables, one to each of n leaf parts, each cable carrying one of the resources. A run
// resets everything, evaluates every part until a round brings no update and checks every part
// and cable. The time per cable should not grow with n: after the runs the program prints it
// with its growth per tenfold (goal: within 1.2x), and the same per unit of the sample core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "HWDB/XMLParser/Fitter/FitTestSupport.h"
#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"

namespace {

constexpr std::uint32_t kHub = 60;
constexpr std::uint32_t kLeaf = 61;

std::string HubParts(int n) {
  std::string defines = "<DEFINES>", provides = "<PROVIDES>", ports, leafPort;
  for (int i = 0; i < n; ++i) {
    const std::string name = "BENCH_R" + std::to_string(i);
    defines += "<DEFINE type=\"RESOURCE\" Name=\"" + name + "\"/>";
    provides += "<RESOURCE Name=\"" + name + "\" Value=\"10\"/>";
    ports += "<INTERFACE PortID=\"" + std::to_string(i + 1) + "\" Name=\"Port " +
             std::to_string(i + 1) + "\" Type=\"BENCH\"><RESOURCE Name=\"" + name +
             "\" Value=\"100\"/></INTERFACE>";
    leafPort += "<RESOURCE Name=\"" + name + "\" Value=\"100\"/>";
  }
  return defines + "</DEFINES><PART typeid=\"60\" name=\"Benchhub\"><FUNCTIONBLOCK ID=\"0\">" +
         ports + provides + "</PROVIDES></FUNCTIONBLOCK></PART>" +
         "<PART typeid=\"61\" name=\"Benchleaf\"><FUNCTIONBLOCK ID=\"0\">"
         "<INTERFACE PortID=\"1\" Name=\"In\" Type=\"BENCH\">" +
         leafPort + "</INTERFACE></FUNCTIONBLOCK></PART>";
}

void BM_FitHub(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  QrbTest::ScopedHWDB db;
  if (!QrbTest::ImportPartsXML(db, HubParts(n))) {
    state.SkipWithError("import failed");
    return;
  }
  auto* fitter = dynamic_cast<Hwinfo_ns::THWFitter*>(db->CreateFitter(L"HWFtr_Bench"));
  std::vector<std::unique_ptr<QrbTest::TFakeConfigPart>> parts;
  parts.push_back(std::make_unique<QrbTest::TFakeConfigPart>(1, kHub));
  for (int i = 0; i < n; ++i)
    parts.push_back(std::make_unique<QrbTest::TFakeConfigPart>(100 + i, kLeaf));
  for (auto& part : parts) fitter->AddPart(part.get());
  for (int i = 0; i < n; ++i)
    fitter->AddConnection({parts[0].get(), static_cast<std::uint32_t>(i + 1),
                           parts[i + 1].get(), 1});
  std::size_t findings = 0;
  for (auto _ : state) {
    QrbTest::RunFitRounds(*fitter);
    findings = fitter->GetResultList().size();
  }
  state.counters["findings"] = static_cast<double>(findings);
  // Time per hub condition.
  state.SetItemsProcessed(state.iterations() * n);
  db->ReleaseFitter(fitter->GetID());
}

}  // namespace

BENCHMARK(BM_FitHub)->Arg(8)->Arg(80)->Arg(800)->Unit(benchmark::kMicrosecond);

// DoFit of the sample database's ORX Core L with n AIO-8 units on its eight network ports in
// turn and a PSU-48 on its power input: each unit passes its 48 V need over its cable, the core
// gathers them and draws on the PSU. The sample core has no redundancy groups, so the 8 redundant
// pairs (256 scenarios) run on a core of the bench's own with 520 grouped ports.
constexpr std::uint32_t kSampleCoreL = 185;
constexpr std::uint32_t kSampleAIO8 = 1101;
constexpr std::uint32_t kSamplePSU48 = 1501;
constexpr std::uint32_t kSampleCorePower = 12;

void BM_DoFitSampleCore(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Hwinfo_ns::THWDBSources sources = 0;
  Hwinfo_ns::SetHWDBSource(sources, Hwinfo_ns::HWDB_SRC_INTERNAL, true);
  QrbTest::ScopedHWDB db(sources);
  if (!db.Get() || !db->GetPartInfo(kSampleCoreL)) {
    state.SkipWithError("no sample database");
    return;
  }
  auto* fitter = dynamic_cast<Hwinfo_ns::THWFitter*>(db->CreateFitter(L"HWFtr_Bench"));
  std::vector<std::unique_ptr<QrbTest::TFakeConfigPart>> parts;
  parts.push_back(std::make_unique<QrbTest::TFakeConfigPart>(1, kSampleCoreL));
  parts.push_back(std::make_unique<QrbTest::TFakeConfigPart>(2, kSamplePSU48));
  for (int i = 0; i < n; ++i) {
    parts.push_back(std::make_unique<QrbTest::TFakeConfigPart>(100 + i, kSampleAIO8));
    parts.back()->distance = 1;
  }
  for (auto& part : parts) fitter->AddPart(part.get());
  fitter->AddConnection({parts[0].get(), kSampleCorePower, parts[1].get(), 1});
  for (int i = 0; i < n; ++i)
    fitter->AddConnection({parts[0].get(), static_cast<std::uint32_t>(1 + i % 8),
                           parts[i + 2].get(), 1});
  std::int32_t answer = 0;
  for (auto _ : state) benchmark::DoNotOptimize(answer = fitter->DoFit(true));
  // 4 while the PSU's 50 A cover the core and the units, else 3.
  state.counters["answer"] = answer;
  state.counters["units"] = n;
  state.SetItemsProcessed(state.iterations() * n);
  db->ReleaseFitter(fitter->GetID());
}

BENCHMARK(BM_DoFitSampleCore)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// The bench's own core that powers units over 520 ports, the first 16 of them in 8 redundant
// pairs; each unit needs power over its one port.
std::string CoreParts() {
  std::string ports;
  for (int port = 1; port <= 520; ++port)
    ports += "<INTERFACE PortID=\"" + std::to_string(port) + "\" Name=\"P" + std::to_string(port) +
             "\" Type=\"BENCH\"" +
             (port <= 16 ? " Group=\"" + std::to_string((port + 1) / 2) + "\"" : std::string()) +
             "><RESOURCE Name=\"POWER48V\" Value=\"*\"/></INTERFACE>";
  return "<DEFINES><DEFINE type=\"RESOURCE\" Name=\"POWER48V\"/></DEFINES>"
         "<PART typeid=\"60\" name=\"Benchcore\"><FUNCTIONBLOCK ID=\"0\">" + ports +
         "<PROVIDES><RESOURCE Name=\"POWER48V\" Value=\"100000\"/></PROVIDES></FUNCTIONBLOCK></PART>"
         "<PART typeid=\"61\" name=\"Benchunit\"><FUNCTIONBLOCK ID=\"0\">"
         "<INTERFACE PortID=\"1\" Name=\"In\" Type=\"BENCH\"><RESOURCE Name=\"POWER48V\" Value=\"*\"/>"
         "</INTERFACE><REQUIRES><RESOURCE Name=\"POWER48V\" Value=\"10\"/></REQUIRES>"
         "</FUNCTIONBLOCK></PART>";
}

// DoFit of the core with n units; with pairs, the first 16 cables form the 8 pairs (256
// scenarios), else they start at port 17.
void DoFitCore(benchmark::State& state, bool pairs) {
  const int n = static_cast<int>(state.range(0));
  QrbTest::ScopedHWDB db;
  if (!QrbTest::ImportPartsXML(db, CoreParts())) {
    state.SkipWithError("import failed");
    return;
  }
  auto* fitter = dynamic_cast<Hwinfo_ns::THWFitter*>(db->CreateFitter(L"HWFtr_Bench"));
  std::vector<std::unique_ptr<QrbTest::TFakeConfigPart>> parts;
  parts.push_back(std::make_unique<QrbTest::TFakeConfigPart>(1, 60));
  for (int i = 0; i < n; ++i) parts.push_back(std::make_unique<QrbTest::TFakeConfigPart>(100 + i, 61));
  for (auto& part : parts) fitter->AddPart(part.get());
  const int first = pairs ? 1 : 17;
  for (int i = 0; i < n && first + i <= 520; ++i)
    fitter->AddConnection({parts[0].get(), static_cast<std::uint32_t>(first + i), parts[i + 1].get(), 1});
  std::int32_t answer = 0;
  for (auto _ : state) benchmark::DoNotOptimize(answer = fitter->DoFit(true));
  state.counters["answer"] = answer;
  state.counters["scenarios"] = fitter->CountScenarios();
  db->ReleaseFitter(fitter->GetID());
}

void BM_DoFitCore(benchmark::State& state) { DoFitCore(state, false); }
void BM_DoFitCoreWithPairs(benchmark::State& state) { DoFitCore(state, true); }

BENCHMARK(BM_DoFitCore)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoFitCoreWithPairs)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    BenchRatios::PrintPerItem(reporter, "Hub fitting (us), goal within 1.2x per tenfold",
                              "BM_FitHub", {8, 80, 800}, "cable");
    BenchRatios::PrintPerItem(reporter, "Sample core fitting (ms)", "BM_DoFitSampleCore",
                              {50, 500}, "unit");
  });
}
