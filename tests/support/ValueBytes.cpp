#include "support/ValueBytes.h"

#include <cstring>

#include "QRBData/BlockValue.h"
#include "support/RecordingFilter.h"

// Streaming helpers shared by the value tests of this program: they move one value the way
// the binary filters do (stream data, fixed size or length prefix, then back to the value).
namespace QrbTest {

Bytes WriteBytes(Bo_ns::IBlockValue& value, bool wide, std::int32_t scratchSize) {
  RecordingFilter filter(Bo_ns::BF_DIR_WRITE);
  std::vector<std::uint8_t> scratch(static_cast<std::size_t>(scratchSize));
  std::uint8_t flag = 0;
  auto* data = static_cast<std::uint8_t*>(
      value.GetStreamData(&filter, wide, &flag, scratch.data(), scratchSize));
  std::int32_t fixed = value.GetFixedSize(&filter, wide);
  std::size_t size = fixed >= 0          ? static_cast<std::size_t>(fixed)
                     : value.IsBigSize() ? 2 + (std::size_t{data[0]} << 8 | data[1])
                                         : 1 + std::size_t{data[0]};
  Bytes bytes(data, data + size);
  value.SetStreamData(&filter, wide, flag, false, data);
  return bytes;
}

// Returns how many of the bytes the value took.
std::size_t ReadBytes(Bo_ns::IBlockValue& value, bool wide, const Bytes& bytes,
                      std::int32_t scratchSize) {
  RecordingFilter filter(Bo_ns::BF_DIR_READ);
  std::vector<std::uint8_t> scratch(static_cast<std::size_t>(scratchSize));
  std::uint8_t flag = 0;
  auto* data = static_cast<std::uint8_t*>(
      value.GetStreamData(&filter, wide, &flag, scratch.data(), scratchSize));
  std::int32_t fixed = value.GetFixedSize(&filter, wide);
  std::size_t size = 0;
  if (fixed >= 0) {
    size = static_cast<std::size_t>(fixed);
  } else if (value.IsBigSize()) {
    size = 2 + (std::size_t{bytes.at(0)} << 8 | bytes.at(1));
  } else {
    size = 1 + std::size_t{bytes.at(0)};
  }
  std::memcpy(data, bytes.data(), size);
  value.SetStreamData(&filter, wide, flag, true, data);
  return size;
}

Bytes Concat(Bytes head, std::size_t zeros) {
  head.insert(head.end(), zeros, 0);
  return head;
}

}  // namespace QrbTest
