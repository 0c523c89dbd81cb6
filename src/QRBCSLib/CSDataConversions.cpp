/*
 * Moves records between the server's byte arrays and memory by plain byte copies, so the layout of
 * the structs is itself the format. Reading goes through ReadAndClear, which consumes the value;
 * writing goes through MakeBytes, which fills it or leaves it empty. Text results take two steps:
 * CopyBSTRResult, which can be repeated because the value stays, and then ClearBSTRResult.
 */
#include "QRBCSLib/CSDataConversions.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Platform/Variant.h"
#include "QRBUtil/Util.h"

namespace Qrbcslib_ns {

namespace {

// Reads the value's bytes and clears the value whatever the reader answers.
template <typename Reader>
bool ReadAndClear(Platform::Variant& value, Reader reader) {
  const std::vector<std::uint8_t>* bytes = value.Bytes();
  // The reader works on storage obtained from the value, so Clear has to wait until it has
  // finished.
  const bool ok = bytes && reader(*bytes);
  value.Clear();
  return ok;
}

// The array is built completely before it replaces the value's content; running out of memory
// becomes false, while other exceptions pass through.
template <typename Writer>
bool MakeBytes(Platform::Variant& value, std::size_t size, Writer writer) {
  try {
    std::vector<std::uint8_t> bytes(size);
    writer(bytes.data());
    value.SetBytes(std::move(bytes));
    return true;
  } catch (const std::bad_alloc&) {
    value.Clear();
    return false;
  }
}

}  // namespace

bool Variant2UDPMsgVector(Platform::Variant& value, std::vector<TUDPMsg>& messages) {
  messages.clear();
  return ReadAndClear(value, [&](const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4) return false;
    const std::size_t recordSize = ReadBigEndian16(bytes.data());
    if (recordSize == 0) return false;
    // The division drops an incomplete last record: 400 bytes with a record size of 177 give 396 /
    // 177 = 2 records, and 42 bytes are ignored.
    const std::size_t count = (bytes.size() - 4) / recordSize;
    // Shorter records leave the zeroed tail of the target, longer ones lose their extra bytes, so
    // both sides may differ in record size.
    const std::size_t taken = std::min(recordSize, sizeof(TUDPMsg));
    messages.assign(count, TUDPMsg{});
    for (std::size_t i = 0; i < count; ++i)
      std::memcpy(&messages[i], bytes.data() + 4 + recordSize * i, taken);
    return true;
  });
}

bool Variant2UDPMsg(Platform::Variant& value, TUDPMsg& message) {
  return ReadAndClear(value, [&](const std::vector<std::uint8_t>& bytes) {
    message = TUDPMsg{};
    if (!bytes.empty()) std::memcpy(&message, bytes.data(), std::min(bytes.size(), sizeof(TUDPMsg)));
    return true;
  });
}

bool UDPMsg2Variant(const TUDPMsg& message, Platform::Variant& value) {
  return MakeBytes(value, sizeof(TUDPMsg) - 1,
                   [&](std::uint8_t* out) { std::memcpy(out, &message, sizeof(TUDPMsg) - 1); });
}

bool Variant2CANBlock(Platform::Variant& value, QRBCANBlock& block) {
  return ReadAndClear(value, [&](const std::vector<std::uint8_t>& bytes) {
    const std::size_t copied = std::min(bytes.size(), sizeof(QRBCANBlock));
    if (copied) std::memcpy(&block, bytes.data(), copied);
    const std::size_t header = offsetof(QRBCANBlock, Data);
    const std::size_t dataBytes = copied > header ? copied - header : 0;
    // With 10 bytes received, 10 - 6 = 4 data bytes came, so a Len of 8 becomes 4. The block is
    // not zeroed first: bytes beyond the copy keep their earlier content.
    if (block.Len > dataBytes) block.Len = static_cast<std::uint8_t>(dataBytes);
    return true;
  });
}

bool CANBlock2Variant(const QRBCANBlock& block, Platform::Variant& value) {
  // Len 3 gives 6 + 8 = 14 bytes, the padding coming from the block's own Data; Len 20 gives 26.
  const std::size_t size = offsetof(QRBCANBlock, Data) + std::max<std::size_t>(block.Len, 8);
  return MakeBytes(value, size, [&](std::uint8_t* out) { std::memcpy(out, &block, size); });
}

bool CopyBSTRResult(wchar_t* buffer, std::uint32_t* size, const Platform::Variant& value) {
  const std::wstring* text = value.Text();
  if (!text || !size) return false;
  if (!buffer) {
    *size = static_cast<std::uint32_t>(text->size());
    return true;
  }
  if (*size == 0) return false;
  // One place is kept for the terminating zero: size 5 takes 4 characters of a longer text, and
  // the cut still counts as success.
  const std::size_t count = std::min<std::size_t>(text->size(), *size - 1);
  std::copy_n(text->data(), count, buffer);
  buffer[count] = L'\0';
  return true;
}

bool ClearBSTRResult(Platform::Variant& value) {
  if (!value.Text()) return false;
  value.Clear();
  return true;
}

std::uint16_t SwapUInt16(std::uint16_t value) {
  return static_cast<std::uint16_t>(value << 8 | value >> 8);
}

std::uint32_t SwapUInt32(std::uint32_t value) { return __builtin_bswap32(value); }

std::uint64_t SwapUInt64(std::uint64_t value) { return __builtin_bswap64(value); }

std::wstring FourCCToText(std::uint32_t code) {
  return Qrbutil_ns::IntToFourCC(static_cast<std::int32_t>(code));
}

std::wstring BytesAsCharacters(const std::uint8_t* bytes, std::size_t count) {
  std::wstring text(count, L'.');
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t byte = bytes[i];
    text[i] = byte < 32 ? L'.' : byte >= 128 ? L'*' : static_cast<wchar_t>(byte);
  }
  return text;
}

}  // namespace Qrbcslib_ns
