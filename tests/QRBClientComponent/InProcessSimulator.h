#pragma once
// The device-server simulator inside the test process, listening on loopback at a port the
// system picks, with the client pointed at it. The test reaches the simulator directly: it
// queues the blocks a device sends on its own and reads what the devices were sent. Declare it
// before the clients, so that it outlives them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QRBCSSim/CSSimScenario.h"
#include "QRBCSSim/CSSimServer.h"
#include "QRBCSSim/CSSimulator.h"
#include "QRBClientComponent/QRBCSIntf.h"

namespace CcTest {

class InProcessSimulator {
 public:
  explicit InProcessSimulator(const std::string& scenarioText) {
    Qrbcssim_ns::TSimScenario scenario;
    std::wstring error;
    if (!Qrbcssim_ns::ReadScenario(scenarioText, scenario, error))
      ADD_FAILURE() << "the scenario is not valid: " << std::string(error.begin(), error.end());
    simulator_ = std::make_unique<Qrbcssim_ns::TCSSimulator>(std::move(scenario), false);
    server_ = std::make_unique<Qrbcssim_ns::TCSSimServer>(*simulator_);
    if (!server_->Start(0)) ADD_FAILURE() << "the simulator does not listen";
    SetQRBCSServerPort(server_->Port());
  }
  ~InProcessSimulator() {
    server_->Stop();
    SetQRBCSServerPort(0);
  }
  InProcessSimulator(const InProcessSimulator&) = delete;
  InProcessSimulator& operator=(const InProcessSimulator&) = delete;

  Qrbcssim_ns::TCSSimulator* operator->() { return simulator_.get(); }
  Qrbcssim_ns::TCSSimulator& Simulator() { return *simulator_; }

  // How often the server was called with the method (by its name, "SendBlock").
  int Calls(const std::wstring& method) {
    const std::wstring text = simulator_->ReceivedText();
    int count = 0;
    for (std::size_t at = 0; (at = text.find(method + L"\n", at)) != std::wstring::npos; at += method.size())
      if (at == 0 || text[at - 1] == L'\n') ++count;
    return count;
  }

 private:
  std::unique_ptr<Qrbcssim_ns::TCSSimulator> simulator_;
  std::unique_ptr<Qrbcssim_ns::TCSSimServer> server_;
};

}  // namespace CcTest
