// The communication client's block exchange against the device-server simulator on loopback,
// in-process: a filtered read whose answer comes behind 10 and 100 blocks that it keeps (each
// one a round trip, a match test, the queue and the unsolicited-block handling), and one polling
// round of 64 unsolicited blocks. Goals: the time per kept block at 100 within 1.5x of that at
// 10; the round under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchRatios.h"

#include "QRBCSSim/CSSimulator.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "SimulatorConnection.h"

namespace {

using namespace Qrbcslib_ns;
using namespace Qrbcssim_ns;

// Sends go out unpaced, and unsolicited blocks reach a handler that keeps none.
struct TConnected : QrbBench::TSimulatorConnection {
  TConnected() {
    client->SetTicksSend(0);
    client->OnCANBlockReceived = [](TQRBCommunicationClient*, QRBCANBlock&, bool&) {};
  }
};

TConnected& Connected() {
  static TConnected connected;
  return connected;
}

TSimBlock Unsolicited(std::uint32_t id) {
  TSimBlock block;
  block.ID = id;
  block.Data = {1, 2, 3, 4, 5, 6, 7, 8};
  return block;
}

void BM_FilteredReadBehindKeptBlocks(benchmark::State& state) {
  TConnected& connected = Connected();
  if (!connected.ok) {
    state.SkipWithError("not connected");
    return;
  }
  const auto kept = static_cast<std::size_t>(state.range(0));
  std::vector<TSimBlock> blocks(kept, Unsolicited(0x12340000u));
  blocks.push_back(Unsolicited(0x0A000000u));
  for (auto _ : state) {
    state.PauseTiming();
    connected.simulator->QueueBlocks(blocks);
    state.ResumeTiming();
    QRBCANBlock expected;
    std::memset(&expected, 0, sizeof expected);
    expected.ID = 0x0A000000u;
    const bool found = connected.client->ReadBlockFiltered(expected, 0xFFFFFFFFu, 0, 0, 5000,
                                                           QRBCC_RBF_CLEARBUFFER | QRBCC_RBF_NOMESSAGES);
    if (!found) state.SkipWithError("answer not found");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kept));
  state.counters["per_kept_us"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kept), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PollingRoundOf64Blocks(benchmark::State& state) {
  TConnected& connected = Connected();
  if (!connected.ok) {
    state.SkipWithError("not connected");
    return;
  }
  const std::vector<TSimBlock> blocks(64, Unsolicited(0x12340000u));
  for (auto _ : state) {
    state.PauseTiming();
    connected.simulator->QueueBlocks(blocks);
    state.ResumeTiming();
    connected.client->DoTimerProc();
  }
}

}  // namespace

BENCHMARK(BM_FilteredReadBehindKeptBlocks)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PollingRoundOf64Blocks)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
  return BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    std::printf("\nWall-clock time, least of the repetitions:\n");
    const double small = reporter.WallSeconds("BM_FilteredReadBehindKeptBlocks/10");
    const double large = reporter.WallSeconds("BM_FilteredReadBehindKeptBlocks/100");
    if (small > 0 && large > 0) {
      const double ratio = (large / 100) / (small / 10);
      std::printf("  per kept block at 100 / at 10: %.1f us / %.1f us = %.2fx (goal: at most 1.5x)%s\n", large / 100 * 1e6,
                  small / 10 * 1e6, ratio, ratio <= 1.5 ? "" : "  MISSED");
    }
    const double round = reporter.WallSeconds("BM_PollingRoundOf64Blocks");
    if (round > 0)
      std::printf("  one polling round of 64 blocks: %.2f ms (goal: at most 2 ms)%s\n", round * 1e3,
                  round <= 2e-3 ? "" : "  MISSED");
  });
}
