// Feeds arbitrary bytes as the request stream of one connection to the device-server simulator
// (and, with the input's first bit, as a control connection): every whole frame is handled
// against a small scenario; each answer reads back as a result and a state, and a connection
// the simulator ends takes no further frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/Variant.h"
#include "QRBCSLib/CSFrame.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBCSSim/CSSimScenario.h"
#include "QRBCSSim/CSSimulator.h"
#include "QRBData/ObjectRegistry.h"

namespace {

using namespace Qrbcslib_ns;
using namespace Qrbcssim_ns;

// Plays one client connection against a simulator built anew for each input, so no state but the
// one-time registration passes between runs. The input's first byte sets the connection type, and
// the rest goes through the frame assembler, whose bodies are handled in order until none is whole
// or the simulator ends the connection. The seeds use the same framing, built with the frame
// writer, to reach calls that random bytes would seldom form.
const char* const kScenario = R"({
  "version": "5.2.0.0",
  "devices": [{"pid": "QRB9", "did": 7, "mac": 255, "ip": "10.0.0.5", "comPort": 3}],
  "legacy": [{"ip": "10.0.1.9", "did": 3, "name": "Old"}],
  "pending": {"v6": [{"did": 9}], "legacy": [{"did": 1}]},
  "http": [{"uri": "http://127.0.0.1/a", "data": "x"}],
  "commands": [{"code": 5, "text": "ready"}],
  "faults": {"versionZero": 1, "failReads": [3]}
})";

// Both entry points call this, as either may run first; the static makes the registration happen
// once per process.
void Init() {
  static const bool done = [] {
    Bo_ns::InitQRBData();
    TUDPMsgV6::RegisterClass();
    return true;
  }();
  (void)done;
}

// Puts the body's length, not counting these four bytes, in front with the low byte first: 300
// bytes give 2C 01 00 00.
std::string Frame(const TCSFrameWriter& writer) {
  const auto& body = writer.Body();
  std::string bytes;
  const auto length = static_cast<std::uint32_t>(body.size());
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(length >> shift));
  bytes.append(body.begin(), body.end());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Init();
  if (size == 0) return 0;
  TSimScenario scenario;
  std::wstring error;
  // The scenario is fixed and valid, so a failure here points at the reader or at kScenario, not
  // at the input.
  FuzzCheck(ReadScenario(kScenario, scenario, error));
  TCSSimulator simulator(std::move(scenario), (data[0] & 1) != 0);
  TSimConnection connection;
  TCSFrameAssembler assembler;
  assembler.Feed(data + 1, size - 1);
  std::vector<std::uint8_t> body;
  std::vector<std::uint8_t> answer;
  while (assembler.Next(body)) {
    // A false return ends the connection, so its answer is not checked and later frames stay
    // unread.
    if (!simulator.Handle(connection, body, answer)) break;
    TCSFrameReader reader(answer);
    std::int32_t result = 0;
    std::int32_t state = 0;
    FuzzCheck(reader.I32(result) && reader.I32(state));
    FuzzCheck(answer.size() <= kCSFrameMaxBody);
  }
  simulator.ReceivedText();
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  Init();
  auto hello = [](std::uint32_t kind) {
    TCSFrameWriter writer;
    writer.U32(csmHello).U32(kind);
    return Frame(writer);
  };
  auto call = [](std::uint32_t method, std::uint32_t handle) {
    TCSFrameWriter writer;
    writer.U32(method).U32(handle);
    return Frame(writer);
  };
  TDeviceAddr address;
  address.CK = dckBroadcast;
  address.MAC = 255;
  std::vector<std::uint8_t> addressBytes;
  BlockObjectToBytes(&address, addressBytes);
  TCSFrameWriter open;
  open.U32(csmOpenConnection).U32(9).Value(Platform::Variant::FromBytes(addressBytes));
  TCSFrameWriter location;
  location.U32(csmCSCommand).U32(0x80000001u).U32(9).Value(Platform::Variant());
  TCSFrameWriter faults;
  faults.U32(csmControlSetFaults).Value(Platform::Variant::FromText(L"{\"dropAfter\": 2}"));
  TCSFrameWriter version;
  version.U32(csmGetVersion);
  // The order matters: the hello comes first, and connection 9 is opened before the reads that
  // name it and closed last.
  std::string v5 = hello(5) + Frame(location) + Frame(open) + call(csmReadBlock2, 9) +
                   call(csmReadUDPBroadCastsV6, 0) + call(csmReadUDPBroadCasts, 0) + call(csmReadUDPV6, 9) +
                   call(csmReadUDPBroadCast, 9) + call(csmCloseConnection, 9);
  // The leading byte lies outside the frames, and only its lowest bit counts; it is built by count
  // because a literal holding just a zero byte would give an empty string.
  return {{"v5", std::string(1, '\x00') + v5},
          {"v4", std::string(1, '\x00') + hello(4) + Frame(version) + Frame(version)},
          {"control", std::string(1, '\x01') + hello(0) + Frame(faults) + call(csmControlReceived, 0)},
          {"no-hello", std::string(1, '\x00') + call(csmReadUDPV6, 1)}};
}
