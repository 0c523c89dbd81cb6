// The device-server simulator "QRBCS": listens on 127.0.0.1 only and answers the
// communication client from a scenario file until it is ended (SIGTERM or SIGINT).
//   QRBCS [--scenario <file.json>] [--port <n>] [--port-file <path>] [--control] [/regserver]
// With port 0 (the default) the system picks one; the port file then tells it. --control
// switches on the control channel through which tests change faults and read what was
// received. Without a scenario file it reads the one $QRBCS_SCENARIO names, else it answers
// the version it was built with (that of the server the program's package names) and its own
// path as its location. "/regserver" enters its path, port and process ID in the user's
// settings store and ends with its last client, as a server started on demand does.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Platform/Text.h"
#include "QRBCSLib/CSPathToInstall.h"
#include "QRBCSLib/CSRegistration.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBCSSim/CSSimScenario.h"
#include "QRBCSSim/CSSimServer.h"
#include "QRBCSSim/CSSimulator.h"
#include "QRBData/ObjectRegistry.h"

namespace {

int Usage(const char* message) {
  std::fprintf(stderr,
               "QRBCS: %s\nusage: QRBCS [--scenario <file.json>] [--port <n>] [--port-file <path>] [--control] "
               "[/regserver]\n",
               message);
  return 2;
}

bool WritePortFile(const std::filesystem::path& path, std::uint16_t port) {
  // Written aside and renamed, so that a reader never sees half a number.
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::trunc);
    file << port << "\n";
    if (!file.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenarioPath;
  std::string portFile;
  long port = 0;
  bool control = false;
  bool registerServer = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--scenario" && i + 1 < argc) {
      scenarioPath = argv[++i];
    } else if (argument == "--port" && i + 1 < argc) {
      char* end = nullptr;
      port = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) return Usage("the port must be a number from 0 to 65535");
    } else if (argument == "--port-file" && i + 1 < argc) {
      portFile = argv[++i];
    } else if (argument == "--control") {
      control = true;
    } else if (argument == "/regserver") {
      registerServer = true;
    } else {
      return Usage(("unknown argument " + argument).c_str());
    }
  }

  Bo_ns::InitQRBData();
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();

  const std::wstring ownPath = Qrbcslib_ns::GetProgramFileName();
  Qrbcssim_ns::TSimScenario scenario;
  scenario.Version = QRBCS_BUILT_VERSION;
  scenario.Location = ownPath;
  if (scenarioPath.empty()) {
    if (const char* fromEnvironment = std::getenv("QRBCS_SCENARIO"); fromEnvironment && *fromEnvironment)
      scenarioPath = fromEnvironment;
  }
  if (!scenarioPath.empty()) {
    std::ifstream file(scenarioPath, std::ios::binary);
    if (!file) return Usage(("cannot read the scenario file " + scenarioPath).c_str());
    std::stringstream text;
    text << file.rdbuf();
    std::wstring error;
    if (!Qrbcssim_ns::ReadScenario(text.str(), scenario, error)) {
      std::fprintf(stderr, "QRBCS: the scenario file %s is not valid: %s\n", scenarioPath.c_str(),
                   Platform::ToUtf8(error).c_str());
      return 3;
    }
  }

  // The signals are taken by sigwait below, not by a handler.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  Qrbcssim_ns::TCSSimulator simulator(std::move(scenario), control);
  Qrbcssim_ns::TCSSimServer server(simulator);
  if (registerServer) server.SetOnLastClientGone([] { ::kill(::getpid(), SIGTERM); });
  if (!server.Start(static_cast<std::uint16_t>(port))) {
    std::fprintf(stderr, "QRBCS: cannot listen on 127.0.0.1:%ld\n", port);
    return 4;
  }
  if (!portFile.empty() && !WritePortFile(portFile, server.Port())) {
    std::fprintf(stderr, "QRBCS: cannot write the port file %s\n", portFile.c_str());
    return 5;
  }
  if (registerServer && !Qrbcslib_ns::RegisterCSServer(ownPath, server.Port(), static_cast<std::uint32_t>(::getpid()))) {
    std::fprintf(stderr, "QRBCS: cannot register in the settings store\n");
    server.Stop();
    return 6;
  }
  std::fprintf(stderr, "QRBCS: listening on 127.0.0.1:%u\n", server.Port());
  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  if (registerServer) Qrbcslib_ns::UnregisterCSServer(static_cast<std::uint32_t>(::getpid()));
  return 0;
}
