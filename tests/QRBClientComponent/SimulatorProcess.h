#pragma once
// The device-server simulator as a separate process for one test: started with a scenario and
// its control channel on a port the system picks, pointed at by the client, and ended by its
// process ID. Every wait is bounded.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Variant.h"
#include "QRBCSLib/CSFrame.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "support/ScratchFolder.h"

extern char** environ;

namespace CcTest {

class SimulatorProcess {
 public:
  explicit SimulatorProcess(const std::string& scenario) {
    const auto scenarioPath = scratch_.Path() / "scenario.json";
    std::ofstream(scenarioPath) << scenario;
    const auto portPath = scratch_.Path() / "port";
    const auto logPath = scratch_.Path() / "simulator.log";
    std::vector<std::string> arguments{QRB_CS_SIMULATOR, "--scenario", scenarioPath.string(),
                                       "--port-file", portPath.string(), "--control"};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Not the test's output: a simulator left behind by a test that died would hold it open, and
    // the run would wait for it until the case's time-out.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid_, QRB_CS_SIMULATOR, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      pid_ = -1;
      ADD_FAILURE() << "the simulator did not start";
      return;
    }
    // Generous for a loaded machine; the port file appears once the simulator listens.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream file(portPath);
      unsigned port = 0;
      if (file >> port && port > 0) {
        port_ = static_cast<std::uint16_t>(port);
        break;
      }
      if (HasEnded()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!port_) ADD_FAILURE() << "the simulator did not listen: " << QrbTest::ReadWholeFile(logPath);
    SetQRBCSServerPort(port_);
  }

  ~SimulatorProcess() {
    End(SIGTERM);
    SetQRBCSServerPort(0);
  }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  std::uint16_t Port() const { return port_; }
  bool Running() const { return port_ != 0 && pid_ > 0; }
  // The simulator's resident memory in KiB (VmRSS); 0 when it cannot be read.
  std::uint64_t ResidentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    while (status >> key) {
      if (key == "VmRSS:") {
        std::uint64_t kib = 0;
        status >> kib;
        return kib;
      }
      status.ignore(1 << 16, '\n');
    }
    return 0;
  }

  // Ends the simulator by its process ID (SIGKILL: as if it crashed) and reaps it.
  void Kill() { End(SIGKILL); }

  // The control channel: faults as in a scenario file.
  bool SetFaults(const std::string& faults) {
    Platform::Variant answer;
    return Control(Qrbcslib_ns::csmControlSetFaults, Platform::Variant::FromText(std::wstring(faults.begin(), faults.end())),
                   answer);
  }
  // The calls the simulator received, one method name a line.
  std::wstring Received() {
    Platform::Variant answer;
    Control(Qrbcslib_ns::csmControlReceived, Platform::Variant(), answer);
    return answer.Text() ? *answer.Text() : L"<no answer>";
  }
  void ClearReceived() {
    Platform::Variant answer;
    Control(Qrbcslib_ns::csmControlClearReceived, Platform::Variant(), answer);
  }

 private:
  bool HasEnded() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return true;
    }
    return false;
  }

  void End(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!HasEnded() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  bool Control(std::uint32_t method, const Platform::Variant& value, Platform::Variant& answer) {
    using namespace Qrbcslib_ns;
    TCSSocket socket;
    if (!socket.ConnectLoopback(port_, 5000)) return false;
    const std::uint64_t deadline = TCSSocket::NowMs() + 10000;
    std::vector<std::uint8_t> body;
    TCSFrameWriter hello;
    hello.U32(csmHello).U32(0);
    if (!socket.SendFrame(hello.Body(), deadline) || !socket.ReceiveFrame(body, deadline)) return false;
    TCSFrameWriter request;
    request.U32(method);
    if (!value.IsEmpty()) request.Value(value);
    if (!socket.SendFrame(request.Body(), deadline) || !socket.ReceiveFrame(body, deadline)) return false;
    TCSFrameReader reader(body);
    std::int32_t result = -1;
    std::int32_t state = 0;
    if (!reader.I32(result) || !reader.I32(state)) return false;
    reader.Value(answer);
    return result == 0;
  }

  QrbTest::ScratchFolder scratch_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace CcTest
