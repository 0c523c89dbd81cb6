// The communication client's file transfer against the device-server simulator on loopback,
// in-process: SendFile and ReadFile of 100 KiB and 1 MiB (a round trip per data block sent,
// one per block read, the CRC-32 of the whole file). Goal: the time per byte at 1 MiB within
// 1.2x of that at 100 KiB. The client waits on the server thread: times are wall-clock times.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Platform/Streams.h"
#include "QRBCSSim/CSSimulator.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "SimulatorConnection.h"

namespace {

using namespace Qrbcslib_ns;
using namespace Qrbcssim_ns;

using TConnected = QrbBench::TSimulatorConnection;

TConnected& Connected() {
  static TConnected connected;
  return connected;
}

std::vector<std::uint8_t> File(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 977);
  return bytes;
}

void PerByte(benchmark::State& state, std::size_t size) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
  state.counters["per_byte_ns"] = benchmark::Counter(static_cast<double>(state.iterations() * size) / 1e9,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SendFile(benchmark::State& state) {
  TConnected& connected = Connected();
  if (!connected.ok) {
    state.SkipWithError("not connected");
    return;
  }
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::vector<std::uint8_t> file = File(size);
  for (auto _ : state) {
    state.PauseTiming();
    connected.simulator->ClearSent();
    Platform::MemoryStream stream(file);
    state.ResumeTiming();
    if (connected.client->SendFile(stream, "#Config") != 0) state.SkipWithError("send failed");
  }
  PerByte(state, size);
}

void BM_ReadFile(benchmark::State& state) {
  TConnected& connected = Connected();
  if (!connected.ok) {
    state.SkipWithError("not connected");
    return;
  }
  const auto size = static_cast<std::size_t>(state.range(0));
  connected.simulator->SetDeviceFile(0, "#Config", File(size));
  for (auto _ : state) {
    state.PauseTiming();
    connected.simulator->ClearSent();
    Platform::MemoryStream stream;
    state.ResumeTiming();
    if (connected.client->ReadFile(stream, "#Config") != 0) state.SkipWithError("read failed");
  }
  PerByte(state, size);
}

}  // namespace

BENCHMARK(BM_SendFile)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFile)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();
