// What a connected device sends, as the communication client takes it: the input's first byte
// chooses. Even: a run of blocks (length, tag, four identifier bytes, that many data bytes, at
// most 255) handed to the client's handling of unsolicited blocks with every name event
// assigned; a name never runs past its parts (12 characters for setup names, 16 for fader
// names) and every block is counted once. Odd: the rest is the answer to the device-description
// request, copied into a message and decoded.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/CANBlock.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBCSSim/CSSimScenario.h"
#include "QRBCSSim/CSSimServer.h"
#include "QRBCSSim/CSSimulator.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/ObjectRegistry.h"

namespace {

using namespace Qrbcslib_ns;

// The client connects to a simulator of its own, so that it never looks for a real server.
struct TFuzzClient {
  // The order matters: the server is started first, its port is then read back and set for the
  // client side, and only after that is the client created, so it has this simulator to find.
  TFuzzClient() {
    Bo_ns::InitQRBData();
    TUDPMsgV6::RegisterClass();
    Qrbcssim_ns::TSimScenario scenario;
    simulator = std::make_unique<Qrbcssim_ns::TCSSimulator>(std::move(scenario), false);
    server = std::make_unique<Qrbcssim_ns::TCSSimServer>(*simulator);
    FuzzCheck(server->Start(0));
    SetQRBCSServerPort(server->Port());
    client = std::make_unique<TQRBCommunicationClient>(nullptr, true);
    client->OnChSetupNameReceived = [this](TQRBCommunicationClient*, int ID, std::wstring& text) {
      FuzzCheck(ID >= 0 && ID <= 255 && text.size() <= 12);
      ++names;
    };
    // Both setup-name events share one handler, so mixer names are held to the same 12 characters
    // and the same ID range as channel names.
    client->OnMxSetupNameReceived = client->OnChSetupNameReceived;
    client->OnFaderChNameReceived = [this](TQRBCommunicationClient*, int ID, std::wstring& text) {
      FuzzCheck(ID >= 0 && ID <= 0xFFFF && text.size() <= 16);
      ++names;
    };
    client->OnRouteMsgReceived = [](TQRBCommunicationClient*, QRBCANBlock&) {};
    client->OnCANBlockReceived = [](TQRBCommunicationClient*, QRBCANBlock&, bool&) {};
  }
  // Members are destroyed in reverse order: the client goes first, then the server, then the
  // simulator that the server was built on.
  std::unique_ptr<Qrbcssim_ns::TCSSimulator> simulator;
  std::unique_ptr<Qrbcssim_ns::TCSSimServer> server;
  std::unique_ptr<TQRBCommunicationClient> client;
  std::uint64_t names = 0;
};

// Built on the first call and kept for the whole process, so the client's counters carry over from
// one input to the next.
TFuzzClient& Client() {
  static TFuzzClient client;
  return client;
}

void Blocks(const std::uint8_t* data, std::size_t size) {
  TQRBCommunicationClient& client = *Client().client;
  std::size_t at = 0;
  // A block needs its six header bytes; a shorter rest at the end of the input is ignored.
  while (at + 6 <= size) {
    QRBCANBlock block;
    std::memset(&block, 0, sizeof block);
    block.Len = data[at];
    block.H = data[at + 1];
    std::memcpy(&block.ID, data + at + 2, 4);
    at += 6;
    // The data is cut to what the input still holds, while Len keeps the announced length. With
    // Len 8 and 3 bytes left, 3 are copied, the other 5 stay zero from the memset, and the loop
    // ends.
    const std::size_t count = std::min<std::size_t>(block.Len, size - at);
    std::memcpy(block.Data, data + at, count);
    at += count;
    // The counters are compared before and after the call because earlier blocks have already
    // raised them. A block may count as handled or as passed, so only the sum of the two must grow
    // by one.
    const std::uint64_t processed = client.GetProcessedBlockCount();
    const std::uint64_t handled = client.GetHandledBlockCount() + client.GetPassedBlockCount();
    client.ProcessBlock(block);
    FuzzCheck(client.GetProcessedBlockCount() == processed + 1);
    FuzzCheck(client.GetHandledBlockCount() + client.GetPassedBlockCount() == handled + 1);
  }
}

void Description(const std::uint8_t* data, std::size_t size) {
  QRBCANBlock answer;
  std::memset(&answer, 0, sizeof answer);
  answer.ID = 0x9A000004u;
  // Len takes one byte: without the limit, 256 bytes of input would wrap to a length of 0.
  answer.Len = static_cast<std::uint8_t>(std::min<std::size_t>(size, 255));
  std::memcpy(answer.Data, data, answer.Len);
  TUDPMsgV6 message(nullptr);
  FuzzCheck(DeviceInfoAnswerToMessage(answer, message));
  FuzzCheck(message.GetDataStream()->Size() == answer.Len);
  // Arbitrary bytes need not yield a device. When they do, its texts are fetched only to run the
  // decoding, and the results are dropped.
  if (IBCDevice* device = message.GetDevice()) {
    device->GetText();
    device->GetPIDText();
    device->GetHardwareName();
  }
  message.GetText(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    Blocks(data + 1, size - 1);
  else
    Description(data + 1, size - 1);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  // Writes the layout that Blocks reads: length, a zero tag, the identifier in the machine's byte
  // order, then the data. The length is a single byte, so the data must stay within 255 bytes.
  auto block = [](std::uint32_t id, const std::string& bytes) {
    std::string text;
    text.push_back(static_cast<char>(bytes.size()));
    text.push_back(0);
    text.append(reinterpret_cast<const char*>(&id), 4);
    return text + bytes;
  };
  std::vector<std::pair<std::string, std::string>> seeds;
  // The leading zero byte is even and selects Blocks. Explicit lengths keep the zero bytes inside
  // the literals, and the split literal stops the hex escape from swallowing the digits "12". Each
  // block carries two leading bytes and six characters, together the full 12.
  seeds.emplace_back("channel-name", std::string(1, '\0') + block(0x112A0000u, std::string("\x05\x00  Mic ", 8)) +
                                         block(0x112A0000u, std::string("\x05\x01" "12    ", 8)));
  seeds.emplace_back("mixer-name-short", std::string(1, '\0') + block(0x112F0000u, std::string("\x09\x00Ma", 4)));
  // Four blocks of four characters each make up the full 16; their third byte counts from 0 to 3.
  seeds.emplace_back("fader-name", std::string(1, '\0') + block(0x11140000u, std::string("\x01\x02\x00\x00Voic", 8)) +
                                       block(0x11140000u, std::string("\x01\x02\x01\x00" "e Ov", 8)) +
                                       block(0x11140000u, std::string("\x01\x02\x02\x00" "er  ", 8)) +
                                       block(0x11140000u, std::string("\x01\x02\x03\x00    ", 8)));
  seeds.emplace_back("route-and-other", std::string(1, '\0') + block(0x01F50001u, "\x01") + block(0x12340000u, ""));

  Qrbcssim_ns::TSimDevice device;
  device.PID = 0x51524239u;
  device.DID = 7;
  device.MAC = 5;
  device.HardwareName = L"CORE-X";
  device.DeviceName = L"Studio 4";
  device.Type = 13;
  const std::vector<std::uint8_t> payload = Qrbcssim_ns::DevicePayload(device);
  // The simulator's own encoder supplies the payload, and the odd first byte sends it to
  // Description.
  seeds.emplace_back("description", std::string(1, '\1') + std::string(payload.begin(), payload.end()));
  return seeds;
}
