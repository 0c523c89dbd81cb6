#pragma once
// What the communication client uses around the server's calls: the conversions between the
// server's byte arrays and the records, the copy of a text result into a bounded buffer, the
// byte-order and four-character helpers. A conversion that reads a value clears it afterwards,
// also when it fails; one that makes a value leaves it empty when it fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "QRBCSLib/CANBlock.h"
#include "QRBCSLib/UDPMsg.h"

namespace Platform {
class Variant;
}

namespace Qrbcslib_ns {

// Bytes 0..1 the record size S (big-endian), bytes 2..3 skipped, then records every S bytes, of
// which the first min(S, 177) are taken. False, with an empty vector, for anything but a byte
// array, an array under 4 bytes or a record size of 0.
bool Variant2UDPMsgVector(Platform::Variant& value, std::vector<TUDPMsg>& messages);
// The record zeroed, then the first min(length, 177) bytes.
bool Variant2UDPMsg(Platform::Variant& value, TUDPMsg& message);
// An array of exactly 176 bytes: the record without its last byte.
bool UDPMsg2Variant(const TUDPMsg& message, Platform::Variant& value);
// At most 262 bytes over the block; Len is cut to the data bytes that came.
bool Variant2CANBlock(Platform::Variant& value, QRBCANBlock& block);
// The 6 header bytes and max(Len, 8) data bytes.
bool CANBlock2Variant(const QRBCANBlock& block, Platform::Variant& value);

// A text value only. With a null buffer the text's length goes into size; otherwise at most
// size - 1 characters and a terminating zero are copied (false for size 0). The value stays.
bool CopyBSTRResult(wchar_t* buffer, std::uint32_t* size, const Platform::Variant& value);
// Clears a text value; false for any other.
bool ClearBSTRResult(Platform::Variant& value);

std::uint16_t SwapUInt16(std::uint16_t value);
std::uint32_t SwapUInt32(std::uint32_t value);
std::uint64_t SwapUInt64(std::uint64_t value);
// Big-endian numbers of a byte buffer; the caller has checked the length.
inline std::uint32_t ReadBigEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}
inline std::uint16_t ReadBigEndian16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

// The four bytes as characters, most significant first, zero bytes as blanks, trimmed.
std::wstring FourCCToText(std::uint32_t code);
// Each byte as a character: '.' below 32, '*' from 128, else the character itself.
std::wstring BytesAsCharacters(const std::uint8_t* bytes, std::size_t count);

}  // namespace Qrbcslib_ns
