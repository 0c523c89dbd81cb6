// The communication client's file transfer against the device-server simulator on loopback,
// in-process: SendFile and ReadFile of 100 KiB, 820 KiB (a device file) and 1 MiB (data blocks
// sent ahead of their answers, one round trip per block read, the CRC-32 of the whole file).
// Goals: the time per byte at 1 MiB within 1.2x of that at 100 KiB; a send of 820 KiB at most
// 100x a plain copy of the same bytes over a loopback TCP connection. The client waits on the
// server thread: times are wall-clock times.
#include <benchmark/benchmark.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchRatios.h"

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

// Two ends of a loopback TCP connection, made once.
struct TLoopbackPair {
  TLoopbackPair() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      if (listener >= 0) ::close(listener);
      return;
    }
    sender = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sender >= 0 && ::connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
      receiver = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(listener);
  }
  ~TLoopbackPair() {
    if (sender >= 0) ::close(sender);
    if (receiver >= 0) ::close(receiver);
  }
  int sender = -1;
  int receiver = -1;
};

// The yardstick: the file's bytes written to one end in pieces of 64 KiB, each read from the
// other end before the next goes (loopback hands a write to the receiving end at once).
void BM_PlainTcpCopy(benchmark::State& state) {
  static TLoopbackPair pair;
  if (pair.receiver < 0) {
    state.SkipWithError("no loopback connection");
    return;
  }
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::vector<std::uint8_t> file = File(size);
  std::vector<std::uint8_t> in(65536);
  for (auto _ : state) {
    std::size_t sent = 0;
    std::size_t received = 0;
    while (received < size) {
      if (sent < size) {
        const ssize_t n = ::send(pair.sender, file.data() + sent, std::min<std::size_t>(65536, size - sent), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      while (received < sent) {
        const ssize_t n = ::recv(pair.receiver, in.data(), in.size(), 0);
        if (n <= 0) break;
        received += static_cast<std::size_t>(n);
      }
    }
    if (received != size) state.SkipWithError("the copy broke off");
  }
  PerByte(state, size);
}

}  // namespace

constexpr int kDeviceFile = 820 * 1024;

BENCHMARK(BM_SendFile)->Arg(100 * 1024)->Arg(kDeviceFile)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFile)->Arg(100 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainTcpCopy)->Arg(kDeviceFile)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  return BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    const std::string size = std::to_string(kDeviceFile);
    const double send = reporter.WallSeconds("BM_SendFile/" + size);
    const double copy = reporter.WallSeconds("BM_PlainTcpCopy/" + size);
    std::printf("\nA device file of 820 KiB, wall-clock time (least of the repetitions):\n");
    if (send < 0 || copy <= 0) {
      std::printf("  SendFile / plain TCP copy: not run\n");
      return;
    }
    const double ratio = send / copy;
    std::printf("  SendFile %.2f ms against a plain TCP copy of %.3f ms: %.0fx (goal: at most 100x)%s\n", send * 1e3,
                copy * 1e3, ratio, ratio <= 100 ? "" : "  MISSED");
  });
}
