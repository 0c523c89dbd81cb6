// The communication client against the device-server simulator on loopback, in-process: one
// server call's round trip (the location command), and the V6 broadcast list with 10 and 100
// devices read and each device decoded. Goals: the round trip under 1 ms median; the list's
// time per device at 100 within 1.3x of that at 10.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "QRBCSLib/UDPMsgV6.h"
#include "QRBCSSim/CSSimServer.h"
#include "QRBCSSim/CSSimulator.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/ObjectRegistry.h"

namespace {

using namespace Qrbcslib_ns;
using namespace Qrbcssim_ns;

// A simulator with n devices, listening while the program runs.
struct TRunningSimulator {
  explicit TRunningSimulator(std::int64_t devices) {
    TSimScenario scenario;
    scenario.Version = 0x05020000u;
    for (std::int64_t i = 0; i < devices; ++i) {
      TSimDevice device;
      device.PID = 0x51524239u;
      device.DID = static_cast<std::uint32_t>(i & 0xFF);
      device.MAC = 0x41000000u + static_cast<std::uint32_t>(i);
      device.HardwareName = L"CORE-X";
      device.DeviceName = L"Studio " + std::to_wstring(i);
      device.Firmware = 0x09020100u;
      device.Type = 13;
      device.IP = 0x0A000000u + static_cast<std::uint32_t>(i);
      scenario.Devices.push_back(device);
    }
    simulator = std::make_unique<TCSSimulator>(std::move(scenario), false);
    server = std::make_unique<TCSSimServer>(*simulator);
    server->Start(0);
  }
  std::unique_ptr<TCSSimulator> simulator;
  std::unique_ptr<TCSSimServer> server;
};

TRunningSimulator& Simulator(std::int64_t devices) {
  static const bool ready = [] {
    Bo_ns::InitQRBData();
    TUDPMsgV6::RegisterClass();
    return true;
  }();
  benchmark::DoNotOptimize(ready);
  static std::map<std::int64_t, std::unique_ptr<TRunningSimulator>> running;
  auto& entry = running[devices];
  if (!entry) entry = std::make_unique<TRunningSimulator>(devices);
  return *entry;
}

void BM_ServerCallRoundTrip(benchmark::State& state) {
  SetQRBCSServerPort(Simulator(1).server->Port());
  TQRBCommunicationClient client(nullptr, true);
  std::wstring path;
  for (auto _ : state) benchmark::DoNotOptimize(client.GetServerLocation(path));
  if (client.GetStatus() != dcsDisconnected) state.SkipWithError("no server");
}

void BM_BroadcastListV6(benchmark::State& state) {
  SetQRBCSServerPort(Simulator(state.range(0)).server->Port());
  TQRBCommunicationClient client(nullptr, true);
  for (auto _ : state) {
    TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
    client.ReadUDPBroadCastsV6(list);
    std::uint32_t devices = 0;
    for (std::uint32_t i = 0; i < list.Size(); ++i) devices += list[i]->GetDevice() != nullptr;
    if (devices != state.range(0)) state.SkipWithError("devices missing");
    benchmark::DoNotOptimize(devices);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_ServerCallRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BroadcastListV6)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
