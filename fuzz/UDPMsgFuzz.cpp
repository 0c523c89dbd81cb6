// Feeds arbitrary bytes to a UDP message as its payload, from an ordinary port and from the
// holder port, and asks every getter and text. Decoding twice gives the same records, and the
// message reads back from its block stream with the bytes it had.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/Streams.h"
#include "QRBCSLib/BCDevice.h"
#include "QRBCSLib/BCLogic.h"
#include "QRBCSLib/BCRouting.h"
#include "QRBCSLib/CANBlock.h"
#include "QRBCSLib/DeviceAddr.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectRegistry.h"

namespace {

using namespace Qrbcslib_ns;

// The static's initializer runs once per process, on whichever call comes first. The fuzz entry
// calls this for each input and FuzzSeeds calls it too, so the class registration is in place
// before a message or a filter is used and is not repeated.
void Init() {
  static const bool done = [] {
    Bo_ns::InitQRBData();
    TUDPMsgV6::RegisterClass();
    return true;
  }();
  (void)done;
}

// Replaces the payload whole: the stream is cut to nothing and rewound before the write, so no
// tail of a longer payload can stay behind. An empty input skips the write, since its data pointer
// may be null, and leaves a stream of size 0.
void SetPayload(TUDPMsgV6& message, const std::uint8_t* data, std::size_t size) {
  Bo_ns::TQRBMemoryStream* stream = message.GetDataStream();
  stream->SetSize(0);
  stream->Seek(0, Platform::SeekOrigin::Begin);
  if (size) stream->Write(data, size);
}

// Everything the message tells, as one text.
std::wstring Describe(TUDPMsgV6& message) {
  // The text serves as a fingerprint for the comparisons in the fuzz entry. A record adds its part
  // only when its getter returns one, and the marks |D, |R, |L and |C keep the parts apart, so a
  // record that appears or vanishes between two decodings changes the text.
  std::wstring text = message.GetText(true);
  if (IBCDevice* device = message.GetDevice())
    text += L"|D" + device->GetText() + device->GetHardwareName() + std::to_wstring(device->GetMAC()) +
            std::to_wstring(device->GetTS()) + std::to_wstring(device->GetFirmwareVersion());
  if (TBCRouting* routing = message.GetRouting()) {
    // The count is a field of its own beside the list, so the two could drift apart. The loop
    // below goes by the list's size and stays in range whatever the count says.
    FuzzCheck(routing->CPCount == routing->Crosspoints().Size());
    text += L"|R" + std::to_wstring(routing->CPCount);
    for (std::uint32_t i = 0; i < routing->Crosspoints().Size(); ++i)
      text += L"," + std::to_wstring(routing->Crosspoints()[i]->OutputAddr);
  }
  if (IBCLogic* logic = message.GetLogic()) {
    text += L"|L" + logic->GetText(-1);
    bool state = false;
    // These two queries only have to return. Their state is left out of the text, so a difference
    // in it would not fail the comparisons.
    logic->GetLogicState(0x03000004u, state);
    logic->GetLogicState(0x030007D0u, state);
  }
  if (QRBCANBlock* block = message.GetCB()) text += L"|C" + CANBlockToString(*block);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Init();
  // The same bytes go through twice, each time in a new message, so nothing decoded for the first
  // port can reach the second pass. Port 0xFFFF comes with a sender address of 0, the other port
  // with a nonzero one.
  for (std::uint32_t port : {0x1234u, 0xFFFFu}) {
    TUDPMsgV6 message(nullptr);
    message.FromIP = port == 0xFFFF ? 0 : 0x0A000001u;
    message.FromPort = port;
    SetPayload(message, data, size);
    message.GetUDPID();
    const std::wstring first = Describe(message);
    TDeviceAddr address(&message, L"FUZ");
    FuzzCheck(address.CK >= dckNone && address.CK <= dckCOMPort);
    // Without this the second Describe could answer from the records the first one left, and the
    // comparison would prove nothing about decoding.
    message.ClearDecoded();
    FuzzCheck(Describe(message) == first);

    Platform::MemoryStream stream;
    {
      // The inner block ends the writer's life before the stream is rewound and read, so the two
      // filters never hold the stream at the same time.
      Bo_ns::TBinaryFilter32 writer(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
      FuzzCheck(writer.Write(L"BO", &message) < Bo_ns::BF_FIRST_ERROR);
    }
    stream.Seek(0, Platform::SeekOrigin::Begin);
    TUDPMsgV6 copy(nullptr);
    Bo_ns::TBinaryFilter32 reader(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr);
    FuzzCheck(reader.Read(L"BO", &copy) < Bo_ns::BF_FIRST_ERROR);
    FuzzCheck(copy.GetDataStream()->Size() == static_cast<std::int64_t>(size));
    // The copy is given no FromIP or FromPort here. Whatever part of the text depends on them has
    // to come out of the block stream.
    FuzzCheck(Describe(copy) == first);
  }
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  Init();
  // Appends the value with its highest byte first, whatever the host's byte order: 0x00A1B2C3
  // becomes 00 A1 B2 C3.
  auto u32 = [](std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(v >> shift));
  };
  std::vector<std::pair<std::string, std::string>> seeds;
  std::string announcement;
  for (std::uint32_t v : {UDPID_LegacyAnnouncement, 0x00A1B2C3u, 0x12u, 0x51524239u, 0x11223344u})
    u32(announcement, v);
  announcement += std::string("STUDIO-A12", 10);
  // The length must be given: the bytes start with a zero, and a string made from the bare literal
  // would end there and add nothing.
  announcement += std::string("\x00\x02\x00\x05\x00\x00\x00\x06\x00\x00", 10);
  seeds.emplace_back("announcement", announcement);

  TBCDevice device(nullptr);
  device.MAC = 0xC0DE;
  device.DID = 7;
  device.PID = 0x51524239;
  device.HardwareName.SetText(L"CORE-X");
  device.DeviceName.SetText(L"Studio 4");
  device.FirmwareVersion = 0x02041B00;
  Platform::MemoryStream stream;
  // The filter is a temporary that is gone at the end of this statement, before the bytes are
  // taken from the stream below.
  Bo_ns::TBinaryFilter(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Write(L"BO", &device);
  std::string deviceStream;
  u32(deviceStream, UDPID_DeviceStream);
  deviceStream.append(stream.Bytes().begin(), stream.Bytes().end());
  seeds.emplace_back("device-stream", deviceStream);

  // Ten bytes of head, two words and two single bytes, come before four words of four bytes each,
  // which makes 26 bytes in all.
  std::string routing;
  u32(routing, 0xFE100102u);
  u32(routing, 0x51524239u);
  routing += std::string("\x09\x02", 2);
  for (std::uint32_t v : {0x100u, 0x200u, 0x101u, 0x201u}) u32(routing, v);
  seeds.emplace_back("routing", routing);

  std::string logic;
  u32(logic, UDPID_LogicBase2000);
  u32(logic, 0x51524239u);
  logic += std::string("\x03\x01\x80\xFF", 4);
  seeds.emplace_back("logic", logic);

  std::string block;
  u32(block, 0xFE000002u);
  block += "AB\n";
  seeds.emplace_back("can-block", block);
  std::string legacy;
  u32(legacy, 0x01020304u);
  legacy += std::string(12, '\x05');
  seeds.emplace_back("legacy-block", legacy);
  return seeds;
}
