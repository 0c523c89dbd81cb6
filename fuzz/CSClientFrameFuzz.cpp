// Feeds arbitrary bytes as the stream of answers a device server sends the communication
// client: framed in pieces of every size the input's first byte picks, each whole answer read
// as its result, state and value, and the value taken apart the way the client takes the
// server's answers (older records and their list, a V6 message and list with their devices, an
// HTTP response, a text). A frame that is too long breaks the stream and nothing follows it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/Variant.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/CSDataConversions.h"
#include "QRBCSLib/CSDataHttp.h"
#include "QRBCSLib/CSFrame.h"
#include "QRBCSLib/CSRecords.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/ObjectRegistry.h"

namespace {

using namespace Qrbcslib_ns;

void Init() {
  static const bool done = [] {
    Bo_ns::InitQRBData();
    TUDPMsgV6::RegisterClass();
    return true;
  }();
  (void)done;
}

void TakeApart(const Platform::Variant& value) {
  if (value.Text()) {
    FuzzCheck(value.Bytes() == nullptr);
    return;
  }
  const std::vector<std::uint8_t>* bytes = value.Bytes();
  if (!bytes) return;
  Platform::Variant copy = value;
  TUDPMsg record{};
  Variant2UDPMsg(copy, record);
  LegacyRecordName(record);
  TBCDevice legacy(nullptr);
  LegacyRecordToDevice(record, legacy);
  copy = value;
  std::vector<TUDPMsg> records;
  Variant2UDPMsgVector(copy, records);
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  if (BlockObjectFromBytes(*bytes, &list)) {
    for (std::uint32_t i = 0; i < list.Size(); ++i)
      if (IBCDevice* device = list[i] ? list[i]->GetDevice() : nullptr) device->GetText();
  }
  TUDPMsgV6 message(nullptr);
  if (BlockObjectFromBytes(*bytes, &message) && message.GetDevice()) message.GetDevice()->GetMAC();
  TCSDataHttpRes response(nullptr);
  if (BlockObjectFromBytes(*bytes, &response)) {
    response.GetPropertyUInt32(L"HttpResCode");
    response.GetPropertyValueText(L"HttpResData", 0, L"");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Init();
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  TCSFrameAssembler assembler;
  std::vector<std::uint8_t> body;
  std::size_t frames = 0;
  for (std::size_t at = 1; at < size; at += piece) {
    assembler.Feed(data + at, std::min(piece, size - at));
    while (assembler.Next(body)) {
      ++frames;
      FuzzCheck(body.size() <= kCSFrameMaxBody);
      TCSFrameReader reader(body);
      std::int32_t result = 0;
      std::int32_t state = 0;
      Platform::Variant value;
      if (reader.I32(result) && reader.I32(state) && reader.Value(value)) TakeApart(value);
      // A failed read leaves the reader failed for good.
      if (!reader.Ok()) FuzzCheck(!reader.U32(*reinterpret_cast<std::uint32_t*>(&state)));
    }
    if (assembler.Broken()) FuzzCheck(!assembler.Next(body));
  }
  (void)frames;
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  Init();
  auto frame = [](const TCSFrameWriter& writer) {
    const auto& body = writer.Body();
    std::string bytes;
    const auto length = static_cast<std::uint32_t>(body.size());
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(length >> shift));
    bytes.append(body.begin(), body.end());
    return bytes;
  };
  TCSFrameWriter text;
  text.I32(0).I32(0).Value(Platform::Variant::FromText(L"/opt/qrb/QRBCS"));
  TCSFrameWriter version;
  version.I32(0).I32(0).U32(0x05020000u);
  TBCDevice device(nullptr);
  device.MAC = 0x410000FFu;
  device.DID = 7;
  device.HardwareName.SetText(L"CORE-X");
  std::vector<std::uint8_t> stream;
  BlockObjectToBytes(&device, stream);
  std::vector<std::uint8_t> payload{0xFE, 0x06, 0x20, 0x05};
  payload.insert(payload.end(), stream.begin(), stream.end());
  TUDPMsgsV6 list(nullptr, 0, L"Vector", 0);
  auto* message = dynamic_cast<TUDPMsgV6*>(list.InsertNew(-1));
  message->FromIP = 0x0A000005u;
  message->GetDataStream()->Write(payload.data(), payload.size());
  std::vector<std::uint8_t> listBytes;
  BlockObjectToBytes(&list, listBytes);
  TCSFrameWriter v6;
  v6.I32(0).I32(0).Value(Platform::Variant::FromBytes(listBytes));
  const TUDPMsg record = MakeLegacyBroadcastRecord({0x0A000109u, 77, 3, 1, 99, "Old Desk"});
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&record);
  TCSFrameWriter legacy;
  legacy.I32(0).I32(0).Value(Platform::Variant::FromBytes(std::vector<std::uint8_t>(raw, raw + sizeof record)));
  TCSFrameWriter failed;
  failed.I32(static_cast<std::int32_t>(0x80004005u)).I32(7).Value(Platform::Variant());
  return {{"text", std::string(1, '\x07') + frame(text) + frame(version)},
          {"v6-list", std::string(1, '\x3F') + frame(v6)},
          {"legacy", std::string(1, '\x00') + frame(legacy) + frame(failed)},
          {"too-long", std::string("\x05\xFF\xFF\xFF\x7F", 5) + frame(text)}};
}
