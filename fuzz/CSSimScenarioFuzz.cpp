// Feeds arbitrary bytes to the simulator's scenario reader: a text it refuses comes with a
// message and leaves the scenario as it was; one it takes builds the simulator's answers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBCSSim/CSSimScenario.h"
#include "QRBCSSim/CSSimulator.h"
#include "QRBData/ObjectRegistry.h"

// Reads the input as a scenario and splits on the outcome. A refusal is checked for its message
// and for an untouched target, and ends the run. An accepted text is read once more for its
// faults, and the scenario is then moved into a simulator, whose construction is the last step
// under test.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    Bo_ns::InitQRBData();
    Qrbcslib_ns::TUDPMsgV6::RegisterClass();
    return true;
  }();
  (void)ready;
  // The explicit size keeps zero bytes inside the text and needs no terminator after the input.
  const std::string text(reinterpret_cast<const char*>(data), size);
  Qrbcssim_ns::TSimScenario scenario;
  // A marker value: if it is still 77 after a refusal, the reader did not write a half-read
  // version into the caller's scenario.
  scenario.Version = 77;
  std::wstring error;
  if (!Qrbcssim_ns::ReadScenario(text, scenario, error)) {
    FuzzCheck(!error.empty());
    FuzzCheck(scenario.Version == 77 && scenario.Devices.empty());
    return 0;
  }
  Qrbcssim_ns::TSimFaults faults;
  // The result is ignored on purpose of the test: whatever the text holds, the call only has to
  // return.
  Qrbcssim_ns::ReadFaults(text, faults, error);
  Qrbcssim_ns::TCSSimulator simulator(std::move(scenario), false);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  // The first two seeds spread over the scenario's sections and the fault settings; the last has a
  // seven-character pid where the others use four.
  return {{"studio", R"({"version": "5.2.0.0", "location": "/opt/qrb/QRBCS",
  "devices": [{"pid": "QRB9", "did": 7, "mac": 255, "hardwareName": "CORE-X", "deviceName": "Studio 4",
               "firmware": "9.2.1.0", "type": 13, "ip": "10.0.0.5", "ts": 4711, "comPort": 3}],
  "legacy": [{"ip": "10.0.1.9", "mac": 77, "did": 3, "pid": "LM88", "ts": 99, "name": "Old Desk"}],
  "logic": [{"ip": "10.0.0.5", "pid": "QRB9", "did": 7, "base": 2000, "states": [1, 2]}],
  "pending": {"v6": [{"did": 9}], "legacy": [{"did": 1}]},
  "http": [{"uri": "http://127.0.0.1/catalogue", "method": "GET", "code": 200, "data": "{}"}],
  "commands": [{"code": 5, "text": "ready"}]})"},
          {"faults", R"({"faults": {"refuse": true, "accessDenied": false, "versionZero": 3, "failReads": [1, 2], "dropAfter": 9}})"},
          {"bad", R"({"devices": [{"pid": "TOOLONG"}]})"}};
}
