// Feeds arbitrary bytes to one block-filter reader (QRB_FUZZ_FORMAT: 0 the 8-bit, 1 the big,
// 2 the 32-bit binary format, 3 XML, 4 JSON). The first byte
// picks the mode flags, so that inputs reach the blocks with and without a file header; no
// trailer check, so that the parser itself is exercised. What reads is saved again and must
// read back equal.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzTarget.h"
#include "JSON/QRB/JSONFilter.h"
#include "Platform/Streams.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/XMLFilter.h"
#include "support/BinaryTestTree.h"

namespace {

#if QRB_FUZZ_FORMAT >= 4
constexpr std::uint32_t kFlags[] = {0x00, 0x01, 0x100, 0x101};  // JSON alone or in a binary frame
#else
constexpr std::uint32_t kFlags[] = {0x40, 0x41, 0x01, 0x00};
#endif

std::unique_ptr<Bo_ns::TBlockFilter> MakeFilter(Platform::Stream* stream, std::uint32_t flags) {
#if QRB_FUZZ_FORMAT == 0
  return std::make_unique<Bo_ns::TBinaryFilter>(stream, flags, nullptr);
#elif QRB_FUZZ_FORMAT == 1
  return std::make_unique<Bo_ns::TBigBinaryFilter>(stream, flags, nullptr);
#elif QRB_FUZZ_FORMAT == 2
  return std::make_unique<Bo_ns::TBinaryFilter32>(stream, flags, nullptr);
#elif QRB_FUZZ_FORMAT == 3
  return std::make_unique<Bo_ns::TXMLFilter>(stream, flags, nullptr);
#else
  return std::make_unique<Bo_ns::TJSONFilter>(stream, flags, nullptr);
#endif
}

std::vector<std::uint8_t> Save(QrbTest::TBinaryTestTree& tree, std::uint32_t flags,
                               std::int16_t* result) {
  Platform::MemoryStream stream;
  *result = MakeFilter(&stream, flags)->Write(L"QTT", &tree);
  return stream.Bytes();
}

std::int16_t Load(const std::vector<std::uint8_t>& bytes, std::uint32_t flags,
                  QrbTest::TBinaryTestTree& tree) {
  Platform::MemoryStream stream(bytes);
  return MakeFilter(&stream, flags)->Read(L"QTT", &tree);
}

// A NaN never equals itself: the doubles are compared by their bits, then set aside.
void TakeDouble(double& a, double& b) {
  FuzzCheck(std::memcmp(&a, &b, sizeof a) == 0);
  a = b = 0.0;
}

void TakeDoubles(QrbTest::TBinaryTestTree& a, QrbTest::TBinaryTestTree& b) {
  TakeDouble(a.dbl, b.dbl);
  TakeDouble(a.packed.doubleValue, b.packed.doubleValue);
  for (std::uint32_t i = 0; i < a.nodes.Size() && i < b.nodes.Size(); ++i)
    TakeDouble(a.nodes[i]->doubleValue, b.nodes[i]->doubleValue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = (Bo_ns::InitQRBData(), true);
  (void)started;
  if (size == 0) return 0;
  const std::uint32_t flags = kFlags[data[0] & 3];
  QrbTest::TBinaryTestTree tree;
  if (Load(std::vector<std::uint8_t>(data + 1, data + size), flags, tree) >= Bo_ns::BF_FIRST_ERROR)
    return 0;
  std::int16_t saved = 0;
  const std::vector<std::uint8_t> again = Save(tree, flags, &saved);
  if (saved >= Bo_ns::BF_FIRST_ERROR) return 0;  // values past a format's limits
  QrbTest::TBinaryTestTree back;
  FuzzCheck(Load(again, flags, back) < Bo_ns::BF_FIRST_ERROR);
  TakeDoubles(back, tree);
  const std::wstring diff = back.Diff(tree);
  if (!diff.empty()) std::fprintf(stderr, "read back differs: %ls\n", diff.c_str());
  FuzzCheck(diff.empty());
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  Bo_ns::InitQRBData();
  std::vector<std::pair<std::string, std::string>> seeds;
  for (int selector = 0; selector < 4; ++selector) {
    for (int nodes : {0, 1, 3}) {
      QrbTest::TBinaryTestTree tree;
      tree.Fill(nodes);
      std::int16_t result = 0;
      const std::vector<std::uint8_t> bytes = Save(tree, kFlags[selector], &result);
      std::string seed(1, static_cast<char>(selector));
      seed.append(bytes.begin(), bytes.end());
      seeds.emplace_back("seed-" + std::to_string(selector) + "-" + std::to_string(nodes), seed);
    }
  }
  return seeds;
}
