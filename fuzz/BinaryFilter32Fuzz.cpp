// Feeds arbitrary bytes to the 32-bit binary reader. The first byte picks the mode flags, so
// that inputs reach the blocks with and without a file header; no trailer check, so that the
// parser itself is exercised.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectRegistry.h"
#include "support/BinaryTestTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = (Bo_ns::InitQRBData(), true);
  (void)started;
  if (size == 0) return 0;
  static const std::uint32_t kFlags[] = {0x40, 0x41, 0x01, 0x00};
  const std::uint32_t flags = kFlags[data[0] & 3];
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  Test_ns::TBinaryTestTree tree;
  Bo_ns::TBinaryFilter32 filter(&stream, flags, nullptr);
  filter.Read(L"QTT", &tree);
  return 0;
}
