// The reading side of a file transfer, as the communication client takes a device's answer
// blocks. The input is a run of blocks (kind, length, that many data bytes, at most 255): the
// kind's low two bits choose the identifier (start answer, data block, end block, another),
// the first block is always the start answer. The simulated device answers the start request
// with them all; the client's read must end with one of its codes, never write past the size
// it allocated, and leave the transfer's frame undone.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/Streams.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBCSSim/CSSimScenario.h"
#include "QRBCSSim/CSSimServer.h"
#include "QRBCSSim/CSSimulator.h"
#include "QRBClientComponent/QRBCSIntf.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBData/ObjectRegistry.h"

namespace {

using namespace Qrbcslib_ns;

constexpr std::uint32_t kIDs[] = {0x99000000u, 0x98000000u, 0x99000001u, 0x12340000u};
// Sizes up to the refusal limit are cut to 64 KiB, so that an input does not allocate much.
constexpr std::uint32_t kReadLimit = 512u * 1024u * 1024u;

struct TFuzzTransfer {
  TFuzzTransfer() {
    Bo_ns::InitQRBData();
    TUDPMsgV6::RegisterClass();
    Qrbcssim_ns::TSimScenario scenario;
    std::wstring error;
    FuzzCheck(Qrbcssim_ns::ReadScenario(R"({"devices": [{"pid": "QRB9", "did": 7, "mac": 5}]})", scenario, error));
    simulator = std::make_unique<Qrbcssim_ns::TCSSimulator>(std::move(scenario), false);
    server = std::make_unique<Qrbcssim_ns::TCSSimServer>(*simulator);
    FuzzCheck(server->Start(0));
    SetQRBCSServerPort(server->Port());
    client = std::make_unique<TQRBCommunicationClient>(nullptr, true);
    client->SetTicksRead(2);
    client->SetRetries(1);
    address.CK = dckFixedIP;
    address.IP = 0;
  }
  std::unique_ptr<Qrbcssim_ns::TCSSimulator> simulator;
  std::unique_ptr<Qrbcssim_ns::TCSSimServer> server;
  std::unique_ptr<TQRBCommunicationClient> client;
  TDeviceAddr address;
};

TFuzzTransfer& Transfer() {
  static TFuzzTransfer transfer;
  return transfer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzTransfer& fuzz = Transfer();
  std::vector<Qrbcssim_ns::TSimBlock> reply;
  std::size_t at = 0;
  std::uint32_t announced = 0;
  while (at + 2 <= size && reply.size() < 64) {
    Qrbcssim_ns::TSimBlock block;
    block.ID = reply.empty() ? kIDs[0] : kIDs[data[at] & 3];
    const std::size_t length = data[at + 1];
    at += 2;
    const std::size_t count = std::min(length, size - at);
    block.Data.assign(data + at, data + at + count);
    at += count;
    if (reply.empty()) {
      // The start answer: it matches the request's direction, its size kept small.
      block.Data.resize(std::max<std::size_t>(block.Data.size(), 11));
      block.Data[5] = 0x72;
      announced = static_cast<std::uint32_t>(block.Data[6]) << 24 | static_cast<std::uint32_t>(block.Data[7]) << 16 |
                  static_cast<std::uint32_t>(block.Data[8]) << 8 | block.Data[9];
      if (announced <= kReadLimit) {
        announced &= 0xFFFFu;
        block.Data[6] = block.Data[7] = 0;
      }
    }
    block.Len = static_cast<std::int32_t>(reply.empty() ? std::max<std::size_t>(count, 6) : count);
    reply.push_back(std::move(block));
  }
  if (reply.empty()) return 0;
  Qrbcssim_ns::TSimBlockAnswer answer;
  answer.ID = kIDs[0];
  answer.Data = {0, 0, 0, 0, 0, 0x72};
  answer.Reply = std::move(reply);
  fuzz.simulator->SetAnswers({answer});
  // A new connection leaves nothing of the last input queued.
  fuzz.client->CloseConnection();
  fuzz.client->OpenConnection(fuzz.address);
  Platform::MemoryStream stream;
  const std::uint32_t result = fuzz.client->ReadFile(stream, "#Config");
  FuzzCheck(!fuzz.client->GetTransferActive());
  FuzzCheck(fuzz.client->GetKeptBlockCount() == 0);
  FuzzCheck(fuzz.client->GetReadDepth() == 0);
  FuzzCheck(stream.Size() <= static_cast<std::int64_t>(announced <= kReadLimit ? announced : 0));
  if (result == 0) FuzzCheck(stream.Size() == static_cast<std::int64_t>(announced));
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  auto block = [](std::uint8_t kind, const std::string& bytes) {
    return std::string(1, static_cast<char>(kind)) + std::string(1, static_cast<char>(bytes.size())) + bytes;
  };
  const std::string start10 = std::string("\0\0\0\0\x05\x72\0\0\0\x0A\0", 11);
  const std::string chunk10 = std::string("\0\0\0\0\x05", 5) + "0123456789";
  // The CRC-32 of "0123456789" is 0xA684C7C6.
  const std::string end = std::string("\0\0\0\0\x05\xA6\x84\xC7\xC6", 9);
  std::vector<std::pair<std::string, std::string>> seeds;
  seeds.emplace_back("whole", block(0, start10) + block(1, chunk10) + block(2, end));
  seeds.emplace_back("wrong-crc", block(0, start10) + block(1, chunk10) + block(2, std::string("\0\0\0\0\x05\1\2\3\4", 9)));
  seeds.emplace_back("start-status", block(0, std::string("\x82\x01\0\x07\x05\x72\0\0\0\0\x04" "busy", 15)));
  seeds.emplace_back("start-text-past", block(0, std::string("\0\0\0\0\x05\x72\0\0\0\x0A\xC8", 11)));
  seeds.emplace_back("too-large", block(0, std::string("\0\0\0\0\x05\x72\x20\0\0\x01\0", 11)));
  seeds.emplace_back("short-data", block(0, start10) + block(1, std::string("\0\0\0\0", 4)));
  seeds.emplace_back("data-past-size", block(0, start10) + block(1, chunk10 + "ab"));
  seeds.emplace_back("short-end", block(0, std::string("\0\0\0\0\x05\x72\0\0\0\0\0", 11)) +
                                      block(2, std::string("\0\0\0\0\x05", 5)));
  seeds.emplace_back("parallel", block(0, start10) + block(1, std::string("\0\0\0\0\x09", 5) + "xxxxx") +
                                     block(3, "zz") + block(1, chunk10) + block(2, end));
  return seeds;
}
