#pragma once
// The CAN block: a short addressed message of the device network, as the communication server
// passes it, with its one-line text form.
#include <cstdint>
#include <string>

namespace Qrbcslib_ns {

#pragma pack(push, 1)
struct QRBCANBlock {
  std::uint8_t Len;  // data bytes in use
  std::uint8_t H;    // auxiliary byte, shown for the transfer identifiers
  std::uint32_t ID;  // host order
  std::uint8_t Data[256];
};
#pragma pack(pop)
using TQRBCANBlock = QRBCANBlock;

static_assert(sizeof(QRBCANBlock) == 262, "the server passes CAN blocks as 262 bytes");

// "0x%08X %3d[ H%d]", up to eight hexadecimal columns, then the data bytes as characters in
// braces ('.' below 32, '*' from 128).
std::wstring CANBlockToString(const QRBCANBlock& block);
// The identifier with its low 16 bits cleared.
std::uint32_t CANBlockIDGroup(const QRBCANBlock& block);

}  // namespace Qrbcslib_ns
