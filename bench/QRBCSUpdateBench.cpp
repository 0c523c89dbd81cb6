// The check of the device server against a running current server, in-process on loopback:
// CheckAndEnsureInstalledVersion alone (both interfaces created, the version asked, the
// location read), and ConnectServer around it with the lock between programs. Goal: under
// 50 ms.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "QRBCSLib/UDPMsgV6.h"
#include "QRBCSSim/CSSimServer.h"
#include "QRBCSSim/CSSimulator.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/ObjectRegistry.h"

namespace {

using namespace Qrbcssim_ns;

// A current server and a client of it, in a runtime folder of the bench's own.
struct TCheckedServer {
  TCheckedServer() {
    Bo_ns::InitQRBData();
    Qrbcslib_ns::TUDPMsgV6::RegisterClass();
    std::string pattern = (std::filesystem::temp_directory_path() / "qrbcs-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    setenv("QRB_CONFIG_DIR", folder.c_str(), 1);
    TSimScenario scenario;
    scenario.Version = 0x05020000u;
    simulator = std::make_unique<TCSSimulator>(std::move(scenario), false);
    server = std::make_unique<TCSSimServer>(*simulator);
    server->Start(0);
    SetQRBCSServerPort(server->Port());
    client = std::make_unique<TQRBCommunicationClient>(nullptr, false);
  }
  std::filesystem::path folder;
  std::unique_ptr<TCSSimulator> simulator;
  std::unique_ptr<TCSSimServer> server;
  std::unique_ptr<TQRBCommunicationClient> client;
};

// Kept to the end of the process: the client's timer must not outlive the dispatcher, which
// static destruction may end first.
TCheckedServer& Server() {
  static TCheckedServer* server = new TCheckedServer;
  return *server;
}

void CheckAndEnsureInstalledVersion(benchmark::State& state) {
  TQRBCommunicationClient& client = *Server().client;
  for (auto _ : state) {
    client.DisconnectServer();
    benchmark::DoNotOptimize(client.CheckAndEnsureInstalledVersion());
  }
  if (client.GetStatus() != dcsDisconnected) state.SkipWithError("the check did not end in state 100");
}
BENCHMARK(CheckAndEnsureInstalledVersion)->Unit(benchmark::kMillisecond);

void ConnectServerWithTheLock(benchmark::State& state) {
  TQRBCommunicationClient& client = *Server().client;
  for (auto _ : state) {
    client.DisconnectServer();
    client.ConnectServer();
  }
  if (client.GetStatus() != dcsDisconnected) state.SkipWithError("the check did not end in state 100");
}
BENCHMARK(ConnectServerWithTheLock)->Unit(benchmark::kMillisecond);

}  // namespace
