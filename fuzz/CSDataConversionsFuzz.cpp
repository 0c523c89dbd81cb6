// Feeds arbitrary bytes to the conversions of the server's byte arrays. Every conversion clears
// what it read, copies no more than came, and a CAN block goes back out as what it holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Platform/Variant.h"
#include "QRBCSLib/CSDataConversions.h"

namespace {
using namespace Qrbcslib_ns;
}  // namespace

// Runs the converters one after another on the same input, refilling value before each because a
// conversion empties it, while data and size stay untouched as the reference for the checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  Platform::Variant value = Platform::Variant::FromBytes(bytes);
  std::vector<TUDPMsg> messages;
  const bool ok = Variant2UDPMsgVector(value, messages);
  FuzzCheck(value.IsEmpty());
  // Success must imply a four-byte header with a nonzero big-endian stride, or this would wrap or
  // divide by zero; 64 bytes with stride 20 give 60 / 20 = 3 messages.
  if (ok) FuzzCheck(messages.size() == (size - 4) / (data[0] << 8 | data[1]));
  else FuzzCheck(messages.empty());

  value = Platform::Variant::FromBytes(bytes);
  TUDPMsg message{};
  FuzzCheck(Variant2UDPMsg(value, message) && value.IsEmpty());
  FuzzCheck(UDPMsg2Variant(message, value) && value.Bytes()->size() == 176);

  value = Platform::Variant::FromBytes(bytes);
  QRBCANBlock block{};
  FuzzCheck(Variant2CANBlock(value, block) && value.IsEmpty());
  FuzzCheck(block.Len <= (size > 6 ? size - 6 : 0));
  FuzzCheck(CANBlock2Variant(block, value));
  const std::vector<std::uint8_t>& out = *value.Bytes();
  FuzzCheck(out.size() == 6 + std::max<std::size_t>(block.Len, 8));
  FuzzCheck(out[0] == block.Len);
  // Byte 0 is left out, since Len may be less than the input's first byte claimed. With 8 bytes in
  // and Len 2, out has 14 bytes and 7 are compared, not the padding.
  const std::size_t same = std::min<std::size_t>(size, 6 + block.Len);
  if (same > 1) FuzzCheck(std::memcmp(out.data() + 1, data + 1, same - 1) == 0);

  Platform::Variant text = Platform::Variant::FromText(std::wstring(bytes.begin(), bytes.end()));
  wchar_t buffer[8];
  // Room runs from 0 to 8, so it never exceeds buffer; the check recomputes size % 9 because the
  // call gets room by pointer.
  std::uint32_t room = size % 9;
  if (CopyBSTRResult(buffer, &room, text)) FuzzCheck(std::wcslen(buffer) < (size % 9));
  FourCCToText(size >= 4 ? ReadBigEndian32(data) : 0);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  std::string list("\x00\x14\x00\x00", 4);
  list += std::string(60, '\x33');
  std::string block("\x02\x01\x04\x00\x00\x9A", 6);
  block += "ok";
  return {{"udp-list", list}, {"can-block", block}, {"short", std::string("\x00\x01", 2)}};
}
